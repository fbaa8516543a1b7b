/*
 * Tests the models behind a battle, from the controller's switches to the statistics shown
 * afterwards and the sandbox's verdict on a result. Many tests follow one path: a record is made
 * by the sandbox, an instant play or a battle thread runs it, and statistics are built from its
 * result. A record from foughtRecord belongs to a battle already fought and is replayed, while one
 * from issueRecord is still open and can be judged afterwards. Other tests work on the controller,
 * the battle configuration or the factory for test battles alone. Handlers are connected before
 * the step that they listen to, since instant runs finish inside start.
 */
#include "base/formatters.h"
#include "base/logger.h"
#include "battle/headless/headless_battle.h"
#include "features/artifacts/model/titan_artifact_description.h"
#include "features/battles/model/battle_data_factory.h"
#include "features/battles/model/battle_statistics.h"
#include "features/battles/model/battle_storages.h"
#include "features/battles/model/instant_battle.h"
#include "features/battles/model/invalid_battle.h"
#include "features/battles/ui/battle_controller.h"
#include "features/battles/ui/scene/battle_asset.h"
#include "features/battles/ui/scene/battle_sounds.h"
#include "features/heroes/model/unit_value_object.h"
#include "game/assets/popup_theme.h"
#include "game/config/player_settings.h"
#include "game/core/critical_error.h"
#include "game/data/data_storage.h"
#include "game/player/player.h"
#include "game/ui/popups/popup_list.h"
#include "sandbox/battles.h"
#include "sandbox/units.h"
#include "support/client/battle_fixture.h"

namespace velmora::test {
namespace {

// Adds nothing of its own and does not log in, because some tests have to arrange the player on
// the server before the login.
class BattleModels : public GameTest {
protected:
};

TEST_F(BattleModels, TogglesBetweenWavesReachTheNextAsOneAtMost) {
    login(Profile::Veteran);
    const auto controller = make<BattleController>(BattlePresetsFactory::tower(), *player().settings);
    for (const int toggles : {2, 1, 3}) {
        int sent = 0;
        // Stopped first, as between two waves, so that the toggles are gathered instead of being
        // sent one by one.
        controller->stop();
        controller->signal_auto.add(this, [&] { ++sent; });
        for (int i = 0; i < toggles; ++i)
            controller->action_toggleAutoBattle();
        controller->start();
        // Two toggles cancel out and nothing is sent; one or three leave a single change to send.
        EXPECT_EQ(sent, toggles % 2);
    }
}

TEST_F(BattleModels, ThePauseLastsUntilItsLastHolderLetsGo) {
    login(Profile::Veteran);
    const auto controller = make<BattleController>(BattlePresetsFactory::arena(), *player().settings);
    std::vector<bool> announced;
    controller->battleSettings().onPause.signal_update.add(this, [&](bool on) { announced.push_back(on); });
    controller->pause(this);
    controller->action_pause(&announced);
    // Both pauses are in force at this point, so time stands still.
    EXPECT_EQ(controller->timeScale(), 0);
    controller->play(this);
    // The handler was connected before the first pause, so the list covers the whole sequence:
    // neither call to pause was announced, and there was one single false.
    EXPECT_THAT(announced, testing::ElementsAre(false));
    // Each call moves one step on through the speeds. A scale other than 0 also shows that the
    // pause is really over.
    for (const double scale : {6.0, 0.375, 1.5}) {
        controller->action_toggleSpeed();
        EXPECT_EQ(controller->timeScale(), scale);
    }
}

TEST_F(BattleModels, TheSoundsFollowThePlayersSettingsThroughTheSettingsModel) {
    login(Profile::Veteran);
    PlayerSettingsData& settings = *player().settings;
    const auto controller = make<BattleController>(BattlePresetsFactory::arena(), settings);
    const BattleSettingsModel& model = controller->battleSettings();
    // Addresses are compared, not values: the sound configuration must refer to the model's own
    // properties, or later changes would not reach it.
    EXPECT_EQ(&controller->soundConfig->musicEnabled, &model.musicEnabled);
    EXPECT_EQ(&controller->soundConfig->musicVolume, &model.musicVolume);
    // Changes are made on the player's settings and must arrive in the model, and from there in
    // the sound configuration.
    settings.playMusic->setValue(false);
    settings.musicVolume->setValue(0.25);
    settings.soundsVolume->setValue(0.5);
    EXPECT_FALSE(model.musicEnabled.value());
    EXPECT_EQ(model.musicVolume.value(), 0.25);
    EXPECT_EQ(model.soundsVolume.value(), 0.5);
    EXPECT_EQ(controller->soundConfig->volume, 0.5);
    controller->action_toggleAllSounds();
    EXPECT_FALSE(model.soundEnabled.value() || controller->soundConfig->enabled);
    // After dispose the model no longer listens. The volume set to 1 next does not arrive, and the
    // old 0.25 remains.
    controller->dispose();
    settings.musicVolume->setValue(1);
    EXPECT_EQ(model.musicVolume.value(), 0.25);
}

TEST_F(BattleModels, AnOldReplayLeavesNeitherItsVersionNorItsLogBehind) {
    login(Profile::Veteran);
    const Json record = foughtRecord(*this, "arena", "pvp", unitsAt(40, {1, 2}), unitsAt(10, {4}));
    // The record is constant, yet its content can be changed, because Json values share what they
    // hold. Both runs below therefore see the older version number.
    record["result"].set("serverVersion", 149);
    std::vector<std::string> logs;
    for (int i = 0; i < 2; ++i) {
        const auto run = make<ArenaInstantReplay>(record, BattlePresetsFactory::arena());
        // The log is read when the result is announced, so logs gets one entry for each
        // announcement.
        run->signal_hasResult.add(this, [&] { logs.push_back(run->result()->getBattleLog()); });
        run->start();
        // A second start must not run the battle again. Two runs with two starts each may leave
        // only the two logs counted below.
        run->start();
        EXPECT_TRUE(run->incorrectVersionLow());
        // The replay needs the rules of its old version, but the current version is global. It has
        // to be back at the newest after each run, or later battles would follow old rules.
        EXPECT_EQ(battle::Version::current(), battle::Version::last);
    }
    ASSERT_EQ(logs.size(), 2u);
    // The same record must lead to the same log; leftovers of the first run would show up as a
    // difference here.
    EXPECT_EQ(logs[0], logs[1]);
}

TEST_F(BattleModels, StatisticsGiveEachUnitItsOwnRowAndCountEachBlowOnceOverAllWaves) {
    login(Profile::Veteran);
    const Json wave = unitsAt(25, {1001, 1001, 1002});
    const auto thread =
        showBattle(*this, expectantOf(issueRecord(*this, unitsAt(30, {1, 2, 3}), Json::array({wave, wave}))));
    // Both waves have to be over before the statistics are made, or the rows of the second would
    // be missing or unfinished.
    waitUntil([&] { return thread->completed(); }, 200000);
    const auto statistics = BattleStatisticsValueObject::create(*thread->battleResult(), true);
    // Adds up one figure over all rows of a team; the figure is passed as a pointer to the row's
    // method, so damage and hits share the same loop.
    const auto total = [](const BattleStatisticsValueObject::Rows& rows,
                          int (BattleStatisticsBaseValueObject::*value)() const) {
        int sum = 0;
        for (const auto& row : rows)
            sum += (*row.*value)();
        return sum;
    };
    const BattleStatisticsValueObject::Rows& enemies = statistics->defenderTeamStats();
    // Each wave brings two units 1001 and one 1002, so two waves make six rows, four of them for
    // 1001. Rows merged by kind would give fewer.
    ASSERT_EQ(enemies.size(), 6u) << "two enemies of one kind, in each of two waves";
    EXPECT_EQ(std::ranges::count(enemies, 1001, [](const auto& row) { return row->hero->id(); }), 4);
    // All that the attackers deal is taken by the enemies, so both sums must agree. If two units
    // of one kind each got the blows of both, the enemies' sum would be too large.
    EXPECT_EQ(total(statistics->attackerTeamStats(), &BattleStatisticsBaseValueObject::damage),
              total(enemies, &BattleStatisticsBaseValueObject::hits))
        << "a unit's row holds its own blows, not those of its kind";
    // The strongest comes first, which the next check relies on for the attackers.
    EXPECT_TRUE(std::ranges::is_sorted(enemies, std::greater(), &BattleStatisticsBaseValueObject::damage));
    for (const auto& row : enemies) {
        // The maximum on an enemy's row is the damage of the best attacker, so both teams are
        // measured on one common scale.
        EXPECT_EQ(row->maxDamage, statistics->attackerTeamStats()[0]->damage());
        EXPECT_EQ(row->maximum(BattleStatisticKind::Hits), row->maxHits);
    }
    EXPECT_FALSE(statistics->hasSpirits());
    EXPECT_FALSE(statistics->attackerSpiritStats());
    EXPECT_FALSE(statistics->needHeader());
}

TEST_F(BattleModels, ASideSpiritIsListedLikeAUnitAtItsTitansLevelAndStars) {
    login(Profile::Veteran);
    Json attackers = unitsAt(40, {4000, 4001, 4002, 4010});
    // Three of the four titans carry the data of the spirit, written in by hand; the fourth goes
    // without. The next test gets such data from the sandbox instead.
    for (int i = 0; i < 3; ++i)
        attackers[i]
            .set("stats", Json::object({{"elementSpiritPower", 900}, {"elementSpiritLevel", 10}}))
            .set("elementSpiritLevel", 10)
            .set("elementSpiritStar", 2);
    const auto run = make<BattleInstantPlay>(
        foughtRecord(*this, "titan_pvp", "titan_pvp", attackers, unitsAt(40, {4011, 4021})),
        BattlePresetsFactory::arenaReplay());
    run->start();
    const auto statistics = BattleStatisticsValueObject::createFromInstantReplay(*run);
    ASSERT_TRUE(statistics->attackerSpiritStats());
    // The defenders were given no spirit data, so their side lists none.
    EXPECT_FALSE(statistics->defenderSpiritStats());
    EXPECT_TRUE(statistics->hasSpirits());

    // The spirit is presented through the same value object as a unit, although no unit stands
    // behind it, so name, level, stars and frames all have to come from the spirit's own data.
    const UnitEntryValueObject& spirit = *statistics->attackerSpiritStats()->unit();
    EXPECT_EQ(statistics->attackerSpiritStats()->name(), spirit.name());
    EXPECT_TRUE(spirit.empty()) << "a spirit is no unit";
    EXPECT_EQ(spirit.name(), DataStorage::titanArtifact().getSpiritByElement("water")->name());
    EXPECT_TRUE(spirit.icon());
    EXPECT_EQ(spirit.level(), 10);
    EXPECT_EQ(spirit.starCount(), 2);
    const RsxPopupTheme& theme = popupTheme();
    EXPECT_EQ(spirit.qualityFrame(), theme.getTexture("border_hexagon_super_titan"));
    EXPECT_EQ(spirit.qualityFrame_small(), theme.getTexture("border_totem_frame_water"));
    EXPECT_EQ(spirit.qualityBackground(), theme.getTexture("bg_titan_water"));
    EXPECT_EQ(spirit.levelBackgroundAssetTexture(), theme.getTexture("level_silver"));
    // The comparisons above would also hold if both textures were missing, so this asks for a real
    // one.
    EXPECT_TRUE(spirit.qualityFrame_small());
}

TEST_F(BattleModels, TitansFightWithTheSpiritsThatTheirOwnersHoldAndTheStatisticsListThem) {
    Json attackers = Json::array();
    // Two spirits are given to the player: water has stars, earth has level 10 but star 0, which
    // is not enough to be awake.
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        call.player.set("titanSpirits",
                        Json::object({{"water", Json::object({{"level", 30}, {"star", 3}})},
                                      {"earth", Json::object({{"level", 10}, {"star", 0}})}}));
    });
    // The units are summed up on the server from the player's own titans, so whatever spirit data
    // they carry comes from what the player holds.
    onServer([&](sandbox::Call& call) {
        for (const int id : {4000, 4001, 4002})
            attackers.push(sandbox::unitSummary(call, call.player["titans"][id], call.player));
        EXPECT_TRUE(sandbox::spiritStats(call, call.player, 1).empty()) << "a hero has no spirit";
        EXPECT_TRUE(sandbox::spiritStats(call, call.player, 4020).empty())
            << "the earth spirit is not awake yet";
    });
    const Json record = foughtRecord(*this, "titan_pvp", "titan_pvp", attackers, unitsAt(40, {4011, 4021}));
    // Units are keyed by their place in the team, so this is the first attacker.
    const Json water = record["attackers"]["1"];
    // 40 for each level, times 30 levels, times 2 for the stars, makes 2400.
    EXPECT_EQ(water["elementSpiritPower"].asNumber(), 40 * 30 * 2.0)
        << "level 30 at the multiplier of star 3";
    EXPECT_EQ(water["elementSpiritLevel"].asInt(), 30);
    EXPECT_EQ(water["elementSpiritStar"].asInt(), 3);
    // These units come from unitsAt and not from a player with spirits, so the field must be
    // absent and not merely 0.
    EXPECT_FALSE(record["defenders"][0]["1"].has("elementSpiritPower"));

    // The values must also survive the replay, so level and stars are read again from the finished
    // statistics.
    const auto run = make<BattleInstantPlay>(record, BattlePresetsFactory::arenaReplay());
    run->start();
    const auto statistics = BattleStatisticsValueObject::createFromInstantReplay(*run);
    ASSERT_TRUE(statistics->attackerSpiritStats());
    EXPECT_FALSE(statistics->defenderSpiritStats());
    EXPECT_EQ(statistics->attackerSpiritStats()->unit()->level(), 30);
    EXPECT_EQ(statistics->attackerSpiritStats()->unit()->starCount(), 3);
}

TEST_F(BattleModels, AnotherVersionOnTheServerIsNotReportedAsAFaultOfTheBattle) {
    login(Profile::Veteran);
    const auto result = make<MultiBattleResult>();
    const Json newer = Json::object({{"serverVersion", 160}});
    // Tower and clan war end with a critical error, while mission and arena return and leave a
    // message on the screen. That is why only the first two are expected to throw.
    EXPECT_THROW(InvalidBattleHandler::tower(*result, newer, "no"), CriticalError);
    EXPECT_THROW(InvalidBattleHandler::clanWar(*result, Json::object()), CriticalError);
    InvalidBattleHandler::mission(*result, newer, "no");
    InvalidBattleHandler::arena(*result, newer, "arena");
    rest();
    EXPECT_TRUE(showsText("newer rules"));
    // Each error taken is checked, and a list without errors passes too. What must not appear is a
    // report that calls the battle itself invalid.
    EXPECT_THAT(takeErrors(), testing::Each(testing::Not(testing::HasSubstr("Invalid"))));
}

TEST_F(BattleModels, TheSandboxAcceptsOnlyWhatTheInputLeadsTo) {
    login(Profile::Veteran);
    // The changes work although the arguments are passed by value, since copies of a Json share
    // their content. The first row changes nothing and must be accepted; without it, a judge that
    // refuses everything would pass the test.
    const std::vector<std::pair<const char*, std::function<void(Json, Json)>>> tamperings{
        {"", [](Json, Json) {}},
        {"stars", [](Json result, Json) { result.set("stars", 1); }},
        {"health", [](Json, Json progress) { progress[0]["attackers"]["heroes"][1].set("hp", 1); }},
        {"no waves", [](Json, Json progress) { progress.remove(0); }},
        {"broken input",
         [](Json, Json progress) { progress[0]["attackers"].set("input", Json::array({"cast"})); }},
        {"the enemy's input",
         [](Json, Json progress) { progress[0]["defenders"].set("input", Json::array({"auto", 0, 0})); }},
    };
    for (const auto& [what, tamper] : tamperings) {
        // A new record for each row, because a battle that has been judged cannot be judged again.
        const Json record = issueRecord(*this, unitsAt(40, {1, 2}), Json::array({unitsAt(10, {1001})}));
        const auto run = make<BattleInstantPlay>(record, BattlePresetsFactory::tower());
        run->start();
        const Json result = run->result()->result(), progress = run->result()->progress();
        tamper(result, progress);
        onServer([&](sandbox::Call& call) {
            // The closing command is built by hand in the batch of the present call and is given
            // the same player, whose open battle it is to end.
            sandbox::Call end(call.batch(), "end",
                              Json::object({{"result", result}, {"progress", progress}}));
            end.player = call.player;
            EXPECT_EQ(sandbox::judgeBattle(end, "mission").valid, !*what) << what;
            // This holds after a refusal as well: the first judgement uses the battle up, whatever
            // its verdict was.
            EXPECT_THROW(sandbox::judgeBattle(end, "mission"), sandbox::CallError) << "a battle counts once";
        });
    }
}

TEST_F(BattleModels, TheSandboxRefusesABattleThatItsScriptsRefuse) {
    login(Profile::Veteran);
    // The Forgefather without the modifiers that his trials need, as the client refuses to show him.
    Json forgefather = unitsAt(60, {2009});
    // The skills are set by hand; the modifiers are left out on purpose.
    forgefather[0].set("skills", Json::parse(R"({"200901": 60, "200902": 60})"));
    issueRecord(*this, unitsAt(30, {1}), Json::array({forgefather}));
    // The result is made up, since no client could play this battle to its end. It claims a win
    // with three stars, and the judge must answer with a refusal and not fail with an exception.
    onServer([&](sandbox::Call& call) {
        const Json progress = Json::parse(R"([{"attackers": {"input": ["auto", 0, 0]}, "defenders": {}}])");
        sandbox::Call end(
            call.batch(), "end",
            Json::object({{"result", Json::object({{"win", true}, {"stars", 3}})}, {"progress", progress}}));
        end.player = call.player;
        EXPECT_FALSE(sandbox::judgeBattle(end, "mission").valid);
    });
}

TEST_F(BattleModels, ATestBattleIsAssembledFromGradesAndCanBeFought) {
    login(Profile::Veteran);
    BattleDataFactory factory;
    const BattleDataFactory::Grade strong{.level = 50, .color = 7, .star = 4, .skillLevel = 50, .rune = 5};
    const auto* hero = factory.addHeroByColor(true, 1, strong);
    // The empty grade stands for the lowest, which has two skills open where the strong one has
    // five.
    const auto* novice = factory.addHeroByColor(false, 1, {});
    ASSERT_TRUE(hero && novice) << factory.invalidMessage;
    EXPECT_EQ(hero->skills.size(), 5u);
    EXPECT_EQ(novice->skills.size(), 2u);
    // The factory's hero and the separate calculation of stats must agree for the same grade.
    EXPECT_EQ(hero->stats.strength, BattleDataFactory::getTestUnitStats(1, strong).strength);
    // True put the strong hero on the attackers' side, so a win here is his.
    EXPECT_TRUE(battle::runBattle(*factory.battleData, {}).win);

    // Comes last, because a grade that does not exist leaves the factory marked as invalid.
    EXPECT_EQ(factory.addHeroByColor(true, 1, {.color = 99}), nullptr);
    EXPECT_TRUE(factory.invalid());
}

// The attackers are the first team whoever won, so their verdict is the first label; the players' header
// needs both players.
TEST_F(BattleModels, TheStatisticsWindowPutsEachSidesVerdictOverItAndShowsTheTabsKind) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    const Json record = foughtRecord(*this, "arena", "pvp", unitsAt(30, {1, 2, 3}), unitsAt(20, {4, 5}));
    const auto run = make<BattleInstantPlay>(record, BattlePresetsFactory::arenaReplay());
    run->start();
    const Ref<UserInfo> user = player().getUserInfo();
    // The verdict is passed beside the result, so one battle that was run once serves for both
    // cases.
    for (const bool attackerWin : {true, false}) {
        SCOPED_TRACE(attackerWin);
        // In the second case one of the two users is missing, which must hide the header.
        const auto statistics = BattleStatisticsValueObject::create(*run->result(), attackerWin, user,
                                                                    attackerWin ? user : nullptr);
        PopupList::instance().dialog_battle_statistics(statistics);
        rest();
        EXPECT_EQ(text("tf_win"), attackerWin ? "Victory" : "Defeat");
        EXPECT_EQ(text("tf_loose"), attackerWin ? "Defeat" : "Victory");
        EXPECT_EQ(isShown("header_view"), attackerWin);

        const BattleStatisticsHeroValueObject& first = *statistics->attackerTeamStats().at(0);
        // Compares the first row of the open tab with a figure of the first attacker. The same
        // attacker is expected on every tab, so a change of tab replaces the numbers but keeps the
        // order of the rows.
        const auto expectTab = [&](const char* title, int value) {
            EXPECT_EQ(text("tf_header"), title);
            EXPECT_EQ(text("player_1/tf_value"), NumberUtils::numberToString(value));
        };
        expectTab("Damage dealt", first.damage());
        tapText("Healing");
        expectTab("Healing given", first.heal());
        tapText("Damage taken");
        expectTab("Damage taken", first.hits());
        // Closes the window, so that the next case reads its own and not the one before.
        pressBack();
    }
}

// The static data may depart from the engine's own values, and the trace says where, in the lines that the
// battle programmers search for.
TEST_F(BattleModels, DataThatDepartsFromTheEnginesOwnIsUsedAndTraced) {
    login(Profile::Veteran);
    std::vector<std::string> lines;
    // Keeps only what follows the bracketed start of a line, so the expected texts need not
    // contain anything that changes from run to run. It listens to the battles' part of the log
    // alone.
    Logger::addHandler(
        {this, [&lines](const std::string& line) { lines.push_back(line.substr(line.find("] ") + 2)); }},
        Logger::DEBUG, "features.battles");
    BattleConfigStorage configs;
    // Of these properties only battleDuration and controllEffects are traced. The others agree
    // with the engine's own values, and the 1000 written as a string counts as equal too.
    configs.init(Json::parse(R"([{"ident": "trial", "config": {"energyPerKill": 300, "battleDuration": 90,
        "immediateAttackersUltimates": false, "defaultMaxEnergy": "1000", "controllEffects": ["stun"]}}])"));
    EXPECT_EQ(configs.getByName("trial")->battleDuration, 90);
    EXPECT_FALSE(configs.getByName("trial")->immediateAttackersUltimates);

    BattleDataFactory factory;
    EXPECT_TRUE(factory.addHeroByColor(true, 1, {.star = 7}));
    BattleDataFactory::getTestUnitStats(4000, {.level = 100000});
    // The order is checked as well, so the lines must come in the order of the calls above. In the
    // first two, code is the engine's value and lib the one from the data, as 120 against 90
    // shows.
    EXPECT_THAT(
        lines, testing::ElementsAre(
                   "BattleConfigStorage::createEntry property: battleDuration value alert! code:120 lib:90",
                   "BattleConfigStorage::createEntry property: controllEffects value alert! "
                   R"(code:["silence","stun","knockup","Silence","Stun","Knockup","StoneCage"] lib:["stun"])",
                   "Not every hero has data for 1 or 2 stars",
                   "Level 100000 is above the highest possible titan level: 80"));
}

// Needs no login, since the list of files is worked out from the element's name alone. The common
// file comes first and the element's own after it.
TEST(BattleAssets, ATitanSpiritArtifactAddsItsElementsLookOnlyForTheThreeThatHaveOne) {
    using Files = std::vector<std::string>;
    EXPECT_EQ(BattleAsset::titanArtifactAssets("fire"),
              (Files{"common_artifact_titan.rsx", "common_artifact_titan_fire.rsx"}));
    EXPECT_EQ(BattleAsset::titanArtifactAssets("earth"),
              (Files{"common_artifact_titan.rsx", "common_artifact_titan_earth.rsx"}));
    // Any other element, even one spelled like a path, asks for no file of its own.
    for (const char* element : {"", "light", "../fire"})
        EXPECT_EQ(BattleAsset::titanArtifactAssets(element), Files{"common_artifact_titan.rsx"}) << element;
}

} // namespace
} // namespace velmora::test
