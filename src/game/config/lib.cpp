#include "game/config/lib.h"

#include "game/assets/asset_storage.h"
#include "game/assets/loading/asset_file.h"
#include "game/config/config_file_loader.h"

namespace velmora {

namespace {

bool isContainer(const Json& value) {
    return value.isObject() || value.isArray();
}

/// A position that the list holds, or one that a split bringing `brought` members may add past its end. One
/// further on would make the list as long as the answer says, so that a few bytes could fill the memory; it
/// is taken for a name.
bool isIndexInto(const Json& list, const std::string& key, size_t brought) {
    return !key.empty() && key.size() < 8 && key.find_first_not_of("0123456789") == std::string::npos &&
           static_cast<size_t>(std::stoi(key)) <= list.size() + brought;
}

/// Lists merge like objects, position by position. Gives the target, which a named key turns into an object.
Json mergeInto(Json target, const Json& source) {
    for (const auto& [key, value] : source.members()) {
        const Json present = target[key];
        const Json merged =
            isContainer(value) && isContainer(present) ? mergeInto(present, value) : value.clone();
        if (target.isArray() && isIndexInto(target, key, source.size())) {
            target.set(std::stoi(key), merged);
            continue;
        }
        if (target.isArray()) {
            Json object = Json::object();
            for (const auto& [position, element] : target.members())
                object.set(position, element);
            target = object;
        }
        target.set(key, merged);
    }
    return target;
}

void mergeSplits(const Json& target, const Json& list) {
    for (const Json& element : list.items()) {
        if (element.isArray())
            mergeSplits(target, element);
        else
            mergeInto(target, element);
    }
}

} // namespace

bool Lib::hasRule(const std::string& name) const {
    return !getRule(name).isAbsent();
}

Json Lib::getRule(const std::string& name) const {
    const Json rule = _dto["rule"][name];
    return rule.isAbsent() ? _packagedRules[name] : rule;
}

Json Lib::getRuleOrDefault(const std::string& name, const Json& fallback) const {
    return hasRule(name) ? getRule(name) : fallback;
}

/// Loads the static data file into its `Lib`.
class LibLoaderThread : public ConfigFileLoader {
public:
    explicit LibLoaderThread(Lib& lib)
        : ConfigFileLoader(AssetStorage::instance().getAssetFile("lib.json.gz"), "lib loading error",
                           {&lib, &Lib::setData}) {}
};

void Lib::load() {
    _loader = ConfigFileLoader::start(make<LibLoaderThread>(*this));
}

void Lib::setData(Json data) {
    _dto = std::move(data);
    _loaded.setReady();
    tryComplete();
}

void Lib::setSplitData(Json list) {
    _split = std::move(list);
    _hasSplit = true;
    tryComplete();
}

Json Lib::mergedSplits(const Json& list) {
    Json merged = Json::object();
    mergeSplits(merged, list);
    return merged;
}

void Lib::keepOnlyLookedUp() {
    Json kept = Json::object();
    for (const char* section : {"rule", "startPopupGroup", "startPopup"})
        if (const Json value = _dto[section]; !value.isAbsent())
            kept.set(section, value);
    _dto = kept;
}

void Lib::tryComplete() {
    if (!_loaded.isReady() || !_hasSplit || _ready.isReady())
        return;
    mergeSplits(_dto, _split);
    _ready.setReady();
}

} // namespace velmora
