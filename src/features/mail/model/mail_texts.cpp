/*
 * Turns a letter into the title and the text that the player reads. Unless the letter brings words
 * of its own, each is built from a wording, which is a variant of the locale key plus the
 * arguments for that key, and keyOf joins the variant with the letter's type. Clan war and
 * fireworks letters pick the variant with the same helpers for title and text, so the two agree
 * about a win or a change of league. An ident or a message in the letter takes precedence by
 * different rules in the title and in the text.
 */
#include "features/mail/model/mail_texts.h"

#include "base/strings.h"
#include "base/translate.h"
#include "features/boss/model/boss_description.h"
#include "features/clan_war/model/local_war_description.h"
#include "features/heroes/model/hero_description.h"
#include "features/mail/model/player_mail.h"
#include "features/raids/model/raids_manager.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/player/user_info.h"
#include "game/ui/text/markup.h"

namespace velmora::PlayerMailEntryTranslation {

namespace {

// promotedColor and promotedHero end with this colour's code, so that the words after the inserted
// name do not keep the name's colour.
constexpr uint32_t TEXT_COLOR = 16573879;
constexpr uint32_t NAME_COLOR = 16645626;

/// The key's case and the arguments of its text.
struct Wording {
    std::string variant = "default";
    std::vector<std::string> arguments;
};

// The variant is upper-cased like the alias, while the part goes in as given: type clanWarDaily,
// variant victory and part TITLE make LIB_MAIL_TYPE_CLANWARDAILY_VICTORY_TITLE. A new variant or
// alias therefore needs locale entries under the key that it yields.
std::string keyOf(const PlayerMailEntry& letter, const std::string& variant, std::string_view part) {
    return concat("LIB_MAIL_TYPE_", toUpper(letter.type()->alias()), "_", toUpper(variant), "_", part);
}

std::string translated(const std::string& key, const std::vector<std::string>& arguments) {
    return arguments.empty() ? Translate::translate(key) : Translate::translateArgs(key, arguments);
}

// A missing parameter and an empty string count as the same, so an empty ident does not displace
// the wording chosen by type.
bool isSet(const Json& value) {
    return value.hasValue() && !value.asString().empty();
}

std::string param(const PlayerMailEntry& letter, std::string_view key) {
    return letter.params()[key].asString();
}

/// A clan's title is typed by its leader, and may hold any character: its carets show and open no markup.
std::string clanTitle(const PlayerMailEntry& letter) {
    return escapeMarkup(param(letter, "clanTitle"));
}

/// The boss of the letter's raid stage; empty for a stage that the static data lacks.
std::string raidBossName(const PlayerMailEntry& letter) {
    // The stage is tested before its boss is read; a hero id without a unit gives an empty name as
    // well.
    const RaidStageDesc* stage =
        core().raids->lib().getStage(RaidStageId::valueOf(letter.params()["stage"].asInt()));
    const UnitDescription* unit = stage ? DataStorage::hero().getUnitById(stage->boss->heroId) : nullptr;
    return unit ? unit->name() : std::string();
}

std::string senderName(const PlayerMailEntry& letter) {
    return letter.user() ? letter.user()->nickname() : std::string();
}

std::string leagueName(int id) {
    const ClanWarLeagueDescription* league = DataStorage::clanWar().getLeagueById(id);
    return league ? league->name() : std::string();
}

// A smaller number is the higher league: a move from 3 to 2 gives up_league_2, and one from 2 to 3
// gives down_league_3. The number in the variant is the league that the clan is in now.
std::string clanWarPromoteVariant(const Json& params) {
    const int current = params["currentLeague"].asInt();
    return concat(params["oldLeague"].asInt() > current ? "up_league_" : "down_league_", current);
}

// The champion flag matters only for a win. A result that is neither win nor lose reads as a draw.
std::string clanWarDailyVariant(const Json& params) {
    const std::string result = params["result"].asString();
    if (result == "win")
        return params["isChampion"].asBool() ? "champion_victory" : "victory";
    return result == "lose" ? "defeat" : "draw";
}

// The nickname is passed even when it is empty, which keeps the clan title in second place:
// clan_only gets an empty string and then the title.
Wording fireworks(const PlayerMailEntry& letter) {
    const bool nickname = isSet(letter.params()["nickname"]);
    const bool clan = isSet(letter.params()["clanTitle"]);
    Wording wording{nickname && clan ? "clan"
                    : clan           ? "clan_only"
                    : nickname       ? "default"
                                     : "anonymous",
                    {param(letter, "nickname")}};
    if (clan)
        wording.arguments.push_back(clanTitle(letter));
    return wording;
}

// The name stands between two colour codes, its own and that of the text around it. An id that the
// static data lacks gives an empty argument.
std::string promotedColor(const PlayerMailEntry& letter) {
    const HeroColor* color = DataStorage::enums().getById_HeroColor(letter.params()["toColor"].asInt());
    if (!color)
        return {};
    return concat(ColorUtils::hexToRGBFormat(color->textColor), color->fullName(),
                  ColorUtils::hexToRGBFormat(TEXT_COLOR));
}

std::string promotedHero(const PlayerMailEntry& letter) {
    const HeroDescription* hero = DataStorage::hero().findHero(letter.params()["hero"].asInt());
    return concat(ColorUtils::hexToRGBFormat(NAME_COLOR), hero ? hero->name() : std::string(),
                  ColorUtils::hexToRGBFormat(TEXT_COLOR));
}

// An empty initializer means the variant default without arguments. Whether a wording has
// arguments also decides in translateTitle if titleIdent is looked at, so giving a type its first
// argument here takes that override away from it.
Wording titleOf(const PlayerMailEntry& letter) {
    const MailType* type = letter.type();
    const Json& params = letter.params();
    if (type == MailType::ARENA_TIER)
        return {"default", {param(letter, "tier")}};
    if (type == MailType::CLAN_WAR_PROMOTE)
        return {clanWarPromoteVariant(params), {}};
    if (type == MailType::CLAN_WAR_DAILY)
        return {clanWarDailyVariant(params), {}};
    if (type == MailType::FIREWORKS_GIFT)
        return fireworks(letter);
    return {};
}

// Both numbers are places, where the larger one is worse. With arena 12 and grand 50 the variant
// is arena_w_grand_2; with grand 5, or with equal places, it is arena_w_grand_1. A grand of 0
// means that there is no such place, and the text names the arena alone.
Wording topText(const PlayerMailEntry& letter) {
    const int grand = letter.params()["grand"].asInt();
    if (grand == 0)
        return {"default", {param(letter, "arena")}};
    const bool behind = grand > letter.params()["arena"].asInt();
    return {behind ? "arena_w_grand_2" : "arena_w_grand_1", {param(letter, "arena"), param(letter, "grand")}};
}

Wording textOf(const PlayerMailEntry& letter) {
    const MailType* type = letter.type();
    const Json& params = letter.params();
    if (type == MailType::ARENA)
        return {"default", {param(letter, "lastBest"), param(letter, "best")}};
    if (type == MailType::ARENA_TIER)
        return {"default", {param(letter, "tier")}};
    if (type == MailType::TOP)
        return topText(letter);
    if (type == MailType::DAILY_GIFT || type == MailType::ADVENTURE_GIFT)
        return {"default", {senderName(letter)}};
    if (type == MailType::CLAN_ACTIVITY || type == MailType::CLAN_DUNGEON_ACTIVITY)
        return {"default", {param(letter, "points")}};
    if (type == MailType::RAID_COMPLETE)
        return {"default", {clanTitle(letter), raidBossName(letter)}};
    if (type == MailType::PROMOTE_GIFT)
        return {"default", {promotedColor(letter), promotedHero(letter)}};
    if (type == MailType::ARTIFACT_CHEST_LEVEL_UP)
        return {"default", {param(letter, "nickname"), param(letter, "level")}};
    if (type == MailType::CLAN_WAR_PROMOTE) {
        // The text, unlike the title, also states how many champions the new league allows; an
        // unknown league gives 0.
        const ClanWarLeagueDescription* league =
            DataStorage::clanWar().getLeagueById(params["currentLeague"].asInt());
        return {clanWarPromoteVariant(params), {toText(league ? league->maxChampions : 0)}};
    }
    if (type == MailType::CLAN_WAR_DAILY)
        return {clanWarDailyVariant(params), {}};
    if (type == MailType::CLAN_WAR_WEEKLY)
        return {"default",
                {leagueName(params["league"].asInt()), param(letter, "position"), param(letter, "division")}};
    if (type == MailType::FIREWORKS_GIFT)
        return fireworks(letter);
    // A type without a branch above, including one made for an unknown alias, uses its default key
    // with no arguments.
    return {};
}

} // namespace

// A wording with arguments wins over titleIdent, since the ident is translated without any. A
// titleIdent does win over a variant that has no arguments, such as up_league_2.
std::string translateTitle(const PlayerMailEntry& letter) {
    const Wording wording = titleOf(letter);
    const std::string key = keyOf(letter, wording.variant, "TITLE");
    if (!wording.arguments.empty())
        return translated(key, wording.arguments);
    if (isSet(letter.params()["titleIdent"]))
        return Translate::translate(param(letter, "titleIdent"));
    return Translate::translate(key);
}

// Here the letter's own words come first: textIdent, then the message exactly as it arrived, and
// only then the wording by type. The message is not looked up in the locale.
std::string translateText(const PlayerMailEntry& letter) {
    if (isSet(letter.params()["textIdent"]))
        return Translate::translate(param(letter, "textIdent"));
    if (!letter.message().empty())
        return letter.message();
    const Wording wording = textOf(letter);
    return translated(keyOf(letter, wording.variant, "TEXT"), wording.arguments);
}

} // namespace velmora::PlayerMailEntryTranslation
