// Community pages: the links of the player's language, when they open, and the windows that show them.

#include "features/chat/model/chat_types.h"
#include "features/chat/ui/chat_popup.h"
#include "features/community/model/community.h"
#include "features/community/ui/drop_chances_popup.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/ui/description_popups.h"
#include "features/mail/model/player_mail.h"
#include "features/mail/ui/mail_popup.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/server/stash.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_manager.h"
#include "platform/application.h"
#include "sandbox/call.h"
#include "sandbox/mail.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

// Builds one link record; tests that show several buttons give another title to tell them apart.
Json link(const std::string& address, const std::string& title = "UI_COMMUNITY_LINK_FORUM") {
    return Json::object(
        {{"link", address},
         {"icon", Json::object({{"fileName", "dialog_basic"}, {"ident", "community_icon_forum"}})},
         {"title", title}});
}

// Puts the languages beside the link's own fields, so the alternative is itself a single link. The
// other form, with a list under "links", is used where a page needs several.
Json alternative(std::vector<std::string> languages, const std::string& address) {
    Json chosen = link(address);
    chosen.set("lang", Json(std::vector<Json>(languages.begin(), languages.end())));
    return chosen;
}

class CommunityTest : public GameTest {
protected:
    Community& community() const { return *core().community; }
    // Gives the addresses in the order the model holds them; a link's id is its address after
    // replacement, so this is what a tap would open.
    std::vector<std::string> addresses(const std::string& page) const {
        std::vector<std::string> found;
        for (const CommunityLink& each : community().getLinks(CommunityPage::valueOf(page)))
            found.push_back(each.id);
        return found;
    }
    /// Opens the mailbox and the newest letter of that type.
    void readLetter(std::string_view type) {
        // Windows left open by an earlier step are closed first, so callers need not do it and the
        // mailbox is the top window when it is cast below.
        GamePopupManager::closeAll();
        rest();
        tap("btn_mail");
        auto& mailbox = dynamic_cast<PlayerMailPopupMeditator&>(*topWindow()->popupMediator());
        for (const auto& row : mailbox.data()->items())
            if (row->mail()->type()->alias() == type) {
                // Takes the first row of the type and stops, so the listing's order decides which
                // of several letters is opened.
                mailbox.action_mailSelect(row);
                return rest();
            }
        // This ends only the helper, not the test that called it: the failure is recorded and the
        // caller's next checks still run.
        FAIL() << "no " << type << " letter is listed";
    }
    // Records addresses from this call on, so it must come before the first link that a test
    // opens.
    void watchBrowser() {
        Application::instance().signal_urlOpened.add(
            this, [this](const std::string& url) { opened.push_back(url); });
    }

    // Kept in order of opening and not cleared within a test, which is why later checks look at
    // the last entry only.
    std::vector<std::string> opened;
};

TEST_F(CommunityTest, APageTakesTheAlternativeOfTheLocaleElseTheLastDefault) {
    login();
    const struct {
        const char* name;
        Json alternatives;
        std::string locale;
        std::vector<std::string> expected;
    } cases[] = {
        {"named",
         Json::array({alternative({"default"}, "https://a"), alternative({"en", "de"}, "https://b")}),
         "de",
         {"https://b"}},
        {"fallback",
         Json::array({alternative({"default"}, "https://a"), alternative({"en", "de"}, "https://b")}),
         "fr",
         {"https://a"}},
        {"lastDefault",
         Json::array({alternative({"default"}, "https://a"), alternative({"default"}, "https://b")}),
         "fr",
         {"https://b"}},
        {"firstNamed",
         Json::array({alternative({"de"}, "https://a"), alternative({"de", "default"}, "https://b")}),
         "de",
         {"https://a"}},
        {"none", Json::array({alternative({"ru"}, "https://a")}), "de", {}},
    };
    for (const auto& [name, alternatives, locale, expected] : cases) {
        // The case's name is part of the page's, as in "test_named_de", so that no case reads the
        // links another one added.
        const std::string page = concat("test_", name, "_", locale);
        EXPECT_EQ(community().addPages(Json::object({{page, alternatives}}), locale),
                  std::vector<std::string>{page})
            << "every page is named back, linked or not";
        EXPECT_EQ(addresses(page), expected) << name;
    }
}

TEST_F(CommunityTest, AddressesAreReplacedOnceAndEqualOnesMakeOneButton) {
    login();
    // The sample rule "linkReplace" turns "{lang}" into "en".
    const Json links = Json::array({link("https://x/{lang}/a"), link("https://x/en/a"),
                                    link("https://x/{lang}/b/{lang}", "UI_COMMUNITY_LINK_VIDEO")});
    Json page = Json::array({Json::object({{"lang", Json::array({"default"})}, {"links", links}})});
    community().addPages(Json::object({{"replaced", page}}));
    EXPECT_EQ(addresses("replaced"), (std::vector<std::string>{"https://x/en/a", "https://x/en/b/{lang}"}));

    // A letter's pages are its own, under its id.
    EXPECT_EQ(community().addMailLink(Json::object({{"guide", page}}), 42),
              std::vector<std::string>{"mail_42_guide"});
    // Replacement and merging apply to a letter's pages too, so the same three links again make
    // two.
    EXPECT_EQ(addresses("mail_42_guide").size(), 2u);
}

TEST_F(CommunityTest, PagesOpenFromTheRulesTeamLevelAndOnlyWithLinks) {
    // Levels 9 and 10 stand on either side of the rule's threshold, so the check fails if the
    // limit moves by one either way.
    loginArranged(Profile::New, [](sandbox::Call& call) { call.player.set("level", 9); });
    EXPECT_FALSE(community().getAvailable(CommunityPage::ARENA_SECRETS_PAGE));
    arrange([](sandbox::Call& call) { call.player.set("level", 10); });
    EXPECT_TRUE(community().getAvailable(CommunityPage::ARENA_SECRETS_PAGE));
    EXPECT_FALSE(community().getAvailable(CommunityPage::OUTLAND_PRECEPTOR_PAGE))
        << "it has links only in German";
    // An unknown page name is answered with false and not with an error.
    EXPECT_FALSE(community().getAvailable(CommunityPage::valueOf("noSuchPage")));
}

TEST_F(CommunityTest, ALinkOpensItsAddressAndLogsTheClickUnderThePage) {
    login(Profile::Veteran);
    watchBrowser();
    const CommunityLink& first = community().getLinks(CommunityPage::ARENA_SECRETS_PAGE).front();
    const PopupStashEventParams source("arena");
    // Both calls open the address, but only the second names where the click came from, so two
    // openings are expected and one log entry.
    community().navigateToLink(first);
    community().navigateToLink(first, &source);
    EXPECT_EQ(opened, (std::vector<std::string>{first.id, first.id}));
    // Events are gathered and sent by period, so the clock must pass one whole period before the
    // calls can be looked through.
    wait(StashEventAggregator::PERIOD_MS);
    settle();
    // All the calls are joined into one text, so a second entry would be found even if it were
    // sent in another call.
    std::string sent;
    for (const Json& call : network().calls("stashClient"))
        sent += call.dump();
    const size_t logged = sent.find("arenaSecretsPageId");
    EXPECT_NE(logged, std::string::npos) << sent;
    EXPECT_EQ(sent.find("arenaSecretsPageId", logged + 1), std::string::npos)
        << "only the click with a source";
}

TEST_F(CommunityTest, TheDropChancesWindowShowsAPagesLinksOrNone) {
    login(Profile::Veteran);
    // No page is passed here, so the window has only its text; its height is kept to compare with
    // the same window with links.
    view().navigator->navigateTo(DropChancesPopup::WINDOW_NAME, {});
    rest();
    ASSERT_EQ(topWindowName(), DropChancesPopup::WINDOW_NAME);
    EXPECT_TRUE(showsText("Drop chances"));
    EXPECT_FALSE(isShown("link_button"));
    // The links' band goes with them, rather than stand empty under the text.
    const double alone = element("dialog_frame").getBounds(nullptr).height;

    GamePopupManager::closeAll();
    watchBrowser();
    view().navigator->navigateTo(DropChancesPopup::WINDOW_NAME, {}, CommunityPage::OUTLAND_SECRETS_PAGE);
    rest();
    // Buttons are counted from 0, so "#2" is the third.
    EXPECT_TRUE(isShown("link_button#2")) << "one button for each of the page's three links";
    EXPECT_GT(element("dialog_frame").getBounds(nullptr).height, alone + 40);
    tapText("Videos");
    EXPECT_EQ(opened, std::vector<std::string>{"https://video.velmora.example/outland"});
    tapBesideWindow();
    rest();
    EXPECT_NE(topWindowName(), DropChancesPopup::WINDOW_NAME);

    // The same window is now reached by taps from the town, which checks the page that the chest
    // passes to it.
    GamePopupManager::closeAll();
    rest();
    tap("button_chest");
    tap("button_chances");
    tapText("All the chances");
    EXPECT_EQ(opened.back(), "https://community.velmora.example/en/drop-chances")
        << "the town chest's way in";
}

TEST_F(CommunityTest, WindowsShowTheirPagesOnceThePlayerHasTheLevel) {
    login();
    // A new account's mailbox holds no arena place of its own.
    arrange([](sandbox::Call& call) {
        sandbox::postLetter(call, "arena", Json::parse(R"({"lastBest": 285, "best": 280})"),
                            Json::parse(R"({"starmoney": 40})"));
    });
    tap("btn_settings");
    tap("button_promo_codes");
    EXPECT_FALSE(showsText("Codes are given away on our community pages."));
    EXPECT_FALSE(isShown("link_button"));
    // The letter was posted below the level and is read again after it is reached, so the level
    // alone makes the difference between the two readings.
    readLetter("arena");
    EXPECT_FALSE(isShown("link_button"));

    // The level rises within the same session, so the windows must judge it when opened and not
    // once at login.
    arrange([](sandbox::Call& call) { call.player.set("level", 10); });
    watchBrowser();
    tap("btn_settings");
    tap("button_promo_codes");
    EXPECT_TRUE(showsText("Codes are given away on our community pages."));
    tapText("Community news");
    EXPECT_EQ(opened, std::vector<std::string>{"https://community.velmora.example/en/kelvaris"});

    GamePopupManager::closeAll();
    rest();
    tap("btn_heroes");
    EXPECT_TRUE(showsText("Guides"));
    EXPECT_TRUE(showsText("Videos"));

    readLetter("arena");
    EXPECT_TRUE(showsText("Arena tactics"));
    // This letter brings a page of its own, unlike the arena letter, which shows a page shared by
    // all players.
    readLetter("admin");
    tapText("Read more");
    EXPECT_EQ(opened.back(), "https://community.velmora.example/en/guides/newcomers")
        << "the letter's own page";
    expectModelMatchesFreshLogin();
}

TEST_F(CommunityTest, AHeroIsPresentedWithItsOwnPageAndTheServerChatWithTheForum) {
    login(Profile::Veteran);
    watchBrowser();
    // The order matters: hero 2, the one with links, comes last, and its window is left open for
    // the tap after the loop.
    for (const int hero : {1, 2}) {
        GamePopupManager::closeAll();
        view().navigator->navigateTo(HeroPresentationPopup::WINDOW_NAME, {},
                                     HeroPresentationPopup::Request{DataStorage::hero().getHeroById(hero)});
        rest();
        EXPECT_EQ(isShown("link_button"), hero == 2) << "the preceptor's page has links in German only";
    }
    tapText("Videos");
    EXPECT_EQ(opened, std::vector<std::string>{"https://video.velmora.example/heroes/wren"});

    GamePopupManager::closeAll();
    // The chat's type decides the page, so the window is opened on the server's chat to get the
    // forum link.
    view().navigator->navigateTo(ChatPopup::WINDOW_NAME, {}, ChatPopupData{chat_type::SERVER, {}});
    rest();
    tapText("Forum");
    EXPECT_EQ(opened.back(), "https://forum.velmora.example/en/servers");
}

} // namespace
} // namespace velmora::test
