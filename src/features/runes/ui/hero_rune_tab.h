#pragma once

#include "features/heroes/ui/window/hero_tab.h"
#include "game/ui/widgets/clip_button.h"

namespace velmora {

class PlayerHeroRuneMediator;
class RuneItemClip;

/// The hero window's page of runes: the five slots, and why runes are or are not open to the player.
class HeroPopupRuneTab : public HeroPopupTab {
public:
    std::vector<Ref<RuneItemClip>> rune;
    Ref<ClipButtonLabeledGlow> button_go;
    Ref<ClipLabel> tf_label;

    /// The go button was pressed.
    Signal<> signal_go;

    void bind(ClipBinder& clip) override;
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
