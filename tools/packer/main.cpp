/*
 * Packs one content folder into one output folder from the command line, exiting with 2 on wrong
 * usage and 1 on an error.
 */
#include "packer/pack.h"

#include <cstdio>

int main(int argc, char** argv) {
    using namespace velmora::packer;
    if (argc != 3) {
        std::fputs("Usage: velmora-pack CONTENT_FOLDER OUTPUT_FOLDER\n", stderr);
        return 2;
    }
    try {
        packContent(argv[1], argv[2], Path(argv[2]) / "cache");
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
