/*
 * Each renderer shows one titan as a scaled portrait with a selection glow and a notice dot. The
 * clip is made once in `initialize`, while `commitData` and `releaseData` tie it to a titan and
 * untie it again.
 */
#include "features/titans/ui/titan_widgets.h"

#include "base/strings.h"
#include "features/heroes/ui/mini_hero_list.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/widgets/clip_button.h"

namespace velmora {

namespace {

/// Smaller than the heroes' portraits, so that the titan window's row holds every titan.
constexpr double SCALE = 0.78;
// The scale applies to the clip and to the cell alike: 101 * 0.78 gives a pitch of 78.78, and 112
// * 0.78 a height of 87.36.
constexpr double PITCH = 101 * SCALE;
constexpr double ROW_HEIGHT = 112 * SCALE;

} // namespace

void TitanMiniListItem::initialize() {
    _clip = create_hero_popup_mini_item();
    _clip->graphics()->setName("mini_titan");
    _clip->graphics()->setScale(SCALE);
    _clip->signal_click.add(this, &ItemRenderer::select);
    addChild(_clip->graphics());
    setSize(PITCH, ROW_HEIGHT);
}

void TitanMiniListItem::commitData() {
    PlayerTitanListValueObject& titan = *data();
    setName(concat("titan_", titan.id()));
    titan.signal_updateLevel.add(_clip->portrait, &HeroPortrait::update_level);
    titan.signal_titanEvolve.add(_clip->portrait, &HeroPortrait::updateStars);
    titan.signal_updateActionAvailable.add(this, &TitanMiniListItem::updateNotify);
    _clip->portrait->setData(data());
    updateNotify();
}

// Must undo every subscription of `commitData`; one left behind would let a former titan keep
// updating this cell.
void TitanMiniListItem::releaseData() {
    PlayerTitanListValueObject& titan = *data();
    titan.signal_updateLevel.removeAll(_clip->portrait.get());
    titan.signal_titanEvolve.removeAll(_clip->portrait.get());
    titan.signal_updateActionAvailable.removeAll(this);
}

void TitanMiniListItem::commitSelection() {
    _clip->portrait->setWeakDisabled(!isSelected());
    _clip->glow_select->graphics()->setVisible(isSelected());
}

void TitanMiniListItem::updateNotify() {
    _clip->hero_notify->graphics()->setVisible(hasData() && data()->redDotState());
}

} // namespace velmora
