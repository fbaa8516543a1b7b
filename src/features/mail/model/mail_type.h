/*
 * Gives letters a type that is compared by pointer yet can be extended by data. A known alias
 * leads to one of the constants, while a new one gets an instance of its own and still has an
 * alias from which its locale keys are built.
 */
#pragma once

#include <string>
#include <string_view>

namespace velmora {

/// A letter's type. There is one instance per alias, so types compare by address.
class MailType {
public:
    /// Makes a type of its own for an alias that is none of the constants below.
    static const MailType* valueOf(std::string_view alias);

    // The constants are set in the source file and are not compile-time values, so code that
    // depends on the type compares them one by one and cannot use a switch.
    static const MailType* const TEST;
    static const MailType* const MASS;
    static const MailType* const USER;
    static const MailType* const ADMIN;
    static const MailType* const ARENA;
    static const MailType* const ARENA_TIER;
    static const MailType* const TOP;
    static const MailType* const DEFENCE;
    static const MailType* const GRAND_DEFENCE;
    static const MailType* const DAILY_GIFT;
    static const MailType* const MERCENARY_REWARD;
    static const MailType* const ADMIRATION;
    static const MailType* const CLAN_ACTIVITY;
    static const MailType* const RAID_LOOT;
    static const MailType* const RAID_COMPLETE;
    static const MailType* const TOWER;
    static const MailType* const FREEBIE;
    static const MailType* const SERVER_MERGE;
    static const MailType* const FYBER_OFFER;
    static const MailType* const FYBER_VIDEO;
    static const MailType* const RATE_US_TUTORIAL;
    static const MailType* const GAME_UPDATE;
    static const MailType* const PROMO;
    static const MailType* const RETENTION_REWARD;
    static const MailType* const CLAN_GIFT;
    static const MailType* const ADVENTURE_GIFT;
    static const MailType* const CLAN_DUNGEON_ACTIVITY;
    static const MailType* const CLAN_WAR_PROMOTE;
    static const MailType* const CLAN_WAR_DAILY;
    static const MailType* const CLAN_WAR_WEEKLY;
    static const MailType* const PROMOTE_GIFT;
    static const MailType* const ARTIFACT_CHEST_LEVEL_UP;
    static const MailType* const FIREWORKS_GIFT;

    // An instance built directly has an address of its own and equals none of the constants, even
    // with the same alias; types are to be obtained through valueOf.
    explicit MailType(std::string alias) : _alias(std::move(alias)) {}

    const std::string& alias() const { return _alias; }
    const std::string& toString() const { return _alias; }

private:
    // Stays as constructed, because the instance is shared by all letters of the type.
    std::string _alias;
};

} // namespace velmora
