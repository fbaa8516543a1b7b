#pragma once

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace velmora::test {

/// The device's clock is that many minutes east of UTC while it lives, so an account registered on it takes
/// that zone. The zone is a rule of its own rather than a named one, which needs no zone database and holds
/// half hours too.
class DeviceZone {
public:
    explicit DeviceZone(int minutesEast) : _minutesEast(minutesEast) {
        // The rule counts its offset westwards.
        const int west = -minutesEast;
        char rule[32];
        std::snprintf(rule, sizeof rule, "LOC%s%d:%02d", west < 0 ? "-" : "", std::abs(west) / 60,
                      std::abs(west) % 60);
        setenv("TZ", rule, 1);
        tzset();
    }
    DeviceZone(const DeviceZone&) = delete;
    DeviceZone& operator=(const DeviceZone&) = delete;
    ~DeviceZone() {
        setenv("TZ", "UTC", 1);
        tzset();
    }

    /// The zone as a player reads it, "UTC+5:30" or "UTC-11".
    std::string name() const {
        char text[16];
        const int minutes = std::abs(_minutesEast);
        if (minutes % 60 == 0)
            std::snprintf(text, sizeof text, "UTC%s%d", _minutesEast < 0 ? "-" : "+", minutes / 60);
        else
            std::snprintf(text, sizeof text, "UTC%s%d:%02d", _minutesEast < 0 ? "-" : "+", minutes / 60,
                          minutes % 60);
        return _minutesEast == 0 ? "UTC" : text;
    }

private:
    int _minutesEast;
};

} // namespace velmora::test
