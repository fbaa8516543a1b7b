// The mailbox: its model, the letters' wording, and the windows played by taps against the sandbox.

#include "base/game_timer.h"
#include "base/scheduler.h"
#include "features/arena/model/arena_description.h"
#include "features/arena/model/player_arena_data.h"
#include "features/clan/model/clan_commands.h"
#include "features/clan/model/clan_value_object.h"
#include "features/clan/model/player_clan.h"
#include "features/heroes/model/commands.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/player_hero_entry.h"
#include "features/mail/model/mail_commands.h"
#include "features/mail/model/mail_texts.h"
#include "features/mail/model/player_mail.h"
#include "features/mail/ui/mail_popup.h"
#include "features/profile/model/users_manager.h"
#include "game/config/config_manager.h"
#include "game/config/lib.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/data/item_storages.h"
#include "game/data/profile_storages.h"
#include "game/player/avatar_data.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/player/user_info.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/text/clip_label.h"
#include "sandbox/call.h"
#include "sandbox/mail.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

#include <algorithm>
#include <climits>

namespace velmora::test {
namespace {

// The id, the sender and the read mark are strings here, while ctime is a number. Sender 7 appears
// in no user list unless a test adds him, so a plain letter comes from an unknown sender, unread,
// with 10 gold.
Json letter(int id, std::string_view type, Json params = Json::object(), int64_t ctime = 100) {
    return Json::object({{"id", toText(id)},
                         {"type", type},
                         {"senderId", "7"},
                         {"message", ""},
                         {"reward", Json::object({{"gold", 10}})},
                         {"read", "0"},
                         {"params", std::move(params)},
                         {"ctime", ctime}});
}

// The users are keyed by id, beside the letters that name them by senderId. Left out, the list is
// empty, and every sender in the box is one the answer does not describe.
Json mailbox(std::vector<Json> letters, Json users = Json::object()) {
    return Json::object({{"letters", Json(letters)}, {"users", std::move(users)}});
}

// Tests of the mailbox's data without its window. Most feed records straight into init() and
// update(), so they choose exactly what an answer holds.
class MailModel : public GameTest {
protected:
    PlayerMailData& mail() const { return *player().mail; }
    // The letter must be in the mailbox, since the lookup's result is dereferenced unchecked. Each
    // call looks it up again, so after a replacement it gives the new letter and not the old one.
    PlayerMailEntry& only(int id) const { return *mail().getById(id); }
    // The entry is built for this one call with a blank user, so the wording is tested from the
    // record alone and the mailbox stays as it was.
    std::string title(const Json& record) const {
        return PlayerMailEntryTranslation::translateTitle(PlayerMailEntry(record, make<UserInfo>()));
    }
    std::string body(const Json& record) const {
        return PlayerMailEntryTranslation::translateText(PlayerMailEntry(record, make<UserInfo>()));
    }
    // The message goes through the sandbox server and reaches the client in its own time, so a
    // test has to wait for the effect before it checks the model.
    void pushLetter(const Json& body) {
        onServer([body](sandbox::Call& call) { call.push("newMail", body.clone()); });
    }
};

// init() takes its answer as the whole mailbox, whereas update() takes it as an addition: a letter
// already held keeps its state even if the answer has it as read, and a letter the answer lacks is
// not removed.
TEST_F(MailModel, UpdateOnlyAddsAndKeepsTheHeldLetters) {
    login();
    mail().init(mailbox({letter(1, "mass")}));
    Json readAgain = letter(1, "mass");
    readAgain.set("read", "1");
    int updates = 0;
    mail().signal_mailUpdated.add(this, [&] { ++updates; });

    // Letter 1 comes back marked as read and must stay unread in the model, while letter 2 is new.
    // Its parameters are an empty array instead of an object, a form that the entry has to turn
    // into an object.
    mail().update(mailbox({readAgain, letter(2, "tower", Json::array())}));
    // An empty mailbox is still an answer and raises the signal; the null value on the next line
    // is none and does not. Three calls therefore give two updates.
    mail().update(mailbox({}));
    mail().update(Json());

    EXPECT_EQ(updates, 2) << "an absent answer says nothing about the mailbox";
    EXPECT_EQ(mail().size(), 2u);
    EXPECT_FALSE(only(1).read());
    EXPECT_TRUE(only(2).params().isObject());
    EXPECT_TRUE(only(2).links().empty());
    // The same record that update() passed over is taken now, because init() starts the mailbox
    // afresh: letter 2 is gone and letter 1 is read.
    mail().init(mailbox({readAgain}));
    EXPECT_EQ(mail().size(), 1u);
    EXPECT_TRUE(only(1).read());
}

// Letters 1 and 2 come from sender 7, whom the user list does not describe, and letter 3 from
// sender 8, whom it does.
TEST_F(MailModel, UnknownSendersShareTheNamedFallback) {
    login();
    const Json known = Json::object({{"8", Json::object({{"id", "8"}, {"name", "Brannoc"}})}});
    Json fromKnown = letter(3, "dailyGift");
    fromKnown.set("senderId", "8");
    mail().init(mailbox({letter(1, "mass"), letter(2, "mass"), fromKnown}, known));
    // This compares the user objects themselves and not their names: both letters hold the one
    // shared fallback, so a change made to it would show in each of them.
    EXPECT_EQ(only(1).user(), only(2).user());
    EXPECT_EQ(only(1).user()->nickname(), "Velmora Council");
    // The game's own letters wear a crest that no player is offered, not a newcomer's first face.
    const PlayerAvatarDescription* crest = DataStorage::playerAvatar().getById(only(1).user()->avatarId());
    ASSERT_TRUE(crest);
    EXPECT_TRUE(crest->hidden);
    EXPECT_FALSE(player().avatarData->isAvailable(*crest));
    EXPECT_EQ(only(3).user()->nickname(), "Brannoc");
    EXPECT_EQ(PlayerMailEntryTranslation::translateText(only(3)),
              "Brannoc sends you a little energy for the road.");
}

// A letter of the player's own that the answer does not describe wears the shared sender: his rename must not
// rename the Council's letters with it.
TEST_F(MailModel, ARenameLeavesTheSharedSenderAsTheRuleNamesIt) {
    login();
    Json own = letter(2, "clanGift");
    own.set("senderId", player().id());
    mail().init(mailbox({letter(1, "mass"), own}));
    // The case depends on this sharing. If the player's own letter had a user object of its own,
    // the last expectation would hold whatever the rename did.
    ASSERT_EQ(only(2).user(), only(1).user());

    complete(core().users->service().setName("Dawnkeeper"));
    EXPECT_EQ(only(1).user()->nickname(), "Velmora Council");
}

// A serverMerge letter is unread too, but its type is ignored, so alone it must not raise the
// unread mark. Adding a letter of an ordinary type beside it does.
TEST_F(MailModel, UnreadMailLeavesOutTheIgnoredTypes) {
    login();
    mail().init(mailbox({letter(1, "serverMerge")}));
    EXPECT_FALSE(mail().hasUnreadMail());
    mail().update(mailbox({letter(2, "user")}));
    EXPECT_TRUE(mail().hasUnreadMail());
}

TEST_F(MailModel, APushForThePlayerReplacesTheLetterWithItsId) {
    login();
    mail().init(mailbox({letter(5, "mass")}));
    bool deleted = false;
    // The listener sits on the entry that is about to be replaced. A replacement is not a
    // deletion, so it must stay silent, or whoever shows that letter would take it for collected.
    only(5).signal_deleted.add(this, [&](PlayerMailEntry&) { deleted = true; });
    const Json user = Json::object({{"id", "9"}, {"name", "Ysolde"}});
    // The push without a user goes first. Once the second one has taken effect, the first has had
    // its turn as well, and the size of 1 shows that it was dropped and not merely late.
    pushLetter(Json::object({{"letter", letter(6, "mass")}}));
    pushLetter(Json::object({{"letter", letter(5, "tower")}, {"user", user}}));
    waitUntil([&] { return only(5).type() == MailType::TOWER; });
    EXPECT_EQ(mail().size(), 1u) << "a push without its sender is dropped";
    EXPECT_EQ(only(5).user()->nickname(), "Ysolde");
    EXPECT_FALSE(deleted);
}

// The signals run from the single to the whole: each letter's own deletion, then one for the list,
// then the general update.
TEST_F(MailModel, FarmLettersSignalsEachLetterThenTheWhole) {
    login();
    mail().init(mailbox({letter(1, "mass"), letter(2, "mass"), letter(3, "mass")}));
    std::vector<std::string> heard;
    // The order 3, 1, 2 differs from that of the ids, so the test can tell that the signals follow
    // the list handed in. The references also keep the entries alive once the mailbox has let them
    // go.
    MailLetters letters = {Ref<PlayerMailEntry>(&only(3)), Ref<PlayerMailEntry>(&only(1)),
                           Ref<PlayerMailEntry>(&only(2))};
    for (const auto& entry : letters)
        entry->signal_deleted.add(this, [&](PlayerMailEntry& gone) { heard.push_back(toText(gone.id())); });
    mail().signal_mailDeleted.add(
        this, [&](const MailLetters& gone) { heard.push_back(concat("all ", gone.size())); });
    mail().signal_mailUpdated.add(this, [&] { heard.push_back("updated"); });

    mail().farmLetters(letters);
    EXPECT_EQ(heard, (std::vector<std::string>{"3", "1", "2", "all 3", "updated"}));
    EXPECT_EQ(mail().size(), 0u);
}

// Each case gives a record with the title and the text expected from it. In the daily reward the
// smaller place number wins: with arena 5 and grand 3 the Grand Arena paid, with 5 and 7 the arena
// did. League numbers run the same way, so going from 3 to 2 is a rise. A titleIdent replaces the
// title of a mass letter but not that of an arenaTier letter, and a caret in a clan's title comes
// out as the look-alike character U+02C6.
TEST_F(MailModel, LettersAreWordedByTheirTypeAndParameters) {
    login();
    const struct {
        Json record;
        std::string title;
        std::string text;
    } cases[] = {
        {letter(1, "arena", Json::object({{"lastBest", 285}, {"best", 280}})),
         "A new best place in the arena",
         "You have climbed from place 285 to place 280 in the arena. Here is your reward for the best place "
         "you "
         "have reached."},
        {letter(2, "top", Json::object({{"arena", 5}, {"grand", 3}})), "Daily arena reward",
         "Today you ended at place 5 in the arena and at place 3 in the Grand Arena. The Grand Arena paid "
         "the "
         "better reward."},
        {letter(3, "top", Json::object({{"arena", 5}, {"grand", 7}})), "Daily arena reward",
         "Today you ended at place 5 in the arena and at place 7 in the Grand Arena. The arena paid the "
         "better "
         "reward."},
        {letter(4, "top", Json::object({{"arena", 5}})), "Daily arena reward",
         "Today you ended at place 5 in the arena. Here is your reward."},
        {letter(5, "clanWarPromote", Json::object({{"oldLeague", 3}, {"currentLeague", 2}})),
         "Your clan rises to the Silver League",
         "Your clan has been promoted. Up to 6 champions can fight for it now."},
        {letter(6, "clanWarPromote", Json::object({{"oldLeague", 2}, {"currentLeague", 3}})),
         "Your clan falls to the Bronze League",
         "Your clan has been moved down. Up to 5 champions can fight for it now."},
        {letter(7, "fireworksGift", Json::object({{"clanTitle", "Night Owls"}})), "Fireworks from Night Owls",
         "The clan Night Owls lit up the sky over the town, and sends you a share of the celebration."},
        {letter(8, "fireworksGift"), "Fireworks over the town",
         "Someone lit up the sky over the town, and left you a share of the celebration."},
        {letter(9, "arenaTier", Json::object({{"tier", 4}, {"titleIdent", "UI_DIALOG_MAIL_TITLE"}})),
         "Arena tier 4", "You have reached tier 4 of the arena."},
        {letter(
             10, "mass",
             Json::object({{"titleIdent", "UI_DIALOG_MAIL_TITLE"}, {"textIdent", "UI_DIALOG_MAIL_EMPTY"}})),
         "Mail", "No new letters. Rewards from the arena, your clan and events arrive here."},
        // Only the war between servers pays its days by letter, and a day's letter can come on a later day,
        // at the first call after the day's end.
        {letter(13, "clanWarDaily", Json::object({{"result", "win"}, {"isChampion", true}})),
         "A champion's victory",
         "Your clan won its day of the war between servers, and you fought as its champion."},
        {letter(14, "clanWarDaily", Json::object({{"result", "win"}, {"isChampion", false}})),
         "Victory in the war between servers", "Your clan won its day of the war between servers."},
        {letter(15, "clanWarDaily", Json::object({{"result", "lose"}, {"isChampion", true}})),
         "Defeat in the war between servers",
         "Your clan lost its day of the war between servers. The next day is another chance."},
        {letter(16, "clanWarDaily", Json::object({{"result", "draw"}, {"isChampion", false}})),
         "A draw in the war between servers", "Your clan's day of the war between servers ended in a draw."},
        // A clan's title is typed by its leader: its carets show as typed and colour nothing.
        {letter(17, "fireworksGift",
                Json::object({{"nickname", "Stormwarden"}, {"clanTitle", "^{255 0 0}^Red Owl"}})),
         "Fireworks from Stormwarden of \u02C6{255 0 0}\u02C6Red Owl",
         "Stormwarden of the clan \u02C6{255 0 0}\u02C6Red Owl lit up the sky over the town, and sends you a "
         "share of the celebration."},
        {letter(18, "raidComplete", Json::object({{"clanTitle", "^{sprite:gem}^Owls"}, {"stage", 1}})),
         "Raid stage complete", "The clan \u02C6{sprite:gem}\u02C6Owls has defeated Elder Gnarl."},
        {letter(11, "no such type"), "LIB_MAIL_TYPE_NO SUCH TYPE_DEFAULT_TITLE",
         "LIB_MAIL_TYPE_NO SUCH TYPE_DEFAULT_TEXT"},
    };
    // The record is printed on failure, since the line number alone would not tell one case from
    // another.
    for (const auto& [record, expectedTitle, expectedText] : cases) {
        EXPECT_EQ(title(record), expectedTitle) << record.dump();
        EXPECT_EQ(body(record), expectedText) << record.dump();
    }
    // Only the unknown type is without words, once for its title and once for its text. A third
    // error would mean that another case asked for a key that the locale lacks.
    EXPECT_EQ(takeErrors().size(), 2u) << "the unknown type's keys are missing from the locale";
    // The same letter is worded twice: first with its message alone, which becomes the text, then
    // with a text key added, which takes the message's place.
    Json withMessage = letter(12, "mass");
    withMessage.set("message", "Servers rest at dawn.");
    EXPECT_EQ(body(withMessage), "Servers rest at dawn.");
    withMessage.set("params", Json::object({{"textIdent", "UI_DIALOG_MAIL_READ"}}));
    EXPECT_EQ(body(withMessage), "Read") << "the text key wins over the message";
}

// Tests that play the mail window by taps. Its helpers read the rows through the window's
// mediator, so they work while the mailbox is the top window.
class MailJourney : public GameTest {
protected:
    // The cast to a reference throws when the top window is some other one, which is why the tests
    // check topWindowName() first. A test that expects another window to cover the mail keeps a
    // reference to the mediator instead.
    PlayerMailPopupMeditator& window() const {
        return dynamic_cast<PlayerMailPopupMeditator&>(*topWindow()->popupMediator());
    }
    bool lists(std::string_view type) const {
        const std::vector<std::string> types = rowTypes();
        return std::ranges::find(types, type) != types.end();
    }
    // The types come in the order of the rows, one entry for each letter, so a type that two
    // letters share appears twice.
    std::vector<std::string> rowTypes() const {
        std::vector<std::string> types;
        for (const auto& row : window().data()->items())
            types.push_back(row->mail()->type()->alias());
        return types;
    }
    /// Opens the newest listed letter of that type.
    void read(std::string_view type) {
        // The function returns with the tap, so the loop does not go on through rows that the tap
        // may have changed.
        for (const auto& row : window().data()->items())
            if (row->mail()->type()->alias() == type)
                return tap(concat("mail_", row->mail()->id(), "/button_read"));
        // FAIL() leaves this helper and not the test that called it, so the steps after it still
        // run and may fail in turn.
        FAIL() << "no " << type << " letter is listed";
    }
    // This counts what the server's record holds, including letters of the types that the window
    // leaves out.
    static int serverLetters(const Json& player) {
        return static_cast<int>(player["mail"]["letters"].size());
    }
};

// The Council's welcome links to a community page, which opens at the level of the rule "communityLinks": its
// text names that level, so that a newcomer is not sent to look for a guide that is not there yet.
TEST_F(MailJourney, TheCouncilsWelcomeNamesTheLevelAtWhichItsGuideOpens) {
    login(Profile::New);
    // The level comes from the same rule that the game reads, so the test follows a change of the
    // rule without an edit.
    const int opens = core().config->lib().getRule("communityLinks")["unlockCondition"]["amount"].asInt();
    // The newcomer has to be below that level; otherwise the first half would look for a hint that
    // the letter has no reason to give.
    ASSERT_GT(opens, player().teamLevel());
    tap("btn_mail");
    read("admin");
    EXPECT_TRUE(showsText(concat("From team level ", opens, " this letter links to the guide")));
    EXPECT_FALSE(showsText("Read more"));

    // Raising the level to exactly the rule's amount tests the boundary: the guide is open at that
    // level, not just above it. The letter is then opened again to be worded for the new level.
    arrange([&](sandbox::Call& call) { call.player.set("level", opens); });
    tap("btn_mail");
    read("admin");
    EXPECT_TRUE(showsText("Read more")) << "the guide's link";
}

TEST_F(MailJourney, LettersAreReadCollectedAndCollectedAll) {
    // The extra letter is of an ignored type and carries gold. It has to stay out of the list, out
    // of the collecting of all, and in the server's record up to the last check.
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        sandbox::postLetter(call, "serverMerge", Json::object(), Json::object({{"gold", 1000}}));
    });
    tap("btn_mail");
    ASSERT_EQ(topWindowName(), "mail");
    const auto& rows = window().data()->items();
    // Starting at 1 gives each row a neighbour above it. The newest comes first, and letters of
    // the same second may stand in either order.
    for (size_t row = 1; row < rows.size(); ++row)
        EXPECT_GE(rows[row - 1]->mail()->ctime(), rows[row]->mail()->ctime());
    EXPECT_FALSE(lists("serverMerge"));
    EXPECT_TRUE(showsText("Ashen Wren")) << "a letter from a player names him";

    const int starmoney = player().starmoney();
    read("arena");
    EXPECT_TRUE(showsText("You have climbed from place 24 to place 21 in the arena. Here is your reward for "
                          "the best place you have reached."));
    EXPECT_TRUE(showsText("Arena tactics")) << "the arena's community links";
    // The opened letter and the mailbox both name their button button_farm_all, so what a tap does
    // depends on the window on top. In the letter it reads "Collect" until the reward is taken,
    // then "OK", which closes the letter.
    EXPECT_EQ(text("button_farm_all"), "Collect");
    tap("button_farm_all");
    EXPECT_EQ(player().starmoney(), starmoney + 40);
    EXPECT_EQ(text("button_farm_all"), "OK");
    tap("button_farm_all");
    ASSERT_EQ(topWindowName(), "mail");
    EXPECT_FALSE(lists("arena"));

    // The mailbox is on top again, so this tap collects all that may be taken together and shows
    // the rewards in one window.
    tap("button_farm_all");
    EXPECT_EQ(topWindowName(), "MultiRewardGroupedPopup");
    GamePopupManager::closeAll();
    rest();
    tap("btn_mail");
    // A promotion's gift and the Council's own letters, whose news would go unread, are read one by one.
    std::vector<std::string> left = rowTypes();
    // The letters left are compared as a set of types, so their order in the window does not
    // matter here.
    std::ranges::sort(left);
    EXPECT_EQ(left, (std::vector<std::string>{"admin", "mass", "promoteGift"}));
    // With none left but letters to be read one by one, the button has no work and is hidden.
    EXPECT_FALSE(isShown("button_farm_all"));
    // A few letters leave no empty box under them: the window shortens with each letter gone.
    double height = topWindow()->height();
    // Each letter takes two taps, one to collect and one to close. The height is stored anew after
    // each, so every single removal has to shorten the window, not just the three together.
    for (const char* type : {"promoteGift", "admin", "mass"}) {
        read(type);
        tap("button_farm_all");
        tap("button_farm_all");
        EXPECT_LT(topWindow()->height(), height) << type;
        height = topWindow()->height();
    }
    EXPECT_TRUE(showsText("No new letters. Rewards from the arena, your clan and events arrive here."));
    EXPECT_LT(element("list_clip").height(), 200) << "the empty list is as tall as its words";
    // The letter left is the serverMerge one posted at the start: hidden from the list, it was not
    // collected with the others either.
    EXPECT_EQ(serverLetters(serverPlayer()), 1) << "the ignored letter stays";
    expectModelMatchesFreshLogin();
}

// A game that stutters lets two taps land in one frame, before the first collect has left or locked the
// screen: the letters are collected once, with no error.
TEST_F(MailJourney, CollectAllTappedTwiceInOneFrameCollectsOnce) {
    // Both taps reach the button before the client has drawn or answered anything, so the second
    // must be refused by the state that the first one set.
    login(Profile::Veteran);
    tap("btn_mail");
    const int starmoney = player().starmoney();
    tapTwiceInOneFrame("button_farm_all");
    // The count of requests is the real proof: a second request that the server turned down would
    // leave the same starmoney behind.
    EXPECT_EQ(network().calls("mailFarm").size(), 1u);
    EXPECT_EQ(topWindowName(), "MultiRewardGroupedPopup");
    // The gain depends on which letters the sample profile holds, so the test asks for a rise and
    // not for a sum.
    EXPECT_GT(player().starmoney(), starmoney);
    EXPECT_TRUE(takeErrors().empty());
    expectModelMatchesFreshLogin();
}

// Collecting all lists what came: a letter that brought nothing is collected with the rest but has no row.
TEST_F(MailJourney, CollectingAllListsOnlyTheLettersThatBroughtSomething) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        // The sample letters are cleared first, so the two posted here are all there is to collect
        // and the row numbers below are known.
        call.player["mail"].set("letters", Json::object());
        sandbox::postLetter(call, "gameUpdate", Json::object(), Json::object());
        sandbox::postLetter(call, "arena", Json::object(), Json::object({{"gold", 1000}}));
    });
    tap("btn_mail");
    tap("button_farm_all");
    rest();
    ASSERT_EQ(topWindowName(), "MultiRewardGroupedPopup");
    // Captions are numbered by row from 0. The gameUpdate letter brought nothing, so the arena
    // letter takes row 0 and there is no row 1.
    EXPECT_EQ(text("tf_caption#0"), "A new best place in the arena");
    EXPECT_FALSE(isShown("tf_caption#1"));
    EXPECT_FALSE(showsText("Nothing this time"));
    EXPECT_EQ(serverLetters(serverPlayer()), 0) << "both letters are collected";
}

// A letter with nothing to read is collected by a tap on its row; two taps in one frame collect it once, with
// no error for the second.
TEST_F(MailJourney, ARowWithNothingToReadTappedTwiceInOneFrameCollectsOnce) {
    login(Profile::Veteran);
    std::string id;
    // The server gives the letter its id when it is posted. The id is carried out of the call
    // because the row's button is named by it.
    arrange([&id](sandbox::Call& call) {
        id = sandbox::postLetter(call, "gameUpdate", Json::object(), Json::object({{"starmoney", 10}}))["id"]
                 .asString();
    });
    tap("btn_mail");
    const int starmoney = player().starmoney();
    tapTwiceInOneFrame(concat("mail_", id, "/button_read"));
    EXPECT_EQ(network().calls("mailFarm").size(), 1u);
    // Exactly 10 and not merely more: a reward paid twice would give 20.
    EXPECT_EQ(player().starmoney(), starmoney + 10);
    EXPECT_TRUE(takeErrors().empty());
    expectModelMatchesFreshLogin();
}

// The player has no room for the letter's gold: he is told so, the letter stays, and he may collect it again
// once he has spent some.
TEST_F(MailJourney, ALetterWhoseRewardHasNoRoomStaysToBeCollectedAgain) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        sandbox::postLetter(call, "mass", Json::object(), Json::object({{"gold", 1000}}));
        // At the largest int even one more piece of gold has no room, so the letter's 1000 cannot
        // be paid.
        call.player.set("gold", INT_MAX);
    });
    tap("btn_mail");
    read("mass");
    tap("button_farm_all");
    EXPECT_EQ(topWindowName(), "message_popup");
    tap("button_ok");
    // The button still reads "Collect" and not "OK", so the failed attempt has not marked the
    // letter as collected.
    EXPECT_EQ(text("button_farm_all"), "Collect");

    arrange([](sandbox::Call& call) { call.player.set("gold", 0); });
    tap("btn_mail");
    read("mass");
    tap("button_farm_all");
    // Starting from 0, the exact 1000 shows that the refused attempt paid nothing and the second
    // one paid once.
    EXPECT_EQ(player().gold(), 1000);
    expectModelMatchesFreshLogin();
}

// What the letters say of the veteran agrees with his arenas, his clan and his heroes: no place is better
// than his best, his clan's raid is his clan's, and a hero's new colour is the one he wears.
TEST_F(MailJourney, TheVeteransLettersAgreeWithHisPlacesAndHisClan) {
    // The letters are compared with the server's own record of the player, inside one call, so
    // both sides belong to the same moment.
    login(Profile::Veteran);
    const std::string clan = player().clan->clan()->title();
    onServer([&](sandbox::Call& call) {
        const int best = call.player["arena"]["best"].asInt();
        const int grandBest = call.player["grand"]["best"].asInt();
        for (const Json& letter : call.player["mail"]["letters"].items()) {
            const Json params = letter["params"];
            if (letter["type"] == "arena")
                EXPECT_EQ(params["best"].asInt(), best);
            if (letter["type"] == "raidComplete")
                EXPECT_EQ(params["clanTitle"].asString(), clan);
            if (letter["type"] == "promoteGift")
                EXPECT_EQ(params["toColor"], call.player["heroes"][params["hero"].asString()]["color"]);
            if (letter["type"] == "top") {
                // A smaller number is a better place, so a daily place must be at or above the
                // best one in number: with a best of 21, a letter may say 21 or 24 but not 20.
                EXPECT_GE(params["arena"].asInt(), best);
                // Not every daily letter names a grand place. One that does not falls back on the
                // best place itself and passes.
                EXPECT_GE(params["grand"].asInt(grandBest), grandBest);
            }
        }
    });
}

// A letter is dated no earlier than the account's making, and the list keeps the order in which they came.
class MailDates : public MailJourney, public testing::WithParamInterface<std::pair<Profile, const char*>> {};

// The dates are bounded on both sides, by the account's making and by the present. The window is
// then opened to check that the newest letter stands first.
TEST_P(MailDates, NoLetterIsOlderThanTheAccount) {
    const auto [profile, newest] = GetParam();
    login(profile);
    onServer([](sandbox::Call& call) {
        const int64_t registered = call.player["registrationTime"].asInt64();
        // A registration time of zero would let any date pass the loop below.
        ASSERT_GT(registered, 0);
        for (const Json& letter : call.player["mail"]["letters"].items()) {
            EXPECT_GE(letter["ctime"].asInt64(), registered) << letter["type"].asString();
            EXPECT_LE(letter["ctime"].asInt64(), call.now);
        }
    });
    tap("btn_mail");
    ASSERT_EQ(topWindowName(), "mail");
    ASSERT_FALSE(window().data()->items().empty());
    EXPECT_EQ(window().data()->items().front()->mail()->type()->alias(), newest);
}

// Each profile is paired with the type of its newest letter, which the list must show on top.
INSTANTIATE_TEST_SUITE_P(Profiles, MailDates,
                         testing::Values(std::pair{Profile::New, "fireworksGift"},
                                         std::pair{Profile::Veteran, "arena"}));

// Every letter of both sample profiles reads as words, listed and opened: no key, and no placeholder that its
// parameters left unfilled.
class MailWording : public MailJourney, public testing::WithParamInterface<Profile> {};

// The words on the screen are checked first, then each row's title and text straight from the
// translation, which covers the opened letters without a tap on each. unfilledPartOf() gives an
// empty string when nothing is left unfilled.
TEST_P(MailWording, EveryLetterReadsWithoutAKeyOrAPlaceholder) {
    login(GetParam());
    tap("btn_mail");
    for (const std::string& words : texts())
        EXPECT_EQ(unfilledPartOf(words), "") << words;
    const auto& rows = window().data()->items();
    // A list that came out empty or nearly so would pass the loop without testing anything.
    ASSERT_GT(rows.size(), 3u);
    for (const auto& row : rows) {
        const PlayerMailEntry& letter = *row->mail();
        for (const std::string& words : {PlayerMailEntryTranslation::translateTitle(letter),
                                         PlayerMailEntryTranslation::translateText(letter)})
            EXPECT_EQ(unfilledPartOf(words), "") << letter.type()->alias() << ": " << words;
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, MailWording, testing::Values(Profile::New, Profile::Veteran));

// A sample letter of a type that the window hides would keep its reward out of the player's reach for good,
// so the window lists every letter that the sandbox keeps for either profile.
class MailSample : public MailJourney, public testing::WithParamInterface<Profile> {};

// The window's rows are compared with the server's record, so a hidden type shows up as one
// missing from the list.
TEST_P(MailSample, EveryLetterThatTheSandboxKeepsIsListed) {
    login(GetParam());
    tap("btn_mail");
    ASSERT_EQ(topWindowName(), "mail");
    std::vector<std::string> listed = rowTypes();
    std::vector<std::string> kept;
    for (const Json& letter : serverPlayer()["mail"]["letters"].items())
        kept.push_back(letter["type"].asString());
    // Sorting takes the order out of the comparison but keeps the repeats: two letters of a type
    // on the server need two rows in the window.
    std::ranges::sort(listed);
    std::ranges::sort(kept);
    EXPECT_EQ(listed, kept);
}

INSTANTIATE_TEST_SUITE_P(Profiles, MailSample, testing::Values(Profile::New, Profile::Veteran));

// Back after weeks away, a player finds the letter of the league's day that he left on; it names the league
// in its title, as the arena's daily letters beside it name theirs, not as the Council's news.
TEST_F(MailJourney, AReturningPlayersLeagueDaysAreTitledAsTheLeagues) {
    // The option is set before the login, because the login already brings the mailbox that it
    // shapes.
    server().options().returning = true;
    login(Profile::Veteran);
    int days = 0;
    for (const Json& kept : serverPlayer()["mail"]["letters"].items()) {
        // The letter is looked up in the client's model by the server's id, so a letter that the
        // client had dropped would end the test here.
        const PlayerMailEntry& letter = *player().mail->getById(kept["id"].asInt());
        // The league's letters are picked by how their text begins, which leaves the title free to
        // be checked on its own.
        if (!PlayerMailEntryTranslation::translateText(letter).starts_with("Your day in the leagues"))
            continue;
        ++days;
        EXPECT_EQ(PlayerMailEntryTranslation::translateTitle(letter), "Daily league reward");
    }
    EXPECT_EQ(days, 1) << "the day he left, the last that he fought in";
}

// The fireworks letter shows that the mailbox did load, so the missing tower letter means that
// there is none and not that the list was empty.
TEST_F(MailJourney, ANewAccountHasNoRewardOfAFeatureStillLocked) {
    login();
    tap("btn_mail");
    ASSERT_EQ(topWindowName(), "mail");
    EXPECT_TRUE(lists("fireworksGift"));
    EXPECT_FALSE(lists("tower")) << "the tower opens far above the first level";
}

// A row's caption takes the row's width up to its tiles, so a caption that fits there keeps to one line.
TEST_F(MailJourney, TheRewardsOfCollectingAllHaveCaptionsOfOneLine) {
    login();
    tap("btn_mail");
    tap("button_farm_all");
    tap("button_farm");
    rest();
    ASSERT_TRUE(showsText("Fireworks over the town"));
    // The rows are numbered without gaps, so the loop ends at the first number not shown. The
    // check above makes sure that there is something to measure.
    for (int row = 0; isShown(concat("tf_caption#", row)); ++row) {
        const ClipLabel& caption = bound<ClipLabel>(concat("tf_caption#", row));
        // One line of text is lower than one and a half times its font size, and two lines are
        // higher: at size 20 the limit is 30, while two lines take at least 40.
        EXPECT_LT(caption.textSize().y, 1.5 * caption.textFormat().size) << caption.text();
    }
}

TEST_F(MailJourney, APromotionBringsAGiftLetterByPush) {
    loginArranged(Profile::New, [](sandbox::Call& call) {
        // All six slots of hero 2 are filled beforehand, so that the promotion below can go
        // through.
        Json slots = Json::object();
        for (int slot = 0; slot < 6; ++slot)
            slots.set(toText(slot), 0);
        call.player["heroes"]["2"].set("slots", slots);
    });
    GamePopupManager::closeAll();
    rest();
    tap("btn_mail");
    ASSERT_EQ(topWindowName(), "mail");
    // The reference is kept because the promotion puts another window over the mail, and window()
    // would then cast the wrong mediator.
    const Ref<PlayerMailPopupMeditator> mailbox(&window());
    const int before = mailbox->data()->length();
    PlayerHeroEntry& hero = *player().heroes->getById(2);
    // The colour is read before the promotion changes it; both the letter's parameter and the size
    // of its reward are worked out from it.
    const int color = hero.color()->color->id;
    complete(core().commandManager->hero->heroPromote(hero));
    // The letter comes by push and not with the answer to the command, so the command's completion
    // does not mean that it has arrived.
    waitUntil([&] { return mailbox->data()->length() == before + 1; });
    // The hero's new colour is shown over the mail first.
    ASSERT_EQ(topWindowName(), "hero_color_up");
    pressBack();
    rest();
    ASSERT_EQ(topWindowName(), "mail");
    // The newest letter stands first, so the one just pushed is at the front.
    const Ref<PlayerMailEntry> gift = mailbox->data()->items().front()->mail();
    EXPECT_EQ(gift->type(), MailType::PROMOTE_GIFT);
    EXPECT_EQ(gift->params()["toColor"].asInt(), color + 1);

    const int gold = player().gold();
    tap(concat("mail_", gift->id(), "/button_read"));
    EXPECT_EQ(topWindowName(), "mail_message");
    tap("button_farm_all");
    // The reward grows with the new colour, at 1000 gold for each step: a hero going from colour 1
    // to 2 brings 2000.
    EXPECT_EQ(player().gold(), gold + 1000 * (color + 1));
    expectModelMatchesFreshLogin();
}

// The leader gives to himself and to one other member, which lets the test follow one gift through
// the window and the other in the server's record.
TEST_F(MailJourney, AClanGiftIsALetterFromTheLeaderWithTheRuleReward) {
    login(Profile::Veteran);
    tap("btn_mail");
    ASSERT_EQ(topWindowName(), "mail");
    const Ref<PlayerMailPopupMeditator> mailbox(&window());
    const int before = mailbox->data()->length();
    std::string member;
    // Any member but the player will do; the loop keeps the last one it finds.
    for (const auto& entry : player().clan->clan()->members())
        if (entry->id() != player().id())
            member = entry->id();
    // The command takes the list of receivers, and each gets a letter of his own. The open mailbox
    // grows by one, since the other letter goes to the member.
    complete(core().commandManager->clan->clanSendGifts({player().id(), member}));
    waitUntil([&] { return mailbox->data()->length() == before + 1; });
    const Ref<PlayerMailEntry> gift = mailbox->data()->items().front()->mail();
    ASSERT_EQ(gift->type(), MailType::CLAN_GIFT);
    EXPECT_EQ(gift->user()->nickname(), player().nickname());
    EXPECT_TRUE(showsText(player().nickname()));

    const int gold = player().gold();
    // The count is taken before collecting, so the gift's two items are measured as a gain
    // whatever the profile already held.
    const ConsumableDescription* stone = DataStorage::consumable().getById(6);
    const int stones = player().inventory->getItemCount(stone);
    tap(concat("mail_", gift->id(), "/button_read"));
    EXPECT_TRUE(showsText("A clan gift"));
    tap("button_farm_all");
    EXPECT_EQ(player().gold(), gold + 20000);
    EXPECT_EQ(player().inventory->getItemCount(stone), stones + 2);
    // The member is not the logged-in player, so his letter is read from his own document on the
    // server. It must name the leader as the sender, not the member himself.
    onServer([&](sandbox::Call& call) {
        const Json letters = call.document("user", member)["mail"]["letters"];
        ASSERT_EQ(letters.size(), 1u) << "the member's own letter";
        EXPECT_EQ(letters.items().front()["senderId"].asString(), player().id());
    });
    expectModelMatchesFreshLogin();
}

// The clan gift that the leader sends himself names him as he is after a rename: in the open mailbox, and in
// the mailbox that the next start brings.
TEST_F(MailJourney, TheLeadersGiftToHimselfFollowsHisRename) {
    login(Profile::Veteran);
    complete(core().commandManager->clan->clanSendGifts({player().id()}));
    tap("btn_mail");
    ASSERT_EQ(topWindowName(), "mail");
    // The rows are walked anew on each call, so the same helper serves the open window and the one
    // opened after the restart. The last return names std::string because the returns of a lambda
    // without a declared type must all agree.
    const auto giftSender = [this] {
        for (const auto& row : window().data()->items())
            if (row->mail()->type() == MailType::CLAN_GIFT)
                return row->mail()->user()->nickname();
        return std::string("no gift");
    };
    // The old name is checked first, so the later one can be put down to the rename.
    ASSERT_EQ(giftSender(), "Stormwarden");
    complete(core().users->service().setName("Dawnkeeper"));
    rest();
    EXPECT_EQ(giftSender(), "Dawnkeeper");
    EXPECT_TRUE(showsText("Dawnkeeper"));
    // Up to here the client may have changed its own copy of the name. After the restart the
    // mailbox comes from the server again, which must know the new name too.
    restart();
    tap("btn_mail");
    EXPECT_EQ(giftSender(), "Dawnkeeper") << "the server's mailbox";
}

TEST_F(MailJourney, TheDayEndBringsTheOpenMailboxTheArenaRewardOfTheBetterPlace) {
    login(Profile::Veteran);
    tap("btn_mail");
    ASSERT_EQ(topWindowName(), "mail");
    const Ref<PlayerMailPopupMeditator> mailbox(&window());
    const auto daily = [&] { return std::ranges::count(rowTypes(), "top"); };
    const auto before = daily();

    // The clock is moved to just past the day's end, then the client runs for a little over a
    // second and settles, so that the new letter can reach the window without a reopening.
    skipToServerTime(GameTimer::instance().nextDayTimestamp() + 5);
    wait(1100);
    settle();
    rest();
    ASSERT_EQ(topWindowName(), "mail");
    ASSERT_EQ(daily(), before + 1) << "the open window shows the new letter";
    Ref<PlayerMailEntry> letter;
    // The list runs from the newest, so the first daily letter met is the new one; the check for
    // an empty reference keeps an older one from replacing it.
    for (const auto& row : mailbox->data()->items())
        if (row->mail()->type() == MailType::TOP && !letter)
            letter = row->mail();
    // A date within the last minute rules out a daily letter that the sample profile already had.
    ASSERT_GT(letter->ctime(), serverNow() - 60) << "the newest is today's";
    const int place = player().arena->getPlace();
    const int grand = player().grand->getPlace();
    EXPECT_EQ(letter->params()["arena"], place);
    EXPECT_EQ(letter->params()["grand"], grand);
    // The better place has the smaller number, hence std::min: at places 21 and 30 the reward is
    // that of place 21. Both places are looked up in the same table of rewards.
    const RewardData& expected =
        DataStorage::arena().getRewardByPlace(std::min(place, grand)).arenaDailyReward;
    ASSERT_TRUE(letter->reward());
    // The rewards are compared as text, so each part of them has to agree and not just the
    // starmoney counted below.
    EXPECT_EQ(letter->reward()->toString(), expected.toString());

    const int gems = player().starmoney();
    tap(concat("mail_", letter->id(), "/button_read"));
    EXPECT_TRUE(showsText(concat("Today you ended at place ", place, " in the arena and at place ", grand,
                                 " in the Grand Arena.")));
    tap("button_farm_all");
    EXPECT_EQ(player().starmoney(), gems + expected.starmoney);
    expectModelMatchesFreshLogin();
}

// Letters come whether or not the player plays: one away for days finds the reward of each day, the missed
// ones dated by their ends, and can collect them all.
TEST_F(MailJourney, APlayerAwayForDaysFindsTheArenaRewardOfEachDay) {
    login(Profile::Veteran);
    // The dates are read from the server's record and sorted from the oldest, so the letters that
    // were there before come first and the new ones start at index before.
    const auto dailyTimes = [this] {
        std::vector<int64_t> times;
        for (const Json& letter : serverPlayer()["mail"]["letters"].items())
            if (letter["type"] == "top")
                times.push_back(letter["ctime"].asInt64());
        std::ranges::sort(times);
        return times;
    };
    const size_t before = dailyTimes().size();
    const int64_t firstEnd = GameTimer::instance().nextDayTimestamp();

    constexpr int DAYS = 3;
    // sleepFor() takes milliseconds and ONE_DAY is in seconds. Widening before the multiplication
    // keeps the product in 64 bits, whatever number of days the constant is given.
    sleepFor(int64_t{DAYS} * GameTimer::ONE_DAY * 1000);
    restart();
    settle();
    const std::vector<int64_t> times = dailyTimes();
    ASSERT_EQ(times.size(), before + DAYS);
    // The first two of the three letters belong to days that passed unseen and must carry the
    // exact end of their day: the first end, then one day later.
    for (int day = 0; day + 1 < DAYS; ++day)
        EXPECT_EQ(times[before + day], firstEnd + day * sandbox::DAY) << day;
    // The last letter has just a lower bound, the third day's end, as it is written when that turn
    // of the day is handled.
    EXPECT_GE(times.back(), firstEnd + (DAYS - 1) * sandbox::DAY) << "the last as the day turns";

    const int place = player().arena->getPlace();
    const int grand = player().grand->getPlace();
    const int gems = player().starmoney();
    GamePopupManager::closeAll();
    tap("btn_mail");
    tap("button_farm_all");
    const RewardData& daily = DataStorage::arena().getRewardByPlace(std::min(place, grand)).arenaDailyReward;
    // The sum is a lower bound, because collecting all also takes the other letters that the
    // profile held before.
    EXPECT_GE(player().starmoney(), gems + DAYS * daily.starmoney);
    expectModelMatchesFreshLogin();
}

// The rules windows pay a player who stands in the grand arena alone by his grand place; the letter "top"
// speaks of an arena place, so his reward comes in words of its own.
TEST_F(MailJourney, APlayerInTheGrandArenaAloneHasTheRewardOfHisGrandPlace) {
    // Taking the player's id off the arena ladder leaves him with a grand place alone, a state
    // that the sample profile does not have.
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        Json ladder = call.document("arena", "ladder");
        std::vector<std::string> ids = ladder["arena"].asStrings();
        std::erase(ids, call.userId());
        ladder.set("arena", ids);
    });
    const int grand = player().grand->getPlace();
    tap("btn_mail");
    ASSERT_EQ(topWindowName(), "mail");
    const Ref<PlayerMailPopupMeditator> mailbox(&window());
    const auto daily = std::ranges::count(rowTypes(), "top");
    const std::string words = concat("Today you ended at place ", grand, " in the Grand Arena.");
    // These letters are picked by how their message begins, since they do not come under the type
    // "top" whose number is compared below.
    const auto grandLetters = [&] {
        std::vector<std::string> ids;
        for (const Json& letter : serverPlayer()["mail"]["letters"].items())
            if (letter["message"].asString().starts_with(words))
                ids.push_back(letter["id"].asString());
        return ids;
    };
    // With none at the start, a letter found later can come from this day's end alone.
    ASSERT_TRUE(grandLetters().empty());

    skipToServerTime(GameTimer::instance().nextDayTimestamp() + 5);
    wait(1100);
    settle();
    rest();
    ASSERT_EQ(topWindowName(), "mail");
    EXPECT_EQ(std::ranges::count(rowTypes(), "top"), daily) << "no letter of an arena place he does not hold";
    const std::vector<std::string> letters = grandLetters();
    ASSERT_EQ(letters.size(), 1u);
    // The grand place is looked up in the arena's own table of rewards, with no second place to
    // weigh against it.
    const RewardData& expected = DataStorage::arena().getRewardByPlace(grand).arenaDailyReward;
    // An empty reward would make the last comparison of starmoney hold even if nothing had been
    // paid.
    ASSERT_GT(expected.starmoney, 0);
    tap(concat("mail_", letters[0], "/button_read"));
    EXPECT_TRUE(showsText(words));
    const int gems = player().starmoney();
    tap("button_farm_all");
    EXPECT_EQ(player().starmoney(), gems + expected.starmoney);
    expectModelMatchesFreshLogin();
}

// The day turns just as in the tests above, but for a new account that holds no arena place, so
// there is nothing to be paid and no daily letter may come.
TEST_F(MailJourney, NoArenaRewardComesBeforeThePlayerStandsInTheArena) {
    login();
    skipToServerTime(GameTimer::instance().nextDayTimestamp() + 5);
    wait(1100);
    settle();
    tap("btn_mail");
    ASSERT_EQ(topWindowName(), "mail");
    EXPECT_FALSE(lists("top"));
}

} // namespace
} // namespace velmora::test
