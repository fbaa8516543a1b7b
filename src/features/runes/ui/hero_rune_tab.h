#pragma once

#include "features/heroes/ui/window/hero_tab.h"
#include "game/ui/widgets/clip_button.h"

namespace velmora {

class PlayerHeroRuneMediator;
class RuneItemClip;

/// The hero window's page of runes: the five slots, and why runes are or are not open to the player.
class HeroPopupRuneTab : public HeroPopupTab {
public:
    HeroPopupRuneTab();

    Children<RuneItemClip> rune{this, "rune"};
    Child<ClipButtonLabeledGlow> button_go{this, "button_go"};
    Child<ClipLabel> tf_label{this, "tf_label"};

    /// The go button was pressed.
    Signal<> signal_go;

    void setMediator(HeroPopupMediator& owner) override;
    void update() override;
    void dispose() override;

    /// Null, or a mediator while runes are disabled, leaves the slots empty.
    void setRuneMediator(PlayerHeroRuneMediator* runes);

private:
    void fillSlots();

    Ref<PlayerHeroRuneMediator> _runes;
};

Ref<HeroPopupTab> createRunesTab(RsxGameAsset& asset);

} // namespace velmora
