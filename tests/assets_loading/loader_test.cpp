/*
 * Plays a content server to asset loaders and checks callback order, progress, the release of data
 * with its owners, and the outcome of files that cannot be decoded. The tests request assets from
 * the fixture's loader, then answer the open requests with serve, or finish one by hand, and look
 * at what has completed or been called. Composite gives them an asset made of other files that has
 * nothing of its own to decode, so that requests can nest. The picture test reads from disk
 * instead and runs two loaders side by side.
 */
#include "display/bitmap.h"
#include "display/texture.h"
#include "game/core/critical_error.h"
#include "loading_fixture.h"

namespace velmora::test {
namespace {

using testing::ElementsAre;

// Completion is one flag, raised by doComplete and lowered by doDropData, so completed() tells a
// test whether the data is held at that moment.
class Composite : public FileDependentAsset {
public:
    explicit Composite(AssetList parts) : _parts(std::move(parts)) {}

    void prepare(AssetProvider& provider) override { provider.request(*this, _parts); }
    bool completed() const override { return _built; }
    IDroppableAsset* droppable() override { return this; }

private:
    void doComplete() override { _built = true; }
    void doDropData() override { _built = false; }

    // May hold null entries and other composites; the ordering test passes both.
    AssetList _parts;
    bool _built = false;
};

TEST_F(Loading, ACallbackThatAnEarlierOneWithdrawsDoesNotRun) {
    const auto asset = make<Composite>(AssetList{indexed("a.dat")});
    std::vector<std::string> calls;
    // As when the window that opens first closes the one that waits beside it.
    const AssetLoader::Callback withdrawn(nullptr, [&] { calls.push_back("withdrawn"); });
    // Requested before the other because callbacks run newest first: the later one then runs while
    // this one is still waiting, and can cancel it.
    loader->requestAssetWithCallback(*asset, withdrawn);
    loader->requestAssetWithCallback(*asset, {nullptr, [&] {
                                                  calls.push_back("first");
                                                  loader->cancelCallback(withdrawn);
                                              }});
    serve("a.dat");
    EXPECT_THAT(calls, ElementsAre("first"));
}

TEST_F(Loading, RequestorsCompleteInnermostFirstAndCallbacksNewestFirst) {
    const auto a = indexed("a.dat"), b = indexed("b.dat");
    // The null part must not keep the asset from completing.
    const auto inner = make<Composite>(AssetList{a, nullptr, b});
    // The file a is needed twice, directly and through inner, yet one answer for a.dat serves
    // both.
    const auto outer = make<Composite>(AssetList{inner, a});
    std::vector<std::string> calls;
    const auto note = [&](const char* text) {
        return AssetLoader::Callback(nullptr, [&calls, text] { calls.push_back(text); });
    };
    const AssetLoader::Callback cancelled = note("cancelled");
    loader->requestAssetWithCallback(*outer, note("outer 1"));
    loader->requestAssetWithCallback(*outer, cancelled);
    loader->requestAssetWithCallback(*outer, note("outer 2"));
    loader->requestAssetWithCallback(*inner, note("inner"));
    loader->cancelCallback(cancelled);
    // Files are still missing, so the call returns false and keeps its callback, which runs after
    // those of the single assets.
    EXPECT_FALSE(loader->tryComplete({nullptr, [&] { calls.push_back("all"); }}));

    const Ref<AssetProgressProvider> progress = loader->getAssetProgress(*outer);
    // Half of a's declared size of 100 gives 50. The total of 200 is a plus b, with a counted once
    // although outer reaches it by two ways.
    http->open("https://cdn/a.dat").reportProgress(1, 2);
    EXPECT_EQ(progress->progressCurrent(), 50);
    EXPECT_EQ(progress->progressTotal(), 200);

    serve("a.dat");
    // Both composites still wait for b.
    EXPECT_TRUE(calls.empty());
    serve("b.dat");
    EXPECT_TRUE(progress->completed());
    // Its one file is already loaded, so the callback runs within the request, with no further
    // answer from the server.
    loader->requestAssetWithCallback(*make<Composite>(AssetList{a}), note("at once"));
    EXPECT_THAT(calls, ElementsAre("inner", "outer 2", "outer 1", "all", "at once"));
    EXPECT_EQ(loader->progressTotal(), 4);
    EXPECT_EQ(loader->progress(), 1);
}

TEST_F(Loading, DataGoesWithItsLastOwnerEvenOneThatLeftDuringTheLoad) {
    const auto member = make<Composite>(AssetList{indexed("a.dat")});
    const auto group = make<GroupRequestableAsset>();
    group->addAsset(member);
    int first = 0, second = 0;

    group->addUsage(&first);
    loader->requestAsset(*group);
    // The owner leaves while the file is still on its way, so the member's data is dropped as soon
    // as the load ends.
    group->dropUsage(&first);
    serve("a.dat");
    EXPECT_FALSE(member->completed());

    group->addUsage(&first);
    group->addUsage(&second);
    // No second serve follows: the member completes again from what the first answer left.
    loader->requestAsset(*group);
    group->dropUsage(&first);
    // Dropping the same owner twice must not count as the second owner leaving, and dropData must
    // leave the data alone while an owner remains.
    group->dropUsage(&first);
    group->dropData();
    EXPECT_TRUE(member->completed());
    group->dropUsage(&second);
    EXPECT_FALSE(member->completed());

    // Abandoned before it is even prepared: it must not keep the loader busy for ever.
    member->addUsage(&first);
    member->dropUsage(&first);
    loader->requestAsset(*member);
    EXPECT_TRUE(loader->tryComplete());
}

TEST_F(Loading, APictureSharesOneTextureUntilItsLastOwnerLeaves) {
    make<Bitmap>(3, 2, 0xFF00FF00)->savePng(dir.write("app/icon.png", ""));
    // Frees the bitmap that was just saved, so that it is not part of the count taken next.
    Object::freeUnreferenced();
    const int bitmaps = Object::liveObjects()["Bitmap"];
    const Ref<ImageFile> picture = as<ImageFile>(AssetFile::fromFile("icon.png"));
    // Two loaders read it at once: the copy that comes second is not kept by anyone.
    const auto another = make<AssetLoader>();
    loader->requestAsset(*picture);
    another->requestAsset(*picture);
    wait(1);
    Object::freeUnreferenced();
    // Two reads leave one bitmap more than before.
    EXPECT_EQ(Object::liveObjects()["Bitmap"], bitmaps + 1);

    int first = 0, second = 0;
    const Ref<Texture> texture = picture->getTexture(&first);
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(picture->getTexture(&second), texture);
    picture->dropTextureUsage(&first);
    EXPECT_FALSE(texture->isDisposed());
    picture->dropTextureUsage(&second);
    EXPECT_TRUE(texture->isDisposed());
    // A disposed texture is not handed out again: asking anew gives a live one.
    EXPECT_FALSE(picture->getTexture(&first)->isDisposed());

    // The path leads back to an existing picture, but it climbs out of the application directory
    // and so counts as missing.
    EXPECT_TRUE(as<MissingImageFile>(AssetFile::fromFile("../app/icon.png")));
}

TEST_F(Loading, AnUndecodableFileFreesItsSlotAndIsCriticalOnlyWhenMandatory) {
    const auto picture = indexed("broken.png"), clips = indexed("broken.rsx");
    clips->mandatory = true;
    loader->requestAsset(*picture);
    loader->requestAsset(*clips);
    // The body is the text of the name, which matches the indexed hash, so it is the decoding that
    // fails and not the check of the contents.
    serve("broken.png");
    EXPECT_FALSE(picture->completed());
    EXPECT_THROW(http->open("https://cdn/broken.rsx").finish({.status = 200, .body = "broken.rsx"}),
                 CriticalError);
}

} // namespace
} // namespace velmora::test
