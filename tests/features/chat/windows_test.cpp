#include "features/chat/model/chat_manager.h"
#include "features/chat/model/chats_model.h"
#include "features/chat/ui/chat_content.h"
#include "features/chat/ui/chat_popup.h"
#include "features/chat/ui/chat_user_card.h"
#include "game/core/game_core.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/ui/game_view.h"
#include "platform/application.h"
#include "support/client/player_driver.h"

namespace velmora::test {

namespace {

class ChatWindows : public GameTest {
protected:
    ChatModel& channel(const ChatType* type) const { return core().chat->model().getModel(type); }
    /// Whether the tab, counted from the top, shows its marker.
    static bool marked(int tab) {
        Sprite* strip = find("tab_layout_container")->asSprite();
        Sprite* button = strip->getChildAt(tab)->asSprite();
        const DisplayObject* marker = button ? button->getChildByName("marker_icon") : nullptr;
        return marker && marker->visible();
    }
};

TEST_F(ChatWindows, TheSandboxChecksRightsRolesAndLimitsWhateverTheClientSends) {
    login(Profile::Veteran);
    arrange([](sandbox::Call& call) { call.player.set("clanRole", 2); });
    const std::pair<const char*, Json> refused[] = {
        {"chatBan", Json::object({{"id", "910001"}, {"banId", 0}})},
        {"chatSendText", Json::object({{"chatType", "announcement"}, {"text", "Only leaders write here"}})},
        {"chatSendText", Json::object({{"chatType", "clan"}, {"text", std::string(201, 'x')}})},
        {"chatSendText", Json::object({{"chatType", "guild"}, {"text", "No such channel"}})},
        {"chatAcceptChallenge", Json::object({{"messageId", 999}, {"heroes", Json::array({1})}})},
    };
    for (const auto& [name, args] : refused)
        EXPECT_NE(refusal(name, args), "") << name << " " << args.dump();
}

TEST_F(ChatWindows, ANewcomerIsBelowTheServerChatsLevelAndInNoClan) {
    login(Profile::New);
    EXPECT_EQ(refusal("chatSendText", Json::object({{"chatType", "server"}, {"text", "Hello there"}})),
              "NotAvailable");
    EXPECT_EQ(refusal("guildMasterChatSubscribe", Json::object({{"subscribed", true}})), "NotAvailable");
}

TEST_F(ChatWindows, ATabsMarkerGoesASecondAfterItsChannelIsRead) {
    login(Profile::Veteran);
    view().navigator->navigateTo(ChatPopup::WINDOW_NAME);
    rest();
    wait(1100);
    EXPECT_FALSE(marked(1)) << "the shown tab's marker goes once its channel and news are read";
    ASSERT_TRUE(marked(3));
    tapText("Training");
    wait(500);
    EXPECT_TRUE(marked(3));
    wait(700);
    EXPECT_FALSE(marked(3));
    EXPECT_FALSE(channel(chat_type::TRAINING).haveNewMessage());
}

TEST_F(ChatWindows, ARefusedIdOnTheBlackListSendsNothingAndSaysNothing) {
    login(Profile::Veteran);
    make<ChatUserInfoPopUpMediator>(player(),
                                    make<UserInfo>(Json::object({{"id", "guest"}, {"name", "Guest"}})), false)
        ->open();
    rest();
    tap("button_black_list");
    rest();
    EXPECT_TRUE(network().calls("chatBlackListAdd").empty());
    EXPECT_NE(topWindowName(), "message_popup");
}

TEST_F(ChatWindows, BroughtBackWhileSupportHasWrittenTheClientOpensTheVipTab) {
    login(Profile::Veteran);
    ASSERT_TRUE(channel(chat_type::VIP).haveNewMessage());
    Application::instance().signal_invoke.dispatch({});
    rest();
    ASSERT_NE(topWindow<ChatPopup>(), nullptr);
    EXPECT_EQ(topWindow<ChatPopup>()->selectedTab(), chat_type::VIP);
    EXPECT_FALSE(channel(chat_type::VIP).haveNewMessage());
}

TEST(ChatMarkupTest, CaretsOfOthersNeverOpenMarkup) {
    EXPECT_EQ(escapeChatMarkup("^{255 0 0}^Red"), "\u02C6{255 0 0}\u02C6Red");
    EXPECT_EQ(escapeChatMarkup("plain <b>text</b>"), "plain <b>text</b>");
}

} // namespace

} // namespace velmora::test
