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
#include <map>
#include <utility>

namespace velmora::test {
namespace {

constexpr const char* NO_CLAN = "You are no longer in a clan.";
constexpr const char* ROLE_LOST = "Your role in the clan no longer allows this.";

enum class Race { Disbanded, Dismissed, Demoted };
constexpr const char* RACES[] = {"as the clan is disbanded", "as he is dismissed", "as his role is lowered"};

class ClanRaces : public ClanFixture<ClientTest> {
protected:
    /// The player joins a clan of the sandbox's characters as its warlord, under one of them who leads it,
    /// and the game starts again, or for the first time on the veteran registered so: what the leader does to
    /// him then comes from another. A clan disbanded by an earlier case is gone, so each takes the first clan
    /// that is left.
    void joinAsWarlord() {
        const auto enrol = [this](sandbox::Call& call) { enrolAsWarlord(call); };
        if (std::exchange(_started, true))
            arrange(enrol);
        else
            loginArranged(Profile::Veteran, enrol);
        ASSERT_NE(membership().clan(), nullptr);
    }

    void enrolAsWarlord(sandbox::Call& call) {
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
    }

    /// What the leader does as the player's call is on its way; the client hears of it only afterwards.
    void race(Race race) {
        onServer([&](sandbox::Call& call) { raceOnServer(call, race); });
    }

    void raceOnServer(sandbox::Call& call, Race race) const {
        Json clan = sandbox::ownClan(call);
        if (race == Race::Disbanded)
            sandbox::disbandClan(call, clan, _leader);
        else if (race == Race::Dismissed)
            sandbox::dismissFromClan(call, clan, call.userId(), _leader);
        else
            sandbox::giveClanRole(call, call.userId(), sandbox::MEMBER);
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
    bool _started = false;
};

ResourceListData aRuneStone() {
    ResourceListData stones;
    stones.addInventoryItem(DataStorage::consumable().getById(6), 1);
    stones.gold = 100;
    return stones;
}

TEST_F(ClanRaces, AMemberWhoseClanOrRoleWentAsHeActedIsToldWhyAndKeepsWhatHeHad) {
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

/// The sandbox's answer to a request of the player, made within the call.
Json answer(sandbox::Call& call, const std::string& name, Json args) {
    sandbox::Call request(call.batch(), name, std::move(args));
    call.batch().server.registry().dispatch(request);
    return request.response;
}

/// Every document of every kind that the sandbox keeps, as text by kind and id, the request's own changes
/// included: those it has read or made, and all that are stored.
std::map<std::string, std::string> everyDocument(sandbox::Call& call) {
    std::map<std::string, std::string> all;
    for (const char* kind :
         {"account",  "arena",         "chat",       "clan",         "clanWar", "clanWarDay", "clanWarRival",
          "device",   "globalClanWar", "league",     "nyGift",       "replay",  "sampleChat", "sampleClans",
          "sequence", "storeOrder",    "storeQueue", "storeReceipt", "sync",    "user"}) {
        std::vector<std::string> ids = call.batch().documents.ids(kind);
        std::ranges::copy(call.batch().documents.loaded(kind), std::back_inserter(ids));
        for (const std::string& id : ids)
            all[concat(kind, " ", id)] = call.document(kind, id).dump();
    }
    return all;
}

/// The documents that differ between the two, or that only one has.
std::vector<std::string> changed(const std::map<std::string, std::string>& before,
                                 const std::map<std::string, std::string>& after) {
    std::vector<std::string> keys;
    for (const auto& [key, text] : after)
        if (const auto was = before.find(key); was == before.end() ? text != "{}" : was->second != text)
            keys.push_back(key);
    for (const auto& [key, text] : before)
        if (!after.contains(key))
            keys.push_back(key);
    return keys;
}

Json someHeroes(const sandbox::Call& call) {
    Json ids = Json::array();
    for (const std::string& id : call.player["heroes"].keys())
        if (ids.size() < 5)
            ids.push(Json(id).asInt());
    return ids;
}

int clanShopId(const sandbox::Call& call) {
    for (const Json& shop : call.lib()["shop"].items())
        if (shop["requirements"]["inClan"].hasValue())
            return shop["id"].asInt();
    return 0;
}

// A soft answer undoes nothing that its call did before it, so every check that answers softly must come
// before any change: each call, refused softly in a race, leaves every document as it was and tells no one.
TEST_F(ClanRaces, ACallAnsweredSoftlyInARaceChangesNoDocumentAndSendsNoPush) {
    login(Profile::Veteran);
    using Args = std::function<Json(sandbox::Call&)>;
    const auto none = [](sandbox::Call&) { return Json::object(); };
    const auto aTeam = [](sandbox::Call& call) {
        return Json::object({{"type", "clanDefence_heroes"}, {"team", someHeroes(call)}});
    };
    const struct {
        const char* name;
        Race race;
        Args args;
    } cases[] = {
        {"clanDismissMember", Race::Demoted,
         [this](sandbox::Call&) { return Json::object({{"id", _member}}); }},
        {"clanDismissMember", Race::Dismissed, none},
        {"clanGetLog", Race::Disbanded, none},
        {"clanItemsForActivity", Race::Dismissed,
         [](sandbox::Call&) { return Json::parse(R"({"items": {"consumable": {"6": 1}}})"); }},
        {"clanWarEnableWarrior", Race::Demoted,
         [this](sandbox::Call&) { return Json::object({{"users", Json::object({{_member, true}})}}); }},
        {"clanWarSetDefenceTeam", Race::Dismissed, aTeam},
        {"clanWarFillFortification", Race::Demoted,
         [this](sandbox::Call&) { return Json::object({{"slots", Json::object({{"1", _member}})}}); }},
        {"clanWarTakeEmptySlots", Race::Dismissed, none},
        {"clanWarGetInfo", Race::Dismissed, none},
        {"globalClanWarGetInfo", Race::Dismissed, none},
        {"globalClanWarEnableWarrior", Race::Demoted,
         [this](sandbox::Call&) { return Json::object({{"userId", _member}, {"enable", true}}); }},
        {"globalClanWarEndBattle", Race::Dismissed, none},
        {"clanRaidGetAll", Race::Dismissed, none},
        {"clanRaidStartBattle", Race::Dismissed,
         [](sandbox::Call& call) { return Json::object({{"raidId", 1}, {"heroes", someHeroes(call)}}); }},
        {"shopBuy", Race::Dismissed,
         [](sandbox::Call& call) {
             return Json::object({{"shopId", clanShopId(call)}, {"slot", 1}, {"refreshTime", 0}});
         }},
        {"shopRefresh", Race::Dismissed,
         [](sandbox::Call& call) { return Json::object({{"shopId", clanShopId(call)}}); }},
        {"titanUseSummonCircle", Race::Dismissed,
         [](sandbox::Call&) { return Json::object({{"circleId", 1}, {"paid", false}, {"amount", 1}}); }},
        {"newYearDecorateTree", Race::Dismissed,
         [](sandbox::Call&) { return Json::object({{"optionId", 1}, {"amount", 1}}); }},
        {"fireworksLaunch", Race::Dismissed,
         [](sandbox::Call&) { return Json::object({{"hideName", false}, {"hideClan", false}}); }},
        {"chatSendText", Race::Disbanded,
         [](sandbox::Call&) { return Json::object({{"chatType", "clan"}, {"text", "Muster!"}}); }},
        {"chatSendText", Race::Demoted,
         [](sandbox::Call&) { return Json::object({{"chatType", "announcement"}, {"text", "Muster!"}}); }},
        {"chatSendChallenge", Race::Dismissed,
         [](sandbox::Call& call) {
             return Json::object({{"chatType", "training"}, {"heroes", someHeroes(call)}, {"text", ""}});
         }},
        {"chatAcceptChallenge", Race::Dismissed,
         [](sandbox::Call& call) { return Json::object({{"messageId", 1}, {"heroes", someHeroes(call)}}); }},
    };
    for (const auto& [name, race, args] : cases) {
        SCOPED_TRACE(concat(name, " ", RACES[static_cast<int>(race)]));
        onServer([&](sandbox::Call& call) {
            enrolAsWarlord(call);
            raceOnServer(call, race);
        });
        // A call of any kind first, for the day's turn and what every call brings.
        onServer([](sandbox::Call& call) { answer(call, "heroGetAll", Json::object()); });
        onServer([&](sandbox::Call& call) {
            const Json request = args(call);
            const std::map<std::string, std::string> before = everyDocument(call);
            const size_t pushes = call.batch().pushes.size();
            const Json response = answer(call, name, request);
            EXPECT_TRUE(response.has("softError")) << response.dump();
            EXPECT_EQ(changed(before, everyDocument(call)), std::vector<std::string>{});
            EXPECT_EQ(call.batch().pushes.size(), pushes);
        });
    }
}

} // namespace
} // namespace velmora::test
