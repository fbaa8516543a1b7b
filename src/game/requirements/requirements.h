#pragma once

#include "base/expectant.h"
#include "base/scheduler.h"
#include "game/core/core_manager.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace velmora {

class RequirementExpectant;
class RequirementWatch;

/// The key under which requirement objects name a type, such as "teamLevel".
using RequireType = std::string_view;

/// A condition on the player or on time. A type is one class, registered with `RequirementsUtils`.
class IRequirement : public Object {
public:
    virtual RequireType type() const = 0;
    /// Requirements of one type with the same parameters share a watch.
    virtual std::string parameters() const = 0;
    /// True for one that can stop being met. Any other counts as met for good once a subscription has seen
    /// it so.
    virtual bool isCondition() const { return false; }

    /// Whether it is met now. One that waits for an event answers `core().requirements->hasSeen(*this)`.
    virtual bool isCompleted() const = 0;
    /// It is not met: tells the watch what to listen to.
    virtual void subscribe(RequirementWatch& watch) const = 0;
};

/// Waits for one requirement. It goes, and its listeners with it, once that is met or the user changes.
class RequirementWatch : public Object {
public:
    explicit RequirementWatch(const IRequirement& requirement) : _requirement(&requirement) {}

    /// Completes if the requirement is met now.
    void recheck();
    void complete() { _met.setReady(); }
    IExpectant met() const { return _met; }

    template <class... Args>
    void recheckOn(const Signal<Args...>& signal) {
        signal.add(this, &RequirementWatch::recheck);
    }
    /// Calls back once the server's clock has reached the time, in place of any earlier such call.
    void at(int64_t serverTime, const Delegate<>& callback);
    /// Holds a helper for as long as the watch lasts.
    void keep(Ref<Object> helper) { _helper = std::move(helper); }

private:
    Ref<const IRequirement> _requirement;
    Ref<Object> _helper;
    Timer _timer;
    Expectant _met;
};

/// A set of requirements, which is met when all of them are.
class Requirements : public Object {
public:
    using List = std::vector<Ref<IRequirement>>;

    /// Throws for the uncompleted set.
    Requirements& add(Ref<IRequirement> requirement);

    const List& list() const { return _list; }
    List getByType(RequireType type) const;
    int requiresTotal() const { return static_cast<int>(_list.size()); }
    bool isEmpty() const { return _list.empty() && !_uncompleted; }
    bool isUncompleted() const { return _uncompleted; }

private:
    friend class RequirementsUtils;

    List _list;
    bool _uncompleted = false;
};

/// The named sets of the static data's table "requirement".
class RequirementsLib {
public:
    /// Throws for an unknown ident.
    Ref<Requirements> getRequirements(std::string_view ident) const;

private:
    friend class RequirementsUtils;

    std::map<std::string, Ref<Requirements>, std::less<>> _sets;
};

/// Reads requirement objects, tells what is not met, and waits until it is.
class RequirementsUtils : public CoreManager {
public:
    /// Adds the requirements that the value under the type's key describes.
    using Parser = std::function<void(Requirements& target, const Json& data)>;

    RequirementsUtils();

    /// Throws for a type that is taken. Register in a manager's constructor, before any set is read.
    void registerType(RequireType type, Parser parser);
    /// For a class with a `REQUIRE_TYPE` that is built from the value under that key.
    template <class T>
    void registerType() {
        registerType(T::REQUIRE_TYPE,
                     [](Requirements& target, const Json& data) { target.add(make<T>(data)); });
    }

    /// Reports and skips unknown types. No data gives `UNCOMPLETED`.
    Ref<Requirements> parse(const Json& data) const;
    /// Stands for absent data: `check` finds nothing to object to, yet a subscription is never ready.
    const Ref<Requirements>& UNCOMPLETED() const { return _uncompleted; }
    const RequirementsLib& lib() const { return _lib; }

    /// The first requirement that is not met or, when `full`, all of them.
    Ref<Requirements> check(const Requirements& requirements, bool full = false) const;
    bool isMet(const Requirements& requirements) const;
    /// Ready once every requirement has been met. The same set gets the same latch until the user changes.
    IExpectant subscrube(const Requirements& requirements);

    /// Whether a watch of this requirement has completed for the current user.
    bool hasSeen(const IRequirement& requirement) const;
    void dropCache();

protected:
    void init(const Json& libData) override;

private:
    friend class RequirementExpectant;

    void await(const IRequirement& requirement, const Delegate<>& onReady);

    std::map<std::string, Parser, std::less<>> _parsers;
    Ref<Requirements> _uncompleted;
    RequirementsLib _lib;
    std::map<const Requirements*, Ref<RequirementExpectant>> _subscriptions;
    std::map<std::string, Ref<RequirementWatch>> _watches;
    std::set<std::string> _seen;
};

} // namespace velmora
