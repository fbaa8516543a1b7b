#include "display/stage.h"
#include "features/battles/model/battle_results.h"
#include "features/boss/model/boss_commands.h"
#include "features/campaign/model/mission_commands.h"
#include "features/campaign/ui/defeat.h"
#include "features/heroes/model/hero_watcher.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/unit_value_object.h"
#include "features/heroes/ui/window/hero_popup_mediator.h"
#include "features/teams/model/team_resolver.h"
#include "features/titans/model/player_titan_data.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/typed_assets.h"
#include "game/data/enum_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/player/player.h"
#include "game/ui/game_view.h"
#include "game/ui/tiles/hero_portrait.h"
#include "sandbox/units.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

class MissionDefeat : public GameTest {
protected:
    void openDefeat() {
        auto result = make<MultiBattleResult>();
        for (const Ref<PlayerHeroEntry>& hero : player().heroes->teamGathering->strongest(5))
            result->attackers.push_back(UnitUtils::createEntryValueObject(*hero));
        result->setDefeat(true);
        make<MissionDefeatPopupMediator>(player(), make<MissionBattleResultValueObject>(result),
                                         MechanicStorage::MISSION)
            ->open();
        rest();
    }
};

// The titans' card shows the face of the titan that it names, and opens his window. Its picture was once the
// face of one titan over the name of another.
TEST_F(MissionDefeat, TheTitansCardShowsTheTitanItNamesAndOpensHisWindow) {
    login(Profile::Veteran);
    auto result = make<MultiBattleResult>();
    for (const Ref<PlayerTitanEntry>& titan : player().titans->getList())
        if (result->attackers.size() < 5)
            result->attackers.push_back(UnitUtils::createEntryValueObject(*titan));
    result->setDefeat(true);
    make<MissionDefeatPopupMediator>(player(), make<MissionBattleResultValueObject>(result))->open();
    rest();
    const std::string named = text("tf_titan");
    ASSERT_NE(named, "");
    const auto& portrait = dynamic_cast<const HeroPortraitBase&>(element("portrait"));
    ASSERT_TRUE(portrait.data() && portrait.data()->unit());
    EXPECT_EQ(portrait.data()->unit()->name(), named);
    EXPECT_TRUE(portrait.visible());

    tap("upgrade_titan");
    EXPECT_NE(topWindowName(), "mission_defeat");
    EXPECT_TRUE(showsText(named));
}

// Without gold no hero can train a skill, so the card names the attacker whose window it opens instead.
TEST_F(MissionDefeat, ACardWithNoHeroReadyOpensTheHeroItNamesAndKeepsIt) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) { call.player.set("gold", 0); });
    openDefeat();
    EXPECT_EQ(text("upgrade_skills/tf_hero"), "");
    const std::string named = text("upgrade_skills/tf_hero_other");
    ASSERT_NE(named, "");

    tap("upgrade_skills");
    EXPECT_EQ(topWindowName(), "hero");
    EXPECT_TRUE(showsText(named));
    pressBack();
    EXPECT_EQ(topWindowName(), "mission_defeat");
    EXPECT_EQ(text("upgrade_skills/tf_hero_other"), named);
}

// What the player did in the window that a card opened shows when the defeat comes back: once the named
// hero's gear is all on, the card names the next attacker who has gear to put on.
TEST_F(MissionDefeat, ACardFollowsWhatThePlayerDidInTheWindowItOpened) {
    login(Profile::Veteran);
    openDefeat();
    const std::string named = text("upgrade_equipment/tf_hero");
    ASSERT_NE(named, "");
    tap("upgrade_equipment");
    ASSERT_EQ(topWindowName(), "hero");
    tap("button_promote");
    wait(1500);
    pressBack();
    ASSERT_EQ(topWindowName(), "mission_defeat");
    EXPECT_NE(text("upgrade_equipment/tf_hero"), named);
}

TEST_F(MissionDefeat, EachCardLeadsWhereItSays) {
    login(Profile::Veteran);
    openDefeat();
    using Tab = HeroPopupMediator;
    for (const auto& [card, tab, upgrade] :
         {std::tuple{"upgrade_skills", Tab::TAB_SKILLS, HeroUpgradeType::SKILLS},
          {"upgrade_runes", Tab::TAB_RUNE, HeroUpgradeType::RUNES},
          {"upgrade_equipment", Tab::TAB_SKILLS, HeroUpgradeType::EQUIPMENT},
          {"upgrade_evolution", Tab::TAB_SKILLS, HeroUpgradeType::EVOLUTION}}) {
        tap(card);
        ASSERT_EQ(topWindowName(), "hero") << card;
        const auto* window = as<HeroPopupMediator>(topWindow()->popupMediator());
        EXPECT_EQ(window->tabSelected(), tab) << card;
        EXPECT_EQ(window->upgradeType(), upgrade) << card;
        pressBack();
        ASSERT_EQ(topWindowName(), "mission_defeat");
    }
}

// The gloom and the bottom shade reach the screen's edges, the close button keeps to its corner and the bar
// to the bottom, however the game's window is resized; the gloom hides what lies beneath the window.
TEST_F(MissionDefeat, AResizeKeepsTheShadeAcrossTheScreenAndTheCloseButtonInItsCorner) {
    login(Profile::Veteran);
    openDefeat();
    for (const auto [width, height] : {std::pair{2560, 1080}, std::pair{1024, 768}, std::pair{1136, 640}}) {
        SCOPED_TRACE(concat(width, "x", height));
        resizeScreen(width, height);
        const Rect screen{0, 0, double(stage().stageWidth()), double(stage().stageHeight())};
        for (const char* band : {"bg", "bottom_bg"}) {
            expectAcrossTheScreen(band);
            EXPECT_GE(element(band).getBounds(nullptr).bottom(), screen.height - 1) << band;
        }
        EXPECT_TRUE(topWindow()->hidesStage());
        const Rect close = element("button_close").getBounds(nullptr);
        EXPECT_GT(close.right(), screen.width - 100);
        EXPECT_LE(close.right(), screen.width);
        // The bar and its shade keep to the bottom, over the cards' bottom only.
        const Rect bar = element("bottom_bar").getBounds(nullptr);
        EXPECT_GT(bar.y, screen.height - 100);
        EXPECT_LE(bar.bottom(), screen.height);
        const Rect shade = element("bottom_bg").getBounds(nullptr);
        EXPECT_GT(shade.y, screen.height - 101);
        EXPECT_LE(shade.y, bar.y);
        // Its statistics button stands below the cards, clear of the title.
        const Rect info = element("button_info").getBounds(nullptr);
        EXPECT_GT(info.y, element("layout_upgrade").getBounds(nullptr).bottom());
        EXPECT_LE(info.bottom(), screen.height);
        // A mission has no community links, so its line and the button stand together in the middle.
        const Rect line = element("tf_bottom").getBounds(nullptr);
        EXPECT_NEAR((line.x + info.right()) / 2, screen.width / 2, 12) << line.x << " " << info.right();
    }
    tap("button_close");
    rest();
    EXPECT_NE(topWindowName(), "mission_defeat");
}

// After a boss battle the outland's three community links share the bar with the line and its button, and
// after an arena battle the arena's two: either row stands in the middle of the screen and within it. The row
// once stood by the room that the bar keeps for two links, and the outland's third reached past the right
// edge.
TEST_F(MissionDefeat, TheRowWithABossOrArenaDefeatsLinksStandsInTheMiddle) {
    login(Profile::Veteran);
    for (const bool boss : {true, false}) {
        auto outcome = make<MultiBattleResult>();
        for (const Ref<PlayerHeroEntry>& hero : player().heroes->teamGathering->strongest(5))
            outcome->attackers.push_back(UnitUtils::createEntryValueObject(*hero));
        outcome->setDefeat(true);
        Ref<BattleResultValueObject> result;
        if (boss) {
            result = make<BossBattleResultValueObject>(outcome, 30);
        } else {
            auto arena = make<ArenaBattleResultValueObject>();
            arena->result = outcome;
            result = arena;
        }
        make<MissionDefeatPopupMediator>(player(), result)->open();
        rest();
        for (const auto [width, height] : {std::pair{1136, 640}, std::pair{1024, 768}}) {
            SCOPED_TRACE(concat(boss ? "boss " : "arena ", width, "x", height));
            resizeScreen(width, height);
            const auto& links = dynamic_cast<const Sprite&>(element("layout_links"));
            ASSERT_EQ(links.numChildren(), boss ? 3 : 2);
            const double left = element("tf_bottom").getBounds(nullptr).x;
            const double right = links.getChildAt(links.numChildren() - 1)->getBounds(nullptr).right();
            EXPECT_GE(left, 0);
            EXPECT_LE(right, stage().stageWidth());
            EXPECT_NEAR((left + right) / 2, stage().stageWidth() / 2.0, 0.05 * stage().stageWidth());
        }
        tap("button_close");
        rest();
    }
}

TEST_F(MissionDefeat, ItsArtLeavesTheMemoryWithTheWindow) {
    login(Profile::Veteran);
    openDefeat();
    const DialogBattleDefeatAsset* art = AssetStorage::rsx().dialog_battle_defeat();
    ASSERT_TRUE(art && art->data());
    tap("button_close");
    rest();
    EXPECT_NE(topWindowName(), "mission_defeat");
    EXPECT_FALSE(art->data());
}

// A newcomer after the eighth mission, with what its first wins brought: "Equip all" and "Promote" on each of
// the three he starts with promote only Aldric, whose green slots want gear that is still in the bag, so the
// gear card names him; once his window's "Equip all" has put it on, nobody has gear left to put on.
TEST_F(MissionDefeat, TheGearCardNamesAHeroOnlyWhileTheBagHasGearForHisSlots) {
    loginArranged(Profile::New, [](sandbox::Call& call) {
        Json stock = call.player["inventory"];
        for (int n = 1; n <= 8; ++n)
            for (const Json& wave : call.lib()["mission"][n]["normalMode"]["waves"].items())
                for (const Json& enemy : wave["enemies"].items())
                    for (const Json& drop : enemy["drop"].items())
                        for (const JsonMember& gear : drop["reward"]["gear"].members())
                            stock.objectAt("gear").set(gear.key,
                                                       stock["gear"][gear.key].asInt() + gear.value.asInt());
        for (int id : {1, 2, 3})
            call.player.objectAt("heroes").set(id, sandbox::makeUnit(call, id, 7));
        call.player.set("inventory", stock).set("gold", 4000).set("level", 8);
    });
    const auto openHero = [this](int id) {
        GamePopupManager::closeAll();
        view().navigator->navigateTo("heroPopup", {}, player().heroes->getById(id)->hero());
        rest();
    };
    for (int id : {1, 2, 3}) {
        openHero(id);
        for (int press = 0; press < 2 && isShown("button_promote"); ++press) {
            tap("button_promote");
            wait(1500);
        }
    }
    GamePopupManager::closeAll();
    openDefeat();
    EXPECT_EQ(text("upgrade_equipment/tf_hero"), "Aldric");

    openHero(1);
    EXPECT_EQ(text("inventory_slot$1/tf_action"), "Equip");
    tap("button_promote");
    wait(1500);
    GamePopupManager::closeAll();
    openDefeat();
    EXPECT_EQ(text("upgrade_equipment/tf_hero"), "");
    for (int id : {1, 2, 3})
        EXPECT_FALSE(player()
                         .heroes->watcher->getHeroWatch(player().heroes->getById(id)->hero())
                         .inventorySlotActionAvailable())
            << id;
}

} // namespace
} // namespace velmora::test
