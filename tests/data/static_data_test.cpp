/*
 * Checks that the storages built from the game's static data read it rightly, and that the sample
 * data itself is consistent. One group of tests overrides or removes parts of the sample, rebuilds
 * the storages and looks at the outcome or the error. Another walks the sample's raw JSON,
 * comparing tables that have to agree with each other, such as shops with sell prices. The last
 * tests need no fixture: they feed small JSON texts straight to a single storage or record.
 */
#include "base/collections.h"
#include "base/translate.h"
#include "features/gear/model/gear_description.h"
#include "features/heroes/model/hero_description.h"
#include "game/core/error_reports.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/data/item_storages.h"
#include "game/data/mechanic_storage.h"
#include "game/data/obtain_type.h"
#include "game/data/profile_storages.h"
#include "game/data/reward_modifier.h"
#include "game/data/rule_storage.h"
#include "support/client/client_fixture.h"

#include <cmath>
#include <map>
#include <set>

namespace velmora::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::ThrowsMessage;

// Nothing is built in advance, so a test that reads the storages first calls buildWith,
// DataStorage::build or login.
class StaticData : public ClientTest {
protected:
    // Hands out a copy, so a test can remove or override tables while the server's own data stays
    // whole for the next call.
    Json sample() { return server().content().lib().clone(); }
    /// Builds the storages from the sample data with some of it overridden.
    void buildWith(std::string_view changes) { DataStorage::build(sample().mergeDeep(Json::parse(changes))); }
};

TEST_F(StaticData, AMissingTableIsNamed) {
    // Pairs of parent and table, where an empty parent stands for the top level of the data.
    const std::pair<std::string, std::string> cases[] = {
        {"", "enum"}, {"", "level"},          {"", "mechanic"}, {"", "inventoryItem"},
        {"", "rule"}, {"level", "teamDelta"}, {"level", "vip"}, {"rule", "artifactChest_rewardPresentation"},
    };
    for (const auto& [parent, table] : cases) {
        Json lib = sample();
        (parent.empty() ? lib : lib[parent]).remove(table);
        // Several builds run in one test, and each of them stops at an error, so what the last one
        // left is cleared first.
        resetGlobals();
        // The quotes belong to the text looked for, so a longer name that merely contains the
        // table's name does not pass.
        EXPECT_THAT([&] { DataStorage::build(lib); },
                    ThrowsMessage<LibParseError>(HasSubstr('"' + table + '"')));
    }
}

TEST_F(StaticData, ARecipeThatNeedsItselfIsRefused) {
    // Gear 19 already needs gear 1 further down its recipe, so making gear 1 out of gear 19 closes
    // a circle. The space after "gear.1" keeps a message about gear.10 or gear.13 from matching.
    EXPECT_THAT(
        [&] { buildWith(R"({"inventoryItem": {"gear": {"1": {"craftRecipe": {"gear": {"19": 1}}}}}})"); },
        ThrowsMessage<LibParseError>(HasSubstr("gear.1 ")));
}

TEST_F(StaticData, RecipesUnfoldDepthFirstAndNameTheirScrolls) {
    login();
    const GearItemDescription* sabres = DataStorage::gear().getById(19);
    // The list is flat and keeps repeats: pseudo.2, the item that stands for gold, comes up three
    // times. Gear 1 in it is what the circular recipe of the test before relies on.
    EXPECT_EQ(join(mapped(sabres->craftRecipe->fullList, [](auto* item) { return item->toString(); }), " "),
              "gear.10 gear.1 gear.5 pseudo.2 gear.13 gear.4 gear.9 pseudo.2 pseudo.2");
    EXPECT_EQ(DataStorage::scroll().getById(29)->descText(), "Needed to craft Anchor of the Deep.");
}

TEST_F(StaticData, EverySampleItemHasItsTextsAndItsPicture) {
    login();
    // A generic lambda, as each storage lists its own type of item. The trace names the item at
    // fault.
    const auto check = [](const auto& storage) {
        for (const InventoryItemDescription* item : storage.getList()) {
            SCOPED_TRACE(item->toString());
            EXPECT_FALSE(item->name().empty());
            // A text with no translation comes out as its key, so LIB_ or UI_ in it betrays a
            // missing one, and %param a placeholder that was not filled. Joining the three texts
            // checks them in one go.
            EXPECT_THAT(item->name() + item->descText() + item->fragmentDescText(1),
                        Not(testing::ContainsRegex("LIB_|UI_|%param")));
            EXPECT_TRUE(item->icon);
        }
    };
    check(DataStorage::gear());
    check(DataStorage::scroll());
    check(DataStorage::consumable());
    check(DataStorage::coin());
    check(DataStorage::pseudo());
    check(DataStorage::playerAvatar());
    EXPECT_EQ(DataStorage::consumable().getById(19)->descText(), "Raises artifacts of levels 26 to 50.");
    // The plus signs of the identifier are counted into "+2", set off by a no-break space so that
    // the name does not wrap before it.
    EXPECT_EQ(DataStorage::enums().getByIdent_HeroColor("blue++")->fullName(), "Blue\u00A0+2");
    EXPECT_EQ(DataStorage::enums().getByIdent_HeroColor("green")->textColor, 0x8BE05Au);
}

// The store's sheet names the pack as the bundle's or the offer's window does, since the player confirms
// there what he chose in it.
TEST_F(StaticData, TheStoreNamesEveryPackAsItsWindowDoes) {
    login();
    const Json lib = sample();
    // A bundle's window sells the last product of the catalogue that names it.
    std::map<int, int> bundleProducts;
    // Assigning by bundle id lets a later product overwrite an earlier one, which leaves the last
    // in the catalogue.
    for (const Json& product : lib["billing"].items())
        if (product["type"].asString() == "bundle" && product["bundleId"].isNumber())
            bundleProducts[product["bundleId"].asInt()] = product["id"].asInt();
    std::map<int, std::string> windowTitles;
    for (const auto& [bundle, product] : bundleProducts)
        windowTitles[product] = lib["bundle"][std::to_string(bundle)]["title_locale_key"].asString();
    // An offer that adds one product sells it as its own pack; one that adds several names each by itself.
    for (const Json& offer : lib["specialOffer"].items())
        if (const std::vector<Json> added = offer["offerData"]["addBillingIds"].items(); added.size() == 1)
            windowTitles[added[0].asInt()] = offer["clientData"]["locale"]["title"].asString();
    // Without titles the loop below would compare nothing and still pass.
    ASSERT_FALSE(windowTitles.empty());
    for (const Json& product : lib["billing"].items())
        if (const auto title = windowTitles.find(product["id"].asInt()); title != windowTitles.end()) {
            SCOPED_TRACE(product["id"].asInt());
            // The catalogue holds the finished text, whereas the window's title is a locale key
            // and has to be translated first.
            EXPECT_EQ(product["title"].asString(), Translate::translate(title->second));
        }
    // One title is spelled out, since the comparison above would also hold if both sides were
    // wrong in the same way. The call to at() throws if product 201 has no window title.
    EXPECT_EQ(Translate::translate(windowTitles.at(201)), "Treasury of the Pass");
}

// The features' files add rows to the same lists: the bank's products come from five of them, and a product
// that took another's id was sold in its place, or not at all.
TEST_F(StaticData, EveryRowOfAListHasItsOwnId) {
    // Tables that are objects are skipped, as are rows without an id. Ids are gathered per table,
    // so two tables may share one. They are compared as dumped JSON, which keeps the number 1
    // apart from the text "1".
    for (const JsonMember& table : sample().members()) {
        if (!table.value.isArray())
            continue;
        std::set<std::string> ids;
        for (const Json& row : table.value.items())
            if (row["id"].hasValue())
                EXPECT_TRUE(ids.insert(row["id"].dump()).second) << table.key << " " << row["id"].dump();
    }
}

// Goods that sell back for more gold than a shop asks would make gold without end.
TEST_F(StaticData, NoShopSellsForGoldWhatSellsBackForMore) {
    const Json lib = sample();
    // Adds up what a reward brings when sold, going through kind, id and amount: three of an item
    // that sells for 10 gold count 30.
    const auto sellValue = [&](const Json& reward) {
        double gold = 0;
        for (const JsonMember& kind : reward.members())
            for (const JsonMember& item : kind.value.members())
                gold += lib["inventoryItem"][kind.key][item.key]["sellCost"]["gold"].asNumber() *
                        item.value.asNumber();
        return gold;
    };
    // Looks at goods that have a price in gold and an object as their reward. Selling back for
    // exactly the price is allowed, as nothing is gained by it.
    for (const JsonMember& shop : lib["shop"].members())
        for (const JsonMember& slot : shop.value["slots"].members())
            for (const Json& good : slot.value.items())
                if (good["cost"]["gold"].hasValue() && good["reward"].isObject())
                    EXPECT_LE(sellValue(good["reward"]), good["cost"]["gold"].asNumber())
                        << "shop " << shop.key << ", slot " << slot.key;
}

// A unit with a battle script that no battle of the server fields is a rule that nobody can play. Players and
// the server's own characters field the units that a player can own; every other unit has to be an enemy that
// some mode names.
TEST_F(StaticData, EveryUnitWithABattleScriptIsFoughtSomewhere) {
    login();
    const Json lib = sample();
    std::set<int> fought;
    // Heroes and titans count as fought without a search, unless their obtain type is "disabled";
    // those have to turn up among the enemies below like any other unit.
    for (const Json& unit : lib["hero"].items())
        if ((unit["type"] == "hero" || unit["type"] == "titan") && unit["obtainType"] != "disabled")
            fought.insert(unit["id"].asInt());
    // Missions, trials and robbers list their waves; the boss modes name their boss.
    for (const Json& battles : {lib["mission"], lib["trial"]["battle"], lib["robber"]["battle"]})
        for (const Json& battle : battles.items()) {
            // A battle with a normal mode keeps its waves inside it, the others keep theirs
            // directly.
            const Json waves = battle.has("normalMode") ? battle["normalMode"]["waves"] : battle["waves"];
            for (const Json& wave : waves.items())
                for (const Json& enemy : wave["enemies"].items())
                    fought.insert(enemy["id"].asInt());
        }
    for (const Json& bosses : {lib["boss"]["list"], lib["adventure"]["boss"]["list"], lib["raid"]["boss"]})
        for (const Json& boss : bosses.items())
            fought.insert(boss["heroId"].asInt());

    // A set of "id name" texts, so a unit with several unmatched skills is listed once and a
    // failure prints who is missing.
    std::set<std::string> unfought;
    // Skills whose owner is not in the hero table are passed over, which also means that the name
    // is asked only for units the table has.
    for (const Json& skill : lib["skill"].items())
        if (const int unit = skill["hero"].asInt(); lib["hero"].has(toText(unit)) && !fought.contains(unit))
            unfought.insert(concat(unit, " ", DataStorage::hero().getUnitById(unit)->name()));
    EXPECT_THAT(unfought, testing::IsEmpty());
}

TEST_F(StaticData, ATitanStarKeepsItsDissolveCount) {
    Json lib = sample();
    lib["enum"]["titanEvolutionStar"]["2"].remove("fragmentDissolveCount");
    DataStorage::build(lib);
    EXPECT_EQ(DataStorage::enums().getById_titanEvolutionStar(1)->fragmentDissolveCount, 30);
    // A star without a count reads as 0 and does not borrow from the star before it, while stars 1
    // and 6 keep their own numbers.
    EXPECT_EQ(DataStorage::enums().getById_titanEvolutionStar(2)->fragmentDissolveCount, 0);
    EXPECT_EQ(DataStorage::enums().getById_titanEvolutionStar(6)->fragmentDissolveCount, 1580);
}

TEST_F(StaticData, ItemRecordsFallBackToTheirDefaults) {
    // Adds a gear that is not in the sample, with an unknown colour, no price and a fragment count
    // in place of named fragments.
    buildWith(R"({"inventoryItem": {"gear": {"900": {"id": 900, "color": 77, "obtainType": "event::7",
                                                     "fragmentMergeCost": {"gold": 1000, "fragmentCount": 10}}}}})");
    const GearItemDescription& gear = *DataStorage::gear().getById(900);

    // The bare fragmentCount of 10 turns into ten fragments of the item itself, beside the gold.
    EXPECT_EQ(gear.fragmentMergeCost->serialize().dump(), R"({"gold":1000,"fragmentGear":{"900":10}})");
    // A missing price is an empty cost, and an unknown colour becomes the colour with id 1.
    EXPECT_TRUE(gear.buyCost.isEmpty());
    EXPECT_EQ(gear.color->id, 1);
    // Compares pointers: the record holds the same shared object that a lookup by text returns.
    EXPECT_EQ(gear.obtainType, InventoryItemObtainType::getObject("event::7"));
    EXPECT_EQ(
        concat(gear.obtainType->typeBase, "|", gear.obtainType->typeSubject, "|", gear.obtainType->typeId),
        "event||7");
    // An unknown border id yields border 0 instead of null.
    EXPECT_EQ(DataStorage::border().getItemById(999), DataStorage::border().getById(0));
}

TEST_F(StaticData, AnObtainTypeReadsItsPartsAndItsTextKeepsOnlyTheFirstColonDoubled) {
    // The parts are written base|subject|id. An id that is missing or not a number becomes 0, as
    // in "a:b:x", and whatever follows a third colon is dropped, as the 9 in "event::7:9".
    const struct {
        const char* text;
        const char* parts;
    } cases[] = {
        {"chest", "chest||0"},
        {"a::7", "a||7"},
        {"a:b:x", "a|b|0"},
        {"event::7:9", "event||7"},
    };
    for (const auto& [text, parts] : cases) {
        const InventoryItemObtainType type(text);
        EXPECT_EQ(concat(type.typeBase, "|", type.typeSubject, "|", type.typeId), parts) << text;
        EXPECT_TRUE(type.isObtainable()) << text;
    }
    EXPECT_FALSE(InventoryItemObtainType("disabled").isObtainable());
    // Looking the same text up twice gives one object, and the list holds it once however often it
    // was asked for.
    EXPECT_EQ(InventoryItemObtainType::getObject("a:b"), InventoryItemObtainType::getObject("a:b"));
    EXPECT_EQ(
        std::ranges::count(InventoryItemObtainType::getList(), InventoryItemObtainType::getObject("a:b")), 1);

    // Without a locale a text is its key.
    for (const auto& [text, key] :
         {std::pair{"a:b:3", "LIB_GEAR_OBTAIN_TYPE_A__B:3"}, {"chest", "LIB_GEAR_OBTAIN_TYPE_CHEST"}}) {
        // The text is put in capitals behind the prefix and its first colon becomes two
        // underscores, while a later one stays: "a:b:3" ends in "A__B:3". Locale keys have to be
        // spelled to match.
        InventoryItemObtainType type(text);
        type.translate("LIB_GEAR_OBTAIN_TYPE_");
        EXPECT_EQ(type.descText, key);
    }
}

TEST_F(StaticData, LevelRewardsMayNameItems) {
    // The merge goes down into the row of level 2, so just its reward gains gear 3 and its other
    // fields stay as they are in the sample.
    buildWith(R"({"level": {"teamDelta": {"2": {"reward": {"gear": {"3": 1}}}}}})");
    EXPECT_EQ(DataStorage::level().getTeamLevelByLevel(2)->reward.serialize()["gear"][3], 1);
}

TEST_F(StaticData, MechanicsFillTheirSlotsAndUnknownOnesAreReported) {
    // Two rows at level 99, one of a type the client knows and one of a type it does not.
    buildWith(
        R"({"mechanic": {"level": {"a": {"type": "Ny2018_Tree", "teamLevel": 99}, "b": {"type": "juggling", "teamLevel": 99}}}})");

    EXPECT_EQ(MechanicStorage::NY2018_TREE->type, "Ny2018_Tree");
    EXPECT_FALSE(MechanicStorage::NY2018_TREE->enabled);
    // The static slot and the lookup by type lead to the same object, so either may be used.
    EXPECT_EQ(MechanicStorage::PERSONAL_MERCHANT, DataStorage::mechanic().getByType("personalMerchant"));
    EXPECT_EQ(DataStorage::mechanic().getUnlockedByTeamLevel(99).size(), 2u);
    // The report carries the unknown type in capitals. The build still goes through, and the known
    // type adds no error of its own.
    EXPECT_EQ(ClientErrorManager::instance().sent().back().request, "JUGGLING");
    EXPECT_THAT(takeErrors(), ElementsAre("unknown mechanic"));
}

TEST_F(StaticData, ModifiersMatchEntriesByKindOrById) {
    // Modifier 8 gives a list of kinds and applies to whole kinds; modifier 9 gives ids under a
    // kind and applies to those alone.
    buildWith(
        R"({"rewardModifier": {"8": {"id": 8, "rewardTypes": ["fragmentGear"]}, "9": {"id": 9, "rewardTypes": {"coin": [4]}}}})");
    // Each text names a single resource, so the first displayed entry is the one to test.
    const auto affects = [](int modifier, std::string_view resource) {
        return DataStorage::rewardModifier().getById(modifier)->affectsItem(
            *ResourceListData(Json::parse(resource)).outputDisplayFirst());
    };

    EXPECT_TRUE(affects(8, R"({"fragmentGear": {"1": 1}})"));
    // Whole gear is another kind than its fragments, so a modifier for fragmentGear leaves it
    // alone.
    EXPECT_FALSE(affects(8, R"({"gear": {"1": 1}})"));
    EXPECT_TRUE(affects(9, R"({"coin": {"4": 1}})"));
    EXPECT_FALSE(affects(9, R"({"coin": {"5": 1}})"));
    EXPECT_TRUE(DataStorage::rewardModifier().getById(9)->affectsClanCoins());
    EXPECT_EQ(DataStorage::level().getVipLevel(0)->getGemsMultiplyer(), 1);
    EXPECT_EQ(DataStorage::level().getVipLevel(8)->getGemsMultiplyer(), 1.2);
}

TEST_F(StaticData, RulesKeepTheirRawValuesAndNameAMissingOne) {
    // One rule is given as text and one as null, to see how each arrives in its numeric field.
    buildWith(R"({"rule": {"titanLevelPowerCoefficient": "2.5", "titanExperienceStarMoneyCost": null}})");
    const RuleStorage& rules = DataStorage::rule();

    EXPECT_EQ(rules.titanLevelPowerCoefficient, 2.5);
    // A null cost becomes NaN, not 0, so it cannot pass for free. NaN equals nothing, itself
    // included, hence the isnan.
    EXPECT_TRUE(std::isnan(rules.titanExperienceStarMoneyCost));
    EXPECT_EQ(rules.vipRule->missionMultiRaid, rules.getValue("vip")["missionMultiRaid"].asInt());
    // Asking for a rule that has to exist throws and names it in quotes.
    EXPECT_THAT([&] { rules.required("juggling"); }, ThrowsMessage<LibParseError>(HasSubstr("\"juggling\"")));
}

TEST(Levels, AreFoundByNumberAndByExperienceWhateverTheOrderOfTheKeys) {
    LevelStorage levels;
    // The rows are out of order on purpose. "10" stands before "9", as it would if keys were
    // sorted as text, so the costs come out right only when keys are ordered as numbers.
    levels.init(Json::parse(R"({
        "teamDelta": {"3": {"level": 3, "exp": 300}, "1": {"level": 1, "exp": 0}, "2": {"level": 2, "exp": 100}},
        "alchemy": [{"id": 2, "cost": {"starmoney": 20}}, {"id": 1, "cost": {"starmoney": 10}}],
        "skillLevelCost": {"10": {"tierCost": {"1": 50}}, "9": {"tierCost": {"1": 40}}}})"));

    // Less experience than the first level asks for finds no level.
    EXPECT_EQ(levels.getTeamLevel(-1), nullptr);
    // The highest level whose threshold is reached wins: 99 is still level 1, 100 is already level
    // 2, and anything beyond the last threshold stays at level 3.
    for (auto [exp, level] : {std::pair{0, 1}, {99, 1}, {100, 2}, {100000, 3}})
        EXPECT_EQ(levels.getTeamLevel(exp)->level, level);
    // The delta is the distance to the next level's threshold: 100 - 0 = 100, then 300 - 100 =
    // 200, and 0 for the last level, which has none after it.
    for (auto [level, delta] : {std::pair{1, 100}, {2, 200}, {3, 0}})
        EXPECT_EQ(levels.getTeamLevelByLevel(level)->delta(), delta);
    EXPECT_EQ(levels.getTeamLevelByLevel(0), nullptr);
    EXPECT_EQ(levels.getTeamLevelByLevel(4), nullptr);
    // Positions count from 0 in the order of the ids. One past the end and a negative one both
    // give the last row, so the result is usable without a range check.
    for (auto [position, gems] : {std::pair{0, 10}, {1, 20}, {2, 20}, {-1, 20}})
        EXPECT_EQ(levels.getAlchemyLevel(position)->cost.starmoney, gems);
    // Position 0 is the row keyed "9", the lowest number, hence 40 and not 50. A tier that the row
    // does not list gives null.
    EXPECT_EQ(levels.getSkillLevelCost(0, 1)->gold, 40);
    EXPECT_EQ(levels.getSkillLevelCost(0, 2), nullptr);

    // Keys of a level table have to be numbers; a valid level inside the row does not make up for
    // "first".
    EXPECT_THROW(LevelStorage().init(Json::parse(R"({"hero": {"first": {"level": 1}}})")), LibParseError);
}

TEST(Levels, EnchantLevelsStepThroughTheirThresholds) {
    const InventoryItemColor color(
        Json::parse(R"({"enchantCost": [{"enchantValue": 5}, {"enchantValue": 10}, {"enchantValue": 30}]})"));

    // The level held is the highest threshold reached, and below the first one there is none, so
    // callers have to expect null.
    EXPECT_EQ(color.getEnchantLevel(4), nullptr);
    EXPECT_EQ(color.getNextEnchantLevel(4)->enchantValue(), 5);
    // The next level has to lie strictly above the value: at exactly 10 it is 30, not 10.
    EXPECT_EQ(color.getNextEnchantLevel(10)->enchantValue(), 30);
    EXPECT_EQ(color.getEnchantLevel(45), color.getMaxEnchantLevel());
    // Past the last threshold the maximum stays in force and nothing follows it.
    EXPECT_EQ(color.getNextEnchantLevel(45), nullptr);
}

TEST(Nicknames, AreJoinedFromTheNonEmptyParts) {
    NicknameStorage names;
    // Prefixes and suffixes form separate lists with blanks and gaps left out, here Ash and Oak,
    // fall and song, so a name can join parts of different rows.
    names.init(Json::parse(
        R"([{"pre_1": "Ash", "suf_1": "fall"}, {"pre_1": "", "suf_1": "song"}, {"pre_1": "Oak"}])"));

    // Seed 0 does not simply take the first of each list, which would give "Ashfall". The expected
    // names pin the choice, so that a seed keeps its name, and the second one tries the top of the
    // int range.
    EXPECT_EQ(names.getNicknameBySeed(0), "Ashsong");
    EXPECT_EQ(names.getNicknameBySeed(2147483647), "Oakfall");
}

} // namespace
} // namespace velmora::test
