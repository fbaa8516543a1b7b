// The gifts window's lists: their order, their pages, and which gifts can be answered.

#include "features/new_year/model/new_year_data.h"
#include "features/new_year/new_year_season.h"
#include "features/new_year/ui/gifts_popup.h"
#include "game/ui/game_view.h"
#include "game/ui/tooltips/tooltip.h"
#include "sandbox/clans.h"
#include "support/client/player_driver.h"

namespace velmora::test {

namespace {

// Tests the received side of the season's gifts window on a running client. Most tests log in
// first, because arranged gifts go to the call's user, then write gift documents on the server,
// open the Received tab and read titles, arrows and tooltips off the screen. The ordering test
// needs no window and sorts plain gift records. The veteran of the season's login already holds
// gifts, so counts include them, and the test of the empty tab logs in with a new profile.
class NewYearGiftLists : public GameTest {
protected:
    void loginInTheSeason() { test::loginInTheSeason(*this, 0); }
    /// Gifts to the player from that sender, opened or not, an hour apart.
    void arrangeGifts(int count, const std::string& from, bool opened) {
        onServer([=](sandbox::Call& call) {
            for (int n = 0; n < count; ++n) {
                const int id = call.nextId("nyGift");
                // The first gift is ten hours old and the seventh, with n at 6, sixteen.
                call.document("nyGift", std::to_string(id))
                    .set("id", id)
                    .set("libId", 1)
                    .set("ctime", call.now - 3600 * (n + 10))
                    .set("from", from)
                    .set("to", call.userId())
                    .set("opened", opened ? 1 : 0)
                    .set("reward", Json::object({{"gold", 100}}));
            }
        });
    }
    void openReceived() {
        view().navigator->navigateTo(NYGiftsPopupMediator::WINDOW_NAME, {});
        rest();
        tapText("Received");
        rest();
    }
    // Finds answer areas by the end of their path, and counts only those shown at the moment.
    static size_t shownAnswers() {
        size_t shown = 0;
        for (DisplayObject* object : shownObjects(element("list_container")))
            shown += pathOf(*object).ends_with("info_content") ? 1 : 0;
        return shown;
    }
};

TEST_F(NewYearGiftLists, ReceivedGiftsComeUnopenedThenUnansweredThenNewestFirst) {
    const auto gift = [](int id, bool opened, int reply, double ctime) {
        return make<NewYearGiftData>(Json::object(
            {{"id", id}, {"opened", opened ? 1 : 0}, {"replayGiftId", reply}, {"ctime", ctime}}));
    };
    // Gift 2 is newer than gift 3 (300 against 200) yet goes last because it has a reply. Gift 1
    // is the oldest but precedes both because it is unopened. Age decides only between 4 and 1.
    std::vector<Ref<NewYearGiftData>> gifts{gift(1, false, 0, 100), gift(2, true, 9, 300),
                                            gift(3, true, 0, 200), gift(4, false, 0, 400)};
    sortReceivedGifts(gifts);
    std::vector<int> order;
    for (const Ref<NewYearGiftData>& entry : gifts)
        order.push_back(entry->id);
    EXPECT_EQ(order, (std::vector<int>{4, 1, 3, 2}));
}

TEST_F(NewYearGiftLists, TenGiftsTurnInPagesOfFourWithArrowsAtTheRightEnds) {
    loginInTheSeason();
    // The veteran has three already.
    arrangeGifts(7, "-1", false);
    openReceived();
    EXPECT_EQ(text("tf_title"), "Presents received: 1 - 4 / 10");
    EXPECT_FALSE(isShown("arrow_left"));
    EXPECT_TRUE(isShown("arrow_right"));
    tap("arrow_right");
    // Waiting for the new title keeps the next tap from coming before the page has turned.
    waitUntil([] { return text("tf_title") == "Presents received: 5 - 8 / 10"; });
    tap("arrow_right");
    waitUntil([] { return text("tf_title") == "Presents received: 9 - 10 / 10"; });
    EXPECT_TRUE(isShown("arrow_left"));
    EXPECT_FALSE(isShown("arrow_right"));
}

TEST_F(NewYearGiftLists, OnlyAnOpenedUnansweredGiftOfAKnownPlayerCanBeAnswered) {
    loginInTheSeason();
    // Both arranged gifts are already opened and differ only in their sender, so it is the sender
    // that withholds the answer.
    arrangeGifts(1, "-1", true);
    arrangeGifts(1, "999999", true);
    openReceived();
    EXPECT_EQ(shownAnswers(), 0) << "the game's gift, a stranger's and an answered one";
    tap("btn_open");
    EXPECT_EQ(shownAnswers(), 1) << "the mate's, once opened";
}

// A clan's title is typed by its leader: in the sender's hint, which draws markup, its carets show as typed.
TEST_F(NewYearGiftLists, TheSendersHintShowsHisClansTitleAsTyped) {
    loginInTheSeason();
    std::string mate;
    onServer([&](sandbox::Call& call) {
        for (const std::string& member : sandbox::ownClan(call)["members"].asStrings())
            if (member != call.userId())
                mate = member;
        call.user(mate).set("clanTitle", "^{255 0 0}^Red Owl");
    });
    arrangeGifts(1, mate, false);
    openReceived();
    std::vector<std::string> hints;
    // Objects without a tooltip are passed over, and the name is checked before the cast, which
    // throws when the hint's data is not a string.
    for (DisplayObject* object : shownObjects(element("list_container")))
        if (const TooltipVO* hint = TooltipHelper::getTooltipData(object);
            hint && object->name() == "tf_title")
            hints.push_back(std::any_cast<const std::string&>(hint->hintData));
    // Each ^ of the stored title is expected as the look-alike U+02C6, so the colour code stays
    // plain text.
    EXPECT_THAT(hints, testing::Contains(concat("ID: ", mate, "\n\u02C6{255 0 0}\u02C6Red Owl")));
}

TEST_F(NewYearGiftLists, WithoutGiftsTheTabSaysSo) {
    login(Profile::New);
    openReceived();
    EXPECT_TRUE(isShown("tf_list_empty"));
    EXPECT_TRUE(isShown("bg_list_empty"));
    EXPECT_FALSE(isShown("arrow_left"));
    EXPECT_FALSE(isShown("arrow_right"));
    // Without gifts the title has the bare count and no page range.
    EXPECT_EQ(text("tf_title"), "Presents received: 0");
}

} // namespace
} // namespace velmora::test
