/*
 * Pins how resource and reward JSON is parsed, displayed, scaled, merged and written back, and how
 * the inventories taken from it count their items. The fixture builds the storages before each
 * test, since kinds and ids in the JSON are looked up in them. The helpers parse short JSON texts,
 * and most checks compare a serialized or flattened string, so that one comparison covers order,
 * kind and amount together.
 */
#include "base/collections.h"
#include "game/data/data_storage.h"
#include "game/data/item_description.h"
#include "support/client/client_fixture.h"

namespace velmora::test {
namespace {

class Resources : public ClientTest {
protected:
    void SetUp() override { DataStorage::build(server().content().lib()); }

    static ResourceListData list(std::string_view json) { return ResourceListData(Json::parse(json)); }
    static RewardData reward(std::string_view json) { return RewardData(Json::parse(json)); }
    static const InventoryItemDescription* gear(int id) { return findItem(InventoryItemType::GEAR, id); }

    // Writes an entry as its item, an "f" if it is a fragment, then "x" and the amount: four
    // fragments of gear 1 read "gear.1fx4".
    static std::string displayOf(const ResourceListData& resources) {
        return join(mapped(resources.outputDisplay(),
                           [](const auto& entry) {
                               return concat(*entry->item(), entry->isFragment() ? "f" : "", "x",
                                             entry->amount());
                           }),
                    " ");
    }
};

TEST_F(Resources, AreReadLenientlyAndWrittenBackInAFixedOrder) {
    // Text and fractions become whole numbers: "2" gives 2 and 1.9 gives 1. An unknown id, an
    // unknown key, a negative amount and a plain number where ids are expected are dropped without
    // an error, yet a zero under a known id stays. A loot box group unfolds into its items times
    // its count.
    const std::pair<const char*, const char*> cases[] = {
        {"null", "{}"},
        {R"({"fragmentGear": {"12": 5}, "gear": {"12": "2"}, "stamina": 1.9, "gold": 7})",
         R"({"gold":7,"stamina":1,"gear":{"12":2},"fragmentGear":{"12":5}})"},
        {R"({"gear": {"9999": 1, "5": 0}, "coin": 3, "gold": -4, "juggling": 1})", R"({"gear":{"5":0}})"},
        {R"({"lootBoxRewardGroup": {"runestones": 3, "unknown": 1}})", R"({"consumable":{"5":6,"6":6}})"},
        {R"({"lootBoxRewardGroup": {"basic_gear": 1}})", R"({"gear":{"1":1,"2":1,"3":1}})"},
    };
    for (const auto& [read, written] : cases)
        EXPECT_EQ(list(read).serialize().dump(), written) << read;
}

TEST_F(Resources, AreDisplayedByKindAndSplitTheSameWay) {
    const RewardData all = reward(
        R"({"avatar": {"5": 1}, "vipPoints": 9, "experience": 8, "starmoney": 7, "gold": 6, "stamina": 5,
                                      "fragmentGear": {"1": 4}, "coin": {"1": 3}, "gear": {"2": 2}, "skill_point": 1})");

    // The display order is fixed and owes nothing to the order of the keys. The skill point is
    // read without complaint but gets no entry.
    EXPECT_EQ(
        displayOf(all),
        "gear.2x2 coin.1x3 gear.1fx4 pseudo.4x5 pseudo.2x6 pseudo.1x7 pseudo.3x8 pseudo.5x9 avatar.5x1");
    EXPECT_EQ(displayOf(all.clone()), displayOf(all));
    // Each part holds one entry. Experience, VIP points and the avatar are displayed but come in
    // no part.
    EXPECT_EQ(join(mapped(all.split(), displayOf), "|"),
              "gear.2x2|coin.1x3|gear.1fx4|pseudo.4x5|pseudo.2x6|pseudo.1x7");
    // An empty reward may still hold something: the titan experience given here does not count.
    EXPECT_TRUE(reward(R"({"skill_point": 1, "titanXp": {"1": 5}})").isEmpty());
    EXPECT_EQ(reward(R"({"experience": 50, "heroXp": {"1": 20, "2": 20}, "gold": 100})").toString(),
              "\nheroXp 1:20,2:20\nexperience 50\ngold 100\n");
}

TEST_F(Resources, MultiplyWithoutTouchingTheirCopies) {
    const RewardData original = reward(R"({"gold": 300, "gear": {"1": 3}, "experience": 2})");
    RewardData copy = original;

    // A factor of 0 is ignored. Were it applied, the 3 after it would find nothing left to
    // multiply and gear 1 could not reach 9.
    copy.multiply(0);
    copy.multiply(3);

    EXPECT_EQ(displayOf(copy), "gear.1x9 pseudo.2x900 pseudo.3x6");
    // Amounts round up: 3 * 0.81 = 2.43 gives 3, and 300 * 0.81 lands a hair above 243 in floating
    // point, so gold gives 244. Experience is not carried over.
    EXPECT_EQ(displayOf(original.applyMultiplier(0.81)), "gear.1x3 pseudo.2x244");
}

TEST_F(Resources, ASecondReadingReplacesWhatAddingSums) {
    const char* first =
        R"({"quizPoints": 5, "titanXp": {"1": 10}, "avatar": {"5": 1}, "subscription": {"1": 1}})";
    const char* second = R"({"titanXp": {"2": 20}, "avatar": {"6": 1}, "subscription": {"1": 1}})";
    const auto summary = [](const RewardData& r) {
        return concat(r.quizPoints, " ", join(r.titanExperience, ","), " ", r.avatarReward.size(), " ",
                      r.subscriptions.size());
    };

    RewardData reread = reward(first);
    reread.addRawData(Json::parse(second));

    // Quiz points, titan experience and avatars are replaced, even by nothing, so 5 falls to 0.
    // Subscriptions are the exception: they pile up to 2 in a second reading as well.
    EXPECT_EQ(summary(reread), "0 2:20 1 2");
    EXPECT_EQ(summary(RewardData::merge({reward(first), reward(second)})), "5 1:10,2:20 2 2");
}

TEST_F(Resources, AFeatureCanRegisterAKeyOfItsOwn) {
    struct Point : InventoryItemDescription {
        std::string getParserKey() const override { return "point"; }
    };
    struct Parser : IRewardDataParser {
        std::vector<ItemAmount> parse(const Json& raw) const override { return {{&point, raw.asInt()}}; }
        Ref<InventoryItem> createItem(const InventoryItemDescription* item, int amount) const override {
            return make<InventoryItem>(item, amount);
        }
        // Parsed amounts point at this member, so the parser has to outlive the rewards read
        // through it.
        Point point;
    };
    RewardData::registerParser("point", std::make_unique<Parser>());

    EXPECT_EQ(displayOf(RewardData::merge({reward(R"({"point": 2})"), reward(R"({"point": 3})")})), ".0x5");
    // A key is refused if it was registered before, is built in, or is the fragment form of a
    // built-in kind.
    for (const char* taken : {"point", "gear", "fragmentHero"})
        EXPECT_THROW(RewardData::registerParser(taken, std::make_unique<Parser>()), std::logic_error);
}

TEST_F(Resources, InventoriesTellWhatIsMissingAndNeverOverdraw) {
    const Inventory cost = list(R"({"gear": {"7": 3, "8": 1}, "coin": {"2": 10}})").inventoryCollection;
    Inventory owned = list(R"({"gear": {"7": 1, "8": 4}})").inventoryCollection;

    EXPECT_FALSE(owned.contains(cost));
    // Holds what the cost asks beyond what is owned: 3 - 1 = 2 of gear 7 and the whole 10 of coin
    // 2. Gear 8 is covered and left out.
    EXPECT_EQ(cost.getInsufficient(owned).serialize().dump(), R"({"gear":{"7":2},"coin":{"2":10}})");
    // An entry that cannot be paid in full is left as it was: gear 7 stays at 1 instead of falling
    // to 0, while gear 8 goes from 4 to 3.
    owned.subtract(cost);
    EXPECT_EQ(owned.serialize().dump(), R"({"gear":{"7":1,"8":3}})");

    owned.add(cost);
    EXPECT_TRUE(owned.contains(cost));
    EXPECT_TRUE(cost.getInsufficient(owned).isEmpty());
}

TEST_F(Resources, CollectionsSignalPresenceApartFromCounts) {
    Inventory inventory;
    InventoryCollection& collection = *inventory.getCollectionByType(InventoryItemType::GEAR);
    std::string heard;
    // Both signals write to one string, which also pins their order. The inventory's signal tells
    // of an item that appears or is gone, the collection's of a change in between, and no step
    // sets off both.
    inventory.updateSignal().add(
        this, [&](InventoryItem& entry) { heard += concat("presence", entry.amount(), " "); });
    collection.updateCountSignal().add(
        this, [&](InventoryItem& entry) { heard += concat("count", entry.amount(), " "); });

    collection.addItem(gear(1), 3);
    collection.addItem(gear(1), 1);
    // Asking for 5 of the 4 held takes nothing and signals nothing.
    EXPECT_FALSE(collection.disposeItem(gear(1), 5));
    collection.disposeItem(gear(1), 2);
    // Without an amount the whole remaining stack of 2 goes.
    collection.disposeItem(gear(1));

    EXPECT_EQ(heard, "presence3 count4 count2 presence0 ");
    EXPECT_EQ(collection.getUniqueElementsAmount(), 0);
}

} // namespace
} // namespace velmora::test
