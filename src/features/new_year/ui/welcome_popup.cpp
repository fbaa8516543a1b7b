/*
 * Shows the season's welcome window and leads from it to the quests, tree, gifts, ratings, raid
 * and hero. The mediator opens the window, hands it the offer's data and carries out some of the
 * clicks; the window handles the raid and the hero itself. Its lower block has two looks, one
 * before the raid's stage starts and one after, and setUpLowerBlock sets a timer to switch between
 * them while the window is open. The raid, stage and hero ids all come from _data, which build
 * reads once at its start.
 */
#include "features/new_year/ui/welcome_popup.h"

#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/milliseconds.h"
#include "base/scheduler.h"
#include "clip/gui/gui_animation.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/ui/description_popups.h"
#include "features/new_year/model/new_year_data.h"
#include "features/notifications/ui/new_year_markers.h"
#include "features/notifications/ui/raid_markers.h"
#include "features/quests/ui/special_quest_event_popup.h"
#include "features/raids/model/raids.h"
#include "features/raids/model/raids_manager.h"
#include "features/raids/ui/raid_windows.h"
#include "features/ratings/model/ratings.h"
#include "features/ratings/ui/rating_popup.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/view_services.h"

#include <algorithm>
#include <cstdint>

namespace velmora {

using Translate::translate;

/// A picture that acts as a button: no looks of its own, only the click's sound.
class NYWelcomePopupPlate : public ClipButton {};

// Binds the layout's parts by name. The window addresses the lists by fixed index, so the layout
// must supply at least six of btn and tf_welcome and seven of plate, in the order that build and
// setUpLowerBlock expect.
class NYWelcomePopupClip : public PopupClipBase {
public:
    OptionalChild<GuiAnimation> decorationTop{this, "decorationTop"};
    Child<ClipSprite> toys_decoration{this, "toys_decoration"};
    Child<ClipButton> btn_close{this, "btn_close"};
    Child<ClipLabel> tf_title{this, "tf_title"};
    Child<ClipLabel> tf_desc{this, "tf_desc"};
    Child<SpecialClipLabel> tf_timout{this, "tf_timout"};
    Children<ClipLabel> tf_welcome{this, "tf_welcome"};
    Children<GuiClipScale9Image> bg_tf_welcome{this, "bg_tf_welcome"};
    Children<ClipButtonLabeled> btn{this, "btn"};
    Children<NYWelcomePopupPlate> plate{this, "plate"};
    Child<SpecialClipLabel> tf_timer{this, "tf_timer"};
    Child<GuiClipScale9Image> timer_frame{this, "timer_frame"};
    Child<GuiClipContainer> not_opened_gifts_marker{this, "not_opened_gifts_marker"};
    Child<GuiClipContainer> boss_marker_1{this, "boss_marker_1"};
    Child<GuiClipContainer> boss_marker_2{this, "boss_marker_2"};

    void setNode(const Node& node) override {
        PopupClipBase::setNode(node);
        // The texts let taps through to the plates beneath, all but the fourth.
        for (const Ref<GuiClipScale9Image>& back : bg_tf_welcome)
            back->graphics()->setTouchable(false);
        for (size_t n = 0; n < tf_welcome.size(); ++n)
            tf_welcome[n]->setTouchable(n == 3);
    }
};

namespace {

// Holds what the mediator has no part in: the preloaded tree assets, the markers, the timer of the
// lower block and the raid's opener. Each of them is let go in dispose.
class NYWelcomePopup : public AssetPopup<NYWelcomePopupClip, NYWelcomePopupMediator>, public IEscClosable {
public:
    explicit NYWelcomePopup(NYWelcomePopupMediator* owner)
        : AssetPopup(owner, "dialog_ny_welcome_popup.rsx", "ny_welcome_popup_gui") {
        setBgData({asset(), "ny_dialog_bg"});
        // The tree's window opens from here, and finds its pictures loaded.
        for (const char* name : {"new_year_2018_button.rsx", "dialog_ny_tree_upgrade.rsx"})
            if (RsxGameAsset* tree = AssetStorage::rsx().getByName(name)) {
                // The usage is registered under this window, and dropTreeAssets has to drop it
                // under the same owner. The names are the two assets that the tree's window itself
                // requires, so a change there has to be made here too.
                tree->addUsage(this);
                _treeAssets.emplace_back(tree);
            }
        // The preloading only saves a wait, as the tree's window asks for its assets on its own,
        // so they are given up when memory runs short.
        view().memory->outOfMemory.add(this, [this](const Object*) { dropTreeAssets(); });
    }

    // The timer and the listener are stopped first because their callbacks work on this window,
    // and the base comes last because the parts before it were built on its clip. The tree assets
    // may be gone already after a memory warning, which dropTreeAssets allows for.
    void dispose() override {
        view().memory->outOfMemory.removeAll(this);
        dropTreeAssets();
        _setUp.stop();
        for (NotifyIconComponent* marker : _markers)
            marker->dispose();
        if (_closer)
            _closer->dispose();
        if (_raidOpener)
            _raidOpener->close();
        AssetPopup::dispose();
    }

private:
    void build() override {
        // Has to come before the markers and the lower block, which find the raid and its stage
        // through this data.
        _data = mediator->getOffersClientData();
        NYWelcomePopupClip& ui = *clip;
        placeOnScreen();
        ui.tf_title->setText(translate("UI_DIALOG_NY_WELCOME_TITLE"));
        ui.tf_desc->setText(translate("UI_DIALOG_NY_WELCOME_DESC"));
        ui.tf_timout->setText(mediator->timerText());
        // Only the first four texts are fixed. The fifth and sixth depend on the raid's stage and
        // are set in setUpLowerBlock, as are the labels of the fifth and sixth buttons.
        for (size_t n = 0; n < 4 && n < ui.tf_welcome.size(); ++n)
            ui.tf_welcome[n]->setText(translate(concat("UI_DIALOG_NY_WELCOME_TEXT_", n + 1)));
        const auto on = [this](size_t n, const auto& action) {
            clip->btn[n]->signal_click.add(this, action);
        };
        for (size_t n = 0; n < 4; ++n)
            ui.btn[n]->setLabel(translate(concat("UI_DIALOG_NY_WELCOME_BTN_", n + 1)));
        ui.btn_close->signal_click.add(this, [this] { mediator->close(); });
        on(0, [this] { mediator->action_showSpecialQuests(); });
        on(1, [this] { mediator->action_showNYTreeUpgrade(); });
        on(2, [this] { mediator->action_showNYGifts(); });
        on(3, [this] { mediator->action_showRating(); });
        ui.plate[0]->signal_click.add(this, [this] { mediator->action_showSpecialQuests(); });
        // Plates and buttons are numbered differently: the tree is button 1 but plate 2, the gifts
        // are button 2 but plate 1.
        ui.plate[2]->signal_click.add(this, [this] { mediator->action_showNYTreeUpgrade(); });
        ui.plate[1]->signal_click.add(this, [this] { mediator->action_showNYGifts(); });
        // The plates of the lower block get their handlers once, for both looks, since
        // setUpLowerBlock shows and hides them. Button 4 changes its meaning instead, so its
        // handler is swapped there.
        ui.plate[3]->signal_click.add(this, &NYWelcomePopup::openRaid);
        ui.plate[6]->signal_click.add(this, &NYWelcomePopup::openRaid);
        ui.plate[5]->signal_click.add(this, &NYWelcomePopup::openHero);
        _markers.push_back(&NotifyIconComponent::attachTo(*ui.not_opened_gifts_marker->container())
                                .addController(make<NewYearGiftsNotifyIconController>()));
        // Both looks have a boss marker of their own, and both are attached now; setUpLowerBlock
        // shows one at a time.
        for (GuiClipContainer* boss : {ui.boss_marker_1.get(), ui.boss_marker_2.get()})
            _markers.push_back(&NotifyIconComponent::attachTo(*boss->container())
                                    .addController(make<RaidsNotifyIconController>(raidId())));
        _closer = make<NYPopupCloseControler>(*this);
        mediator->signal_timerUpdate.add(this, &NYWelcomePopup::onTick);
        // Shows the right look from the start and, if the stage is still ahead, sets the timer for
        // the switch.
        setUpLowerBlock();
    }

    /// The garland and its toys hang across the whole screen, as on the festival's other windows, and the
    /// close button stands in its corner.
    void placeOnScreen() override {
        const FullScreenPopupParams screen = takeFullScreen();
        // The toys are there in every layout, the garland is optional and joins the list only if
        // the layout has it.
        std::vector<DisplayObject*> strips{clip->toys_decoration->graphics()};
        if (clip->decorationTop)
            strips.push_back(clip->decorationTop->graphics());
        for (DisplayObject* strip : strips) {
            // From the layout's own width, so that a narrower screen takes a strip back.
            _layout.restore(*strip);
            screen.spanAcross(*strip);
            // A taller screen than the window's would leave them hanging in the sky below its top.
            strip->setY(screen.top());
        }
        DisplayObject& close = *clip->btn_close->graphics();
        close.setPosition(screen.cornerCloseButtonPosition(close));
    }

    const RaidId* raidId() const { return RaidId::valueOf(_data["raidId"].asInt()); }

    /// When the raid's stage starts, which splits the season in two.
    int64_t splitTime() const {
        // A raid or stage that can't be found gives 0, which lies in the past, so the window takes
        // its second look and sets no timer.
        const RaidModel* raid = core().raids->model().getById(raidId());
        const RaidStage* stage =
            raid ? raid->getStage(RaidStageId::valueOf(_data["raidStageId"].asInt())) : nullptr;
        return stage ? stage->desc.startTime : 0;
    }

    // Works out the look from the server's time and applies all of it, so it can be run again at
    // any moment. With the stage at 1000 and the time at 940, 60 seconds are left: the first look
    // is shown and the next run is due in 60,100 ms. That run finds nothing left and shows the
    // second look. The extra 100 ms keep it from coming just too early, and if it did, it would
    // simply wait again.
    void setUpLowerBlock() {
        // Stopped before anything else, so that a repeated call never leaves two runs pending.
        _setUp.stop();
        const int64_t left = splitTime() - serverNow();
        // A stage that starts this very second counts as started.
        const bool first = left > 0;
        NYWelcomePopupClip& ui = *clip;
        for (size_t n : {3, 4})
            ui.plate[n]->graphics()->setVisible(first);
        for (size_t n : {5, 6})
            ui.plate[n]->graphics()->setVisible(!first);
        ui.btn[5]->graphics()->setVisible(!first);
        ui.tf_timer->setVisible(first);
        ui.timer_frame->graphics()->setVisible(first);
        ui.boss_marker_1->graphics()->setVisible(first);
        ui.boss_marker_2->graphics()->setVisible(!first);
        ui.tf_welcome[4]->setText(
            translate(first ? "UI_DIALOG_NY_WELCOME_TEXT_5" : "UI_DIALOG_NY_WELCOME_TEXT_7"));
        ui.tf_welcome[5]->setText(
            translate(first ? "UI_DIALOG_NY_WELCOME_TEXT_6" : "UI_DIALOG_NY_WELCOME_TEXT_8"));
        // Without this, button 4 would keep its raid handler after the switch and open both the
        // raid and the hero on one click.
        ui.btn[4]->signal_click.removeAll(this);
        ui.btn[5]->signal_click.removeAll(this);
        if (first) {
            ui.btn[4]->setLabel(translate("UI_DIALOG_NY_WELCOME_BTN_5"));
            // Before the start, button 4 leads to the raid; afterwards it leads to the hero and
            // the raid moves to button 5, which is hidden until then.
            ui.btn[4]->signal_click.add(this, &NYWelcomePopup::openRaid);
            // Fills the countdown at once; otherwise it would stay as it was until the mediator's
            // next tick.
            updateRaidTimer();
            // A stage ages ahead must not wrap round to a wait of none.
            _setUp.start(millisecondsIn(left) + 100, {this, &NYWelcomePopup::setUpLowerBlock});
        } else {
            ui.btn[4]->setLabel(translate("UI_DIALOG_NY_WELCOME_BTN_7"));
            ui.btn[4]->signal_click.add(this, &NYWelcomePopup::openHero);
            ui.btn[5]->setLabel(translate("UI_DIALOG_NY_WELCOME_BTN_8"));
            ui.btn[5]->signal_click.add(this, &NYWelcomePopup::openRaid);
        }
    }

    // Reads the start anew on each call, so the text follows the server's clock and no count of
    // its own can drift. It goes on being called after the start, when tf_timer is hidden.
    void updateRaidTimer() {
        const int64_t left = splitTime() - serverNow();
        clip->tf_timer->setText(Translate::translateArgs(
            "UI_DIALOG_NY_WELCOME_BTN_6", {TimeFormatter::getTimerStringConstrainedShort(left)}));
    }

    void onTick(const std::string& text) {
        clip->tf_timout->setText(text);
        updateRaidTimer();
    }

    // The required level itself is enough: with 30 required, a player of level 29 gets the message
    // and one of level 30 goes on. If the raid mechanic isn't described, no level is asked for.
    void openRaid() {
        const MechanicDescription* raid = MechanicStorage::RAID;
        if (raid && GameModel::player().teamLevel() < raid->teamLevel)
            return PopupList::instance().message(Translate::translateArgs(
                "UI_MECHANIC_NAVIGATOR_TEAM_LEVEL_REQUIRED", {std::to_string(raid->teamLevel)}));
        // The raid window goes with this one, and one still waiting on a clan to be joined never opens.
        if (!_raidOpener)
            _raidOpener = make<RaidWindowOpener>();
        _raidOpener->open(stashClick("raidBossAttack"), raidId());
    }

    // An id without a hero does nothing. A hero the player already has opens in the hero dialog,
    // any other in the description window.
    void openHero() {
        const HeroDescription* hero = DataStorage::hero().getHeroById(_data["heroId"].asInt());
        if (!hero)
            return;
        if (GameModel::player().heroes->getById(hero->id))
            return PopupList::instance().dialog_hero(hero);
        make<HeroDescriptionPopUpMediator>(hero, true)->open(stashClick("ny_welcome_popup_gui"));
    }

    void dropTreeAssets() {
        // The list is emptied before the loop starts, so each usage is dropped once even if this
        // runs on a memory warning and again on disposal. The list taken out keeps the assets
        // referenced until the loop is done.
        for (const Ref<RsxGameAsset>& tree : std::exchange(_treeAssets, {}))
            tree->dropUsage(this);
    }

    Json _data;
    std::vector<Ref<RsxGameAsset>> _treeAssets;
    Timer _setUp;
    // Plain pointers that the window disposes of but holds no reference to.
    std::vector<NotifyIconComponent*> _markers;
    Ref<NYPopupCloseControler> _closer;
    Ref<RaidWindowOpener> _raidOpener;
    // Keeps the strips' places from the layout, which placeOnScreen restores before it stretches
    // them anew.
    LayoutPlaces _layout;
};

} // namespace

NavigateExecutor NYWelcomePopupMediator::getExecutor() {
    return [](const Navigation& request) { openFor(request.source); };
}

void NYWelcomePopupMediator::openFor(const PopupStashEventParams& source) {
    make<NYWelcomePopupMediator>(GameModel::player())->open(source);
}

Ref<PopupBase> NYWelcomePopupMediator::createPopup() {
    return make<NYWelcomePopup>(this);
}

// Without a season's offer this is an empty object, so the window still has something to look its
// keys up in.
Json NYWelcomePopupMediator::getOffersClientData() const {
    const PlayerSpecialOfferNewYear* season = offer();
    return season ? season->raidClientData() : Json::object();
}

void NYWelcomePopupMediator::action_showSpecialQuests() {
    make<SpecialQuestEventPopupMediator>(GameModel::player())->open(stashClick("special_quests"));
}

// The tree and the gifts are reached through the navigator by their mechanic, so its rules for
// entry apply, whereas the quests and ratings are opened directly.
void NYWelcomePopupMediator::action_showNYTreeUpgrade() {
    gameNavigator().navigateToMechanic(MechanicStorage::NY2018_TREE, stashClick("tree"));
}

void NYWelcomePopupMediator::action_showNYGifts() {
    gameNavigator().navigateToMechanic(MechanicStorage::NY2018_GIFTS, stashClick("gifts"));
}

void NYWelcomePopupMediator::action_showRating() {
    openPopup<RatingPopup>(stashClick("rating"), nullptr,
                           std::vector<const RatingType*>{RatingType::NY_SEND, RatingType::NY_OPEN,
                                                          RatingType::NY_TREE_EXP,
                                                          RatingType::RAID_BOSS_DAMAGE});
}

} // namespace velmora
