#pragma once

#include "base/expectant.h"
#include "base/json.h"
#include "base/translate.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class Thread;

/// Chooses the client's language, loads its texts, and turns translation keys into texts.
class Locale : public Object, public ITranslator {
public:
    using Arguments = std::vector<std::string>;

    static constexpr std::string_view defaultLocaleId = "en";

    /// In lower case, as "en" or "zh-cn".
    const std::string& localeId() const { return _localeId; }
    bool isAsian() const { return _localeId == "zh-cn" || _localeId == "zh-tw"; }
    const std::set<std::string>& availableLocales() const { return _available; }
    IExpectant ready() const { return _ready; }
    const Json& dto() const { return _texts; }

    bool hasTranslate(std::string_view key) const;
    /// A key without a text is reported once, and comes back as it is. Placeholders, embedded keys and
    /// trigger marks are resolved only when there are arguments.
    std::string translate(std::string_view key, const Arguments& arguments = {}) override;
    /// For what may be a key or a finished text; it reports nothing.
    std::string translateOrValue(std::string_view key, const Arguments& arguments = {});

    /// The packaged texts, by key and then by language.
    void setStaticData(Json texts) { _packagedTexts = std::move(texts); }
    void addLanguage(std::string id) { _available.insert(std::move(id)); }
    /// Settles on an available language and loads its file. `onLoaded` runs just before `ready` is set.
    void load(Delegate<> onLoaded = {});
    void setData(const Json& texts);

protected:
    void construct() override;

private:
    enum class Mode { translate, orValue };

    bool has(std::string_view key) const override { return hasTranslate(key); }
    std::string lookUp(std::string_view key, Mode mode);
    std::string format(std::string_view key, const Arguments& arguments, Mode mode);
    std::string expandKeys(std::string_view text, std::string_view prefix, Mode mode);

    std::string _localeId;
    Json _texts;
    Json _packagedTexts;
    std::set<std::string> _available;
    std::set<std::string> _reported;
    Expectant _ready;
    Delegate<> _onLoaded;
    Ref<Thread> _loader;
};

} // namespace velmora
