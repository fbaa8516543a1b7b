#include "game/tutorial/target.h"

#include "base/collections.h"
#include "features/campaign/model/mission_description.h"
#include "features/gear/model/gear_description.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/skill_description.h"
#include "features/quests/model/quest_description.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"

namespace velmora {

void TutorialTarget::setKeysWithVector(std::vector<TutorialKey> keys) {
    std::erase(keys, TutorialKey());
    _validKeys = std::move(keys);
}

bool TutorialTarget::resolves(const TutorialKey& key) const {
    return !key || !_validKeys || contains(*_validKeys, key);
}

const UnitDescription* TutorialTarget::unit() const {
    return get<UnitDescription>();
}

const SkillDescription* TutorialTarget::skill() const {
    return get<SkillDescription>();
}

const QuestDescription* TutorialTarget::quest() const {
    return get<QuestDescription>();
}

const MissionDescription* TutorialTarget::mission() const {
    return get<MissionDescription>();
}

const GearItemDescription* TutorialTarget::gear() const {
    return get<GearItemDescription>();
}

const ConsumableDescription* TutorialTarget::consumable() const {
    return get<ConsumableDescription>();
}

TutorialKey TutorialTargetKeyGetter::getTargetByParams(TutorialNode node, const Json& data) {
    if (node == TutorialNodes::MISSION)
        return DataStorage::mission().getMissionById(data["missionId"].asInt());
    if (node == TutorialNodes::HERO || node == TutorialNodes::HERO_ICON)
        return DataStorage::hero().findHero(data["heroId"].asInt());
    return {};
}

} // namespace velmora
