// A member acts on his clan at the moment that its leader disbands it, dismisses him or lowers his role: the
// call was sent by a window that still showed the clan and the role, so the sandbox tells him plainly why
// nothing happened, and the game goes on.

#include "clan_fixture.h"
#include "features/chat/model/chat_commands.h"
#include "features/chat/model/chat_manager.h"
#include "features/chat/model/chat_types.h"
#include "features/chat/model/chats_model.h"
#include "features/clan/model/clan_commands.h"
#include "features/clan/model/clan_value_object.h"
#include "features/clan/model/own_clan.h"
#include "features/clan_war/model/clan_war_commands.h"
#include "features/raids/model/raids_manager.h"
#include "features/shops/model/shop_data.h"
#include "features/shops/model/shop_manager.h"
#include "features/shops/model/shop_service.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/server/command_manager.h"
#include "sandbox/clans.h"
#include "support/client/client_fixture.h"

#include <functional>

namespace velmora::test {
namespace {

constexpr const char* NO_CLAN = "You are no longer in a clan.";
constexpr const char* ROLE_LOST = "Your role in the clan no longer allows this.";

enum class Race { Disbanded, Dismissed, Demoted };
constexpr const char* RACES[] = {"as the clan is disbanded", "as he is dismissed", "as his role is lowered"};

class ClanRaces : public ClanFixture<ClientTest> {
protected:
    /// The player joins a clan of the sandbox's characters as its warlord, under one of them who leads it,
    /// and the game starts again: what the leader does to him then comes from another. A clan disbanded by
    /// an earlier case is gone, so each takes the first clan that is left.
    void joinAsWarlord() {
        arrange([this](sandbox::Call& call) {
            if (const Json own = sandbox::ownClan(call))
                sandbox::dismissFromClan(call, own, call.userId(), call.userId());
            for (Json clan : call.documents("clan")) {
                const std::vector<std::string> members = clan["members"].asStrings();
                if (members.size() < 2 || clan["serverId"] != call.player["serverId"])
                    continue;
                _leader = members.front();
                _member = members.back();
                call.user(_leader).set("clanRole", sandbox::LEADER);
                call.user(_member).set("clanRole", sandbox::MEMBER);
                clan.set("ownerId", _leader);
                sandbox::enrol(clan, call.player, sandbox::WARLORD);
                return;
            }
        });
        ASSERT_NE(membership().clan(), nullptr);
    }

    /// What the leader does as the player's call is on its way; the client hears of it only afterwards.
    void race(Race race) {
        onServer([&](sandbox::Call& call) {
            Json clan = sandbox::ownClan(call);
            if (race == Race::Disbanded)
                sandbox::disbandClan(call, clan, _leader);
            else if (race == Race::Dismissed)
                sandbox::dismissFromClan(call, clan, call.userId(), _leader);
            else
                sandbox::giveClanRole(call, call.userId(), sandbox::MEMBER);
        });
    }

    ClanCommandList& clans() const { return *core().commandManager->clan; }

    void nameChampion() const { core().commandManager->clanWar->clanWarEnableWarrior({_member}, {}); }

    void readTheRaidsStatistics() const { core().raids->model().getAll().front()->getStat(); }

    void buyInTheClansShop() const {
        const ShopModel& shop = *core().shop->model->getShopByType(ShopType::GUILD);
        core().shop->service->slotBuy(shop.getSlots().front());
    }

    void chatIn(const ChatType* channel) const {
        core().commandManager->chat->chatSendText("Muster!", channel);
    }

    /// The clan's leader, and one of its plain members.
    std::string _leader, _member;
};

ResourceListData aRuneStone() {
    ResourceListData stones;
    stones.addInventoryItem(DataStorage::consumable().getById(6), 1);
    stones.gold = 100;
    return stones;
}

TEST_F(ClanRaces, AMemberWhoseClanOrRoleWentAsHeActedIsToldWhyAndKeepsWhatHeHad) {
    login(Profile::Veteran);
    const struct {
        const char* family;
        Race race;
        std::function<void()> act;
        const char* told;
    } cases[] = {
        {"management", Race::Disbanded, [this] { clans().clanDismissMember(_member); }, NO_CLAN},
        {"management", Race::Demoted, [this] { clans().clanDismissMember(_member); }, ROLE_LOST},
        {"war", Race::Disbanded, [this] { nameChampion(); }, NO_CLAN},
        {"war", Race::Demoted, [this] { nameChampion(); }, ROLE_LOST},
        {"raid", Race::Dismissed, [this] { readTheRaidsStatistics(); }, NO_CLAN},
        {"raid", Race::Disbanded, [this] { readTheRaidsStatistics(); }, NO_CLAN},
        {"donation", Race::Disbanded, [this] { clans().clanItemsForActivity(aRuneStone()); },
         "You are no longer in a clan, so nothing was handed in."},
        {"shop", Race::Dismissed, [this] { buyInTheClansShop(); }, NO_CLAN},
        {"shop", Race::Disbanded, [this] { buyInTheClansShop(); }, NO_CLAN},
        {"chat", Race::Disbanded, [this] { chatIn(chat_type::CLAN); },
         "You are no longer in a clan, so your message was not sent."},
        {"chat", Race::Demoted, [this] { chatIn(chat_type::ANNOUNCEMENT); },
         "Your role in the clan no longer allows announcements, so yours was not sent."},
    };
    std::vector<std::string> shown;
    for (const auto& [family, race, act, told] : cases) {
        SCOPED_TRACE(concat(family, " ", RACES[static_cast<int>(race)]));
        joinAsWarlord();
        const int gold = player().gold();
        core().commandManager->signal_softError.add(
            this, [&](const std::string& text, const std::string&) { shown.push_back(text); });
        const double written = core().chat->model().lastMessageTime().value_or(0);
        this->race(race);
        act();
        settle();
        // The chat's pause runs from the click, whatever the answer, and is the client's alone.
        core().chat->model().setLastMessageTime(written);
        EXPECT_EQ(shown, std::vector<std::string>{told});
        EXPECT_TRUE(takeErrors().empty()) << "no error screen";
        EXPECT_EQ(player().gold(), gold);
        expectModelMatchesFreshLogin();
        core().commandManager->signal_softError.removeAll(this);
        shown.clear();
    }
}

} // namespace
} // namespace velmora::test
