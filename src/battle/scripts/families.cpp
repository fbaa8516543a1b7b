/*
 * Fills a ScriptTable by calling one register function per script family. Each FAMILY line both
 * declares its function and calls it, so no header lists the families, and a misspelt name
 * compiles but fails at link time. The declaration sits inside a function body in velmora::battle,
 * so the definition must be in that namespace with external linkage, not in an unnamed one. The
 * macro passes a variable named table, which the enclosing function must have, and expands to two
 * statements, so it can't be the body of an unbraced if.
 */
#include "battle/scripts/families.h"

// A family is one file of scripts that ends in `void registerName(ScriptTable&)`. Give it one line here,
// in alphabetical order within its group.

#define FAMILY(registerFamily)                                                                               \
    void registerFamily(ScriptTable&);                                                                       \
    registerFamily(table)

namespace velmora::battle {

// Usable by itself for a table that needs the shared skills and effects but no boss, titan or hero
// scripts.
void registerCommonFamilies(ScriptTable& table) {
    FAMILY(registerControlEffects);
    FAMILY(registerDisplayEffects);
    FAMILY(registerMeleeSkills);
    FAMILY(registerMovementEffects);
    FAMILY(registerProtectionEffects);
    FAMILY(registerRangedSkills);
    FAMILY(registerStatEffects);
    FAMILY(registerSupportSkills);
}

// Includes the common families through its first call, so a caller who wants everything calls this
// alone; calling both would register the common families twice on the same table.
void registerFamilies(ScriptTable& table) {
    registerCommonFamilies(table);

    // bosses/
    FAMILY(registerClassicBossScripts);
    FAMILY(registerDwarvenKingScripts);
    FAMILY(registerDwarvenLastBossScripts);
    FAMILY(registerDwarvenMachineScripts);
    FAMILY(registerDwarvenTurretScripts);
    FAMILY(registerWinterEnemyScripts);
    FAMILY(registerWinterShamanScripts);

    // titans/
    FAMILY(registerEarthTitanScripts);
    FAMILY(registerFireTitanScripts);
    FAMILY(registerTitanSpiritScripts);
    FAMILY(registerWaterTitanScripts);
    FAMILY(registerWeaponArtifactScripts);

    // heroes/
    FAMILY(registerAlchemistScripts);
    FAMILY(registerAntimageScripts);
    FAMILY(registerArachneScripts);
    FAMILY(registerArbalesterScripts);
    FAMILY(registerArcherScripts);
    FAMILY(registerBoomerangScripts);
    FAMILY(registerCanonneerScripts);
    FAMILY(registerDaredevilScripts);
    FAMILY(registerDeerOfIceScripts);
    FAMILY(registerDeerOfThunderScripts);
    FAMILY(registerDemonSpearScripts);
    FAMILY(registerDreamDevourerScripts);
    FAMILY(registerEnergyWarlockScripts);
    FAMILY(registerFattyScripts);
    FAMILY(registerFishScripts);
    FAMILY(registerFloweyScripts);
    FAMILY(registerGluttonScripts);
    FAMILY(registerHero02Scripts);
    FAMILY(registerHero03Scripts);
    FAMILY(registerHero14Scripts);
    FAMILY(registerHero24Scripts);
    FAMILY(registerHero25Scripts);
    FAMILY(registerHero26Scripts);
    FAMILY(registerHero43DayNightScripts);
    FAMILY(registerHero44PetScripts);
    FAMILY(registerHero45Scripts);
    FAMILY(registerHero46Scripts);
    FAMILY(registerHero47Scripts);
    FAMILY(registerHero500MScripts);
    FAMILY(registerHuntressScripts);
    FAMILY(registerJesterScripts);
    FAMILY(registerJudgeScripts);
    FAMILY(registerKnightScripts);
    FAMILY(registerMageScripts);
    FAMILY(registerOctoScripts);
    FAMILY(registerOrionScripts);
    FAMILY(registerPaladinScripts);
    FAMILY(registerPaladinWarriorScripts);
    FAMILY(registerPirateScripts);
    FAMILY(registerPoisonerScripts);
    FAMILY(registerSandPhantomScripts);
    FAMILY(registerScorpioScripts);
    FAMILY(registerShamanScripts);
    FAMILY(registerSharedHeroScripts);
    FAMILY(registerSpearmanScripts);
    FAMILY(registerSpellStealerScripts);
    FAMILY(registerSunPriestScripts);
    FAMILY(registerSunSupportScripts);
    FAMILY(registerTailedScripts);
    FAMILY(registerVampireScripts);
    FAMILY(registerVevizorScripts);
    FAMILY(registerVoidElementalScripts);
}

} // namespace velmora::battle
