#pragma once

#include "sandbox/call.h"

#include <optional>
#include <string>

namespace velmora::sandbox {

// A clan is a document of kind "clan": the clan object, with user ids for "members". A member's own document
// has "clanId", "clanRole", "clanTitle", "clanIcon" and their figures, "clanStat"; of these, only the day's
// caps in "clanStat" stay once he has left.

/// The codes of a member's "clanRole", as the clans' rules number the roles.
constexpr int MEMBER = 2;
constexpr int OFFICER = 3;
constexpr int WARLORD = 4;
constexpr int LEADER = 255;

/// The player's clan; absent outside one.
Json ownClan(Call& call);
/// The player's clan; outside one, the call is answered softly that he is no longer in a clan.
Json requireClan(Call& call);
/// Answers the call softly unless the player's role has the right, such as "permission_dismiss_member";
/// refuses it outright when no role below the lead has it, as no one but the leader takes the lead from him.
void requireRight(const Call& call, std::string_view permission);
/// Whether the user is one of the sandbox's own characters, whom no one plays (a clan's companion, a rival
/// clan's member): such a user has "hoursAway", how long ago he was last in the game.
bool isCompanion(const Json& user);
/// The sandbox's characters lead the clan, and no player of it holds the right to name champions: its leader
/// names the player into the war's list of champions under `list`, such as "warriors", while it holds fewer
/// than `most`. Answers whether he was named now, so that the war tells its members.
bool charactersLeaderNamesThePlayer(Call& call, Json clan, std::string_view list, int most);
/// A clan of the sandbox's own, on the player's server, with no members yet: the fields given (its title,
/// icon and the rest) over those of a new clan.
Json newClan(Call& call, const Json& fields);
/// Makes a user, the player or another, a member; one who joins by his own call comes in at `joined`, which
/// the clan keeps for what it reckons of a time before (`wasMemberAt`). The sandbox's characters, founded
/// with their clans, come in without it, as members from the start.
void enrol(Json clan, Json user, int role, std::optional<int64_t> joined = std::nullopt);
/// Whether a member of the clan was in it already at `time`: one whose joining the clan does not keep, a
/// character or a member of a clan saved before it kept them, counts as in it from the start.
bool wasMemberAt(const Json& clan, const std::string& userId, int64_t time);
/// The answer of "clanGetInfo" about the player's own clan, with the player's own figures.
Json clanInfo(Call& call, const Json& clan);
/// Counts points for the player and their clan; outside a clan they are lost.
void addClanActivity(Call& call, int activity, int dungeonActivity);
/// The sandbox's characters of the clan play its day up to `time`: each one's points of that day come to him
/// and to the clan, in place of those of an earlier day that he kept, and the thresholds that the clan's
/// points pass give their gifts. Those who have played into a later day keep it.
void playCompanionsDay(Call& call, Json clan, int64_t time);
/// A member's activity, or titanite, over the clan's period of top activity: the rule's "topPeriod" days up
/// to today. The sandbox's characters keep one figure for the period's earlier days, and add today's.
int periodActivity(Call& call, const Json& user, bool dungeon);
/// Of each clan of the player's server, its id and the members `keys` only: a crowded server has hundreds,
/// and its lists need a few figures of each, then the whole of those that they show.
std::vector<Json> clansOfServer(Call& call, std::vector<std::string> keys);
/// The sum of `periodActivity` over each clan's members, in the clans' order. The clans' lists and ratings
/// sum it for every clan of the server, so it reads of each member only what that needs, and of all of them
/// in one look.
std::vector<int> clansPeriodActivity(Call& call, const std::vector<Json>& clans, bool dungeon);
/// Takes a member out of their clan, as `byUserId` did, and tells the members.
void dismissFromClan(Call& call, Json clan, const std::string& userId, const std::string& byUserId);
/// Whether the user has gone from the clan: he is no member of it now, and its log tells that he left it or
/// was dismissed from it. Where he is now does not matter, as one who leaves may join another clan at once.
bool leftFrom(const Json& clan, const std::string& userId);
/// Gives a member of a clan that role, as its leader did, and tells the members.
void giveClanRole(Call& call, const std::string& userId, int role);
/// Ends the clan, as its leader `byUserId` did. The client knows no push of its own for it: each member is
/// told he has been dismissed by the leader, and the leader last, as one who left.
void disbandClan(Call& call, Json clan, const std::string& byUserId);
/// The sandbox's clan of that title on the player's server; absent if there is none.
Json clanTitled(Call& call, std::string_view title);
/// The title, or the first of it numbered from 2 that no clan of the player's server has: the sandbox refuses
/// a title that is taken, and its own clans keep to that too.
std::string freeTitle(Call& call, const std::string& title);
/// The flag of a clan of the sandbox's own, from its colours, pattern, symbol colour and symbol, in that
/// order.
Json sampleFlag(const int (&parts)[5]);
/// The clan's flag becomes the icon: every member carries it, and hears of it.
void setClanIcon(Call& call, Json clan, const Json& icon);
/// Sends the push to every member of the clan, the player included.
void pushToMembers(Call& call, const Json& clan, const std::string& type, const Json& body);
/// Whether the clans' role table gives the user's role the right, such as "permission_announcement". What
/// a member may do is read there; only who outranks whom goes by the roles' codes.
bool roleAllows(const Call& call, const Json& user, std::string_view permission);
/// The right of a role to name the clan's champions in a war and to place the others' teams.
constexpr const char* NAME_CHAMPIONS = "permission_edit_champion_status";

// The calendar of the clan wars, on the server's clock: a war every day from the hour of the rule's
// "startHour" to the end of the day.

/// The midnight that begins the day of `time`.
int64_t dayStart(int64_t time);
/// When today's war of the rule starts, passed or not.
int64_t todayWarStart(Call& call, std::string_view ruleName);
/// When the next war of the rule starts: today's while it is still to come, else tomorrow's.
int64_t nextWarStart(Call& call, std::string_view ruleName);

} // namespace velmora::sandbox
