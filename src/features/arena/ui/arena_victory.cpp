/*
 * Shows the result of a won classic arena battle and holds helpers for showing rewards as chips.
 * When the window is constructed, it compares the daily rewards of the places before and after to
 * pick the long or the short clip. build() then fills whichever clip it got, testing for the
 * optional reward list instead of comparing again. The reward rows and the hero panels are made by
 * the small item renderers defined first.
 */
#include "features/arena/ui/arena_victory.h"

#include "base/formatters.h"
#include "controls/layout.h"
#include "features/arena/model/arena_description.h"
#include "features/arena/model/player_arena_data.h"
#include "features/battles/model/battle_statistics.h"
#include "game/assets/game_sounds.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/sound_player.h"
#include "game/data/data_storage.h"
#include "game/player/game_model.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_executor.h"
#include "game/ui/tiles/item_tiles.h"

namespace velmora {

using Translate::translate;

void ArenaVictoryPopupHeroItemRenderer::createPanelClip() {
    _panel = create_hero_list_panel_pvp();
    addChild(_panel->graphics());
}

// The chip is made once for the renderer; commitData() later refills this same chip whenever the
// data changes.
void ArenaRewardListItemRenderer::initialize() {
    ListItemRenderer::initialize();
    _chip = popupTheme().create<QuestRewardItemRenderer>("reward_chip");
    addChild(_chip->graphics());
}

void ArenaRewardListItemRenderer::commitData() {
    // With null data the chip is left as it was, showing its earlier item if it had one.
    if (data())
        _chip->setData(data());
}

void setupRewardChipList(List& list, HAlign align) {
    list.setLayout(Layout::horizontal(10).aligned(align).padded(5));
    list.setScrollPolicy(ScrollPolicy::Off, ScrollPolicy::Off);
    list.setItemRenderer<ArenaRewardListItemRenderer>();
}

// A larger number is a worse place, so max() picks the worse of the two starting places. With a
// current place of 120, an old one of 100 and a new one of 80, the row for 120 is compared with
// the row for 80. The rows are compared by address, not by content: two places in one row are
// equal, while separate rows count as a change even if they pay the same.
bool placeRewardChanged(int currentPlace, int oldPlace, int newPlace) {
    const ArenaDescriptionStorage& arena = DataStorage::arena();
    return &arena.getRewardByPlace(std::max(currentPlace, oldPlace)) != &arena.getRewardByPlace(newPlace);
}

class ArenaVictoryPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<ClipLabel> tf_caption{this, "tf_caption"};
    Child<ClipLabel> tf_place_before{this, "tf_place_before"};
    Child<ClipLabel> tf_place_after{this, "tf_place_after"};
    // Only in the clip with the new daily reward.
    OptionalChild<ClipLabel> tf_label_place_reward{this, "tf_label_place_reward"};
    OptionalChild<RewardList> place_reward_list{this, "place_reward_list"};
    Child<GuiClipLayoutContainer> hero_list_container{this, "hero_list_container"};
    Child<ClipLabel> tf_label_battle_reward{this, "tf_label_battle_reward"};
    Child<RewardList> battle_reward_list{this, "battle_reward_list"};
    Child<ClipButtonLabeled> button_stats{this, "button_stats"};
    Child<ClipButtonLabeled> button_ok{this, "button_ok"};
};

Ref<ArenaVictoryPopupClip> create_dialog_pvp_victory() {
    return popupTheme().create<ArenaVictoryPopupClip>("dialog_victory_pvp");
}

namespace {

/// The won classic battle: the place before and after, the new daily reward if it changed, the battle's own
/// reward and who fought.
class ArenaVictoryWindow : public ThemePopup<ArenaVictoryPopupClip> {
public:
    // The base class is initialized before _result, so clipFor() still reads a filled pointer; the
    // move out of the parameter comes after it.
    explicit ArenaVictoryWindow(Ref<ArenaBattleResultValueObject> result)
        : ThemePopup(nullptr, clipFor(*result), ArenaVictoryPopup::WINDOW_NAME), _result(std::move(result)) {}

private:
    /// Without the place reward the window is shorter by its block.
    static Factory clipFor(const ArenaBattleResultValueObject& result) {
        // Decided once, at construction. The player's current place may change later, but the
        // window keeps the clip chosen here.
        if (placeRewardChanged(GameModel::player().arena->getPlace(), result.oldPlace, result.newPlace))
            return create_dialog_pvp_victory;
        return [] { return popupTheme().create<ArenaVictoryPopupClip>("dialog_victory_pvp_short"); };
    }

    void build() override {
        const ArenaBattleResultValueObject& result = *_result;
        clip->tf_header->setText(translate("UI_DIALOG_ARENA_VICTORY"));
        clip->tf_caption->setText(translate("UI_DIALOG_ARENA_VICTORY_PLACE"));
        clip->tf_place_before->setText(NumberUtils::numberToString(result.oldPlace));
        clip->tf_place_after->setText(NumberUtils::numberToString(result.newPlace));

        // The list's presence tells which clip was loaded. The label is used on the strength of
        // the same test, so a clip must have both or neither.
        if (clip->place_reward_list) {
            clip->tf_label_place_reward->setText(translate("UI_DIALOG_ARENA_VICTORY_PLACE_REWARD"));
            setupRewardChipList(*clip->place_reward_list);
            clip->place_reward_list->setItems(
                DataStorage::arena().getRewardByPlace(result.newPlace).arenaDailyReward.outputDisplay());
        }

        clip->tf_label_battle_reward->setText(translate("UI_DIALOG_ARENA_VICTORY_BATTLE_REWARD"));
        // The battle's reward follows its label.
        setupRewardChipList(*clip->battle_reward_list, HAlign::Left);
        // A battle without a reward gets an empty list under its label.
        clip->battle_reward_list->setItems(result.reward ? result.reward->outputDisplay()
                                                         : InventoryItemList());

        _heroes = make<RewardPopupHeroList>([] { return make<ArenaVictoryPopupHeroItemRenderer>(); });
        LayoutGroup* place = clip->hero_list_container->layoutGroup();
        // The list takes its size from the container in the clip, so the artwork decides how much
        // room the heroes get.
        _heroes->setSize(place->width(), place->height());
        place->addChild(_heroes);
        // The team stands as the team window and the campaign's result show it, from its back row.
        if (result.result)
            _heroes->setItems(
                MultiBattleResult::Units(result.result->attackers.rbegin(), result.result->attackers.rend()));

        clip->button_stats->initialize(translate("UI_DIALOG_ARENA_VICTORY_STATS"),
                                       {this, &ArenaVictoryWindow::showStats});
        // showStats() dereferences the battle result, so the button is hidden when there is none.
        clip->button_stats->graphics()->setVisible(result.result != nullptr);
        clip->button_ok->initialize(translate("UI_DIALOG_ARENA_VICTORY_OK"),
                                    {this, &ArenaVictoryWindow::close});
        // The sound waits for the window to be displayed rather than playing while it is being
        // built.
        whenDisplayed({this, [] { AssetStorage::sound().battleWin()->play(); }});
    }

    void showStats() {
        PopupList::instance().dialog_battle_statistics(BattleStatisticsValueObject::create(
            *_result->result, _result->win, _result->attacker, _result->defender));
    }

    Ref<ArenaBattleResultValueObject> _result;
    Ref<RewardPopupHeroList> _heroes;
};

} // namespace

// The window class is local to this file, so other code opens it through this executor, passing
// the battle result as its parameter.
NavigateExecutor ArenaVictoryPopup::getExecutor() {
    return popupExecutorOf<ArenaVictoryWindow, Ref<ArenaBattleResultValueObject>>("a battle's result");
}

} // namespace velmora
