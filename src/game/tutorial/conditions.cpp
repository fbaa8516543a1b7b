/*
 * Gives tutorial events and conditions one comparable value, and fires a condition when the value
 * it is offered matches its own. Static data brings texts and numbers while running code can also
 * pass keys and costs, so equality between different kinds goes through their numeric reading. A
 * condition that fires hands itself to its listener, and without one nothing happens.
 */
#include "game/tutorial/conditions.h"

#include "base/collections.h"
#include "base/strings.h"
#include "game/data/resource_list.h"
#include "game/tutorial/event_idents.h"

namespace velmora {

TutorialDatum::TutorialDatum(TutorialKey key) {
    // An empty key leaves the datum unset, so it equals other unset ones.
    if (key)
        _value = key;
}

TutorialDatum::TutorialDatum(const ResourceListData& cost)
    : _value(std::make_shared<const ResourceListData>(cost)) {}

TutorialDatum TutorialDatum::fromJson(const Json& value) {
    if (!value.hasValue())
        return {};
    return value.isNumber() ? TutorialDatum(value.asNumber()) : TutorialDatum(value.asString());
}

double TutorialDatum::asNumber() const {
    if (const auto* number = std::get_if<double>(&_value))
        return *number;
    if (const auto* text = std::get_if<std::string>(&_value))
        return Json(*text).asNumber();
    // A key or a cost has no number. NaN equals nothing, so neither can match a number or a text.
    return isSet() ? NaN : 0;
}

const ResourceListData* TutorialDatum::asCost() const {
    const auto* cost = std::get_if<Cost>(&_value);
    return cost ? cost->get() : nullptr;
}

bool TutorialDatum::names(TutorialNode node) const {
    const auto* text = std::get_if<std::string>(&_value);
    return node && (text ? *text == node.name : *this == TutorialDatum(node));
}

std::string TutorialDatum::toString() const {
    if (const auto* text = std::get_if<std::string>(&_value))
        return *text;
    if (const auto* key = std::get_if<TutorialKey>(&_value)) {
        const auto* description = dynamic_cast<const DescriptionBase*>(key->subject);
        return description ? toText(description->id) : key->node.toString();
    }
    if (const ResourceListData* cost = asCost())
        return cost->toString();
    return isSet() ? toText(asNumber()) : "";
}

bool TutorialDatum::operator==(const TutorialDatum& other) const {
    // Two texts compare as written, so "3" and "3.0" differ, while the text "3" and the number 3
    // meet in the numeric comparison below. Costs compare by pointer: copies of one datum match,
    // separately built ones do not.
    if (_value.index() == other._value.index())
        return _value == other._value;
    return isSet() && other.isSet() && asNumber() == other.asNumber();
}

Ref<TutorialCondition> TutorialCondition::createFromConfig(const Json& config) {
    if (!config.hasValue())
        return nullptr;
    return make<TutorialCondition>(config["event"].asString(), TutorialDatum::fromJson(config["data"]));
}

void TutorialCondition::trigger() {
    if (listener)
        listener->triggerCondition(*this);
}

void TutorialCondition::triggerIfEqual(const TutorialDatum& value) {
    if (value == data)
        trigger();
}

bool TutorialCondition::hasParam(std::string_view param) const {
    return contains(_params, param);
}

TutorialLibCondition::TutorialLibCondition(std::string_view event, std::string_view parameters)
    : TutorialCondition(event) {
    if (parameters.empty())
        return;
    // A cost is JSON and may hold commas itself, so it is parsed whole and leaves the parameter
    // list empty. For other events "a,b" gives the parameters a and b, and the datum a.
    if (event == TutorialEventIdents::HAS_ENOUGHT) {
        data = ResourceListData(Json::parse(parameters));
    } else {
        _params = split(parameters, ",");
        data = _params.front();
    }
}

} // namespace velmora
