#include "features/clan_war/ui/overlay_tutor.h"
#include "game/assets/popup_theme.h"
#include "game/assets/rsx_game_asset.h"
#include "game/ui/popups/clip_based_popup.h"
#include "game/ui/popups/popup_background.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

/// The clips that other full-screen windows take from the war: its title bar, its ribbon and, over them, an
/// overlay tutorial as its first showing draws it.
template <class Tutor>
class ClanWarClipSheet : public AsyncPopupBase {
public:
    ClanWarClipSheet() : AsyncPopupBase("clan_war_tutor.rsx") {}

    void dispose() override {
        if (_tutor)
            _tutor->dispose();
        AsyncPopupBase::dispose();
    }

private:
    void onAssetLoaded() override {
        const FullScreenPopupParams screen;
        setSize(screen.baseWidth, screen.baseHeight);
        const auto top = popupTheme().create<ClanWarScreenTopClip>("clan_war_screen_top");
        top->setTitle("Clan war");
        top->button_close->signal_click.add(this, &ClanWarClipSheet::close);
        addChild(top->graphics());
        const auto ribbon = popupTheme().create<ClanWarRibbonHeader>("clan_war_ribbon_header");
        ribbon->tf_header->setText("Defence plan");
        ribbon->graphics()->setPosition((screen.baseWidth - ribbon->graphics()->width()) / 2, 100);
        addChild(ribbon->graphics());
        _tutor = asset()->template create<Tutor>(Tutor::CLIP);
        _tutor->createToggle(*asset());
        addChild(_tutor->graphics());
    }

    Ref<Tutor> _tutor;
};

GALLERY(clan_war, start_screen_tutor) {
    showTimeMs = 5000;
    openPopup<ClanWarClipSheet<ClanWarStartScreenTutorClip>>({});
}

GALLERY(clan_war, war_map_tutor) {
    showTimeMs = 4000;
    openPopup<ClanWarClipSheet<ClanWarScreenTutorClip>>({});
}

GALLERY(clan_war, plan_tutor) {
    showTimeMs = 4000;
    openPopup<ClanWarClipSheet<ClanWarPlanScreenTutorClip>>({});
}

} // namespace
} // namespace velmora::test
