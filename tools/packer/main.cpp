#include "packer/pack.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    using namespace velmora::packer;
    if (argc != 3) {
        std::fputs("Usage: velmora-pack CONTENT_FOLDER OUTPUT_FOLDER\n"
                   "Set VELMORA_PACK_CACHE to keep the cache elsewhere than in OUTPUT_FOLDER/cache.\n",
                   stderr);
        return 2;
    }
    try {
        const char* cache = std::getenv("VELMORA_PACK_CACHE");
        packContent(argv[1], argv[2], cache ? Path(cache) : Path(argv[2]) / "cache");
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
