#pragma once

#include "base/expectant.h"
#include "base/json.h"
#include "base/object.h"

#include <string>

namespace velmora {

class Thread;

/// The static data with the player's split data merged in, and the lookup of its rules.
class Lib : public Object {
public:
    /// Merged from `ready` on; after `keepOnlyLookedUp`, only what that keeps.
    const Json& dto() const { return _dto; }
    /// The static data file is parsed.
    IExpectant loaded() const { return _loaded; }
    /// The split data is merged in.
    IExpectant ready() const { return _ready; }

    // The packaged rules answer for whatever the static data does not define. Null counts as defined.
    bool hasRule(const std::string& name) const;
    Json getRule(const std::string& name) const;
    Json getRuleOrDefault(const std::string& name, const Json& fallback) const;

    void load();
    void setStaticData(Json rules) { _packagedRules = std::move(rules); }
    void setData(Json data);
    /// The result of "splitGetAll": partial static data objects, in lists of any depth.
    void setSplitData(Json list);
    /// A later answer of "splitGetAll" as one partial static data object; the static data stays as it was.
    static Json mergedSplits(const Json& list);
    /// Once the game's storages are built from `dto`, keeps of it only what is still read from here: the
    /// rules and the start-up windows. The rest is a second copy of the storages, some megabytes.
    void keepOnlyLookedUp();

private:
    void tryComplete();

    Json _dto;
    Json _packagedRules;
    Json _split;
    bool _hasSplit = false;
    Expectant _loaded;
    Expectant _ready;
    Ref<Thread> _loader;
};

} // namespace velmora
