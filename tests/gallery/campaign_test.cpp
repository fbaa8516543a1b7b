#include "features/battles/model/battle_results.h"
#include "features/battles/model/battle_thread.h"
#include "features/battles/ui/hud/battle_gui_mediator.h"
#include "features/boss/model/boss_commands.h"
#include "features/campaign/model/mission_commands.h"
#include "features/campaign/ui/defeat.h"
#include "features/campaign/ui/mission_enter.h"
#include "features/campaign/ui/mission_reward.h"
#include "features/campaign/ui/mission_windows.h"
#include "features/campaign/ui/world_map_model.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/playables/model/playables.h"
#include "features/teams/model/team_resolver.h"
#include "features/titans/model/player_titan_data.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

const MissionDescription& mission(int id) {
    return *DataStorage::mission().getMissionById(id);
}

/// A battle of the veteran's five strongest heroes.
Ref<MultiBattleResult> battleOfFive(bool victory) {
    auto result = make<MultiBattleResult>();
    for (const Ref<PlayerHeroEntry>& hero : GameModel::player().heroes->teamGathering->strongest(5))
        result->attackers.push_back(UnitUtils::createEntryValueObject(*hero));
    if (victory)
        result->setVictory(3);
    else
        result->setDefeat(true);
    return result;
}

Ref<MultiBattleResult> battleOfTitans() {
    auto result = make<MultiBattleResult>();
    for (const Ref<PlayerTitanEntry>& titan : GameModel::player().titans->getList())
        if (result->attackers.size() < 5)
            result->attackers.push_back(UnitUtils::createEntryValueObject(*titan));
    result->setDefeat(true);
    return result;
}

void openMission(int id) {
    make<MissionEnterPopupMediator>(GameModel::player(), mission(id))->open();
}

} // namespace

GALLERY(campaign, world_map) {
    make<WorldMapViewMediator>(player())->open();
}

GALLERY(campaign, world_map_first_world) {
    make<WorldMapViewMediator>(player(), WorldMapViewMediatorInitParams::createWithMission(mission(4)))
        ->open();
}

// The boss as the current mission: its skull under the bubble, and the big arrow over it.
GALLERY(campaign, world_map_boss) {
    make<WorldMapViewMediator>(player(), WorldMapViewMediatorInitParams::createWithMission(mission(10)))
        ->open();
}

// A chain quest whose mission is on the map: its panel at the bottom left, and its mark on the mission.
ARRANGED_GALLERY(campaign, world_map_quest) {
    arrange([](sandbox::Call& call) {
        call.player.objectAt("missions").remove(4);
        for (int quest = 201; quest <= 203; ++quest)
            call.player.objectAt("questsDone").set(quest, true);
    });
    make<WorldMapViewMediator>(player(), WorldMapViewMediatorInitParams::createWithMission(mission(4)))
        ->open();
}

GALLERY(campaign, mission) {
    openMission(9);
}

ARRANGED_GALLERY(campaign, mission_elite) {
    arrange([](sandbox::Call& call) { call.player["missions"][27].set("triesSpent", 3); });
    openMission(27);
}

// An elite mission short of three stars tells its tries and that raids wait for the third star.
ARRANGED_GALLERY(campaign, mission_elite_two_stars) {
    arrange([](sandbox::Call& call) { call.player["missions"][27].set("stars", 2); });
    openMission(27);
}

GALLERY(campaign, mission_not_won) {
    openMission(40);
}

// Lost once: the tries of the day, and the hint that raids wait for three stars.
ARRANGED_GALLERY(campaign, mission_lost) {
    arrange([](sandbox::Call& call) {
        call.player.objectAt("missions").set(40, Json::object({{"id", 40}, {"stars", 0}}));
    });
    openMission(40);
}

GALLERY(campaign, mission_team) {
    make<MissionGatherPopupMediator>(player(), mission(39))->open();
}

GALLERY(campaign, raid_rewards) {
    // Until the run's row and the raid's own have come in, and their rewards have flown.
    showTimeMs = 5000;
    openMission(9);
    tap("button_raid");
}

// Ten raids at once: a list of ten rows and the bonus, longer than the window.
GALLERY(campaign, raid_rewards_ten) {
    showTimeMs = 12000;
    openMission(9);
    tap("button_raid_multi");
}

ARRANGED_GALLERY(campaign, elite_tries) {
    arrange([](sandbox::Call& call) { call.player["missions"][27].set("triesSpent", 3); });
    make<EliteMissionTriesRefillPopupMediator>(*player().missions->eliteMissionGetById(27))->open();
}

/// A victory at rest: its rewards have flown, and the heroes' bars have filled. Each hero's "Level up!" rises
/// and fades as his bar fills, one after another, so in the middle of it they stand at different heights.
class VictoryGallery : public Gallery {
protected:
    // The stars come 400 ms apart, the five heroes' bars then start 500 ms apart and fill in 0.6 s, and the
    // last "Level up!" fades 1.6 s after that, at 5.4 s.
    VictoryGallery() { showTimeMs = 6000; }

    /// The veteran's five, who gain 860 experience each.
    void openVictory(std::string_view reward) {
        auto result = make<MissionBattleResultValueObject>(battleOfFive(true));
        Json all = Json::parse(reward);
        all.set("heroXp", Json::object({{"1", 860}, {"2", 860}, {"3", 860}, {"4", 860}, {"5", 860}}));
        result->reward = RewardData(all);
        make<MissionRewardPopupMediator>(player(), result)->open();
    }
};

#define VICTORY_GALLERY(window) GALLERY_OF(VictoryGallery, campaign, window, BeforeShow)

VICTORY_GALLERY(victory) {
    auto result = make<MissionBattleResultValueObject>(battleOfFive(true));
    result->reward = RewardData(Json::parse(R"({"gold": 1460, "experience": 36, "gear": {"20": 1, "23": 2},
        "fragmentHero": {"11": 5}, "heroXp": {"1": 460, "2": 460, "3": 460, "4": 460, "5": 460}})"));
    auto victory = make<MissionRewardPopupMediator>(player(), result);
    // With the icon of the playable that the victory brought.
    victory->setPlayable(core().playable->model().getPlayableByMissionId(5));
    victory->open();
}

// Won on Auto by the team that the mission's gathering offers, as a player wins it: the row of heroes stands
// as the gathering showed them.
VICTORY_GALLERY(victory_played) {
    BattleGuiMediator::enableTestSpeedUp().setValue(true);
    openMission(9);
    tap("button_start");
    tap("button_start");
    waitUntil(isBattleShown);
    rest();
    tap("button_auto");
    waitUntil([] { return topWindowName() == "MissionRewardPopup"; }, 900000);
}

// A first win of a late mission brings six pieces of gear besides the gold, the experience and the hero's
// stones.
VICTORY_GALLERY(victory_first_win) {
    openVictory(R"({"gold": 4120, "experience": 60, "fragmentHero": {"11": 5},
        "gear": {"20": 1, "21": 1, "22": 1, "23": 2, "24": 1, "25": 1}})");
}

// The row of rewards at four, eight and twelve items, the most that it holds whole.
VICTORY_GALLERY(victory_four_rewards) {
    openVictory(R"({"gold": 4120, "experience": 60, "gear": {"20": 1}, "fragmentHero": {"11": 5}})");
}

VICTORY_GALLERY(victory_eight_rewards) {
    openVictory(R"({"gold": 4120, "experience": 60, "fragmentHero": {"11": 5},
        "gear": {"20": 1, "21": 1, "22": 1, "23": 2, "24": 1}})");
}

VICTORY_GALLERY(victory_twelve_rewards) {
    openVictory(R"({"gold": 4120, "experience": 60, "fragmentHero": {"11": 5}, "gear": {"20": 1, "21": 1,
        "22": 1, "23": 2, "24": 1, "25": 1, "26": 1, "27": 1, "28": 1}})");
}

GALLERY(campaign, defeat) {
    make<MissionDefeatPopupMediator>(player(), make<MissionBattleResultValueObject>(battleOfFive(false)))
        ->open();
}

// Without gold no hero can take most upgrades, and those cards name the hero whose window they open.
ARRANGED_GALLERY(campaign, defeat_without_gold) {
    arrange([](sandbox::Call& call) { call.player.set("gold", 0); });
    make<MissionDefeatPopupMediator>(player(), make<MissionBattleResultValueObject>(battleOfFive(false)))
        ->open();
}

// After an arena battle the window offers the arena's community page.
GALLERY(campaign, arena_defeat) {
    auto result = make<ArenaBattleResultValueObject>();
    result->result = battleOfFive(false);
    make<MissionDefeatPopupMediator>(player(), result)->open();
}

// After a boss battle it offers the outland's page, whose three links take more of the bar than the arena's
// two.
GALLERY(campaign, boss_defeat) {
    make<MissionDefeatPopupMediator>(player(), make<BossBattleResultValueObject>(battleOfFive(false), 30))
        ->open();
}

GALLERY(campaign, titan_defeat) {
    make<MissionDefeatPopupMediator>(player(), make<MissionBattleResultValueObject>(battleOfTitans()))
        ->open();
}

} // namespace velmora::test
