#include "features/chests/ui/loot_box_choice_popup.h"

#include "base/strings.h"
#include "controls/layout.h"
#include "features/chests/model/loot_box.h"
#include "features/inventory/model/commands.h"
#include "features/inventory/ui/multi_reward_popup.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/item_tiles.h"

namespace velmora {

using Translate::translate;

namespace {

/// One drop of the box that the player may take, by its place in the drop table.
struct LootBoxChoice {
    int index;
    InventoryItemList items;
};

class LootBoxChoiceRow : public ClipListItem<LootBoxChoice> {
public:
    Child<RewardList> reward_list{this, "reward_list"};
    Child<ClipLabel> tf_names{this, "tf_names"};
    Child<ClipButtonLabeled> button_pick{this, "button_pick"};

    void setData(const LootBoxChoice& choice) override {
        _choice = choice;
        reward_list->setItems(choice.items);
        // Icons alone leave a player guessing between look-alike materials.
        std::vector<std::string> names;
        for (const Ref<InventoryItem>& item : choice.items)
            names.push_back(item->name());
        tf_names->setText(join(names, ", "));
        button_pick->setLabel(translate("UI_LOOT_BOX_CHOICE_PICK"));
        // Rows are reused: one handler, reading the row's current choice.
        button_pick->signal_click.removeAll(this);
        button_pick->signal_click.add(this, [this] { signal_select.dispatch(_choice); });
    }

private:
    LootBoxChoice _choice;
};

class LootBoxChoicePopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_desc{this, "tf_desc"};
    Child<GameScrollBar> scroll_slider_container{this, "scroll_slider_container"};
    Child<ClipSpriteUntouchable> gradient_top{this, "gradient_top"};
    Child<ClipSpriteUntouchable> gradient_bottom{this, "gradient_bottom"};
    // Choices that fit hide the bar and take its room: they stand in the middle, with no empty column beside.
    Child<ClipListWithFades<LootBoxChoiceRow>> list{
        this, "list",
        make<ClipListWithFades<LootBoxChoiceRow>>(Layout::vertical(8).aligned(HAlign::Center),
                                                  scroll_slider_container, gradient_top, gradient_bottom)};
    Child<ClipDataProvider> item{this, "loot_box_choice_item", list->itemClipProvider};
};

class LootBoxChoicePopup : public ThemePopup<LootBoxChoicePopupClip>, public IEscClosable {
public:
    explicit LootBoxChoicePopup(const ConsumableDescription& box)
        : ThemePopup(nullptr, "loot_box_choice_popup", "loot_box_choice"), _box(box) {}

private:
    void build() override {
        clip->setTitle(_box.name());
        clip->tf_desc->setText(translate("UI_LOOT_BOX_CHOICE_DESC"));
        std::vector<LootBoxChoice> choices;
        const LootBoxDescription* loot =
            DataStorage::lootBox().getByIdent(_box.lootBoxEffect()->lootBoxIdent);
        if (loot && loot->drop)
            for (const LootBoxDropItemDescription& drop : *loot->drop)
                choices.push_back({static_cast<int>(choices.size()), drop.reward.outputDisplay()});
        clip->list->setItems(std::move(choices));
        clip->list->signal_itemSelected.add(this, &LootBoxChoicePopup::pick);
    }

    void pick(const LootBoxChoice& choice) {
        // Two taps can land before the opening leaves and locks the screen; a second would open another box.
        if (_opening && !_opening->isAnswered())
            return;
        stashClick(concat("pick:", choice.index));
        _opening = core().commandManager->inventory->consumableUseLootBox(_box, 1, choice.index);
        _opening->onClientExecute(this, [this](CommandConsumableUseLootBox& opened) {
            const PopupStashEventParams source = stashParams();
            close();
            openPopup<MultiRewardGroupedPopup>(source, opened.lootBoxRewardValueObjectList());
        });
    }

    const ConsumableDescription& _box;
    Ref<CommandConsumableUseLootBox> _opening;
};

} // namespace

void openLootBoxChoice(const ConsumableDescription& box, const PopupStashEventParams& source) {
    openPopup<LootBoxChoicePopup>(source, box);
}

} // namespace velmora
