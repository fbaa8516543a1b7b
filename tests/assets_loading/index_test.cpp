/*
 * Checks how index keys turn into files: what name, local path and quality a key gives, which
 * variant wins for a name, and which keys are refused or overridden. Most cases build an index
 * from bare keys through one helper and then query it by file name.
 */
#include "game/assets/loading/asset_index.h"
#include "game/assets/loading/asset_index_parser.h"
#include "game/config/locale.h"
#include "loading_fixture.h"

namespace velmora::test {
namespace {

using testing::ElementsAre;

// The path gets two question marks, and the URLs checked later end in ?v1, so the part after the
// second is dropped. The parser fills the index it is given, which is why only the index is
// returned.
Ref<AssetIndex> parse(const std::vector<std::string>& keys, Quality quality = Quality::ME) {
    Json entries = Json::object();
    for (const std::string& key : keys)
        entries.set(key, Json::object({{"path", key + "?v1?junk"}, {"md5", md5Hex(key)}}));
    const auto index = make<AssetIndex>();
    make<AssetIndexParser>(index, entries, quality, make<Locale>())->run();
    return index;
}

TEST(IndexKeys, GiveFileNameLocalPathAndQuality) {
    const struct {
        const char *key, *fileName, *localPath;
        std::optional<Quality> quality;
    } cases[] = {
        {"assets/me/internal/gui/font/roboto_52.fnt", "roboto_52.fnt", nullptr, Quality::ME},
        {"v2/assets/tablet/a-b/x.rsx", "x.rsx", nullptr, Quality::TABLET},
        {"assets/me/x.png", "x.png"},
        {"assets/huge/gui/x.png", "x.png"},
        {"lib.json.gz", "lib.json.gz"},
        {"odd name/locale/en.json.gz", "en.json.gz", "name/locale/en.json.gz"},
        {"currentVersionIndex", "currentVersionIndex"},
    };
    // A null local path in the table means that it equals the key. Only the key with a space
    // differs: everything up to the space is cut off. An unset quality expects none, as for the
    // unknown folder huge.
    for (const auto& [key, fileName, localPath, quality] : cases) {
        const FileDataDto file = AssetIndexParser::parseKey(key);
        EXPECT_EQ(file.fileName, fileName);
        EXPECT_EQ(file.localPath, localPath ? localPath : key);
        EXPECT_EQ(file.fileQuality, quality) << key;
    }
}

TEST_F(Loading, TheDevicesVariantWinsAndThenTheStandardOne) {
    const struct {
        Quality device;
        const char *winner, *loser;
    } cases[] = {{Quality::TABLET, "tablet", "me"}, {Quality::LO, "lo", "me"}, {Quality::TABLET, "me", "lo"}};
    // Both orders are parsed, so the winner cannot depend on which key comes first. In the last
    // row a tablet has no variant of its own and takes me over lo.
    for (const auto& [device, winner, loser] : cases) {
        const std::string best = concat("assets/", winner, "/gui/x.rsx"),
                          other = concat("assets/", loser, "/gui/x.rsx");
        EXPECT_EQ(parse({best, other}, device)->getAssetFile("x.rsx")->url(), SERVER + best + "?v1");
        EXPECT_EQ(parse({other, best}, device)->getAssetFile("x.rsx")->localPath(), best);
    }
}

TEST_F(Loading, TheIndexNamesLanguagesAndRefusesKeysThatLeaveTheCache) {
    const auto index = parse({"locale/zh-cn.json.gz", "locale/zh-hans.json.gz", "locale/en.json",
                              "../../a.png", "/etc/b.conf", "assets/../../c.png", "code.swf"});
    // Of the two zh keys only zh-cn is listed. The three keys that climb out or start at the root
    // are left out of the index entirely.
    EXPECT_THAT(index->languages(), ElementsAre("en", "zh-cn"));
    for (const char* name : {"a.png", "b.conf", "c.png"})
        EXPECT_FALSE(index->findAssetFile(name)) << name;
    EXPECT_TRUE(as<SwfFile>(index->getAssetFile("code.swf")));
}

TEST_F(Loading, AnOverriddenFileIsAlwaysDownloadedAndNeverChecked) {
    // This copy matches the index's digest and would normally be used; only the override sends the
    // loader to the server.
    dir.write("cache/gui/x.dat", "gui/x.dat");
    restart({.indexOverrides = {{"gui/x.dat", "https://dev/x"}, {"extra.dat", "https://dev/extra"}}});
    const auto index = parse({"gui/x.dat"});
    // An override also adds a file that the index does not mention.
    EXPECT_EQ(index->getAssetFile("extra.dat")->url(), "https://dev/extra");

    const Ref<RawDataFile> file = as<RawDataFile>(index->getAssetFile("x.dat"));
    loader->requestAsset(*file);
    // These bytes do not match the digest in the index, yet they are accepted.
    http->answer("https://dev/x", "a draft");
    EXPECT_EQ(file->bytes(), "a draft");
}

} // namespace
} // namespace velmora::test
