/*
 * Builds the window that tells where an item can be had and sends the player there. The recipe
 * flag picks one of two popups, which share showItem and differ in what they count and in the
 * merchant's row. Whether a source is open is worked out while the popup is built; its button then
 * calls back into the mediator, which opens the destination and closes this window.
 */
#include "features/artifacts/ui/artifact_info_popup.h"

#include "base/formatters.h"
#include "base/strings.h"
#include "features/artifacts/model/artifact_description.h"
#include "features/artifacts/ui/artifact_store_popup.h"
#include "features/expeditions/model/player_expedition.h"
#include "game/data/mechanic_storage.h"
#include "game/player/game_model.h"
#include "game/player/player_inventory.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/item_icon.h"

namespace velmora {

using Translate::translate;

namespace {

/// One place where the item is found.
class ArtifactSourceClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<ClipLabel> tf_hint{this, "tf_hint"};
    Child<ClipButtonLabeled> button_go{this, "button_go"};

    // The name becomes part of the translation keys: "CHEST" gives UI_ARTIFACT_SOURCE_CHEST for
    // the title, and the same key with _HINT when open or _CLOSED when not for the hint. A closed
    // source keeps its row and its labelled button, but the button is disabled.
    void show(std::string_view name, bool isOpen, const Delegate<>& go) {
        const std::string key = concat("UI_ARTIFACT_SOURCE_", name);
        tf_name->setText(translate(key));
        tf_hint->setText(translate(key + (isOpen ? "_HINT" : "_CLOSED")));
        button_go->initialize(translate("UI_ARTIFACT_SOURCE_GO"), go);
        button_go->setEnabled(isOpen);
    }
};

class ArtifactInfoPopupClip : public PopupClipBase {
public:
    Child<InventoryItemIcon> item_icon{this, "item_icon"};
    Child<ClipLabel> tf_owned{this, "tf_owned"};
    Child<SpecialClipLabel> tf_description{this, "tf_description"};
    Child<ClipLabel> tf_label{this, "tf_label"};
    Child<ArtifactSourceClip> source_expeditions{this, "source_expeditions"};
    Child<ArtifactSourceClip> source_chest{this, "source_chest"};
    // Optional because both popups use this clip class and only ArtifactInfoPopup fills this row;
    // code shared by the two must not rely on it.
    OptionalChild<ArtifactSourceClip> source_merchant{this, "source_merchant"};
};

class ArtifactSourcesPopup : public ThemePopup<ArtifactInfoPopupClip, ArtifactInfoPopupMediator>,
                             public IEscClosable {
public:
    using ThemePopup::ThemePopup;

protected:
    // Expects the owned amount to be in the item already, so the caller decides what is counted.
    // The expeditions row depends on the item, while the chest row depends only on whether there
    // is a navigator for that mechanic.
    void showItem(const InventoryItem& owned) {
        using Mediator = ArtifactInfoPopupMediator;
        clip->setTitle(owned.item()->name());
        clip->item_icon->setItem(owned);
        clip->item_icon->setEnabled(false);
        clip->tf_owned->setText(
            Translate::translateArgs("UI_INVENTORY_OWNED", NumberUtils::numberToString(owned.amount())));
        clip->tf_description->setText(owned.descText());
        clip->tf_label->setText(translate(mediator->label()));
        clip->source_expeditions->show("EXPEDITIONS", mediator->canFindItemInExpedition(),
                                       {mediator, &Mediator::action_navigate_expeditions});
        clip->source_chest->show(
            "CHEST", gameNavigator().mechanicHelper.hasNavigatorForMechanic(MechanicStorage::ARTIFACT_CHEST),
            {mediator, &Mediator::action_navigate_chest});
    }
};

class ArtifactInfoPopup : public ArtifactSourcesPopup {
public:
    explicit ArtifactInfoPopup(ArtifactInfoPopupMediator* owner)
        : ArtifactSourcesPopup(owner, "popup_artifact_info", "artifact_info") {}

private:
    void build() override {
        const InventoryItemDescription* artifact = mediator->artifact();
        // Counts fragments, whereas ArtifactRecipeItemInfoPopup counts whole items.
        showItem(InventoryFragmentItem(artifact, GameModel::player().inventory->getFragmentCount(artifact)));
        // ArtifactStorePopupMediator::goods applies the same test to the price, so the button is
        // enabled for what the store has on sale.
        clip->source_merchant->show("MERCHANT", !artifact->fragmentBuyCost.isEmpty(),
                                    {mediator, &ArtifactInfoPopupMediator::action_navigate_merchant});
    }
};

class ArtifactRecipeItemInfoPopup : public ArtifactSourcesPopup {
public:
    explicit ArtifactRecipeItemInfoPopup(ArtifactInfoPopupMediator* owner)
        : ArtifactSourcesPopup(owner, "popup_artifact_recipe_item_info", "artifact_recipe_item_info") {}

private:
    void build() override {
        const InventoryItemDescription* item = mediator->artifact();
        showItem(InventoryItem(item, GameModel::player().inventory->getItemCount(item)));
    }
};

} // namespace

Ref<PopupBase> ArtifactInfoPopupMediator::createPopup() {
    if (_isRecipe)
        return make<ArtifactRecipeItemInfoPopup>(this);
    return make<ArtifactInfoPopup>(this);
}

// True when an expedition that is not yet farmed has this very item among its reward lines;
// descriptions are compared by pointer. With no expeditions, or only farmed ones, the answer is
// false.
bool ArtifactInfoPopupMediator::canFindItemInExpedition() const {
    // Every line of the reward counts, hidden ones included.
    for (const Ref<PlayerExpeditionEntry>& expedition : GameModel::player().expedition->getExpeditionList())
        if (!expedition->isFarmed())
            for (const Ref<InventoryItem>& line : expedition->reward.outputDisplay())
                if (line->item() == _item)
                    return true;
    return false;
}

void ArtifactInfoPopupMediator::action_navigate_expeditions() {
    gameNavigator().navigateToMechanic(MechanicStorage::EXPEDITIONS, stashClick("arena"));
    close();
}

void ArtifactInfoPopupMediator::action_navigate_chest() {
    gameNavigator().navigateToMechanic(MechanicStorage::ARTIFACT_CHEST, stashClick("chest"));
    close();
}

// The hero goes along so that the store can put that hero's artifacts first; a null hero leaves
// the goods in their stored order.
void ArtifactInfoPopupMediator::action_navigate_merchant() {
    make<ArtifactStorePopupMediator>(_hero)->open(stashClick("merchant"));
    close();
}

} // namespace velmora
