/*
 * Fills the settings window: two groups of switches, a time zone chooser, and buttons that lead to
 * promo codes and support. load creates the clips and wires them in one pass. A switch writes its
 * setting on the click itself, whereas a zone is first chosen in _timeZone alone and goes to the
 * user service only through the apply button. showTimeZone draws the zone and its three buttons
 * from that field, so it has to run after each change of it.
 */
#include "features/profile/ui/settings_popup.h"

#include "features/profile/model/users_manager.h"
#include "game/assets/popup_theme.h"
#include "game/config/player_settings.h"
#include "game/core/game_core.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/shell/error_controller.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace velmora {

class GeneralSettingsTabClip : public GuiClipNestedContainer {
public:
    Child<CheckBoxLabeledGuiToggleButton> toggle_sounds{this, "toggle_sounds"};
    Child<CheckBoxLabeledGuiToggleButton> toggle_music{this, "toggle_music"};
    Child<CheckBoxLabeledGuiToggleButton> toggle_shake{this, "toggle_shake"};
    Child<CheckBoxLabeledGuiToggleButton> toggle_skill_details{this, "toggle_skill_details"};
};

class NotificationsSettingsTabClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_notifications{this, "tf_notifications"};
    // However many the clip holds, fillNotifications hides those that are left without a setting.
    Children<CheckBoxLabeledGuiToggleButton> toggle_push{this, "toggle_push"};
};

class SettingsPopupClip : public PopupClipBase {
public:
    Child<GuiClipContainer> general_tab{this, "general_tab"};
    Child<GuiClipContainer> notification_tab{this, "notification_tab"};
    Child<ClipButtonLabeled> button_support{this, "button_support"};
    Child<ClipButtonLabeled> button_promo_codes{this, "button_promo_codes"};
    Child<ClipLabel> tf_time_zone_label{this, "tf_time_zone_label"};
    Child<ClipButton> button_zone_minus{this, "button_zone_minus"};
    Child<ClipLabel> tf_time_zone{this, "tf_time_zone"};
    Child<ClipButton> button_zone_plus{this, "button_zone_plus"};
    Child<ClipButtonLabeled> button_time_zone_apply{this, "button_time_zone_apply"};
};

namespace {

/// A setting that is a number is off at 0, and is switched on to 1.
template <class T>
void connect(CheckBoxLabeledGuiToggleButton* toggle, std::string_view labelKey,
             Ref<PlayerSetting<T>> setting) {
    toggle->setLabel(Translate::translate(labelKey));
    // Set silently, so that showing the stored value does not pass for a change by the player. A
    // stored 3 shows as on; switching off writes 0 and switching on again writes 1, so the 3 does
    // not come back.
    toggle->setIsSelectedSilently(setting->getValue() != 0);
    // The handler copies the toggle's state instead of flipping the setting, so the two end up
    // equal whatever they were before. It holds the setting by Ref, which keeps it alive for later
    // clicks, but the toggle by plain pointer, since the handler is stored in the toggle itself.
    toggle->signal_click.add(toggle, [=] { setting->setValue(static_cast<T>(toggle->isSelected())); });
}

void fillGeneral(GeneralSettingsTabClip& tab, const PlayerSettingsData& settings) {
    connect(tab.toggle_sounds, "UI_SETTINGS_SOUNDS", settings.playSounds);
    connect(tab.toggle_music, "UI_SETTINGS_MUSIC", settings.playMusic);
    connect(tab.toggle_shake, "UI_SETTINGS_SHAKE", settings.screenShake);
    connect(tab.toggle_skill_details, "UI_SETTINGS_SKILL_DETAILS", settings.showSkillDetails);
}

/// A switch for each kind of notification, and no more.
void fillNotifications(NotificationsSettingsTabClip& tab, const PlayerSettingsData& settings) {
    tab.tf_notifications->setText(Translate::translate("UI_SETTINGS_NOTIFICATIONS"));
    // Walks the settings beside the toggles and moves on only when a toggle has taken one. With
    // five toggles and three settings, the first three are filled and the last two hidden. The
    // clip needs at least as many toggles as there are settings for each to get a switch.
    auto push = settings.notificationsSettings.begin();
    for (const Ref<CheckBoxLabeledGuiToggleButton>& toggle : tab.toggle_push) {
        toggle->graphics()->setVisible(push != settings.notificationsSettings.end());
        // The loop goes on instead of ending here, because the toggles that remain must be hidden
        // too.
        if (push == settings.notificationsSettings.end())
            continue;
        toggle->setLabel(push->second->label());
        toggle->setIsSelectedSilently(push->second->getValue());
        // The loop variable is a Ref, and a copy of it inside the toggle's own signal would make
        // the toggle keep itself alive; hence the plain pointer.
        toggle->signal_click.add(toggle, [toggle = toggle.get(), setting = push->second] {
            setting->setValue(toggle->isSelected());
        });
        ++push;
    }
}

/// The whole hours the server takes as a zone.
constexpr int WESTMOST_ZONE = -12;
// Both limits can be chosen themselves. The step buttons clamp to them, and showTimeZone disables
// the button that would go past.
constexpr int EASTMOST_ZONE = 14;

// The sign is written apart from the number because to_string gives no plus: -3 becomes "UTC-3", 0
// becomes "UTC+0" and 5 becomes "UTC+5".
std::string zoneText(int zone) {
    return std::string("UTC") + (zone < 0 ? "-" : "+") + std::to_string(std::abs(zone));
}

} // namespace

Ref<SettingsPopupClip> create_dialog_settings() {
    return popupTheme().create<SettingsPopupClip>("settings_dialog_with_tabs");
}

Ref<GeneralSettingsTabClip> create_dialog_settings_general_tab() {
    return popupTheme().create<GeneralSettingsTabClip>("dialog_settings");
}

Ref<NotificationsSettingsTabClip> create_dialog_settings_notification_tab() {
    return popupTheme().create<NotificationsSettingsTabClip>("dialog_settings_notification");
}

void SettingsPopup::load() {
    const Ref<SettingsPopupClip> clip = create_dialog_settings();
    showClip(*clip);
    clip->setTitle(Translate::translate("UI_SETTINGS_TITLE"));

    const PlayerSettingsData& settings = *GameModel::player().settings;
    const Ref<GeneralSettingsTabClip> general = create_dialog_settings_general_tab();
    fillGeneral(*general, settings);
    clip->general_tab->container()->addChild(general->graphics());
    const Ref<NotificationsSettingsTabClip> notifications = create_dialog_settings_notification_tab();
    fillNotifications(*notifications, settings);
    clip->notification_tab->container()->addChild(notifications->graphics());

    // Starts from the account's own zone, so apply stays disabled until the player picks another.
    _timeZone = GameModel::player().timeZone();
    clip->tf_time_zone_label->setText(Translate::translate("UI_SETTINGS_TIME_ZONE"));
    // The handler is stored in a button of this clip, so it takes the clip as a plain pointer; a
    // Ref would let the clip hold itself. Only the field changes here, and nothing is sent.
    clip->button_zone_minus->signal_click.add(this, [this, c = clip.get()] {
        _timeZone = std::max(WESTMOST_ZONE, _timeZone - 1);
        showTimeZone(*c);
    });
    clip->button_zone_plus->signal_click.add(this, [this, c = clip.get()] {
        _timeZone = std::min(EASTMOST_ZONE, _timeZone + 1);
        showTimeZone(*c);
    });
    // The account logs in again with the new zone, so this window goes with the rest.
    clip->button_time_zone_apply->initialize(
        Translate::translate("UI_SETTINGS_TIME_ZONE_APPLY"),
        {this, [this] { core().users->service().setTimeZone(_timeZone); }});
    // Needs _timeZone to be set already, and gives the buttons their right state before the first
    // click.
    showTimeZone(*clip);

    // The target is named by its navigator key, so this code does not depend on the promo code
    // window's class.
    clip->button_promo_codes->initialize(
        Translate::translate("UI_SETTINGS_PROMO_CODES"),
        {this, [this] { view().navigator->navigateTo("promoCodes", stashClick("promo_codes")); }});
    clip->button_support->initialize(
        Translate::translate("UI_POPUP_SETTINGS_SUPPORT_BUTTON"),
        {this,
         [this] { view().navigator->navigateTo(ErrorController::SUPPORT_LINK, stashClick("support")); }});
}

void SettingsPopup::showTimeZone(SettingsPopupClip& clip) const {
    clip.tf_time_zone->setText(zoneText(_timeZone));
    clip.button_zone_minus->setEnabled(_timeZone > WESTMOST_ZONE);
    clip.button_zone_plus->setEnabled(_timeZone < EASTMOST_ZONE);
    // Compared with the account's present zone, not with the last one shown: for an account at 2,
    // a step to 3 enables the button and a step back to 2 disables it.
    clip.button_time_zone_apply->setEnabled(_timeZone != GameModel::player().timeZone());
}

} // namespace velmora
