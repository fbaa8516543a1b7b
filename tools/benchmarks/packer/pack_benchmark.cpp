/*
 * Times the packer on a temporary copy of the content, first with nothing cached and then after a
 * single clip file has been added to content already packed.
 */
#include "benchmarks/figure.h"
#include "packer/pack.h"
#include "support/base/temp_dir.h"
#include "support/paths.h"

namespace velmora::bench {
namespace {

/// A copy of the content, with an empty cache.
struct Workshop {
    test::TempDir folder;

    Workshop() {
        std::filesystem::copy(test::sourceDir() + "/content", folder.path() + "/content",
                              std::filesystem::copy_options::recursive);
    }
    // Output and cache stay in the folder, so a second call on the same workshop finds what the
    // first left.
    double packSeconds() const {
        const std::string& root = folder.path();
        // The packer draws on every core.
        return processCpuMs([&] { packer::packContent(root + "/content", root + "/out", root + "/cache"); }) /
               1000;
    }
};

const Figure full("pack_full", "s", [] { return Workshop().packSeconds(); });

const Figure incremental("pack_incremental", "s", [] {
    Workshop workshop;
    // Fills the cache; its time is dropped.
    workshop.packSeconds();
    // Written only after the first pack, so that the cache cannot know it yet.
    workshop.folder.write(
        "content/clips/added.xml",
        R"(<clips><asset file="dialog_basic"><window clip="added" width="400"/></asset></clips>)");
    return workshop.packSeconds();
});

} // namespace
} // namespace velmora::bench
