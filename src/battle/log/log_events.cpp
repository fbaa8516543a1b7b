#include "battle/log/log_events.h"

#include "base/strings.h"

#include <array>

namespace velmora::battle {
namespace {

struct Outcome {
    const char* name;
    const char* locale;
};

const Outcome& describe(DamageEventType type) {
    static constexpr std::array<Outcome, 4> outcomes{{
        {"unknown", "Не применён по неизвестной причине"},
        {"miss", "Мимо (miss)"},
        {"dodge", "Уворот (dodge)"},
        {"zero", "Нулевой урон"},
    }};
    return outcomes[static_cast<std::size_t>(type)];
}

std::string lineUps(const BattleLogEventTimesUp& e) {
    return concat(join(e.attackers, ","), " vs ", join(e.defenders, ","));
}

struct ShortText {
    static const char* side(bool attackers) { return attackers ? "ATK" : "DEF"; }

    std::string operator()(const BattleLogEventString& e) const { return e.string; }
    std::string operator()(const BattleLogEventHeroInput& e) const { return concat("manual ", e.heroId); }
    std::string operator()(const BattleLogEventInputAuto& e) const {
        return concat("auto ", side(e.attackers));
    }
    std::string operator()(const BattleLogEventHeroSkillCast& e) const {
        return concat("cast ", e.heroId, ":", e.skillTierId);
    }
    std::string operator()(const BattleLogEventHeroUlt& e) const {
        return concat("ultStart ", e.heroId, " not immediate");
    }
    std::string operator()(const BattleLogEventHeroUltImmediate& e) const {
        return concat("ultStart ", e.heroId, " immediate no interrupts");
    }
    std::string operator()(const BattleLogEventHeroUltImmediateInterrupting& e) const {
        return concat("ultStart ", e.heroId, " immediate");
    }
    std::string operator()(const BattleLogEventTimesUp& e) const { return "timesUp " + lineUps(e); }
    std::string operator()(const BattleLogEventTeamEmpty& e) const {
        return concat("teamEmpty ", side(e.attackersEmpty));
    }
    std::string operator()(const BattleLogEventHeroDead& e) const { return concat("dead ", e.heroId); }
    std::string operator()(const BattleLogEventHeroMove& e) const {
        return concat("speed ", e.heroId, " ", e.speed, " at ", e.position);
    }
    std::string operator()(const BattleLogEventHeroHp& e) const {
        return concat("Hp ", e.heroId, " ", e.oldValue, "+=", e.delta);
    }
    std::string operator()(const BattleLogEventHeroEnergy& e) const {
        return concat("E  ", e.heroId, " ", e.oldValue, "+=", e.delta);
    }
    std::string operator()(const BattleLogEventHeroEffect& e) const {
        return concat("effect ", e.heroId, " ", e.effect, " from ", e.hero2Id, ":", e.sourceSkillId);
    }
    std::string operator()(const BattleLogEventHeroEffectRemove& e) const {
        return concat("effect ", e.heroId, " ", e.effect, " remove");
    }
    std::string operator()(const BattleLogEventHeroEffectCancel& e) const {
        return concat("effect ", e.heroId, " ", e.effect, " cancel from ", e.hero2Id, ":", e.sourceSkillId);
    }
    std::string operator()(const BattleLogEventHeroDamage& e) const {
        return concat("Dmg ", e.heroId, ":", e.sourceSkillTier, " > ", e.hero2Id, " ", e.resultValue,
                      toString(e.damageType).substr(0, 1), " of ", e.sourceValue);
    }
    std::string operator()(const BattleLogEventHeroDamageEvent& e) const {
        return concat("   ", describe(e.type).name);
    }
    std::string operator()(const BattleLogEventCustomHeroInput& e) const {
        return concat("trigger ", e.heroId);
    }
    std::string operator()(const BattleLogEventTeamInput& e) const {
        return concat("teamInput ", e.actionId, " ", side(e.attackers));
    }
};

struct LongText {
    const BattleLogNameResolver& names;

    static const char* side(bool attackers) { return attackers ? "атакующих" : "защитников"; }

    std::string ultStarted(const BattleLogEventHero& e, const char* mode) const {
        return concat("Начата ульта героя ", names.hero(e.heroId), " (", mode, ")");
    }
    std::string changed(const char* what, const auto& e) const {
        return concat(what, " героя ", names.hero(e.heroId), " изменилось на `", e.delta, "` (было ",
                      e.oldValue, ")");
    }

    std::string operator()(const BattleLogEventString& e) const { return e.string; }
    std::string operator()(const BattleLogEventHeroInput& e) const {
        return "Вручную использована ульта героя " + names.hero(e.heroId);
    }
    std::string operator()(const BattleLogEventInputAuto& e) const {
        return concat("Переключён режим Авто ", side(e.attackers));
    }
    std::string operator()(const BattleLogEventHeroSkillCast& e) const {
        return concat("Герой ", names.hero(e.heroId), " применил умение ",
                      names.skill(e.skillTierId, e.heroId));
    }
    std::string operator()(const BattleLogEventHeroUlt& e) const { return ultStarted(e, "режим арены"); }
    std::string operator()(const BattleLogEventHeroUltImmediate& e) const {
        return ultStarted(e, "ручной режим без прерывания");
    }
    std::string operator()(const BattleLogEventHeroUltImmediateInterrupting& e) const {
        return ultStarted(e, "ручной режим");
    }
    std::string operator()(const BattleLogEventTimesUp& e) const {
        return "Время вышло. Состав оставшихся команд: " + lineUps(e);
    }
    std::string operator()(const BattleLogEventTeamEmpty& e) const {
        return concat("Команда ", side(e.attackersEmpty), " пуста");
    }
    std::string operator()(const BattleLogEventHeroDead& e) const {
        return concat("Герой ", names.hero(e.heroId), " мёртв");
    }
    std::string operator()(const BattleLogEventHeroMove& e) const {
        const std::string change = e.speed == 0 ? " остановился" : concat(" получил скорость ", e.speed);
        return concat("Герой ", names.hero(e.heroId), change, " в позиции ", e.position);
    }
    std::string operator()(const BattleLogEventHeroHp& e) const { return changed("Здоровье", e); }
    std::string operator()(const BattleLogEventHeroEnergy& e) const { return changed("Энергия", e); }
    std::string operator()(const BattleLogEventHeroEffect& e) const {
        return concat("На героя ", names.hero(e.heroId), " наложен эффект ", e.effect, " от ",
                      names.skill(e.sourceSkillId, e.hero2Id), " героя ", names.hero(e.hero2Id));
    }
    std::string operator()(const BattleLogEventHeroEffectRemove& e) const {
        return concat("С героя ", names.hero(e.heroId), " снят эффект ", e.effect);
    }
    std::string operator()(const BattleLogEventHeroEffectCancel& e) const {
        return concat("На герое ", names.hero(e.heroId), " отменен эффект ", e.effect, " героем ",
                      names.hero(e.hero2Id), " с помощью ", names.skill(e.sourceSkillId, e.hero2Id));
    }
    std::string operator()(const BattleLogEventHeroDamage& e) const {
        return concat("Герой ", names.hero(e.heroId), " нанёс ", e.resultValue, " ", toString(e.damageType),
                      " урона герою ", names.hero(e.hero2Id), " ", e.sourceSkillTier, " умением");
    }
    std::string operator()(const BattleLogEventHeroDamageEvent& e) const { return describe(e.type).locale; }
    std::string operator()(const BattleLogEventCustomHeroInput& e) const {
        return concat("Вручную использовано ", e.actionId, " действие героя ", names.hero(e.heroId));
    }
    std::string operator()(const BattleLogEventTeamInput& e) const {
        return concat("Использовано командное действие ", e.actionId, " ", side(e.attackers));
    }
};

} // namespace

std::string BattleLogNameResolver::hero(int heroId) const {
    return concat(heroId);
}

std::string BattleLogNameResolver::skill(int skillTierId, int /*heroId*/) const {
    return concat(skillTierId, " умения");
}

std::string BattleLogEvent::toStringShort() const {
    return std::visit(ShortText{}, record);
}

std::string BattleLogEvent::toString(const BattleLogNameResolver& names) const {
    return std::visit(LongText{names}, record);
}

} // namespace velmora::battle
