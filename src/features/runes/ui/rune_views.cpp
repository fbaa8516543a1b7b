/*
 * Draws runes as icons, as slot buttons and as a pair of progress bars. RuneItemClip::setData
 * takes its picture from createIconSprite and keeps the slot, which a later click sends out
 * through signal_select. The variant with a hint runs the same setData and then builds its tooltip
 * from the slot.
 */
#include "features/runes/ui/rune_views.h"

#include "base/strings.h"
#include "features/runes/model/rune_description.h"
#include "game/assets/asset_storage.h"
#include "game/assets/popup_theme.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/ui/tooltips/tooltip.h"

#include <cmath>

namespace velmora {

Ref<Sprite> createIconSprite(const RuneTypeDescription& type, bool small) {
    auto sprite = make<Sprite>();
    RsxGameAsset* icons = AssetStorage::rsx().rune_icons();
    // The clip is named after the stat in lower case, so a stat "Armor" would look for "armor" or
    // "armor_small". If no such clip is found, the caller still gets a sprite, just without
    // children.
    const std::string name = toLower(type.stat) + (small ? "_small" : "");
    if (icons && icons->getClip(name))
        sprite->addChild(icons->create<ClipSprite>(name)->graphics());
    return sprite;
}

RuneItemClip::RuneItemClip() = default;

void RuneItemClip::setNode(const Node& node) {
    ClipButton::setNode(node);
    signal_click.add(this, [this] {
        // The signal carries a reference, so a view without a slot sends nothing.
        if (_slot)
            signal_select.dispatch(*_slot);
    });
}

void RuneItemClip::setData(PlayerHeroRuneValueObject* slot) {
    const bool locked = !slot || slot->locked();
    const bool enchanted = slot && slot->level() > 0;
    if (!locked)
        tf_level->setText(concat(slot->level(), "/", slot->levelCap()));
    // An enchanted rune keeps its colours even in a slot that the hero has not opened.
    RsxPopupTheme::setDisabledFilter(image_container->graphics(), !enchanted && locked);
    tf_level->setVisible(!locked);
    level_plate->graphics()->setVisible(!locked);
    lock_icon->graphics()->setVisible(locked);
    if (slot && slot->type()) {
        image_container->container()->removeChildren(true);
        image_container->container()->addChild(createIconSprite(*slot->type()));
    }
    _slot = slot;
}

void RuneItemClipWithHint::setData(PlayerHeroRuneValueObject* slot) {
    RuneItemClip::setData(slot);
    if (!slot || !slot->type()) {
        // A view that held a rune before would otherwise keep that rune's hint.
        TooltipHelper::removeTooltip(graphics());
        return;
    }
    HeroRuneEnchantProgress progress;
    // Zero points are selected, so the text gives the present stat without a gain.
    progress.setupValues(*slot, 0);
    TooltipHelper::setTooltip(graphics(), TooltipVO::text(progress.statString()));
}

HeroRuneProgressClip::HeroRuneProgressClip() = default;

void HeroRuneProgressClip::setValues(double current, double next) {
    bar_current->setValue(std::clamp(current, 0.0, 1.0));
    bar_next->setValue(std::clamp(next, 0.0, 1.0));
    // A rune at the hero's cap reads its bar full from the level below, so only a green part beyond the blue
    // counts levels gained.
    const int levels = next > current ? static_cast<int>(std::floor(next)) : 0;
    tf_levels->setVisible(levels >= 1);
    if (levels >= 1)
        tf_levels->setText(concat("+", levels));
}

} // namespace velmora
