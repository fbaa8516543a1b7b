#include "base/logger.h"
#include "base/scheduler.h"
#include "base/translate.h"
#include "display/image.h"
#include "display/render/draw_list.h"
#include "display/render/painter.h"
#include "display/stage.h"
#include "game/assets/popup_theme.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/server/account/registration_controller.h"
#include "game/server/command_manager.h"
#include "game/server/stash.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/account_dialogs.h"
#include "game/ui/popups/message_popups.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/popups/rules_popup.h"
#include "game/ui/text/markup.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::HasSubstr;
using Lines = std::vector<std::string>;

class ProbeMediator : public PopupMediator {
public:
    /// A broken probe throws as its clip is built, as a window does whose file lacks a clip.
    explicit ProbeMediator(bool broken = false) : broken(broken) {}
    Ref<PopupBase> createPopup() override;
    const bool broken;
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override { return resourcePanels({Panel::Gold}); }
};

class ProbePopup : public ThemePopup<PopupClipBase, ProbeMediator>, public IEscClosable {
public:
    explicit ProbePopup(ProbeMediator* owner) : ThemePopup(owner, "popup_daily_bonus_vip_needed", "probe") {}

private:
    void build() override {
        if (mediator->broken)
            throw std::logic_error("the probe has no clip");
    }
};

Ref<PopupBase> ProbeMediator::createPopup() {
    return make<ProbePopup>(this);
}

/// The probe's clip as newer code sees it, naming a part that the content lacks.
struct NewerProbeClip : PopupClipBase {
    Child<ClipLabel> tf_newer_part{this, "tf_newer_part"};
};

class NewerProbePopup : public ThemePopup<NewerProbeClip, ProbeMediator> {
public:
    explicit NewerProbePopup(ProbeMediator* owner)
        : ThemePopup(owner, "popup_daily_bonus_vip_needed", "newer") {}

private:
    void build() override { clip->tf_newer_part->setText("new"); }
};

struct NewerProbeMediator : ProbeMediator {
    Ref<PopupBase> createPopup() override { return make<NewerProbePopup>(this); }
};

/// A window of one colour as large as the screen, built in code, that hides the screen when it says so.
class CurtainPopup : public PopupBase {
public:
    static constexpr Color COLOR = 0x3060C0;

    explicit CurtainPopup(bool hides) : PopupBase("curtain"), _hides(hides) {}
    bool hidesStage() const override { return _hides; }

private:
    void initialize() override {
        PopupBase::initialize();
        const FullScreenPopupParams screen = takeFullScreen();
        add<Quad>(screen.localAppWidth, screen.localAppHeight, COLOR)
            ->setPosition(screen.left(), screen.top());
    }

    bool _hides;
};

/// Whether the frame draws the whole of that picture, as the town behind the windows is drawn.
bool drawsPicture(const DrawList& list, const Texture& picture) {
    const Rect uv = picture.uv();
    for (const DrawCall& call : list.calls) {
        if (call.texture != &picture.root())
            continue;
        for (std::size_t quad = call.firstQuad; quad < call.firstQuad + call.quadCount; ++quad) {
            const Vertex& corner = list.vertices[quad * 4];
            if (std::abs(corner.u - uv.x) < 1e-6 && std::abs(corner.v - uv.y) < 1e-6)
                return true;
        }
    }
    return false;
}

class Popups : public GameTest {
protected:
    void SetUp() override {
        login(Profile::Veteran);
        GamePopupManager::closeAll();
    }

    static GamePopupManager& manager() { return GamePopupManager::instance(); }
    static Ref<RulesPopup> openRules() { return openPopup<RulesPopup>({}, RulesPopupData{"Be kind."}); }

    /// Notes the signal in `heard` under that name.
    template <class... Args>
    void listen(const Signal<Args...>& signal, std::string name) {
        signal.add(this, [this, name] { heard.push_back(name); });
    }

    /// The parameters of the statistics of that type about that window.
    std::vector<Json> statistics(std::string_view type, std::string_view windowName) {
        wait(StashEventAggregator::PERIOD_MS + 100);
        std::vector<Json> found;
        for (const Json& call : network().calls("stashClient"))
            for (const Json& event : call["data"].items())
                if (event["type"].asString() == type &&
                    event["params"]["windowName"].asString() == windowName)
                    found.push_back(event["params"]);
        return found;
    }

    Lines heard;
};

TEST_F(Popups, OnlyTheTopOfTheStackIsShownAndActive) {
    const Ref<PopupBase> bottom = make<ProbeMediator>()->open();
    rest();
    EXPECT_TRUE(isShown("icon_marker"));

    PopupList::instance().message("Hello");
    rest();
    EXPECT_FALSE(bottom->stage() || bottom->active());
    EXPECT_FALSE(isShown("icon_marker"));

    tapBesideWindow();
    EXPECT_EQ(topWindowName(), "message_popup");
    tap("button_ok");
    EXPECT_TRUE(bottom->stage() && bottom->active());
    EXPECT_TRUE(isShown("icon_marker"));
}

TEST_F(Popups, EveryWayOfClosingEndsWindowAndMediatorOnce) {
    const std::map<std::string, std::function<void(PopupMediator&)>> ways = {
        {"button", [this](auto&) { tap("button_close"); }},
        {"back key", [this](auto&) { pressBack(); }},
        {"outside tap", [this](auto&) { tapBesideWindow(); }},
        {"close all", [](auto&) { GamePopupManager::closeAll(); }},
        {"mediator, twice", [](auto& mediator) { mediator.close(), mediator.close(); }},
        {"same class", [](auto&) { make<ProbeMediator>()->open()->close(); }},
    };
    for (const auto& [name, close] : ways) {
        SCOPED_TRACE(name);
        heard.clear();
        const WeakRef<PopupBase> popup = make<ProbeMediator>()->open();
        const WeakRef<PopupMediator> mediator = popup->popupMediator();
        listen(popup->closeSignal, "closed");
        listen(mediator->signal_dispose, "disposed");
        rest();

        close(*mediator);
        rest();
        EXPECT_EQ(heard, (Lines{"closed", "disposed"}));
        EXPECT_FALSE(popup || mediator);
        EXPECT_EQ(manager().popupCount(), 0);
    }
}

// The frame takes no touches, so a tap on a window's empty margin reached the overlay and closed the window,
// as a newcomer found whose level-up window went at a tap on its panel.
TEST_F(Popups, ATapOnTheWindowsOwnFrameLeavesItOpenAndOneBesideItCloses) {
    make<ProbeMediator>()->open();
    rest();
    const Rect frame = element("dialog_frame").getBounds(&stage());
    for (const Point margin : {Point{frame.x + 6, frame.y + frame.height / 2},
                               Point{frame.x + frame.width / 2, frame.bottom() - 6}}) {
        tap(margin);
        rest();
        EXPECT_EQ(topWindowName(), "probe");
    }
    tapBesideWindow();
    EXPECT_FALSE(topWindow());
}

// A window whose build failed stayed open half built, and its overlay dimmed the screen until Escape.
TEST_F(Popups, AWindowThatFailsToBuildClosesAndTheErrorGoesOn) {
    const Ref<PopupBase> below = openRules();
    rest();
    const auto broken = make<ProbeMediator>(true);
    EXPECT_THROW(broken->open(), std::logic_error);
    rest();
    EXPECT_EQ(topWindow(), below.get()) << "the window below is shown again";
    EXPECT_TRUE(below->active());

    GamePopupManager::closeAll();
    EXPECT_THROW(make<ProbeMediator>(true)->open(), std::logic_error);
    rest();
    EXPECT_EQ(manager().popupCount(), 0);
    EXPECT_FALSE(isShown("city_bg")) << "no overlay is left";
}

// A client whose cached content predated a part that the skin shop names crashed on opening it.
TEST_F(Popups, AWindowWhoseClipLacksAPartItNamesIsRefusedAndLoggedNamingBoth) {
    const Ref<PopupBase> below = openRules();
    rest();
    std::vector<std::string> warnings;
    Logger::addHandler({this, [&](const std::string& line) { warnings.push_back(line); }}, Logger::WARNING);
    // As a tap opens it, in a turn of its own.
    Scheduler::instance().runTurn([] { make<NewerProbeMediator>()->open(); });
    rest();
    EXPECT_THAT(warnings,
                Contains(AllOf(HasSubstr("popup_daily_bonus_vip_needed"), HasSubstr("tf_newer_part"))));
    EXPECT_EQ(takeErrors().size(), 1u) << "reported once";
    EXPECT_EQ(topWindow(), below.get());
    EXPECT_EQ(manager().popupCount(), 1);
}

TEST_F(Popups, CloseAllReleasesWhoeverWaitsOnAWindowWithoutAMediator) {
    listen(openPopup<MessagePopup>({}, "Hello", "")->closeSignal, "closed");
    GamePopupManager::closeAll();
    EXPECT_EQ(heard, Lines{"closed"});
}

TEST_F(Popups, StatisticsNameTheClickThatLedToTheWindow) {
    make<ProbeMediator>()->open(Stash::click("shop", PopupStashEventParams("town")));
    wait(3000);
    pressBack();
    make<ProbeMediator>()->open();

    const std::vector<Json> opened = statistics(".client.window.open", "probe");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0]["prevWindowName"].asString(), "town");
    EXPECT_EQ(opened[0]["prevButtonName"].asString(), "shop");
    EXPECT_EQ(opened[0]["prevActionName"].asString(), ".client.button.click");
    EXPECT_FALSE(opened[1].has("prevWindowName"));
    EXPECT_EQ(statistics(".client.window.close", "probe"), std::vector{opened[0]});
}

TEST_F(Popups, QueuedWindowsWaitForAQuietScreenAndComeInOrder) {
    make<MessagePopup>("first", "")->openDelayed();
    const auto withdrawn = make<ProbeMediator>();
    withdrawn->openDelayed();
    make<MessagePopup>("second", "")->openDelayed();
    withdrawn->close();

    wait(900);
    const Ref<PopupBase> interruption = make<ProbeMediator>()->open();
    wait(5000);
    interruption->close();
    wait(900);
    EXPECT_EQ(manager().popupCount(), 0);
    wait(200);
    EXPECT_EQ(text("tf_message"), "first");

    tap("button_ok");
    wait(1100);
    EXPECT_EQ(text("tf_message"), "second");
}

TEST_F(Popups, AWindowShiftedToTheBottomLeavesTheBackKeyToTheOneInView) {
    make<ProbeMediator>()->open();
    manager().shiftModalPopupToBottom(openPopup<MessagePopup>({}, "Hello", ""));
    rest();
    EXPECT_EQ(topWindowName(), "probe");
    pressBack();
    EXPECT_EQ(text("tf_message"), "Hello");
}

TEST_F(Popups, AWindowWithoutModalityStaysAboveTheOneBeneathWhenAModalOverBothCloses) {
    make<ProbeMediator>()->open();
    const Ref<RulesPopup> rules = make<RulesPopup>(RulesPopupData{"Be kind."});
    manager().addPopUp(rules, /*isModal*/ false);
    PopupList::instance().message("Hello");
    rest();
    tap("button_ok");
    rest();
    EXPECT_EQ(topWindow(), rules.get());
    EXPECT_TRUE(rules->active());
    EXPECT_TRUE(rules->contains(stage().hitTest(rules->getBounds(nullptr).center())));
}

// A battle filled the screen over the town and the windows beneath it, which a software renderer drew in full
// on every frame. Under a window that hides the screen nothing is drawn; under any other, and once it closes,
// the town is.
TEST_F(Popups, AWindowThatHidesTheScreenLeavesUndrawnWhatLiesBeneathItUntilItCloses) {
    const Texture& town = *popupTheme().getTexture("city_bg");
    make<ProbeMediator>()->open();
    manager().addPopUp(make<RulesPopup>(RulesPopupData{"Be kind."}), /*isModal*/ false);
    Painter painter;
    for (const bool hides : {false, true}) {
        SCOPED_TRACE(hides ? "hiding" : "not hiding");
        const Ref<CurtainPopup> curtain = openPopup<CurtainPopup>({}, hides);
        rest();
        const DrawList& drawn = painter.paint(stage());
        EXPECT_EQ(drawsPicture(drawn, town), !hides);
        // Nor the window without modality that stands beneath it.
        const auto& [red, green, blue, alpha] = drawn.vertices.front().rgba;
        EXPECT_EQ((Color(red) << 16 | Color(green) << 8 | blue) == CurtainPopup::COLOR, hides);
        curtain->close();
        EXPECT_TRUE(drawsPicture(painter.paint(stage()), town));
    }
}

// A click that came as a window appeared was aimed at what stood there before it: a click on a hero's
// portrait as a battle ended pressed the victory's Continue, which had come under it 80 ms earlier, and the
// player never saw his stars. The screen's presses wait a moment as a window appears, as its parts are built
// once its file has come, and as it comes back from under another.
TEST_F(Popups, TheScreensPressesWaitAMomentAsAWindowAppears) {
    // A tap takes a frame or two.
    const auto holdsAWhile = [this] {
        const bool held = stage().holdsPresses();
        wait(200);
        const bool stillHeld = stage().holdsPresses();
        wait(100);
        return held && stillHeld && !stage().holdsPresses();
    };
    make<ProbeMediator>()->open();
    EXPECT_TRUE(holdsAWhile()) << "a window";
    PopupList::instance().message("Hello");
    EXPECT_TRUE(holdsAWhile()) << "another over it";
    tap(&element("button_ok"));
    EXPECT_TRUE(holdsAWhile()) << "the first, uncovered";

    network().inject("dialog_rules", Fault::DropRequest);
    openRules();
    waitUntil([] { return !stage().holdsPresses(); });
    waitUntil([] { return isShown("tf_rules"); });
    EXPECT_TRUE(stage().holdsPresses()) << "a window whose file came late, as it is built";
}

TEST_F(Popups, AWindowWhoseAssetNeverComesCanBeLeft) {
    for (int attempt = 0; attempt < 3; ++attempt)
        network().inject("dialog_rules", Fault::DropRequest);
    const WeakRef<RulesPopup> popup = openRules();
    wait(100);
    pressKey(Key::Back);
    EXPECT_FALSE(isShown("progress_bar"));
    ASSERT_TRUE(topWindow());

    wait(200);
    EXPECT_TRUE(isShown("progress_bar"));
    pressKey(Key::Back);
    wait(100);
    EXPECT_FALSE(popup);
}

TEST_F(Popups, AWindowClosedWhileLoadingIsNeverBuiltAndOpensAgain) {
    const Ref<RulesPopup> popup = openRules();
    popup->close();
    wait(1000);
    EXPECT_EQ(popup->numChildren(), 0);

    openRules();
    rest();
    EXPECT_EQ(text("tf_rules"), "Be kind.");
    const Ref<RsxGameAsset> asset = topWindow<RulesPopup>()->asset();
    tap("button_close");
    EXPECT_FALSE(asset->completed());
}

// A short text takes the spare room out of the rules window, down to a least height; a long one keeps the
// layout's height and scrolls.
TEST_F(Popups, TheRulesWindowIsAsTallAsItsText) {
    const auto heightFor = [this](int rules) {
        std::string text;
        for (int rule = 0; rule < rules; ++rule)
            text += "Every rule of the game has a line of its own.\n\n";
        openPopup<RulesPopup>({}, RulesPopupData{text});
        rest();
        const double height = topWindow<RulesPopup>()->height();
        tap("button_close");
        return height;
    };
    const double one = heightFor(1);
    const double six = heightFor(6);
    EXPECT_GT(one, 200) << "no lower than the least height";
    EXPECT_LT(one, 400);
    EXPECT_GT(six, one);
    EXPECT_LT(six, 540);
    EXPECT_EQ(heightFor(40), 540) << "the layout's height, and the text scrolls";
}

TEST_F(Popups, ACommandOutlivesTheWindowThatSentIt) {
    const WeakRef<PopupMediator> mediator = make<ProbeMediator>()->open()->popupMediator();
    const auto command = sendCommand("userGetInfo");
    command->onComplete(mediator.get(), &PopupMediator::close);
    mediator->close();
    PopupList::instance().message("Hello");

    complete(command);
    EXPECT_FALSE(mediator);
    EXPECT_EQ(topWindowName(), "message_popup");
}

TEST_F(Popups, APromptReportsTheAnswer) {
    const std::map<std::string, Lines> answers = {
        {"Yes", {"ok", "gone", "confirm"}}, {"No", {"cancel", "gone"}}, {"", {"gone"}}};
    for (const auto& [button, expected] : answers) {
        heard.clear();
        const auto prompt = PopupList::instance().prompt("Sure?", "", "Yes", "No");
        listen(prompt->signal_ok, "ok");
        listen(prompt->signal_okClose, "gone");
        listen(prompt->signal_confirm, "confirm");
        listen(prompt->signal_cancel, "cancel");
        rest();
        button.empty() ? pressBack() : tapText(button);
        EXPECT_EQ(heard, expected) << button;
        EXPECT_FALSE(topWindow());
    }
}

TEST_F(Popups, ReloadingTwiceFromACriticalErrorLogsInOnce) {
    const size_t logins = network().calls("mobileLogin").size();
    PopupList::instance().error("Broken", "", true);
    rest();
    const Point button = centerOf(&element("button_ok"));
    for (int press = 0; press < 2; ++press) {
        StageDriver::press(button);
        release(button);
    }
    rest();
    EXPECT_EQ(network().calls("mobileLogin").size(), logins + 1);
}

TEST_F(Popups, TheAccountChoiceRunsExactlyOneCallback) {
    for (const char* button : {"btn_apply", "btn_cancel", "button_close"}) {
        showAccountChoice({nullptr,
                           {this, [this] { heard.push_back("accept"); }},
                           {this, [this] { heard.push_back("cancel"); }}},
                          *view().container);
        tap(button);
        EXPECT_FALSE(isShown("btn_apply"));
    }
    EXPECT_EQ(heard, (Lines{"accept", "cancel", "cancel"}));
}

// The small windows, each by the way it goes: what it shows, and which of its signals it gives.
TEST_F(Popups, MessageWindowsShowTheirDefaultsAndGoAsTheirButtonsSay) {
    const Ref<MessageWideButtonPopup> wide =
        PopupList::instance().dialog_not_enough_titan_consumable("No potions", "Titans", "");
    listen(wide->signal_ok, "ok");
    listen(wide->signal_okClose, "gone");
    rest();
    EXPECT_EQ(text("button_ok"), Translate::translate("UI_COMMON_OK"));
    tap("button_close");
    EXPECT_EQ(heard, Lines{"gone"}) << "the close button gives no OK";
    EXPECT_FALSE(topWindow());

    openPopup<MessagePopup>({}, "Wait", "", false);
    rest();
    EXPECT_FALSE(isShown("button_ok"));
    EXPECT_FALSE(isShown("tf_header"));
    pressBack();
    EXPECT_FALSE(topWindow());

    PopupList::instance().error("Broken");
    rest();
    EXPECT_EQ(text("tf_header"), Translate::translate("UI_POPUP_ERROR_HEADER"));
    tap("button_ok");
    EXPECT_FALSE(topWindow());

    heard.clear();
    PopupList::instance().error("Broken", "", true);
    listen(topWindow<ErrorPopup>()->signal_ok, "ok");
    listen(topWindow<ErrorPopup>()->signal_okClose, "gone");
    rest();
    EXPECT_EQ(text("button_ok"), Translate::translate("UI_POPUP_ERROR_RELOAD"));
    tap("button_ok");
    // The window itself stays; the restart that its button begins closes every window.
    EXPECT_EQ(heard, (Lines{"ok", "gone"}));
}

// A coin that no game mode earns has nowhere to lead, so the player only reads why it is missing.
TEST_F(Popups, AMissingCoinLeadsToWhereItIsEarnedWhenAModeEarnsIt) {
    const CoinDescription* soul = DataStorage::coin().getByIdent("soul");
    PopupList::instance().dialog_not_enough_resource(soul, "Souls");
    rest();
    EXPECT_EQ(topWindowName(), "message_popup");
    EXPECT_EQ(text("tf_message"), SpecialCharData::parse(soul->desc_notEnough()).plainText);
    tap("button_ok");

    PopupList::instance().dialog_not_enough_resource(DataStorage::coin().getByIdent("arena"), "Arena");
    rest();
    EXPECT_EQ(topWindowName(), "not_enough_resource");
    tap("button_ok");
    EXPECT_NE(topWindowName(), "not_enough_resource");
}

// The frame grows with the text, which stops at 500 pixels however long it is.
TEST_F(Popups, AMessagesFrameFollowsItsTextUpToItsLongestHeight) {
    const auto frameFor = [this](int lines) {
        std::string message;
        for (int line = 0; line < lines; ++line)
            message += "A line of the message.\n";
        PopupList::instance().message(message);
        rest();
        const double text = element("tf_message").height();
        const double frame = element("bg").height();
        tap("button_ok");
        return std::pair(text, frame);
    };
    const auto [shortText, shortFrame] = frameFor(1);
    const auto [longText, longFrame] = frameFor(80);
    EXPECT_GT(longText, shortText);
    EXPECT_LE(longText, 500);
    EXPECT_NEAR(longFrame - longText, shortFrame - shortText, 1) << "the same paddings and button row";
}

TEST_F(Popups, TheBankNamesTheClickOfTheWindowThatAskedForIt) {
    PopupList::instance().dialog_bank(PopupStashEventParams("probe_town"));
    rest();
    pressBack();
    PopupList::instance().dialog_bank();
    rest();

    const std::vector<Json> clicks = statistics(".client.button.click", "probe_town");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0]["buttonName"].asString(), "bank_gems");
    const std::vector<Json> opened = statistics(".client.window.open", "bank_gems");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0]["prevWindowName"].asString(), "probe_town");
    EXPECT_EQ(opened[0]["prevButtonName"].asString(), "bank_gems");
    EXPECT_FALSE(opened[1].has("prevWindowName")) << "without a source nothing is clicked";
}

} // namespace
} // namespace velmora::test
