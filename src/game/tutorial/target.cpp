/*
 * Decides which objects a tutorial step accepts, and finds the object that a node's configuration
 * names. A target filters keys by its list and looks them up by class. Key getters enter
 * themselves in a global map when built with a node and leave it when destroyed, so a getter must
 * live for as long as its node is to be answered.
 */
#include "game/tutorial/target.h"

#include "base/collections.h"
#include "base/global.h"
#include "features/campaign/model/mission_description.h"
#include "features/gear/model/gear_description.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/skill_description.h"
#include "features/playables/model/playables.h"
#include "features/quests/model/quest_description.h"
#include "features/raids/model/raids.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"

namespace velmora {

void TutorialTarget::setKeysWithVector(std::vector<TutorialKey> keys) {
    // Unused slots of setKeys arrive as empty keys; dropping them makes setKeys(hero) a list of
    // one. If nothing remains, the list still counts as given, and resolves then accepts only the
    // empty key.
    std::erase(keys, TutorialKey());
    _validKeys = std::move(keys);
}

bool TutorialTarget::resolves(const TutorialKey& key) const {
    return !key || !_validKeys || contains(*_validKeys, key);
}

// These accessors are defined here because the dynamic_cast behind get needs the complete class,
// which the header only declares.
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

const PlayableDescription* TutorialTarget::playable() const {
    return get<PlayableDescription>();
}

const RaidStageDesc* TutorialTarget::raidStage() const {
    return get<RaidStageDesc>();
}

const GearItemDescription* TutorialTarget::gear() const {
    return get<GearItemDescription>();
}

const ConsumableDescription* TutorialTarget::consumable() const {
    return get<ConsumableDescription>();
}

namespace {

using KeyGetters = std::map<std::pair<std::string_view, int>, const TutorialTargetKeyGetter*>;

// The name is held as a view, so its text must outlive the map entry.
std::pair<std::string_view, int> keyOf(TutorialNode node) {
    return {node.name, node.variant};
}

} // namespace

TutorialTargetKeyGetter::TutorialTargetKeyGetter(TutorialNode node) : _node(node) {
    global<KeyGetters>()[keyOf(node)] = this;
}

// If B replaced A for a node, destroying B erases the entry and A does not come back: the node
// then has no getter.
TutorialTargetKeyGetter::~TutorialTargetKeyGetter() {
    if (!_node)
        return;
    KeyGetters& getters = global<KeyGetters>();
    // A getter made later for the same node stays.
    if (const auto found = getters.find(keyOf(_node)); found != getters.end() && found->second == this)
        getters.erase(found);
}

const TutorialTargetKeyGetter& TutorialTargetKeyGetter::getGetterByNode(TutorialNode node) {
    static const TutorialTargetKeyGetter NONE;
    const KeyGetters& getters = global<KeyGetters>();
    const auto found = getters.find(keyOf(node));
    return found == getters.end() ? NONE : *found->second;
}

TutorialKey TutorialTargetKeyGetter::getTargetByParams(const Json&) const {
    return {};
}

// Without an id the null pointer becomes an empty key, which every target resolves.
TutorialKey TutorialTargetMissionKeyGetter::getTargetByParams(const Json& data) const {
    return data["missionId"] ? DataStorage::mission().getMissionById(data["missionId"].asInt()) : nullptr;
}

TutorialKey TutorialTargetHeroKeyGetter::getTargetByParams(const Json& data) const {
    return data["heroId"] ? DataStorage::hero().findHero(data["heroId"].asInt()) : nullptr;
}

} // namespace velmora
