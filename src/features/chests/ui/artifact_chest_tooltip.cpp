/*
 * Fills the tooltip for one drop of the artifact chest. The clip is made once in initialize, and
 * fill then writes a title and a body into it. An artifact gets a generic title and no
 * description; other items show their name, stock and text.
 */
#include "features/chests/ui/artifact_chest_tooltip.h"

#include "base/translate.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/item_tooltip_texts.h"
#include "game/assets/popup_theme.h"
#include "game/ui/tooltips/item_tooltip.h"

namespace velmora {

namespace {

std::string describe(const InventoryItem& item) {
    using namespace InventoryItemInfoTooltipDataFactory;
    std::string text = item.descText();
    // A hero's fragment takes the text made for that hero; a fragment of any other unit gets none,
    // so at most its stock line remains.
    if (item.isFragment() && item.item()->as<UnitDescription>()) {
        const auto* hero = item.item()->as<HeroDescription>();
        text = hero ? getHeroFragmentDesc(hero) : "";
    }
    const std::string stock = getInStockText(item);
    return concat(stock, stock.empty() || text.empty() ? "" : "\n", text);
}

} // namespace

void ArtifactChestRewardInfoTooltip::initialize() {
    _clip = popupTheme().create<GearTooltipClip>("tooltip_gear");
    addChild(_clip->graphics());
}

void ArtifactChestRewardInfoTooltip::fill(const ArtifactChestDropItem& drop) {
    const Ref<InventoryItem> item = drop.outputDisplayFirst();
    if (!item)
        return;
    const bool isArtifact = item->item()->type == InventoryItemType::ARTIFACT;
    std::string name =
        isArtifact ? Translate::translate("UI_DIALOG_ARTIFACT_CHEST_ARTIFACT_TOOLTIP") : item->name();
    if (drop.multiplier > 1)
        name += concat("\u00A0x", drop.multiplier);
    const std::string minLevel = Translate::translateArgs("UI_DIALOG_ARTIFACT_CHEST_MIN_LEVEL", drop.level);
    // An artifact's body is one line break and the level; other items put two breaks between
    // description and level.
    _clip->fill(*this, *item, name, concat(isArtifact ? "" : describe(*item) + "\n", "\n", minLevel), {});
}

} // namespace velmora
