#include "features/gear/model/gear_description.h"
#include "features/heroes/model/hero_description.h"
#include "features/inventory/ui/item_info_mediator.h"
#include "features/inventory/ui/items_list_popup.h"
#include "features/inventory/ui/multi_reward_popup.h"
#include "features/profile/ui/level_up.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/level_storage.h"
#include "game/ui/popups/popup.h"
#include "sandbox/economy.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

GALLERY(items, recipe) {
    PopupList::instance().popup_item_info(DataStorage::gear().getById(37));
}

GALLERY(items, drop_sources) {
    PopupList::instance().popup_item_info(DataStorage::gear().getById(10));
    tap("craft_recipe_list/tf_amount");
}

// The recipe's fragments are sold in one shop, which their obtain type names.
GALLERY(items, obtain_source) {
    PopupList::instance().popup_item_info(DataStorage::scroll().getById(37));
    tap("craft_recipe_list/tf_amount");
}

GALLERY(items, soul_stones) {
    PopupList::instance().popup_item_info(DataStorage::hero().getById(4));
}

GALLERY(items, list) {
    InventoryItemList items;
    for (const GearItemDescription* gear : DataStorage::gear().getList())
        items.push_back(make<InventoryItem>(gear, gear->id));
    openPopup<InventoryItemsListPopup>({}, InventoryItemsListPopupData{&popupTheme(), "dialog_inventory_list",
                                                                       items, "Armourer's box",
                                                                       "Each box holds one of these."});
}

GALLERY(items, raid_rewards) {
    const RewardData run(Json::parse(R"({"gold": 420, "experience": 6, "gear": {"1": 1, "5": 2}})"));
    const auto wanted =
        make<InventoryItemValueObject>(player(), make<InventoryItem>(DataStorage::gear().getById(5), 3));
    openPopup<MultiRewardGroupedPopup>(
        {}, make<RaidRewardValueObjectList>(std::vector{run, RewardData()}, run), wanted);
    showTimeMs = 3200;
}

GALLERY(profile, level_up) {
    const LevelStorage& levels = DataStorage::level();
    make<LevelUpPopupMediator>(*levels.getTeamLevelByLevel(10), *levels.getTeamLevelByLevel(9))->open();
}

// A new player's first levels leave the heroes' cap where it was.
GALLERY(profile, level_up_first) {
    const LevelStorage& levels = DataStorage::level();
    make<LevelUpPopupMediator>(*levels.getTeamLevelByLevel(3), *levels.getTeamLevelByLevel(2))->open();
}

// The clans and the robbers' camp open together.
GALLERY(profile, level_up_camp) {
    const LevelStorage& levels = DataStorage::level();
    make<LevelUpPopupMediator>(*levels.getTeamLevelByLevel(15), *levels.getTeamLevelByLevel(14))->open();
}

// The airship opens, drawn as the town shows it.
GALLERY(profile, level_up_airship) {
    const LevelStorage& levels = DataStorage::level();
    make<LevelUpPopupMediator>(*levels.getTeamLevelByLevel(25), *levels.getTeamLevelByLevel(24))->open();
}

// The tower is the next to open, and its card shows the tower's own coin, not the clan's castle.
GALLERY(profile, level_up_tower) {
    const LevelStorage& levels = DataStorage::level();
    make<LevelUpPopupMediator>(*levels.getTeamLevelByLevel(17), *levels.getTeamLevelByLevel(16))->open();
}

// The titans come with the dungeon.
GALLERY(profile, level_up_titans) {
    const LevelStorage& levels = DataStorage::level();
    make<LevelUpPopupMediator>(*levels.getTeamLevelByLevel(20), *levels.getTeamLevelByLevel(19))->open();
}

// Everything has opened by then: no cards, and the button right under the gains.
GALLERY(profile, level_up_late) {
    const LevelStorage& levels = DataStorage::level();
    make<LevelUpPopupMediator>(*levels.getTeamLevelByLevel(40), *levels.getTeamLevelByLevel(39))->open();
}

GALLERY(profile, nickname) {
    PopupList::instance().dialog_nickname();
    type("input_name", "Al");
}

// Past the free renames the next one waits out the cooldown: the window names the wait, its button off.
ARRANGED_GALLERY(profile, nickname_cooldown) {
    arrange([](sandbox::Call& call) {
        call.player.set("renames", 3);
        sandbox::Refillable(call, "nickname_cooldown").spend(1);
    });
    PopupList::instance().dialog_nickname();
    type("input_name", "Wanderer");
}

} // namespace
} // namespace velmora::test
