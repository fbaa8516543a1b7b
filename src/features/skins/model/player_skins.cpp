/*
 * Keeps skin levels by id and the summed stats they give; loading and upgrading both end by
 * rebuilding the sum.
 */
#include "features/skins/model/player_skins.h"

#include "base/collections.h"
#include "features/skins/model/skin_description.h"
#include "game/data/data_storage.h"

namespace velmora {

PlayerHeroSkinData::PlayerHeroSkinData(const Json& levels) {
    for (const auto& [skinId, level] : levels.members())
        _levels[Json(skinId).asInt()] = level.asInt();
    updateStats();
}

int PlayerHeroSkinData::getSkinLevelByID(int skinId) const {
    const int* level = findValue(_levels, skinId);
    return level ? *level : 0;
}

const ResourceListData* PlayerHeroSkinData::nextLevelCost(const SkinDescription& skin) const {
    // A level is also the position of the next one: at level 2 the lookup takes levels[2], the
    // third level's entry.
    const SkinDescriptionLevel* next = entryAt(skin.levels, getSkinLevelByID(skin.id));
    return next ? &next->cost : nullptr;
}

void PlayerHeroSkinData::upgrageSkin(const SkinDescription* skin, int count) {
    if (!skin)
        return;
    int& level = _levels[skin->id];
    // With five levels, a skin at level 4 and a count of 3, this adds min(3, 1) = 1.
    level += std::min(count, skin->maxLevel() - level);
    updateStats();
}

void PlayerHeroSkinData::updateStats() {
    // Bonuses are whole per level, so adding on top of the old sums would count them twice.
    _stats.nullify();
    for (const auto& [skinId, level] : _levels)
        if (const SkinDescription* skin = DataStorage::skin().getById(skinId))
            if (const std::optional<BattleStatValueObject> bonus = skin->getLevelStat(level - 1))
                _stats.addBuff(bonus->ident, bonus->statValue);
}

} // namespace velmora
