#include "game/assets/popup_theme.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/popups/popup_effects.h"
#include "game/ui/screen_data.h"
#include "game/ui/widgets/tabs.h"
#include "platform/device_services.h"
#include "platform/platform.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

class PopupParts : public GameTest {};

class NotchedDevice : public NativeExtension {
public:
    Json insets;

    Json call(const std::string& function, const std::vector<Json>&) override {
        return function == "get_safe_area" ? insets : function == "device_id" ? Json("notched") : Json();
    }
};

TEST_F(PopupParts, TheDesignSizeIsFittedToTheScreenAndItsSafeArea) {
    const auto device = make<NotchedDevice>();
    prepareDevice = [device](Platform& platform) { platform.deviceDataExtension = device; };
    login();

    const struct {
        int width, height;
        const char* insets;
        /// App width and height; UI width, height, left, right and bottom.
        std::array<int, 7> areas;
        double uiScale;
    } screens[] = {
        {1920, 1080, "[]", {1137, 640, 1137, 640, 0, 0, 0}, 1},
        {2048, 1536, "[]", {1136, 852, 1136, 852, 0, 0, 0}, 1},
        {2340, 1080, "[80, 0, 0, 0]", {1386, 640, 1338, 640, 47, 1, 0}, 1},
        {2436, 1125, "[132, 132, 0, 63]", {1385, 640, 1234, 604, 75, 76, 36}, 0.94375},
    };
    for (const auto& screen : screens) {
        device->insets = Json::parse(screen.insets);
        resizeScreen(screen.width, screen.height);
        const ScreenArea& app = screenData().appArea();
        const UiScreenArea& ui = screenData().uiArea();
        EXPECT_EQ((std::array{app.width, app.height, ui.width, ui.height, ui.left, ui.right, ui.bottom}),
                  screen.areas);
        EXPECT_DOUBLE_EQ(ui.scale, screen.uiScale);
    }

    const FullScreenPopupParams edges;
    EXPECT_EQ((std::array{edges.left(), edges.right(), edges.bottom(), edges.rightOffset(), edges.uiRight()}),
              (std::array{-164, 1303, 678, 165, 1221}));
}

TEST_F(PopupParts, ABackgroundKeepsCoveringTheScreen) {
    login();
    const auto popup = make<PopupBase>();
    popup->setBgData({&popupTheme(), "popup_alert"});
    popup->open();
    resizeScreen(1385, 640);
    EXPECT_NEAR(popup->bg()->width(), 1385, 0.01);

    popup->setBgData({&popupTheme(), "popup_alert", true});
    EXPECT_NEAR(popup->bg()->width(), 1385, 0.01);
    const DisplayObject* bg = popup->bg();
    popup->close();
    EXPECT_FALSE(bg->parent());
}

class Page : public Object, public ITabContent {
public:
    std::string shownTab;
    bool destroyed = false;

    DisplayObject* graphics() override { return _sprite; }
    void show(ITabData& tab) override { shownTab = tab.label(); }
    void hide() override { shownTab.clear(); }
    void destroy() override { destroyed = true; }

private:
    Ref<Sprite> _sprite = make<Sprite>();
};

TEST_F(PopupParts, TabsSwapTheirPages) {
    login();
    const auto strip = popupTheme().create<TabsClip>("dialog_tabs");
    stage().addChild(strip->graphics());
    const auto shared = make<Page>(), own = make<Page>();
    const auto a = make<DefaultTabData>("A"), b = make<DefaultTabData>("B"), c = make<DefaultTabData>("C");
    strip->addTab(a, shared);
    strip->addTab(b, shared);
    strip->addTab(c, own);
    EXPECT_EQ(shared->shownTab, "A");

    tapText("B");
    EXPECT_EQ(shared->shownTab, "B");
    strip->removeTab(a, true);
    EXPECT_EQ(shared->shownTab, "B");
    EXPECT_TRUE(shared->graphics()->stage());

    strip->removeTab(b, true);
    EXPECT_TRUE(shared->destroyed);
    EXPECT_EQ(strip->currentTab(), c);
    EXPECT_TRUE(own->graphics()->stage());

    strip->clear();
    EXPECT_FALSE(own->graphics()->stage() || own->destroyed);
    strip->addTab(a, own);
    EXPECT_EQ(own->shownTab, "A");
    EXPECT_TRUE(own->graphics()->stage());
}

TEST_F(PopupParts, AFloatingTextRisesAndItsLabelIsReused) {
    login();
    auto* texts = stage().add<HeroPopupFloatingTextContainer>();
    texts->addText(100, 200, NaN, "+5");
    const DisplayObject* label = texts->getChildAt(0);
    wait(1700);
    EXPECT_EQ(texts->numChildren(), 0);
    EXPECT_NEAR(label->y(), 200 - 53, 1.5);
    texts->addText(100, 200, NaN, "+6");
    EXPECT_EQ(texts->getChildAt(0), label);
}

TEST_F(PopupParts, FloatingTextsInQuickSuccessionDoNotCoverEachOther) {
    login();
    auto* texts = stage().add<HeroPopupFloatingTextContainer>();
    for (const char* text : {"Health +320", "Physical attack +16", "Armour +8"}) {
        texts->addText(100, 200, 300, text);
        wait(400);
    }
    ASSERT_EQ(texts->numChildren(), 3);
    for (int i = 1; i < 3; ++i) {
        const DisplayObject& older = *texts->getChildAt(i - 1);
        EXPECT_LE(older.y() + older.height(), texts->getChildAt(i)->y() + 0.01) << i;
    }
}

TEST(TimerQueueDispenser, GivesTheFirstAtOnceAndTheRestAtItsPace) {
    const auto dispenser = make<TimerQueueDispenser<int>>(400);
    std::vector<int> given;
    dispenser->signal_onElement.add(nullptr, [&](int element) { given.push_back(element); });
    dispenser->add({1, 2, 3});
    Scheduler::instance().advance(799);
    EXPECT_EQ(given, (std::vector{1, 2}));
    dispenser->reset();
    Scheduler::instance().advance(1000);
    EXPECT_EQ(given.size(), 2u);
}

TEST(VirtualContainer, KeepsMovesThatAChildWasGivenElsewhere) {
    const auto child = make<Sprite>();
    VirtualContainer group;
    group.setY(-50);
    group.addChild(child);
    child->setY(child->y() + 7);
    group.setY(-80);
    EXPECT_EQ(child->y(), -73);
    group.removeAll();
    EXPECT_EQ(child->y(), 7);
}

} // namespace
} // namespace velmora::test
