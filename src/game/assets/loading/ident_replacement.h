#pragma once

#include "base/delegate.h"
#include "game/core/core_manager.h"

#include <map>
#include <string>
#include <vector>

namespace velmora {

/// One entry of the static data's "identReplacement": a name that stands for another while a condition holds.
struct IdentReplacementDesc {
    std::string source;
    std::string target;
    std::string requirementIdent;
    int priority = 0;
};

/// The static data's entries by the name that they replace, each name's in the order read.
class IdentReplacementLib {
public:
    void init(const Json& libData);

    bool haveSource(const std::string& source) const { return _entriesBySource.contains(source); }
    /// None for a name that no entry replaces.
    const std::vector<IdentReplacementDesc>& getTargets(const std::string& source) const;

private:
    std::map<std::string, std::vector<IdentReplacementDesc>> _entriesBySource;
};

class IdentReplacementTracker;

/// Swaps asset names for their seasonal versions.
class IdentReplacementManager : public CoreManager {
public:
    using Listener = Delegate<const std::string&>;

    /// The name that stands for the source now, which may be the source itself.
    std::string replace(const std::string& source) const;
    /// Calls back now and at every change, until the user changes.
    void subscribe(const std::string& source, const Listener& onChange);
    void unSubscribe(const std::string& source, const Listener& onChange);
    const IdentReplacementLib& lib() const { return _lib; }

private:
    void init(const Json& libData) override;

    IdentReplacementLib _lib;
    std::map<std::string, Ref<IdentReplacementTracker>> _trackers;
};

} // namespace velmora
