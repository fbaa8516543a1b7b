#pragma once

#include "base/object.h"
#include "game/tutorial/target.h"

#include <variant>

namespace velmora {

class ResourceListData;
class TutorialCondition;

/// What an event carries and a condition asks for: a number, a text, a key, a cost, or nothing.
class TutorialDatum {
public:
    TutorialDatum() = default;
    TutorialDatum(double number) : _value(number) {}
    TutorialDatum(int number) : _value(static_cast<double>(number)) {}
    TutorialDatum(std::string text) : _value(std::move(text)) {}
    TutorialDatum(const char* text) : _value(std::string(text)) {}
    TutorialDatum(TutorialKey key);
    TutorialDatum(const DescriptionBase* description) : TutorialDatum(TutorialKey(description)) {}
    TutorialDatum(TutorialNode node) : TutorialDatum(TutorialKey(node)) {}
    TutorialDatum(const ResourceListData& cost);
    static TutorialDatum fromJson(const Json& value);

    bool isSet() const { return _value.index() != 0; }
    /// A text is read as a number, and nothing as 0.
    double asNumber() const;
    /// Null for any other kind.
    const ResourceListData* asCost() const;
    /// Whether it is the node, or the node's name.
    bool names(TutorialNode node) const;
    std::string toString() const;

    /// A text equals the number that it spells, since the static data holds only texts.
    bool operator==(const TutorialDatum& other) const;

private:
    using Cost = std::shared_ptr<const ResourceListData>;
    std::variant<std::monostate, double, std::string, TutorialKey, Cost> _value;
};

/// Is told when a condition fires. Implementers are `Object`s, and are held weakly.
class ITutorialConditionListener {
public:
    virtual void triggerCondition(TutorialCondition& condition) = 0;

protected:
    ~ITutorialConditionListener() = default;
};

/// An event that somebody waits for, with the datum that it must carry.
class TutorialCondition : public Object {
public:
    explicit TutorialCondition(std::string_view event, TutorialDatum datum = {})
        : ident(event), data(std::move(datum)) {}
    /// From an object with "event" and "data"; null for a missing one.
    static Ref<TutorialCondition> createFromConfig(const Json& config);

    void trigger();
    void triggerIfEqual(const TutorialDatum& value);
    /// Only a condition of the static data has parameters.
    const std::vector<std::string>& params() const { return _params; }
    bool hasParam(std::string_view param) const;

    const std::string ident;
    TutorialDatum data;
    WeakRef<ITutorialConditionListener> listener;

protected:
    std::vector<std::string> _params;
};

/// A condition of the static data, whose parameters are separated by commas; the first is its datum.
class TutorialLibCondition : public TutorialCondition {
public:
    /// The parameter of "hasEnough" is a cost in JSON; throws a `JsonError` when it is malformed.
    TutorialLibCondition(std::string_view event, std::string_view parameters);
};

} // namespace velmora
