#include "features/profile/ui/settings_popup.h"

#include "game/config/player_settings.h"
#include "game/player/game_model.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/shell/error_controller.h"

namespace velmora {

namespace {

class SettingsPopupClip : public PopupClipBase {
public:
    Child<CheckBoxLabeledGuiToggleButton> toggle_sounds{this, "toggle_sounds"};
    Child<CheckBoxLabeledGuiToggleButton> toggle_music{this, "toggle_music"};
    Child<CheckBoxLabeledGuiToggleButton> toggle_shake{this, "toggle_shake"};
    Child<CheckBoxLabeledGuiToggleButton> toggle_skill_details{this, "toggle_skill_details"};
    Child<ClipButtonLabeled> button_support{this, "button_support"};
    Child<ClipButtonLabeled> button_promo_codes{this, "button_promo_codes"};
    Child<ClipLabel> tf_notifications{this, "tf_notifications"};
    Children<CheckBoxLabeledGuiToggleButton> toggle_push{this, "toggle_push"};
};

/// A setting that is a number is off at 0, and is switched on to 1.
template <class T>
void connect(CheckBoxLabeledGuiToggleButton* toggle, std::string_view labelKey,
             Ref<PlayerSetting<T>> setting) {
    toggle->setLabel(Translate::translate(labelKey));
    toggle->setIsSelectedSilently(setting->getValue() != 0);
    toggle->signal_click.add(toggle, [=] { setting->setValue(static_cast<T>(toggle->isSelected())); });
}

} // namespace

void SettingsPopup::load() {
    auto clip = setupClip<SettingsPopupClip>("settings_dialog");
    clip->setTitle(Translate::translate("UI_SETTINGS_TITLE"));

    const PlayerSettingsData& settings = *GameModel::player().settings;
    connect(clip->toggle_sounds, "UI_SETTINGS_SOUNDS", settings.playSounds);
    connect(clip->toggle_music, "UI_SETTINGS_MUSIC", settings.playMusic);
    connect(clip->toggle_shake, "UI_SETTINGS_SHAKE", settings.screenShake);
    connect(clip->toggle_skill_details, "UI_SETTINGS_SKILL_DETAILS", settings.showSkillDetails);
    clip->tf_notifications->setText(Translate::translate("UI_SETTINGS_NOTIFICATIONS"));
    auto push = settings.notificationsSettings.begin();
    for (const Ref<CheckBoxLabeledGuiToggleButton>& toggle : clip->toggle_push) {
        toggle->graphics()->setVisible(push != settings.notificationsSettings.end());
        if (push == settings.notificationsSettings.end())
            continue;
        toggle->setLabel(push->second->label());
        toggle->setIsSelectedSilently(push->second->getValue());
        toggle->signal_click.add(toggle, [toggle = toggle.get(), setting = push->second] {
            setting->setValue(toggle->isSelected());
        });
        ++push;
    }

    clip->button_promo_codes->initialize(
        Translate::translate("UI_SETTINGS_PROMO_CODES"),
        {this, [this] { view().navigator->navigateTo("promoCodes", stashClick("promo_codes")); }});
    clip->button_support->initialize(
        Translate::translate("UI_POPUP_SETTINGS_SUPPORT_BUTTON"),
        {this,
         [this] { view().navigator->navigateTo(ErrorController::SUPPORT_LINK, stashClick("support")); }});
}

} // namespace velmora
