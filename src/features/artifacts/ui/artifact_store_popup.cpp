/*
 * Runs the merchant's window, where fragments are sold singly or in a larger lot. The mediator
 * works out the goods, their order and the lot sizes, and the rows ask it for these figures
 * whenever they draw. A purchase goes out as a command; the rows are redrawn when the player's
 * spending or reward signal reaches them through signal_update. The list itself is set once, when
 * the popup is built, so rows keep their places while the window is open.
 */
#include "features/artifacts/ui/artifact_store_popup.h"

#include "base/formatters.h"
#include "controls/layout.h"
#include "features/artifacts/model/artifact_description.h"
#include "features/heroes/model/commands.h"
#include "features/heroes/model/player_hero_data.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/player/player_inventory.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/cost_button.h"
#include "game/ui/tiles/item_icon.h"
#include "game/ui/widgets/scrolled_list.h"

#include <algorithm>

namespace velmora {

using Translate::translate;
using Translate::translateArgs;

namespace {

class FragmentLotClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_amount{this, "tf_amount"};
    Child<CostButton> button_buy{this, "button_buy"};

    // The description holds the price of one fragment, so a local price is multiplied: at 5 a
    // fragment, a lot of 10 costs 50. Only the first line of the price goes on the button, and
    // there has to be one; goods() leaves out artifacts with an empty price.
    void show(const ArtifactDescription& artifact, int amount) {
        ResourceListData price = artifact.fragmentBuyCost;
        price.multiply(amount);
        tf_amount->setText(translateArgs("UI_ARTIFACT_STORE_LOT", amount));
        button_buy->setCost(*price.outputDisplayFirst());
    }
};

class ArtifactStoreItemClip : public GuiClipNestedContainer {
public:
    Child<InventoryItemIcon> item_icon{this, "item_icon"};
    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<ClipLabel> tf_owned{this, "tf_owned"};
    Child<ClipLabel> tf_missing{this, "tf_missing"};
    Child<FragmentLotClip> lot_one{this, "lot_one"};
    Child<FragmentLotClip> lot_pack{this, "lot_pack"};
};

class ArtifactStoreRow : public ListItemRenderer<const ArtifactDescription*> {
public:
    explicit ArtifactStoreRow(ArtifactStorePopupMediator* store) : _store(store) {}

private:
    void initialize() override {
        _clip = popupTheme().create<ArtifactStoreItemClip>("artifact_store_item");
        _clip->item_icon->setEnabled(false);
        // Both handlers read data() at the time of the click, so they buy the artifact the row
        // holds then. The pack's size is also worked out anew, by the same method that labelled
        // it.
        _clip->lot_one->button_buy->signal_click.add(this, [this] { _store->action_buy(data(), 1); });
        _clip->lot_pack->button_buy->signal_click.add(
            this, [this] { _store->action_buy(data(), _store->packSize(data())); });
        _store->signal_update.add(this, [this] {
            // The row listens from its initialization on, so an update may arrive while it has no
            // artifact to draw.
            if (hasData())
                commitData();
        });
        addChild(_clip->graphics());
    }

    void commitData() override {
        const int missing = _store->missing(data());
        _clip->item_icon->setItem(InventoryFragmentItem(data()));
        _clip->tf_name->setText(data()->name());
        _clip->tf_owned->setText(
            translateArgs("UI_INVENTORY_OWNED", NumberUtils::numberToString(_store->owned(data()))));
        _clip->tf_missing->setText(missing > 0 ? translateArgs("UI_ARTIFACT_STORE_MISSING", missing) : "");
        _clip->lot_one->show(*data(), 1);
        _clip->lot_pack->show(*data(), _store->packSize(data()));
    }

    Ref<ArtifactStorePopupMediator> _store;
    Ref<ArtifactStoreItemClip> _clip;
};

class ArtifactStorePopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_greeting{this, "tf_greeting"};
    Child<GameScrolledListClip> goods{this, "goods"};
};

class ArtifactStorePopup : public ThemePopup<ArtifactStorePopupClip, ArtifactStorePopupMediator> {
public:
    explicit ArtifactStorePopup(ArtifactStorePopupMediator* owner)
        : ThemePopup(owner, "dialog_artifact_store", "artifact_store") {}

private:
    void build() override {
        clip->setTitle(translate("UI_ARTIFACT_SOURCE_MERCHANT"));
        clip->tf_greeting->setText(translate("UI_ARTIFACT_STORE_GREETING"));
        clip->goods->list->setLayout(Layout::vertical(4));
        clip->goods->list->setItemRenderer<ArtifactStoreRow>(mediator.get());
        clip->goods->list->setItems(mediator->goods());
    }
};

} // namespace

// Either signal may mean a new fragment count, so both lead to the one update that the rows listen
// to.
ArtifactStorePopupMediator::ArtifactStorePopupMediator(const HeroDescription* hero) : _hero(hero) {
    auto announce = [this] { signal_update.dispatch(); };
    player.signal_spendCost.add(this, announce);
    player.signal_takeReward.add(this, announce);
}

Ref<PopupBase> ArtifactStorePopupMediator::createPopup() {
    return make<ArtifactStorePopup>(this);
}

Ref<ResourcePanelValueObjectGroup> ArtifactStorePopupMediator::resourcePanelList() {
    const Ref<ResourcePanelValueObjectGroup> panels = resourcePanels();
    // The panels follow the goods: the item in which each artifact is priced is asked for, so that
    // the player can see what there is to spend.
    for (const ArtifactDescription* artifact : goods())
        panels->require_item(artifact->fragmentBuyCost.outputDisplayFirst()->item());
    return panels;
}

std::vector<const ArtifactDescription*> ArtifactStorePopupMediator::goods() const {
    auto goods = filtered(DataStorage::artifact().getList(), [](const ArtifactDescription* artifact) {
        return !artifact->fragmentBuyCost.isEmpty();
    });
    // Sorts in descending order, true before false: first the artifacts for which the hero lacks
    // fragments, then the hero's others, then the rest. If the hero carries B and C and lacks
    // fragments only for C, then A, B, C becomes C, B, A. The stable sort keeps the stored order
    // within a group, and without a hero it changes nothing.
    std::ranges::stable_sort(goods, std::greater(), [this](const ArtifactDescription* artifact) {
        return std::pair(missing(artifact) > 0,
                         _hero && std::ranges::count(_hero->getArtifacts(), artifact) > 0);
    });
    return goods;
}

int ArtifactStorePopupMediator::owned(const ArtifactDescription* artifact) const {
    return player.inventory->getFragmentCount(artifact);
}

// A next star costing 30 with 12 fragments owned gives 18; with 35 owned the result is held at 0.
// It is also 0 without a hero, for a hero the player does not have, and for an artifact already at
// its last star.
int ArtifactStorePopupMediator::missing(const ArtifactDescription* artifact) const {
    if (const PlayerHeroEntry* hero = _hero ? player.heroes->getById(_hero->id) : nullptr)
        for (const Ref<PlayerHeroArtifact>& carried : hero->artifacts().list())
            if (carried->desc() == artifact && carried->nextEvolutionStar())
                return std::max(0, carried->nextEvolutionStar()->costFragmentsAmount - owned(artifact));
    return 0;
}

// Lacking 18 gives a pack of 18. Lacking 1 or 0 gives PACK_SIZE, since a pack of 1 would only
// repeat the single lot beside it.
int ArtifactStorePopupMediator::packSize(const ArtifactDescription* artifact) const {
    const int lacking = missing(artifact);
    return lacking > 1 ? lacking : PACK_SIZE;
}

// Leaves the rows as they are; they change when the player's signals announce the result.
void ArtifactStorePopupMediator::action_buy(const ArtifactDescription* artifact, int amount) {
    core().commandManager->hero->artifactFragmentBuy(artifact, amount);
}

} // namespace velmora
