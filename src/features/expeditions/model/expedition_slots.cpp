/*
 * Reads the static records of expedition slots and stories into two maps by id, and builds the
 * stories' texts from translation keys. Both init methods have to run before the lookups can find
 * anything.
 */
#include "features/expeditions/model/expedition_slots.h"
#include "base/collections.h"
#include "base/translate.h"

namespace velmora {

// Any type other than the premium one, a missing one included, counts as not premium.
ExpeditionSlotDescription::ExpeditionSlotDescription(const Json& record)
    : id(record["id"].asInt()), isPremium(record["type"].asString() == TYPE_PREMIUM) {
    const Json requirement = record["unlockRequirement"];
    // Zero means "no requirement", and negative levels are raised to it: -1 becomes 0, so the slot
    // asks for no team level.
    unlockTeamLevel = std::max(0, requirement["teamLevel"].asInt());
    unlockVipLevel = std::max(0, requirement["vipLevel"].asInt());
    unlockRequirementSubscription = requirement["subscription"].asBool();
}

ExpeditionStoryDescription::ExpeditionStoryDescription(const Json& record)
    : id(record["id"].asInt()),
      unitId(record["unitId"].asInt()),
      assetScale(record["assetScale"].asNumber(1)),
      slotId(record["slot"].asInt()),
      isHero(record["isHero"].asBool()),
      isValkyrie(record["isValkyrie"].asBool()) {}

std::string ExpeditionStoryDescription::title() const {
    return Translate::translate("LIB_EXPEDITION_STORY_NAME_" + std::to_string(id));
}

std::string ExpeditionStoryDescription::desc_before() const {
    return Translate::translate("LIB_EXPEDITION_STORY_DESC_BEFORE_" + std::to_string(id));
}

std::string ExpeditionStoryDescription::desc_after() const {
    return Translate::translate("LIB_EXPEDITION_STORY_DESC_AFTER_" + std::to_string(id));
}

std::string ExpeditionStoryDescription::location() const {
    // Two keys joined by a comma: story 12 in slot 3 takes the SUB text number 12 and the BASE
    // text number 3, so stories of one slot share the second part.
    return Translate::translate("LIB_EXPEDITION_STORY_LOCATION_NAME_SUB_" + std::to_string(id)) + ", " +
           Translate::translate("LIB_EXPEDITION_STORY_LOCATION_NAME_BASE_" + std::to_string(slotId));
}

void ExpeditionSlotStorage::init(const Json& slots) {
    for (const Json& record : slots.items()) {
        ExpeditionSlotDescription slot(record);
        // A later record with the same id replaces the earlier one. The map isn't cleared first,
        // so a second call adds to what is there.
        _slots.insert_or_assign(slot.id, slot);
    }
}

void ExpeditionSlotStorage::initStories(const Json& stories) {
    for (const Json& record : stories.items()) {
        ExpeditionStoryDescription story(record);
        _stories.insert_or_assign(story.id, story);
    }
}

const ExpeditionSlotDescription* ExpeditionSlotStorage::getById(int id) const {
    return findValue(_slots, id);
}

const ExpeditionStoryDescription* ExpeditionSlotStorage::getStoryById(int id) const {
    return findValue(_stories, id);
}

} // namespace velmora
