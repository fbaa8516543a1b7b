// Kills the client in the middle of what gives or takes: a purchase, a chest, the mail, a raise and battles.
// Started again, the player has what an uninterrupted run gives, or what they had before it, and never
// anything else.

#include "base/game_timer.h"
#include "base/scheduler.h"
#include "base/strings.h"
#include "features/adventures/model/adventure_lib.h"
#include "features/adventures/model/adventure_models.h"
#include "features/adventures/model/adventures_manager.h"
#include "features/adventures/model/adventures_service.h"
#include "features/adventures/ui/adventure_keys.h"
#include "features/boss/model/boss_description.h"
#include "features/boss/model/player_boss.h"
#include "features/campaign/model/player_missions.h"
#include "features/campaign/model/trials.h"
#include "features/chat/model/chat_manager.h"
#include "features/chat/model/chats_model.h"
#include "features/chat/ui/chat_popup.h"
#include "features/chests/ui/loot_box_choice_popup.h"
#include "features/clan/model/clan_commands.h"
#include "features/clan/model/clan_records.h"
#include "features/clan/model/player_clan.h"
#include "features/clan/ui/clan_activity_popup.h"
#include "features/clan_war/model/war/clan_war_manager.h"
#include "features/gear/model/gear_description.h"
#include "features/heroes/model/commands.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/hero_inventory.h"
#include "features/heroes/model/hero_watcher.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/inventory/model/commands.h"
#include "features/mail/model/mail_type.h"
#include "features/mail/model/player_mail.h"
#include "features/new_year/new_year_season.h"
#include "features/new_year/ui/tree_popup.h"
#include "features/new_year/ui/welcome_popup.h"
#include "features/playables/model/playables.h"
#include "features/playables/ui/playable_windows.h"
#include "features/promo_codes/model/promo_codes.h"
#include "features/quests/model/commands.h"
#include "features/quests/model/player_quests.h"
#include "features/quests/model/quest_entries.h"
#include "features/quests/ui/special_quest_event_popup.h"
#include "features/quiz/model/quiz.h"
#include "features/rate_us/model/rate_us.h"
#include "features/shops/model/shop_data.h"
#include "features/skins/model/skin_description.h"
#include "features/skins/ui/skin_unlock_popup.h"
#include "features/titan_gifts/model/titan_gift_description.h"
#include "features/titans/model/commands.h"
#include "features/titans/model/player_titan_data.h"
#include "features/titans/ui/titan_popup_mediator.h"
#include "features/tower/model/tower_commands.h"
#include "features/tower/ui/skip_windows.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/data/item_storages.h"
#include "game/data/mechanic_storage.h"
#include "game/data/refillable_storage.h"
#include "game/offers/offer_manager.h"
#include "game/offers/player_offers.h"
#include "game/offers/welcome_back.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/player/user_info.h"
#include "game/server/command_manager.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/text/clip_input.h"
#include "platform/platform.h"
#include "sandbox/adventure.h"
#include "sandbox/call.h"
#include "sandbox/clan_war.h"
#include "sandbox/clans.h"
#include "sandbox/economy.h"
#include "sandbox/offers.h"
#include "sandbox/raids.h"
#include "sandbox/server.h"
#include "sandbox/test_store.h"
#include "sandbox/tower.h"
#include "sandbox/units.h"
#include "support/client/battle_fixture.h"
#include "support/client/merchant_visit.h"
#include "support/client/overlay_tutorial.h"
#include "support/client/player_driver.h"
#include "support/client/scripted_ad_service.h"
#include "support/client/scripted_web_view.h"
#include "support/client/time_skips.h"
#include "support/environment.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <utility>

namespace velmora::test {
namespace {

class Veteran;

/// A moment of a flow: the player taps a part, and the call that it sends may be answered or not.
struct Step {
    std::string path;
    /// The call that gives or takes, or the address of the store that takes the payment, whose answer the
    /// network may lose; the client is killed only in such steps.
    std::string grant = {};
    /// A battle follows the tap, and lasts about this long on auto.
    int battleMs = 0;
    /// What the window shows first, before the part may be tapped.
    int waitMs = 0;
    /// The part is found by its whole text rather than by its path.
    std::string text = {};
    /// Taps that depend on the player's model, in place of the path.
    std::function<void(Veteran&)> act = {};
};

struct Flow {
    const char* name;
    std::vector<Step> steps;
    /// Brings the player to the flow's first window where no tap in the town leads there, the same way in
    /// every run.
    std::function<void(Veteran&)> open = {};
    /// The parts of the document in which the flow's mode counts its battles and rewards.
    std::vector<const char*> records = {};
    /// What the sandbox gives the users that it creates, such as the offers of its schedule.
    void (*serve)(sandbox::Options&) = nullptr;
    /// What the mode counts, where its record also holds what differs from run to run, or lies outside the
    /// player's document.
    Json (*progress)(sandbox::Call& call) = nullptr;
    /// What the device has besides, which the flow drives through the veteran's `ads` and `pages`.
    void (*device)(Veteran&, Platform&) = nullptr;
    /// The flow gives and keeps nothing, as a friendly fight: a kill must leave the player as he was.
    bool keepsNothing = false;
    /// `open` starts with an `arrange`, before which it touches nothing but the sandbox: the client starts
    /// once, on the veteran registered so arranged, where a login and a restart would start it twice.
    bool arrangesFirst = false;
};

/// The seeds of the moments at which the client is killed: VELMORA_KILLED_SEED replays another run's, CI
/// keeps the fixed one, and VELMORA_KILLED_SEEDS draws the moments of that many seeds from there on in one
/// run.
struct KillSeeds {
    std::uint32_t first;
    std::uint32_t count;

    static const KillSeeds& fromEnvironment() {
        static const KillSeeds seeds = [] {
            const KillSeeds chosen{countAsked("VELMORA_KILLED_SEED", 20261229u),
                                   countAsked("VELMORA_KILLED_SEEDS", 1u)};
            std::fprintf(stderr, "killed mid action: seed %u, %u seeds (VELMORA_KILLED_SEED=%u replays it)\n",
                         chosen.first, chosen.count, chosen.first);
            return chosen;
        }();
        return seeds;
    }
};

/// When the client is killed after a step, and the seed that drew the moment, if one did.
struct Moment {
    int afterMs;
    bool loseTheAnswer;
    std::optional<std::uint32_t> seed = {};
};

/// A kill "while the call is on its way" falls this soon after the tap; one "later", up to this long after a
/// step's battle would have ended.
constexpr int ON_ITS_WAY_MS = 40;
constexpr int LATER_MS = 3000;
/// How long a step's battle on auto may take to end and send the call that its end makes, and how often its
/// end is looked for.
constexpr int BATTLE_PATIENCE_MS = 900000;
constexpr int RESULT_GLANCE_MS = 100;

/// The moments of a kill in a step: at once, while its request is on its way and later, as each seed draws
/// them, and with its answer lost.
std::vector<Moment> momentsOf(const Step& step, const KillSeeds& seeds, std::vector<std::mt19937>& draws) {
    std::vector<Moment> moments{{0, false}};
    for (std::uint32_t n = 0; n < seeds.count; ++n) {
        std::mt19937& random = draws[n];
        moments.push_back({static_cast<int>(random() % ON_ITS_WAY_MS), false, seeds.first + n});
        moments.push_back({static_cast<int>(random() % (step.battleMs + LATER_MS)), false, seeds.first + n});
    }
    moments.push_back({SandboxNetwork::LATENCY_MS * 3, true});
    return moments;
}

void PrintTo(const Flow& flow, std::ostream* out) {
    *out << flow.name;
}

/// The record, less the times that it notes down at any depth, which move with each run's clock.
Json withoutTimes(const Json& record) {
    if (!record.isObject())
        return record.clone();
    Json kept = Json::object();
    for (const auto& [name, value] : record.members())
        if (!name.ends_with("Time") && !name.ends_with("Start"))
            kept.set(name, withoutTimes(value));
    return kept;
}

/// What the player owns and how far they have come, in the server's documents; not the times that each login
/// and request note down, which differ from run to run.
Json holdings(TestClient& client, const Flow& flow) {
    const Json player = client.serverPlayer();
    static constexpr std::array OWNED{"starMoney", "gold",       "vipPoints",    "experience",
                                      "level",     "inventory",  "heroes",       "titans",
                                      "missions",  "questsDone", "artifactChest"};
    Json kept = Json::object();
    for (const char* key : OWNED)
        kept.set(key, player[key].clone());
    // By kind, not by id: the clan's season turns at the next call of any member, which a killed run's new
    // login may be, and its letters, sent to every member, take ids before those of the flow's own.
    std::vector<std::string> letters;
    for (const auto& [id, letter] : player["mail"]["letters"].members())
        if (const std::string kind = letter["type"].asString(); !kind.starts_with("clanWar"))
            letters.push_back(kind);
    kept.set("letters", Json(letters));
    kept.set("towerPoints", player["tower"]["points"].clone());
    kept.set("payments", player["billing"]["payments"].clone());
    for (const char* key : flow.records)
        kept.set(key, withoutTimes(player[key]));
    if (flow.progress)
        client.onServer([&](sandbox::Call& call) { kept.set("progress", flow.progress(call)); });
    return kept;
}

/// The keys in which two documents differ, for the message.
std::string differences(const Json& a, const Json& b) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : a.members())
        if (value.dump() != b[key].dump())
            keys.push_back(key);
    for (const auto& [key, value] : b.members())
        if (!a[key].hasValue())
            keys.push_back(key);
    return join(keys, ", ");
}

/// The veteran on the home screen of a sandbox of their own, which draws the same chances in every run.
class Veteran : public PlayerDriver {
public:
    /// The device's videos and web pages, on every launch, where the flow puts them in.
    const Ref<ScriptedAdService> ads = make<ScriptedAdService>();
    const Ref<ScriptedWebViews> pages = make<ScriptedWebViews>();

    explicit Veteran(const Flow& flow) {
        if (flow.serve)
            flow.serve(server().options());
        if (flow.device)
            prepareDevice = [this, device = flow.device](Platform& platform) { device(*this, platform); };
        _awaitsArrange = flow.arrangesFirst;
        if (!_awaitsArrange) {
            login(Profile::Veteran);
            GamePopupManager::closeAll();
            rest();
        }
        if (flow.open) {
            flow.open(*this);
            rest();
        }
        if (_awaitsArrange)
            ADD_FAILURE() << flow.name << " opens without arranging first";
    }

    /// Changes the player in the sandbox and starts the client again; or, before the client has started,
    /// starts it on the veteran so changed.
    void arrange(const sandbox::Registry::Hook& change) override {
        if (std::exchange(_awaitsArrange, false))
            loginArranged(Profile::Veteran, change);
        else
            TestClient::arrange(change);
    }

    /// Waits for the part, taps it and lets the client go on at once.
    void press(const Step& step) {
        try {
            reach(step);
            if (step.battleMs > 0) {
                waitUntil(isBattleShown);
                if (isShown("button_auto"))
                    StageDriver::tap(&element("button_auto"));
            }
        } catch (const std::exception& error) {
            throw std::runtime_error(
                concat(error.what(), ", at ", step.path, step.text, " over ", topWindowName()));
        }
    }
    void reach(const Step& step) {
        if (step.act) {
            rest();
            step.act(*this);
        } else if (!step.text.empty()) {
            rest();
            wait(step.waitMs);
            tapText(step.text);
        } else {
            waitUntil([&] { return isShown(step.path); });
            rest();
            wait(step.waitMs);
            StageDriver::tap(&element(step.path));
        }
    }

    /// Plays a step to its end, a battle to its result.
    void play(const Step& step) {
        press(step);
        if (step.battleMs > 0)
            waitForTheResult();
        rest();
    }
    void waitForTheResult() {
        // A raid's battle ends by itself on its reward window; a dungeon's victory stands over its battle.
        // The three searches of the battle's scene, at each of the network's steps of 5 ms, took more than
        // the battle's own frames.
        waitUntil(
            [] {
                return !isBattleShown() || isShown("button_continue") || isShown("okButton") ||
                       isShown("button_ok");
            },
            BATTLE_PATIENCE_MS, RESULT_GLANCE_MS);
    }

private:
    bool _awaitsArrange = false;
};

class KilledMidAction : public testing::TestWithParam<Flow> {
protected:
    /// Plays the flow as far as the step, kills the client after a while, and starts it again.
    Json killedAt(size_t last, int afterMs, bool loseTheAnswer) {
        Veteran player(GetParam());
        const std::vector<Step>& steps = GetParam().steps;
        for (size_t step = 0; step < last; ++step)
            player.play(steps[step]);
        if (loseTheAnswer)
            player.network().inject(steps[last].grant, Fault::DropAnswer);
        // An earlier step may have sent the same call.
        const size_t sent = player.network().requests(steps[last].grant).size();
        player.press(steps[last]);
        // A battle's result goes out at its end.
        if (loseTheAnswer)
            player.waitUntil([&] { return player.network().requests(steps[last].grant).size() > sent; },
                             BATTLE_PATIENCE_MS);
        player.wait(afterMs);
        // The network lost the answer, or the kill may have: the call had gone out, and the server may have
        // granted it before the client heard.
        const bool grantedUnheard = player.network().requests(steps[last].grant).size() > sent;
        player.kill();
        player.launch();
        player.waitForGame();
        // A completion whose answer was lost is sent again, and the server refuses to grant it twice.
        for (const std::string& error : player.takeErrors())
            EXPECT_TRUE(grantedUnheard && error == "Duplicate billing") << error;
        player.expectModelMatchesFreshLogin();
        return holdings(player, GetParam());
    }
};

TEST_P(KilledMidAction, LosesNothingAndGivesNothingTwice) {
    const std::vector<Step>& steps = GetParam().steps;
    // Where an uninterrupted run rests: before each step, and once a battle has begun.
    std::vector<Json> resting;
    std::vector<Json> afterStep;
    {
        Veteran player(GetParam());
        const auto held = [&] { return holdings(player, GetParam()); };
        resting.push_back(held());
        for (const Step& step : steps) {
            if (step.battleMs > 0) {
                player.press(step);
                player.settle();
                resting.push_back(held());
                player.waitForTheResult();
                player.rest();
            } else {
                player.play(step);
            }
            player.settle();
            afterStep.push_back(held());
            resting.push_back(afterStep.back());
        }
    }
    if (GetParam().keepsNothing)
        ASSERT_EQ(differences(resting.front(), resting.back()), "") << "the flow keeps something";
    else
        ASSERT_NE(resting.front().dump(), resting.back().dump()) << "the flow changes nothing";
    const auto isResting = [&](const Json& state) {
        return std::ranges::any_of(resting, [&](const Json& rest) { return rest.dump() == state.dump(); });
    };

    const KillSeeds& seeds = KillSeeds::fromEnvironment();
    std::vector<std::mt19937> draws;
    for (std::uint32_t n = 0; n < seeds.count; ++n)
        draws.emplace_back(seeds.first + n);
    for (size_t step = 0; step < steps.size(); ++step) {
        if (steps[step].grant.empty())
            continue;
        for (const auto& [afterMs, loseTheAnswer, seed] : momentsOf(steps[step], seeds, draws)) {
            SCOPED_TRACE(concat("killed ", afterMs, " ms after ", steps[step].path,
                                loseTheAnswer ? ", whose answer was lost" : "",
                                seed ? concat(", as VELMORA_KILLED_SEED=", *seed, " draws it") : ""));
            const Json now = killedAt(step, afterMs, loseTheAnswer);
            if (loseTheAnswer)
                EXPECT_EQ(differences(afterStep[step], now), "") << "the server's grant is kept, once";
            else
                EXPECT_TRUE(isResting(now)) << "against the start: " << differences(resting.front(), now)
                                            << "; against the end: " << differences(resting.back(), now);
            if (HasFatalFailure())
                return;
        }
    }
}

/// Up to three of the heroes that the boss of the day recommends.
void pickTheRecommended(Veteran& player) {
    int heroes = 3;
    for (const HeroDescription* hero : player.player().boss->currentBoss().value()->type()->recommendedHeroes)
        if (player.player().heroes->getById(hero->id) && heroes-- > 0)
            player.tap(concat("unit_", hero->id));
}

/// Into the war between servers that the veteran's clan fights next, in which he takes part.
void toTheNextWar(Veteran& player) {
    clan_war::ClanWarModel& model = core().clanWar->getModel(clan_war::ClanWarType::GLOBAL);
    core()
        .clanWar->getService(clan_war::ClanWarType::GLOBAL)
        .enableMember(player.player().getUserInfo()->uid(), true);
    player.settle();
    skipToServerTime(model.briefInfo->nextWarTime() + 2);
    player.settle();
    // Both are fetched when first asked for.
    model.getCurrentWar();
    model.getNextWarDefence();
    player.settle();
}

/// Attacks the first slot of the gate that is ready, with the teams of his defence.
void attackTheVeteransGate(Veteran& player) {
    ASSERT_TRUE(attackTheGate(player.player()));
}

/// How far an attack has come.
Json attackSummary(const Json& attack) {
    return Json::object({{"slotId", attack["slotId"].clone()},
                         {"index", attack["index"].clone()},
                         {"battles", static_cast<int>(attack["battles"].items().size())},
                         {"points", attack["attackerPoints"].clone()}});
}

/// The attack under way and the one settled last. Each run of the flow starts where the clock of the run
/// before it stopped, a war later, so the war's own numbers and times differ.
Json attackProgress(sandbox::Call& call) {
    const Json war = call.player["globalClanWar"];
    return Json::object(
        {{"attack", attackSummary(war["attack"])}, {"lastAttack", attackSummary(war["lastAttack"])}});
}

/// Past the deadline of the attack under way, which the client settles with the battles fought; the client
/// goes on once the settling is sent.
void waitOutTheAttack(Veteran& player) {
    const double deadline =
        core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).briefInfo->currentBattle().endTime();
    waitLong(player, static_cast<int64_t>((deadline - serverNow()) * 1000));
    player.waitUntil([&] { return !player.network().calls("globalClanWarFinishBattles").empty(); });
}

/// Just past a minute in which a companion holds the raid's boss, with six minutes free of holds ahead: the
/// sandbox's companions take turns on it in every seventh minute of the hour, and each run of a flow starts
/// where the clock of the run before it stopped.
void clearOfTheRaidsHolds(Veteran&) {
    constexpr int64_t SPACING = sandbox::RAID_HOLD_SPACING;
    int64_t minute = serverNow() / 60 + 1;
    // Minutes 1, 8 and so on to 50 of the hour; from 57 on, the next hour's first hold comes too soon.
    while (minute % 60 % SPACING != 1 || minute % 60 + SPACING > 60)
        ++minute;
    skipToServerTime(static_cast<double>(minute * 60 + 1));
}

/// The chat's training channel, from the clan's town.
void toTheTrainingChat(Veteran& player) {
    player.tap("btn_clan");
    player.tap("btn_chat");
    player.rest();
    player.tapText("Training");
}

/// The titans' challenge of a clanmate, accepted: its team picker opens.
void acceptTheTitansChallenge(Veteran& player) {
    for (const auto& message : core().chat->model().getModel(chat_type::TRAINING).log())
        if (message->challengeData() && message->challengeData()->isTitanBattle())
            return player.tap(concat("chat_row_", message->id(), "/button_accept"));
    FAIL() << "no titans' challenge in the training channel";
}

void pickTheFirstTitans(Veteran& player) {
    const auto& titans = player.player().titans->getList();
    for (size_t n = 0; n < std::min<size_t>(3, titans.size()); ++n)
        player.tap(concat("unit_", titans[n]->id()));
}

/// To the map of the harvest in its second day, where the boss of its second phase is awake, and to its far
/// end where the boss lies.
void toTheAwakeBoss(Veteran& player) {
    player.arrange([](sandbox::Call& call) {
        call.player.objectAt("adventure").set("cycleStart", call.now + 10 - 86400);
    });
    GamePopupManager::closeAll();
    player.rest();
    player.tap("btn_adventure");
    player.waitUntil([] { return GameTest::topWindowName() == "adventure_map"; });
    player.rest();
    while (GameTest::isShown("adventure_splash"))
        player.tap("adventure_splash/button");
    const AdventureModel& harvest = *core().events->adventure->model->byId(1);
    waitLong(player, (harvest.desc->getPhase(12)->startTime - serverNow()) * 1000 + 1500);
    player.settle();
    for (int n = 0; n < 3; ++n)
        player.drag({1000, 300}, {100, 300});
}

/// The awake boss beaten for its skip price, which no window offers.
void skipTheAwakeBoss(Veteran&) {
    for (const Ref<AdventureAction>& action : core().events->adventure->model->byId(1)->actions())
        if (action->type() == AdventureActionType::BOSS && action->state() == AdventureActionState::ACTIVE)
            return void(core().events->adventure->service->skipBoss(*action));
    FAIL() << "no boss is awake";
}

/// A trial of one weak wave, shorter than the sample's; no window starts a trial.
void withATrial(Veteran& player) {
    player.server().content().addSplit(Json::parse(R"({"trial": {"battle": {"9": {"id": 9, "waves": {"0":
        {"enemies": {"0": {"id": 1001, "lvl": 1, "drop": {"0": {"reward": {"gold": 70}}}}}}}}}}})"));
    player.restart();
}

void startTheTrial(Veteran&) {
    core().commandManager->trial->trialStart(*DataStorage::trial().getById(9), {1, 2});
}

/// This server's war, started at once against the rival, on its start screen.
void toThisServersWar(Veteran& player) {
    player.arrange(sandbox::clanWarStartNow);
    GamePopupManager::closeAll();
    player.rest();
    player.tap("btn_clan");
    player.tap("btn_clan_war");
    player.rest();
    leaveTheOverlayTutorial(player);
}

/// Both sides of the war: their slots, points and tries. The war is a document of its own.
Json thisServersWar(sandbox::Call& call) {
    return withoutTimes(sandbox::clanWarOf(call)["sides"]);
}

void withVideos(Veteran& player, Platform& platform) {
    platform.ads = player.ads;
}

void withWebPages(Veteran& player, Platform& platform) {
    platform.webViews = player.pages;
}

/// The page of the playable, loaded, is won and left.
void winThePlayable(Veteran& player) {
    ScriptedWebView& page = *player.pages->last;
    page.finishLoading();
    page.pageCalls("winEvent");
    page.pageCalls("closeEvent");
}

/// Changes the player in the sandbox before the flow, and starts the client again to see it.
template <auto change>
void arranged(Veteran& player) {
    player.arrange(change);
    GamePopupManager::closeAll();
}

/// The veteran's letter of the arena's reward opened, to be collected alone.
void readTheArenasLetter(Veteran& player) {
    for (const Ref<PlayerMailEntry>& letter :
         player.player().mail->getFilteredList(IncludeMailTypeFilter({}, true)))
        if (letter->type()->alias() == "arena")
            return player.tap(concat("mail_", letter->id(), "/button_read"));
    FAIL() << "no letter of the arena";
}

/// The start-up pack, which a code unlocks for the veteran long after his first days.
void withTheStartUpPack(sandbox::Call& call) {
    call.player.objectAt("bundles").objectAt(1).set("unlockedAt", call.now);
}

/// Three wayfarer's boxes, which open to a drawn reward, alone in the bag's consumables, where the first is
/// chosen.
void withWayfarersBoxes(sandbox::Call& call) {
    call.player["inventory"].set("consumable", Json::object({{"14", 3}}));
}

/// The league of the first fights, whose battles may be fought at once, in place of the veteran's.
void inTheQualification(sandbox::Call& call) {
    call.player["league"].set("league", 1).set("group", 0);
}

/// The refills' amounts and purchases of the day, without the moments that their clocks count from.
Json refills(sandbox::Call& call) {
    Json kept = Json::object();
    for (const Json& refill : call.player["refillable"].items())
        kept.set(refill["id"].asString(), Json::object({{"amount", refill["amount"].clone()},
                                                        {"boughtToday", refill["boughtToday"].clone()}}));
    return kept;
}

/// Enough of the coins that a themed skin of the first hero costs.
void withSkinCoins(sandbox::Call& call) {
    call.player["inventory"].set("coin", Json::object({{"15", 1000}}));
}

/// Heroes 1 and 2 at blue with no gear, and nothing in the bag that would fill a slot, so that the merchant
/// sells them their gear.
void withHeroesLackingGear(sandbox::Call& call) {
    call.player.set("inventory", Json::object());
    for (int id : {1, 2})
        call.player.objectAt("heroes").set(id, sandbox::makeUnit(call, id, 30, 1, 3));
}

/// A merchant visiting for hero 1 for an hour, who sells its last four slots.
void withAMerchantsVisit(sandbox::Call& call) {
    withHeroesLackingGear(call);
    call.player.arrayAt("personalMerchant").push(merchantVisit(7, call.now + 3600));
}

/// What of each visit is bought; a visit bought out leaves.
Json merchantVisits(sandbox::Call& call) {
    Json kept = Json::object();
    for (const Json& visit : call.player["personalMerchant"].items()) {
        std::vector<int> bought;
        for (const Json& slot : visit["slots"].items())
            bought.push_back(slot["bought"].asInt());
        kept.set(visit["id"].asString(), Json(bought));
    }
    return kept;
}

/// The season's gift boxes that the player has received, and which of them are open. Each is a document of
/// its own.
Json receivedGifts(sandbox::Call& call) {
    Json kept = Json::object();
    for (const Json& gift : call.documents("nyGift"))
        if (gift["to"].asString() == call.userId())
            kept.set(gift["id"].asString(), gift["opened"].clone());
    return kept;
}

/// The season's gift boxes that the player has sent, by whom they went to. Each is a document of its own.
Json sentGifts(sandbox::Call& call) {
    Json kept = Json::object();
    for (const Json& gift : call.documents("nyGift"))
        if (gift["from"].asString() == call.userId())
            kept.set(gift["id"].asString(), gift["to"].clone());
    return kept;
}

/// A tab of the season's gifts window, with ribbons enough to send boxes.
void toTheGifts(Veteran& player, std::string_view tab) {
    player.arrange([](sandbox::Call& call) {
        startSeason(call);
        call.player.objectAt("inventory").objectAt("coin").set(44, 100);
    });
    GamePopupManager::closeAll();
    view().navigator->navigateTo(NYWelcomePopupMediator::WINDOW_NAME, {});
    player.waitUntil([] { return GameTest::isShown("tf_timout"); });
    player.rest();
    player.tap("btn$2");
    player.rest();
    player.tapText(tab);
}

/// The first of the player's clanmates, to whom a gift box goes.
void pickAMate(Veteran& player) {
    for (const Ref<ClanMemberValueObject>& member : player.player().clan->clan()->members())
        if (member->id() != player.player().getUserInfo()->id())
            return player.tapText(member->nickname());
}

/// The sample's heroic mission, whose three tries of the day are spent.
constexpr int HEROIC_MISSION = 27;

void withTheHeroicTriesSpent(sandbox::Call& call) {
    call.player["missions"][HEROIC_MISSION].set("triesSpent", 3);
}

void withTheSubscriptionRenewable(sandbox::Call& call) {
    call.player.objectAt("billing").objectAt("subscription").set("renewTime", call.now - 60);
}

void withTheTowerChests(sandbox::Call& call) {
    sandbox::enterTowerFloor(call, 5);
    call.player.set("vipPoints", 100);
}

void withASkippableFloor(sandbox::Call& call) {
    call.player["tower"].set("yesterdayBest", 1);
}

void withTheTowerDoneYesterday(sandbox::Call& call) {
    call.player["tower"].set("completedYesterday", true);
}

void atTheFirstBuffFloor(sandbox::Call& call) {
    sandbox::enterTowerFloor(call, 2);
}

/// Every boss's chests are at their second map, which the veteran has won.
void withTheBossChests(sandbox::Call& call) {
    for (const Json& entry : call.lib()["boss"]["list"].items())
        call.player.objectAt("boss").objectAt("bosses").set(
            entry["id"].asString(), Json::object({{"bossMapId", 2}, {"chestMapId", 2}, {"chestsOpened", 0}}));
}

/// The veteran seventh at best in the harvest: the prizes of the places from 100 to 10 are his to take.
void withTheSeventhPlace(sandbox::Call& call) {
    call.player.objectAt("adventure").set("bestPlace", 7);
}

/// The harvest's rating window, whose button takes the first prize not taken.
void toTheHarvestsRating(Veteran& player) {
    arranged<withTheSeventhPlace>(player);
    view().navigator->navigateTo(AdventureWindowKeys::RATING, {},
                                 Ref<AdventureModel>(core().events->adventure->model->byId(1)));
    player.waitUntil([] { return GameTest::isShown("tf_record_label"); });
}

constexpr int SNOWFLAKE = 42;

/// The New Year's adventure running, with snowflakes enough for ten presents.
void withTheNewYearsRun(sandbox::Call& call) {
    sandbox::startAdventureRun(call, "new_year");
    call.player.objectAt("inventory").objectAt("coin").set(SNOWFLAKE, 100);
}

/// The New Year's tree, whose buttons lead to the presents.
void toTheNewYearTree(Veteran& player) {
    arranged<withTheNewYearsRun>(player);
    player.rest();
    player.tap("btn_adventure");
    player.waitUntil([] { return GameTest::topWindowName() == "new_year_adventure"; });
}

/// The league's tries of the period spent.
void withoutLeagueTries(sandbox::Call& call) {
    call.player["league"].set("tries", 0);
}

/// The window of the first titan whose level the veteran may still buy.
void toATitanBelowTheCap(Veteran& player) {
    PlayerTitanData& titans = *player.player().titans;
    for (const Ref<PlayerTitanEntry>& titan : titans.getList())
        if (titan->experience() < titans.getMaxTitanExp())
            return TitanPopupMediator::show(player.player(), *titan);
    FAIL() << "every titan of the veteran is at the cap";
}

/// The window of the first gear whose fragments in the bag make one.
void toAGearOfFragments(Veteran& player) {
    for (const GearItemDescription* gear : DataStorage::gear().getList())
        if (gear->fragmentMergeCost &&
            player.player().inventory->getFragmentCount(gear) >= gear->fragmentCount &&
            player.player().canSpend(*gear->fragmentMergeCost))
            return PopupList::instance().popup_item_info(gear);
    FAIL() << "no gear's fragments are enough for one";
}

/// The window of the first gear whose recipe the veteran holds.
void toAGearOfARecipe(Veteran& player) {
    for (const GearItemDescription* gear : DataStorage::gear().getList())
        if (gear->craftRecipe && player.player().canSpend(*gear->craftRecipe))
            return PopupList::instance().popup_item_info(gear);
    FAIL() << "the veteran holds no gear's recipe";
}

/// The skip of the first floors, bought as the window of the floor's battle buys it. The window sends the
/// floor's skip once the purchase is through; a kill between the two leaves the skip bought, which the floor
/// offers after the start, so the flow sends the two apart.
void buyTheTowersSkip(Veteran& player) {
    core().commandManager->tower->towerBuySkipFloor(
        make<TowerBuySkipFloorPopupMediator>(player.player())->skipCost());
}

/// The first floor skipped with the skip bought, as the window sends it after the purchase.
void skipTheBoughtFloor(Veteran&) {
    core().commandManager->tower->towerSkipFloor();
}

/// The sample's chain of chests opened, which may be started again for gems once each quest is collected.
constexpr int REPEATABLE_CHAIN = 3;

void withTheChainCollected(sandbox::Call& call) {
    for (const Json& quest : call.lib()["quest"]["special"].items())
        if (quest["eventChainId"].asInt() == REPEATABLE_CHAIN) {
            call.player.objectAt("quests").remove(quest["id"].asInt());
            call.player.objectAt("questsDone").set(quest["id"].asInt(), true);
        }
}

/// The event's window, on the tab of the collected chain.
void toTheCollectedChain(Veteran& player) {
    arranged<withTheChainCollected>(player);
    view().navigator->navigateTo(SpecialQuestEventPopupMediator::WINDOW_NAME, {}, 1);
    player.rest();
    player.tap(concat("tab_", REPEATABLE_CHAIN));
}

void withTheWarBetweenServers(sandbox::Options& options) {
    options.globalClanWar = true;
}

void returningAfterLong(sandbox::Options& options) {
    options.returning = true;
}

void withTimedPacks(sandbox::Options& options) {
    options.timedPacks = true;
}

void withSpecialOffers(sandbox::Options& options) {
    options.specialOffers = true;
}

/// The flow, whose `open` starts with an `arrange`.
Flow arrangingFirst(Flow flow) {
    flow.arrangesFirst = true;
    return flow;
}

/// The first goods of a shop that the town does not lead to, bought with its own coins.
template <const std::string_view& SHOP>
Flow shopFlow(const char* name) {
    // Spare stones of a crowned titan would put their sale in front of the titans' shop.
    constexpr bool sellsStones = SHOP == ShopType::TITAN_SOUL_SHOP;
    return Flow{.name = name,
                .steps = {{"button_buy", "shopBuy"}},
                .open =
                    [](Veteran& player) {
                        if (sellsStones)
                            player.arrange([](sandbox::Call& call) {
                                call.player["inventory"].remove("fragmentTitan");
                            });
                        gameNavigator().navigateToShop(std::string(SHOP));
                    },
                .records = {"shops"},
                .arrangesFirst = sellsStones};
}

/// A raise of a hero that the hero window offers, sent as its button sends it; none where the hero cannot
/// take it.
using HeroRaise = Ref<RPCCommandBase> (*)(HeroCommandList&, Player&, PlayerHeroEntry&,
                                          PlayerHeroWatcherEntry&);

/// The raise, for the first of the veteran's heroes that can take it.
Step heroStep(const char* grant, HeroRaise raise) {
    return {.grant = grant, .act = [raise](Veteran& player) {
                HeroCommandList& list = *core().commandManager->hero;
                for (const Ref<PlayerHeroEntry>& hero : player.player().heroes->getList())
                    if (raise(list, player.player(), *hero,
                              player.player().heroes->watcher->getHeroWatch(hero->hero())))
                        return;
                FAIL() << "no hero of the veteran can take the raise";
            }};
}

Flow heroFlow(const char* name, const char* grant, HeroRaise raise) {
    return Flow{name, {heroStep(grant, raise)}};
}

Ref<RPCCommandBase> evolve(HeroCommandList& list, Player& player, PlayerHeroEntry& hero,
                           PlayerHeroWatcherEntry& can) {
    return can.evolvable() ? list.heroEvolve(hero) : nullptr;
}

Ref<RPCCommandBase> promote(HeroCommandList& list, Player& player, PlayerHeroEntry& hero,
                            PlayerHeroWatcherEntry& can) {
    return can.promotable() ? list.heroPromote(hero) : nullptr;
}

Ref<RPCCommandBase> putOnGear(HeroCommandList& list, Player& player, PlayerHeroEntry& hero,
                              PlayerHeroWatcherEntry& can) {
    for (int slot = 0; slot < HeroColorData::SLOTS_COUNT; ++slot)
        if (can.inventorySlotState(slot) == HeroInventorySlotState::FILL)
            return list.heroInsertItem(hero, slot);
    return nullptr;
}

Ref<RPCCommandBase> raiseASkill(HeroCommandList& list, Player& player, PlayerHeroEntry& hero,
                                PlayerHeroWatcherEntry& can) {
    if (can.skillUpgradeAvailable())
        for (const PlayerHeroSkill& entry : hero.skillData().getSkillList())
            if (const ResourceListData* cost = hero.skillUpgradeCost(*entry.skill);
                hero.canUpgradeSkill(*entry.skill) && (!cost || player.unsafeCanSpendFast(*cost)))
                return list.heroSkillUpgrade(hero, entry.skill, false);
    return nullptr;
}

Ref<RPCCommandBase> raiseASkin(HeroCommandList& list, Player& player, PlayerHeroEntry& hero,
                               PlayerHeroWatcherEntry& can) {
    if (can.skinUpgradeAvailable())
        for (const SkinDescription* skin : DataStorage::skin().getSkinsByHeroId(hero.id()))
            if (const ResourceListData* cost = hero.skinData().nextLevelCost(*skin);
                cost && player.unsafeCanSpendFast(*cost))
                return list.heroSkinUpgrade(hero, skin, false);
    return nullptr;
}

Ref<RPCCommandBase> raiseTheTitansGift(HeroCommandList& list, Player& player, PlayerHeroEntry& hero,
                                       PlayerHeroWatcherEntry& can) {
    const TitanGiftDescription* next =
        DataStorage::titanGift().getTitanGiftByLevel(hero.titanGiftLevel() + 1);
    return can.titanGiftLevelUpAvaliable() ? list.heroTitanGiftLevelUp(hero, next->cost) : nullptr;
}

Ref<RPCCommandBase> raiseAnArtifact(HeroCommandList& list, Player& player, PlayerHeroEntry& hero,
                                    PlayerHeroWatcherEntry&) {
    for (const Ref<PlayerHeroArtifact>& artifact : hero.artifacts().list())
        if (artifact->canLevelUp(player, hero))
            return list.heroArtifactLevelUp(hero, *artifact);
    return nullptr;
}

Ref<RPCCommandBase> evolveAnArtifact(HeroCommandList& list, Player& player, PlayerHeroEntry& hero,
                                     PlayerHeroWatcherEntry&) {
    for (const Ref<PlayerHeroArtifact>& artifact : hero.artifacts().list())
        if (artifact->canEvolve(player, hero))
            return list.heroArtifactEvolve(hero, *artifact);
    return nullptr;
}

/// The titans' gift of a hero taken back, which returns what was spent on it.
Ref<RPCCommandBase> dropTheTitansGift(HeroCommandList& list, Player&, PlayerHeroEntry& hero,
                                      PlayerHeroWatcherEntry&) {
    return hero.titanGiftLevel() > 0 ? list.heroTitanGiftDrop(hero) : nullptr;
}

Ref<RPCCommandBase> raiseARune(HeroCommandList& list, Player&, PlayerHeroEntry& hero,
                               PlayerHeroWatcherEntry& can) {
    return can.runeUpgradeAvailable()
               ? list.heroEnchantRuneStarmoney(
                     hero, hero.runes().upgradableTier(hero.levelNumber(), hero.color()->color->id))
               : nullptr;
}

/// One potion of experience, of the first kind in the bag, for a hero below the cap.
Ref<RPCCommandBase> pourAPotion(HeroCommandList& list, Player& player, PlayerHeroEntry& hero,
                                PlayerHeroWatcherEntry&) {
    if (hero.experience() >= player.heroes->getMaxHeroExp())
        return nullptr;
    for (const ConsumableDescription* potion : DataStorage::consumable().getItemsByType("heroExperience"))
        if (player.inventory->getItemCount(potion) > 0)
            return list.heroConsumableUseXP_add(hero, potion, 1);
    return nullptr;
}

/// Ten potions of a titan's experience for the first titan below the cap, as the titan window pours them.
void pourTitanPotions(Veteran& player) {
    PlayerTitanData& titans = *player.player().titans;
    for (const Ref<PlayerTitanEntry>& titan : titans.getList())
        if (titan->experience() < titans.getMaxTitanExp())
            return void(core().commandManager->titan->titanConsumableUseXP(
                *titan, titans.levelUpPotionDescription(), 10));
    FAIL() << "every titan of the veteran is at the cap";
}

/// One of the clan's gifts, sent to the first clanmate as the clan window sends it.
void sendAClanGift(Veteran& player) {
    for (const Ref<ClanMemberValueObject>& member : player.player().clan->clan()->members())
        if (member->id() != player.player().getUserInfo()->id())
            return void(core().commandManager->clan->clanSendGifts({concat(member->id())}));
    FAIL() << "the veteran has no clanmate";
}

/// The clan's gifts left, and the gifts that each member has in the mail. The clan and the members are
/// documents of their own.
Json clanGifts(sandbox::Call& call) {
    const Json clan = sandbox::ownClan(call);
    Json kept = Json::object({{"left", clan["giftsCount"].clone()}});
    for (const std::string& id : clan["members"].asStrings()) {
        int gifts = 0;
        for (const auto& [key, letter] : call.user(id)["mail"]["letters"].members())
            gifts += letter["type"] == "clanGift";
        kept.set(id, gifts);
    }
    return kept;
}

/// A field emptied and typed into, as a player writes over what it held.
Step typed(const char* field, const char* words) {
    return {.act = [=](Veteran& player) {
        player.bound<ClipInput>(field).setText("");
        player.type(field, words);
    }};
}

/// The season of the New Year, in the square of the clan's tree, with the tree's tokens for a thousand toys.
void toTheTree(Veteran& player) {
    player.arrange([](sandbox::Call& call) {
        startSeason(call);
        call.player.objectAt("inventory").objectAt("coin").set(45, 5000);
    });
    GamePopupManager::closeAll();
    view().navigator->navigateTo(NYTreeUpgradePopup::WINDOW_NAME, {});
    player.waitUntil([] { return GameTest::isShown("tf_toys"); });
}

/// The clan's tree, and the gift boxes that its levels send the player. Both are documents of their own.
Json treeProgress(sandbox::Call& call) {
    return Json::object(
        {{"tree", withoutTimes(sandbox::ownClan(call)["nyTree"])}, {"gifts", receivedGifts(call)}});
}

/// The airship's gift alone, once the subscription has run out.
void withTheSubscriptionEnded(sandbox::Call& call) {
    call.player.objectAt("billing").objectAt("subscription").set("endTime", call.now - 60);
}

/// The renames that cost nothing used up, so that the next one costs gems and starts the cooldown.
void withTheFreeRenamesUsed(sandbox::Call& call) {
    call.player.set("renames", 3);
}

/// The veteran's clan disbanded, and he in the clans' search, from which he founds one of his own.
void toTheClansSearch(Veteran& player) {
    player.arrange(
        [](sandbox::Call& call) { sandbox::disbandClan(call, sandbox::ownClan(call), call.userId()); });
    GamePopupManager::closeAll();
    player.tap("button_clan");
    if (GameTest::topWindowName().starts_with("guild_war_presentation"))
        player.tap("button_ok");
}

void toTheClansSettings(Veteran& player) {
    gameNavigator().navigateToClan();
    player.rest();
    player.tapText("Settings");
}

/// What the player's clan says of itself, and who is in it; absent outside a clan. The clan is a document
/// of its own.
Json clanSettings(sandbox::Call& call) {
    const Json clan = sandbox::ownClan(call);
    if (!clan)
        return {};
    Json kept = Json::object();
    for (const char* key : {"title", "description", "news", "minLevel", "icon", "roleNames", "members"})
        kept.set(key, clan[key].clone());
    return kept;
}

/// A change of the player's clan, made in its settings unless the flow opens another window.
Flow clanFlow(const char* name, std::vector<Step> steps,
              std::function<void(Veteran&)> open = toTheClansSettings) {
    return Flow{name, std::move(steps), std::move(open), {}, nullptr, clanSettings};
}

/// The clan founded, but for its flag: the founding window offers one drawn at random, anew at each start.
Json foundedClan(sandbox::Call& call) {
    Json kept = clanSettings(call);
    if (kept.isObject())
        kept.remove("icon");
    return kept;
}

void withThePrompts(sandbox::Options& options) {
    options.prompts = true;
}

/// The prompt to rate the game, as energy spent brings it up.
void toTheRatingPrompt(Veteran&) {
    core().rateUs->service->startChain("staminaSpent");
}

/// Whether the player has rated the game, and the energy that its gift brings once; not when the prompt asks
/// again.
Json rated(sandbox::Call& call) {
    return Json::object({{"rated", call.player["rateUs"]["completed"].clone()}, {"refills", refills(call)}});
}

void claimTheWelcomeBackGift(Veteran& player) {
    auto* offer = as<PlayerSpecialOfferWelcomeBack>(player.player().specialOffer->getSpecialOfferById(120));
    ASSERT_TRUE(offer) << "no welcome back";
    offer->action_claimFree();
}

/// The bag's first potion of experience, sold for its gold.
void sellAPotion(Veteran&) {
    core().commandManager->inventory->inventorySell(*DataStorage::consumable().getById(1), 1, false);
}

/// The bag's first potion of energy, drunk.
void drinkEnergy(Veteran&) {
    core().commandManager->inventory->inventoryUseStamina(*DataStorage::consumable().getById(8), 1);
}

/// The quiz's start window, with the offer of the quiz running, as its code starts it.
void toTheQuiz(Veteran& player) {
    player.arrange([](sandbox::Call& call) { sandbox::startOffer(call, 180); });
    GamePopupManager::closeAll();
    player.player().quizData->action_quizNavigateTo(PopupStashEventParams());
}

/// The quiz's points and questions asked, and whether one waits; not the moment at which it was asked.
Json quizProgress(sandbox::Call& call) {
    const Json quiz = call.player["quiz"];
    return Json::object({{"points", quiz["points"].clone()},
                         {"asked", quiz["asked"].clone()},
                         {"waiting", quiz["question"].hasValue()}});
}

/// The first titan a star up, from the stones that the veteran has spare.
void evolveTheFirstTitan(Veteran& player) {
    core().commandManager->titan->titanEvolve(*player.player().titans->getById(4000));
}

/// The day's quest of three missions won, done.
void withADailyQuestDone(sandbox::Call& call) {
    call.player["quests"][10001].set("progress", 3).set("state", 2);
}

/// The first of the day's quests that is done, collected as its button collects it.
void collectADailyQuest(Veteran& player) {
    for (const Ref<PlayerQuestEntry>& quest : player.player().questData->getDailyList())
        if (quest->canFarm() && !quest->farmed())
            return void(core().commandManager->quest->questFarm(*quest));
    FAIL() << "none of the day's quests is done";
}

INSTANTIATE_TEST_SUITE_P(Flows, KilledMidAction,
                         testing::Values(Flow{"TownChest",
                                              {{"button_chest"},
                                               {"cost_button_pack", "chestBuy"},
                                               {"button_ok"}}},
                                         // The day's free opening, then one paid for.
                                         Flow{"TownChestSingle",
                                              {{"button_chest"},
                                               {"free_button_single", "chestBuy"},
                                               {"button_ok"},
                                               {"cost_button_single", "chestBuy"},
                                               {"button_ok"}}},
                                         Flow{"Mail", {{"btn_mail"}, {"button_farm_all", "mailFarm"}}},
                                         // One letter opened and collected alone.
                                         Flow{"MailLetter",
                                              {{"btn_mail"},
                                               {.act = readTheArenasLetter},
                                               {"button_farm_all", "mailFarm"}}},
                                         Flow{"Purchase",
                                              {{"button_plus"},
                                               {"billings_item$1"},
                                               {"test_store_dialog/button_buy",
                                                "billingCompleteMobileTransaction"}}},
                                         // The store's own answer lost: its receipt waits in the store's
                                         // queue for the next start.
                                         Flow{"PurchaseReceipt",
                                              {{"button_plus"},
                                               {"billings_item$1"},
                                               {"test_store_dialog/button_buy", sandbox::TestStore::PATH}}},
                                         arrangingFirst(Flow{"Bundle",
                                                             {{"button_to_store"},
                                                              {"test_store_dialog/button_buy",
                                                               "billingCompleteMobileTransaction"}},
                                                             [](Veteran& player) {
                                                                 arranged<withTheStartUpPack>(player);
                                                                 player.tapOnSideBar("bundle_1");
                                                             }}),
                                         Flow{"Mission",
                                              {{"button_campaign"},
                                               {"world_4/major$0", "", 0, 1000},
                                               {"button_start"},
                                               {"button_start", "missionEnd", 60000},
                                               {"button_finish"}}},
                                         // An ordinary mission of the campaign; the one before is heroic.
                                         Flow{"MinorMission",
                                              {{"button_campaign"},
                                               {"world_4/minor$0", "", 0, 1000},
                                               {"button_start"},
                                               {"button_start", "missionEnd", 60000},
                                               {"button_finish"}}},
                                         Flow{"Tower",
                                              {{"button_tower"},
                                               {"floor_1/button", "", 0, 3000},
                                               {"enemy$0/button_fight"},
                                               {"button_start", "towerEndBattle", 60000},
                                               {"button_ok"}}},
                                         // Out of tries, the veteran buys them and picks the attackers.
                                         Flow{"Arena",
                                              {{"button_arena"},
                                               {"player_3/button_attack"},
                                               {"button_buy", "arenaBuyBattles"},
                                               {"button_start", "arenaAttack", 60000}},
                                              {},
                                              {"arena"}},
                                         // Three defence teams set, then three attack teams picked against
                                         // the first rival.
                                         Flow{"GrandArena",
                                              {{"button_grand"},
                                               {"button_defenders"},
                                               {"button_start"},
                                               {"button_start"},
                                               {"button_start"},
                                               {"button_start"},
                                               {"enemy$0/button_attack"},
                                               {"button_start"},
                                               {"button_start"},
                                               {"button_start", "grandAttack", 60000}},
                                              {},
                                              {"grand"}},
                                         Flow{"Boss",
                                              {{"button_boss"},
                                               {.text = "Choose"},
                                               {"button_attack"},
                                               {.act = pickTheRecommended},
                                               {"button_start", "bossEndBattle", 60000}},
                                              {},
                                              {"boss"}},
                                         Flow{"Robbers",
                                              {{"button_robbers"},
                                               {"robber_4/button_fight", "robberEnd", 60000}},
                                              {},
                                              {"robbers"}},
                                         Flow{"Dungeon",
                                              {{"btn_clan"},
                                               {"button_dungeon"},
                                               {"battle_display_container/button"},
                                               {"enemy$0/button_fight"},
                                               {"button_start", "dungeonEndBattle", 60000}},
                                              {},
                                              {"dungeon"}},
                                         // A floor of a single titan team, whose enemies the sandbox draws
                                         // afresh.
                                         arrangingFirst(Flow{"DungeonTitans",
                                                             {{"btn_clan"},
                                                              {"button_dungeon"},
                                                              {"battle_display_container/button"},
                                                              {"enemy$0/button_fight"},
                                                              {"button_start", "dungeonEndBattle", 60000}},
                                                             [](Veteran& player) {
                                                                 player.arrange([](sandbox::Call& call) {
                                                                     Json dungeon = call.player.objectAt("dungeon");
                                                                     dungeon.set("floorNumber", 14)
                                                                         .set("maxFloorReached", 14)
                                                                         .set("floorState", "open");
                                                                     dungeon.remove("enemies");
                                                                 });
                                                                 GamePopupManager::closeAll();
                                                             },
                                                             {"dungeon"}}),
                                         Flow{
                                             "Trial",
                                             {{.grant = "trialEnd", .battleMs = 60000, .act = startTheTrial}},
                                             withATrial},
                                         Flow{"Raid",
                                              {{"button_clan"},
                                               {"button_raid"},
                                               {"btn_attack"},
                                               {.text = "Gorran"},
                                               {"button_start", "clanRaidEndBattle", 60000}},
                                              clearOfTheRaidsHolds,
                                              {"raidTries"}},
                                         Flow{"League",
                                              {{"start_button"},
                                               {"btn_attack", "arenaLeagueEndBattle", 60000}},
                                              [](Veteran& player) {
                                                  view().navigator->navigateTo("arena_main");
                                              },
                                              {"league"}},
                                         // The subscription's daily gems and the airship's gift, in one call.
                                         Flow{"Subscription",
                                              {{"button_collect", "subscriptionFarm"}},
                                              [](Veteran&) {
                                                  gameNavigator().navigateToMechanic(
                                                      MechanicStorage::SUBSCRIPTION);
                                              },
                                              {"billing"}},
                                         // The running subscription renewed through the bank and the store.
                                         arrangingFirst(Flow{"SubscriptionRenewal",
                                                             {{"button_buy"},
                                                              // A player who has paid before finds it last.
                                                              {"billings_item$5"},
                                                              {"test_store_dialog/button_buy",
                                                               "billingCompleteMobileTransaction"}},
                                                             [](Veteran& player) {
                                                                 arranged<withTheSubscriptionRenewable>(player);
                                                                 gameNavigator().navigateToMechanic(
                                                                     MechanicStorage::SUBSCRIPTION);
                                                             },
                                                             {"billing"}}),
                                         Flow{"ArtifactChest",
                                              {{"cost_button_pack_key", "artifactChestOpen"}},
                                              [](Veteran&) {
                                                  gameNavigator().navigateToMechanic(
                                                      MechanicStorage::ARTIFACT_CHEST);
                                              }},
                                         Flow{"TitanChest",
                                              {{"btn_clan"},
                                               {"button_summoncircle"},
                                               {"cost_button_single", "titanUseSummonCircle"}},
                                              {},
                                              {"summoningCircle"}},
                                         Flow{"ChestSale",
                                              {{"button_chest"},
                                               {"offer_town_chest_pack_button/cost_button_pack", "chestBuy"}},
                                              [](Veteran& player) {
                                                  // The sale's own window comes a moment after the login.
                                                  player.wait(1500);
                                                  player.pressBack();
                                                  player.waitUntil([] {
                                                      return GameTest::isShown("offer_town_chest_sale_small");
                                                  });
                                              },
                                              {},
                                              withSpecialOffers},
                                         Flow{"WarBetweenServers",
                                              {{.grant = "globalClanWarEndBattle",
                                                .battleMs = 60000,
                                                .act = attackTheVeteransGate}},
                                              toTheNextWar,
                                              {},
                                              withTheWarBetweenServers,
                                              attackProgress},
                                         // The attack left after its first battle, which the client settles
                                         // at its deadline.
                                         Flow{"WarBetweenServersLeft",
                                              {{.battleMs = 60000, .act = attackTheVeteransGate},
                                               {.grant = "globalClanWarFinishBattles",
                                                .act = waitOutTheAttack}},
                                              toTheNextWar,
                                              {},
                                              withTheWarBetweenServers,
                                              attackProgress},
                                         // A clanmate's challenge, fought by the server and shown; the fight
                                         // is friendly and keeps nothing.
                                         Flow{.name = "ChatChallenge",
                                              .steps = {{.act = acceptTheTitansChallenge},
                                                        {.act = pickTheFirstTitans},
                                                        {"button_start", "chatAcceptChallenge", 60000}},
                                              .open = toTheTrainingChat,
                                              .keepsNothing = true},
                                         // The attack's next battle, which the first one's result leads to.
                                         Flow{"WarBetweenServersNext",
                                              {{.battleMs = 60000, .act = attackTheVeteransGate},
                                               {"button_ok", "globalClanWarEndBattle", 60000}},
                                              toTheNextWar,
                                              {},
                                              withTheWarBetweenServers,
                                              attackProgress},
                                         arrangingFirst(Flow{"AdventureBoss",
                                                             {{.act =
                                                                   [](Veteran& player) {
                                                                       // The mentor speaks of the boss of the highest
                                                                       // field, so one tap opens it.
                                                                       player.tap("sector$5/boss");
                                                                   }},
                                                              {"button_fight"},
                                                              {"unit_1"},
                                                              {"unit_2"},
                                                              {"unit_3"},
                                                              {"button_start", "adventureBossEnd", 60000}},
                                                             toTheAwakeBoss,
                                                             {"adventure"}}),
                                         arrangingFirst(Flow{"AdventureBossSkip",
                                                             {{.grant = "adventureBossSkip", .act = skipTheAwakeBoss}},
                                                             toTheAwakeBoss,
                                                             {"adventure"}}),
                                         Flow{"LootBox",
                                              {{"action$1/button", "offerBuyItem"}},
                                              [](Veteran& player) { player.tapOnSideBar("offer_140"); },
                                              {"specialOffers"},
                                              withTimedPacks},
                                         // The free opening of the first box, then ten of it for gems.
                                         arrangingFirst(Flow{"ThreeBoxes",
                                                             {{"button_open_1"},
                                                              {"free_button_single", "lootBoxBuy"},
                                                              {"button_ok", "", 0, 1500},
                                                              {"cost_button_pack", "lootBoxBuy"}},
                                                             [](Veteran& player) {
                                                                 // An hour before the fair's end.
                                                                 player.arrange([](sandbox::Call& call) {
                                                                     call.player.set("registrationTime",
                                                                                     call.now - 5 * 86400 + 3600);
                                                                 });
                                                                 GamePopupManager::closeAll();
                                                                 player.tapOnSideBar("offer_170");
                                                             },
                                                             {"specialOffers"},
                                                             withTimedPacks}),
                                         Flow{"ResourcePack",
                                              {{"button_to_store"},
                                               {"test_store_dialog/button_buy",
                                                "billingCompleteMobileTransaction"}},
                                              [](Veteran& player) {
                                                  view().navigator->navigateTo(
                                                      "valkyrie_offer_popup", {},
                                                      WeakRef<PlayerSpecialOfferEntry>(
                                                          player.player().specialOffer->getSpecialOfferById(
                                                              160)));
                                              },
                                              {"specialOffers"},
                                              withTimedPacks},
                                         Flow{"Shop",
                                              {{"button_shop"}, {"button_buy", "shopBuy"}},
                                              {},
                                              {"shops"}},
                                         Flow{"ShopRefresh",
                                              {{"button_shop"}, {"refresh_button", "shopRefresh"}},
                                              {},
                                              {"shops"}},
                                         shopFlow<ShopType::TITAN_SOUL_SHOP>("SoulMerchant"),
                                         shopFlow<ShopType::SOUL_SHOP>("HeroSoulShop"),
                                         shopFlow<ShopType::ARENA>("ArenaShop"),
                                         shopFlow<ShopType::TOWER>("TowerShop"),
                                         shopFlow<ShopType::GUILD>("ClanShop"),
                                         shopFlow<ShopType::CLAN_WAR>("ClanWarShop"),
                                         shopFlow<ShopType::CINEMA>("CinemaShop"),
                                         shopFlow<ShopType::SOCIAL_SHOP>("SocialShop"),
                                         // A video watched to its end earns a ticket.
                                         Flow{"CinemaVideo",
                                              {{"button_shop"},
                                               {.text = "Cinema"},
                                               {.grant = "cinemaGiveReward",
                                                .act =
                                                    [](Veteran& player) {
                                                        player.tap("video_play_btn");
                                                        player.ads->watch();
                                                    }},
                                               {"btn_apply"}},
                                              {},
                                              {"cinema"},
                                              nullptr,
                                              nullptr,
                                              withVideos},
                                         // The playable that the veteran has not won yet, won for its
                                         // reward.
                                         Flow{"Playable",
                                              {{"okButton"},
                                               {.grant = "playable_getReward", .act = winThePlayable},
                                               {"okButton"}},
                                              [](Veteran& player) {
                                                  view().navigator->navigateTo(
                                                      PlayableWindows::START, {},
                                                      core().playable->model().getPlayable(
                                                          PlayableId::valueOf(2)));
                                              },
                                              {"playables"},
                                              nullptr,
                                              nullptr,
                                              withWebPages},
                                         Flow{
                                             "BossTries",
                                             {{"button_boss"},
                                              {.text = "Choose"},
                                              {"button_buy_tries"},
                                              {"button_buy", "bossBuyTries"}},
                                             {},
                                             {},
                                             nullptr,
                                             refills},
                                         Flow{"ArtifactMerchant",
                                              {{"lot_one/button_buy", "artifactFragmentBuy"}},
                                              [](Veteran&) {
                                                  gameNavigator().navigateToMechanic(
                                                      MechanicStorage::ARTIFACT_MERCHANT);
                                              }},
                                         arrangingFirst(Flow{
                                                            "BossChest",
                                                            {{"button_boss"},
                                                             {.text = "Choose"},
                                                             {"button_chests"},
                                                             {"cost_button_single", "bossOpenChest"}},
                                                            arranged<withTheBossChests>,
                                                            {"boss"}}),
                                         arrangingFirst(Flow{"TowerChests",
                                                             {{"button_tower"},
                                                              {"floor_5/button", "", 0, 3000},
                                                              {"chest$0", "towerOpenChest"},
                                                              {"chest$1", "towerOpenChest"}},
                                                             arranged<withTheTowerChests>,
                                                             {"tower"}}),
                                         Flow{
                                             "TowerSkip",
                                             {{"button_tower"},
                                              {"floor_1/button", "", 0, 3000},
                                              {"button_main", "towerSkipFloor"}},
                                             arranged<withASkippableFloor>,
                                             {"tower"}},
                                         arrangingFirst(Flow{
                                                            "TowerBuff",
                                                            {{"button_tower"},
                                                             {"floor_2/button", "", 0, 3000},
                                                             {"buff$0/button_buy", "towerBuyBuff"}},
                                                            arranged<atTheFirstBuffFloor>,
                                                            {"tower"}}),
                                         // Every floor at once, the team climbing all the way.
                                         Flow{"TowerFullSkip",
                                              {{"button_tower"},
                                               {"floor_1/button", "", 0, 3000},
                                               {"button_cost", "towerFullSkip"}},
                                              arranged<withTheTowerDoneYesterday>,
                                              {"tower"}},
                                         arrangingFirst(Flow{"HeroicTries",
                                                             {{"button_buy", "missionBuyTries"}},
                                                             [](Veteran& player) {
                                                                 arranged<withTheHeroicTriesSpent>(player);
                                                                 gameNavigator().navigateToRefillableMission(
                                                                     *player.player().missions->eliteMissionGetById(
                                                                         HEROIC_MISSION));
                                                             }}),
                                         // The prize of the best place reached in the harvest, taken in
                                         // its rating window.
                                         arrangingFirst(Flow{"AdventureRating",
                                                             {{"button_take", "adventureRatingRewardFarm"}},
                                                             toTheHarvestsRating,
                                                             {"adventure"}}),
                                         // Ten presents of the New Year's tree, bought with snowflakes.
                                         arrangingFirst(Flow{"AdventureGift",
                                                             {{"button_gift"}, {"button_buy_one", "adventureGiftSend"}},
                                                             toTheNewYearTree,
                                                             {"adventure"}}),
                                         // Out of tries, the league's fight offers more for gems.
                                         arrangingFirst(Flow{"LeagueTries",
                                                             {{"start_button"}, {"button_buy", "arenaLeagueBuyTries"}},
                                                             [](Veteran& player) {
                                                                 arranged<withoutLeagueTries>(player);
                                                                 view().navigator->navigateTo("arena_main");
                                                             },
                                                             {"league"}}),
                                         // The skip of the first floors bought, then the first floor
                                         // skipped with it.
                                         Flow{"TowerBuySkip",
                                              {{.grant = "towerBuySkip", .act = buyTheTowersSkip},
                                               {.grant = "towerSkipFloor", .act = skipTheBoughtFloor}},
                                              {},
                                              {"tower"}},
                                         Flow{"TitanLevel", {{"button_gems", "titanLevelUp"}}, toATitanBelowTheCap},
                                         Flow{"GearFromFragments",
                                              {{"current_craft/button_craft", "inventoryCraftFragments"}},
                                              toAGearOfFragments},
                                         Flow{"GearFromRecipe",
                                              {{"current_craft/button_craft", "inventoryCraftRecipe"}},
                                              toAGearOfARecipe},
                                         arrangingFirst(Flow{"QuestChainRepeat",
                                                             {{"repeat_panel/cost_block/action_button",
                                                               "questRepeatChain"}},
                                                             toTheCollectedChain,
                                                             {"quests"}}),
                                         Flow{"MissionRaid",
                                              {{"button_campaign"},
                                               {"world_4/major$0", "", 0, 1000},
                                               {"button_raid", "missionRaid"}}},
                                         // The camp opens at the first band not beaten; the arrow turns back
                                         // to those beaten with three stars.
                                         Flow{"RobbersRaid",
                                              {{"button_robbers"},
                                               {.grant = "robberRaid",
                                                .act =
                                                    [](Veteran& player) {
                                                        for (int page = 0;
                                                             page < 3 && GameTest::isShown("leftArrow");
                                                             ++page) {
                                                            player.tap("leftArrow");
                                                            player.wait(1000);
                                                        }
                                                        player.tap("robber_1/button_raid");
                                                    }}},
                                              {},
                                              {"robbers"}},
                                         // The veteran's league has no instant battles; the qualification
                                         // has.
                                         arrangingFirst(Flow{"LeagueInstant",
                                                             {{"start_button"},
                                                              {"btn_instant_attack", "arenaLeagueInstantBattle"}},
                                                             [](Veteran& player) {
                                                                 arranged<inTheQualification>(player);
                                                                 view().navigator->navigateTo("arena_main");
                                                             },
                                                             {"league"}}),
                                         Flow{"BoxOfChoice",
                                              {{"button_pick", "consumableUseLootBox"}},
                                              [](Veteran&) {
                                                  openLootBoxChoice(*DataStorage::consumable().getById(15),
                                                                    {});
                                              }},
                                         // Two of the boxes opened from the bag.
                                         arrangingFirst(Flow{"BagLootBox",
                                                             {{"btn_inventory"},
                                                              {.text = "Consumables"},
                                                              {"button_use"},
                                                              {"button_plus_inst0"},
                                                              {"button_sell", "consumableUseLootBox"}},
                                                             arranged<withWayfarersBoxes>}),
                                         Flow{"Alchemy",
                                              {{"button_buy_many", "refillableAlchemyUse"}},
                                              [](Veteran&) {
                                                  gameNavigator().navigateToRefillable(
                                                      DataStorage::refillable().ALCHEMY);
                                              },
                                              {},
                                              nullptr,
                                              refills},
                                         Flow{"Stamina",
                                              {{"button_buy", "refillableBuyStamina"}},
                                              [](Veteran&) { gameNavigator().navigateToRefillableStamina(); },
                                              {},
                                              nullptr,
                                              refills},
                                         arrangingFirst(Flow{"SkinShop",
                                                             {{"btn_unclock_3", "heroSkinBuy"}},
                                                             [](Veteran& player) {
                                                                 arranged<withSkinCoins>(player);
                                                                 openPopup<SkinUnlockPopup>(
                                                                     {}, *player.player().heroes->getById(1),
                                                                     DataStorage::skin().getById(1001));
                                                             }}),
                                         // The hero window leads to the merchant, who sells the hero the gear
                                         // of its colour in one purchase.
                                         arrangingFirst(Flow{"Merchant",
                                                             {{"button_promote"},
                                                              {"button_promote", "personalMerchantEquipHero"}},
                                                             [](Veteran& player) {
                                                                 arranged<withHeroesLackingGear>(player);
                                                                 view().navigator->navigateTo(
                                                                     "heroPopup", {},
                                                                     player.player().heroes->getById(1)->hero());
                                                             }}),
                                         arrangingFirst(Flow{"MerchantVisit",
                                                             {{"button_promote", "personalMerchantBuy"}},
                                                             [](Veteran& player) {
                                                                 arranged<withAMerchantsVisit>(player);
                                                                 player.rest();
                                                                 GamePopupManager::closeAll();
                                                                 gameNavigator().navigateToMechanic(
                                                                     MechanicStorage::PERSONAL_MERCHANT);
                                                             },
                                                             {},
                                                             nullptr,
                                                             merchantVisits}),
                                         Flow{"DailyBonus",
                                              {{"btn_daily_bonus"}, {"bg_current_day", "dailyBonusFarm"}},
                                              {},
                                              {"dailyBonus"}},
                                         // The veteran's story quest whose mission is won.
                                         Flow{"StoryQuest",
                                              {{"btn_quests"}, {"button_finish", "questFarm"}},
                                              {},
                                              {"quests"}},
                                         // The veteran's team that is back from its expedition.
                                         Flow{"Expedition",
                                              {{"button_expeditions"},
                                               {"btn_desk"},
                                               {"expedition$0/button_action", "expeditionFarm"}},
                                              {},
                                              {"expedition"}},
                                         arrangingFirst(Flow{"NewYearGift",
                                                             {{"btn_open", "newYearGiftOpen"}},
                                                             [](Veteran& player) { toTheGifts(player, "Received"); },
                                                             {},
                                                             nullptr,
                                                             receivedGifts}),
                                         // A box bought with ribbons for a clanmate.
                                         arrangingFirst(Flow{"NewYearGiftSent",
                                                             {{"gift_$0/btn_send"},
                                                              {.act = pickAMate},
                                                              {"btn_send", "newYearGiftSend"}},
                                                             [](Veteran& player) { toTheGifts(player, "Send"); },
                                                             {},
                                                             nullptr,
                                                             sentGifts}),
                                         // The floor's battle played at once, without its scene.
                                         Flow{"DungeonAuto",
                                              {{"btn_clan"},
                                               {"button_dungeon"},
                                               {"battle_display_container/button"},
                                               {"enemy$0/button_fight"},
                                               {"button_auto", "dungeonEndBattle"}},
                                              {},
                                              {"dungeon"}},
                                         // The enemy's first titan fortification stands empty, and the
                                         // champion takes it without a battle.
                                         arrangingFirst(Flow{"ThisServersWar",
                                                             {{.act =
                                                                   [](Veteran& player) {
                                                                       player.tap("button_attack");
                                                                       leaveTheOverlayTutorial(player);
                                                                   }},
                                                              {"maps/enemy_map/building$1/button"},
                                                              {"button_take", "clanWarTakeEmptySlots"}},
                                                             toThisServersWar,
                                                             {},
                                                             nullptr,
                                                             thisServersWar}),
                                         // A sample code typed into the settings' window of codes.
                                         Flow{"PromoCode",
                                              {{.grant = "freebieCheck",
                                                .act = [](Veteran&) { core().promoCodes->execute("welcome2027"); }}},
                                              {},
                                              {"freebies"}},
                                         arrangingFirst(Flow{"DailyQuest",
                                                             {{.grant = "questFarm", .act = collectADailyQuest}},
                                                             arranged<withADailyQuestDone>,
                                                             {"quests"}}),
                                         Flow{"BagSale", {{.grant = "inventorySell", .act = sellAPotion}}},
                                         Flow{"EnergyPotion",
                                              {{.grant = "consumableUseStamina", .act = drinkEnergy}},
                                              {},
                                              {},
                                              nullptr,
                                              refills},
                                         // A question bought with a ticket, then its first answer given.
                                         arrangingFirst(Flow{"Quiz",
                                                             {{"button_1", "quizGetNewQuestion"},
                                                              {"answer$0/button_answer"},
                                                              {"button_confirm", "quizAnswer"}},
                                                             toTheQuiz,
                                                             {},
                                                             nullptr,
                                                             quizProgress}),
                                         // The free gift of the window that greets a player back after long,
                                         // claimed as its button claims it.
                                         Flow{"WelcomeBackGift",
                                              {{.grant = "offerFarmReward", .act = claimTheWelcomeBackGift}},
                                              {},
                                              {"specialOffers"},
                                              returningAfterLong},
                                         Flow{"ClanGift",
                                              {{.grant = "clanSendGifts", .act = sendAClanGift}},
                                              {},
                                              {},
                                              nullptr,
                                              clanGifts},
                                         // One rune stone of the first kind handed in for the clan's activity.
                                         Flow{"ClanHandIn",
                                              {{"row$0/button_plus"}, {"button_give", "clanItemsForActivity"}},
                                              [](Veteran& player) {
                                                  make<ClanItemForActivityPopupMediator>(player.player())->open();
                                              },
                                              {"clanStat"}},
                                         arrangingFirst(Flow{"NewYearTree",
                                                             {{"decorate_renderer_1/btn_decorate",
                                                               "newYearDecorateTree"}},
                                                             toTheTree,
                                                             {"quests"},
                                                             nullptr,
                                                             treeProgress}),
                                         arrangingFirst(Flow{"Fireworks",
                                                             {{"decorate_renderer_3/btn_decorate"},
                                                              {"btn_send", "fireworksLaunch"}},
                                                             toTheTree,
                                                             {},
                                                             nullptr,
                                                             treeProgress}),
                                         arrangingFirst(Flow{"ZeppelinGift",
                                                             {{"button_collect", "zeppelinGiftFarm"}},
                                                             [](Veteran& player) {
                                                                 arranged<withTheSubscriptionEnded>(player);
                                                                 gameNavigator().navigateToMechanic(
                                                                     MechanicStorage::SUBSCRIPTION);
                                                             },
                                                             {"billing"}}),
                                         arrangingFirst(Flow{"Rename",
                                                             {{"btn_profile"},
                                                              {"button_rename"},
                                                              typed("input_name", "Lanternbearer"),
                                                              {"button_paid", "setName"}},
                                                             arranged<withTheFreeRenamesUsed>,
                                                             {"name", "renames", "flags"},
                                                             nullptr,
                                                             refills}),
                                         arrangingFirst(Flow{"ClanCreate",
                                                             {{"button_create"},
                                                              typed("input_title", "Night Owls"),
                                                              {"button_create", "clanCreate"}},
                                                             toTheClansSearch,
                                                             {},
                                                             nullptr,
                                                             foundedClan}),
                                         clanFlow("ClanSettings",
                                                  {typed("input_description", "Titans at dusk, raids at dawn."),
                                                   {"button_plus"},
                                                   {"button_save", "clanUpdate"}}),
                                         // The news, written over in the clan's tab of the chat.
                                         clanFlow("ClanNews",
                                                  {{"button_edit_news"},
                                                   typed("tf_input", "The dungeon opens tonight."),
                                                   {"button_save", "clanUpdate"}},
                                                  [](Veteran&) { view().navigator->navigateTo(ChatPopup::WINDOW_NAME); }),
                                         clanFlow("ClanTitle",
                                                  {typed("input_title", "Lamplighters"),
                                                   {"button_title", "clanUpdateTitle"}}),
                                         clanFlow("ClanFlag",
                                                  {{"button_flag"}, {"button_right$0"}, {"button_buy", "clanUpdateIcon"}}),
                                         clanFlow("ClanRoleNames",
                                                  {typed("input_role$0", "Chief"),
                                                   {"button_role_names", "clanUpdateRoleNames"}}),
                                         // Five stars, then the store's page; the gift waits for the return.
                                         Flow{"RateUs",
                                              {{"button_confirm"},
                                               {"star_button_5"},
                                               {"button_confirm", "rateUsComplete"}},
                                              toTheRatingPrompt,
                                              {},
                                              withThePrompts,
                                              rated},
                                         // The veteran's first hero still to be summoned, from its stones.
                                         Flow{"HeroSummon",
                                              {{"btn_heroes"},
                                               {"hero_6/button_summon"},
                                               {"button_ok", "heroCraft"}}},
                                         Flow{"TitanSummon",
                                              {{"button_summon"}, {"button_ok", "titanCraft"}},
                                              [](Veteran&) { gameNavigator().navigateToTitans(); }},
                                         heroFlow("HeroEvolve", "heroEvolve", evolve),
                                         heroFlow("HeroPromote", "heroPromote", promote),
                                         heroFlow("HeroGear", "heroInsertItem", putOnGear),
                                         heroFlow("HeroSkill", "heroUpgradeSkill", raiseASkill),
                                         heroFlow("SkinRaise", "heroSkinUpgrade", raiseASkin),
                                         // The first hero's second rune enchanted with a rune stone in the
                                         // forge.
                                         Flow{"Forge",
                                              {{"btn_heroes"},
                                               {"hero_1/bg_button"},
                                               {"TAB_RUNE"},
                                               {"button_go"},
                                               {"rune$1"},
                                               {"material_5/icon"},
                                               {"button_enchant", "heroEnchantRune"}}},
                                         heroFlow("HeroRune", "heroEnchantRuneStarmoney", raiseARune),
                                         heroFlow("HeroPotion", "consumableUseHeroXp", pourAPotion),
                                         Flow{"TitanEvolve", {{.grant = "titanEvolve", .act = evolveTheFirstTitan}}},
                                         Flow{"TitanPotion", {{.grant = "consumableUseTitanXp", .act = pourTitanPotions}}},
                                         // The titans' gift of a hero raised, then taken back.
                                         Flow{"TitansGift",
                                              {heroStep("heroTitanGiftLevelUp", raiseTheTitansGift),
                                               heroStep("heroTitanGiftDrop", dropTheTitansGift)}},
                                         heroFlow("HeroArtifact", "heroArtifactLevelUp", raiseAnArtifact),
                                         heroFlow("ArtifactEvolve", "heroArtifactEvolve", evolveAnArtifact)),
                         [](const testing::TestParamInfo<Flow>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace velmora::test
