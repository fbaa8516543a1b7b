#pragma once

#include "features/heroes/ui/window/hero_tab.h"
#include "game/markers/markers.h"
#include "game/ui/widgets/clip_button.h"

namespace velmora {

class PlayerHeroRuneMediator;
class RuneItemClipWithHint;

/// Lights the hero window's way to the forge while some rune of the hero shown can be raised.
class RuneButtonNotifyIconController : public BaseGlowButtonNotifyController {
public:
    using BaseGlowButtonNotifyController::BaseGlowButtonNotifyController;

    /// The runes of the hero shown; null while runes are closed to the player.
    void setRunes(PlayerHeroRuneMediator* runes);

protected:
    bool check() override;

private:
    WeakRef<PlayerHeroRuneMediator> _runes;
};

/// The hero window's page of runes: the five slots, and why runes are or are not open to the player.
class HeroPopupRuneTab : public HeroPopupTab {
public:
    HeroPopupRuneTab();

    Children<RuneItemClipWithHint> rune{this, "rune"};
    Child<ClipButtonLabeledGlow> button_go{this, "button_go"};
    Child<ClipLabel> tf_label{this, "tf_label"};

    /// The go button was pressed.
    Signal<> signal_go;

    void setNode(const Node& node) override;
    void setMediator(HeroPopupMediator& owner) override;
    void update() override;
    void dispose() override;

    /// Null, or a mediator while runes are disabled, leaves the slots empty.
    void setRuneMediator(PlayerHeroRuneMediator* runes);

private:
    void fillSlots();

    Ref<PlayerHeroRuneMediator> _runes;
    Ref<RuneButtonNotifyIconController> _goNotify;
};

Ref<HeroPopupTab> createRunesTab(RsxGameAsset& asset);

} // namespace velmora
