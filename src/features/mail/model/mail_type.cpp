/*
 * Creates the shared instance behind each named letter type. The constants go through the same
 * valueOf that PlayerMailEntry calls on a record's type, so a letter that says arena holds the
 * very pointer stored in MailType::ARENA. The comparisons by address in the mail texts, filters
 * and popups rest on that.
 */
#include "features/mail/model/mail_type.h"

#include "base/interned.h"

namespace velmora {

// Asking twice for an alias gives the same pointer, also for an alias that no constant names. Such
// a type still works as a key in a filter's set.
const MailType* MailType::valueOf(std::string_view alias) {
    return interned<MailType>(alias);
}

// These pointers are filled at run time, before which they are null, so initializers of static
// objects in other source files must not count on them. Each string has to equal the alias in the
// letters' records and in the rules that list types; the locale keys are built from it too, so a
// changed spelling detaches a type from its letters and its texts.
const MailType* const MailType::TEST = valueOf("test");
const MailType* const MailType::MASS = valueOf("mass");
const MailType* const MailType::USER = valueOf("user");
const MailType* const MailType::ADMIN = valueOf("admin");
const MailType* const MailType::ARENA = valueOf("arena");
const MailType* const MailType::ARENA_TIER = valueOf("arenaTier");
const MailType* const MailType::TOP = valueOf("top");
const MailType* const MailType::DEFENCE = valueOf("defence");
const MailType* const MailType::GRAND_DEFENCE = valueOf("grandDefence");
const MailType* const MailType::DAILY_GIFT = valueOf("dailyGift");
const MailType* const MailType::MERCENARY_REWARD = valueOf("mercenaryReward");
const MailType* const MailType::ADMIRATION = valueOf("admiration");
const MailType* const MailType::CLAN_ACTIVITY = valueOf("clanActivity");
const MailType* const MailType::RAID_LOOT = valueOf("raidLoot");
const MailType* const MailType::RAID_COMPLETE = valueOf("raidComplete");
const MailType* const MailType::TOWER = valueOf("tower");
const MailType* const MailType::FREEBIE = valueOf("freebie");
const MailType* const MailType::SERVER_MERGE = valueOf("serverMerge");
const MailType* const MailType::FYBER_OFFER = valueOf("fyberOffer");
const MailType* const MailType::FYBER_VIDEO = valueOf("fyberVideo");
const MailType* const MailType::RATE_US_TUTORIAL = valueOf("rateUsTutorial");
const MailType* const MailType::GAME_UPDATE = valueOf("gameUpdate");
const MailType* const MailType::PROMO = valueOf("promo");
const MailType* const MailType::RETENTION_REWARD = valueOf("retentionReward");
const MailType* const MailType::CLAN_GIFT = valueOf("clanGift");
const MailType* const MailType::ADVENTURE_GIFT = valueOf("adventureGift");
const MailType* const MailType::CLAN_DUNGEON_ACTIVITY = valueOf("clanDungeonActivity");
const MailType* const MailType::CLAN_WAR_PROMOTE = valueOf("clanWarPromote");
const MailType* const MailType::CLAN_WAR_DAILY = valueOf("clanWarDaily");
const MailType* const MailType::CLAN_WAR_WEEKLY = valueOf("clanWarWeekly");
const MailType* const MailType::PROMOTE_GIFT = valueOf("promoteGift");
const MailType* const MailType::ARTIFACT_CHEST_LEVEL_UP = valueOf("artifactChestLevelUp");
const MailType* const MailType::FIREWORKS_GIFT = valueOf("fireworksGift");

} // namespace velmora
