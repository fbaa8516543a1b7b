/*
 * Answers the named device-data functions of a desktop and derives the game's language from the
 * environment. The device id is loaded or created once, when the extension is made, and then
 * served from memory. The locale is read anew at each request, and the identifier, country and
 * language all come from that one reading function.
 */
#include "base/logger.h"
#include "base/strings.h"
#include "platform/device_services.h"
#include "platform/files.h"

#include <cstdlib>
#include <random>
#include <sys/utsname.h>
#include <unistd.h>

namespace velmora {

namespace {

constexpr std::string_view DEVICE_ID_FILE = "device-id";
constexpr size_t DEVICE_ID_LENGTH = 32;

/// As "pt_BR", without encoding and modifier; empty in the plain C locale.
std::string localeIdent() {
    // In the order of precedence that POSIX gives them. The first non-empty variable decides, even
    // when it names the C locale: LC_ALL=C gives an empty result although LANG may name a
    // language.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value)
            continue;
        const std::string_view setting = value;
        // "pt_BR.UTF-8" becomes "pt_BR", and "C.UTF-8" becomes "C", which the next line turns into
        // nothing.
        const std::string ident(setting.substr(0, setting.find_first_of(".@")));
        return ident == "C" || ident == "POSIX" ? "" : ident;
    }
    return {};
}

// "pt_BR" gives "BR"; a locale without a country, such as "eo", gives an empty text.
std::string countryCode() {
    const std::string ident = localeIdent();
    const size_t separator = ident.find('_');
    return separator == std::string::npos ? "" : ident.substr(separator + 1);
}

Json textOrNothing(const std::string& text) {
    return text.empty() ? Json() : Json(text);
}

constexpr std::string_view DEVICE_ID_DIGITS = "0123456789abcdef";

/// Only what this program writes: the server refuses anything else at every start.
bool isDeviceId(std::string_view text) {
    // Capital letters or a trailing newline fail as well, and the caller then replaces the stored
    // id with a new one.
    return text.size() == DEVICE_ID_LENGTH &&
           text.find_first_not_of(DEVICE_ID_DIGITS) == std::string_view::npos;
}

/// Random rather than the machine's own id, which would follow the user from program to program.
std::string loadDeviceId(const Directory& data) {
    try {
        if (auto stored = data.read(DEVICE_ID_FILE); stored && isDeviceId(*stored))
            return *stored;
        std::random_device random;
        std::string id(DEVICE_ID_LENGTH, '0');
        // Sixteen digits divide a power-of-two range evenly, so the remainder favours none of
        // them.
        for (char& digit : id)
            digit = DEVICE_ID_DIGITS[random() % DEVICE_ID_DIGITS.size()];
        // If this write throws, the new id is discarded and the empty one returned, so "device_id"
        // has no answer in this run.
        data.write(DEVICE_ID_FILE, id);
        return id;
    } catch (const StorageError& error) {
        Logger::getLogger("platform::DeviceData").error(concat("no device id: ", error.what()));
        return {};
    }
}

class DesktopDeviceData : public NativeExtension {
public:
    explicit DesktopDeviceData(std::string deviceId) : _deviceId(std::move(deviceId)) { uname(&_system); }

    Json call(const std::string& function, const std::vector<Json>&) override {
        // Bytes to mebibytes: 2097152 pages of 4096 bytes, shifted right by 20, give 8192.
        if (function == "memory_total")
            return static_cast<int>((sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGESIZE)) >> 20);
        if (function == "device_id")
            return textOrNothing(_deviceId);
        if (function == "os_version")
            return concat(std::string_view(_system.sysname), " ", std::string_view(_system.release));
        if (function == "get_name")
            return concat("Desktop ", std::string_view(_system.machine));
        if (function == "get_locale_ident")
            return textOrNothing(localeIdent());
        if (function == "get_country_code")
            return textOrNothing(countryCode());
        // An unknown function name is no error; it gets the absent answer.
        return {};
    }

private:
    std::string _deviceId;
    utsname _system{};
};

} // namespace

Ref<NativeExtension> makeDesktopDeviceData(const Directory& data) {
    return make<DesktopDeviceData>(loadDeviceId(data));
}

std::string desktopLanguage() {
    const std::string ident = localeIdent();
    const std::string language = ident.substr(0, ident.find('_'));
    // Chinese needs the country to choose the script: "zh_TW" and "zh_HK" give "zh-TW", while a
    // bare "zh" or "zh_SG" gives "zh-CN". Other languages drop the country, so "pt_BR" becomes
    // "pt".
    if (language == "zh")
        return ident == "zh_TW" || ident == "zh_HK" ? "zh-TW" : "zh-CN";
    return language.empty() ? "en" : language;
}

} // namespace velmora
