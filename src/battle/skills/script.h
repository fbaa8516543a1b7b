#pragma once

#include "battle/core/context.h"
#include "battle/view/view_position.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>

namespace velmora::battle {

class BattleSkillDescription;
class Effect;
class Hero;
class Skill;
class SkillCast;

/// One parameter of a skill on its way to the script's field of that name.
///
/// A script lists its tuning fields by calling this object: `field("velocity", velocity);`.
class Tuning {
public:
    using Value = std::variant<double, std::string>;

    Tuning(std::string_view name, Value value) : _name(name), _value(std::move(value)) {}

    void operator()(std::string_view name, double& field) const;
    void operator()(std::string_view name, int& field) const;
    void operator()(std::string_view name, bool& field) const;
    void operator()(std::string_view name, std::string& field) const;

private:
    double number() const;

    std::string_view _name;
    Value _value;
};

/// The behaviour of one skill of one unit; it serves every cast of that skill.
///
/// The engine acts on which operations a script overrides (an empty `initSkillConditions` differs
/// from none), so scripts are made with `makeScript` and keep their overrides public.
class SkillScript {
public:
    /// Which optional operations the script has.
    struct Operations {
        bool initCast = false;
        bool applyCast = false;
        bool initSkillConditions = false;
    };

    virtual ~SkillScript() = default;

    /// Lists the fields that the skill's parameters may set.
    virtual void tuning(const Tuning& /*field*/) {}
    /// Replaces the default cast conditions (not stunned, not silenced, full energy for an ultimate).
    virtual void initSkillConditions(Skill& /*skill*/, Hero& /*hero*/) {}
    /// Runs once, when the unit enters the battle, with a cast of its own.
    virtual void initCast(SkillCast& /*cast*/) {}
    /// Runs when a cast begins.
    virtual void startCast(SkillCast& /*cast*/) {}
    /// Runs the skill's animation delay later, unless the cast was stopped meanwhile.
    virtual void applyCast(SkillCast& /*cast*/) {}
    /// Receives the description of another skill of the unit that upgrades this one.
    virtual void modify(BattleSkillDescription& /*modifier*/) {}

    /// Sets the tuning field of that name; a name the script does not have is skipped.
    void tune(std::string_view name, Tuning::Value value) { tuning(Tuning(name, std::move(value))); }

    Operations has;
};

/// The behaviour of one applied effect. Its constructor reads the parameters and sets the hooks.
class EffectScript {
public:
    explicit EffectScript(Effect& owner);
    virtual ~EffectScript() = default;

    /// What the effect's bar shows: a share from 0 to 1, or notches out of `getVisibleProgressMaxValue`.
    virtual std::optional<double> getVisibleProgress() const { return std::nullopt; }
    virtual std::optional<double> getVisibleProgressMaxValue() const { return std::nullopt; }
    /// How the effect's picture on its bearer is turned: a negative `a` mirrors it. Null leaves it as it is.
    virtual const ViewTransform* getViewTransform() { return nullptr; }

    Effect& effect;
    /// The cast that made the effect.
    SkillCast& cast;

    /// The unit that carries the effect; in a hook of a team effect, the member concerned.
    Hero& target() const;
};

/// Makes a skill script in the current battle and notes which operations it overrides.
template <class Script, class... Args>
Script& makeScript(Args&&... args) {
    Script& script = Context::make<Script>(std::forward<Args>(args)...);
    script.has = {
        .initCast = !std::is_same_v<decltype(&Script::initCast), decltype(&SkillScript::initCast)>,
        .applyCast = !std::is_same_v<decltype(&Script::applyCast), decltype(&SkillScript::applyCast)>,
        .initSkillConditions = !std::is_same_v<decltype(&Script::initSkillConditions),
                                               decltype(&SkillScript::initSkillConditions)>,
    };
    return script;
}

/// The scripts by the names under which the data asks for them. Each family adds its own.
///
/// Every effect that a battle makes is looked up here by name, so the tables hash the names.
class ScriptTable {
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

public:
    using SkillMaker = SkillScript& (*)();
    using EffectMaker = EffectScript& (*)(Effect&);
    template <class Maker>
    using ByName = std::unordered_map<std::string, Maker, NameHash, std::equal_to<>>;

    /// Registers a skill script under its behaviour name, such as "Melee".
    template <class Script>
    void skill(std::string_view behavior) {
        addSkill(behavior, []() -> SkillScript& { return makeScript<Script>(); });
    }

    /// Registers an effect script under its ident, such as "Stun" for `EffectStun`.
    template <class Script>
    void effect(std::string_view ident) {
        addEffect(ident, [](Effect& owner) -> EffectScript& { return Context::make<Script>(owner); });
    }

    /// In no particular order.
    const ByName<SkillMaker>& skills() const { return _skills; }
    const ByName<EffectMaker>& effects() const { return _effects; }

    /// A new script, or null when none is registered under the name.
    SkillScript* createSkill(std::string_view behavior) const;
    EffectScript* createEffect(std::string_view ident, Effect& owner) const;

private:
    void addSkill(std::string_view behavior, SkillMaker maker);
    void addEffect(std::string_view ident, EffectMaker maker);

    ByName<SkillMaker> _skills;
    ByName<EffectMaker> _effects;
};

} // namespace velmora::battle
