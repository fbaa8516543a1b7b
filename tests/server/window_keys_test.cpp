#include "display/stage.h"
#include "features/clan/model/clan_commands.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/mechanic_storage.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/shell/error_screens.h"
#include "sandbox/call.h"
#include "sandbox/clans.h"
#include "sandbox/server.h"
#include "support/client/player_driver.h"

#include <algorithm>
#include <set>

namespace velmora::test {
namespace {

/// A newcomer's team levels worth a look: the first, and each at which a feature opens with the one just
/// below it. The tour's chains wait for those same levels, the last of them the clan dungeon's.
constexpr int LEVELS[] = {1,  2,  3,  4,  5,  6,  9,  10, 11, 12, 14, 15, 16, 17,
                          18, 19, 20, 21, 22, 24, 25, 27, 28, 29, 30, 34, 35};
/// The clans take no one below their own level.
constexpr int CLAN_LEVEL = 15;

/// The keys of a feature that tells a player below its level what it is, in the window of that level.
struct LockedKey {
    WindowKey key;
    MechanicSlot mechanic;
};

std::vector<LockedKey> lockedKeys() {
    using M = MechanicStorage;
    const auto coin = [](const char* ident) { return WindowKey(DataStorage::coin().getByIdent(ident)); };
    return {{"arena_main", M::ARENA_LEAGUE},
            {"arena_league_select_enemy", M::ARENA_LEAGUE},
            {"arenaDefense", M::ARENA_LEAGUE},
            {"arenaLeagueTopPopup", M::ARENA_LEAGUE},
            {"arenaLeagueLogPopup", M::ARENA_LEAGUE},
            {coin("arena"), M::ARENA},
            {coin("grand_arena"), M::GRAND},
            {coin("tower"), M::TOWER},
            {"towerFullSkip", M::TOWER},
            {"artifactChest", M::ARTIFACT_CHEST},
            {"boss", M::BOSS}};
}

// A key is opened from a link that a player may meet before he reaches its feature, or without a clan: it
// leads to its window, to the window of a feature that his level has not opened, or to a plain message, and
// never to an error screen.
class WindowKeys : public GameTest, public testing::WithParamInterface<std::tuple<int, bool>> {
protected:
    bool errorScreen() const {
        return std::ranges::any_of(shownObjects(stage()),
                                   [](DisplayObject* shown) { return as<AlertScreen>(shown) != nullptr; });
    }

    /// Opens the key, and answers whether that ended without an error screen, which stays until the game
    /// reloads and would stand for every key after it.
    bool opensWithoutAnError(const WindowKey& key) {
        view().navigator->navigateTo(key);
        rest();
        // A window that needs what a link gives it (a hero, an offer) refuses to open without.
        for (const std::string& error : takeErrors())
            EXPECT_EQ(error, "KeyNavigator:: window refused its data");
        return !errorScreen();
    }

    void leaveTheWindow() {
        for (int press = 0; press < 3 && topWindow(); ++press)
            pressBack();
        GamePopupManager::closeAll();
        rest();
    }
};

TEST(WindowKeyLevels, TheTableHoldsEveryLevelAtWhichAFeatureOpens) {
    const std::set<int> levels(std::begin(LEVELS), std::end(LEVELS));
    for (const MechanicDescription* mechanic : DataStorage::mechanic().getList()) {
        SCOPED_TRACE(mechanic->type);
        EXPECT_TRUE(levels.contains(mechanic->teamLevel));
        if (mechanic->teamLevel > 1)
            EXPECT_TRUE(levels.contains(mechanic->teamLevel - 1));
    }
}

TEST_P(WindowKeys, EveryKeyEndsInAWindowAtAnyLevel) {
    const auto [level, inClan] = GetParam();
    login(Profile::New);
    arrange([level](sandbox::Call& call) { call.player.set("level", level); });
    if (inClan) {
        int clanId = 0;
        onServer(
            [&](sandbox::Call& call) { clanId = sandbox::clanTitled(call, "Open Hearth")["id"].asInt(); });
        complete(core().commandManager->clan->clanJoin(clanId));
    }
    settle();
    for (const LockedKey& locked : lockedKeys()) {
        SCOPED_TRACE(locked.key.toString());
        ASSERT_TRUE(opensWithoutAnError(locked.key));
        EXPECT_EQ(topWindowName() == "MechanicNotEnoughLevelPopup", level < locked.mechanic->teamLevel);
        for (const std::string& text : texts())
            EXPECT_EQ(unfilledPartOf(text), "") << text;
        leaveTheWindow();
    }
    // The clan war's shop says the level that it needs in a message.
    ASSERT_TRUE(opensWithoutAnError("clanWar"));
    EXPECT_EQ(topWindowName() == "message_popup", level < MechanicStorage::CLAN_PVP->teamLevel);
    leaveTheWindow();
    for (const WindowKey& key : view().navigator->keys()) {
        SCOPED_TRACE(key.toString());
        ASSERT_TRUE(opensWithoutAnError(key));
        leaveTheWindow();
    }
}

std::vector<std::tuple<int, bool>> cases() {
    std::vector<std::tuple<int, bool>> all;
    for (int level : LEVELS) {
        all.emplace_back(level, false);
        if (level >= CLAN_LEVEL)
            all.emplace_back(level, true);
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Levels, WindowKeys, testing::ValuesIn(cases()), [](const auto& info) {
    return "Level" + std::to_string(std::get<0>(info.param)) + (std::get<1>(info.param) ? "InAClan" : "");
});

} // namespace
} // namespace velmora::test
