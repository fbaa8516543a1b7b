/*
 * Plays small clips built in memory and checks which frame, children, colours and sounds they
 * show, and how long the objects live. A test describes its clips in `clips` first and binds
 * afterwards, because loading takes what has been described so far and the last clip is the one
 * that plays. Many clips are counters, whose frame index can be read back as a number from the x
 * of their first child. Time then moves by seconds, to a position counted in frames, or through
 * the stage's own frames. The fixture's `asset` holds the loaded clips meanwhile, unless a test
 * gives it up.
 */
#include "base/scheduler.h"
#include "clip/display/clip_display_node.h"
#include "clip/gui/gui_animation.h"
#include "clip/gui/gui_clip_utils.h"
#include "clip/gui/gui_elements.h"
#include "controls/layout_group.h"
#include "display/filters.h"
#include "display/stage.h"
#include "support/clip/clip_builder.h"
#include "support/display/stage_fixture.h"

namespace velmora::test {
namespace {

// In seconds. `advanceTime` takes seconds, while `advanceTimeTo` and `setFrame` take positions in
// frames and get plain numbers.
constexpr double FRAME = 1.0 / 60;

Sprite* child(Sprite* parent, int index) {
    return parent->getChildAt(index)->asSprite();
}

/// The entry that the sprite of a `counter` clip shows.
int shown(Sprite* counter) {
    // Relies on the counter's frame N placing its first child at x = N, so it must not be used on
    // other clips.
    return static_cast<int>(counter->getChildAt(0)->x());
}

class ClipAnimation : public StageTest {
protected:
    /// Loads the file, and binds its newest clip.
    template <class T, class... Args>
    Ref<T> bind(Args... args) {
        Ref<T> element = make<T>(args...);
        // Loads the builder's clips anew on each call, so `asset` then refers to the latest load
        // and no longer to the one before.
        GuiClipUtils::create(element, newest());
        return element;
    }
    // The pointer leads into the asset, which the assignment to `asset` keeps alive. The clip to
    // be played must therefore be the last one described, after the clips it places.
    const Clip* newest() { return &(asset = clips.load())->clips().back(); }

    ClipBuilder clips;
    Ref<ClipAsset> asset;
};

TEST_F(ClipAnimation, AnyFrameMapsIntoTheTimeline) {
    clips.group("still", {placed(clips.counter("five", 5))});
    const auto animation = make<Animation>(newest());
    // The counter of five frames sits inside a group, so this checks that the frame reaches a
    // nested clip. Indexes wrap in both directions: 7 gives 7 - 5 = 2, -1 gives 4, and -6 gives -6
    // + 10 = 4.
    for (const auto [frame, index] : {std::pair{0, 0}, {3, 3}, {7, 2}, {-1, 4}, {-5, 0}, {-6, 4}}) {
        animation->setFrame(frame);
        EXPECT_EQ(shown(child(animation->graphics(), 0)), index) << frame;
    }
}

TEST_F(ClipAnimation, TheClockTurnsOverAndShowsTheFrameItHasReached) {
    clips.counter("ten", 10);
    const auto animation = make<Animation>(newest());
    // Twenty frames on from here would be 10,000,000,010, and the expected position is 10, so the
    // clock starts over at ten billion. Position 10 of a ten-frame clip is frame 0 again.
    animation->advanceTimeTo(9'999'999'990);
    animation->advanceTime(20 * FRAME);
    EXPECT_DOUBLE_EQ(animation->currentPosition(), 10);
    EXPECT_EQ(shown(animation->graphics()), 0);

    animation->advanceTimeTo(8.9);
    EXPECT_FALSE(animation->completed());
    EXPECT_EQ(shown(animation->graphics()), 8) << "a frame is cut, not rounded";
    // Completion begins at the last frame's index, 9, and not at the frame count, 10.
    animation->advanceTimeTo(9);
    EXPECT_TRUE(animation->completed());

    const auto skinned = make<SkinnableAnimation>(newest());
    skinned->advanceTime(1.5 * FRAME);
    EXPECT_EQ(shown(skinned->graphics()), 1);
}

TEST_F(ClipAnimation, ChildrenKeepTheirLayerAndTheirOwnClock) {
    const auto nested = clips.counter("nested", 9);
    // The layer identifies a child from entry to entry, while the order within an entry decides
    // its index among the children.
    const ClipBuilder::Placement back{.clip = clips.picture("back"), .layer = 0},
        runner{.clip = nested, .layer = 5};
    const auto clip =
        clips.timeline("scene", {{back}, {back, runner}, {back, runner}, {runner, back}, {runner}, {}});
    clips.document.clips[clip].timeline.back().frame = 0;
    const auto animation = make<Animation>(newest());
    Sprite* root = animation->graphics();

    animation->setFrame(1);
    // Held by a reference, so that the comparison by address two steps later cannot meet a new
    // sprite at a freed one's address.
    const Ref<Sprite> runnerView = child(root, 1);
    EXPECT_EQ(shown(runnerView), 0);
    animation->setFrame(3);
    // Entry 3 lists the runner first, so it moves to index 0 despite its higher layer, and it is
    // still the same sprite.
    EXPECT_EQ(child(root, 0), runnerView.get());
    // The runner appeared at frame 1, so at frame 3 its own clock has run 3 - 1 = 2 frames.
    EXPECT_EQ(shown(runnerView), 2);
    animation->setFrame(4);
    EXPECT_EQ(root->numChildren(), 1);

    animation->setFrame(5);
    ASSERT_EQ(root->numChildren(), 1);
    EXPECT_TRUE(as<Image>(root->getChildAt(0)));
    animation->setFrame(6);
    ASSERT_EQ(root->numChildren(), 1);
    EXPECT_FALSE(as<Image>(root->getChildAt(0)));
}

TEST_F(ClipAnimation, StatesGiveBlendModeAlphaAndColour) {
    const auto dot = clips.picture("dot");
    // The picture has a blend mode of its own, which the placement of `inner` overrides in the
    // first entry and leaves alone in the second.
    const auto inner = clips.group("inner", {{.clip = dot, .blendMode = "multiply"}});
    clips.timeline("scene",
                   {{{.clip = inner, .blendMode = "add", .colorMode = ColorMode::ALPHA, .colorAlpha = 0.5}},
                    {{.clip = inner, .colorMode = ColorMode::MULTIPLY, .colorMultiplier = 0x80FF0000}},
                    {{.clip = inner}}});
    const auto animation = make<Animation>(newest());
    animation->setFrame(0);
    Sprite* view = child(animation->graphics(), 0);
    // Alpha alone goes into the sprite's property; the multiplier below needs a filter.
    EXPECT_EQ(view->alpha(), 0.5);
    EXPECT_EQ(child(view, 0)->blendMode(), BlendMode::ADD);

    animation->graphics()->setX(70);
    animation->setFrame(1);
    EXPECT_EQ(animation->graphics()->x(), 70) << "code may move the whole";
    EXPECT_EQ(view->alpha(), 1);
    EXPECT_EQ(child(view, 0)->blendMode(), BlendMode::MULTIPLY);
    // The multiplier 0x80FF0000 is read as alpha, red, green, blue: 0x80 is 128 of 255, red is
    // full, green and blue are zero.
    EXPECT_EQ(as<ColorMatrixFilter>(view->filter())->matrix(), ColorMatrix::multiplier(1, 0, 0, 128 / 255.0));
    // An entry without colour must take the previous entry's filter off, since the sprite itself
    // is kept.
    animation->setFrame(2);
    EXPECT_EQ(view->filter(), nullptr);
}

TEST(StateFilterCache, FiltersThatStatesDropAreReusedUpToTheLimit) {
    StateFilterCache cache;
    const State matrix{.colorMatrix = std::make_shared<ColorMatrix>(ColorMatrix().adjustSaturation(-1)),
                       .colorMode = ColorMode::MATRIX};
    const auto view = make<Sprite>();
    cache.setupColor(*view, matrix);
    // The reference keeps the filter alive, so finding the same address on `other` proves reuse.
    const Ref<Filter> first(view->filter());
    cache.setupColor(*view, State{});
    EXPECT_EQ(view->filter(), nullptr);
    EXPECT_EQ(cache.poolSize(), 1u);
    const auto other = make<Sprite>();
    cache.setupColor(*other, matrix);
    EXPECT_EQ(other->filter(), first.get());
    // A reused filter must carry the matrix of the state that asks for it.
    EXPECT_EQ(as<ColorMatrixFilter>(other->filter())->matrix(), *matrix.colorMatrix);

    std::vector<Ref<Sprite>> views;
    // Runs one time more than the limit. The views hold their filters all at once, so dropping
    // them together offers the pool one too many.
    for (size_t i = 0; i <= StateFilterCache::MAX_POOL_SIZE; ++i)
        cache.setupColor(*views.emplace_back(make<Sprite>()), matrix);
    for (const Ref<Sprite>& shown : views)
        cache.setupColor(*shown, State{});
    EXPECT_EQ(cache.poolSize(), StateFilterCache::MAX_POOL_SIZE);

    // Another's filter may be shown elsewhere too, so it is dropped and never handed on.
    const auto disabled = make<ColorMatrixFilter>(ColorMatrix().adjustBrightness(-0.5));
    view->setFilter(disabled);
    // Empties the pool first, so that a size of 0 at the end shows that the foreign filter did not
    // enter it.
    cache.clear();
    cache.setupColor(*view, State{});
    EXPECT_EQ(cache.poolSize(), 0u);
}

TEST_F(ClipAnimation, SkinsFillMarkersEvenInAClipThatStandsStill) {
    clips.picture("sword", {0, 0, 30, 5});
    clips.group("figure", {placed(clips.group("arm", {placed(clips.marker("marker_hand"), "", 4)}))});
    const auto animation = make<SkinnableAnimation>(newest());
    // Zero seconds leave the clock where it is; the step is there to bring the content up to date,
    // which is why one follows each change below.
    animation->advanceTime(0);
    Sprite* hand = animation->getMarkerDisplayObject("marker_hand");
    ASSERT_TRUE(hand);

    const auto torch = make<Quad>(7, 7);
    animation->setNativeContentPart(torch, "marker_hand");
    animation->advanceTime(0);
    EXPECT_EQ(torch->parent(), hand);
    // A marker shows one content at a time, so the sword takes the torch's place.
    animation->setContent(asset->getClipByName("sword"), "marker_hand");
    animation->advanceTime(0);
    EXPECT_EQ(torch->parent(), nullptr);
    // The marker stands at x 4 inside the arm, so the 30x5 sword covers 4 to 34.
    EXPECT_EQ(animation->graphics()->bounds(), (Rect{4, 0, 30, 5}));
}

TEST_F(ClipAnimation, SoundsPlayAsTheirFramesPassAndNotWhenJumpedOver) {
    const auto clip = clips.counter("walk", 10);
    clips.soundAt(clip, 0, "L");
    clips.soundAt(clip, 5, "R");
    const auto animation = make<Animation>(newest());
    animation->setParent(stage());
    animation->playSoundsToEvent();
    std::string heard;
    stage().on<AnimationSoundEvent>().add(nullptr,
                                          [&](auto& event) { heard += event.soundEvent.sound->name(); });

    // Each row lists what is heard since the row before. From 5.5 to 16 the clock passes 10, which
    // is frame 0, and 15, which is frame 5, hence "LR"; at 5.5 frame 5 is still showing and does
    // not sound again.
    for (const auto [time, expected] :
         {std::pair{0.0, "L"}, {4.9, ""}, {5.0, "R"}, {5.5, ""}, {16.0, "LR"}}) {
        animation->advanceTimeTo(time);
        EXPECT_EQ(std::exchange(heard, {}), expected) << time;
    }
    // Position 25 is frame 5, but a jump onto it stays silent. Five frames later, at 30, frame 0
    // comes round and gives the "L".
    animation->setFrame(25);
    animation->advanceTime(5 * FRAME);
    EXPECT_EQ(heard, "L");
}

TEST_F(ClipAnimation, PlaysOnSafelyAfterItsAssetIsGone) {
    clips.counter("spin", 4);
    const auto animation = bind<GuiAnimation>();
    animation->show(&stage());
    // Clears the fixture's reference before disposing; the temporary one holds the asset until the
    // call is over.
    std::exchange(asset, nullptr)->dispose();
    frames(2);
    animation->gotoAndStop(3);
    EXPECT_EQ(shown(animation->graphics()), 3);
}

TEST_F(ClipAnimation, ATimelineAdvancesNewestFirstAndSkipsWhatIsDisposedMeanwhile) {
    struct Probe : DisposableAnimation {
        std::function<void()> step;
        void advanceTime(double) override { step(); }
    };
    const auto timeline = make<AnimationTimeline>();
    // These references keep `b` in existence after its disposal, so it is skipped for being
    // disposed and not for being gone.
    const Ref<Probe> a = make<Probe>(), b = make<Probe>(), c = make<Probe>();
    std::string order;
    a->step = [&] { order += 'a'; };
    b->step = [&] { order += 'b'; };
    c->step = [&] { order += 'c', b->dispose(); };
    // `a` is added twice but steps once a pass. `c`, the newest, runs first and disposes `b`,
    // which leaves "ca" for each of the two passes.
    for (const auto& probe : {a, b, a, c})
        timeline->addObject(probe);
    timeline->advanceTime(1);
    timeline->advanceTime(1);
    EXPECT_EQ(order, "caca");
}

TEST_F(ClipAnimation, ATimelineKeepsAMemberThatEndsItselfUntilItsStepIsOver) {
    // An effect that nobody else holds, and that disposes itself as it ends.
    struct Ending : DisposableAnimation {
        bool* outlivedItsEnd = nullptr;
        void advanceTime(double) override {
            // Copied to the stack because `dispose()` might free this object, and reading the
            // member afterwards would then touch freed memory.
            bool* const outlived = outlivedItsEnd;
            const WeakRef<Ending> self(this);
            dispose();
            *outlived = bool(self);
        }
    };
    bool outlived = false;
    WeakRef<Ending> weak;
    const auto timeline = make<AnimationTimeline>();
    {
        // The block's end drops this reference, which leaves the timeline as the holder.
        const auto ending = make<Ending>();
        ending->outlivedItsEnd = &outlived;
        weak = ending;
        timeline->addObject(ending);
    }
    timeline->advanceTime(1);
    EXPECT_TRUE(outlived);
    EXPECT_FALSE(weak) << "and freed after it";
}

TEST_F(ClipAnimation, PlaybackEndsStopsAndLoopsByItsRules) {
    // `start` sets the playback up, then `advanceTime(seconds)` runs `steps` times; the last three
    // fields are what is expected afterwards.
    struct Case {
        const char* name;
        std::function<void(GuiAnimation&)> start;
        int steps;
        double seconds;
        int frame;
        bool playing;
        int completions;
    };
    // Start frames past the end wrap: 21 is frame 1, so stop frame 6 comes five steps later and
    // the other four change nothing. A stop frame behind the current one is taken at once. Eleven
    // steps of 1/144 second make 11 * 60 / 144 = 4.58, so frame 4. The empty start shows that a
    // bound animation plays and loops unasked, and reaching a stop frame does not count as
    // completion.
    const Case cases[] = {
        {"once, before the end", [](auto& a) { a.playOnce(); }, 9, FRAME, 9, true, 0},
        {"once", [](auto& a) { a.playOnce(); }, 15, FRAME, 9, false, 1},
        {"loop", [](auto& a) { a.gotoAndPlay(9); }, 1, 1.5 * FRAME, 0, true, 0},
        {"loop let run out", [](auto& a) { a.gotoAndPlay(25), a.setIsLooping(false); }, 5, FRAME, 9, false,
         1},
        {"stop frame behind", [](auto& a) { a.gotoAndPlay(7), a.stopOnFrame(3); }, 1, FRAME, 3, false, 0},
        {"stop frame ahead", [](auto& a) { a.gotoAndPlay(21), a.stopOnFrame(6); }, 9, FRAME, 6, false, 0},
        {"backwards", [](auto& a) { a.playOnce(), a.gotoAndPlay(2), a.setPlaybackSpeed(-1); }, 3, FRAME, 0,
         false, 1},
        {"steps shorter than a frame", [](auto&) {}, 11, 1.0 / 144, 4, true, 0},
        {"frame written past the end", [](auto& a) { a.setCurrentFrame(23), a.stop(); }, 0, FRAME, 3, false,
         0},
    };
    clips.counter("ten", 10);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto animation = bind<GuiAnimation>();
        int completions = 0;
        // Connected before `start`, so a completion raised during the setup would be counted too.
        animation->signal_completed.add(nullptr, [&] { ++completions; });
        test.start(*animation);
        for (int i = 0; i < test.steps; ++i)
            animation->advanceTime(test.seconds);
        EXPECT_EQ(shown(animation->graphics()), test.frame);
        EXPECT_EQ(animation->isPlaying(), test.playing);
        EXPECT_EQ(completions, test.completions);
    }
}

TEST_F(ClipAnimation, AnEffectThatNobodyHoldsPlaysOutAndIsFreed) {
    clips.counter("spark", 10);
    WeakRef<GuiAnimation> weak;
    bool hiddenFirst = false;
    {
        const auto effect = bind<GuiAnimation>();
        effect->show(&stage());
        effect->playOnceAndHide();
        // Looks at the stage from within the signal, to prove that the effect is hidden before its
        // completion is announced.
        effect->signal_completed.add(nullptr, [&] { hiddenFirst = stage().numChildren() == 0; });
        weak = effect;
    }
    // Five frames are too few for the ten-frame clip to end, so the effect must still live
    // although the test has let go of it; ten more take it past the end.
    frames(5);
    ASSERT_TRUE(weak);
    EXPECT_GT(weak->currentFrame(), 2);
    frames(10);
    EXPECT_TRUE(hiddenFirst);
    EXPECT_FALSE(weak);
}

TEST_F(ClipAnimation, AnAnimatedContainerDrivesItsBoundChildren) {
    struct States : ClipAnimatedContainer {
        Child<ClipSprite> icon{this, "icon"};
        // Brings its own layout group as the container, which makes it a control for the size
        // checks below.
        Child<GuiClipContainer> box{this, "box", make<GuiClipContainer>(make<LayoutGroup>())};

        States() : ClipAnimatedContainer(true) {}
    };
    const auto dot = clips.picture("dot"), box = clips.group("box");
    clips.timeline("states", {{placed(dot), placed(dot), placed(dot, "icon"), placed(box, "box")},
                              {placed(dot, "", 1),
                               placed(dot, "", 2),
                               {.clip = box, .layer = 3, .name = "box", .matrix = {.a = 2}}},
                              {{.clip = dot, .layer = 9, .name = "icon", .matrix = {.tx = 30}}}});
    const auto states = bind<States>();

    // Three entries, so frame 4 shows entry 1. It lacks "icon", whose view is then hidden and kept
    // for its return in entry 2.
    states->playback.gotoAndStop(4);
    EXPECT_FALSE(states->icon->graphics()->visible());
    EXPECT_EQ(states->container()->getChildAt(1)->x(), 2) << "unnamed children are told apart";
    EXPECT_EQ(states->box->graphics()->width(), 200);
    EXPECT_EQ(states->box->graphics()->scaleX(), 1) << "a control is resized, not scaled";
    states->playback.gotoAndStop(2);
    EXPECT_TRUE(states->icon->graphics()->visible());
    EXPECT_EQ(states->icon->graphics()->x(), 30);

    states->playback.gotoAndPlay(0);
    // Time synced ahead is set off against the time that follows. After 1.5 frames playback still
    // stands at 2; after 1.5 + 2 = 3.5 it stands at 3, and not at 5.
    states->forseTimeSync(2 * FRAME);
    states->graphics()->signal_enterFrame.dispatch(1.5 * FRAME);
    EXPECT_EQ(states->playback.currentFrame(), 2);
    states->graphics()->signal_enterFrame.dispatch(2 * FRAME);
    EXPECT_EQ(states->playback.currentFrame(), 3);
}

} // namespace
} // namespace velmora::test
