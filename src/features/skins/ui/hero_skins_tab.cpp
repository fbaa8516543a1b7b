/*
 * Fills the hero window's skins page: a scrolled list with a row for each skin of the current
 * hero, and a line that sums up their bonuses. update() rebuilds the list as plain pairs of hero
 * and skin, and a row reads level, worn state and price afresh from the hero entry whenever it
 * redraws. Rows redraw on signals from the player's heroes and balance, so the button handlers
 * send their commands without touching the row. Browsing a skin goes out through the mediator's
 * signal_skinBrowse. setMediator() creates the list and so has to run before update().
 */
#include "features/skins/ui/hero_skins_tab.h"

#include "base/strings.h"
#include "controls/layout.h"
#include "features/heroes/model/commands.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/ui/window/hero_popup_mediator.h"
#include "features/skins/model/skin_description.h"
#include "features/skins/ui/skin_texts.h"
#include "features/skins/ui/skin_unlock_popup.h"
#include "game/assets/popup_theme.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/cost_button.h"
#include "game/ui/tiles/item_icon.h"

namespace velmora {

using Translate::translate;

// Holds the parts of a row and their touch behaviour; which buttons and texts are visible is
// decided by the row's commitData().
class SkinListItemClip : public GuiClipNestedContainer {
public:
    Child<ClipButton> button_browse{this, "button_browse"};
    Child<GuiClipScale9Image> selection{this, "selection"};
    Child<InventoryItemIcon> skin_icon{this, "skin_icon"};
    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<ClipLabel> tf_level{this, "tf_level"};
    Child<SpecialClipLabel> tf_bonus{this, "tf_bonus"};
    Child<ClipButton> button_info{this, "button_info"};
    Child<ClipButtonLabeled> button_wear{this, "button_wear"};
    Child<ClipLabel> tf_worn{this, "tf_worn"};
    Child<CostButton> button_upgrade{this, "button_upgrade"};
    Child<ClipButtonLabeled> button_unlock{this, "button_unlock"};

    /// Lets a tap on the picture or on a text through to the card.
    void setNode(const Node& node) override {
        GuiClipNestedContainer::setNode(node);
        selection->graphics()->setTouchable(false);
        skin_icon->graphics()->setTouchable(false);
        // The element type is spelled out because tf_bonus is a SpecialClipLabel and the others
        // are ClipLabels, so the compiler could not deduce one type for the list.
        for (ClipLabel* label : std::initializer_list<ClipLabel*>{tf_name, tf_level, tf_bonus, tf_worn})
            label->setTouchable(false);
    }
};

Ref<SkinListItemClip> create_dialog_skin_list_item() {
    return popupTheme().create<SkinListItemClip>("skin_list_item");
}

namespace {

// The click handlers ask for data() when they run instead of capturing a skin, so a tap acts on
// the skin that the row shows at that moment.
class SkinListItemRenderer : public ListItemRenderer<HeroPopupSkinValueObject> {
public:
    explicit SkinListItemRenderer(HeroPopupMediator* window)
        : _clip(create_dialog_skin_list_item()), _window(window) {}

private:
    void initialize() override {
        addChild(_clip->graphics());
        _clip->tf_worn->setText(translate("UI_SKIN_WORN"));
        _clip->button_browse->signal_click.add(this, &SkinListItemRenderer::browse);
        _clip->button_info->signal_click.add(
            this, [this] { PopupList::instance().dialog_skin_info(data().skin->id); });
        _clip->button_wear->initialize(translate("UI_SKIN_WEAR"), {this, &SkinListItemRenderer::wear});
        _clip->button_unlock->initialize(translate("UI_SKIN_UNLOCK"),
                                         {this, [this] {
                                              openPopup<SkinUnlockPopup>(_window->stashClick("skin_unlock"),
                                                                         *data().hero, data().skin);
                                          }});
        _clip->button_upgrade->signal_click.add(
            this, [this] { core().commandManager->hero->heroSkinUpgrade(*data().hero, data().skin, false); });

        // Signals can arrive while the row has no data, and commitData() dereferences the skin at
        // once, hence the check.
        auto refresh = [this] {
            if (hasData())
                commitData();
        };
        Player& player = GameModel::player();
        // Each row listens to the changes of all heroes and skins: putting on one skin must also
        // take the worn mark off the row of another.
        player.heroes->signal_heroUpgradeSkin.add(this, refresh);
        player.heroes->signal_heroChangeSkin.add(this, refresh);
        // What the player spends or gets can make the next level's price payable or not.
        player.signal_spendCost.add(this, [refresh](const ResourceListData&) { refresh(); });
        player.signal_takeReward.add(this, [refresh](const RewardData&) { refresh(); });
    }

    void commitData() override {
        const SkinDescription& skin = *data().skin;
        const int level = data().level();
        _clip->skin_icon->setItem(InventoryFragmentItem(&skin));
        // A default skin counts as wearable even at level 0, so it keeps its level text and its
        // normal picture where another skin would read as locked.
        _clip->skin_icon->applyFilterDisabled(!data().canBeWorn());
        _clip->tf_name->setText(skin.name());
        _clip->tf_level->setText(data().canBeWorn() ? skinLevelText(skin, level)
                                                    : translate("UI_SKIN_LOCKED"));
        // Stats are indexed from 0 and levels from 1. Level 5 reads index 4; level 0 is raised to
        // 1 and reads index 0, which previews the first level's bonus in the colour of an unearned
        // one.
        _clip->tf_bonus->setText(skinBonusText(skin.getLevelStat(std::max(level, 1) - 1), level > 0));
        _clip->tf_bonus->adjustSizeToFitWidth();
        _clip->tf_worn->setVisible(data().isWorn());
        _clip->button_wear->graphics()->setVisible(data().canBeWorn() && !data().isWorn());

        const ResourceListData* cost = data().hero->skinData().nextLevelCost(skin);
        // A null or empty cost leaves both buttons hidden. At level 0 a notObtainable skin shows
        // neither, an obtainable one with a shop price shows the unlock button, and one without a
        // shop price shows the upgrade button. From level 1 on, notObtainable and the shop price
        // no longer matter and a payable next level means the upgrade button.
        const bool canRise = cost && !cost->isEmpty() && (level > 0 || !skin.notObtainable);
        const bool isForSale = canRise && level == 0 && skin.skinShopCost;
        _clip->button_unlock->graphics()->setVisible(isForSale);
        _clip->button_upgrade->graphics()->setVisible(canRise && !isForSale);
        // The first displayed item is dereferenced here, which relies on canRise having ruled out
        // a null or empty cost.
        if (canRise) {
            _clip->button_upgrade->setCost(*cost->outputDisplayFirst());
            _clip->button_upgrade->showAffordable(GameModel::player().canSpend(*cost));
        }
    }

    void commitSelection() override { _clip->selection->graphics()->setVisible(isSelected()); }

    void browse() {
        // A refresh of the window may have put the figure back while this row stayed selected.
        if (isSelected())
            _window->signal_skinBrowse.dispatch(data().skin);
        // On a row that was not selected, this changes the selection, and the list's signal_change
        // handler in setMediator() sends the browse signal. That handler stays silent for a row
        // selected already, hence the dispatch above.
        select();
    }

    // Sends the change to the server and then browses the skin, so that the window's figure shows
    // what was put on.
    void wear() {
        core().commandManager->hero->heroSkinChange(*data().hero, data().skin, false);
        browse();
    }

    Ref<SkinListItemClip> _clip;
    Ref<HeroPopupMediator> _window;
};

} // namespace

int HeroPopupSkinValueObject::level() const {
    return hero->skinData().getSkinLevelByID(skin->id);
}

// A current skin of 0 stands for the default one. If the default skin has id 5, it is worn when
// the hero's current skin is either 5 or 0; any other skin needs an exact match.
bool HeroPopupSkinValueObject::isWorn() const {
    return hero->currentSkin() == skin->id || (skin->isDefault && hero->currentSkin() == 0);
}

bool HeroPopupSkinValueObject::canBeWorn() const {
    return skin->isDefault || level() > 0;
}

HeroPopupSkinList::HeroPopupSkinList() = default;

// The base class call comes first because the code below uses the inherited mediator, both for the
// rows and for the signals.
void HeroPopupSkinList::setMediator(HeroPopupMediator& owner) {
    HeroPopupTab::setMediator(owner);
    _list = make<GameScrolledList>(scroll_slider_container, gradient_top->graphics(),
                                   gradient_bottom->graphics());
    _list->setLayout(Layout::vertical(5).padded({.bottom = 5}));
    _list->setItemRenderer<SkinListItemRenderer>(mediator);
    _list->matchContainer(skin_list_container->container());
    // With nothing selected, selectedItem() gives null and no skin is browsed.
    _list->signal_change.add(this, [this] {
        if (const auto* entry = _list->selectedItem<HeroPopupSkinValueObject>())
            mediator->signal_skinBrowse.dispatch(entry->skin);
    });
    // The rows refresh themselves, but the total stands outside the list and needs its own
    // handler.
    mediator->signal_skinUpgrade.add(this, &HeroPopupSkinList::showTotalBonus);
}

// The pairs keep hold of the hero entry that is current now, so this has to run again when the
// window turns to another hero.
void HeroPopupSkinList::update() {
    PlayerHeroEntry& hero = mediator->hero();
    _list->setItems(
        mapped(DataStorage::skin().getSkinsByHeroId(hero.hero()->id),
               [&](const SkinDescription* skin) { return HeroPopupSkinValueObject{&hero, skin}; }));
    result_tf->setText(translate("UI_DIALOG_HERO_GUISE_TOTAL_BONUS"));
    showTotalBonus();
}

// Finds the row by value: a pair built here equals the list's own pair when both hero and skin
// match, so no row index has to be kept.
ItemRenderer* HeroPopupSkinList::getSkinRendererBySkinID(int skinId) const {
    return _list->itemToItemRenderer(
        HeroPopupSkinValueObject{&mediator->hero(), DataStorage::skin().getSkinById(skinId)});
}

// Joins the hero's skin stats into one line, such as "Strength +24, Armor +10", and shows a fixed
// text when there are none.
void HeroPopupSkinList::showTotalBonus() {
    const BattleStatList stats =
        BattleStatValueObjectProvider::fromBattleStats(mediator->hero().skinData().stats());
    const auto texts = mapped(stats, [](const BattleStatValueObject& stat) { return skinBonusText(stat); });
    tf_total->setText(texts.empty() ? translate("UI_SKIN_NO_BONUS") : join(texts, ", "));
}

Ref<HeroPopupTab> createSkinsTab(RsxGameAsset& asset) {
    return asset.create<HeroPopupSkinList>("hero_skins_page");
}

} // namespace velmora
