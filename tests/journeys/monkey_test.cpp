#include "app/mobile_loader.h"
#include "app/startup.h"
#include "base/game_timer.h"
#include "base/object.h"
#include "base/scheduler.h"
#include "base/strings.h"
#include "base/translate.h"
#include "controls/label.h"
#include "controls/list.h"
#include "controls/scroller.h"
#include "controls/text_input.h"
#include "display/stage.h"
#include "features/adventures/model/adventure_models.h"
#include "features/adventures/model/adventures_manager.h"
#include "features/adventures/ui/adventure_keys.h"
#include "features/battles/model/battle_thread.h"
#include "features/battles/ui/battle_screen.h"
#include "features/boss/model/boss_description.h"
#include "features/boss/model/player_boss.h"
#include "features/campaign/model/mission_description.h"
#include "features/campaign/model/player_missions.h"
#include "features/campaign/ui/defeat.h"
#include "features/clan/model/clan_commands.h"
#include "features/clan/model/player_clan.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/ui/open_commands.h"
#include "features/heroes/ui/window/hero_popup_mediator.h"
#include "features/new_year/model/new_year_data.h"
#include "features/new_year/model/new_year_lib.h"
#include "features/new_year/ui/gifts_popup.h"
#include "features/quests/model/daily_bonus.h"
#include "features/teams/ui/gather_mediator.h"
#include "features/tower/model/player_tower.h"
#include "features/tower/ui/buff_floor.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/level_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/data/refillable_storage.h"
#include "game/offers/offer_manager.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/requirements/requirements.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/accounts_model.h"
#include "game/server/command_manager.h"
#include "game/server/rpc/rpc_client.h"
#include "game/tutorial/darkness.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/game.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/resources/popup_resource_list.h"
#include "game/ui/shell/consent.h"
#include "game/ui/shell/error_screens.h"
#include "game/ui/widgets/clip_button.h"
#include "platform/application.h"
#include "platform/platform.h"
#include "sandbox/adventure.h"
#include "sandbox/battles.h"
#include "sandbox/call.h"
#include "sandbox/clan_war.h"
#include "sandbox/clans.h"
#include "sandbox/economy.h"
#include "sandbox/offers.h"
#include "sandbox/tower.h"
#include "sandbox/units.h"
#include "support/client/device_zone.h"
#include "support/client/player_driver.h"
#include "support/client/sandbox_network.h"
#include "support/client/scripted_ad_service.h"
#include "support/client/scripted_web_view.h"
#include "support/environment.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <set>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif
#endif

namespace velmora::test {
namespace {

/// What a run is, from the environment: VELMORA_MONKEY_SEED replays a run, VELMORA_MONKEY_ACTIONS lengthens
/// it, and VELMORA_MONKEY_MINUTES ends a long one at the first checkpoint after that many minutes, as if it
/// had been asked for that many actions. VELMORA_MONKEY_TRACE=1 tells every action and every request as it
/// goes, and at each checkpoint the live objects of each type.
struct MonkeyRun {
    std::uint32_t seed;
    int actions;
    double minutes;
    bool traced;

    static MonkeyRun fromEnvironment() {
        return {countAsked("VELMORA_MONKEY_SEED", 20261228u),
                static_cast<int>(countAsked("VELMORA_MONKEY_ACTIONS", 1000)),
                numberAsked("VELMORA_MONKEY_MINUTES", 0), countAsked("VELMORA_MONKEY_TRACE", 0) != 0};
    }
};

/// Who plays and in what world, chosen by the seed so that it replays the same. The player is the veteran
/// back from a long absence, a new player who has yet to consent and to follow the tutorial, or the veteran
/// who leaves his clan at once and looks for another. Every other run has the developers' console, starts a
/// day before the New Year season and meets the visiting merchant of the rules in place of the permanent one.
/// The phone lies in a time zone of its own, from UTC-11 to UTC+14, half hours among them, so that the
/// player's midnight is seldom the server's. Half the other veterans have played hard of late; the other half
/// of those who leave their clan have never been to the leagues, and of those who stay in it have never paid.
/// The New Year's offer runs in the season; out of it, the veterans meet the three boxes, the summer sale and
/// the loot-box shop.
/// The veterans of seeds that divide by four stand high in the tower with a worn team.
struct MonkeyWorld {
    enum class Player { Veteran, Newcomer, ClanLeaver };

    Player player;
    bool console;
    bool visitingMerchant;
    int64_t startTime;
    /// The player's New Year run began days ago, so that its fair is open and its sectors' mentors sell.
    bool atTheFair;
    int zoneMinutesEast;
    /// The veteran climbed the whole tower yesterday, has fought today's battles of his league and his last
    /// of the grand arena minutes ago, as he has beaten the boss, and has won the battle by the clan
    /// dungeon's lever: what a player meets only after many battles, which the monkey's random walk seldom
    /// wins in a row. He plays so every day, on another device while the monkey's sleeps, or the first night
    /// would undo it. The veteran who stays in his clan finds its war with its rival under way at his first
    /// start.
    bool playedHard;
    /// The veteran who leaves his clan has never fought in the leagues either, unless he has played hard:
    /// their presentation greets him.
    bool leaguesUnplayed;
    /// The veteran who stays in his clan has never paid either, unless he has played hard: at VIP 0 a raid of
    /// ten and the dungeon's automatic battle send him to the bank, and the bank, left after a purchase he
    /// cancelled, offers more. He has missed some days of the daily bonus, and stands on one whose reward a
    /// VIP takes twice, each day anew.
    bool neverPaid;
    /// The season's offer runs, with its tree, its gifts and its fireworks: a veteran's week of it from his
    /// level's opening is long over, and a new player seldom reaches its level.
    bool newYearOffer;
    /// The timed sales run for the veteran out of the season, as they ran when he first reached their level:
    /// the three boxes, the summer sale and the loot-box shop, whose windows nothing else opens.
    bool timedSales;
    /// The veteran, of those who have not played hard, has climbed the tower far today and his heroes are
    /// worn: the floor he stands on beats them, as the early floors, which his full team wins, never do.
    /// He climbs so every day, as the veteran who plays hard does.
    bool climbedFar;
    /// The veteran who stays in his clan and has not played hard is, on seeds whose remainder by four is
    /// one, none of its champions in this server's war: the war's presentation greets him as a member who
    /// watches.
    bool notChampion;

    static MonkeyWorld of(std::uint32_t seed) {
        constexpr std::array PLAYERS{Player::Veteran, Player::Newcomer, Player::ClanLeaver};
        // 30 November 2026 at 08:00 UTC.
        constexpr int64_t BEFORE_THE_SEASON_MS = 1'796'025'600'000;
        constexpr std::array ZONES_MINUTES_EAST{0,       -11 * 60, 14 * 60,     5 * 60 + 30, -3 * 60 - 30,
                                                3 * 60,  -8 * 60,  9 * 60 + 30, -5 * 60,     12 * 60,
                                                -1 * 60, 8 * 60,   1 * 60};
        const bool other = seed % 2 != 0;
        return {PLAYERS[seed % 3],
                other,
                other,
                other ? BEFORE_THE_SEASON_MS : START_TIME_MS,
                seed % 4 == 1,
                ZONES_MINUTES_EAST[seed % ZONES_MINUTES_EAST.size()],
                PLAYERS[seed % 3] != Player::Newcomer && seed % 4 >= 2,
                PLAYERS[seed % 3] == Player::ClanLeaver && seed % 4 < 2,
                PLAYERS[seed % 3] == Player::Veteran && seed % 4 < 2,
                other,
                !other && PLAYERS[seed % 3] != Player::Newcomer,
                PLAYERS[seed % 3] != Player::Newcomer && seed % 4 == 0,
                PLAYERS[seed % 3] == Player::Veteran && seed % 4 == 1};
    }
};

/// Plays the whole client as a careless player would: taps whatever is shown, drags, presses back, resizes
/// the window and waits, while the network now and then delays, drops or breaks a request. It must never
/// crash, never leave the player stuck, never keep more and more objects alive, and end with the model of a
/// fresh login.
class Monkey : public GameTest {
protected:
    static constexpr int CHECKPOINT_EVERY = 50;
    static constexpr int PROGRESS_EVERY = 1000;
    static constexpr int BACK_PRESSES_TO_HOME = 12;
    /// More than the longest of the tutorial's chains takes.
    static constexpr int TUTORIAL_TAPS_TO_HOME = 200;
    static constexpr int64_t LOGIN_PATIENCE_MS = 5 * 60 * 1000;
    /// Longer than any battle, with all its waves.
    static constexpr int BATTLE_PATIENCE_MS = 900000;
    /// Longer than a swiped list glides.
    static constexpr int GLIDE_MS = 1500;
    /// Enough to fill the three teams of a picker of several, a hero at a time, and start each.
    static constexpr int SEVERAL_TEAMS_TAPS = 40;
    /// Enough to reach the end of a list of every hero.
    static constexpr int SWIPES_TO_A_LISTS_END = 8;
    /// A trip to the tower climbs so many floors at most, from a won battle to the floors above.
    static constexpr int FLOORS_CLIMBED_AT_ONCE = 3;
    /// A failure prints so many of the last actions, and of the last requests.
    static constexpr size_t LAST_SHOWN = 30;

    /// Every feature as a player meets them, which the other tests leave out unless they ask: the offers and
    /// the season, the prompts, the timed packs, the league's tour, the war between servers and the welcome
    /// of a player back from a long absence; and a phone's videos and web pages, without which the gift
    /// boxes, the cinema and the news feed stay shut.
    Monkey() {
        sandbox::Options& options = server().options();
        options.specialOffers = options.prompts = options.timedPacks = true;
        options.leagueTour = options.globalClanWar = true;
        options.leaguesUnplayed = _world.leaguesUnplayed;
        options.neverPaid = _world.neverPaid;
        const bool newcomer = _world.player == MonkeyWorld::Player::Newcomer;
        options.returning = !newcomer;
        options.tutorial = newcomer;
        hasConsented = !newcomer;
        // The monkey's device is a player's own: the war's presentation greets it once, as it would him.
        seenClanWarPresentation = false;
        // The veteran who plays hard in his clan finds its war under way at his first start, as its champion.
        if (_world.playedHard && _world.player == MonkeyWorld::Player::Veteran)
            server().registry().profile([](sandbox::Call& call, sandbox::Profile profile) {
                if (profile == sandbox::Profile::Veteran)
                    sandbox::clanWarStartNow(call);
            });
        // The veteran who is no champion has left the champions, and his teams the plan, before his start.
        if (_world.notChampion)
            server().registry().profile([](sandbox::Call& call, sandbox::Profile profile) {
                if (Json clan = sandbox::ownClan(call);
                    profile == sandbox::Profile::Veteran && clan.hasValue())
                    sandbox::clanWarMemberLeaves(clan, call.userId());
            });
        clientConfig.console = _world.console;
        if (_world.visitingMerchant)
            server().content().addSplit(Json::parse(
                R"({"rule": {"personalMerchant": {"type": "temporary", "minChance": 1, "dailyLimit": 3}}})"));
        Scheduler::instance().useVirtualClock(_world.startTime);
        prepareDevice = [this](Platform& platform) {
            platform.ads = _ads = make<ScriptedAdService>();
            platform.webViews = _pages = make<ScriptedWebViews>();
            _videosEnded = 0;
            _pageLoaded = nullptr;
        };
    }

    void SetUp() override {
        static constexpr std::array PLAYERS{"the veteran", "a new player", "the veteran who leaves his clan"};
        std::fprintf(
            stderr,
            "monkey: seed %u, %d actions (VELMORA_MONKEY_SEED=%u replays it), %s in %s%s%s%s%s%s%s%s%s\n",
            _run.seed, _run.actions, _run.seed, PLAYERS[static_cast<int>(_world.player)],
            _zone.name().c_str(),
            _world.console ? ", with the console, the season and the visiting merchant" : "",
            _world.atTheFair ? ", at the New Year's fair" : "",
            _world.playedHard ? ", who has played hard of late" : "",
            _world.leaguesUnplayed ? ", who has never fought in the leagues" : "",
            _world.neverPaid ? ", who has never paid" : "", _world.timedSales ? ", in the timed sales" : "",
            _world.climbedFar ? ", high in the tower with a worn team" : "",
            _world.notChampion ? ", no champion of his clan's war" : "");
        tellOnCrash(this);
    }

    void TearDown() override {
        tellOnCrash(nullptr);
        if (HasFailure())
            tellWhatHappened();
    }

    /// A crash ends the process before the test can fail, so its last actions are told on the way down: after
    /// the sanitizers' report, or from the signal.
    static void tellOnCrash(Monkey* running) {
        static Monkey* witness = nullptr;
        witness = running;
#ifdef SANITIZED
        __sanitizer_set_death_callback(running ? [] { witness->tellWhatHappened(); } : nullptr);
#else
        for (const int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
            std::signal(signal, running ? [](int signal) {
                witness->tellWhatHappened();
                std::signal(signal, SIG_DFL);
                std::raise(signal);
            } : SIG_DFL);
#endif
    }

    void tellWhatHappened() {
        std::fprintf(stderr, "monkey: seed %u failed after these actions:\n", _run.seed);
        for (const std::string& action : _recent)
            std::fprintf(stderr, "  %s\n", action.c_str());
        // Each request as it went, retries included, with its calls' arguments: a refusal often turns on
        // one, such as the assortment that a buy names, and on when the request left.
        const RequestLog& log = network().log;
        std::fprintf(stderr, "monkey: the last requests to the server:\n");
        for (size_t i = log.size() > LAST_SHOWN ? log.size() - LAST_SHOWN : 0; i < log.size(); ++i) {
            if (log.callsAt(i).empty())
                continue;
            std::string calls;
            for (const Json& call : log.callsAt(i))
                calls += concat(" ", call["name"].asString(), call["args"].dump().substr(0, 120));
            std::fprintf(stderr, "  %s ms:%s\n", header(log[i], "X-Env-Timestamp").c_str(), calls.c_str());
        }
    }

    static std::string header(const HttpRequest& request, std::string_view name) {
        for (const auto& [key, value] : request.headers)
            if (key == name)
                return value;
        return "";
    }

    void play() {
        login(_world.player == MonkeyWorld::Player::Newcomer ? Profile::New : Profile::Veteran);
        // The first start's greeting, such as the welcome back, is the player's too.
        seeTheTopWindow();
        if (_world.player == MonkeyWorld::Player::ClanLeaver)
            leaveTheClan();
        _settingOut = true;
        if (_world.atTheFair)
            arriveAtTheFair();
        if (_world.newYearOffer || _world.timedSales)
            startTheOffers();
        if (_world.playedHard)
            havePlayedHard();
        if (_world.climbedFar)
            climbFarToday();
        if (_world.neverPaid)
            missSomeBonusDays();
        _settingOut = false;
        if (_setOut) {
            note("the game starts again on the world set out");
            restart();
        }
        // What greets him there, such as the war's presentation, his first action may close at once.
        seeTheTopWindow();
        for (int action = 1; action <= _run.actions; ++action) {
            act();
            if (action % CHECKPOINT_EVERY == 0)
                checkpoint();
            if (HasFatalFailure())
                return;
            if (action % PROGRESS_EVERY == 0)
                std::fprintf(stderr,
                             "monkey: %d actions, %zu objects alive at home, %zu windows seen, %.1f min\n",
                             action, _liveCounts.back(), _windowsSeen.size(), minutesPlayed());
            if (action % CHECKPOINT_EVERY == 0 && _run.minutes > 0 && minutesPlayed() >= _run.minutes) {
                std::fprintf(stderr,
                             "monkey: out of time after %d actions (VELMORA_MONKEY_ACTIONS=%d replays it)\n",
                             action, action);
                break;
            }
        }
        goHome();
        if (HasFatalFailure())
            return;
        rest();
        takeFaultErrors();
        // A fault armed by the last actions would meet the fresh login that the model is compared with.
        network().clearPlans();
        // A purchase whose store answer was lost waits in the store until the next start, and the fresh login
        // that the model is compared with would be that start: the player starts the game again first.
        if (!storeQueue().empty()) {
            note("a receipt waits in the store; starting the game again");
            restart();
        }
        std::fprintf(stderr, "monkey: %zu windows seen:", _windowsSeen.size());
        for (const std::string& window : _windowsSeen)
            std::fprintf(stderr, " %s", window.c_str());
        std::fprintf(stderr, "\n");
    }

    const std::vector<size_t>& liveCounts() const { return _liveCounts; }

    /// Ends the client, and with it everything that the run made but the scripted services of this fixture.
    void expectNothingOutlivesTheClient() {
        quit();
        _ads = nullptr;
        _pages = nullptr;
        _pageLoaded = nullptr;
        Object::freeUnreferenced();
        for (const auto& [type, count] : Object::liveObjects())
            EXPECT_EQ(count, 0) << type << " outlives the client";
    }

private:
    double minutesPlayed() const {
        return std::chrono::duration<double, std::ratio<60>>(std::chrono::steady_clock::now() - _started)
            .count();
    }

    int upTo(int count) { return static_cast<int>(_random() % static_cast<std::uint32_t>(count)); }

    void note(std::string action) {
        _recent.push_back(concat(Scheduler::instance().now(), " ms: ", std::move(action)));
        if (_run.traced) {
            traceRequests();
            std::fprintf(stderr, "monkey> %s\n", _recent.back().c_str());
        }
        if (_recent.size() > LAST_SHOWN)
            _recent.pop_front();
    }

    /// The requests sent since the last action told, each call with its arguments, as far as they can be
    /// compared: the traces of two builds that replay one seed differ first where the runs part.
    void traceRequests() {
        const RequestLog& log = network().log;
        for (; _requestsTraced < log.size(); ++_requestsTraced) {
            std::string calls;
            for (const Json& call : log.callsAt(_requestsTraced))
                calls += concat(" ", call["name"].asString(), call["args"].dump().substr(0, 400));
            std::fprintf(stderr, "monkey< %s ms: %s%s\n",
                         header(log[_requestsTraced], "X-Env-Timestamp").c_str(),
                         log[_requestsTraced].url.c_str(), calls.c_str());
        }
    }

    void act() {
        const int roll = upTo(100);
        if (Tutorial::inputIsBlocked() && roll < 75)
            followTheTutorial();
        else if (roll < 59)
            tapSomething();
        else if (roll < 62)
            goStraightToADeepPlace();
        else if (roll < 72)
            dragSomewhere();
        else if (roll < 84)
            back();
        else if (roll < 88)
            resize();
        else if (roll < 93)
            upTo(20) ? idle() : sleep();
        else if (roll < 94)
            killTheClient();
        else if (roll < 95 && _world.console)
            useTheConsole();
        else
            breakTheNextRequest();
        playTheDevice();
        followExitRequest();
        takeFaultErrors();
        seeTheTopWindow();
    }

    /// The windows that stand inside the top one count too: the battle screen shows its pause window and the
    /// dungeon's victory within itself, and they are never the top window.
    void seeTheTopWindow() {
        if (const std::string window = topWindowName(); !window.empty())
            _windowsSeen.insert(window);
        // The defeat window is one for every mode: which mode's it was counts too.
        if (const auto* defeat =
                topWindow() ? as<MissionDefeatPopupMediator>(topWindow()->popupMediator()) : nullptr;
            defeat && defeat->mechanic())
            _windowsSeen.insert(concat(topWindowName(), ":", defeat->mechanic()->type));
        if (PopupBase* top = topWindow())
            for (DisplayObject* shown : shownObjects(*top))
                if (const auto* inside = as<PopupBase>(shown);
                    inside && inside != top && !inside->stashParams().windowName().empty())
                    _windowsSeen.insert(inside->stashParams().windowName());
        if (storeSheet())
            _windowsSeen.insert("test_store_dialog");
        // Every message tells one name: the raid's notice that a clanmate holds its boss counts apart.
        if (topWindowName() == "message_popup" && isTheRaidsHeldBossNotice())
            _windowsSeen.insert("message_popup:raid_boss_held");
    }

    /// The raid's notice says who holds the boss, and its button tries again.
    static bool isTheRaidsHeldBossNotice() {
        DisplayObject* button = find("button_ok");
        return button &&
               captionOf(*button).find(Translate::translate("UI_RAID_BUTTON_REPEAT")) != std::string::npos;
    }

    static bool neverPaidYet() {
        const VIPLevel* vip =
            Game::current() && GameModel::player().isInited() ? GameModel::player().vipLevel() : nullptr;
        return vip && vip->level == 0;
    }

    /// The test store's sheet lies over every window, and a battle's end, until it is answered.
    static DisplayObject* storeSheet() { return find("test_store_dialog"); }
    static bool battleIsOver() {
        const BattleThread* thread = BattleScreen::instance().thread();
        return thread && thread->completed();
    }

    /// What takes the touches: the store's sheet, else the top window, else the screen.
    static DisplayObject& foreground() {
        if (DisplayObject* sheet = storeSheet())
            return *sheet;
        DisplayObject* window = topWindow();
        return window ? *window : stage();
    }

    /// What a player may touch: the foreground, and over a window its resources, whose "+" leads to where
    /// more comes from, such as the snowflakes' to the New Year's square.
    static std::vector<DisplayObject*> touchable() {
        std::vector<DisplayObject*> shown = shownObjects(foreground());
        if (DisplayObject* panel = GamePopupManager::instance().resourcePanel().panel();
            !storeSheet() && topWindow() && panel->parent() && panel->visible())
            std::ranges::copy(shownObjects(*panel), std::back_inserter(shown));
        return shown;
    }

    /// Taps the middle of an element on the screen that a touch reaches, in the store's sheet or the top
    /// window when one is open: mostly something that looks tappable or a field, now and then any named part.
    /// Half the time it is one never tapped in that window, or the first buttons of each window, close among
    /// them, would keep it from going any deeper. Half the time, and always in a war, the grand arena or the
    /// boss, it is what a player knows to come next, where he knows it.
    void tapSomething() {
        // A player who has never paid mostly thinks better of a purchase, and the bank that he then leaves
        // offers him more for the price.
        if (storeSheet() && neverPaidYet() && upTo(4) != 0)
            if (DisplayObject* cancel = find("test_store_dialog/button_cancel"))
                return tapInto(*cancel);
        if (upTo(2) == 0 || inDeepMode())
            if (DisplayObject* step = playersStep())
                return tapInto(*step);
        const bool buttonsOnly = upTo(4) != 0;
        const bool untriedOnly = upTo(2) != 0;
        const Tappable tappable = tappableParts(buttonsOnly);
        const std::vector<DisplayObject*>& choice =
            untriedOnly && !tappable.untried.empty() ? tappable.untried : tappable.all;
        if (choice.empty())
            return idle();
        tapInto(*choice[upTo(static_cast<int>(choice.size()))]);
    }

    /// What a touch reaches in the foreground, and which of it the player has not yet tried in that window.
    struct Tappable {
        std::vector<DisplayObject*> all, untried;
    };

    Tappable tappableParts(bool buttonsOnly) const {
        const std::string window = topWindowName();
        Tappable tappable;
        for (DisplayObject* shown : touchable())
            if ((buttonsOnly ? shown->useHandCursor() || as<TextInput>(shown) : !shown->name().empty()) &&
                onScreen(*shown) && reachable(*shown)) {
                tappable.all.push_back(shown);
                if (!_tapped.contains(triedIn(window, *shown)))
                    tappable.untried.push_back(shown);
            }
        return tappable;
    }

    /// Where a part lies, told apart from its namesakes: the tiles of a list, such as the bag's, often share
    /// one name, and a player who has tapped one of them has not yet tried the others.
    static std::string placeOf(const DisplayObject& part) {
        std::string place = pathOf(part);
        for (const DisplayObject* inside = &part; const Sprite* parent = inside->parent(); inside = parent) {
            int index = 0, namesakes = 0;
            for (const Ref<DisplayObject>& child : parent->children())
                if (child->name() == inside->name()) {
                    if (child.get() == inside)
                        index = namesakes;
                    ++namesakes;
                }
            if (namesakes > 1)
                place += concat("#", index);
        }
        return place;
    }

    /// What a player remembers having tried: the part's place and the words of its caption, for a button that
    /// says something new, such as the mentor's of each of the map's sectors, is a new thing to try. Its
    /// figures, a countdown or a price, do not make it new.
    /// A list's rows are reused as it scrolls, each row's parts in the same places: a part of a row is new
    /// where the row shows another entry, such as the arena log's info button beside another opponent.
    static std::string triedAs(DisplayObject& part) {
        std::string tried = placeOf(part) + captionOf(part);
        for (DisplayObject* inside = part.parent(); inside; inside = inside->parent())
            if (auto* row = dynamic_cast<ItemRenderer*>(inside)) {
                for (DisplayObject* shown : shownObjects(*row))
                    if (const auto* label = as<Label>(shown); label && shown != &part)
                        tried += withoutFigures(label->text());
                break;
            }
        return tried;
    }

    /// The words of the first caption that a part shows, quoted; empty where it shows none.
    static std::string captionOf(DisplayObject& part) {
        for (DisplayObject* shown : shownObjects(part))
            if (const auto* label = as<Label>(shown); label && !label->text().empty())
                return concat(" \"", withoutFigures(label->text()), "\"");
        return "";
    }

    static std::string withoutFigures(const std::string& text) {
        std::string words;
        std::ranges::remove_copy_if(text, std::back_inserter(words),
                                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
        return words;
    }

    static std::string triedIn(const std::string& window, DisplayObject& part) {
        return concat(window, ": ", triedAs(part));
    }

    void tapInto(DisplayObject& target) {
        const std::string path = pathOf(target);
        const bool paying = storeSheet() && target.name() == "button_buy";
        const std::string window = topWindowName();
        const std::string tried = triedIn(window, target);
        _tapped.insert(tried);
        note(concat("tap ", path));
        StageDriver::tap(&target);
        if (paying && upTo(4) == 0)
            return dieWhilePaying();
        wait(upTo(800));
        if (const std::string opened = topWindowName(); opened != window && !opened.empty())
            _ledTo[tried] = opened;
        typeIntoField();
    }

    /// The phone dies a moment after the player paid, within the few exchanges that a purchase takes: before
    /// the store answered, with the grant not yet told to the store, which hands the receipt over again for
    /// the server to refuse as done, or, half the time, as the receipt leaves for the game, which the store
    /// then hands over at the next start, as it does skin coins bought for a skin that the new run no longer
    /// waits for.
    void dieWhilePaying() {
        static constexpr const char* RECEIPT_TO_THE_GAME = "billingCompleteMobileTransaction";
        _faultsInjected = true;
        if (upTo(2) == 0) {
            note("the phone dies as the receipt leaves for the game");
            network().inject(RECEIPT_TO_THE_GAME, Fault::DropRequest);
            const size_t sent = network().calls(RECEIPT_TO_THE_GAME).size();
            // The calls are counted again only when a request has come: late in a long run the log is long.
            size_t requests = network().log.size();
            for (int waited = 0; waited < 1000; ++waited) {
                wait(1);
                if (network().log.size() == requests)
                    continue;
                requests = network().log.size();
                if (network().calls(RECEIPT_TO_THE_GAME).size() != sent)
                    break;
            }
        } else {
            const int milliseconds = upTo(12 * SandboxNetwork::LATENCY_MS);
            note(concat("the phone dies ", milliseconds, " ms after paying"));
            wait(milliseconds);
        }
        killTheClient();
    }

    /// What a player does next where he knows what comes next: in a team's picker he fills the team and
    /// starts, in a battle he lets his heroes fight alone once he has found how, and in a war or the grand
    /// arena he goes on.
    DisplayObject* playersStep() {
        const std::string window = topWindowName();
        // The dungeon's floor and the boss wait with their enemies in sight: he fills his team at once, and
        // fights.
        if (window == "dungeon_team_gather" || window == "team_gather:boss")
            for (int picked = 0; picked < TeamGatherPopupMediator::MAX_TEAM_SIZE; ++picked) {
                DisplayObject* step = teamStep();
                if (!step || step->name() == "button_start" || topWindowName() != window)
                    break;
                tapInto(*step);
            }
        if (DisplayObject* step = teamStep())
            return step;
        if (window == "BattleScreen")
            return autoButton();
        // He taps today's tile for its reward, and once that has come, again for its second take: the
        // reward's window, where it shows over the bonus, he first closes.
        if (window == "special_quest")
            if (DisplayObject* day = dayWithASecondTake())
                return takeTheFirstOf(*day);
        if ((window == "clan_dungeon" || window == "dungeon_floor") && upTo(2) == 0)
            if (DisplayObject* fight = dungeonFight(window))
                return fight;
        if (window == "chats")
            if (DisplayObject* send = sendButtonOfWhatWasTyped())
                return send;
        // He opened the fireworks to launch them: among their boxes and the counters' pluses he seldom would.
        if (window == "NYFireworksLaunchPopup" && upTo(2) == 0)
            if (DisplayObject* launch = find("btn_send"); launch && onScreen(*launch) && reachable(*launch))
                return launch;
        if (window == "GrandSelectEnemyPopup" && upTo(2) == 0)
            if (DisplayObject* attack = rivalsAttack())
                return attack;
        return deepModeStep();
    }

    /// Taps today's tile for its reward and closes the reward's window, where it shows over the bonus: the
    /// tile again, for its second take, or null where the bonus has gone.
    DisplayObject* takeTheFirstOf(DisplayObject& day) {
        tapInto(day);
        wait(4 * SandboxNetwork::LATENCY_MS);
        if (topWindowName() != "special_quest" && topWindow() && !errorScreen()) {
            seeTheTopWindow();
            back();
        }
        return topWindowName() == "special_quest" ? dayWithASecondTake() : nullptr;
    }

    /// Today's bonus has a second take, which the player's VIP level is below, and he has yet to be told so.
    bool secondTakeIsBeyondHim() const {
        const PlayerDailyBonusData& bonus = *GameModel::player().dailyBonus;
        const DailyBonusDescription* today = bonus.today();
        return today && bonus.availableDouble && bonus.vipLevel() < today->vipLevelDouble &&
               !_windowsSeen.contains("daily_bonus_vip_needed");
    }

    /// Today's tile of the daily bonus while it is open and shows a VIP's second take: a player taps it for
    /// its reward, and again for the second take, where one below its VIP level learns which level it needs.
    static DisplayObject* dayWithASecondTake() {
        for (DisplayObject* shown : shownObjects(foreground()))
            if (Sprite* tile = shown->name() == "bg_current_day" ? shown->parent() : nullptr)
                if (std::ranges::any_of(
                        shownObjects(*tile),
                        [](const DisplayObject* part) { return part->name() == "vip_plate"; }) &&
                    reachable(*tile))
                    return tile;
        return nullptr;
    }

    /// The clan dungeon's floor that its party stands on, and one of that floor's enemy teams: among the
    /// screen's rooms, shops and rules, its battles lie too deep for random taps before the way home.
    DisplayObject* dungeonFight(const std::string& window) {
        std::vector<DisplayObject*> fights;
        if (window == "clan_dungeon") {
            if (DisplayObject* floor = find("battle_display_container/button"))
                fights.push_back(floor);
        } else {
            for (DisplayObject* shown : shownObjects(foreground()))
                if (shown->name() == "button_fight")
                    fights.push_back(shown);
        }
        std::erase_if(fights,
                      [this](DisplayObject* fight) { return !onScreen(*fight) || !reachable(*fight); });
        return fights.empty() ? nullptr : fights[upTo(static_cast<int>(fights.size()))];
    }

    /// A player who has typed into a chat sends it; in the VIP chat, support answers it.
    DisplayObject* sendButtonOfWhatWasTyped() const {
        const TextInput* field = TextInput::focused();
        if (!field || !field->isEditable() || field->text().empty())
            return nullptr;
        DisplayObject* send = find("button_send");
        return send && onScreen(*send) && reachable(*send) ? send : nullptr;
    }

    /// A player who means to win the grand attack picks the rival of the least power: the veteran's best
    /// fifteen beat the weakest of the three offered, seldom the strongest. Now and then he tries his
    /// strength on the strongest, and his last battle, lost, ends the attack in its defeat.
    DisplayObject* rivalsAttack() {
        const bool weakest = upTo(3) != 0;
        DisplayObject* chosen = nullptr;
        long long chosenPower = 0;
        for (DisplayObject* shown : shownObjects(foreground()))
            if (shown->name() == "tf_power")
                if (const auto* label = as<Label>(shown)) {
                    std::string digits;
                    std::ranges::copy_if(label->text(), std::back_inserter(digits),
                                         [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
                    DisplayObject* attack = attackBeside(*shown);
                    if (digits.empty() || !attack || !reachable(*attack))
                        continue;
                    if (const long long power = std::stoll(digits);
                        !chosen || (weakest ? power < chosenPower : power > chosenPower))
                        chosen = attack, chosenPower = power;
                }
        return chosen;
    }

    /// The attack button of the rival's panel that shows the part.
    static DisplayObject* attackBeside(DisplayObject& part) {
        for (Sprite* panel = part.parent(); panel; panel = panel->parent())
            for (DisplayObject* shown : shownObjects(*panel))
                if (shown->name() == "button_attack")
                    return shown;
        return nullptr;
    }

    /// The wars' windows lie one over another, the plan over the start screen, a fortification's plan over
    /// the plan and its defenders over that, and a grand attack goes from the choice of a rival through three
    /// teams and three battles, with the score between them; random taps, which close these windows as often
    /// as they go on, seldom reach the last of them before the way home. A player who came to a war or to the
    /// grand arena goes on, to what he has not yet tried there first, and leaves by the back key, never by a
    /// window's close button.
    DisplayObject* deepModeStep() {
        if (!inDeepMode())
            return nullptr;
        const std::string window = topWindowName();
        const Tappable tappable = tappableParts(true);
        std::vector<DisplayObject*> onwards;
        const auto goesOn = [](const DisplayObject* part) { return part->name() != "button_close"; };
        std::ranges::copy_if(tappable.untried, std::back_inserter(onwards), goesOn);
        _untriedLeft[window] = onwards.size();
        // In the arena log he reads what each battle was before he watches it, scrolling for the older ones
        // down to the one that his client cannot replay, whose teams it shows in place of the statistics; in
        // a promotional code's result he opens each card of what it brought before he closes it, scrolling
        // for the last ones below its fold.
        static const std::map<std::string, std::string> FIRST_OF_EACH_ROW{
            {"ArenaLogPopup", "button_info"}, {"promo_code_result", "button_open"}};
        if (const auto first = FIRST_OF_EACH_ROW.find(window); first != FIRST_OF_EACH_ROW.end()) {
            const auto other = [&](const DisplayObject* part) { return part->name() != first->second; };
            if (!std::ranges::all_of(onwards, other))
                std::erase_if(onwards, other);
            else if (upTo(2) == 0 && scrollForMore())
                return nullptr;
        }
        // With every row in sight tried, he scrolls the list for more, such as the arena log's older battles.
        if (onwards.empty() && upTo(2) == 0 && scrollForMore())
            return nullptr;
        // Else back to a window that he left with something untried, such as the plan beneath the start
        // screen, for the plan is one of a dozen ways on from there.
        if (onwards.empty())
            std::ranges::copy_if(tappable.all, std::back_inserter(onwards), [&](DisplayObject* part) {
                const auto led = _ledTo.find(triedIn(window, *part));
                return led != _ledTo.end() && _untriedLeft[led->second] > 0;
            });
        if (onwards.empty())
            std::ranges::copy_if(tappable.all, std::back_inserter(onwards), goesOn);
        return onwards.empty() ? nullptr : onwards[upTo(static_cast<int>(onwards.size()))];
    }

    /// Swipes the foreground's list up by a third of its height, if it shows one, or else what else scrolls
    /// there, such as the cards of a promotional code's result, the last of which lie below its fold.
    bool scrollForMore() {
        DisplayObject* scrolled = nullptr;
        for (DisplayObject* shown : shownObjects(foreground())) {
            if (!dynamic_cast<Scroller*>(shown) || !onScreen(*shown))
                continue;
            if (dynamic_cast<List*>(shown)) {
                scrolled = shown;
                break;
            }
            if (!scrolled)
                scrolled = shown;
        }
        if (!scrolled)
            return false;
        const Point middle = centerOf(scrolled);
        note("scroll the list for more");
        swipe(middle, {middle.x, middle.y - scrolled->height() / 3});
        // A tap on a list that still glides only stops it: he waits for it to come to rest.
        wait(GLIDE_MS + upTo(800));
        return true;
    }

    /// The windows of the wars, of the grand arena and of the boss, whose timetable leads through its map to
    /// its battle and its chests, the picker of several teams that the wars' attacks open, and the
    /// promotional codes, where a player who came to redeem one types it and sends it, and follows each card
    /// of what it brought. Also the arena and its log, which a player reads entry by entry, down to the one
    /// that his client cannot replay, and the New Year's tree and gifts, where he tries each of the season's
    /// boxes and its fireworks, and sends one to a friend he picks. And the clan dungeon, where he fights the
    /// floor that his party stands on, and the leagues' hub and its choice of a rival, where he goes on to
    /// his league's log, its defence and a fight.
    static bool inDeepMode() {
        const std::string window = topWindowName();
        return window.find("lanWar") != std::string::npos || window.starts_with("clan_war") ||
               window.starts_with("grand") || window.starts_with("Grand") || window.starts_with("boss") ||
               window.starts_with("NY") || window == "SelectFriendToSendNYGiftPopup" ||
               window == "MultiTeamGatherPopup" || window == "promoCodes" || window == "promo_code_result" ||
               window == "arena" || window == "ArenaLogPopup" || window == "arena_main" ||
               window == "arena_league_select_enemy" || window.starts_with("clan_dungeon") ||
               window == "dungeon_floor" || window == "dungeon_team_gather";
    }

    /// A player fills his team before he fights, and then fights: in a team's picker with a free place, one
    /// of the heroes not yet picked; with the team full, or no hero left to pick, its start button. Without
    /// it the monkey goes into battle with a hero or two, and seldom at all, for among the tiles of every
    /// hero the start button is one of many; so it seldom fights at all, and never wins what only a full team
    /// wins, such as the boss's chests or the grand arena's three battles.
    DisplayObject* teamStep() {
        std::vector<DisplayObject*> members, free;
        DisplayObject* start = nullptr;
        for (DisplayObject* shown : shownObjects(foreground()))
            if (shown->name().starts_with("member_"))
                members.push_back(shown);
            else if (shown->name().starts_with("unit_") && isFree(*shown) && onScreen(*shown))
                free.push_back(shown);
            else if (shown->name() == "button_start" && onScreen(*shown))
                start = shown;
        if (members.size() < TeamGatherPopupMediator::MAX_TEAM_SIZE && !free.empty()) {
            if (DisplayObject* hero = recommendedAgainstTheBoss(free))
                return hero;
            return free[upTo(static_cast<int>(free.size()))];
        }
        return members.empty() ? nullptr : start;
    }

    /// Against the boss, a player first picks the heroes that its map recommends, which win what others lose.
    static DisplayObject* recommendedAgainstTheBoss(const std::vector<DisplayObject*>& free) {
        const PlayerBossEntry* boss =
            topWindowName() == "team_gather:boss" ? GameModel::player().boss->currentBoss().value() : nullptr;
        if (!boss)
            return nullptr;
        for (const HeroDescription* hero : boss->type()->recommendedHeroes)
            for (DisplayObject* tile : free)
                if (tile->name() == concat("unit_", hero->id))
                    return tile;
        return nullptr;
    }

    /// A picked hero's tile is lit, or marked with his team; a hero that may not fight here is locked.
    static bool isFree(DisplayObject& tile) {
        return std::ranges::none_of(shownObjects(tile), [](const DisplayObject* part) {
            return part->name() == "bg_selected" || part->name() == "team_plate" ||
                   part->name() == "icon_lock";
        });
    }

    /// While the tutorial holds the input, a player taps what its circle lights, or beside its message to
    /// read on. The developers' console, left open over it, takes the touches of what it covers, such as a
    /// hero that the tutorial lights at the top of his list: a developer hides it first.
    void followTheTutorial() {
        if (isShown("log_console/console_input")) {
            note("the backquote hides the console");
            pressKey(Key::Backquote);
            wait(100);
        }
        for (DisplayObject* shown : shownObjects(stage()))
            if (const auto* darkness = dynamic_cast<TutorialDarknessFragmentCircle*>(shown)) {
                const Point lit = darkness->localToGlobal(darkness->circleCenter());
                note(concat("tap what the tutorial lights, at ", lit.x, ",", lit.y));
                StageDriver::tap(lit);
                wait(upTo(800));
                // It leads on through windows of its own, also on the way home.
                return seeTheTopWindow();
            }
        note("tap beside the tutorial's message");
        StageDriver::tap(Point{stage().stageWidth() / 2.0, 40});
        wait(upTo(800));
        seeTheTopWindow();
    }

    /// A field that took the keyboard gets a word: a name, markup, one of the sandbox's promotional codes,
    /// spent or not, since a random word is never a code, or the thanks that support asks a player to rate.
    /// In the codes' window it is a code that he has not typed yet, as one who came with a list of them tries
    /// each. Half the time he first clears what the field holds, as one who types a code does: typed after an
    /// earlier word, a code is no code.
    void typeIntoField() {
        static constexpr std::array CODES{"welcome2027", "heroesfair", "eveningpass", "quiznight",
                                          "oldwinter",   "nosuchcode", "dealsweek"};
        static constexpr std::array WORDS{"Thanks, that helped", "Stormwarden",
                                          "^{252 40 40}^red^{/color}^ ^{sprite:none}^", "42"};
        const TextInput* field = TextInput::focused();
        if (!field || !field->isEditable() || upTo(4) == 0)
            return;
        if (const size_t held = field->text().size(); held > 0 && upTo(2) == 0) {
            note("clear the field");
            pressKey(Key::End);
            for (size_t left = held; left > 0; --left)
                pressKey(Key::Backspace);
        }
        std::vector<const char*> untyped;
        std::ranges::copy_if(CODES, std::back_inserter(untyped),
                             [&](const char* code) { return !_typedCodes.contains(code); });
        const int choice = upTo(CODES.size() + WORDS.size());
        // In a chat, half the time, it is the thanks: in the VIP chat, support then asks for a rating.
        const char* word = topWindowName() == "promoCodes" && !untyped.empty()
                               ? untyped[choice % untyped.size()]
                           : topWindowName() == "chats" && choice % 2 == 0 ? WORDS[0]
                           : choice < static_cast<int>(CODES.size())       ? CODES[choice]
                                                                           : WORDS[choice - CODES.size()];
        if (topWindowName() == "promoCodes")
            _typedCodes.insert(word);
        note(concat("type \"", word, "\""));
        typeText(word);
        wait(upTo(500));
    }

    void dragSomewhere() {
        const Point from = anywhere(), to = anywhere();
        note(concat("drag from ", from.x, ",", from.y, " to ", to.x, ",", to.y));
        upTo(2) ? swipe(from, to) : drag(from, to);
        wait(upTo(500));
    }

    void back() {
        note(concat("back over ", windowName()));
        pressKey(Key::Back);
        wait(upTo(600));
    }

    void resize() {
        static constexpr std::array<std::array<int, 2>, 5> SIZES{
            {{1136, 640}, {1024, 768}, {1920, 1080}, {800, 600}, {2340, 1080}}};
        const auto [width, height] = SIZES[upTo(SIZES.size())];
        note(concat("resize to ", width, "x", height));
        resizeScreen(width, height);
    }

    void idle() {
        const int milliseconds = upTo(3) ? upTo(2000) : upTo(90000);
        note(concat("wait ", milliseconds, " ms"));
        wait(milliseconds);
    }

    /// The phone is put away for the night, or for a day: the game goes to the background and its clock
    /// jumps, so that the daily resets, a run's later phases and the seasons come. A veteran who plays hard
    /// has done so again meanwhile, on another device, and one who has never paid has missed bonus days
    /// again.
    void sleep() {
        const int64_t hours = 6 + upTo(19);
        note(concat("the phone sleeps for ", hours, " h"));
        putThePhoneAway(hours * 3600 * 1000);
        if (_world.playedHard)
            havePlayedHard();
        if (_world.climbedFar)
            climbFarToday();
        if (_world.neverPaid)
            missSomeBonusDays();
    }

    /// Requests still on their way, held by a broken connection or just asked, reach the server after the
    /// jump, when its day may have turned: it may refuse what the new day changed, as it would a real
    /// player's.
    void putThePhoneAway(int64_t milliseconds) {
        const bool overtaken = requestsOnTheirWay();
        sleepFor(milliseconds);
        wait(1100);
        if (overtaken)
            takeErrorsOfOvertakenRequests();
    }

    /// The backquote shows the console, as the developers' page says, and a command that opens a window is
    /// typed into it; the backquote also hides it again. Among them are the question whether to play on the
    /// platform account's game, which nothing else in this play asks, and the picker of several teams, which
    /// otherwise only the wars' plans and attacks open. While the tutorial holds the input its lock lies over
    /// the console's windows too, and lets no touch close them: a developer finishes the tutorial's step
    /// first.
    void useTheConsole() {
        static constexpr std::array COMMANDS{"testVerification",
                                             "testBalance",
                                             "recovery",
                                             "teamGather",
                                             "event_ny_tree_upgrade",
                                             "summer_sale",
                                             "testDialog_mailMultiFarm",
                                             "testDialog_clanEditIcon",
                                             "testDialog_titanStarUp 4001 2"};
        if (Tutorial::inputIsBlocked())
            return followTheTutorial();
        note("the backquote");
        pressKey(Key::Backquote);
        if (!isShown("log_console/console_input"))
            return;
        const char* command = COMMANDS[upTo(COMMANDS.size())];
        note(concat("the console runs ", command));
        StageDriver::tap(&element("log_console/console_input"));
        typeText(command);
        pressKey(Key::Enter);
        wait(upTo(800));
    }

    /// From home, a player who knows his way goes straight to a place many taps deep, as a quest's Go or a
    /// notice takes him, and the random taps go on from there: the places below lie so deep that the way home
    /// at each checkpoint seldom lets the monkey reach them on its own.
    void goStraightToADeepPlace() {
        // A client that is still starting, or not yet over its login, has no home to go from: the places'
        // keys come with the first login.
        if (isStarting() || !Game::current() || !core().account->model().loginComplete().isReady() ||
            errorScreen() || topWindow() || storeSheet() || Tutorial::inputIsBlocked())
            return tapSomething();
        if (!goWhereThisPlayerIsDrawn())
            goToAnyDeepPlace();
        wait(upTo(800));
    }

    /// A place that the player's own world sends him to more often than the others; false when it is none of
    /// them this time.
    bool goWhereThisPlayerIsDrawn() {
        // At the fair, a quarter of the time, to the cart on its map, which lies behind the season's square.
        if (_world.atTheFair && upTo(4) == 0) {
            visitTheFairsCart();
            return true;
        }
        // High in the tower, a third of the time, to fight its floor: a run sets out from home only some ten
        // times, and the wheel's twelfth share of them would seldom come.
        if (_world.climbedFar && upTo(3) == 0) {
            climbTheTower();
            return true;
        }
        // Below the VIP level of today's second take, half the time, to the daily bonus, until he has learnt
        // which level it needs: the bonus is one place of many, and trips from home are few.
        if (secondTakeIsBeyondHim() && upTo(2) == 0) {
            goToTheDailyBonus();
            return true;
        }
        // A member of a clan goes to its wars a fifth of the time more: their ways in are four, and each of
        // them leads through a start screen and its tour before a plan or a map.
        if (GameModel::player().clan->clan() && upTo(5) == 0) {
            goToTheWars();
            return true;
        }
        return false;
    }

    /// One of the deep places, each as likely as the others but the wars, which come twice as often.
    void goToAnyDeepPlace() {
        switch (upTo(15)) {
        case 0: goToTheRaid(); break;
        case 1: goToTheGrandArena(); break;
        case 2: goToTheArenaOrItsLeagues(); break;
        case 3: goToAHerosSkins(); break;
        case 4: goToTheBoss(); break;
        case 5: goToTheNewYearsTreeOrItsGifts(); break;
        case 8: goToTheClanDungeon(); break;
        case 9: goToTheDailyBonus(); break;
        case 10: goToTheVipChat(); break;
        case 11: climbTheTower(); break;
        case 12: goToAHerosGift(); break;
        case 13:
            // The card of a clan is its members'; a player in no clan goes to the wars, which send him to the
            // clans.
            if (GameModel::player().clan->clan())
                goToTheClansBarredPlayers();
            else
                goToTheWars();
            break;
        case 14: tryTheNextMissionWithAWeakTeam(); break;
        // The wars have the most windows, and each lies a screen deeper than the raid or the arenas.
        default: goToTheWars();
        }
    }

    /// The raid is the clan town's, whose building opens it at the raid's team level: the window's key asks
    /// no level, so a player in no clan, or below that level, goes to the clans instead. Half the time he
    /// comes as a clanmate takes the boss, and attacks it: the notice that the boss is held comes, which an
    /// attack at a random moment seldom meets, since a clanmate holds it only a minute at a time.
    void goToTheRaid() {
        if (const MechanicDescription* raid = MechanicStorage::RAID;
            GameModel::player().clan->clan() && raid && core().requirements->isMet(*raid->requirements)) {
            const bool asAClanmateAttacks = upTo(2) == 0 && waitForAClanmatesTurnOnTheRaid();
            note("go straight to the raid");
            view().navigator->navigateTo("raidBossAttack");
            if (asAClanmateAttacks)
                attackTheRaidsBoss();
        } else {
            note("go straight to the clans");
            gameNavigator().navigateToMechanic(MechanicStorage::CLAN);
        }
    }

    /// The sandbox's clanmates take the raid's boss in turns, the first of them in the first minute of every
    /// hour: the player puts the phone away until then. Not across a day's turn, which is the night's and
    /// comes with what the night brings; false then, and he comes at once.
    bool waitForAClanmatesTurnOnTheRaid() {
        constexpr int64_t EARLY_IN_THE_MINUTE = 15;
        const int64_t now = serverNow();
        if (now % sandbox::HOUR < EARLY_IN_THE_MINUTE)
            return true;
        const int64_t top = (now / sandbox::HOUR + 1) * sandbox::HOUR;
        // The player's day turns at his midnight, in the whole hours of his zone, cut towards zero.
        const int64_t zone = _world.zoneMinutesEast / 60 * sandbox::HOUR;
        if (top % sandbox::DAY == 0 || (top + zone) % sandbox::DAY == 0)
            return false;
        note("the phone waits for the top of the hour, when a clanmate takes the raid's boss");
        putThePhoneAway((top + 2 - now) * 1000);
        return true;
    }

    /// Attacks the raid's boss with a team of the heroes that fight it: while a clanmate holds it, the
    /// notice says so, and its button wakes again after a while. Half the time the player then tries again,
    /// else he closes it.
    void attackTheRaidsBoss() {
        const std::string RAID = "raidBossAttack", PICKER = "team_gather:boss", NOTICE = "message_popup";
        if (!waitForWindow(RAID) || !waitForPart("btn_attack") || !headFor("btn_attack", RAID) ||
            !waitForWindow(PICKER))
            return;
        fillTheTeamsAndStart(PICKER, 2 * TeamGatherPopupMediator::MAX_TEAM_SIZE);
        if (!waitForWindow(NOTICE) || !isTheRaidsHeldBossNotice())
            return;
        constexpr int BUTTON_WAKES_MS = 2500;
        wait(BUTTON_WAKES_MS);
        if (upTo(2) == 0)
            headFor("button_ok", NOTICE);
        else if (!headFor("button_close", NOTICE))
            back();
    }

    /// A player tries the campaign's next mission, or its last once all are won, with the weakest of his
    /// heroes alone, and lets him fight on auto to the end: the defeat comes, which the full teams of the
    /// random walk never meet, since every open mission is within their reach.
    void tryTheNextMissionWithAWeakTeam() {
        const std::string ENTER = "mission_enter", PICKER = "team_gather:mission";
        const MissionDescription* next = GameModel::player().missions->getNextPlayableMission();
        if (!next)
            next = DataStorage::mission().getNormalModeList().back();
        note(concat("go straight to mission ", next->id, " with a weak team"));
        gameNavigator().navigateToMission(next);
        const std::string button = buttonOnTheMap(*next);
        if (!waitForWindow("campaign") || !waitForPart(button) || !headFor(button, "campaign") ||
            !waitForWindow(ENTER) || !waitForPart("button_start") || !headFor("button_start", ENTER))
            return;
        // A player with no more heroes than a team takes goes into battle with them all, without a picker,
        // whose heroes stand strongest first.
        if (waitForWindow(PICKER)) {
            emptyTheTeam(PICKER);
            for (int swipe = 0; swipe < SWIPES_TO_A_LISTS_END; ++swipe)
                if (topWindowName() != PICKER || !scrollForMore())
                    break;
            if (DisplayObject* weakest = weakestFreeHero())
                headFor(pathOf(*weakest), PICKER);
            if (!headFor("button_start", PICKER))
                return;
        }
        if (waitForWindow("BattleScreen"))
            waitOutTheBattle();
    }

    /// A mission's button on the map is the n-th of its world's missions of its kind, normal or elite, in the
    /// order of play.
    static std::string buttonOnTheMap(const MissionDescription& mission) {
        const std::vector<const MissionDescription*> world = DataStorage::mission().getByWorld(mission.world);
        const auto before = std::ranges::count_if(world, [&](const MissionDescription* other) {
            return other->isHeroic == mission.isHeroic && other->index < mission.index;
        });
        return concat("world_", mission.world, "/", mission.isHeroic ? "major$" : "minor$", before);
    }

    /// Takes every hero out of the team in the picker, as a player who chooses anew does.
    void emptyTheTeam(const std::string& picker) {
        for (int left = TeamGatherPopupMediator::MAX_TEAM_SIZE; left > 0; --left) {
            const std::vector<DisplayObject*> shown = shownObjects(foreground());
            const auto member = std::ranges::find_if(
                shown, [](DisplayObject* part) { return part->name().starts_with("member_"); });
            if (member == shown.end() || !headFor(pathOf(**member), picker))
                return;
        }
    }

    /// The tile of the weakest hero that the picker offers and the team does not hold yet.
    DisplayObject* weakestFreeHero() const {
        DisplayObject* weakest = nullptr;
        int least = 0;
        for (DisplayObject* tile : shownObjects(foreground()))
            if (tile->name().starts_with("unit_") && isFree(*tile) && onScreen(*tile) && reachable(*tile))
                if (const PlayerHeroEntry* hero =
                        GameModel::player().heroes->getById(std::atoi(tile->name().c_str() + 5));
                    hero && (!weakest || hero->getPower() < least)) {
                    weakest = tile;
                    least = hero->getPower();
                }
        return weakest;
    }

    /// The grand arena, and half the time an attack there fought to its end.
    void goToTheGrandArena() {
        note("go straight to the grand arena");
        gameNavigator().navigateToMechanic(MechanicStorage::GRAND);
        if (upTo(2) == 0)
            fightTheGrandAttackToItsEnd();
    }

    /// The leagues have no building: the arena leads to them, once the player's level opens them. Half the
    /// time he comes for the arena itself, and its log.
    void goToTheArenaOrItsLeagues() {
        if (const MechanicDescription* leagues = MechanicStorage::ARENA_LEAGUE;
            leagues && core().requirements->isMet(*leagues->requirements) && upTo(2) == 0) {
            goToTheLeagues();
        } else {
            note("go straight to the arena");
            gameNavigator().navigateToMechanic(MechanicStorage::ARENA);
        }
    }

    /// The boss, and half the time today's first beaten.
    void goToTheBoss() {
        note("go straight to the boss");
        gameNavigator().navigateToMechanic(MechanicStorage::BOSS);
        if (upTo(2) == 0)
            fightTheBossToItsEnd();
    }

    /// Out of the season there is no tree, nor gifts: the wars instead.
    void goToTheNewYearsTreeOrItsGifts() {
        if (!GameModel::player().ny->offer())
            return goToTheWars();
        if (upTo(2) == 0)
            return goToTheGiftWithSkins();
        note("go straight to the New Year's tree");
        gameNavigator().navigateToMechanic(MechanicStorage::NY2018_TREE);
    }

    /// The dungeon lies under the clan's town, past its gate: a player in no clan goes to his daily bonus
    /// instead.
    void goToTheClanDungeon() {
        if (!GameModel::player().clan->clan())
            return goToTheDailyBonus();
        note("go straight to the clan dungeon");
        gameNavigator().navigateToMechanic(MechanicStorage::CLAN_DUNGEON);
    }

    /// Below the VIP level of today's second take, he came for both takes: among the calendar's tiles,
    /// rewards and tabs, random taps seldom tap today's twice before the way home or the day's reset.
    void goToTheDailyBonus() {
        note("go straight to the daily bonus");
        view().navigator->navigateTo("daily_bonus");
        if (!secondTakeIsBeyondHim() || !waitForWindow("special_quest"))
            return;
        // The calendar scrolls to today as it fills.
        wait(1000);
        if (DisplayObject* day = dayWithASecondTake())
            if (DisplayObject* again = takeTheFirstOf(*day)) {
                tapInto(*again);
                wait(1000);
                seeTheTopWindow();
            }
    }

    /// Below its VIP level the key shows what the conversation would offer.
    void goToTheVipChat() {
        note("go straight to the VIP chat");
        view().navigator->navigateTo("vipChat");
    }

    /// Taps what a player heads for, where it is in sight on the window that he expects, and waits for what
    /// it opens.
    bool headFor(std::string_view path, const std::string& window) {
        DisplayObject* target = find(path);
        if (!target || !onScreen(*target) || !reachable(*target) || topWindowName() != window)
            return false;
        // The windows passed on the way count as seen, as those of the random walk's taps do.
        seeTheTopWindow();
        note(concat("tap ", pathOf(*target)));
        StageDriver::tap(target);
        wait(1000);
        seeTheTopWindow();
        return true;
    }

    /// A window that loads its art shows its parts some moments after it opens.
    bool waitForPart(std::string_view path) {
        for (int waited = 0; waited < 10000 && !isShown(path) && !errorScreen(); waited += 500)
            wait(500);
        return isShown(path);
    }

    bool waitForWindow(const std::string& window) {
        for (int waited = 0; waited < 10000 && topWindowName() != window && !errorScreen(); waited += 500)
            wait(500);
        return topWindowName() == window;
    }

    /// At the fair, the cart on the map's square: its tile's first click tells its message, the second opens
    /// its shop, whose slots the random taps then try. On the first visit the square's story comes first.
    void visitTheFairsCart() {
        const AdventureModel* run = core().events->adventure->model->getActive();
        if (!run)
            return;
        note("go straight to the fair's map");
        view().navigator->navigateTo(AdventureWindowKeys::MAP, {}, run->id());
        if (!waitForWindow("adventure_map"))
            return;
        wait(1000);
        // The first visit tells the square's story, a page at a time.
        for (int page = 0; page < 3; ++page)
            if (!headFor("adventure_splash/button", "adventure_map"))
                break;
        if (headFor("sector$0/shop$0", "adventure_map"))
            headFor("sector$0/shop$0", "adventure_map");
    }

    /// The wars, and one of the ways deep into them: the champion of a war under way comes to attack in the
    /// war between servers half the time, where a try spent leaves the next trip the plan and the log; else a
    /// member goes to this server's war, its plan or its map, or to the plan of the war between servers for
    /// the next day, which its start screen opens while a war runs.
    void goToTheWars() {
        note("go straight to the wars");
        gameNavigator().navigateToMechanic(MechanicStorage::CLAN_PVP);
        if (!GameModel::player().clan->clan())
            return;
        const int way = upTo(4);
        if (way < 2 && _world.playedHard && _world.player == MonkeyWorld::Player::Veteran)
            attackInTheWarBetweenServers();
        else if (way % 2 == 0)
            goToThisServersWar();
        else
            planTheWarBetweenServers();
    }

    /// The card of a war in the window of both wars leads to its start screen; without the war between
    /// servers the way in opens this server's start screen itself.
    bool openTheStartScreen(const char* card, const std::string& screen) {
        wait(1000);
        if (topWindowName() == "clanWarsSelectPopup" &&
            !headFor(concat(card, "/button_details_layout/button_details"), "clanWarsSelectPopup"))
            return false;
        if (!waitForWindow(screen))
            return false;
        passTheTour(screen);
        return true;
    }

    /// The first visit of a war's screen shows its tour, whose OK turns its pages once they have faded in,
    /// and covers the screen until it closes.
    void passTheTour(const std::string& window) {
        constexpr int FADE_IN_MS = 4500;
        for (int page = 0; page < 3; ++page) {
            wait(page == 0 ? 1000 : FADE_IN_MS);
            if (!find("button_ok"))
                return;
            if (page == 0)
                wait(FADE_IN_MS);
            if (!headFor("button_ok", window))
                return;
        }
    }

    /// This server's war from its start screen: the plan, its champions and a fortification's plan, whose
    /// row chooses a defender, or, under a war, its map and a fortification of either side. The plan's
    /// button is blue while a war runs, green in peace, and neither while the plan is locked.
    void goToThisServersWar() {
        constexpr int FORTIFICATIONS = 6;
        const std::string START = "clan_war_start", MAP = "clan_war_map";
        if (!openTheStartScreen("clan_war", START))
            return;
        if (upTo(2) == 0 && headFor("attack_block/button_attack", START)) {
            if (!waitForWindow(MAP))
                return;
            passTheTour(MAP);
            // The map opens on the enemy's page; the bar at its side turns to the clan's own.
            const bool ours = upTo(2) == 0;
            if (ours) {
                if (!headFor("attack_ui", MAP))
                    return;
                // The page turns.
                wait(1500);
            }
            headFor(concat(ours ? "maps/my_map" : "maps/enemy_map", "/building$", upTo(FORTIFICATIONS),
                           "/button"),
                    MAP);
            return;
        }
        if (!headFor("button_defense_blue", START) && !headFor("button_defense_green", START))
            return;
        const std::string plan = "clanWarPlanScreen";
        if (!waitForWindow(plan))
            return;
        passTheTour(plan);
        if (upTo(3) == 0) {
            headFor("button_champions", plan);
            return;
        }
        if (!headFor(concat("map/building$", upTo(FORTIFICATIONS), "/button"), plan) ||
            !waitForWindow("clanWarPlan"))
            return;
        wait(1000);
        headFor(concat("row$", upTo(3), "/button_choose"), "clanWarPlan");
    }

    /// The plan of the war between servers for the next day, from its start screen: its champions, or the
    /// player's own defence teams, which its panel's button leads to.
    void planTheWarBetweenServers() {
        const std::string start = "globalClanWarStart", plan = "globalClanWarPlanScreen";
        if (!openTheStartScreen("global_clan_war", start))
            return;
        if (!headFor("button_defense_blue", start) && !headFor("button_defense_green", start))
            return;
        if (!waitForWindow(plan))
            return;
        passTheTour(plan);
        headFor(upTo(2) ? "button_champions" : "button_apply", plan);
    }

    /// The champion attacks a fortification of the enemy's in the war between servers: he fills each of the
    /// slot's teams in the picker of several teams, starts, and fights each battle to its end on auto, going
    /// on to the next from its result. Where anything stops the way, the random taps go on from there.
    void attackInTheWarBetweenServers() {
        // Each window fills in from its answer a moment after it opens.
        if (!waitForWindow("clanWarsSelectPopup"))
            return;
        wait(1000);
        if (!headFor("global_clan_war/button_attack_layout/button_attack", "clanWarsSelectPopup"))
            return;
        const std::string map = topWindowName();
        wait(1000);
        if (!headFor("maps/enemy_map/building$0/button", map) || !waitForWindow("globalClanWarAttack"))
            return;
        wait(1000);
        if (!headFor("row$0/button_attack", "globalClanWarAttack") ||
            !waitForWindow("GrandAttackTeamGatherPopup"))
            return;
        fillTheTeamsAndStart("GrandAttackTeamGatherPopup", SEVERAL_TEAMS_TAPS);
        for (int battle = 0; battle < 5 && waitForWindow("BattleScreen"); ++battle) {
            waitOutTheBattle();
            if (HasFatalFailure() || !waitForWindow("globalClanWarBattleResult"))
                return;
            seeTheTopWindow();
            DisplayObject* next = find("button_ok");
            if (!next || captionOf(*next).find("Next battle") == std::string::npos ||
                !headFor("button_ok", "globalClanWarBattleResult"))
                return;
        }
    }

    /// A hero at a time, and the start once the team is full; a picker of several teams then moves to the
    /// next. So many taps at most, while the picker stands.
    void fillTheTeamsAndStart(const std::string& picker, int taps) {
        for (int step = 0; step < taps && topWindowName() == picker; ++step) {
            DisplayObject* next = teamStep();
            if (!next || !reachable(*next))
                break;
            note(concat("tap ", pathOf(*next)));
            StageDriver::tap(next);
            wait(1000);
        }
    }

    void climbTheTower() {
        note("go straight to the tower");
        gameNavigator().navigateToMechanic(MechanicStorage::TOWER);
        // From a won floor he climbs on, to the floors of buffs and chests above.
        for (int floor = 0; floor < FLOORS_CLIMBED_AT_ONCE && climbTheTowersFloor(); ++floor) {
        }
    }

    /// A player who came to climb the tower taps the floor he stands on and, on a battle floor, fights one of
    /// its two enemies with a full team to the end: a victory takes him a floor up, whose reward he takes
    /// before he climbs on, and a worn team high in the climb meets the defeat, which a random walk that
    /// pauses and retreats seldom waits for. On a floor of buffs he buys one, which for a buff of one hero
    /// asks which. Elsewhere, or where anything stops the way, the random taps go on from there. True when he
    /// won and stands before the next floor.
    bool climbTheTowersFloor() {
        if (!waitForWindow("tower"))
            return false;
        // The team walks in first, or up from the floor below.
        wait(3000);
        const std::string floor = concat("floor_", GameModel::player().tower->floor().value(), "/button");
        if (!headFor(floor, "tower"))
            return false;
        for (int waited = 0; waited < 10000 && topWindowName() == "tower" && !errorScreen(); waited += 500)
            wait(500);
        if (topWindowName() == TowerWindowKeys::BUFF_FLOOR) {
            buyATowerBuff();
            return false;
        }
        if (topWindowName() != TowerWindowKeys::BATTLE_FLOOR)
            return false;
        // Once an enemy is chosen, the other is out of reach.
        const int first = upTo(2);
        for (const int enemy : {first, 1 - first})
            if (headFor(concat("enemy$", enemy, "/button_fight"), TowerWindowKeys::BATTLE_FLOOR) &&
                waitForWindow("tower_team_gather"))
                break;
        fillTheTeamsAndStart("tower_team_gather", 2 * TeamGatherPopupMediator::MAX_TEAM_SIZE);
        if (!waitForWindow("BattleScreen"))
            return false;
        waitOutTheBattle();
        if (HasFatalFailure() || !waitForWindow(TowerWindowKeys::VICTORY))
            return false;
        // Its points count up first.
        wait(2000);
        return headFor("button_ok", TowerWindowKeys::VICTORY);
    }

    void buyATowerBuff() {
        // Half the time a buff of one hero, which asks which, where one is left to buy.
        std::vector<std::string> forOneHero;
        if (const auto* floor = as<TowerBuffFloorPopupMediator>(topWindow()->popupMediator()))
            for (size_t n = 0; n < floor->buffs().size(); ++n)
                if (const TowerBuffValueObject& buff = *floor->buffs()[n];
                    buff.libDesc() && buff.entry().needHeroSelection() && !buff.bought())
                    forOneHero.push_back(concat("buff$", n, "/button_buy"));
        if (!forOneHero.empty() && upTo(2) == 0 &&
            headFor(forOneHero[upTo(static_cast<int>(forOneHero.size()))], TowerWindowKeys::BUFF_FLOOR))
            return;
        std::vector<DisplayObject*> buys;
        for (DisplayObject* shown : shownObjects(foreground()))
            if (shown->name() == "button_buy" && onScreen(*shown) && reachable(*shown))
                buys.push_back(shown);
        if (!buys.empty())
            tapInto(*buys[upTo(static_cast<int>(buys.size()))]);
    }

    /// A player who came to beat the boss chooses today's first, attacks it with the heroes that its map
    /// recommends in place of the team saved from before, and lets them fight alone to the end, where the
    /// victory waits: the random walk pauses and retreats, keeps a saved team that loses, and spends the
    /// tries first. Without tries, or while the boss recovers, the attack opens what refills them, and the
    /// random taps go on from there, as they do where a fault stopped the way.
    void fightTheBossToItsEnd() {
        const auto tapAndWait = [this](DisplayObject* target, const char* window) {
            if (!target || !onScreen(*target) || !reachable(*target) || topWindowName() != window)
                return false;
            note(concat("tap ", pathOf(*target)));
            StageDriver::tap(target);
            wait(1000);
            return true;
        };
        wait(1000);
        if (topWindowName() == "bossTimetable" && !tapAndWait(find("button_start#0"), "bossTimetable"))
            return;
        if (!tapAndWait(find("button_attack"), "bossMap") || topWindowName() != "team_gather:boss")
            return;
        // The saved team goes, its place taken by the recommended heroes, and the rest by any.
        const auto member = [] {
            for (DisplayObject* shown : shownObjects(foreground()))
                if (shown->name().starts_with("member_"))
                    return shown;
            return static_cast<DisplayObject*>(nullptr);
        };
        for (int left = TeamGatherPopupMediator::MAX_TEAM_SIZE; left > 0; --left)
            if (!tapAndWait(member(), "team_gather:boss"))
                break;
        for (int picked = 0; picked < TeamGatherPopupMediator::MAX_TEAM_SIZE; ++picked) {
            DisplayObject* step = teamStep();
            if (!step || step->name() == "button_start" || !tapAndWait(step, "team_gather:boss"))
                break;
        }
        if (!tapAndWait(find("button_start"), "team_gather:boss"))
            return;
        for (int waited = 0; waited < 10000 && topWindowName() != "BattleScreen"; waited += 500)
            wait(500);
        if (topWindowName() == "BattleScreen" && !errorScreen())
            waitOutTheBattle();
    }

    /// A player who came for the grand arena attacks a rival: he chooses one, fills each of the three teams
    /// in the picker, starts, and fights each battle to its end on auto, going on from each score to the
    /// next, to the attack's end: its final score, or its defeat, where he lost the last battle. The random
    /// walk seldom gets through three teams and three battles before the way home. Without tries, or while
    /// the arena waits, the start opens what refills them, and the random taps go on from there, as they do
    /// where a fault stopped the way.
    void fightTheGrandAttackToItsEnd() {
        const std::string ARENA = "grandArena", RIVALS = "GrandSelectEnemyPopup",
                          PICKER = "GrandAttackTeamGatherPopup";
        if (!waitForWindow(ARENA) || !waitForPart("button_start") || !headFor("button_start", ARENA) ||
            !waitForWindow(RIVALS) || !waitForPart("tf_power"))
            return;
        DisplayObject* attack = rivalsAttack();
        if (!attack)
            return;
        tapInto(*attack);
        if (!waitForWindow(PICKER))
            return;
        fillTheTeamsAndStart(PICKER, SEVERAL_TEAMS_TAPS);
        for (int battle = 0; battle < 3 && waitForWindow("BattleScreen"); ++battle) {
            waitOutTheBattle();
            if (HasFatalFailure())
                return;
            seeTheTopWindow();
            DisplayObject* next = nextGrandBattle();
            if (!next)
                return;
            note("on to the grand attack's next battle");
            StageDriver::tap(next);
            wait(1000);
        }
    }

    /// The skins of one of his heroes, as a skin's quest takes a player to them: among the many tabs of the
    /// hero window and the tiles of its list, the skin shop and its way through the store lie too deep. Half
    /// the time he came for the skin on sale, and opens its shop at once.
    void goToAHerosSkins() {
        const auto& heroes = GameModel::player().heroes->getList();
        if (heroes.empty())
            return;
        const PlayerHeroEntry& hero = *heroes[upTo(static_cast<int>(heroes.size()))];
        note(concat("go straight to the skins of hero ", hero.id()));
        OpenHeroPopUpCommand{GameModel::player(), hero.hero(), {}, HeroPopupMediator::TAB_SKINS}.execute();
        if (upTo(2) != 0)
            return;
        wait(upTo(800));
        for (DisplayObject* shown : shownObjects(foreground()))
            if (shown->name() == "button_unlock" && onScreen(*shown) && reachable(*shown))
                return tapInto(*shown);
    }

    /// The leagues' hub, past its tour, and on to its defence or to its choice of a rival, and from either to
    /// the picker of its team: the tour covers the hub at the first visit, and the random walk that meets it
    /// seldom turns its pages and then goes two windows deeper before the way home.
    void goToTheLeagues() {
        const std::string HUB = "arena_main";
        note("go straight to the leagues");
        view().navigator->navigateTo(HUB);
        if (!waitForWindow(HUB))
            return;
        passTheTour(HUB);
        const bool defence = upTo(2) == 0;
        const std::string next = defence ? "arenaDefense" : "arena_league_select_enemy";
        if (!headFor(defence ? "defence_button" : "start_button", HUB) || !waitForWindow(next) ||
            !waitForPart("btn_select_team"))
            return;
        headFor("btn_select_team", next);
    }

    /// The season's gifts, and the card of the box whose recipient draws a skin, whose card shows the skins
    /// beside the reward: its box stands among the others, whose cards the random walk opens as often, and
    /// the gifts lie behind the season's welcome.
    void goToTheGiftWithSkins() {
        const std::string GIFTS = NYGiftsPopupMediator::WINDOW_NAME;
        note("go straight to the New Year's gifts");
        view().navigator->navigateTo(GIFTS);
        if (!waitForWindow(GIFTS) || !waitForPart("btn_info"))
            return;
        std::set<std::string> withSkins;
        for (const NYGiftDescription* box : DataStorage::nyGifts().giftsList())
            if (box->recipientRewardSkins())
                withSkins.insert(box->name());
        // The box's title and its info button share its tile.
        for (DisplayObject* shown : shownObjects(foreground()))
            if (const auto* title = as<Label>(shown); title && withSkins.contains(title->text()))
                for (DisplayObject* tile = shown->parent(); tile; tile = tile->parent())
                    for (DisplayObject* part : shownObjects(*tile))
                        if (part->name() == "btn_info" && onScreen(*part) && reachable(*part))
                            return tapInto(*part);
    }

    /// The gift of the titans that one of his heroes bears, in the forge, which he raises a level where it
    /// stands at none and then asks to take back, which the window of the refund answers. Only a raised gift
    /// can be taken back, and the random walk seldom raises one and finds the button that then shows.
    void goToAHerosGift() {
        const auto& heroes = GameModel::player().heroes->getList();
        if (heroes.empty())
            return;
        const PlayerHeroEntry& hero = *heroes[upTo(static_cast<int>(heroes.size()))];
        note(concat("go straight to the gift of hero ", hero.id()));
        PopupList::instance().dialog_elements(hero.hero());
        const std::string FORGE = "heroes_rune_popup";
        if (!waitForWindow(FORGE))
            return;
        wait(1000);
        if (!isShown("btn_reset") && !headFor("btn_action", FORGE))
            return;
        wait(1000);
        headFor("btn_reset", FORGE);
    }

    /// The card of his clan, its settings and the players that the clan has barred: the list lies behind the
    /// card's third tab and a button among a dozen on it.
    void goToTheClansBarredPlayers() {
        const std::string CARD = "clan_info";
        note("go straight to the clan's card");
        gameNavigator().navigateToClanById(CommandClanGetInfo::OWN_CLAN);
        if (!waitForWindow(CARD))
            return;
        wait(1000);
        DisplayObject* tab = nullptr;
        for (DisplayObject* shown : shownObjects(foreground()))
            if (const auto* label = as<Label>(shown); label && label->text() == "Settings")
                tab = shown->parent();
        if (!tab || !onScreen(*tab) || !reachable(*tab))
            return;
        note("tap the card's settings");
        StageDriver::tap(tab);
        wait(1000);
        headFor("button_lift", CARD);
    }

    /// The veteran leads his clan, so he leaves it by disbanding it, as its window's button does.
    void leaveTheClan() {
        note("the veteran disbands his clan");
        complete(core().commandManager->clan->clanDisband());
    }

    /// The New Year's offer in the season, and out of it the first day of the three boxes, the summer sale
    /// and the loot-box shop, whose drop list nothing else opens.
    void startTheOffers() {
        static constexpr int NEW_YEAR = 190, THREE_BOXES = 170, SUMMER_SALE = 151, LOOT_BOX_SHOP = 140;
        note(_world.newYearOffer ? "the New Year's offer runs"
                                 : "the three boxes, the summer sale and the loot-box shop run");
        setOut([newYear = _world.newYearOffer](sandbox::Call& call) {
            for (const int offer :
                 newYear ? std::vector{NEW_YEAR} : std::vector{THREE_BOXES, SUMMER_SALE, LOOT_BOX_SHOP})
                sandbox::startOffer(call, offer);
        });
    }

    /// The tree stopped growing a day ago: the run is in its last phase, where the map's shops open.
    void arriveAtTheFair() {
        note("the New Year run is at its fair");
        setOut([](sandbox::Call& call) {
            constexpr int64_t DAY = 24 * 3600;
            sandbox::startAdventureRun(call, "new_year");
            call.player.objectAt("adventure").set("cycleStart", call.now - 5 * DAY - 3600);
        });
    }

    /// The veteran who has never paid has missed a few days of the daily bonus: his day is the last before
    /// today's date whose reward a VIP above his level takes twice, so that, once he has taken it, a second
    /// tap tells him the level that the second take needs. He misses days so all month, or the first night's
    /// reset would take the second take away before he has come to the bonus.
    void missSomeBonusDays() {
        if (!readyForTheDaysPlay("the veteran has missed some days of the daily bonus"))
            return;
        setOut([](sandbox::Call& call) {
            using namespace std::chrono;
            // Today's date on his phone; his progress, a new month's first day at the start, is no guide.
            const year_month_day date{floor<days>(sys_seconds{seconds(call.localTime(call.now))})};
            const int today = static_cast<int>(static_cast<unsigned>(date.day()));
            Json state = call.player.objectAt("dailyBonus");
            // A purchase in the test store may since have raised his VIP level.
            const int vip = sandbox::vipLevel(call);
            int day = 0;
            for (const Json& entry : call.lib()["dailyBonusStatic"].items())
                if (const int number = entry["day"].asInt();
                    entry["vipLevelDouble"].asInt() > vip && number < today)
                    day = std::max(day, number);
            if (day > 0)
                state.set("currentDay", day).set("availableToday", true).set("availableVip", true);
        });
    }

    /// The tower offers its full skip, or its chests alone; the league's fight, its tries; the grand arena's
    /// search, its battles and then its wait; the boss, beaten minutes ago, its recovery and its chests; and
    /// the dungeon, until its lever is pulled, the lever.
    void havePlayedHard() {
        if (!readyForTheDaysPlay("the veteran has played hard of late"))
            return;
        setOut([](sandbox::Call& call) {
            constexpr int LEVER = 20;
            if (!call.player["tower"].hasValue())
                sandbox::enterTowerFloor(call, 1);
            call.player["tower"]
                .set("completedYesterday", true)
                .set("yesterdayBest", static_cast<int64_t>(call.lib()["tower"]["floor"].size()));
            call.player["league"].set("tries", 0);
            sandbox::Refillable grandBattles(call, RefillableDescription::GRAND_BATTLE);
            grandBattles.spend(grandBattles.value());
            sandbox::Refillable(call, RefillableDescription::GRAND_COOLDOWN).spend(1);
            sandbox::Refillable(call, RefillableDescription::BOSS_COOLDOWN).spend(1);
            // Each boss he beat waits with its chests, the first of them free, as a victory leaves it.
            Json boss = call.player.objectAt("boss");
            for (const Json& kind : call.lib()["boss"]["list"].items()) {
                const std::string id = std::to_string(kind["id"].asInt());
                Json progress = boss.objectAt("bosses").objectAt(id);
                if (progress["chestMapId"].asInt() != 0)
                    continue;
                const int reached = std::max(2, progress["bossMapId"].asInt());
                progress.set("bossMapId", reached).set("chestMapId", reached).set("chestsOpened", 0);
                boss.objectAt("freeChests").set(id, true);
            }
            if (Json dungeon = call.player["dungeon"];
                dungeon.hasValue() && dungeon["maxFloorPassed"].asInt() < LEVER)
                dungeon.set("floorNumber", LEVER)
                    .set("maxFloorReached", LEVER)
                    .set("maxFloorPassed", LEVER)
                    .set("floorState", "finished")
                    .remove("enemies");
        });
    }

    /// A high battle floor of today's climb, whose enemies stand well above his best, and his heroes worn by
    /// the floors below to a tenth of their health: whatever team he takes there loses, and the defeat, which
    /// the early floors never show his full team, comes.
    void climbFarToday() {
        if (!readyForTheDaysPlay("the veteran has climbed the tower far today, and his heroes are worn"))
            return;
        setOut([](sandbox::Call& call) {
            constexpr int FLOOR = 48;
            constexpr int WORN_TO = 10;
            sandbox::enterTowerFloor(call, FLOOR);
            Json climb = call.player["tower"];
            climb.set("best", std::max<int64_t>(climb["best"].asInt(), FLOOR - 1));
            Json states = climb.objectAt("heroes");
            // Measured a hero at a time, for a team holds five at most.
            for (const std::string& id : call.player["heroes"].keys()) {
                const Json alone = sandbox::battleTeam(call, call.player, {std::stoi(id)});
                const int64_t full = sandbox::fullHp(call, alone, "tower")[id].asInt();
                states.set(id, Json::object({{"hp", std::max<int64_t>(1, full / WORN_TO)},
                                             {"maxHp", full},
                                             {"energy", 0},
                                             {"isDead", false}}));
            }
        });
    }

    /// Changes the player's world on the server, which the client sees as it starts again. Before the first
    /// action the parts of the world wait for one start after them all: the start's dialogs greet a device
    /// once each, so a start again after each part would show them to nobody, as it did the war's
    /// presentation to the member who is no champion, which came at the second start of the setting out.
    void setOut(const sandbox::Registry::Hook& change) {
        if (!_settingOut)
            return arrange(change);
        settle();
        onServer(change);
        _setOut = true;
    }

    /// What the veteran did on another device reaches this one as the client starts again, once he is logged
    /// in: a client killed just before the night may not be, and the next night plays for this one.
    bool readyForTheDaysPlay(const char* what) {
        if (core().account->model().currentUserId().alias().empty())
            return false;
        note(what);
        // What a broken network did to the client is taken first, and a fault armed for the next request
        // would meet the new start, which has no screens to mend it.
        settle();
        takeFaultErrors();
        network().clearPlans();
        return true;
    }

    void breakTheNextRequest() {
        static constexpr std::array FAULTS{Fault::DropRequest, Fault::DropAnswer, Fault::Break,
                                           Fault::Delay,       Fault::Repeat,     Fault::Corrupt};
        const Fault fault = FAULTS[upTo(FAULTS.size())];
        note(concat("the next request meets fault ", static_cast<int>(fault)));
        network().inject("", fault);
        _faultsInjected = true;
    }

    /// At whatever moment: in a purchase, a battle, a chest or the mail. Nothing may be lost or given twice,
    /// which the fresh login at the end checks against the server.
    void killTheClient() {
        note("kill the client and start it again");
        takeFaultErrors();
        kill();
        launch();
        wait(upTo(3000));
    }

    /// A video that began is watched to its reward, or now and then closed before it; a page that opened
    /// finishes loading, and is then played.
    void playTheDevice() {
        if (_ads->videosShown.size() > _videosEnded) {
            ++_videosEnded;
            const bool watched = upTo(4) != 0;
            note(watched ? "the video is watched" : "the video is closed before its end");
            watched ? _ads->watch() : _ads->skip();
        }
        if (_pages->last && !_pages->last->closed && _pageLoaded != _pages->last.get()) {
            _pageLoaded = _pages->last.get();
            note("the page finishes loading");
            _pages->last->finishLoading();
        } else if (_pages->last && !_pages->last->closed && upTo(2) == 0) {
            playThePage(*_pages->last);
        }
    }

    /// Half the time a loaded page makes one of the calls that its script makes with no arguments, as its
    /// player's taps would: a playable is won, replayed or left, and the news feed closed.
    void playThePage(ScriptedWebView& page) {
        static const std::regex CALL(R"(Verrin\.call\('(\w+)'\))");
        std::vector<std::string> calls;
        for (auto match = std::sregex_iterator(page.html.begin(), page.html.end(), CALL);
             match != std::sregex_iterator(); ++match)
            calls.push_back((*match)[1]);
        if (calls.empty())
            return;
        const std::string& method = calls[upTo(static_cast<int>(calls.size()))];
        note(concat("the page calls ", method));
        page.pageCalls(method);
        wait(upTo(800));
    }

    /// Quitting, or restarting from an error screen, ends the process: the player starts the game again.
    void followExitRequest() {
        if (Application::instance().exitRequest() == ExitRequest::None)
            return;
        note("the client ended itself; starting it again");
        takeFaultErrors();
        launch();
        wait(2000);
    }

    bool isStarting() const { return startup().loader().preloader() != nullptr; }

    /// A start that a broken network spoilt must be mended by what its screens offer.
    void finishStarting() {
        for (int attempt = 0; attempt < 60 && isStarting(); ++attempt) {
            errorScreen() ? leaveErrorScreen() : tapSomething();
            followExitRequest();
            wait(1000);
        }
        if (isStarting())
            savePicture("monkey_stranded");
        ASSERT_FALSE(isStarting())
            << "the client never finished starting; its picture is monkey_stranded.png";
    }

    /// Errors that the monkey's own taps explain are expected, and those of a broken network once faults have
    /// been injected; any other fails the test. The error screen that such an error put up stops the game
    /// until its reload, while a window beneath it may still ask the server for what the lost answer changed,
    /// such as the members online in a clan that the player has left: the errors heard while it stands, once
    /// the one that raised it has been judged, are that fault's too.
    void takeFaultErrors() {
        const std::vector<std::string> errors = takeErrors();
        const bool stoppedByFault = !errors.empty() && _faultsInjected && _stoppedOnError && errorScreen();
        for (const std::string& error : errors)
            if (!isPlayersOwnDoing(error) && !(_faultsInjected && isNetworkError(error)) && !stoppedByFault) {
                ADD_FAILURE() << "an error that no network fault explains: " << error;
                tellWhatHappened();
            }
        // The screen comes with an error, and goes by a reload, which is looked for while it stands.
        if (!errors.empty() || _stoppedOnError)
            _stoppedOnError = errorScreen() != nullptr;
    }

    bool requestsOnTheirWay() { return !network().isQuiet() || !core().commandManager->rpcClient().isIdle(); }

    /// The errors heard until the requests that the sleep overtook are answered are the new day's refusals.
    void takeErrorsOfOvertakenRequests() {
        for (int waited = 0; waited < 60000 && requestsOnTheirWay(); waited += SandboxNetwork::LATENCY_MS)
            wait(SandboxNetwork::LATENCY_MS);
        const std::vector<std::string> errors = takeErrors();
        for (const std::string& error : errors)
            note(concat("overtaken by the sleep: ", error));
        if (!errors.empty() || _stoppedOnError)
            _stoppedOnError = errorScreen() != nullptr;
    }

    /// A purchase that the monkey cancels in the test store is reported as the store's error.
    static bool isPlayersOwnDoing(const std::string& error) { return error == "onPurchaseError"; }

    /// A download's third failed attempt is reported too, though it goes on trying; a receipt that a
    /// repeated request left twice in the store is reported when the server refuses it the second time;
    /// the store's list of products fails only when its call across the network does; and the news feed's
    /// service reports a lost answer, or one cut off, under its own name.
    static bool isNetworkError(const std::string& error) {
        static constexpr std::array KINDS{"Timeout",
                                          "timeout",
                                          "parse error",
                                          "connection",
                                          "Connection",
                                          "network",
                                          "Network",
                                          "Broken",
                                          "broken",
                                          "HTTP",
                                          "invalid file",
                                          "Asset loading fail",
                                          "Duplicate billing",
                                          "On product info error",
                                          "NewsFeedService:: error loading",
                                          "NewsFeedService:: unknown response"};
        return std::ranges::any_of(KINDS,
                                   [&](const char* kind) { return error.find(kind) != std::string::npos; });
    }

    /// Every screen leads back home by the back key, and an error screen by its reload button or a new start.
    void goHome() {
        for (int step = 0, led = 0; step < BACK_PRESSES_TO_HOME; ++step) {
            finishStarting();
            if (HasFatalFailure())
                return;
            // A slow call's spinner takes every touch: a player waits it out. One that never goes throws.
            settle();
            // What opens on the way, such as a battle's end or a reward, counts as seen.
            seeTheTopWindow();
            if (errorScreen()) {
                leaveErrorScreen();
            } else if (storeSheet()) {
                // A player on the way home turns the purchase down.
                note("back over the store's sheet");
                pressKey(Key::Back);
                wait(700);
            } else if (DisplayObject* accept = consentsAccept()) {
                // Back at the consent declines it, and the game ends: a player who means to play accepts.
                note("accept the consent on the way home");
                StageDriver::tap(accept);
                wait(700);
            } else if (topWindow() && !Tutorial::backIsAllowed() && led < TUTORIAL_TAPS_TO_HOME) {
                // The tutorial's steps are not back presses: a chain may lead through many windows.
                followTheTutorial();
                ++led;
                --step;
            } else if (topWindowName() == "BattleScreen") {
                waitOutTheBattle();
                if (HasFatalFailure())
                    return;
            } else if (DisplayObject* next = nextGrandBattle()) {
                // Back at a grand attack's score gives up its battles to come: a player on his way fights on.
                note("on to the grand attack's next battle");
                StageDriver::tap(next);
                wait(700);
            } else if (topWindow()) {
                pressKey(Key::Back);
                wait(700);
            } else {
                return;
            }
            followExitRequest();
        }
        if (topWindow())
            savePicture("monkey_stranded");
        ASSERT_FALSE(topWindow()) << "back leads nowhere from " << windowName()
                                  << "; its picture is monkey_stranded.png";
        ASSERT_FALSE(errorScreen()) << "the error screen does not go";
    }

    /// A battle is left by its end, which a player waits for; back only pauses it.
    void waitOutTheBattle() {
        resumeTheBattle();
        fightOnAuto();
        note("waiting for the battle to end");
        // Its end may meet a broken answer, whose error screen covers the battle.
        const auto inBattle = [] { return topWindowName() == "BattleScreen" && !errorScreen(); };
        for (int waited = 0; waited < BATTLE_PATIENCE_MS && inBattle(); waited += 1000) {
            // The tutorial's battle waits for the player to cast what it lights.
            if (Tutorial::inputIsBlocked())
                followTheTutorial();
            // A window over the battle's end, such as the dungeon's victory, waits for the player.
            else if (battleIsOver()) {
                seeTheTopWindow();
                pressKey(Key::Back);
            } else
                resumeTheBattle();
            wait(1000);
        }
        if (inBattle()) {
            savePicture("monkey_stranded");
            FAIL() << "the battle never ends; its picture is monkey_stranded.png";
        }
    }

    /// The accept button of the consent's window on top, which leads to its confirmation or confirms it.
    static DisplayObject* consentsAccept() {
        GDPRPopupBase* consent = topWindow<GDPRPopupBase>();
        if (!consent)
            return nullptr;
        for (DisplayObject* shown : shownObjects(*consent))
            if (shown->name() == "button_accept" && reachable(*shown))
                return shown;
        return nullptr;
    }

    /// The score window's button to a grand attack's next battle, when it is on top.
    static DisplayObject* nextGrandBattle() {
        return topWindowName() == "GrandBattleResultSinglePopup" ? find("button_continue") : nullptr;
    }

    /// Taps the pause window's continue button, if one is up. A replay that then ends closes its screen,
    /// uncovering the window that it was watched from (such as the clan chat's send window), which the next
    /// step home then closes.
    void resumeTheBattle() {
        if (topWindowName() != "BattleScreen")
            return;
        if (DisplayObject* resume = find("button_continue"))
            StageDriver::tap(resume);
    }

    /// A player who waits for a battle to end lets his heroes fight it alone, where the battle allows it:
    /// they then cast what they have, and win what heroes who never cast lose, such as the boss.
    void fightOnAuto() {
        if (DisplayObject* button = autoButton()) {
            note("the battle goes on auto");
            StageDriver::tap(button);
        }
    }

    /// The battle's auto button while it is off; null where the battle has none.
    DisplayObject* autoButton() const {
        DisplayObject* button = find("button_auto");
        const auto* toggle = button ? as<ClipToggleButton>(button->companion()) : nullptr;
        return toggle && !toggle->isSelected() && onScreen(*button) ? button : nullptr;
    }

    /// The error screen covers every window, so its button is found on it rather than in the top window.
    /// Before the first login it offers no reload, and the player starts the game again.
    void leaveErrorScreen() {
        // Its buttons come with its art.
        waitUntil([] { return !errorScreen() || errorScreen()->numChildren() > 1; }, 10000);
        if (!errorScreen())
            return;
        for (DisplayObject* shown : shownObjects(*errorScreen()))
            if (shown->name() == "button_ok") {
                note("reload from the error screen");
                StageDriver::tap(shown);
                // The screen stays up until the new login is done, as a player sees; one that fails leaves it
                // up for another try.
                return waitUntil([] { return !errorScreen() || !core().account->service().isBusy(); },
                                 LOGIN_PATIENCE_MS);
            }
        note("the error screen offers no reload; starting the game again");
        takeFaultErrors();
        launch();
        wait(2000);
    }

    static AlertScreen* errorScreen() {
        for (DisplayObject* shown : shownObjects(stage()))
            if (auto* screen = as<AlertScreen>(shown))
                return screen;
        return nullptr;
    }

    void checkpoint() {
        note("checkpoint: back home");
        goHome();
        if (HasFatalFailure())
            return;
        rest();
        Object::freeUnreferenced();
        size_t live = 0;
        std::string counts;
        for (const auto& [type, count] : Object::liveObjects()) {
            live += count;
            if (_run.traced)
                counts += concat(" ", type, "=", count);
        }
        if (_run.traced)
            std::fprintf(stderr, "monkey= %s\n", counts.c_str());
        _liveCounts.push_back(live);
        note(concat(live, " objects alive"));
    }

    /// A player taps only what he sees on top: a part that a tour over its window covers, as the league
    /// hub's covers its fight until its pages are read, takes no touch.
    static bool reachable(DisplayObject& part) {
        const DisplayObject* hit = stage().hitTest(part.getBounds(nullptr).center());
        return hit && part.contains(hit);
    }

    Point anywhere() {
        return {static_cast<double>(upTo(stage().stageWidth())),
                static_cast<double>(upTo(stage().stageHeight()))};
    }

    bool onScreen(DisplayObject& object) const {
        const Rect bounds = object.getBounds(nullptr);
        const Point center = bounds.center();
        return !bounds.isEmpty() && center.x >= 0 && center.y >= 0 && center.x < stage().stageWidth() &&
               center.y < stage().stageHeight();
    }

    std::string windowName() const {
        const std::string name = topWindowName();
        return name.empty() ? "the screen" : name;
    }

    const MonkeyRun _run = MonkeyRun::fromEnvironment();
    const MonkeyWorld _world = MonkeyWorld::of(_run.seed);
    const DeviceZone _zone{_world.zoneMinutesEast};
    const std::chrono::steady_clock::time_point _started = std::chrono::steady_clock::now();
    std::mt19937 _random{_run.seed};
    std::deque<std::string> _recent;
    std::vector<size_t> _liveCounts;
    std::set<std::string> _windowsSeen;
    /// Each as its window's name and its path.
    std::set<std::string> _tapped;
    /// The window that each of them opened, and how many ways on each window of the wars and the grand arena
    /// had untried when the player last saw it.
    std::map<std::string, std::string> _ledTo;
    std::map<std::string, size_t> _untriedLeft;
    /// The codes typed into the codes' window.
    std::set<std::string> _typedCodes;
    Ref<ScriptedAdService> _ads;
    Ref<ScriptedWebViews> _pages;
    size_t _videosEnded = 0;
    const ScriptedWebView* _pageLoaded = nullptr;
    size_t _requestsTraced = 0;
    bool _faultsInjected = false;
    /// The world is being set out before the first action, and something of it waits for the next start.
    bool _settingOut = false;
    bool _setOut = false;
    /// The error screen stood when the errors were last taken.
    bool _stoppedOnError = false;
};

// A variable set empty, as `VELMORA_MONKEY_SEED= ./test journeys` sets it, is unset; one that holds no
// count says which it is.
TEST(MonkeyRun, TakesAnEmptyVariableAsUnsetAndNamesAWrongOne) {
    const char* before = std::getenv("VELMORA_MONKEY_SEED");
    const std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
    const struct {
        const char* seed;
        std::optional<std::uint32_t> read;
    } rows[] = {{"", 20261228u}, {" ", 20261228u}, {"11042", 11042u},
                {"eleven", {}},  {"-3", {}},       {"1.5", {}}};
    for (const auto& row : rows) {
        setenv("VELMORA_MONKEY_SEED", row.seed, 1);
        if (row.read) {
            EXPECT_EQ(MonkeyRun::fromEnvironment().seed, *row.read) << '"' << row.seed << '"';
            continue;
        }
        try {
            MonkeyRun::fromEnvironment();
            ADD_FAILURE() << '"' << row.seed << "\" was taken";
        } catch (const std::invalid_argument& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(concat("VELMORA_MONKEY_SEED=\"", row.seed, '"')));
        }
    }
    kept ? setenv("VELMORA_MONKEY_SEED", kept->c_str(), 1) : unsetenv("VELMORA_MONKEY_SEED");
}

TEST_F(Monkey, NeverCrashesStrandsOrLeaksAndKeepsTheModel) {
    play();
    if (HasFatalFailure())
        return;

    // Caches fill as more windows are seen, so what counts is growth that goes on to the end.
    const std::vector<size_t>& live = liveCounts();
    if (!live.empty())
        std::fprintf(stderr,
                     "monkey: objects alive at home: %zu first, %zu most, %zu last, of %zu checkpoints\n",
                     live.front(), *std::ranges::max_element(live), live.back(), live.size());
    if (live.size() >= 4) {
        const size_t firstHalf = *std::max_element(live.begin(), live.begin() + live.size() / 2);
        EXPECT_LE(live.back(), firstHalf + firstHalf / 4) << "live objects at each checkpoint keep growing";
    }
    expectModelMatchesFreshLogin();
    // Nor does anything that the run made outlive the client, as a window kept by what waits on it would.
    expectNothingOutlivesTheClient();
}

} // namespace
} // namespace velmora::test
