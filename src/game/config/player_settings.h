#pragma once

#include "base/json.h"
#include "base/object.h"
#include "base/signal.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace velmora {

/// One setting kept on the game server, as the wire sees it.
class PlayerSettingsParameter : public Object {
public:
    const std::string& getName() const { return _name; }
    /// The current value as the server keeps it.
    virtual Json getJsonValue() const = 0;

    /// Takes the server's value: absent or null is the default, and one of another type is ignored.
    virtual void syncronize(const Json& value) = 0;
    void syncronizeFromObject(const Json& settings) { syncronize(settings[_name]); }
    /// Takes the server's confirmation of a value sent. Changes can overtake each other's answers, so only
    /// the last one sent is taken.
    virtual void confirm(const Json& value) = 0;

protected:
    explicit PlayerSettingsParameter(std::string name) : _name(std::move(name)) {}

private:
    std::string _name;
};

/// A setting that is a `bool`, `double`, `std::uint32_t` or `std::string`.
template <class T>
class PlayerSetting : public PlayerSettingsParameter {
public:
    Signal<T> onChanged;

    PlayerSetting(std::string name, T fallback)
        : PlayerSettingsParameter(std::move(name)), _default(fallback), _value(fallback) {}

    const T& getValue() const { return _value; }
    Json getJsonValue() const override { return Json(_value); }
    /// Announces a change and sends it to the server; null stands for the default. A value that the type
    /// cannot hold (for an unsigned one: a fraction, below 0 or past 2^32 - 1) changes nothing and is only
    /// logged.
    void setValue(const Json& value);
    /// Announces the value and sends nothing.
    void setValueClientSide(T value);
    void syncronize(const Json& value) override;
    void confirm(const Json& value) override;

private:
    T _default;
    T _value;
    std::optional<T> _lastSent;
};

extern template class PlayerSetting<bool>;
extern template class PlayerSetting<double>;
extern template class PlayerSetting<std::uint32_t>;
extern template class PlayerSetting<std::string>;

using PlayerSettingsSoundParameter = PlayerSetting<bool>;

/// The switch of one kind of notification.
class PlayerSettingsNotificationParameter : public PlayerSetting<bool> {
public:
    PlayerSettingsNotificationParameter(const std::string& ident, bool fallback)
        : PlayerSetting("push." + ident, fallback), _ident(ident) {}

    std::string label() const;

private:
    std::string _ident;
};

/// The player's settings that the game server keeps.
class PlayerSettingsData : public Object {
public:
    /// These two announce false while the application is in the background.
    const Ref<PlayerSettingsSoundParameter> playSounds, playMusic;
    const Ref<PlayerSetting<double>> screenShake, soundsVolume, musicVolume;
    const Ref<PlayerSetting<bool>> showSkillDetails, gdprAccepted, gmAnnouncements;
    const Ref<PlayerSetting<std::uint32_t>> skinShopSavedSkin;
    /// JSON texts.
    const Ref<PlayerSetting<std::string>> receivedBonusCodes, newsFeedSettings;
    /// By notification ident.
    std::map<std::string, Ref<PlayerSettingsNotificationParameter>> notificationsSettings;
    /// Whether each overlay tutorial was shown, by its entry.
    std::map<std::string, Ref<PlayerSetting<bool>>> clanWarTutor;

    PlayerSettingsData();

    /// Takes the result of "settingsGetAll".
    void init(const Json& settings);
    /// Stores a value that the server confirmed (`CommandPlayerSettingsSet`).
    void syncronizeParameter(PlayerSettingsParameter& parameter, const Json& value) {
        parameter.confirm(value);
    }

private:
    void onDeactivate();
    void onActivate();

    bool _subscribed = false;
};

} // namespace velmora
