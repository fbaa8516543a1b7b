#include "base/blanks.h"
#include "base/collections.h"
#include "base/strings.h"
#include "base/text_pattern.h"
#include "sandbox/content.h"
#include "sandbox/economy.h"
#include "sandbox/registry.h"

#include <cmath>
#include <cstdint>
#include <map>

namespace velmora::sandbox {

namespace {

constexpr int FLAG_NICKNAME_SET = 4;

/// The veterans' names, given in turn on each server: two veterans who meet, as clanmates or rivals, can tell
/// themselves apart. Past the list the names come round again, numbered from 2.
constexpr const char* VETERAN_NAMES[] = {"Stormwarden", "Dawnstrider", "Cinderhelm", "Frostquill",
                                         "Ravenmark",   "Sunhallow",   "Briarcrest", "Wavesinger"};

std::string veteranName(Call& call) {
    const int n = call.nextId(concat("veteranName:", call.player["serverId"].asString())) - 1;
    const int count = static_cast<int>(std::size(VETERAN_NAMES));
    const std::string name = VETERAN_NAMES[n % count];
    return n < count ? name : concat(name, " ", n / count + 1);
}

void startProfile(Call& call, Profile profile) {
    call.player.merge(Json::object({{"level", 1},
                                    {"experience", 0},
                                    {"gold", 3000},
                                    {"starMoney", 100},
                                    {"vipPoints", 0},
                                    {"flags", 0},
                                    {"avatarId", 1},
                                    {"borderId", 0},
                                    {"useEnergyBuyLimit", true},
                                    {"avatars", Json::array({1, 2, 3, 4})}}));
    if (profile == Profile::New) {
        // Three stars unlock raids, and a raid at VIP 0 costs a ticket: a new player starts with a few.
        grant(call, Json::parse(R"({"consumable": {"10": 10}})"));
        return;
    }
    call.player.merge(Json::object({{"name", veteranName(call)},
                                    {"level", 60},
                                    {"experience", 900},
                                    {"gold", 5000000},
                                    {"starMoney", 25000},
                                    {"vipPoints", 1200},
                                    {"flags", FLAG_NICKNAME_SET},
                                    {"avatarId", 6},
                                    {"renames", 1}}));
    // The veteran has every avatar that the team levels on the way to his own give.
    Json earned = Json::object();
    for (const Json& row : call.lib()["level"]["teamDelta"].items())
        if (row["level"].asInt() <= call.player["level"].asInt())
            for (const std::string& avatar : row["reward"]["avatar"].keys())
                earned.set(avatar, 1);
    grant(call, Json::object({{"avatar", earned}, {"border", Json::parse(R"({"1": 1})")}}));
}

Json userGetInfo(Call& call) {
    Json user = userSummary(call.player);
    for (const char* key : {"timeZone", "gold", "starMoney", "vipPoints", "flags", "useEnergyBuyLimit"})
        user.set(key, call.player[key]);
    return user.set("refillable", Refillable::all(call)).set("nextDayTs", call.nextDayTs());
}

Json userGetInfoByIds(Call& call) {
    Json users = Json::array();
    for (const std::string& id : call.arg("ids").asStrings())
        if (const Json user = call.document("user", id); !user.empty())
            users.push(userSummary(user));
    return users;
}

Json setName(Call& call) {
    const Json rule = call.rule("nicknameUpdate");
    const std::string name = call.textArg("name");
    // The rename window never offers the name the player has; taken, it would cost a rename for nothing.
    require(name != call.player["name"].asString(), "InvalidArgument", "the player has that name already");
    // Counted as the rename window counts it, so that the two never disagree on a name.
    const int length = static_cast<int>(utf16Length(name));
    require(length >= rule["minLength"].asInt() && length <= rule["maxLength"].asInt(), "InvalidArgument",
            "the name is too short or too long");
    require(!TextPattern(rule["regexp"].asString()).finds(toLower(name)), "InvalidArgument",
            "the name holds a character that names may not");
    require(!isAllBlank(name), "InvalidArgument", "the name is blank");
    require(!hasBlankAtAnEnd(name), "InvalidArgument", "the name begins or ends with a blank");
    // Bots and system senders are named by a text's key, and every client shows such a name as that text: a
    // player so named would speak as the game, with a text of any length.
    require(!call.content().isTextKey(name), "InvalidArgument", "the name is reserved");

    const int renames = call.player["renames"].asInt() + 1;
    if (renames > rule["freeAttempts"].asInt())
        charge(call, rule["cost"]);
    if (renames >= rule["freeAttempts"].asInt())
        Refillable(call, rule["cooldown"].asInt()).spend(1);
    call.player.set("name", name).set("renames", renames);
    call.player.set("flags", call.player["flags"].asInt() | FLAG_NICKNAME_SET);
    return renames;
}

Json userSetAvatar(Call& call) {
    const int id = call.intArg("avatarId");
    require(contains(call.player["avatars"].asInts(), id), "NotAvailable", "the avatar is locked");
    call.player.set("avatarId", id);
    return {};
}

Json userSetBorder(Call& call) {
    const int id = call.intArg("borderId");
    require(id == 0 || owned(call, "border", id) > 0, "NotAvailable", "the border is not owned");
    call.player.set("borderId", id);
    return {};
}

Json setTimeZone(Call& call) {
    const int zone = call.timeZoneArg();
    // The date of the day he last took, by the zone he took it in.
    const int64_t dateTaken = call.localTime(call.player["dayEnd"].asInt64() - DAY) / DAY;
    call.player.set("timeZone", zone);
    // His day turns next into the date after that one, as it begins in the new zone: at once where it has
    // begun, as after a move east across midnight. A move west back across midnight finds a date before the
    // one taken and waits the longer for it, so that no date turns twice.
    call.player.set("dayEnd", (dateTaken + 1) * DAY - zone * HOUR);
    return {};
}

/// A notification's switch is a Boolean, and only a kind that the player may choose has one.
void checkNotificationSwitch(const Call& call, const std::string& key, const Json& value) {
    const std::string ident = key.substr(std::string_view("push.").size());
    const Json kind = findRecord(call.lib()["notification"], "ident", ident);
    require(kind["isCustomizable"].asNumber() == 1, "InvalidArgument", "no such notification switch");
    require(value.isBool(), "InvalidArgument", "a notification switch is on or off");
}

enum class SettingType { Flag, Number, WholeNumber, Text };

/// The settings that a player keeps with the account, and what each holds.
SettingType settingType(const std::string& key) {
    static const std::map<std::string, SettingType, std::less<>> types = {
        {"sounds", SettingType::Flag},
        {"music", SettingType::Flag},
        {"screenShake", SettingType::Number},
        {"skillDetails", SettingType::Flag},
        {"soundsVolume", SettingType::Number},
        {"musicVolume", SettingType::Number},
        {"gdprAccepted", SettingType::Flag},
        {"skinShopSavedSkin", SettingType::WholeNumber},
        {"gmAnnouncements", SettingType::Flag},
        {"receivedBonusCodes", SettingType::Text},
        {"newsFeedData", SettingType::Text},
        // Whether each overlay tutorial was shown.
        {"clanWarStartScreen", SettingType::Flag},
        {"clanWarPlanScreen", SettingType::Flag},
        {"clanWarAttackScreen", SettingType::Flag},
        {"zeppelinPopup", SettingType::Flag},
        {"arenaMainPopup", SettingType::Flag},
    };
    const auto found = types.find(key);
    require(found != types.end(), "InvalidArgument", "no such setting");
    return found->second;
}

bool holds(SettingType type, const Json& value) {
    switch (type) {
    case SettingType::Flag: return value.isBool();
    case SettingType::Number: return value.isNumber();
    case SettingType::WholeNumber:
        return value.isNumber() && value.asNumber() >= 0 && value.asNumber() <= UINT32_MAX &&
               value.asNumber() == std::floor(value.asNumber());
    case SettingType::Text: return value.isString();
    }
    return false;
}

/// A setting the client does not know, or one of the wrong kind, would be handed back at every login.
void checkSetting(const Call& call, const std::string& key, const Json& value) {
    if (key.starts_with("push."))
        return checkNotificationSwitch(call, key, value);
    require(holds(settingType(key), value), "InvalidArgument", "the setting holds another kind of value");
}

Json settingsSet(Call& call) {
    for (const auto& [key, value] : call.args.members())
        checkSetting(call, key, value);
    call.player.objectAt("settings").merge(call.args);
    return {};
}

} // namespace

void registerProfile(Registry& registry) {
    registry.profile(startProfile);
    registry.on("userGetInfo", userGetInfo);
    registry.on("userGetInfoByIds", userGetInfoByIds);
    registry.on("userGetAvailableAvatars", [](Call& call) { return call.player["avatars"]; });
    registry.on("getNameChangedCount", [](Call& call) { return Json(call.player["renames"].asInt()); });
    registry.on("setName", setName);
    registry.on("userSetAvatar", userSetAvatar);
    registry.on("userSetBorder", userSetBorder);
    registry.on("setTimeZone", setTimeZone);
    registry.on("settingsGetAll", [](Call& call) { return call.player.objectAt("settings"); });
    registry.on("settingsSet", settingsSet);
}

} // namespace velmora::sandbox
