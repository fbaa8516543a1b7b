/*
 * Lays the game's shared tiles out on one popup so that they can be compared at a glance: items in
 * several sizes, portraits, prices and tooltips. load() builds the sheet from top to bottom;
 * newRow() starts a row and later additions go to it until the next call. The data is mostly made
 * up on the spot, to cover long numbers, different stars and a disabled state.
 */
#include "controls/layout.h"
#include "features/gear/model/gear_description.h"
#include "features/heroes/model/unit_value_object.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/profile_storages.h"
#include "game/player/game_model.h"
#include "game/player/user_info.h"
#include "game/ui/images/spinner.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/cost_button.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/tiles/player_portrait.h"
#include "game/ui/tooltips/item_tooltip.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

// Builds a unit from raw values instead of the player's roster, so a portrait can show a level,
// star and color that the player doesn't have.
Ref<UnitEntryValueObject> unit(int id, int level, int star, int color) {
    return UnitUtils::createEntryValueObjectFromRawData(
        Json::object({{"id", id}, {"level", level}, {"star", star}, {"color", color}}));
}

/// Every tile on one sheet.
class TileSheet : public PopupBase {
    void load() override {
        setLayout(Layout::vertical(16).centered().padded(24));
        setBackgroundSkin(createTooltipBackground());
        // The gear must stay first, since showHints() takes items[0] for the gear tooltip. The
        // coin's ten digits try how a tile copes with a long amount.
        const InventoryItemList items{make<InventoryItem>(DataStorage::gear().getList().back(), 3),
                                      make<InventoryItem>(DataStorage::pseudo().COIN, 1234567890),
                                      make<InventoryFragmentItem>(DataStorage::hero().getById(1), 15),
                                      make<InventoryFragmentItem>(DataStorage::hero().getById(4000), 40),
                                      make<InventoryItem>(DataStorage::playerAvatar().getById(5)),
                                      make<InventoryItem>(DataStorage::border().getById(2))};
        newRow();
        // Both sizes share one row: six items in each, twelve tiles in all.
        for (const char* size : {"inventory_tile", "inventory_item_small"}) {
            for (const Ref<InventoryItem>& item : items)
                put<InventoryItemRenderer>(size).setData(item);
        }
        newRow();
        for (const Ref<InventoryItem>& item : items)
            put<QuestRewardItemRenderer>("reward_chip").setData(item);
        put<CostPanel>("cost_panel").setCostData(make<InventoryItem>(DataStorage::pseudo().COIN, 2500));
        showPortraits();
        showPrices();
        showHints(items[0]);
    }

    void showPortraits() {
        newRow();
        // One step moves everything at once: star 1 is hero 1 at level 19 and color 0, star 3 is
        // hero 3 at level 57 and color 4, star 6 is hero 6 at level 114 and color 10.
        for (int star = 1; star <= 6; ++star)
            _row->add<HeroPortrait>()->setData(unit(star, star * 19, star, star * 2 - 2));
        _row->add<HeroPortrait>()->setData(unit(4000, 7, 2, 0));
        HeroPortrait* dimmed = _row->add<HeroPortrait>();
        dimmed->setData(unit(2, 30, 3, 4));
        dimmed->setDisabled(true);
        put<PlayerPortraitClip>("playerPortraitClip").setData(GameModel::player().getUserInfo());
    }

    void showPrices() {
        newRow();
        const InventoryItem price(DataStorage::pseudo().STARMONEY, 100);
        // Higher than the price, 150 against 100, so that the sale button has a reduction to show.
        const InventoryItem oldPrice(DataStorage::pseudo().STARMONEY, 150);
        put<CostButton>("cost_button").setCost(price);
        auto& sale = put<CostButtonWithSale>("cost_button_sale");
        sale.setCost(price);
        sale.setOldCost(&oldPrice);
        put<MiniHeroTeamRenderer>("mini_team")
            .setUnitTeam({unit(1, 60, 5, 7), unit(2, 8, 1, 1), unit(3, 41, 6, 10)});
        put<SpinnerSprite>("spinner").play();
    }

    void showHints(const Ref<InventoryItem>& gear) {
        newRow();
        put<RewardDialogRibbonHeader>("ribbon_header").tf_header->setText("Your reward");
        Control* hint = _row->add<LayoutGroup>();
        const auto clip = popupTheme().create<GearTooltipClip>("tooltip_gear");
        hint->addChild(clip->graphics());
        // The vector holds six entries made from one hero, enough to fill a row of owners without
        // six different heroes.
        clip->fill(*hint, *gear, gear->name(), gear->descText(),
                   std::vector(6, make<HeroEntryValueObject>(DataStorage::hero().getHeroById(3))));
    }

    // Has to run before the first put() or _row->add, as _row is null until then. Earlier rows
    // stay on the sheet; only the target of later additions moves.
    void newRow() { _row = add<LayoutGroup>(Layout::horizontal(8).centered()); }

    template <class T>
    T& put(std::string_view clipName) {
        // Creates the clip by its name in the popup theme, hangs its graphics on the current row
        // and hands back the typed clip, so that the caller can fill it in the same statement.
        const Ref<T> clip = popupTheme().create<T>(clipName);
        _row->addChild(clip->graphics());
        return *clip;
    }

    // The row being filled. It belongs to the sheet, which add() put it in; this only points to
    // it.
    LayoutGroup* _row = nullptr;
};

GALLERY(tiles, sheet) {
    openPopup<TileSheet>({});
}

} // namespace
} // namespace velmora::test
