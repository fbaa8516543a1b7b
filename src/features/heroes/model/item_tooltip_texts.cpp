/*
 * Works out tooltip texts and hero lists from the current player's heroes, stock and watcher at
 * the moment of the call. Nothing is cached here, so a tooltip that stays open while the stock
 * changes has to ask again. An empty string or list is the answer for items that the question does
 * not fit.
 */
#include "features/heroes/model/item_tooltip_texts.h"

#include "base/translate.h"
#include "features/gear/model/gear_description.h"
#include "features/heroes/model/hero_watcher.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/skins/model/skin_description.h"
#include "game/data/enum_storage.h"
#include "game/data/item_storages.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"

namespace velmora {

namespace {

std::string stockLine(int count) {
    return concat(Translate::translate("UI_DIALOG_HERO_INVENTORY_SLOT_AMOUNT"), " ", count);
}

} // namespace

std::string InventoryItemInfoTooltipDataFactory::getHeroFragmentDesc(const HeroDescription* hero) {
    if (!hero)
        return {};
    const Player& player = GameModel::player();
    const PlayerHeroEntry* owned = player.heroes->getById(hero->id);
    const HeroStarEvolutionData* next = owned && owned->star() ? owned->star()->next : nullptr;
    // An unowned hero is priced by its own fragment count, an owned one by its next star. Without
    // a next star the price is 0, which leads to the general text. If the next star costs 30 and
    // 12 are in stock, the text names 18.
    const int needed = !owned ? hero->fragmentCount : next ? next->star->evolveFragmentCost : 0;
    const int missing = needed - player.inventory->getFragmentCount(hero);
    if (missing <= 0)
        return Translate::translateArgs("LIB_FRAGMENT_HERO_DESC_GENERAL", hero->name());
    return Translate::translateArgs(owned ? "LIB_FRAGMENT_HERO_DESC_UPGRADE" : "LIB_FRAGMENT_HERO_DESC_MORE",
                                    missing, hero->name());
}

std::vector<Ref<HeroEntryValueObject>>
InventoryItemInfoTooltipDataFactory::getHeroList(const InventoryItem& item) {
    // Items that are neither a scroll nor gear leave `gear` null and get an empty list.
    const auto* scroll = item.item()->as<ScrollItemDescription>();
    const GearItemDescription* gear = scroll ? scroll->gear : item.item()->as<GearItemDescription>();
    if (!gear)
        return {};
    return GameModel::player().heroes->watcher->inventory.getHeroList(gear);
}

std::string InventoryItemInfoTooltipDataFactory::getInStockText(const InventoryItem& item) {
    const Player& player = GameModel::player();
    const InventoryItemDescription* description = item.item();
    if (description->type == InventoryItemType::PSEUDO)
        return {};
    // Whole items print their count even at 0, unlike fragments, whose line is dropped at 0.
    if (!item.isFragment())
        return description->as<UnitDescription>() ? ""
                                                  : stockLine(player.inventory->getItemCount(description));
    if (const auto* skin = description->as<SkinDescription>(); skin && player.heroes->getById(skin->heroId))
        return {};
    const int count = player.inventory->getFragmentCount(description);
    return count > 0 ? stockLine(count) : "";
}

} // namespace velmora
