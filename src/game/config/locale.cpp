#include "game/config/locale.h"

#include "base/stack_trace.h"
#include "game/assets/asset_storage.h"
#include "game/assets/loading/asset_file.h"
#include "game/config/config_file_loader.h"
#include "game/config/triggers.h"
#include "game/core/error_reports.h"
#include "game/device/device_data.h"
#include "platform/platform.h"

namespace velmora {

namespace {

/// A text may be the key of another. A longer chain than this is taken for a loop.
constexpr int MAX_ALIAS_DEPTH = 8;
constexpr std::string_view KEY_CHARACTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";

std::string deviceLanguage() {
    const std::string language = toLower(Platform::instance().language);
    if (language != "zh-cn" && language != "zh-tw")
        return language;
    // The script says more than the region: "zh_Hant_CN" wants traditional characters.
    const std::string ident = replaceAll(toLower(DeviceData().locale()), "_", "-");
    if (ident.starts_with("zh-hans"))
        return "zh-cn";
    return ident.starts_with("zh-hant") ? "zh-tw" : language;
}

/// The next translation key written bare in a text, which begins with `prefix`; empty when there is none.
std::string_view nextEmbeddedKey(std::string_view text, std::string_view prefix) {
    const std::string_view firstCharacters = KEY_CHARACTERS.substr(0, KEY_CHARACTERS.size() - 1);
    for (;;) {
        const size_t begin = prefix.empty() ? text.find_first_of(firstCharacters) : text.find(prefix);
        if (begin == std::string_view::npos)
            return {};
        text.remove_prefix(begin);
        const std::string_view run = text.substr(0, text.find_first_not_of(KEY_CHARACTERS));
        if (run.find('_') < run.size() - 1)
            return run;
        text.remove_prefix(run.size());
    }
}

/// Loads the texts of the chosen language into its `Locale`.
class LocaleLoaderThread : public ConfigFileLoader {
public:
    LocaleLoaderThread(Locale& locale, const std::string& localeId)
        : ConfigFileLoader(AssetStorage::instance().getAssetFile(localeId + ".json.gz"),
                           "locale loading error", {&locale, &Locale::setData}) {}
};

} // namespace

void Locale::construct() {
    _localeId = deviceLanguage();
    Translate::setTranslator(this);
}

void Locale::load(Delegate<> onLoaded) {
    if (!_available.contains(_localeId))
        _localeId = defaultLocaleId;
    _onLoaded = onLoaded;
    _loader = ConfigFileLoader::start(make<LocaleLoaderThread>(*this, _localeId));
}

void Locale::setData(const Json& texts) {
    _texts = texts;
    _onLoaded();
    _ready.setReady();
}

bool Locale::hasTranslate(std::string_view key) const {
    return _texts.has(key) || _packagedTexts.has(key);
}

std::string Locale::lookUp(std::string_view paddedKey, Mode mode) {
    if (mode == Mode::orValue && !hasTranslate(paddedKey))
        return std::string(paddedKey);
    const std::string key = trim(paddedKey);
    if (const Json text = _texts[key]; !text.isAbsent())
        return replaceAll(replaceAll(text.asString(), "\r\n", "\n"), "&#160;", "\u00A0");
    for (const std::string_view language : {std::string_view(_localeId), defaultLocaleId})
        if (const Json text = _packagedTexts[key][language]; text.hasValue())
            return text.asString();

    if (mode == Mode::translate && !key.empty() && _reported.insert(key).second)
        reportError("translate_missing", {}, concat(_localeId, " | ", key, "\n", currentStackTrace()));
    return key;
}

std::string Locale::expandKeys(std::string_view text, std::string_view prefix, Mode mode) {
    std::string result;
    for (std::string_view key; !(key = nextEmbeddedKey(text, prefix)).empty();) {
        const auto before = static_cast<size_t>(key.data() - text.data());
        result.append(text.substr(0, before)).append(lookUp(key, mode));
        text.remove_prefix(before + key.size());
    }
    return result.append(text);
}

std::string Locale::format(std::string_view key, const Arguments& arguments, Mode mode) {
    std::string text = lookUp(key, mode);
    if (arguments.empty())
        return text;
    text = expandKeys(text, "", mode);
    for (size_t index = 0; index < arguments.size(); ++index)
        text = replaceAll(text, concat("%param", index + 1, '%'), arguments[index]);
    return applyTriggers(expandKeys(text, "HTML_", mode), _localeId, arguments.front());
}

std::string Locale::translate(std::string_view key, const Arguments& arguments) {
    std::string text = format(key, arguments, Mode::translate);
    for (int depth = 0; depth < MAX_ALIAS_DEPTH && _texts.has(text); ++depth)
        text = format(text, arguments, Mode::translate);
    return text;
}

std::string Locale::translateOrValue(std::string_view key, const Arguments& arguments) {
    return format(key, arguments, Mode::orValue);
}

} // namespace velmora
