/*
 * Checks the hero model without opening a window: how stats and power add up, which commands the
 * client sends or holds back, what rewards do, and how records turn into units. The tests run the
 * client's commands against a sandbox server and, where both sides calculate the same thing, ask
 * the server for its own answer too. A reward has to be given to both sides, or the comparison
 * with a fresh login at the end of a test would fail. The tests of skills and of unit records
 * parse their own data and need no login.
 */
#include "base/strings.h"
#include "battle/headless/headless_battle.h"
#include "features/artifacts/model/titan_artifact_description.h"
#include "features/billing/model/bundle_hero_reward.h"
#include "features/gear/model/gear_description.h"
#include "features/heroes/model/commands.h"
#include "features/heroes/model/hero_watcher.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/skill_description.h"
#include "features/heroes/model/unit_source_data.h"
#include "features/heroes/model/unit_value_object.h"
#include "features/runes/model/rune_description.h"
#include "features/skins/model/skin_description.h"
#include "features/teams/model/teams_manager.h"
#include "features/titan_gifts/model/titan_gift_description.h"
#include "features/titans/model/player_titan_data.h"
#include "features/titans/model/titan_description.h"
#include "features/titans/model/titan_value_object.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/data/item_storages.h"
#include "game/data/level_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/data/obtain_type.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/server/command_manager.h"
#include "sandbox/economy.h"
#include "sandbox/units.h"
#include "support/client/client_fixture.h"

namespace velmora::test {
namespace {

// A slot listed here holds gear, and its number is the enchantment points, so the zeros mean worn
// but not enchanted. Two artifacts are given although a hero has a third, which therefore counts
// as not awakened.
const char* const SEASONED_HERO = R"({"id": 1, "level": 10, "star": 2, "color": 2, "slots": {"0": 0, "3": 0},
    "skills": {"101": 10, "102": 3}, "runes": [150], "skins": {"1": 2}, "titanGiftLevel": 1,
    "artifacts": [{"level": 6, "star": 2}, {"level": 1, "star": 1}]})";

class Heroes : public ClientTest {
protected:
    PlayerHeroData& heroes() { return *player().heroes; }
    // The id has to be that of an owned hero, because the result of the lookup is used without a
    // check.
    PlayerHeroEntry& hero(int id) { return *heroes().getById(id); }
    static HeroCommandList& commands() { return *core().commandManager->hero; }
    static const HeroDescription* describe(int id) { return DataStorage::hero().getHeroById(id); }
    static const ConsumableDescription* consumable(int id) { return DataStorage::consumable().getById(id); }
    // Asks the watcher by the hero's description, so it also works for a hero the player does not
    // own yet.
    PlayerHeroWatcherEntry& watch(int id) { return heroes().watcher->getHeroWatch(describe(id)); }

    /// Gives a reward on both sides, as a command's answer does.
    void grant(const char* reward) {
        onServer([&](sandbox::Call& call) { sandbox::grant(call, Json::parse(reward)); });
        player().takeReward(RewardData(Json::parse(reward)));
    }
};

TEST_F(Heroes, StatsAndPowerAddUpFromEverySource) {
    login();
    const Json record = Json::parse(SEASONED_HERO);
    // The entry is built without a player, so the figures below can come only from the record and
    // the static data.
    const auto owned = make<PlayerHeroEntry>(nullptr, PlayerHeroEntrySourceData(record));

    // Colour, gear, base and growth; then the rune, the book, the skin and the gift. The weapon stays out.
    const battle::BattleStats basic{.intelligence = 2 + 10 + 20 + 4,
                                    .agility = 2 + 10 + 20 + 4,
                                    .strength = 14 + 6 + 16 + 40 + 16 + 8,
                                    .hp = 240 + 120 + 400 + 341 + 300,
                                    .physicalAttack = 12 + 26 + 40,
                                    .armor = 6 + 6 + 20,
                                    .magicResist = 6};
    // Comparing the serialized form checks every stat at once, including those expected to be
    // zero.
    EXPECT_EQ(owned->getBasicBattleStats().serialize().dump(), basic.serialize().dump());
    // The parts of the health above add up to 1401. Strength comes to 100, and each point of it
    // gives 40 more.
    EXPECT_EQ(owned->battleStats().hp, 1401 + 40 * 100);
    // The basic attack is 12 + 26 + 40 = 78. Strength adds its full 100, and the 36 points of
    // agility count twice.
    EXPECT_EQ(owned->battleStats().physicalAttack, 78 + 100 + 2 * 36);
    // 663.55 from the stats, 10 from the auto attack, 50.625 from the weapon and 260 from the skills.
    EXPECT_EQ(owned->getPower(), 984);
    // The sandbox works out the power with its own code, so both sides have to reach the same
    // figure from the same record.
    onServer([&](sandbox::Call& call) { EXPECT_EQ(sandbox::powerOf(call, record), 984); });

    // The plain entry built from the same record counts less towards power than the player's own
    // does. A power given in the record, as in the next check, is taken as it is. The record is
    // cloned for that so the original stays unchanged.
    EXPECT_EQ(make<HeroEntry>(nullptr, HeroEntrySourceData(record))->getPower(), 545);
    EXPECT_EQ(make<HeroEntry>(nullptr, HeroEntrySourceData(record.clone().set("power", 7)))->getPower(), 7);
}

TEST_F(Heroes, ARecordsExperienceDecidesItsLevelAndMissingSlotsStayEmpty) {
    login();
    const LevelStorage& levels = DataStorage::level();
    const int eighth = levels.getHeroLevel(8)->exp;
    struct Case {
        std::string record;
        int level;
        int xp;
    };
    // Without experience a record gets the amount at which its level starts. A lvl of 0 gives way
    // to level. Where experience is given it wins: one point above the start of level 8 makes
    // level 8, although the record says 5. With neither, both are 0.
    for (const auto& [record, level, xp] :
         std::vector<Case>{{R"({"id": 1, "lvl": 5})", 5, levels.getHeroLevel(5)->exp},
                           {R"({"id": 1, "lvl": 0, "level": 5})", 5, levels.getHeroLevel(5)->exp},
                           {concat(R"({"id": 1, "lvl": 5, "xp": )", eighth + 1, "}"), 8, eighth + 1},
                           {R"({"id": 1})", 0, 0}}) {
        const PlayerHeroEntrySourceData source(Json::parse(record));
        EXPECT_EQ(source.level, level) << record;
        EXPECT_EQ(source.xp, xp) << record;
    }

    const auto owned = make<PlayerHeroEntry>(nullptr, PlayerHeroEntrySourceData(Json::parse(SEASONED_HERO)));
    // Slots 0 and 3 are in the record with the value 0, so being worn must depend on the slot
    // being present and not on its number.
    for (int slot = 0; slot < HeroColorData::SLOTS_COUNT; ++slot)
        EXPECT_EQ(owned->isItemSlotBusy(slot), slot == 0 || slot == 3) << slot;
}

TEST_F(Heroes, GearLeadsToAPromotionThatOpensASkill) {
    login();
    EXPECT_EQ(watch(1).inventorySlotState(0), HeroInventorySlotState::FILL);
    EXPECT_EQ(watch(1).inventorySlotState(2), HeroInventorySlotState::EMPTY);
    grant(R"({"gear": {"5": 1, "7": 1, "8": 1}})");
    // Gear 7 has arrived but asks for level 2, and this hero is still at level 1.
    EXPECT_EQ(watch(1).inventorySlotState(4), HeroInventorySlotState::LEVEL_NEEDED);
    // Slots 2 and 3 both take gear 5: one at hand is offered to the first of them only.
    EXPECT_EQ(watch(1).inventorySlotState(2), HeroInventorySlotState::FILL);
    EXPECT_EQ(watch(1).inventorySlotState(3), HeroInventorySlotState::EMPTY);
    grant(R"({"gear": {"5": 1}})");
    EXPECT_EQ(watch(1).inventorySlotState(3), HeroInventorySlotState::FILL);
    // One potion is enough for level 2, which the gear in slot 4 needs. Without it that slot would
    // stay empty and the promotion below would not be possible.
    complete(commands().heroConsumableUseXP_add(hero(1), consumable(1), 1));
    for (int slot = 0; slot < HeroColorData::SLOTS_COUNT; ++slot)
        commands().heroInsertItem(hero(1), slot);
    EXPECT_TRUE(watch(1).promotable()) << "gear goes in ahead of the answer";

    int powerBefore = 0;
    // The signal carries the power from before the promotion. By the time it is handled the hero
    // may already show the new one.
    heroes().signal_heroPromoteColor.add(this, [&](PlayerHeroEntry&, int power) { powerBefore = power; });
    complete(commands().heroPromote(hero(1)));
    EXPECT_GT(powerBefore, 0);
    EXPECT_GT(hero(1).getPower(), powerBefore);
    // A promotion uses up the gear that was worn, so the slots start empty at the new colour.
    EXPECT_FALSE(hero(1).isItemSlotBusy(0));
    // This colour opens the skill of tier 2 at level 1. The one of tier 3 stays closed at 0.
    EXPECT_EQ(hero(1).skillData().getLevelByTier(2)->level, 1);
    EXPECT_EQ(hero(1).skillData().getLevelByTier(3)->level, 0);

    // Slot 3 now asks for gear 10, which is made of gear 1 and gear 5.
    grant(R"({"gear": {"1": 1, "5": 1}})");
    EXPECT_EQ(watch(1).inventorySlotState(3), HeroInventorySlotState::CRAFT);
    EXPECT_EQ(heroes().watcher->inventory.getHeroList(DataStorage::gear().getById(1)).size(), 2u);
    expectModelMatchesFreshLogin();
    // Crafting also costs gold. With the parts still there and no gold, the slot must tell the two
    // reasons apart.
    arrange([](sandbox::Call& call) { call.player.set("gold", 0); });
    EXPECT_EQ(watch(1).inventorySlotState(3), HeroInventorySlotState::CRAFT_GOLD_NEEDED);
}

TEST_F(Heroes, TheVeteranCanRaiseEverything) {
    login(Profile::Veteran);
    EXPECT_TRUE(heroes().watcher->hasAvailableHeroUpgrades());
    EXPECT_TRUE(watch(6).summonable());
    complete(commands().heroCraft(describe(6)));
    EXPECT_EQ(hero(6).starCount(), 3);
    EXPECT_TRUE(watch(3).evolvable());
    complete(commands().heroEvolve(hero(3)));
    EXPECT_EQ(hero(3).starCount(), 5);

    // The reference is used for the rest of the test, which is possible because no restart follows
    // until the final comparison.
    PlayerHeroEntry& first = hero(1);
    complete(commands().heroSkillUpgrade(first, DataStorage::skill().getByHeroAndTier(1, 2), true));
    EXPECT_EQ(network().calls("heroUpgradeSkill").size(), 1u);

    ResourceListData materials;
    materials.addInventoryItem(consumable(6), 2);
    // Two of these stones give 80 points. The first 50 cost 10 gold each and the 30 that spill
    // into the next level cost 12 each, so 860 is exactly enough.
    materials.gold = 50 * 10 + 30 * 12;
    complete(commands().heroEnchantRune(first, 3, materials));
    EXPECT_EQ(first.runes().getRuneEnchantment(3), 80);
    // The rune stands at 80 points, past the first level but short of the second. Paying with
    // starmoney fills up what is missing to reach level 2.
    complete(commands().heroEnchantRuneStarmoney(first, 3));
    EXPECT_EQ(first.runes().getRuneLevel(3), 2);

    int awakened = 0;
    heroes().signal_heroArtifactAwaken.add(this, [&] { ++awakened; });
    PlayerHeroArtifact& ring = *first.artifacts().list()[2];
    // An artifact that has not been awakened cannot be levelled. Its fragments have to be bought
    // and its first star gained before that.
    EXPECT_FALSE(ring.canLevelUp(player(), first));
    complete(commands().artifactFragmentBuy(ring.desc(), 7));
    complete(commands().heroArtifactEvolve(first, ring));
    complete(commands().heroArtifactEvolve(first, ring));
    complete(commands().heroArtifactLevelUp(first, ring));
    // Both star upgrades use the same command, but only the first of them is an awakening, so the
    // signal is heard once.
    EXPECT_EQ(awakened, 1);
    // The artifact is at its second star, which multiplies the value of its level by 1.5.
    EXPECT_EQ(first.artifacts().stats().strength, 6 * 1.5);

    const SkinDescription* skin = DataStorage::skin().getById(1001);
    complete(commands().heroSkinUpgrade(first, skin, false));
    complete(commands().heroSkinChange(first, skin, true));
    EXPECT_EQ(skin->getUpgradeMessage(2), "Health +250");

    // Counted before the gift is raised, because dropping it must return everything that its two
    // levels took.
    const int sparks = player().inventory->getItemCount(consumable(12));
    for (int level : {1, 2})
        complete(commands().heroTitanGiftLevelUp(first,
                                                 DataStorage::titanGift().getTitanGiftByLevel(level)->cost));
    EXPECT_EQ(first.titanCoinsSpent(), 250);
    complete(commands().heroTitanGiftDrop(first));
    EXPECT_EQ(player().inventory->getItemCount(consumable(12)), sparks);

    const int unenchanted = first.getPower();
    complete(commands().heroEnchantItem(first, 0, ResourceListData(sandbox::resource("consumable", 5, 10))));
    EXPECT_GT(first.getPower(), unenchanted) << "a gear enchant level raises the stats at once";
    // Covers all the heroes, not just those changed above. Each power is worked out by the server
    // from its own record, after all the commands have been applied there.
    for (const Ref<PlayerHeroEntry>& entry : heroes().getList())
        onServer([&](sandbox::Call& call) {
            EXPECT_EQ(sandbox::powerOf(call, sandbox::ownedHero(call, entry->id())), entry->getPower());
        });
    expectModelMatchesFreshLogin();
}

TEST_F(Heroes, WhatCannotBeDoneIsNotSent) {
    login();
    // Some commands change the client's model before the answer comes. The snapshot therefore
    // shows whether a refused one did so too, which counting requests would miss.
    const Json before = modelSnapshot();
    commands().heroConsumableUseXP_add(hero(1), consumable(1), 6);
    commands().heroInsertItem(hero(1), 2);
    commands().heroEvolve(hero(1));
    commands().heroCraft(describe(4));
    commands().heroSkillUpgrade(hero(1), DataStorage::skill().getByHeroAndTier(1, 1), false);
    // Gives anything that was sent by mistake time to appear in the network's list before it is
    // searched.
    settle();
    for (const char* name :
         {"consumableUseHeroXp", "heroInsertItem", "heroEvolve", "heroCraft", "heroUpgradeSkill"})
        EXPECT_TRUE(network().calls(name).empty()) << name;
    EXPECT_EQ(modelSnapshot(), before);
}

// Neither side lets the cap of the team's level take potions for nothing: none for a hero at the cap, and
// none beyond the one that reaches it, though that one may give only part of its worth.
TEST_F(Heroes, PotionsThatTheCapWouldTakeForNothingAreNeitherSentNorTaken) {
    login();
    const int worth = consumable(1)->rewardAmount;
    const int cap = heroes().getMaxHeroExp();
    struct Case {
        int missing;
        int potions;
        bool taken;
    };
    // At the cap a single potion is refused. With one point more than a potion's worth missing,
    // two are taken although the second is mostly wasted, but a third would add nothing and the
    // whole request is refused. With 1 point missing, one potion is still accepted.
    for (const auto& [missing, potions, taken] :
         {Case{0, 1, false}, Case{worth + 1, 3, false}, Case{worth + 1, 2, true}, Case{1, 1, true}}) {
        SCOPED_TRACE(concat(missing, " missing, ", potions, " potions"));
        arrange([&](sandbox::Call& call) {
            // This is a handle to the hero's record, not a copy, so the changes below reach the
            // server's player. Experience is set to 0 and added back so that the level is worked
            // out along with it.
            Json first = call.player["heroes"][1];
            first.set("xp", 0);
            sandbox::addExperience(call, first, cap - missing);
            sandbox::setOwned(call, "consumable", 1, 5);
        });
        const Json use = Json::object({{"heroId", 1}, {"libId", 1}, {"amount", potions}});
        // Asks the server directly, past the client's own check, and gets the name of its error or
        // an empty text. The client's command is then tried separately, so each side's rule is
        // tested by itself.
        EXPECT_EQ(refusal("consumableUseHeroXp", use), taken ? "" : "MaxLevel");
        // Counted after the direct request and again after the command, so only what the command
        // itself sends is measured.
        const size_t sent = network().calls("consumableUseHeroXp").size();
        commands().heroConsumableUseXP_add(hero(1), consumable(1), potions);
        settle();
        EXPECT_EQ(network().calls("consumableUseHeroXp").size() - sent, taken ? 1u : 0u);
        EXPECT_EQ(hero(1).experience(), taken ? cap : cap - missing);
        EXPECT_EQ(player().inventory->getItemCount(consumable(1)), taken ? 5 - potions : 5);
    }
    expectModelMatchesFreshLogin();
}

// The same for the stones of a gear item's or a rune's points: none at the cap, and none of which even the
// most valuable would not be needed to reach it.
TEST_F(Heroes, StonesThatACapWouldTakeForNothingAreNeitherSentNorTaken) {
    login(Profile::Veteran);
    // The limit of a gear item depends on the colour of the item in the slot, while that of a rune
    // depends on the hero's level.
    const int lastStep = hero(1).color()->itemList[0]->color->getMaxEnchantLevel()->enchantValue();
    const RuneDescriptionStorage& runes = DataStorage::rune();
    const int runeCap = runes.getLevel(runes.getMaxLevelByHeroLevel(hero(1).levelNumber()))->enchantValue;
    struct Case {
        bool rune;
        int missing;
        int small; // worth 10
        int large; // worth 40
        bool taken;
    };
    // With 15 points missing, two small stones give 20 and are both needed. Three give 30, and
    // without one of them 20 would do, so they are refused. A small and a large give 50, and
    // without the large one only 10 are left, so they are taken. Two small and a large are
    // refused, because the small ones alone reach 20.
    for (const auto& [rune, missing, small, large, taken] :
         {Case{false, 0, 1, 0, false}, Case{false, 15, 2, 0, true}, Case{false, 15, 3, 0, false},
          Case{false, 15, 1, 1, true}, Case{false, 15, 2, 1, false}, Case{true, 0, 1, 0, false},
          Case{true, 15, 3, 0, false}}) {
        SCOPED_TRACE(concat(rune ? "rune" : "gear", ", ", missing, " missing, ", small, " + ", large));
        const int points = (rune ? runeCap : lastStep) - missing;
        arrange([&](sandbox::Call& call) {
            Json first = call.player["heroes"][1];
            // Runes are kept in an array by position and gear in an object by slot, so the
            // starting points are written to different places.
            rune ? first.arrayAt("runes").set(3, points) : first.objectAt("slots").set(0, points);
            sandbox::setOwned(call, "consumable", 5, 10);
            sandbox::setOwned(call, "consumable", 6, 10);
        });
        const Json stones = Json::object({{"consumable", Json::object({{"5", small}, {"6", large}})}});
        const char* call = rune ? "heroEnchantRune" : "heroEnchantItem";
        EXPECT_EQ(
            refusal(call,
                    Json::object({{"heroId", 1}, {rune ? "tier" : "slot", rune ? 3 : 0}, {"items", stones}})),
            taken ? "" : "MaxLevel");
        const size_t sent = network().calls(call).size();
        rune ? commands().heroEnchantRune(hero(1), 3, ResourceListData(stones))
             : commands().heroEnchantItem(hero(1), 0, ResourceListData(stones));
        settle();
        EXPECT_EQ(network().calls(call).size() - sent, taken ? 1u : 0u);
        EXPECT_EQ(player().inventory->getItemCount(consumable(5)), taken ? 10 - small : 10);
        EXPECT_EQ(player().inventory->getItemCount(consumable(6)), taken ? 10 - large : 10);
        // Both rune cases in the table are refused, so a case that is taken concerns the gear in
        // slot 0. Its points end exactly at the cap, and the surplus is dropped.
        if (taken)
            EXPECT_EQ(hero(1).getSlotEnchant(0), lastStep);
    }
    expectModelMatchesFreshLogin();
}

TEST_F(Heroes, RewardsNeverTakeProgressAway) {
    loginArranged(Profile::New, [](sandbox::Call& call) {
        // Hero 2 is placed far above what a new player's team level allows, so that applying the
        // usual limit to it would lower it.
        call.player.objectAt("heroes").set(2, sandbox::makeUnit(call, 2, 30, 3));
    });
    int levelUps = 0;
    hero(1).signal_levelUp.add(this, [&] { ++levelUps; });
    grant(
        R"({"hero": {"2": 1}, "heroXp": {"1": 99999, "2": 10, "5": 10}, "fragmentSkin": {"1001": 99, "1004": 2}})");

    // The new player's heroes can reach level 5, so the gain stops one point before level 6
    // starts.
    EXPECT_EQ(hero(1).experience(), DataStorage::level().getHeroLevel(6)->exp - 1);
    // The hero rises from level 1 to 5 in one go, and the signal is sent once for the whole gain,
    // not once for each level.
    EXPECT_EQ(levelUps, 1);
    // The hero is already over the limit, so the 10 points are not added, but nothing is taken
    // away either. Nor does the reward of an owned hero reset its stars.
    EXPECT_EQ(hero(2).experience(), DataStorage::level().getHeroLevel(30)->exp);
    EXPECT_EQ(hero(2).starCount(), 3);
    // Of the 99 fragments only those up to the last level, 20, can raise the skin.
    EXPECT_EQ(hero(1).skinData().getSkinLevelByID(1001), 20);

    grant(R"({"hero": {"4": 1}})");
    EXPECT_EQ(hero(4).skinData().getSkinLevelByID(1004), 2) << "the skin waited in the inventory";
    expectModelMatchesFreshLogin();
}

TEST_F(Heroes, ABundleGivesAHeroOrElseItsStones) {
    login();
    const auto apply = [&](const char* record) {
        const BundleHeroReward reward(Json::parse(record));
        // The list is passed by reference and changed by the call: a reward turned into stones is
        // removed from it and appears in the returned list instead.
        std::vector<const BundleHeroReward*> rewards{&reward};
        const size_t stones = heroes().addBundleHeroes(rewards).size();
        EXPECT_EQ(rewards.empty(), stones != 0) << "a reward that came as stones is listed as them";
        return stones;
    };
    EXPECT_EQ(
        apply(
            R"({"type": "summon", "reward": {"id": 4, "level": 20, "color": 4, "skills": {"2": 9}, "fragmentCount": 5}})"),
        0u);
    EXPECT_EQ(hero(4).levelNumber(), 20);
    // In a bundle the skills are keyed by tier, so the 2 is the tier and not the id of a skill.
    EXPECT_EQ(hero(4).skillData().getLevelByTier(2)->level, 9);
    EXPECT_EQ(apply(R"({"type": "summon", "reward": {"id": 1, "star": 3, "color": 4, "fragmentCount": 5}})"),
              1u);
    EXPECT_EQ(hero(1).skillData().getLevelByTier(3)->visibleLevel(), 1);
    // The reward for five stars comes as stones, while the one for four stars is applied to the
    // hero and leaves it at four.
    EXPECT_EQ(apply(R"({"type": "evolve", "reward": {"id": 1, "star": 5, "fragmentCount": 5}})"), 1u);
    EXPECT_EQ(apply(R"({"type": "evolve", "reward": {"id": 1, "star": 4, "fragmentCount": 5}})"), 0u);
    EXPECT_EQ(hero(1).starCount(), 4);
}

TEST_F(Heroes, ANewLoginSkipsUnknownHeroesAndRefreshesTheWatcher) {
    login(Profile::Veteran);
    // The reference is kept across the new start on purpose, to see that an existing watcher entry
    // is brought up to date.
    PlayerHeroWatcherEntry& kept = watch(3);
    ASSERT_TRUE(kept.actionAvailable());
    heroes().init(Json::parse(R"([{"id": 1, "lvl": 7, "star": 1, "color": 1}, {"id": 999, "lvl": 50}])"), {});
    // The new list of heroes does not reach the watcher by itself. This call ties its entries to
    // the new heroes.
    heroes().initWatcher(player());
    EXPECT_EQ(heroes().getAmount(), 1);
    EXPECT_EQ(hero(1).levelNumber(), 7);
    // Hero 3 is missing from the new list, so its entry remains but has no owner's hero behind it
    // and nothing to offer.
    EXPECT_EQ(kept.playerEntry(), nullptr);
    EXPECT_FALSE(kept.actionAvailable());
}

TEST_F(Heroes, SavedTeamsHoldOnlyWhatThePlayerCanField) {
    login();
    PlayerTeamData& teams = *heroes().teamData;
    teams.init(Json::parse(R"({"arena": [3, 6, 999, 1001, 1], "tower": 5, "boss_2": [2], "grand": [[1]]})"));
    // The order of the saved team is kept while the units that cannot be fielded drop out: 6 is
    // not owned yet and 999 does not exist.
    EXPECT_EQ(TeamsUtils::toIds(core().teams->model.getTeam({"arena"})), (std::vector{3, 1}));
    // A saved value that is not a list gives an empty team, whereas an activity that was never
    // saved gives no value at all. Callers can tell the two apart.
    EXPECT_EQ(teams.getByActivity(MechanicStorage::TOWER), UnitList());
    EXPECT_EQ(teams.getByActivity(MechanicStorage::MISSION), std::nullopt);
    // The number of a boss is appended to the activity's name with an underscore, so both calls
    // read the entry boss_2.
    EXPECT_EQ(teams.getByBossType(2), teams.getByActivity(MechanicStorage::BOSS, "2"));
    // One team was saved, but the grand arena uses three, so the list is filled up.
    EXPECT_EQ(teams.grandTeams().size(), 3u);

    std::vector<std::string> updated;
    teams.updateTeam.add(this, [&](const PlayerTeamType& type) { updated.push_back(type.alias); });
    teams.saveTeam({}, MechanicStorage::BOSS, "3");
    teams.saveClanWarsTeam({}, true, true);
    // The name sent for a boss leaves out its number. For the clan wars it says whether the team
    // defends and whether it consists of titans.
    EXPECT_EQ(updated, (std::vector<std::string>{"boss", "clanDefence_titans"}));

    grant(R"({"heroXp": {"2": 200}})");
    EXPECT_EQ(TeamsUtils::getStrongerTeam(1), UnitList{describe(2)});
}

TEST_F(Heroes, UnitUtilsTellHeroesFromTitansByTheirTypeOrTheStaticData) {
    login(Profile::Veteran);
    for (const auto& [type, titan] :
         {std::pair{"titan", true}, {"hero", false}, {"boss", false}, {"", false}}) {
        Json raw = Json::object({{"id", 9001}});
        // The empty text stands for a record without any type, so the key is left out altogether.
        if (*type)
            raw.set("type", type);
        EXPECT_EQ(as<TitanDescription>(UnitUtils::createDescription(raw).get()) != nullptr, titan) << type;
    }

    // A record's own type is not read where the static data knows the unit.
    const TitanDescription* titan = player().titans->getList().front()->titan();
    // The type contradicts the id on purpose. The static data knows this id as a titan, and that
    // has to win.
    const Json titanRecord = Json::object({{"id", titan->id}, {"level", 12}, {"type", "hero"}});
    const Ref<UnitEntryValueObject> shownTitan = UnitUtils::createEntryValueObjectFromRawData(titanRecord);
    ASSERT_TRUE(as<TitanEntryValueObject>(shownTitan.get()));
    EXPECT_EQ(shownTitan->level(), 12);
    const Json heroRecord = Json::object({{"id", 2}, {"level", 7}, {"type", "titan"}});
    EXPECT_TRUE(as<HeroEntry>(UnitUtils::createEntry(heroRecord).get()));
    EXPECT_FALSE(UnitUtils::createEntryValueObjectFromRawData(Json::object({{"id", 999}})));

    // Keyed by unit id; a unit that the static data lacks leaves the list.
    EXPECT_TRUE(UnitUtils::createUnitEntryVectorFromRawData(Json::object()).empty());
    const Json team = Json::object(
        {{"2", heroRecord}, {"999", Json::object({{"id", 999}})}, {toText(titan->id), titanRecord}});
    const auto units = UnitUtils::createUnitEntryVectorFromRawData(team);
    ASSERT_EQ(units.size(), 2u);
    // The units keep the order of the record, with the unknown 999 simply gone from between them.
    EXPECT_EQ(std::pair(units[0]->id(), units[1]->id()), std::pair(2, titan->id));

    // The same object as in the player's list is expected, not an equal copy of it.
    EXPECT_EQ(UnitUtils::getPlayerUnitEntry(player(), *titan), player().titans->getById(titan->id));
    EXPECT_EQ(UnitUtils::getPlayerUnitEntry(player(), *describe(1)), &hero(1));
    const std::vector<const HeroDescription*> playable = DataStorage::hero().getPlayableHeroes();
    const auto unowned = std::ranges::find_if(
        playable, [&](const HeroDescription* hero) { return !heroes().getById(hero->id); });
    ASSERT_NE(unowned, playable.end());
    EXPECT_EQ(UnitUtils::getPlayerUnitEntry(player(), **unowned), nullptr);
}

// A record gives its unit's line by battle order, its first star by the lowest key, and whether it is
// playable by its type and where it is found; a source's text leaves out the id of its place.
TEST_F(Heroes, AUnitsLineFirstStarAndSourcesComeFromItsRecord) {
    login();
    const auto unit = [](const char* record) { return UnitUtils::createDescription(Json::parse(record)); };
    // The steps are tested at their edges: up to 999 is the first line, 1000 to 1999 the second,
    // and 2000 begins the third. A negative order still belongs to the first.
    for (const auto& [order, line] : {std::pair{-5, 1}, {999, 1}, {1000, 2}, {1999, 2}, {2000, 3}})
        EXPECT_EQ(unit(concat(R"({"id": 9001, "type": "hero", "battleOrder": )", order, "}").c_str())
                      ->battleOrderIndex(),
                  line)
            << order;
    EXPECT_TRUE(unit(R"({"id": 9001, "type": "hero"})")->isPlayable());
    EXPECT_FALSE(unit(R"({"id": 9001, "type": "hero", "obtainType": "disabled"})")->isPlayable());
    EXPECT_FALSE(unit(R"({"id": 9001, "type": "boss"})")->isPlayable());
    EXPECT_TRUE(HeroDescriptionStorage::isPlayableHeroId(999));
    // Ids from 1000 on are not counted as playable heroes, and the answer comes from the number
    // alone.
    EXPECT_FALSE(HeroDescriptionStorage::isPlayableHeroId(1000));

    // The keys are out of order on purpose, so taking the first one listed would give 4 instead of
    // 2. The costs of summoning follow from that star.
    const auto late = unit(R"({"id": 9001, "type": "hero", "stars": {"4": {}, "2": {}, "3": {}}})");
    const EvolutionStar& second = *DataStorage::enums().getById_EvolutionStar(2);
    EXPECT_EQ(late->startingStarNum(), 2);
    EXPECT_EQ(late->fragmentCount, second.summonFragmentCost);
    EXPECT_EQ(late->summonCost->gold, second.summonGoldCost.gold);

    // Both objects are fetched before the texts are applied, and the same pointers are read
    // afterwards, so the texts must be written into the existing objects.
    const InventoryItemObtainType* town = HeroObtainType::getObject("chest:town");
    const InventoryItemObtainType* townSeven = HeroObtainType::getObject("chest:town:7");
    HeroObtainType::applyLocale();
    EXPECT_EQ(town->descText, "Found in the town chest");
    EXPECT_EQ(townSeven->descText, town->descText);

    EXPECT_EQ(DataStorage::hero().getHeroById(DataStorage::hero().getPlayableTitans().front()->id), nullptr);
    // An id that nothing is known about gives hero 1 and not null, unlike the titan's id above. A
    // null check on this result therefore does not show whether a hero exists.
    EXPECT_EQ(DataStorage::hero().getHeroById(987654), describe(1));
}

TEST_F(Heroes, TheSampleUnitsFight) {
    login(Profile::Veteran);
    onServer([](sandbox::Call& call) {
        const battle::BattleTables tables(call.lib());
        // Builds a team at one level. Units above level 20 also get colour 7, and the others 0.
        const auto team = [&](std::initializer_list<int> ids, int level) {
            Json units = Json::object();
            for (int id : ids)
                units.set(id, sandbox::battleRecord(
                                  call, sandbox::makeUnit(call, id, level, 0, level > 20 ? 7 : 0)));
            return units;
        };
        // The fixed seed makes each battle come out the same on every run. The defenders are a
        // list of teams, here with a single one in it.
        const auto wins = [&](const Json& attackers, const Json& defenders) {
            const Json record = Json::object(
                {{"seed", 7}, {"attackers", attackers}, {"defenders", Json::array({defenders})}});
            return battle::runBattleRecord(record, battle::BattleConfig(), tables).win;
        };
        EXPECT_TRUE(wins(team({1, 2, 3}, 1), team({1001, 1002, 1003}, 1)));
        EXPECT_TRUE(wins(sandbox::battleTeam(call, call.player, {1, 2, 3, 4, 5}), team({2, 3, 4, 5, 6}, 40)));
        // The same three units stand on both sides, so the difference in level decides: 5 loses to
        // 20.
        EXPECT_FALSE(wins(team({4000, 4010, 4020}, 5), team({4000, 4010, 4020}, 20)));
    });
}

TEST_F(Heroes, ArtifactAndStatTexts) {
    login();
    const auto owned = make<PlayerHeroEntry>(nullptr, PlayerHeroEntrySourceData(Json::parse(SEASONED_HERO)));
    // Star 2 and level 6 are those of the weapon in the seasoned hero's record.
    const BattleStatList weapon = owned->artifacts().list()[0]->desc()->getStatValueObjects(2, 6);
    ASSERT_EQ(weapon.size(), 2u);
    EXPECT_EQ(weapon[0].value() + " " + weapon[1].value(), "50% 135");
    // Whole stats cut toward zero; the others keep one decimal, and no figure is grouped.
    for (const auto& [ident, stat, shown] : {std::tuple{"armor", 12.04, "12.0"},
                                             {"armor", 12.96, "13.0"},
                                             {"armor", 57.24, "57.2"},
                                             {"armor", 57, "57"},
                                             {"hp", 1234.9, "1234"},
                                             {"hp", -3.7, "-3"},
                                             {"physicalAttack", 3538.96, "3539.0"},
                                             {"physicalAttack", 0.04, "0.0"},
                                             {"lifesteal", 7.5, "7.5%"},
                                             {"applyChance", 25, "25%"}})
        EXPECT_EQ((BattleStatValueObject{ident, stat}.value()), shown) << ident << " " << stat;
    EXPECT_TRUE(BattleStatValueObjectProvider::getArtifactStats(*owned->artifacts().list()[1], false, true)
                    .ends_with(" +60"));
    // The third artifact is not in the record and so has no level yet. Its text gives the range it
    // can reach instead of a current value.
    EXPECT_TRUE(BattleStatValueObjectProvider::getArtifactStats(*owned->artifacts().list()[2], false, false)
                    .ends_with("from 5 to 294"));

    const BattleStatList gains = BattleStatValueObjectProvider::calculateDiff(
        {{"armor", 10.25}, {"strength", 10.5}, {"hp", 3}}, {{"armor", 12.5}, {"strength", 12}, {"hp", 3}});
    ASSERT_EQ(gains.size(), 2u);
    // Health did not change and is left out, and strength comes first although armour was given
    // first. The gain of 1.5 strength is cut to 1, while 2.25 armour is rounded to 2.3.
    EXPECT_EQ(gains[0].name() + gains[0].value() + gains[1].name() + gains[1].value(), "Strength1Armour2.3");

    const TitanArtifactDescription* spirit = DataStorage::titanArtifact().getSpiritByElement("fire");
    // The level of the spirit is set and not summed: 3 becomes 5, not 8.
    EXPECT_EQ(spirit->addElementStatsByStarAndLevel(2, 5, {.elementSpiritLevel = 3}).elementSpiritLevel, 5);
    // The second star multiplies the value of 200 by 1.5. With the last argument false, as in the
    // next check, the spirit has no stats to list.
    EXPECT_EQ(spirit->getStatValueObjects(2, 5, true).at(0).statValue, 200 * 1.5);
    EXPECT_TRUE(spirit->getStatValueObjects(2, 5, false).empty());
}

TEST(Skills, AnOldBattleGetsTheSkillsOfItsTime) {
    SkillDescriptionStorage skills;
    skills.init(Json::parse(R"([
        {"id": 1, "hero": 1, "tier": 1, "battleVersion": 150}, {"id": 2, "hero": 1, "tier": 1, "disabled": 1},
        {"id": 3, "hero": 1, "tier": 1, "disabled": 1, "battleVersion": 120}, {"id": 4, "hero": 1, "tier": 0}])"));
    // Version 0 asks for today's skill, which is the one not disabled. Older battles get the
    // disabled ones: 100 and 120 still use skill 2, and 130 uses skill 3. From 150, the version
    // named on skill 1, the enabled one is used.
    for (const auto& [version, id] : std::map<int, int>{{0, 1}, {100, 2}, {120, 2}, {130, 3}, {150, 1}})
        EXPECT_EQ(skills.getByHeroAndTier(1, 1, version)->id, id) << version;
    // The list holds one skill for each tier as of that version, ordered by tier, so the one of
    // tier 0 comes first.
    EXPECT_EQ(skills.getByHero(1, 130), (SkillList{skills.getById(4), skills.getById(3)}));
    // Tier 0 cannot be upgraded, and without a version only the enabled skill of tier 1 counts.
    EXPECT_EQ(skills.getUpgradableSkillsByHero(1), SkillList{skills.getById(1)});
}

// A K that is absent or 0 counts as 1, an absent c or scale as 0, and a value without stats is its fixed
// part.
TEST(Skills, AnActionsValueScalesWithItsBaseStat) {
    const battle::BattleStats stats{.hp = 1000, .physicalAttack = 30, .magicPower = 200};
    // All values are taken at level 10, so a scale of 2 adds 20. In the first case K is 0 and the
    // full 200 of magic power counts, which with 5 and 20 makes 225. An unknown base adds nothing,
    // so the 7 of its c is all that remains.
    for (const auto& [action, withStats, withoutStats] :
         {std::tuple{R"({"base": "MP", "K": 0, "c": 5, "scale": 2})", 200 + 5 + 2 * 10, 5 + 2 * 10},
          {R"({"base": "HP", "K": 0.5, "c": 1})", 500 + 1, 1},
          {R"({"base": "PA", "scale": 3})", 30 + 3 * 10, 3 * 10},
          {R"({"base": "XX", "K": 4, "c": 7})", 7, 7},
          {R"({"type": "physical"})", 0, 0}}) {
        const auto skill = SkillActionDescription::create(Json::parse(action));
        ASSERT_TRUE(skill) << action;
        EXPECT_EQ(skill->getValue(&stats, 10), withStats) << action;
        EXPECT_EQ(skill->getValue(nullptr, 10), withoutStats) << action;
    }
    // An empty record creates no action at all, so callers have to expect null.
    EXPECT_FALSE(SkillActionDescription::create(Json::object()));
}

TEST(UnitSourceData, KeepsItsStateOnlyWhileRecordsHaveOne) {
    UnitSourceData unit;
    unit.parse(Json::parse(R"({"id": 3, "level": 9, "state": {"hp": 40}})"));
    // The record has no level, so the 9 from before is reset to 0. Its state is null but present,
    // so the earlier health of 40 is kept, and the second argument sets the maximum energy.
    unit.parse(Json::parse(R"({"id": 3, "state": null})"), 500);
    EXPECT_EQ(std::tuple(unit.level, unit.state->hp, unit.state->maxEnergy), std::tuple(0, 40, 500));
    // Here the key is missing altogether, and that drops the state.
    EXPECT_FALSE(unit.parse(Json::object()).state);
}

} // namespace
} // namespace velmora::test
