/*
 * Builds the window of a paused battle from a clip of the battle interface and turns its buttons
 * into signals of the mediator. The mediator's leaving value picks the wording of the exit button
 * and of the notice, but the button dispatches the same signal_retreat whatever the wording. The
 * two sound switches are tied to the player's settings in both directions.
 */
#include "features/battles/ui/hud/pause_popup.h"

#include "features/battles/ui/hud/hud_elements.h"
#include "game/config/player_settings.h"
#include "game/player/game_model.h"
#include "game/ui/popups/popup.h"

namespace velmora {
namespace {

using Leaving = BattlePausePopupMediator::Leaving;
using Translate::translate;

struct LeavingTexts {
    const char* button;
    const char* notice;
};

// Retreat has no case of its own and takes the default, so a value added to the enum would read as
// a retreat until it gets a case.
LeavingTexts textsOf(Leaving leaving) {
    switch (leaving) {
    case Leaving::Replay: return {"UI_POPUP_BATTLE_PAUSE_EXIT", "UI_POPUP_BATTLE_PAUSE_EXIT_NOTICE"};
    case Leaving::FinishOnAuto:
        return {"UI_POPUP_BATTLE_PAUSE_FINISH", "UI_POPUP_BATTLE_PAUSE_FINISH_NOTICE"};
    default: return {"UI_POPUP_BATTLE_PAUSE_RETREAT", "UI_POPUP_BATTLE_PAUSE_RETREAT_NOTICE"};
    }
}

class BattlePausePopup : public ClipBasedPopup {
public:
    explicit BattlePausePopup(BattlePausePopupMediator* owner) : ClipBasedPopup(owner), mediator(owner) {}

private:
    void load() override {
        clip = battleInterface().create_pausePopup();
        showClip(*clip);
        const LeavingTexts texts = textsOf(mediator->leaving);
        clip->setTitle(translate("UI_POPUP_BATTLE_PAUSE_TITLE"));
        clip->tf_notice->setText(translate(texts.notice));
        clip->button_retreat->initialize(translate(texts.button),
                                         {this, [this] { mediator->signal_retreat.dispatch(); }});
        clip->button_continue->initialize(translate("UI_POPUP_BATTLE_PAUSE_CONTINUE"),
                                          {this, [this] { mediator->signal_continue.dispatch(); }});
        const PlayerSettingsData& settings = *GameModel::player().settings;
        tie(*clip->button_sounds, "UI_POPUP_BATTLE_PAUSE_SOUNDS", *settings.playSounds);
        tie(*clip->button_music, "UI_POPUP_BATTLE_PAUSE_MUSIC", *settings.playMusic);
    }

    // The switch starts from the setting's present value, writes its own state back when used, and
    // follows later changes of the setting through onChanged.
    void tie(BattleGuiToggleButton& button, const char* text, PlayerSettingsSoundParameter& setting) {
        // The lambda holds a reference, so the setting must outlive the button's callback.
        const auto write = [&setting](IToggleElement& toggle) { setting.setValue(toggle.isSelected()); };
        button.initialize(translate(text), {this, write}, setting.getValue());
        setting.onChanged.add(&button, &BattleGuiToggleButton::setIsSelectedSilently);
    }

    const Ref<BattlePausePopupMediator> mediator;
    Ref<BattlePausePopupClip> clip;
};

} // namespace

Ref<PopupBase> BattlePausePopupMediator::createPopup() {
    return make<BattlePausePopup>(this);
}

} // namespace velmora
