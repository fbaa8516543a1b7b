/*
 * Connects named data to script code. A Tuning carries one parameter past all the fields a script
 * lists, and the overload for the matching field's type converts the value. ScriptTable maps names
 * to maker functions and calls the maker on each request, so lookups do not share a script.
 */
#include "battle/skills/script.h"

#include "base/numbers.h"
#include "battle/core/exception.h"
#include "battle/skills/effect.h"

#include <cmath>

namespace velmora::battle {

namespace {

void requireNew(bool inserted, std::string_view name) {
    if (!inserted) {
        throw Exception(ExceptionType::LogicalError, "two scripts are registered as " + std::string(name));
    }
}

} // namespace

double Tuning::number() const {
    const std::string* text = std::get_if<std::string>(&_value);
    return text ? parseNumber(*text) : std::get<double>(_value);
}

// A name that does not match leaves the field at its default, which lets a script list its fields
// unconditionally.
void Tuning::operator()(std::string_view name, double& field) const {
    if (name == _name)
        field = number();
}

void Tuning::operator()(std::string_view name, int& field) const {
    if (name == _name)
        field = toInt32(number());
}

void Tuning::operator()(std::string_view name, bool& field) const {
    if (name != _name)
        return;
    const std::string* text = std::get_if<std::string>(&_value);
    // Text counts as true whenever it is not empty, so even "0" and "false" switch the field on; a
    // number is false for 0 and NaN.
    field = text ? !text->empty() : number() != 0 && !std::isnan(number());
}

void Tuning::operator()(std::string_view name, std::string& field) const {
    if (name != _name)
        return;
    const std::string* text = std::get_if<std::string>(&_value);
    field = text ? *text : numberText(number());
}

// The owner's skillCast must be set before the script is constructed, since it is dereferenced
// here.
EffectScript::EffectScript(Effect& owner) : effect(owner), cast(*owner.skillCast) {}

// Read from the effect at each call and not stored, so it follows changes of the effect's target.
Hero& EffectScript::target() const {
    if (!effect.target) {
        throw Exception(ExceptionType::ArgumentError,
                        "the effect " + effect.ident + " needs a unit to carry it");
    }
    return *effect.target;
}

SkillScript* ScriptTable::createSkill(std::string_view behavior) const {
    const auto entry = _skills.find(behavior);
    return entry == _skills.end() ? nullptr : &entry->second();
}

EffectScript* ScriptTable::createEffect(std::string_view ident, Effect& owner) const {
    const auto entry = _effects.find(ident);
    return entry == _effects.end() ? nullptr : &entry->second(owner);
}

void ScriptTable::addSkill(std::string_view behavior, SkillMaker maker) {
    // On a duplicate name emplace keeps the first maker, and the exception reports the second.
    requireNew(_skills.emplace(behavior, maker).second, behavior);
}

void ScriptTable::addEffect(std::string_view ident, EffectMaker maker) {
    requireNew(_effects.emplace(ident, maker).second, ident);
}

} // namespace velmora::battle
