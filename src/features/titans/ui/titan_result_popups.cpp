/*
 * Two result windows for titans are built here: one sets a titan beside a copy of itself with one
 * star less, the other presents a whole titan or a number of its soul stones. Callers get them
 * from the two factory functions at the end and see them as plain popups. Constructors just store
 * their arguments; texts, figures and buttons are filled in by `build`. The new values are read
 * from the titan at that point, while the old stats and power have to be handed in by the caller.
 */
#include "features/titans/ui/titan_result_popups.h"

#include "clip/gui/gui_animation.h"
#include "features/battles/ui/scene/hero_animation.h"
#include "features/battles/ui/scene/hero_preview.h"
#include "features/chests/model/town_chest.h"
#include "features/heroes/ui/reward_handler.h"
#include "features/heroes/ui/reward_hero_popup.h"
#include "features/heroes/ui/upgrade_popups.h"
#include "features/titans/model/player_titan_data.h"
#include "features/titans/model/titan_value_object.h"
#include "game/assets/asset_storage.h"
#include "game/assets/game_sounds.h"
#include "game/config/game_context.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/data/rule_storage.h"
#include "game/device/platform_facade.h"
#include "game/player/game_model.h"
#include "game/server/stash.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/stackable_popup.h"

namespace velmora {

using Translate::translate;

namespace {

PlatformFacade& platform() {
    return *core().context->platformFacade;
}

// Stats and power from before the star must be measured by the caller before the titan changes,
// since this window reads the titan's present values as the "after" side. It assumes a rise of
// exactly one star.
class TitanStarUpPopup : public AssetPopup<UpgradeResultClip>, public ITutorialNodePresenter {
public:
    TitanStarUpPopup(TitanEntry& titan, const battle::BattleStats& prevBattleStats, int prevPower)
        : AssetPopup(nullptr, "dialog_unit_upgrade.rsx", "dialog_titan_upgrade_star", "titan_star_up"),
          _titan(&titan),
          _prevBattleStats(prevBattleStats),
          _prevPower(prevPower) {}

    TutorialNode tutorialNode() const override { return TutorialNavigator::HERO_STAR_UP; }

private:
    void build() override {
        // The earlier look is made from a local copy of the raw data, so the titan itself keeps
        // its star. A titan now at 4 stars is compared with a temporary one at 3, both at the
        // present level.
        TitanEntrySourceData before = _titan->raw();
        before.level = _titan->levelNumber();
        before.star = _titan->starCount() - 1;
        const auto previous = make<TitanEntry>(_titan->titan(), before);
        clip->tf_header->setText(translate("UI_POPUP_TITAN_EVOLVE_TITLE"));
        clip->setUnits(*previous, *_titan);

        const battle::BattleStats after = _titan->getBasicBattleStats();
        showRow(0, translate("LIB_BATTLESTATDATA_ATTACK") + ":", _prevBattleStats.physicalAttack,
                after.physicalAttack);
        showRow(1, translate("LIB_BATTLESTATDATA_HP") + ":", _prevBattleStats.hp, after.hp);
        showRow(2, translate("UI_COMMON_HERO_POWER_COLON"), _prevPower, _titan->getPower());
        setupButton();
        clip->button_close->graphics()->setVisible(false);
        AssetStorage::sound().evolutionHero()->play();
    }

    // Both values are rounded before they are subtracted, so the gain agrees with the two numbers
    // on the row. Going from 10.4 to 10.6 shows 10 and 11 with a gain of 1, although the exact
    // difference is 0.2.
    void showRow(size_t row, const std::string& name, double before, double after) {
        UpgradeStatGroupClip& line = *clip->stat[row];
        line.setValues(name, roundHalfUp(before), roundHalfUp(after));
        line.setTotal(name, roundHalfUp(after) - roundHalfUp(before));
    }

    /// Nothing is posted; a player who is not connected is offered the connection.
    void setupButton() {
        ShareButton& button = *clip->shareButton;
        // Worked out once and captured by the button's handler, so the label, the icon and the tap
        // follow the same decision even if the tutorial or the platform changes state while the
        // window is open.
        const bool offered = !Tutorial::tutorialInProgress() && platform().socialAvailable().isReady();
        button.icon_social->graphics()->setVisible(offered);
        std::string label = "UI_POPUP_HERO_UPGRADE_OK";
        if (offered)
            label = platform().isConnectedToSocial() ? "UI_DIALOG_REWARD_HERO_SHARE"
                                                     : "UI_DIALOG_REWARD_HERO_CONNECT_AND_SHARE";
        button.initialize(translate(label), {this, [this, offered] {
                                                 // The connection is asked about again at the tap,
                                                 // because the player may have connected since the
                                                 // label was chosen. The window closes whether or not
                                                 // a connection was started.
                                                 if (offered && !platform().isConnectedToSocial())
                                                     platform().connectToSocial();
                                                 close();
                                             }});
    }

    // Holds a reference so that the titan outlives the window's use of it. The stats below are a
    // copy, so the caller's own may go out of scope once the window is made.
    Ref<TitanEntry> _titan;
    battle::BattleStats _prevBattleStats;
    int _prevPower;
};

/// Where the town chest is offered.
class TitanChestBlockClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_chest_label{this, "tf_chest_label"};
    Child<ClipButtonLabeled> button{this, "button"};
};

/// A `<unit_reward>` with the block that leads to the town chest.
class RewardTitanPopupClip : public RewardHeroPopupClip {
public:
    Child<TitanChestBlockClip> chest_block{this, "chest_block"};
};

/// However it closes, the next reward may come out. Its art loads when a titan comes.
class RewardTitanPopup : public ReleasesHeldRewards<AssetPopup<RewardTitanPopupClip>>,
                         public IStackablePopup,
                         public ITutorialNodePresenter,
                         public ITutorialActionProvider {
public:
    // A positive `shards` selects the soul stone layout; 0 selects the whole titan, with its stars
    // and possibly the chest block.
    RewardTitanPopup(const TitanDescription* titan, int shards)
        : ReleasesHeldRewards(nullptr, "dialog_titan_reward.rsx", "dialog_titan_reward", "titan_reward"),
          _titanDesc(titan),
          _shards(shards) {}

    const TitanDescription* titanDesc() const { return _titanDesc; }
    int shards() const { return _shards; }
    // Looked up anew at each call; the result is null while the player does not own the titan, so
    // test it before use.
    PlayerTitanEntry* playerTitan() const { return GameModel::player().titans->getById(_titanDesc->id); }
    TutorialNode tutorialNode() const override { return TutorialNodes::REWARD_HERO; }
    TutorialActionsHolder registerTutorial(const TutorialTarget&) override {
        return TutorialActionsHolder::create(this);
    }

private:
    // In the screen's corner, as on the heroes' other result windows.
    void onScreenResize() override {
        // The base class lays the window out first, then the button is moved to the corner.
        // Without a clip there is nothing to place, hence the test.
        ReleasesHeldRewards::onScreenResize();
        if (clip && clip->button_close)
            placeCloseInScreenCorner(*this, *clip->button_close->graphics());
    }

    void build() override {
        _figure = clip->showUnit(*_titanDesc);
        _figure->preview().scheduleAnimation(AnimationIdent::POSE, "POSE_INTRO");
        // Hidden before the branches, so that the soul stone layout and titans outside the chest's
        // list need no hiding of their own; `offerChest` turns it back on.
        clip->chest_block->graphics()->setVisible(false);
        if (_shards > 0) {
            clip->tf_header->setText(translate("UI_DIALOG_REWARD_TITAN_HDR_FRAGMENTS"));
            clip->showFragments(*_titanDesc, _shards);
            clip->tf_caption->setText(
                Translate::translateArgs("UI_DIALOG_REWARD_TITAN_FRAGMENT_COUNT", _shards));
        } else {
            clip->tf_header->setText(translate("UI_DIALOG_REWARD_TITAN_HDR"));
            const PlayerTitanEntry* owned = playerTitan();
            // An owned titan shows the stars it has now. If the player's data holds no such titan,
            // the star it starts with is shown instead.
            clip->showStars(owned ? owned->starCount() : _titanDesc->startingStar->star->id);
            offerChest();
        }
        clip->okButton->icon_social->graphics()->setVisible(false);
        clip->okButton->initialize(translate("UI_POPUP_HERO_UPGRADE_OK"), {this, &RewardTitanPopup::close});
        Tutorial::updateActionsFrom(this);
        // The sound is tied to the window's display and not to its building, unlike in the star
        // window, which plays its sound at the end of `build`.
        whenDisplayed({this, [] { AssetStorage::sound().heroUp()->play(); }});
    }

    // The block appears just for titans whose id is in the town chest rule's list; for others this
    // returns early and the block stays hidden.
    void offerChest() {
        const std::vector<int>& unlockable = DataStorage::rule().townChestRule->chestHeroUnlockableList;
        if (!velmora::contains(unlockable, _titanDesc->id))
            return;
        clip->chest_block->graphics()->setVisible(true);
        clip->chest_block->tf_chest_label->setText(translate("UI_DIALOG_HERO_CHEST_TEXT"));
        clip->chest_block->button->initialize(
            translate("UI_DIALOG_HERO_CHEST_GO"),
            {this, [this] {
                 // The click is recorded while this window is still open, since its stash
                 // parameters describe the window. The result is kept in a local so that it can go
                 // along with the navigation after the close.
                 const PopupStashEventParams source = Stash::click("chest", stashParams());
                 close();
                 gameNavigator().navigateToMechanic(MechanicStorage::CHEST, source);
             }});
    }

    // Not owned: the description must outlive the window.
    const TitanDescription* _titanDesc;
    int _shards;
    Ref<HeroPreviewWithSpinner> _figure;
};

} // namespace

Ref<PopupBase> createTitanStarUpPopup(TitanEntry& titan, const battle::BattleStats& prevBattleStats,
                                      int prevPower) {
    return make<TitanStarUpPopup>(titan, prevBattleStats, prevPower);
}

Ref<PopupBase> createRewardTitanPopup(const TitanDescription* titan, int shards) {
    return make<RewardTitanPopup>(titan, shards);
}

} // namespace velmora
