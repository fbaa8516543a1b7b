#include "base/json.h"
#include "base/strings.h"
#include "benchmarks/figure.h"
#include "display/stage.h"
#include "features/chat/model/chat_manager.h"
#include "features/chat/model/chat_message.h"
#include "features/chat/model/chats_model.h"
#include "features/heroes/ui/hero_list.h"
#include "features/inventory/model/commands.h"
#include "features/inventory/ui/multi_reward_popup.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/player/player_inventory.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "sandbox/call.h"
#include "sandbox/economy.h"
#include "support/client/player_driver.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace velmora::bench {
namespace {

using test::PlayerDriver;

/// The CPU time from the press of `button` until its window is loaded and laid out, the in-process sandbox's
/// answers included. `before` brings back what leads to the button; it is not measured.
double openCpuMs(PlayerDriver& client, std::string_view button, std::string_view window,
                 const std::function<void()>& before = {}) {
    double best = std::numeric_limits<double>::infinity();
    for (int run = 0; run < 10; ++run) {
        GamePopupManager::closeAll();
        client.rest();
        if (before)
            before();
        best = std::min(best, cpuMs([&] {
                            client.tap(button);
                            client.settle();
                            client.waitUntil([] {
                                return !PlayerDriver::topWindow() ||
                                       PlayerDriver::topWindow()->loaded().isReady();
                            });
                            validateTree(PlayerDriver::stage());
                        }));
        if (PlayerDriver::topWindowName() != window)
            throw std::runtime_error(concat(button, " opened \"", PlayerDriver::topWindowName(), "\""));
    }
    return best;
}

/// The veteran's mailbox with 200 uncollected letters, copies of the first sample letter.
const Figure mail("mail_200_open_cpu", "ms", [] {
    PlayerDriver client;
    client.login(test::Profile::Veteran);
    client.arrange([](sandbox::Call& call) {
        Json letters = call.player["mail"].objectAt("letters");
        const Json sample = letters.members().begin()->value.clone();
        for (int id = 50000; letters.size() < 200; ++id) {
            Json letter = sample.clone();
            letter.set("id", id);
            letters.set(toText(id), letter);
        }
    });
    return openCpuMs(client, "btn_mail", "mail");
});

/// The shop window on its first tab, with the veteran's goods.
const Figure shop("shop_open_cpu", "ms", [] {
    PlayerDriver client;
    client.login(test::Profile::Veteran);
    return openCpuMs(client, "button_shop", "store");
});

/// The classic arena's log of the veteran's latest battles.
const Figure arenaLog("arena_log_open_cpu", "ms", [] {
    PlayerDriver client;
    client.login(test::Profile::Veteran);
    return openCpuMs(client, "btn_logs", "ArenaLogPopup", [&] { client.tap("button_arena"); });
});

/// The clan's chat holding 1,000 messages, copies of the newest that the server sent.
const Figure chat("chat_1000_open_cpu", "ms", [] {
    PlayerDriver client;
    client.login(test::Profile::Veteran);
    const auto openChat = [&] { client.tap("btn_clan"); };
    openChat();
    client.tap("btn_chat");
    client.rest();
    ChatModel& clan = core().chat->model().getModel(chat_type::CLAN);
    if (clan.log().empty())
        throw std::runtime_error("the clan chat has no messages to copy");
    const Json sample = clan.log().back()->data().clone();
    for (int id = 900000; clan.log().size() < 1000; ++id)
        clan.addMessage(make<ChatLogMessage>(sample.clone().set("id", id)));
    return openCpuMs(client, "btn_chat", PlayerDriver::topWindowName(), openChat);
});

/// The hero window, from a tap on a tile of the hero list until it is loaded and laid out, for the veteran's
/// hero that is dearest to open. The list stays open under each run, as it is before the tap.
const Figure heroWindow("hero_window_open_cpu", "ms", [] {
    PlayerDriver client;
    client.login(test::Profile::Veteran);
    const auto roster = make<HeroListPopupMediator>();
    double worst = 0;
    for (std::size_t index = 0; index < roster->data().size(); ++index) {
        if (!roster->data()[index]->owned())
            continue;
        double best = std::numeric_limits<double>::infinity();
        for (int run = 0; run < 5; ++run) {
            GamePopupManager::closeAll();
            const auto list = make<HeroListPopupMediator>();
            list->open();
            client.rest();
            best =
                std::min(best, cpuMs([&] {
                             list->action_select(list->data()[index]);
                             client.settle();
                             client.waitUntil([] { return PlayerDriver::topWindow()->loaded().isReady(); });
                             validateTree(PlayerDriver::stage());
                         }));
        }
        worst = std::max(worst, best);
    }
    return worst;
});

/// The veteran's clan dungeon: the rows of rooms, the walking party and the panel, from the clan's town.
/// While it is open the town lets its large pictures go, as it does for every memory-heavy view; the first
/// touch on the town decodes them again, which is the town's cost, so that touch comes before the press.
const Figure dungeon("dungeon_screen_open_cpu", "ms", [] {
    PlayerDriver client;
    client.login(test::Profile::Veteran);
    return openCpuMs(client, "button_dungeon", "clan_dungeon", [&] {
        client.tap("btn_clan");
        client.rest();
        const Rect button = PlayerDriver::element("button_dungeon").getBounds(&PlayerDriver::stage());
        PlayerDriver::stage().hitTest({button.x + button.width / 2, button.y + button.height / 2});
    });
});

/// The reward window of as many loot boxes as one call opens, a row for each: the rows, their tiles and the
/// amounts held back on the panels until their icons land. The boxes are opened once, unmeasured.
const Figure rewards("reward_1000_open_cpu", "ms", [] {
    PlayerDriver client;
    client.login(test::Profile::Veteran);
    const auto boxOf = [] { return DataStorage::consumable().getItemsByType("lootBox").at(0); };
    client.arrange([id = boxOf()->id](sandbox::Call& call) {
        sandbox::setOwned(call, "consumable", id, MAX_DRAWS_AT_ONCE);
    });
    const Ref<CommandConsumableUseLootBox> opened =
        client.complete(core().commandManager->inventory->consumableUseLootBox(*boxOf(), MAX_DRAWS_AT_ONCE));
    double best = std::numeric_limits<double>::infinity();
    for (int run = 0; run < 10; ++run) {
        GamePopupManager::closeAll();
        client.rest();
        best = std::min(best, cpuMs([&] {
                            openPopup<MultiRewardGroupedPopup>({}, opened->lootBoxRewardValueObjectList());
                            client.settle();
                            validateTree(PlayerDriver::stage());
                        }));
        if (!PlayerDriver::topWindow<MultiRewardGroupedPopup>())
            throw std::runtime_error(concat("the rewards opened \"", PlayerDriver::topWindowName(), "\""));
    }
    return best;
});

/// A raid of as many runs as one call takes, the first in the process: from the press until its reward window
/// is loaded and laid out, a row for each run, with the amounts held back on the panels (the clan's among
/// them, for the energy spent) until their icons land. Only the first is measured, for it meets what nothing
/// in the process has used before.
const Figure raid("raid_1000_first_open_cpu", "ms", [] {
    PlayerDriver client;
    client.login(test::Profile::Veteran);
    client.arrange([](sandbox::Call& call) { sandbox::Refillable(call, "stamina").add(1'000'000); });
    client.tap("button_campaign");
    client.waitUntil([] { return PlayerDriver::topWindowName() == "campaign"; });
    client.rest();
    client.tap("world_4/minor$0");
    if (client.text("button_raid_max") != concat("Raid ×", MAX_DRAWS_AT_ONCE))
        throw std::runtime_error(concat("the mission offers \"", client.text("button_raid_max"), "\""));
    const double spent = cpuMs([&] {
        client.tap("button_raid_max");
        client.settle();
        client.waitUntil(
            [] { return PlayerDriver::topWindow() && PlayerDriver::topWindow()->loaded().isReady(); });
        validateTree(PlayerDriver::stage());
    });
    if (!PlayerDriver::topWindow<MultiRewardGroupedPopup>())
        throw std::runtime_error(concat("the raid opened \"", PlayerDriver::topWindowName(), "\""));
    return spent;
});

} // namespace
} // namespace velmora::bench
