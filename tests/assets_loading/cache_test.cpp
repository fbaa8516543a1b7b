/*
 * Checks how the loader uses its disk cache, retries failed downloads and raises the network
 * trouble flag, with scripted replies and a clock that moves only by wait(). A test requests an
 * indexed file, answers its download, and then looks at the bytes, the cached copy, the calls or
 * the reports. A good file contains its own name, so its expected digest is that of the name.
 * Calling restart() begins a new run over the same folders.
 */
#include "game/assets/loading/byte_loader.h"
#include "loading_fixture.h"
#include "platform/application.h"

namespace velmora::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;

class Cache : public Loading {
protected:
    // After the wait, a file with a good local copy is complete, and one without has its download
    // open for the test to answer.
    Ref<RawDataFile> request(Ref<AssetFile> file) {
        loader->requestAsset(*file);
        wait(20);
        return as<RawDataFile>(file);
    }

    std::optional<std::string> cached(const std::string& name) const {
        return platform->directories.cache.read("assets/" + name);
    }
};

TEST_F(Cache, ALaterStartDownloadsOnlyWhatIsDamagedOrOutOfDate) {
    request(indexed("a.dat"));
    serve("a.dat");

    restart();
    EXPECT_EQ(request(indexed("a.dat"))->bytes(), "a.dat");
    // The copy written by the first run was enough, so this run asked the server for nothing. Its
    // digest is stored under the local path, which the next line reads.
    EXPECT_THAT(http->calls, IsEmpty());
    EXPECT_EQ(core().context->so().get("appFileHash")["assets/a.dat"].asString(), md5Hex("a.dat"));

    // The stored digest still says that the copy is good.
    dir.write("cache/assets/a.dat", "a.dXt");
    // The damaged copy has the same length as the good one, so only hashing its contents can
    // reveal the change.
    restart();
    const auto mended = request(indexed("a.dat"));
    serve("a.dat");
    EXPECT_EQ(mended->bytes(), "a.dat");
    EXPECT_EQ(cached("a.dat"), "a.dat");

    restart();
    // The second argument changes the content that the index expects, so the cached copy is intact
    // but out of date.
    request(indexed("a.dat", "newer"));
    http->answer("https://cdn/a.dat", "newer");
    EXPECT_EQ(cached("a.dat"), "newer");
    EXPECT_THAT(reports(), IsEmpty());
}

TEST_F(Cache, ACopyLostDuringTheRunIsFetchedAgainAndAPackagedCopyNeedsNoDownload) {
    dir.write("app/assets/shipped.dat", "shipped.dat");
    EXPECT_TRUE(request(indexed("shipped.dat"))->completed());

    const auto file = request(indexed("a.dat"));
    serve("a.dat");
    // Disposing drops the bytes from memory but leaves the copy on disk, so the next request
    // completes without a second call.
    file->dispose();
    EXPECT_TRUE(request(file)->completed());
    EXPECT_THAT(http->calls, SizeIs(1));

    file->dispose();
    platform->directories.cache.remove("assets/a.dat");
    request(file);
    serve("a.dat");
    EXPECT_EQ(file->bytes(), "a.dat");
}

TEST_F(Cache, ACopyChangedDuringTheRunIsCheckedAgainAndFetchedAgain) {
    const auto file = request(indexed("a.dat"));
    serve("a.dat");
    file->dispose();
    // This request reads the copy back within the run, so the changes that follow hit a copy
    // already accepted once.
    EXPECT_EQ(request(file)->bytes(), "a.dat");

    // Replaced whole, at the same length.
    file->dispose();
    platform->directories.cache.write("assets/a.dat", "a.dXt");
    request(file);
    serve("a.dat");
    EXPECT_EQ(file->bytes(), "a.dat");

    // Written over in place, at another length.
    file->dispose();
    dir.write("cache/assets/a.dat", "a.d");
    request(file);
    serve("a.dat");
    EXPECT_EQ(file->bytes(), "a.dat");
    EXPECT_EQ(cached("a.dat"), "a.dat");
    // One call for the first download and one for each of the two changes.
    EXPECT_THAT(http->calls, SizeIs(3));
}

TEST_F(Cache, ADownloadThatDiffersFromTheIndexIsReportedNotCachedAndCountsAsAFailedAttempt) {
    const auto file = request(indexed("a.dat"));
    http->answer("https://cdn/a.dat", "garbage");
    EXPECT_FALSE(file->completed());
    EXPECT_EQ(cached("a.dat"), std::nullopt);
    // Bytes with the wrong digest count as a failure of the network, just as an error status does.
    EXPECT_TRUE(ByteArrayAssetLoader::networkTrouble().value());
    EXPECT_THAT(ClientErrorManager::instance().sent(),
                ElementsAre(ClientErrorDescription{"invalid file loaded", "https://cdn/a.dat",
                                                   "hashBytes=" + md5Hex("garbage") +
                                                       " remoteHash=" + md5Hex("a.dat")}));
    for (int attempt = 2; attempt <= 3; ++attempt) {
        wait(2000);
        http->answer("https://cdn/a.dat", "garbage");
    }
    // Equal reports go once a run; the third failed attempt is reported as any other would be.
    EXPECT_THAT(reports(), ElementsAre("invalid file loaded", "Asset loading fail"));
    // The third failure does not end the attempts for a required file: the fourth download is
    // good, and is both delivered and cached.
    wait(2000);
    serve("a.dat");
    EXPECT_EQ(file->bytes(), "a.dat");
    EXPECT_EQ(cached("a.dat"), "a.dat");
}

TEST_F(Cache, ARequiredFileIsTriedWithoutEndAtMostEveryTwoSeconds) {
    const auto file = indexed("a.dat");
    loader->requestAsset(*file);
    // The two seconds run from the start of an attempt. A failure after 300 leaves 1700 to wait,
    // one at once leaves the full 2000, and one after 5000 is already late and waits only 100.
    for (const auto& [failsAfter, pause] : {std::pair{300, 1700}, {5000, 100}, {0, 2000}, {0, 2000}}) {
        wait(failsAfter);
        http->answer("https://cdn/a.dat", "", 503);
        EXPECT_TRUE(ByteArrayAssetLoader::networkTrouble().value());
        wait(pause - 1);
        EXPECT_THAT(http->openUrls(), IsEmpty());
        wait(1);
    }
    serve("a.dat");
    EXPECT_TRUE(file->completed());
    EXPECT_FALSE(ByteArrayAssetLoader::networkTrouble().value());
    // Four failures in a row lead to a single report.
    EXPECT_THAT(reports(), ElementsAre("Asset loading fail"));
}

// A download reports progress while it connects, and while a server that has stopped keeps it waiting: that
// lifts no trouble, or "Connection lost" would never come for a required file.
TEST_F(Cache, OnlyABytesArrivalLiftsARequiredFilesTrouble) {
    request(indexed("a.dat"));
    http->answer("https://cdn/a.dat", "", 503);
    wait(2000);
    http->open("https://cdn/a.dat").reportProgress(0, 0);
    EXPECT_TRUE(ByteArrayAssetLoader::networkTrouble().value());
    http->open("https://cdn/a.dat").reportProgress(2, 5);
    EXPECT_FALSE(ByteArrayAssetLoader::networkTrouble().value());
}

// A server that has stopped answering keeps a download open until it stalls, 30 s on: the file is in trouble
// from half a second without a byte, at the start or between two bytes, until the next one.
TEST_F(Cache, ARequiredFilesDownloadThatHearsNothingIsTroubleUntilItsNextByte) {
    const auto& trouble = ByteArrayAssetLoader::networkTrouble();
    const auto file = indexed("a.dat");
    loader->requestAsset(*file);
    // This outside download stays silent to the end of the test. It must not raise the trouble
    // flag, not even once the required file is done.
    loader->requestAsset(*AssetFile::fromExternalUrl("https://elsewhere/page.html"));
    wait(ByteArrayAssetLoader::SILENCE_MS - 1);
    EXPECT_FALSE(trouble.value());
    wait(1);
    EXPECT_TRUE(trouble.value());

    http->open("https://cdn/a.dat").reportProgress(2, 5);
    EXPECT_FALSE(trouble.value());
    // The second report repeats 2 bytes, so nothing new has arrived and the silence goes on
    // counting: one more millisecond completes it.
    wait(ByteArrayAssetLoader::SILENCE_MS - 1);
    http->open("https://cdn/a.dat").reportProgress(2, 5);
    wait(1);
    EXPECT_TRUE(trouble.value());

    serve("a.dat");
    EXPECT_TRUE(file->completed());
    wait(ByteArrayAssetLoader::SILENCE_MS);
    EXPECT_FALSE(trouble.value());
}

TEST_F(Cache, AnOutsideFileIsGivenUpAtItsThirdFailure) {
    const std::string url = "https://elsewhere/page.html";
    int failures = 0;
    loader->signal_fileFailed.add(nullptr, [&] { ++failures; });
    request(AssetFile::fromExternalUrl(url));
    for (int attempt = 0; attempt < 3; ++attempt) {
        // An outside file is not required, so its failures leave the trouble flag down. The wait
        // after the third one shows that no fourth attempt follows.
        http->answer(url, "", 404);
        EXPECT_FALSE(ByteArrayAssetLoader::networkTrouble().value());
        wait(2000);
    }
    EXPECT_EQ(failures, 1);
    EXPECT_THAT(http->openUrls(), IsEmpty());
    EXPECT_THAT(reports(), ElementsAre("Asset loading fail"));
}

TEST_F(Cache, ThreeDownloadsRunAtOnceAcrossLoadersEvenWhenOneIsDropped) {
    std::vector<Ref<AssetLoader>> loaders;
    // Each file gets a loader of its own, so the limit of three has to be shared between loaders.
    for (const char* name : {"a.dat", "b.dat", "c.dat", "d.dat"})
        loaders.emplace_back(make<AssetLoader>())->requestAsset(*indexed(name));
    EXPECT_THAT(http->openUrls(), SizeIs(3));

    // The download of a.dat is still answered after its loader is gone. Its place must be freed
    // all the same, or d.dat would never start.
    loaders[0].reset();
    wait(1);
    serve("a.dat");
    EXPECT_THAT(http->openUrls(), ElementsAre("https://cdn/b.dat", "https://cdn/c.dat", "https://cdn/d.dat"));
}

TEST_F(Cache, AFileThatCannotBeCachedIsStillDelivered) {
    // A plain file takes the folder's name, so writing the copy fails. The bytes still arrive, but
    // the file is not marked local and the failure is reported.
    dir.write("cache/assets", "a file where the folder should be");
    const auto file = request(indexed("a.dat"));
    serve("a.dat");
    EXPECT_EQ(file->bytes(), "a.dat");
    EXPECT_FALSE(file->isLocal());
    EXPECT_THAT(reports(), ElementsAre(StartsWith("onURLLoaderComplete ")));
}

TEST_F(Cache, DeliveryWaitsWhileTheApplicationIsInTheBackground) {
    const auto file = request(indexed("a.dat"));
    Application::instance().setActive(false);
    serve("a.dat");
    EXPECT_FALSE(file->completed());
    // There is no wait after this call, so the held delivery has to happen as part of becoming
    // active.
    Application::instance().setActive(true);
    EXPECT_TRUE(file->completed());
}

} // namespace
} // namespace velmora::test
