/*
 * Turns a battle record sent by the server into something to watch: a run on the battle screen, or
 * a statistics window after an unseen one. The record's type is looked up in a fixed table, whose
 * row gives the name of the battle config and a function that makes the thread. The client step
 * settles type and version first, then finds config and users, and last branches on whether the
 * run is instant. A record that is absent, or whose type has no row, ends in an error message
 * instead.
 */
#include "features/battles/model/replay_commands.h"

#include "base/translate.h"
#include "battle/core/version.h"
#include "features/battles/model/arena_threads.h"
#include "features/battles/model/battle_statistics.h"
#include "features/battles/model/battle_storages.h"
#include "features/battles/model/instant_battle.h"
#include "features/battles/model/mode_threads.h"
#include "features/heroes/model/hero_description.h"
#include "game/data/data_storage.h"
#include "game/player/user_info.h"
#include "game/ui/popups/popup_list.h"

namespace velmora {
namespace {

using Replay = CommandBattleStartReplay;

// Gives the thread classes makers of one and the same signature, so that they fit the table's
// plain function pointer.
template <class Thread>
Ref<BattleThread> threadOf(Ref<BattleExpectant> expectant) {
    return make<Thread>(std::move(expectant));
}

struct ReplayKind {
    std::string_view type;
    std::string_view config;
    Ref<BattleThread> (*create)(Ref<BattleExpectant>);
};

constexpr ReplayKind REPLAY_KINDS[] = {
    {Replay::REPLAY_BATTLE_TYPE_MISSION, "pve", threadOf<ReplayMissionBattleThread>},
    {Replay::REPLAY_BATTLE_TYPE_ROBBER, "pve", threadOf<ReplayMissionBattleThread>},
    {Replay::REPLAY_BATTLE_TYPE_BOSS_1, "boss", threadOf<ReplayMissionBattleThread>},
    {Replay::REPLAY_BATTLE_TYPE_TOWER, "tower", threadOf<ReplayTowerBattleThread>},
    {Replay::REPLAY_BATTLE_TYPE_CLAN_DUNGEON, "tower", threadOf<ReplayTowerBattleThread>},
    {Replay::REPLAY_BATTLE_TYPE_CHALLENGE, "pvp", threadOf<ReplayBattleThread>},
    {Replay::REPLAY_BATTLE_TYPE_ARENA_LEAGUE, "pvp", threadOf<ReplayBattleThread>},
    {Replay::REPLAY_BATTLE_TYPE_ARENA_LEAGUE_QUAL, "pvp", threadOf<ReplayBattleThread>},
    {Replay::REPLAY_BATTLE_TYPE_ARENA, "pvp", threadOf<ReplayBattleThread>},
    {Replay::REPLAY_BATTLE_TYPE_GRAND, "pvp", threadOf<ReplayBattleThread>},
    {Replay::REPLAY_BATTLE_TYPE_TITAN_TOWER, "titan_tower",
     [](Ref<BattleExpectant> expectant) -> Ref<BattleThread> {
         // Written out because this thread takes a second argument, which threadOf does not pass.
         return make<TitanBattleThread>(expectant, true);
     }},
    {Replay::REPLAY_BATTLE_TYPE_TITAN_PVP, "titan_pvp", threadOf<TitanArenaBattleThread>},
    {Replay::REPLAY_BATTLE_TYPE_CHALLENGE_TITAN, "titan_pvp", threadOf<TitanArenaBattleThread>},
    {Replay::REPLAY_BATTLE_TYPE_CLAN_PVP, "clan_pvp", threadOf<ClanWarHeroBattleThread>},
    {Replay::REPLAY_BATTLE_TYPE_CLAN_PVP_TITAN, "titan_clan_pvp", threadOf<ClanWarTitanBattleThread>},
    {Replay::REPLAY_BATTLE_TYPE_GLOBAL_CLAN_PVP, "global_clan_pvp", threadOf<ClanWarHeroBattleThread>},
    {Replay::REPLAY_BATTLE_TYPE_GLOBAL_TITAN_CLAN_PVP, "global_titan_clan_pvp",
     threadOf<ClanWarTitanBattleThread>},
};

// Judges by the first attacker alone. An empty team, or an id for which no unit is found, counts
// as not heroes.
bool isFoughtByHeroes(const Json& record) {
    const std::vector<Json> attackers = record["attackers"].items();
    const UnitDescription* first =
        attackers.empty() ? nullptr : DataStorage::hero().getUnitById(attackers[0]["id"].asInt());
    return first && first->unitType == UnitType::HERO;
}

// Takes the type by value, as a challenge may be renamed: with a titan as first attacker,
// "challenge" becomes "challenge_titan", so the row found gives "titan_pvp" and the titan arena's
// thread in place of "pvp". Null for a type with no row.
const ReplayKind* kindOf(std::string type, const Json& record) {
    if (type == Replay::REPLAY_BATTLE_TYPE_CHALLENGE && !isFoughtByHeroes(record))
        type = Replay::REPLAY_BATTLE_TYPE_CHALLENGE_TITAN;
    for (const ReplayKind& kind : REPLAY_KINDS)
        if (kind.type == type)
            return &kind;
    return nullptr;
}

// Users are keyed by their id as text, hence asString. An id that is not among them gives null.
Ref<UserInfo> userOf(const Json& users, const Json& id) {
    const Json user = users[id.asString()];
    return user.hasValue() ? make<UserInfo>(user) : nullptr;
}

} // namespace

std::vector<std::string_view> ReplayCommandBase::battleTypes() {
    std::vector<std::string_view> types;
    for (const ReplayKind& kind : REPLAY_KINDS)
        types.push_back(kind.type);
    return types;
}

ReplayCommandBase::ReplayCommandBase(std::string request, Json params, int explicitBattleVersion,
                                     std::string explicitBattleType, bool instant)
    : RPCCommandBase(std::move(request), std::move(params)),
      _version(explicitBattleVersion),
      _type(std::move(explicitBattleType)),
      _instant(instant) {}

void ReplayCommandBase::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    Json record = body().has("replay") ? body()["replay"] : body()["battle"];
    // A type given to the constructor wins over the record's, and still passes the challenge check
    // in kindOf.
    const ReplayKind* kind =
        record.hasValue() ? kindOf(_type.empty() ? record["type"].asString() : _type, record) : nullptr;
    if (!kind)
        return PopupList::instance().message(Translate::translate("UI_DIALOG_REPLAY_ERROR"));
    // 0 stands for no override. The version goes in before the record is handed to ofRecord and to
    // the run, so that both are given the same one.
    if (_version != 0)
        record.objectAt("result").set(battle::Version::F_SERVER_VERSION,
                                      Json::object({{battle::Version::F_VERSION, _version}}));

    const battle::BattleConfig& config = DataStorage::battleConfig().ofRecord(record, kind->config);
    const Ref<UserInfo> attacker = userOf(body()["users"], record["userId"]);
    const Ref<UserInfo> defender = userOf(body()["users"], record["typeId"]);
    if (_instant) {
        const auto run = make<BattleInstantPlay>(record, BattlePresets::replay(config, true));
        run->attackerInfo = attacker;
        run->defenderInfo = defender;
        run->signal_hasResult.add(nullptr, [](BattleInstantPlay& played) {
            PopupList::instance().dialog_battle_statistics(
                BattleStatisticsValueObject::createFromInstantReplay(played));
        });
        return run->start();
    }
    const auto expectant = make<BattleExpectant>(&config);
    expectant->setAttacker(attacker)->setDefender(defender);
    kind->create(expectant)->onComplete.addOnce(nullptr, [] { closeBattleScreen(); });
    // Comes last, when the users are set, the thread is made and its end is listened to.
    expectant->setData(record);
}

} // namespace velmora
