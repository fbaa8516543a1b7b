/*
 * Opens the window for a new team level and, for a player who starts without VIP, the window that
 * follows the first VIP level. The level-up signal hands over the previous level's row; the
 * mediator keeps it beside the current one and derives the limits, the total reward and up to two
 * game modes, which the popup reads while it is built. Both rows are held as references, so they
 * must outlive the mediator. Closing the window records the click first and tells the tutorial
 * last.
 */
#include "features/profile/ui/level_up.h"

#include "features/billing/ui/raid_promo_popups.h"
#include "game/assets/asset_storage.h"
#include "game/assets/game_sounds.h"
#include "game/data/data_storage.h"
#include "game/data/level_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/game_model.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/popup.h"
#include "game/ui/resources/player_resource_panel.h"
#include "game/ui/tiles/item_tiles.h"

#include <algorithm>

namespace velmora {

namespace {

// The length displayedMechanics cuts its list to and showMechanics insists on. The window's clip
// has exactly two cards, so a larger number needs more cards there as well.
constexpr size_t CARDS = 2;
/// Stands for whatever a later version of the game brings.
constexpr std::string_view FUTURE_TYPE = "fb";
// Sorts the promise behind the modes that open below this level, so it gets a card only when fewer
// than two of those are left.
constexpr int FUTURE_LEVEL = 101;

class LevelUpBlockClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_level{this, "tf_level"};
    Child<ClipLabel> tf_label_energy{this, "tf_label_energy"};
    Child<ClipLabel> tf_max_energy_before{this, "tf_max_energy_before"};
    Child<ClipLabel> tf_max_energy{this, "tf_max_energy"};
    Child<ClipLabel> tf_label_hero_lvl{this, "tf_label_hero_lvl"};
    Child<ClipLabel> tf_max_hero_lvl_before{this, "tf_max_hero_lvl_before"};
    Child<ClipLabel> tf_max_hero_lvl{this, "tf_max_hero_lvl"};
    Child<ClipSprite> arrow_energy{this, "arrow_energy"};
    Child<ClipSprite> arrow_hero_lvl{this, "arrow_hero_lvl"};
    Child<ClipLabel> tf_label_energy_reward{this, "tf_label_energy_reward"};
    Child<ClipLayout> layout_energy{this, "layout_energy", ClipLayout::horizontalMiddleRight(16)};
};

/// A game mode that has just opened, or is about to.
class MechanicCardClip : public GuiClipNestedContainer {
public:
    Child<GuiClipImage> icon{this, "icon"};
    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<SpecialClipLabel> tf_state{this, "tf_state"};

    void show(const LevelUpPopupMediator::Mechanic& mechanic, int level, const RsxGameAsset& art) {
        const std::string picture = "mechanic_" + mechanic.type;
        // A type without a picture of its own in the asset borrows the one of the future type, so
        // a mode newly added to the rules still gets an icon.
        icon->image()->setTexture(
            art.getTexture(art.getClip(picture) ? picture : concat("mechanic_", FUTURE_TYPE)));
        tf_name->setText(Translate::translate("UI_DIALOG_LEVEL_UP_MECHANIC_" + toUpper(mechanic.type)));
        // At level 12, a mode of level 10 reads as open now and a mode of level 15 names the 15.
        // The future type has no real level to name, so it is caught before the last case.
        if (mechanic.teamLevel <= level)
            tf_state->setText(ColorUtils::colored(Translate::translate("UI_DIALOG_LEVEL_UP_OPEN_NOW"),
                                                  VelmoraAssetFontColors::GREEN));
        else if (mechanic.type == FUTURE_TYPE)
            tf_state->setText(Translate::translate("UI_DIALOG_LEVEL_UP_OPEN_SOON"));
        else
            tf_state->setText(Translate::translateArgs("UI_DIALOG_LEVEL_UP_OPEN_AT", mechanic.teamLevel));
    }
};

class LevelUpPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<LevelUpBlockClip> hero_block{this, "hero_block"};
    Child<MechanicCardClip> mechanic_level_up_left{this, "mechanic_level_up_left"};
    Child<MechanicCardClip> mechanic_level_up_right{this, "mechanic_level_up_right"};
    Child<ClipButtonLabeled> okButton{this, "okButton"};
};

class LevelUpPopup : public AssetPopup<LevelUpPopupClip, LevelUpPopupMediator>,
                     public IEscClosable,
                     public ITutorialNodePresenter {
public:
    explicit LevelUpPopup(LevelUpPopupMediator* owner)
        : AssetPopup(owner, "dialog_level_up.rsx", "dialog_level_up",
                     concat("player_level_up:", owner->level())) {}

    TutorialNode tutorialNode() const override { return TutorialNavigator::TEAM_LEVEL_UP; }

private:
    void build() override {
        clip->tf_header->setText(Translate::translate("UI_DIALOG_LEVEL_UP_TITLE"));
        clip->okButton->initialize(Translate::translate("UI_DIALOG_LEVEL_UP_OK"),
                                   {mediator, &PopupMediator::close});
        showGains(*clip->hero_block);
        showMechanics();
        // The sound is tied to the window being displayed, not to its being built.
        whenDisplayed({this, [] { AssetStorage::sound().lvlUp()->play(); }});
    }

    void showGains(LevelUpBlockClip& block) {
        block.tf_level->setText(toText(mediator->level()));
        block.tf_label_energy->setText(Translate::translate("UI_DIALOG_LEVEL_UP_ENERGY"));
        showGain(*block.tf_max_energy_before, *block.arrow_energy, *block.tf_max_energy,
                 mediator->stamina_prevLevel(), mediator->stamina_now());
        block.tf_label_hero_lvl->setText(Translate::translate("UI_DIALOG_LEVEL_UP_HERO_LEVEL"));
        showGain(*block.tf_max_hero_lvl_before, *block.arrow_hero_lvl, *block.tf_max_hero_lvl,
                 mediator->heroLevel_prevLevel(), mediator->heroLevel_now());
        block.tf_label_energy_reward->setText(Translate::translate("UI_DIALOG_LEVEL_UP_ENERGY_REWARD"));
        make<ResourcePackPanel>(block.layout_energy)->setReward(mediator->getTotalReward());
    }

    /// A value that the level did not change is shown once, in the plain colour and without the arrow.
    static void showGain(ClipLabel& before, ClipSprite& arrow, ClipLabel& after, int from, int to) {
        before.setText(toText(from));
        after.setText(toText(to));
        before.setVisible(from != to);
        arrow.graphics()->setVisible(from != to);
        // The colour comes from the label just hidden, so that label has to carry the plain colour
        // in the clip. From 60 to 60 the window shows a single plain 60; from 60 to 62 it shows
        // both numbers and the arrow.
        if (from == to)
            after.setTextColor(before.textColor());
    }

    void showMechanics() {
        const std::vector<LevelUpPopupMediator::Mechanic> mechanics = mediator->displayedMechanics();
        const std::array cards{clip->mechanic_level_up_left, clip->mechanic_level_up_right};
        // The list has one entry, the promise alone, when no mode of the rules lies above the
        // previous level. A lone card is not shown, so both are folded away together.
        if (mechanics.size() != CARDS) {
            // Without its cards the window ends below the gains, with no empty band above the button.
            foldAway(*clip, {cards[0]->graphics(), cards[1]->graphics()});
            return;
        }
        for (size_t i = 0; i < CARDS; ++i)
            cards[i]->show(mechanics[i], mediator->level(), *asset());
    }
};

bool hasVip(const Player& player) {
    return player.vipLevel()->level >= 1;
}

} // namespace

Ref<PopupBase> LevelUpPopupMediator::createPopup() {
    return make<LevelUpPopup>(this);
}

void LevelUpPopupMediator::dispose() {
    // A repeated dispose ends here, so the click is recorded and the tutorial told just once.
    // Since the click is recorded in dispose, it is written whichever way the window was closed,
    // not only for the button.
    if (disposed())
        return;
    stashClick(concat("ok:", level()));
    PopupMediator::dispose();
    Tutorial::events().triggerEvent_teamLevelDialogClosed();
}

int LevelUpPopupMediator::level() const {
    return _teamLevel.level;
}

int LevelUpPopupMediator::stamina_prevLevel() const {
    return _prevLevel.maxStamina;
}

int LevelUpPopupMediator::stamina_now() const {
    return _teamLevel.maxStamina;
}

int LevelUpPopupMediator::heroLevel_prevLevel() const {
    return _prevLevel.maxHeroLevel;
}

int LevelUpPopupMediator::heroLevel_now() const {
    return _teamLevel.maxHeroLevel;
}

RewardData LevelUpPopupMediator::getTotalReward() const {
    RewardData total;
    // Starts at the row after the previous level and follows the links up to the level reached.
    // From level 4 to 6 it adds the rewards of 5 and 6 but not of 4, which was granted before. The
    // null test ends the walk at the last row of the table.
    for (const PlayerTeamLevel* row = _prevLevel.nextLevel; row && row->level <= level();
         row = row->nextLevel)
        total.add(row->reward);
    return total;
}

std::vector<LevelUpPopupMediator::Mechanic> LevelUpPopupMediator::displayedMechanics() const {
    std::vector<Mechanic> coming;
    for (const Json& type : tableRows(DataStorage::rule().getValue("mechanicPresentation"))) {
        const MechanicDescription* mechanic = DataStorage::mechanic().getByType(type.asString());
        // A window may cover more than one level: what opened at a level passed on the way is open now too.
        if (mechanic && mechanic->teamLevel > _prevLevel.level)
            coming.push_back({mechanic->type, mechanic->teamLevel});
    }
    coming.push_back({std::string(FUTURE_TYPE), FUTURE_LEVEL});
    // From level 9 to 11, with modes at 20, 10 and 15, the sorted levels are 10, 15, 20, 101, and
    // the cut leaves 10 and 15. With only the mode at 20 ahead, the cards are that mode and the
    // promise. The stable sort keeps modes of the same level in the order of the rules' table.
    std::stable_sort(coming.begin(), coming.end(),
                     [](const Mechanic& a, const Mechanic& b) { return a.teamLevel < b.teamLevel; });
    // The minimum keeps resize from growing a list of one: a blank second entry would pass the
    // size test in showMechanics and be drawn as a card.
    coming.resize(std::min(coming.size(), CARDS));
    return coming;
}

void LevelUpController::init() {
    GameModel::player().levelData().signal_levelUp.add(this, &LevelUpController::onLevelUp);
}

// Without a previous row there is nothing to compare with, so no window opens.
void LevelUpController::onLevelUp(const PlayerTeamLevel* prevLevel) {
    if (prevLevel)
        make<LevelUpPopupMediator>(*GameModel::player().levelData().level(), *prevLevel)->open();
}

// The VIP level is read only once the game model is ready. A player who has VIP by then is never
// subscribed, so later VIP levels open nothing here.
void VipLevelUpController::init() {
    GameModel::instance().ready().isReady(this, [this] {
        if (!hasVip(GameModel::player()))
            GameModel::player().signal_update.vip_level.add(this, &VipLevelUpController::onVipLevel);
    });
}

// An update that leaves the level at 0 keeps the subscription. The first one that reaches 1
// removes it, so a later rise to 2 does not open the window again. The opening then waits for the
// view to be ready.
void VipLevelUpController::onVipLevel() {
    if (!hasVip(GameModel::player()))
        return;
    GameModel::player().signal_update.vip_level.removeAll(this);
    view().viewReady().isReady(this, [] { openPopup<GoldRaidTicketRewardPopup>({}); });
}

} // namespace velmora
