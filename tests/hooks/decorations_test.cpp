/*
 * Checks the things that hang on a display object without being part of it: external styles,
 * notification markers and offer slots. Each test builds a small scene, changes the rule, owner or
 * offer behind the decoration, and then looks at the children of the place to see what came or
 * went. Most of the checks concern endings, since a decoration has to go when its target, its rule
 * or its offer does.
 */
#include "display/image.h"
#include "display/stage.h"
#include "game/markers/markers.h"
#include "game/markers/notify_icons.h"
#include "game/offers/player_offers.h"
#include "support/client/client_fixture.h"

namespace velmora::test {

namespace {

using Decorations = ClientTest;

// A rule whose answer a test sets by hand: a change of wanted fires the signal that the
// constructor has the base watch, and the marker then asks icon() again.
struct SettableRule : INotifyIconController {
    explicit SettableRule(NotifyIcon first) : wanted(first) { watch(wanted.signal_update); }
    NotifyIcon icon() const override { return wanted.value(); }
    void dispose() override { disposed = true; }

    Property<NotifyIcon> wanted;
    bool disposed = false;
};

// Makes a new style and a new 40 by 10 quad at each call, so no two slots share a display object.
struct Badge : ISpecialOfferViewSlotObject {
    explicit Badge(RelativeAlignment where) : alignment(std::move(where)) {}
    Ref<GuiElementExternalStyle> externalStyle() override {
        auto style = make<GuiElementExternalStyle>();
        style->setNextAbove(make<Quad>(40, 10), alignment);
        return style;
    }

    RelativeAlignment alignment;
};

struct Owner : Object {
    void dispose() override { ++disposals; }
    int disposals = 0;
};

TEST_F(Decorations, AStyleTakesItsTiedOwnerAlongUnlessTheOwnerEndsItFirst) {
    login();
    Sprite* window = Stage::current()->add<Sprite>();
    Ref<Quad> target = window->add<Quad>(80, 20);
    auto owner = make<Owner>();
    const auto tied = [&] {
        auto style = make<GuiElementExternalStyle>();
        style->setOverlay(make<Quad>(10, 10));
        style->apply(target.get(), nullptr, window);
        style->tie(owner.get());
        return style;
    };

    const Ref<GuiElementExternalStyle> ended = tied();
    ended->dispose();
    EXPECT_EQ(owner->disposals, 1);
    // disposeFor names the owner as the one who is ending, so the style goes without disposing him
    // again and the count stays at 1.
    tied()->disposeFor(owner.get());
    EXPECT_EQ(owner->disposals, 1);
    // Here neither the style nor the owner is ended directly: disposing the target ends the style,
    // which takes its owner along and brings the count to 2.
    const Ref<GuiElementExternalStyle> left = tied();
    target->dispose();
    EXPECT_EQ(owner->disposals, 2);
}

TEST_F(Decorations, AMarkerFollowsItsRuleUntilItIsDisposed) {
    login();
    auto clip = make<GuiClipNestedContainer>();
    Sprite* place = clip->container()->add<Sprite>();
    place->setName("marker_icon");
    place->add<Quad>(20, 20);
    BooleanProperty waiting(true);

    auto& marker = markWhen(this, clip, [&] { return waiting.value(); }).watch(waiting.signal_update);
    // The rule starts out true, so the first toggle empties the place and the second puts the 20
    // wide quad back.
    waiting.toggle();
    EXPECT_EQ(place->numChildren(), 0);
    waiting.toggle();
    EXPECT_DOUBLE_EQ(place->width(), 20);

    marker.dispose();
    // The property is still true here, so a marker that went on listening would fill the place
    // again.
    waiting.signal_update.dispatch(true);
    EXPECT_EQ(place->numChildren(), 0);
}

TEST_F(Decorations, ThePrizeBeatsTheDotAndTheRulesEndWithTheirPlace) {
    login();
    auto place = make<Sprite>();
    auto dot = make<SettableRule>(NotifyIcon::NEW_ICON);
    auto prize = make<SettableRule>(NotifyIcon::PRIZE_ICON);
    NotifyIconComponent& component =
        NotifyIconComponent::attachTo(*place).addController(dot).addController(prize);
    EXPECT_EQ(component.icon(), NotifyIcon::PRIZE_ICON);

    prize->wanted.setValue(NotifyIcon::EMPTY_ICON);
    EXPECT_EQ(component.icon(), NotifyIcon::NEW_ICON);
    dot->wanted.setValue(NotifyIcon::EMPTY_ICON);
    // With both rules empty the icon is hidden, not removed: the place still has its child.
    EXPECT_FALSE(place->getChildAt(0)->visible());

    place->dispose();
    EXPECT_TRUE(dot->disposed && prize->disposed);
}

TEST(MarkerKinds, AreFoundByAliasAndNoAliasIsTakenTwice) {
    EXPECT_EQ(NotifyIcon::valueOf("prize"), &NotifyIcon::PRIZE_ICON);
    EXPECT_EQ(NotifyIcon::valueOf("no such kind"), nullptr);

    // A refused alias must leave the registered kind as it was, which the next two checks confirm.
    EXPECT_THROW(NotifyIcon::create("new", "PrizeIcon", 5), std::logic_error);
    EXPECT_EQ(NotifyIcon::valueOf("new"), &NotifyIcon::NEW_ICON);
    EXPECT_EQ(NotifyIcon::NEW_ICON.image, "NewIcon");

    const NotifyIcon* urgent = NotifyIcon::create("urgent", "PrizeIcon", 3);
    ASSERT_NE(urgent, nullptr);
    EXPECT_EQ(NotifyIcon::valueOf("urgent"), urgent);
    EXPECT_EQ(urgent->toString(), "urgent");
    EXPECT_THROW(NotifyIcon::create("urgent", "NewIcon", 4), std::logic_error);
}

TEST_F(Decorations, ALateOfferSeesEachObjectThatIsStillThereOnce) {
    PlayerSpecialOfferHooks hooks;
    auto kept = make<GuiClipContainer>();
    auto closed = make<GuiClipContainer>();
    for (const auto& clip : {kept, kept, closed})
        hooks.registerHomeScreenChest(clip);
    // Closed before anyone listens, this clip must not reach the late listener, while the one
    // registered twice must reach it once.
    closed->graphics()->dispose();

    std::vector<GuiClipContainer*> seen;
    hooks.homeScreenChest.add(
        {this, [&](const OfferSpot& spot) { seen.push_back(spot.as<GuiClipContainer>()); }});
    // A second listener gets its own replay; the first must not hear the objects again.
    hooks.homeScreenChest.add({this, [] {}});
    EXPECT_EQ(seen, std::vector{kept.get()});
}

TEST_F(Decorations, ASlotShowsAnOfferBesideItsTargetUntilTheOfferEnds) {
    login();
    SpecialOfferViewSlotEntry::registerKind(
        "Badge", [](auto&, auto& entry) { return make<Badge>(entry.createAlignment()); });
    auto offer = make<PlayerSpecialOfferEntry>(Json::object({{"id", 1}}));
    SpecialOfferViewEntryQueue queue;
    queue.add(make<SpecialOfferViewSlotEntry>(*offer, Json::parse(R"({"type": "Badge",
        "alignment": {"horizontal": "center", "vertical": "bottom", "internal": false}})")));
    Sprite* window = Stage::current()->add<Sprite>();
    Ref<Quad> target = window->add<Quad>(80, 20);
    target->setPosition(100, 50);

    SpecialOfferViewSlot::attachTo(target, queue);
    // The badge is 40 wide and centred on a target 80 wide at x 100, so x is 100 + (80 - 40) / 2 =
    // 120; it sits under the target, so y is 50 + 20 = 70.
    EXPECT_EQ(window->getChildAt(1)->position(), (Point{120, 70}));
    // The badge leaves the window together with its target and comes back with it.
    target->removeFromParent();
    EXPECT_EQ(window->numChildren(), 0);
    window->addChild(target);
    EXPECT_EQ(window->numChildren(), 2);

    offer->signal_removed.dispatch();
    EXPECT_EQ(window->numChildren(), 1);
    EXPECT_EQ(queue.firstElement().value(), nullptr);
}

} // namespace

} // namespace velmora::test
