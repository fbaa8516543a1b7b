#include "game/config/player_settings.h"

#include "base/logger.h"
#include "base/translate.h"
#include "features/notifications/model/notifications_model.h"
#include "game/core/game_core.h"
#include "game/player/player_commands.h"
#include "game/server/command_manager.h"
#include "platform/application.h"

namespace velmora {

namespace {

constexpr Logger logger("game.config::PlayerSettings");

constexpr const char* OVERLAY_TUTOR_ENTRIES[] = {"clanWarStartScreen", "clanWarPlanScreen",
                                                 "clanWarAttackScreen", "zeppelinPopup", "arenaMainPopup"};

/// Nothing when the value is of another type.
template <class T>
std::optional<T> readAs(const Json& value) {
    if constexpr (std::is_same_v<T, bool>)
        return value.isBool() ? std::optional(value.asBool()) : std::nullopt;
    else if constexpr (std::is_same_v<T, double>)
        return value.isNumber() ? std::optional(value.asNumber()) : std::nullopt;
    else if constexpr (std::is_same_v<T, std::uint32_t>)
        return value.isNumber() && value.asNumber() == value.asUint() ? std::optional(value.asUint())
                                                                      : std::nullopt;
    else
        return value.isString() ? std::optional(value.asString()) : std::nullopt;
}

template <class T>
Ref<PlayerSetting<T>> setting(const char* name, T fallback) {
    return make<PlayerSetting<T>>(name, std::move(fallback));
}

template <class T>
constexpr const char* settingType() {
    if constexpr (std::is_same_v<T, bool>)
        return "bool";
    else if constexpr (std::is_same_v<T, double>)
        return "number";
    else if constexpr (std::is_same_v<T, std::uint32_t>)
        return "uint";
    else
        return "string";
}

} // namespace

template <class T>
void PlayerSetting<T>::setValue(const Json& given) {
    const std::optional<T> typed = given.hasValue() ? readAs<T>(given) : _default;
    if (!typed) {
        logger.debug(concat("Wrong player setting value type for parameter ", getName(), ":",
                            settingType<T>(), " was used value `", given.toString(), "`"));
        return;
    }
    const T value = *typed;
    if (value == _value)
        return;
    setValueClientSide(value);
    _lastSent = value;
    core().commandManager->playerCommands->changeSettingsParameter(*this);
}

template <class T>
void PlayerSetting<T>::setValueClientSide(T value) {
    _value = std::move(value);
    onChanged.dispatch(_value);
}

template <class T>
void PlayerSetting<T>::syncronize(const Json& value) {
    const std::optional<T> typed = value.hasValue() ? readAs<T>(value) : _default;
    if (typed && *typed != _value)
        setValueClientSide(*typed);
}

template <class T>
void PlayerSetting<T>::confirm(const Json& value) {
    // The answer to an earlier change must not undo a later one.
    if (value.hasValue() && readAs<T>(value) == _lastSent)
        syncronize(value);
}

template class PlayerSetting<bool>;
template class PlayerSetting<double>;
template class PlayerSetting<std::uint32_t>;
template class PlayerSetting<std::string>;

std::string PlayerSettingsNotificationParameter::label() const {
    return Translate::translate(concat("LIB_NOTIFICATION_", toUpper(_ident), "_INGAME"));
}

PlayerSettingsData::PlayerSettingsData()
    : playSounds(setting("sounds", true)),
      playMusic(setting("music", true)),
      screenShake(setting("screenShake", 1.0)),
      soundsVolume(setting("soundsVolume", 1.0)),
      musicVolume(setting("musicVolume", 1.0)),
      showSkillDetails(setting("skillDetails", false)),
      gdprAccepted(setting("gdprAccepted", false)),
      gmAnnouncements(setting("gmAnnouncements", false)),
      skinShopSavedSkin(setting<std::uint32_t>("skinShopSavedSkin", 0)),
      receivedBonusCodes(setting<std::string>("receivedBonusCodes", "[]")),
      newsFeedSettings(setting<std::string>("newsFeedData", "{}")) {
    for (const char* entry : OVERLAY_TUTOR_ENTRIES)
        clanWarTutor[entry] = setting(entry, false);
}

void PlayerSettingsData::init(const Json& settings) {
    for (PlayerSettingsParameter* parameter : std::initializer_list<PlayerSettingsParameter*>{
             playSounds, playMusic, showSkillDetails, soundsVolume, musicVolume, screenShake, gdprAccepted,
             receivedBonusCodes, newsFeedSettings, skinShopSavedSkin, gmAnnouncements})
        parameter->syncronizeFromObject(settings);

    notificationsSettings.clear();
    for (const NotificationDescription* kind : core().notifications->util.getCustomizableNotifications()) {
        auto parameter = make<PlayerSettingsNotificationParameter>(kind->ident, kind->defaultValue);
        parameter->syncronizeFromObject(settings);
        notificationsSettings[kind->ident] = parameter;
    }

    for (const auto& [entry, shown] : clanWarTutor)
        shown->syncronizeFromObject(settings);

    if (!std::exchange(_subscribed, true)) {
        Application::instance().signal_deactivate.add(this, &PlayerSettingsData::onDeactivate);
        Application::instance().signal_activate.add(this, &PlayerSettingsData::onActivate);
    }
}

void PlayerSettingsData::onDeactivate() {
    playSounds->onChanged.dispatch(false);
    playMusic->onChanged.dispatch(false);
}

void PlayerSettingsData::onActivate() {
    playSounds->onChanged.dispatch(playSounds->getValue());
    playMusic->onChanged.dispatch(playMusic->getValue());
}

} // namespace velmora
