#include "features/titans/ui/titan_widgets.h"

#include "base/strings.h"
#include "game/assets/popup_theme.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/widgets/clip_button.h"

namespace velmora {

namespace {

/// Smaller than the heroes' portraits, so that a row holds every titan.
constexpr double SCALE = 0.85;
constexpr double PITCH = 101 * SCALE;
constexpr double ROW_HEIGHT = 112 * SCALE;

} // namespace

class TitanMiniListItemClip : public ClipButton {
public:
    Ref<HeroPortrait> portrait;
    Ref<ClipSprite> glow_select;
    Ref<ClipSprite> hero_notify;

    void bind(ClipBinder& clip) override {
        ClipButton::bind(clip);
        clip.member("portrait", portrait);
        clip.member("glow_select", glow_select);
        clip.member("hero_notify", hero_notify);
    }
};

void TitanMiniListItem::initialize() {
    _clip = popupTheme().create<TitanMiniListItemClip>("hero_dialog_mini_hero");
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
