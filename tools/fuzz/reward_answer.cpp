// Feeds a logged-in client the answers that give rewards: the first byte chooses which, a paid opening of the
// town chest, its pack, the artifact chest or the summoning circle, the collection of a finished quest, a use
// of alchemy, a new list of the merchant's, a chest of the tower, on whose first chest floor the veteran
// stands, the collection of a letter, today's daily bonus, or the free chest or a pack of ten of the boss
// whom he has beaten, opened from their window. The rest, a JSON object, is laid over the sandbox's own
// answer, each member naming a call and what to change in its response. The sandbox would spend or give
// again, so no real answer follows: its quests, tower, mail, daily bonus and boss are put back as they were
// and a day's reset brings the model back to the sandbox's, so that each input starts from the same purse,
// quests, floor, letters, calendar and chests. The client may refuse an answer; it must never crash.

#include "features/boss/model/boss_commands.h"
#include "features/boss/model/boss_description.h"
#include "features/boss/model/player_boss.h"
#include "features/boss/ui/chest_popups.h"
#include "features/chests/model/artifact_chest.h"
#include "features/chests/model/summoning_circle.h"
#include "features/chests/model/town_chest.h"
#include "features/heroes/model/commands.h"
#include "features/mail/model/mail_commands.h"
#include "features/quests/model/commands.h"
#include "features/quests/model/daily_bonus.h"
#include "features/quests/model/player_quests.h"
#include "features/refills/model/commands.h"
#include "features/shops/model/shop_service.h"
#include "features/tower/model/player_tower.h"
#include "features/tower/model/tower_commands.h"
#include "features/tower/model/tower_value_objects.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/player_commands.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "sandbox/call.h"
#include "sandbox/tower.h"
#include "tools/fuzz/logged_in.h"

#include <algorithm>

using namespace velmora;
using namespace velmora::test;

namespace {

CommandManager& commands() {
    return GameModel::instance().actionManager();
}

/// The first quest that the veteran may collect; null when there is none.
PlayerQuestEntry* finishedQuest(PlayerDriver& client) {
    for (const Ref<PlayerQuestEntry>& quest : client.player().questData->getList())
        if (quest->canFarm())
            return quest.get();
    return nullptr;
}

/// The first chest of the tower's floor that is still closed; null when the floor has none.
Ref<RPCCommandBase> openTowerChest(PlayerDriver& client) {
    auto* floor = as<PlayerTowerChestFloor>(client.player().tower->currentFloor());
    if (!floor)
        return nullptr;
    for (const auto& entry : floor->chests())
        if (const auto chest = make<TowerChestValueObject>(client.player(), *entry, *floor); !chest->opened())
            return core().commandManager->tower->towerOpenChest(*chest);
    return nullptr;
}

/// The veteran's letter of the lowest id; null when his mailbox is empty.
Ref<RPCCommandBase> collectLetter(PlayerDriver& client) {
    const MailLetters letters = client.player().mail->getFilteredList(IncludeMailTypeFilter({}, true));
    const auto first = std::ranges::min_element(letters, {}, &PlayerMailEntry::id);
    return first == letters.end() ? nullptr : sendCommand<CommandMailFarm>(MailLetters{*first});
}

/// Today's daily bonus; null when it is taken.
Ref<RPCCommandBase> takeDailyBonus(PlayerDriver& client) {
    const auto calendar = make<DailyBonusMediator>(client.player());
    const std::vector<Ref<DailyBonusValueObject>>& days = calendar->getItems();
    const int today = calendar->activeItemIndex();
    Ref<RPCCommandBase> farm;
    if (today >= 0 && today < static_cast<int>(days.size()) && days[today]->availableSingle)
        farm = commands().quest->dailyBonusFarm(CommandDailyBonusFarm::FARM_NORMAL, days[today]);
    calendar->dispose();
    return farm;
}

/// The first of today's bosses; null when none comes today.
PlayerBossEntry* todaysBoss(PlayerDriver& client) {
    const std::vector<PlayerBossEntry*>& today = client.player().boss->getTodayBosses();
    return today.empty() ? nullptr : today.front();
}

/// Opens the chests of today's first boss from their window, whose reward window then shows what they held.
Ref<RPCCommandBase> openBossChests(PlayerDriver& client, int amount, bool free) {
    PlayerBossEntry* boss = todaysBoss(client);
    if (!boss || !boss->type())
        return nullptr;
    make<BossChestPopupMediator>(client.player(), *boss)->open();
    return core().commandManager->boss->bossOpenChest(*boss, amount, free);
}

const AnswerReader READERS[] = {
    [](PlayerDriver&) { return chestBuy(*DataStorage::chest().CHEST_TOWN, false, false); },
    [](PlayerDriver&) { return chestBuy(*DataStorage::chest().CHEST_TOWN, false, true); },
    [](PlayerDriver& client) { return commands().hero->artifactChestOpen(client.player(), 1, false); },
    [](PlayerDriver&) { return sendCommand<CommandTitanUseSummoningCircle>(true, 1); },
    [](PlayerDriver& client) -> Ref<RPCCommandBase> {
        PlayerQuestEntry* quest = finishedQuest(client);
        return quest ? sendCommand<CommandQuestFarm>(*quest) : nullptr;
    },
    [](PlayerDriver&) { return sendCommand<CommandAlchemyUse>(false); },
    [](PlayerDriver&) { return sendCommand<CommandShopRefresh>("merchant"); },
    openTowerChest,
    collectLetter,
    takeDailyBonus,
    [](PlayerDriver& client) { return openBossChests(client, 1, true); },
    [](PlayerDriver& client) { return openBossChests(client, 10, false); },
};

/// The veteran, on the tower's first chest floor with the rank that opens all three chests, who has beaten
/// today's first boss, whose free chest waits.
PlayerDriver& atTheChests() {
    static PlayerDriver& client = []() -> PlayerDriver& {
        PlayerDriver& started = loggedIn();
        const PlayerBossEntry* boss = todaysBoss(started);
        const std::string bossId = boss && boss->type() ? std::to_string(boss->type()->id) : "";
        started.onServer([&](sandbox::Call& call) {
            sandbox::enterTowerFloor(call, 5);
            call.player.set("vipPoints", 100);
            if (bossId.empty())
                return;
            Json state = call.player.objectAt("boss");
            state.objectAt("bosses").objectAt(bossId).set("chestMapId", 2);
            state.objectAt("freeChests").set(bossId, true);
        });
        // The model learns that the boss's chests are open.
        askBy(started,
              [](PlayerDriver&) -> Ref<RPCCommandBase> { return core().commandManager->boss->bossGetAll(); });
        resetDay(started);
        return started;
    }();
    return client;
}

/// Puts back the sandbox's quests, tower, mail, daily bonus and boss as they were at the start, and takes the
/// player's document from it again.
void restore(PlayerDriver& client, const Json& start) {
    client.onServer([&](sandbox::Call& call) {
        for (const char* kept : {"quests", "questsDone", "tower", "mail", "dailyBonus", "boss"})
            call.player.set(kept, start[kept].clone());
    });
    resetDay(client);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& client = atTheChests();
    static const Json start = client.serverPlayer();
    askOneWithAnswerOverlaid(client, READERS, data, size, [&] { restore(client, start); });
    return 0;
}
