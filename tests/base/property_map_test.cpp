// Members asked for and copied by name.

#include "base/property_map.h"

#include <gmock/gmock.h>

namespace velmora {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Kind = MemberTable::Kind;
using Manager = PropertyMapManager;

/// A type with one member of every kind, and an interface that it has through its base.
struct Sample {
    std::string name;
    int level = 0;
    int rank = 0;

    // The table is built at the first call and stays at one address, so that each call names the
    // same type.
    static const MemberTable& memberTable() {
        static const MemberTable table = [] {
            // Retagged from what data() gives, so that the lists are checked with a ReadWrite
            // member beside the plain fields level and rank.
            MemberTable::Member title = MemberTable::data("name", "String", &Sample::name);
            title.kind = Kind::ReadWrite;
            return MemberTable{"test::Sample",
                               {MemberTable::declared("power", Kind::ReadOnly, "int"),
                                MemberTable::declared("secret", Kind::WriteOnly, "String"), title,
                                MemberTable::data("level", "int", &Sample::level),
                                MemberTable::data("rank", "int", &Sample::rank),
                                MemberTable::declared("SIZE", Kind::Constant, "int"),
                                MemberTable::declared("MAX", Kind::Constant, "int", true),
                                MemberTable::declared("total", Kind::Method, "Function")},
                               {"test::IBase", "test::IGuiClip"}};
        }();
        return table;
    }
};

TEST(PropertyMap, OnlyWhatCanBeReadAndWrittenIsListedAndEachListIsKept) {
    const MemberTable* type = &Sample::memberTable();
    // Neither power, which cannot be written, nor secret, which cannot be read, appears; constants
    // and methods are left out too.
    EXPECT_THAT(Manager::getMap(type), ElementsAre("name", "level", "rank"));
    // Compares addresses, not contents: asking by type and by instance must lead to the same kept
    // list.
    EXPECT_EQ(&Manager::getMap(type), &Manager::getMap(Sample{}));
    EXPECT_THAT(Manager::getMapOfType(type, "int"), ElementsAre("level", "rank"));
    EXPECT_THAT(Manager::getMapOfType(type, "String"), ElementsAre("name"));
    EXPECT_THAT(Manager::getMap(nullptr), IsEmpty());

    EXPECT_EQ(Manager::getTypeMap(type),
              (Manager::TypeMap{{"name", "String"}, {"level", "int"}, {"rank", "int"}}));
    // The second argument adds constants to the map, which are otherwise left out.
    EXPECT_EQ(Manager::getTypeMap(type, true).at("SIZE"), "int");
    EXPECT_FALSE(Manager::getTypeMap(type).contains("SIZE"));
    // MAX is declared with a final true and SIZE without it, so SIZE is not listed here.
    EXPECT_THAT(Manager::getConstants(*type), ElementsAre("MAX"));
    EXPECT_THAT(Manager::getMethods(*type), ElementsAre("total"));
    EXPECT_THAT(Manager::getMethods(*type, true), IsEmpty());
    EXPECT_TRUE(Manager::implementsInterface(*type, "test::IBase"));
    // A type does not count as its own interface.
    EXPECT_FALSE(Manager::implementsInterface(*type, "test::Sample"));
}

TEST(PropertyMap, ValuesGoByNameIntoWhatTheTargetHas) {
    Sample sample{.name = "Ada", .rank = 7};
    // The read-only power and the unknown name are passed over without an error, and rank, which
    // the record lacks, keeps its 7.
    Manager::apply(Json::object({{"level", 12}, {"power", 900}, {"unknown", true}}), sample);
    EXPECT_EQ(sample.level, 12);
    EXPECT_EQ(sample.rank, 7);

    // The later source wins: rank becomes 8 instead of 7. The key extra, which Sample does not
    // have, is added at the end.
    const Json record = Manager::merge(sample, Json::object({{"rank", 8}, {"extra", "x"}}));
    EXPECT_EQ(record, Json::object({{"name", "Ada"}, {"level", 12}, {"rank", 8}, {"extra", "x"}}));
    EXPECT_THAT(Manager::getMapForInstance(record), ElementsAre("name", "level", "rank", "extra"));

    // A plain record takes only the keys it already holds.
    Json target = Json::object({{"level", 0}});
    // The sample's name and rank are not copied, as the target has no such keys.
    Manager::apply(sample, target);
    EXPECT_EQ(target, Json::object({{"level", 12}}));

    Sample copy;
    // A merged record holds enough to fill a fresh instance with equal values.
    Manager::apply(Manager::merge(sample), copy);
    EXPECT_EQ(Manager::merge(copy), Manager::merge(sample));
    // A Json without a value is refused rather than merged as an empty record.
    EXPECT_THROW(Manager::merge(Json()), std::invalid_argument);
}

} // namespace
} // namespace velmora
