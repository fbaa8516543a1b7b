/*
 * Fills a boss's clip with the portrait of the hero that the boss names and with a level text that
 * the caller has already formatted.
 */
#include "features/boss/ui/boss_clips.h"

#include "features/boss/model/boss_description.h"
#include "features/heroes/model/hero_description.h"
#include "game/data/data_storage.h"

namespace velmora {

BossMapScreenBossClipBase::BossMapScreenBossClipBase() = default;

void BossMapScreenBossClipBase::setData(const BossDescription& boss, const std::string& levelText) {
    portrait->setDataDesc(DataStorage::hero().getUnitById(boss.heroId));
    tf_level->setText(levelText);
}

} // namespace velmora
