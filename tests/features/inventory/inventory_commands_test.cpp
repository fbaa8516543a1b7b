/*
 * Runs the inventory's commands directly, without windows, and checks them on both sides: what the
 * client's player spends and receives, and what the sandbox server holds. effectOf records the
 * client's side from the player's signals, the network log shows which requests went out, and
 * serverPlayer() shows the stored state. Tests that need special stock or content put it on the
 * server first, and the client takes it up at login.
 */
#include "features/gear/model/gear_description.h"
#include "features/heroes/model/hero_description.h"
#include "features/inventory/model/commands.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/server/command_manager.h"
#include "sandbox/economy.h"
#include "support/client/client_fixture.h"

namespace velmora::test {
namespace {

// Gear ids, which come back as keys in the expected JSON: crafting two of 10 there takes two each
// of 1 and 5.
constexpr int SWORD = 1, GLOVES = 5, AXE = 10, SANDS = 25;
constexpr int ENERGY_TEA = 8, WAYFARERS_BOX = 14, SMITHS_COFFER = 15;

class InventoryCommands : public ClientTest {
protected:
    InventoryCommandList& commands() { return *core().commandManager->inventory; }
    const GearItemDescription& gear(int id) { return *DataStorage::gear().getById(id); }
    const ConsumableDescription& consumable(int id) { return *DataStorage::consumable().getById(id); }

    /// What a command spends and takes, by the player's own account.
    std::string effectOf(Ref<CostCommand> command) {
        // The listeners are added before the command runs and note the first cost and the first
        // reward. They refer to the local effect and go once they have fired, so use this only for
        // commands that both spend and give something.
        Json effect = Json::object();
        player().signal_spendCost.addOnce(
            this, [&](const ResourceListData& cost) { effect.set("cost", cost.serialize()); });
        player().signal_takeReward.addOnce(
            this, [&](const RewardData& reward) { effect.set("reward", reward.serialize()); });
        complete(command);
        return effect.dump();
    }
};

TEST_F(InventoryCommands, ChargeAndGrantForTheWholeAmount) {
    login(Profile::Veteran);

    EXPECT_EQ(effectOf(commands().inventoryBuy(gear(SWORD), 3)),
              R"({"cost":{"gold":1200},"reward":{"gear":{"1":3}}})");
    // The last argument switches from whole items to fragments: four at 1800 gold make 7200, and
    // the sale below brings 450 apiece, 900 for two.
    EXPECT_EQ(effectOf(commands().inventoryBuy(gear(SANDS), 4, true)),
              R"({"cost":{"gold":7200},"reward":{"fragmentGear":{"25":4}}})");
    EXPECT_EQ(effectOf(commands().inventorySell(gear(SANDS), 2, true)),
              R"({"cost":{"fragmentGear":{"25":2}},"reward":{"gold":900}})");
    // The amount counts finished items, not fragments: one item takes five fragments and 900 gold.
    EXPECT_EQ(effectOf(commands().inventoryCraftFragments(gear(SANDS), 1)),
              R"({"cost":{"gold":900,"fragmentGear":{"25":5}},"reward":{"gear":{"25":1}}})");
    EXPECT_EQ(effectOf(commands().inventoryCraftRecipe(gear(AXE), 2)),
              R"({"cost":{"gold":400,"gear":{"1":2,"5":2}},"reward":{"gear":{"10":2}}})");
    EXPECT_EQ(effectOf(commands().inventoryUseStamina(consumable(ENERGY_TEA), 2)),
              R"({"cost":{"consumable":{"8":2}},"reward":{"stamina":120}})");
    // The 0 is the index of the reward the player chooses. Each of the two boxes gives five
    // fragments, ten in all.
    EXPECT_EQ(effectOf(commands().consumableUseLootBox(consumable(SMITHS_COFFER), 2, 0)),
              R"({"cost":{"consumable":{"15":2}},"reward":{"fragmentGear":{"25":10}}})");

    EXPECT_EQ(network().calls("inventoryBuy").front().dump(),
              R"({"type":"gear","libId":1,"amount":3,"fragment":false})");
    expectModelMatchesFreshLogin();
}

// The inventory offers to sell whatever its description prices, titans' fragments among them.
TEST_F(InventoryCommands, TheSandboxBuysEveryItemAndFragmentThatTheClientPrices) {
    login(Profile::New);
    // Kept as type and id, not as a pointer to the description, because arranging the stock below
    // makes the descriptions anew.
    struct Sale {
        InventoryItemType type;
        int id;
        bool fragment;
    };
    std::vector<Sale> sales;
    const auto priced = [&](const auto& storage) {
        for (const InventoryItemDescription* item : storage.getList()) {
            // An item priced both whole and in fragments gives two sales, each granted and sold by
            // itself.
            if (!item->sellCost.isEmpty())
                sales.push_back({item->type, item->id, false});
            if (!item->fragmentSellCost.isEmpty())
                sales.push_back({item->type, item->id, true});
        }
    };
    priced(DataStorage::gear());
    priced(DataStorage::scroll());
    priced(DataStorage::consumable());
    priced(DataStorage::hero());
    arrange([&](sandbox::Call& call) {
        for (const Sale& sale : sales)
            sandbox::grant(
                call,
                sandbox::resource(sale.fragment ? fragmentKey(sale.type) : toString(sale.type), sale.id, 1));
    });

    // The restart made the descriptions anew.
    for (const Sale& sale : sales) {
        const InventoryItemDescription& item = *findItem(sale.type, sale.id);
        SCOPED_TRACE(concat(item.toString(), sale.fragment ? " in fragments" : ""));
        complete(commands().inventorySell(item, 1, sale.fragment));
    }
    expectModelMatchesFreshLogin();
}

// A reward group's line pays where the client reads it: a kind of item as items, a fragment key or a kind
// that only has fragments as fragments, and "fragmentTitan", which the client does not read, nothing. The
// sandbox pays the same.
TEST_F(InventoryCommands, ARewardGroupPaysTheSameOnBothSidesWhateverKindItsLinesName) {
    constexpr int HERO = 52, TITAN = 4000, SKIN = 1001;
    Json lines = Json::array();
    // The amount is the line's place, counted from 1, because lines is still empty when the first
    // is made: gear pays 2, fragmentGear 3, hero 4, and so on up to skin with 8. Different amounts
    // show which lines paid.
    for (const auto& [type, id] : {std::pair("consumable", ENERGY_TEA),
                                   {"gear", SWORD},
                                   {"fragmentGear", SWORD},
                                   {"hero", HERO},
                                   {"fragmentHero", HERO},
                                   {"titan", TITAN},
                                   {"fragmentTitan", TITAN},
                                   {"skin", SKIN}})
        lines.push(Json::object(
            {{"type", type}, {"ids", Json::array({id})}, {"amount", static_cast<int>(lines.size()) + 1}}));
    const Json group = Json::object({{"ident", "every_kind"}, {"reward", lines}});
    // Added before the login, so that the client and the sandbox both read the group.
    server().content().addSplit(
        Json::object({{"lootBoxRewardGroup", Json::object({{"every_kind", group}})}}));
    login(Profile::New);

    const Json reward = Json::object({{"lootBoxRewardGroup", Json::object({{"every_kind", 2}})}});
    const Json before = serverPlayer()["inventory"];
    // Pays the reward once on each side, with no command between them, so that the two readings of
    // the group can be compared.
    onServer([&](sandbox::Call& call) { sandbox::grant(call, reward); });
    player().takeReward(RewardData(reward));
    const Json after = serverPlayer()["inventory"];
    const auto gained = [&](const char* key, int id) {
        return after[key][id].asInt() - before[key][id].asInt();
    };
    // Each line gives its place in the list, twice.
    EXPECT_EQ(gained("gear", SWORD), 4);
    EXPECT_EQ(gained("fragmentGear", SWORD), 6);
    // The hero line pays fragments too: 4 + 5, twice, is 18. For the titan the line in place 6
    // pays 12, and the fragmentTitan line in place 7 adds nothing.
    EXPECT_EQ(gained("fragmentHero", HERO), 18);
    EXPECT_EQ(gained("fragmentTitan", TITAN), 12);
    expectModelMatchesFreshLogin();
}

TEST_F(InventoryCommands, WhatCannotBeDoneSendsNothingAndChangesNothing) {
    login(Profile::New);
    // The axe needs gloves, so owning none is what makes its recipe fail below.
    ASSERT_EQ(player().inventory->getItemCount(&gear(GLOVES)), 0);
    const Json before = modelSnapshot();
    const size_t callsBefore = network().callNames().size();

    // The client itself refuses these: the error is ready without any waiting. Among them are a
    // recipe short of a part, eight swords, which at 400 apiece would cost 3200 gold, and a
    // negative amount.
    for (const Ref<RPCCommandBase>& command : std::vector<Ref<RPCCommandBase>>{
             commands().inventoryCraftRecipe(gear(AXE), 1),
             commands().inventoryCraftRecipe(gear(SWORD), 1),
             commands().inventoryCraftFragments(gear(SWORD), 1),
             commands().inventoryBuy(gear(SWORD), 8),
             commands().inventorySell(gear(SWORD), 2, false),
             commands().inventorySell(gear(SWORD), -1, false),
         })
        EXPECT_TRUE(command->errorExpectant().isReady()) << command->rpcRequest.body().dump();

    // Gives a request that was sent late the time to show up in the count.
    settle();
    EXPECT_EQ(network().callNames().size(), callsBefore);
    EXPECT_EQ(modelSnapshot(), before);
}

TEST_F(InventoryCommands, SeveralBoxesAddUpEveryPartOfTheirRewards) {
    login(Profile::Veteran);
    // Replaces the sandbox's answer with two fixed rewards, one for each box. The handler grants
    // nothing on the server, so the model would not match a fresh login here.
    server().registry().on("consumableUseLootBox", [](sandbox::Call&) {
        return Json::parse(R"([{"gold": 5, "quizPoints": 2, "avatar": {"7": 1}, "titanXp": {"1": 10},
                                "heroXp": {"1": 30}},
                               {"gold": 6, "quizPoints": 3, "avatar": {"8": 1}, "titanXp": {"2": 20},
                                "heroXp": {"2": 40}}])");
    });

    const auto command = complete(commands().consumableUseLootBox(consumable(WAYFARERS_BOX), 2));

    EXPECT_FALSE(network().calls("consumableUseLootBox").front().has("playerRewardChoiceIndex"));
    ASSERT_EQ(command->rewardList().size(), 2u);
    EXPECT_EQ(command->rewardList()[1].gold, 6);
    const RewardData& total = *command->reward();
    // Plain amounts add up, 5 + 6 and 2 + 3, while avatars and experience with different ids stay
    // separate entries.
    EXPECT_EQ(total.gold, 11);
    EXPECT_EQ(total.quizPoints, 5);
    EXPECT_EQ(total.avatarReward.size(), 2u);
    EXPECT_EQ(total.titanExperience, (std::vector<RewardTitanExp>{{1, 10}, {2, 20}}));
    EXPECT_EQ(total.heroExperience, (std::vector<RewardHeroExp>{{1, 30}, {2, 40}}));
}

// The box's rarest drop is an avatar: once the player has it, the box gives something else in its place, also
// when it came from an earlier box of the same opening.
TEST_F(InventoryCommands, ABoxDrawsNoAvatarThatThePlayerHasAlready) {
    login(Profile::Veteran);
    constexpr int BOX_AVATAR = 8;
    arrange([](sandbox::Call& call) {
        call.player["inventory"]["consumable"].set(std::to_string(WAYFARERS_BOX), 600);
    });
    restart();
    ASSERT_FALSE(contains(serverPlayer()["avatars"].asInts(), BOX_AVATAR));

    // The first opening has to bring the avatar exactly once, which also rules out a repeat among
    // its 300 boxes; the second, with the other 300, has to bring none.
    for (const int expected : {1, 0}) {
        const auto opening = complete(commands().consumableUseLootBox(consumable(WAYFARERS_BOX), 300));
        ASSERT_FALSE(opening->error());
        EXPECT_EQ(
            std::ranges::count_if(opening->rewardList(),
                                  [](const RewardData& reward) { return !reward.avatarReward.empty(); }),
            expected);
    }
    EXPECT_TRUE(contains(serverPlayer()["avatars"].asInts(), BOX_AVATAR));
    expectModelMatchesFreshLogin();
}

} // namespace
} // namespace velmora::test
