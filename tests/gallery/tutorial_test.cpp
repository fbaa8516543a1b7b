#include "base/translate.h"
#include "game/data/data_storage.h"
#include "game/data/reward.h"
#include "game/tutorial/bridge.h"
#include "game/tutorial/descriptions.h"
#include "game/tutorial/gui_objects.h"
#include "game/tutorial/task.h"
#include "game/tutorial/tutorial.h"
#include "sandbox/clans.h"
#include "sandbox/units.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

using Nodes = TutorialNavigator;

/// A step built by hand that says one of the tour's messages over the town.
void say(const std::string& view, TutorialNode target, bool confirm,
         std::shared_ptr<const TutorialGuiObjectEntry> guiObject = nullptr) {
    static const TutorialTaskDescription handMade;
    const auto task = make<TutorialTask>(handMade, nullptr);
    task->setGuiTarget(target);
    task->completeCondition =
        make<TutorialCondition>(confirm ? TutorialEvents::TUTORIAL_OK : TutorialEvents::MAIL_FARM);
    task->message.emplace(Json::parse(view));
    task->message->needButton = confirm;
    if (guiObject)
        task->setGuiObjectEntry(std::move(guiObject));
    Tutorial::startCustomTask(task);
}

GALLERY(tutorial, message) {
    say(R"({"id": 3, "position": "top right", "icon": "mentor"})", Nodes::WORLD_MAP, true);
}

GALLERY(tutorial, message_big) {
    say(R"({"id": 17, "param1": "10", "position": "center", "icon": "mentor_big"})", {}, true);
}

// The arena's hint, which speaks without a button while it leads the player to the arena; its panel's tail
// points at the speaker.
GALLERY(tutorial, hint) {
    say(R"({"id": 18, "position": "bottom", "icon": "mentor"})", Nodes::ARENA, false);
}

// The clan's arrow, as the tour's data gives it: it points down at the building, over its label.
GALLERY(tutorial, arrow) {
    say(R"({"id": 15, "position": "bottom right", "icon": "hero7"})", Nodes::GUILD, false,
        std::make_shared<const TutorialGuiObjectEntry>(Json::parse(
            R"({"objectKey": "arrow", "params": {"direction": "down", "node": "guild"},
                "position": {"layer": "top", "align": "top"}})")));
}

// The clans window under the clan's arrow, whose message stays until the player reaches the clan's town.
ARRANGED_GALLERY(tutorial, clan_search) {
    arrange([](sandbox::Call& call) {
        sandbox::dismissFromClan(call, sandbox::ownClan(call), call.userId(), "1");
        call.player.objectAt("tutorial").set(2, 1);
    });
    tap("btn_clan");
}

// And in a clan's profile, which it opens from there.
ARRANGED_GALLERY(tutorial, clan_profile) {
    arrange([](sandbox::Call& call) {
        sandbox::dismissFromClan(call, sandbox::ownClan(call), call.userId(), "1");
        call.player.objectAt("tutorial").set(2, 1);
    });
    tap("btn_clan");
    tap("button_profile");
}

// The tour's step that asks for a name, as its data gives it: the profile stays unlocked, and an arrow points
// at Change name.
ARRANGED_GALLERY(tutorial, nickname) {
    arrange([](sandbox::Call& call) { call.player.objectAt("tutorial").set(1, 8); });
    tap("btn_profile");
}

/// A newcomer as the fourth mission leaves him: the three starting heroes, Borrum's soul stones complete,
/// the first chain passed and the summons' chain at its step.
void afterTheFourthMission(sandbox::Call& call) {
    Json heroes = Json::object();
    for (int id : {1, 2, 3})
        heroes.set(id, sandbox::makeUnit(call, id, 6));
    call.player.set("heroes", heroes).set("level", 5).set("experience", 0);
    call.player.set("gold", 3000).set("starMoney", 100).set("vipPoints", 0);
    call.player.objectAt("teams").set("mission", std::vector<int>{1, 2, 3});
    call.player.objectAt("inventory").set("fragmentHero", Json::parse(R"({"4": 10})"));
    Json missions = Json::object();
    for (int mission = 1; mission <= 4; ++mission)
        missions.set(mission, Json::object({{"id", mission}, {"stars", 3}}));
    call.player.set("missions", missions);
    const int firstSteps = DataStorage::tutorial().getChainByIdent("firstSteps")->length();
    call.player.set("tutorial", Json::object({{"1", firstSteps}, {"6", 1}}));
}

// The summons' step in the town: the mentor points at the heroes.
GALLERY(tutorial, summon) {
    arrange(afterTheFourthMission);
}

// And in the list of heroes, where it lights Borrum's Summon.
GALLERY(tutorial, summon_list) {
    arrange(afterTheFourthMission);
    tap("btn_heroes");
}

// Then in the summon window, where it lights the window's Summon, by the price that the player reads.
GALLERY(tutorial, summon_cost) {
    arrange(afterTheFourthMission);
    tap("btn_heroes");
    tap("button_summon");
}

// The titans' tour over the quests, where it lights the team level quests' Collect one by one; its mentor
// keeps clear of every row in view, as the tour's test checks.
ARRANGED_GALLERY(tutorial, titans_quests) {
    arrange([](sandbox::Call& call) {
        call.player.objectAt("tutorial").set(1, 21).set(2, 5).set(3, 5).set(4, 4).set(5, 1);
        for (int id : {101, 102, 103, 104})
            call.player.objectAt("questsDone").remove(id);
    });
    tap("btn_quests");
}

GALLERY(tutorial, reward) {
    Tutorial::bridge().showIntroReward(RewardData(Json::parse(R"({"consumable": {"16": 1}})")),
                                       Translate::translate("LIB_CONSUMABLE_DESC_ARTIFACT_KEY"),
                                       Translate::translate("LIB_MAIL_TYPE_FREEBIE_GROUP_TEXT"), true, [] {});
}

} // namespace
} // namespace velmora::test
