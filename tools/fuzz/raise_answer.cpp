// Feeds a logged-in client the answers that a hero's raises read: the first byte chooses which, the enchant
// of the gear in his first slot, whose answer is the item's new points, the enchant of a rune with stones or
// for gems, whose answer is the rune's new value, or the next level of the titans' gift, whose answer is its
// reward. The rest, a JSON object, is laid over the sandbox's own answer, each member naming a call and what
// to change in its response. The sandbox would spend again, so no real answer follows: the player's document
// is put back and the client logs in again, so that each input starts from the same hero and purse. The
// client may refuse an answer; it must never crash.

#include "features/heroes/model/commands.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/player_hero_entry.h"
#include "features/titan_gifts/model/titan_gift_description.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "tools/fuzz/login_again.h"

using namespace velmora;
using namespace velmora::test;

namespace {

/// The veteran's first hero, whose first slot holds its gear and whose third rune his colour has opened.
constexpr int HERO = 1;
constexpr int RUNE_TIER = 3;

PlayerHeroEntry& hero(PlayerDriver& client) {
    return *client.player().heroes->getById(HERO);
}

/// So many of a consumable, with gold beside it.
ResourceListData material(int consumable, int amount, int gold = 0) {
    ResourceListData resources;
    resources.addInventoryItem(DataStorage::consumable().getById(consumable), amount);
    resources.gold = gold;
    return resources;
}

HeroCommandList& commands() {
    return *core().commandManager->hero;
}

const AnswerReader READERS[] = {
    [](PlayerDriver& client) { return commands().heroEnchantItem(hero(client), 0, material(5, 10)); },
    [](PlayerDriver& client) {
        return commands().heroEnchantRune(hero(client), RUNE_TIER, material(6, 2, 50 * 10 + 30 * 12));
    },
    [](PlayerDriver& client) { return commands().heroEnchantRuneStarmoney(hero(client), RUNE_TIER); },
    [](PlayerDriver& client) {
        PlayerHeroEntry& raised = hero(client);
        const TitanGiftDescription* next =
            DataStorage::titanGift().getTitanGiftByLevel(raised.titanGiftLevel() + 1);
        return commands().heroTitanGiftLevelUp(raised, next->cost);
    },
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& client = loggedIn();
    static const Json start = client.serverPlayer();
    askOneWithAnswerOverlaid(client, READERS, data, size, [&] {
        putBack(client, start);
        logInAgain(client);
    });
    return 0;
}
