#pragma once

#include "features/chat/ui/chat_content.h"

namespace velmora {

class BattleGuiToggleButton;
class ClanPrivateInfoValueObject;
class LinkPanelController;
class TeamGatherPopupMediator;

/// The server's chat: a welcome naming the server, and an input closed while banned or below the level.
/// While the window exists it keeps the client subscribed to the channel.
class ChatContentServer : public ChatContentBase {
public:
    /// The community's links under the welcome.
    OptionalChild<ClipLayout> link_layout{this, "link_layout", ClipLayout::horizontalMiddleCentered(10)};

    ChatContentServer();
    void destroy() override;

protected:
    void update() override;
    void addListeners() override;
    void removeListeners() override;

private:
    void onBanUntilChange();
    void showLinks();
    void foldLinks(bool fold);

    Ref<LinkPanelController> _links;
    /// How far the list has risen into the band of the links, while there are none.
    double _linksRise = 0;
};

/// The clan's training room: challenges between members, and replays.
class ChatContentTraining : public ChatContentBase {
public:
    explicit ChatContentTraining(const ChatType* chatType = chat_type::TRAINING);

    OptionalChild<ClipButton> btn_challenge{this, "btn_challenge"};

    void setNode(const Node& node) override;

protected:
    void update() override;
    void addListeners() override;
    void removeListeners() override;

private:
    void onChallengeClick();
    void onBattleType(bool titans);
    void onDefenceGathered(TeamGatherPopupMediator& gather, bool titans);
    void onAcceptChallenge(ChatPopupLogValueObject& entry);
    void onAttackGathered(TeamGatherPopupMediator& gather);
    void onReplay(ChatPopupLogValueObject& entry);

    int _challengeAcceptMessageID = 0;
    bool _acceptTitanBattle = false;
    Ref<UserInfo> _challenger;
};

/// The editor of the clan's news.
class InputTextClip : public GuiClipNestedContainer {
public:
    Child<ClipInput> tf_input{this, "tf_input"};
    Child<ClipButtonLabeled> button_save{this, "button_save"};
};

/// The clan's news above the list, which a member with the right edits in place.
class ChatContentClanNewsClip : public GuiClipNestedContainer {
public:
    /// Between the header and its edit button.
    static constexpr double HEADER_GAP = 6;

    Child<ClipButton> button_edit_news{this, "button_edit_news"};
    Child<ClipLabel> tf_clan_news_header{this, "tf_clan_news_header", make<ClipLabel>(true)};
    Child<ClipLayout> layout_header{
        this, "layout_header",
        ClipLayout::horizontalMiddleCentered(HEADER_GAP, tf_clan_news_header, button_edit_news)};
    Child<ClipLabel> tf_clan_news{this, "tf_clan_news"};
    /// Who may edit the news, for a role that may not.
    Child<ClipLabel> tf_news_rights{this, "tf_news_rights"};
    Child<InputTextClip> input_text_clip{this, "input_text_clip"};

    /// The header stays centred: beside a shown button it is padded on the left by the button and its gap.
    void showEditButton(bool shown);
};

/// The clan chat: everything of the training room, and the clan's news.
class ChatContentClan : public ChatContentTraining {
public:
    ChatContentClan();

    Child<ChatContentClanNewsClip> clan_news{this, "clan_news"};

    void setNode(const Node& node) override;

protected:
    void update() override;
    void addListeners() override;
    void removeListeners() override;

private:
    /// The rights are read as the tab is made or shown, and again whenever the player's role changes.
    void readRights();
    void onRoleUpdate();
    std::string newsText() const;
    ClipInput& newsInput() const { return *clan_news->input_text_clip->tf_input; }
    void onNewsUpdate();
    void showEditor(bool editing);
    void onEditNewsBtnClick();
    void onSaveNewsBtnClick();

    WeakRef<ClanPrivateInfoValueObject> _clanModel;
    bool _canEditNews = false;
};

/// The clan's announcements: writers see how many have subscribed, the others a toggle to subscribe.
class ChatContentAnnouncement : public ChatContentBase {
public:
    ChatContentAnnouncement();

    Child<SpecialClipLabel> count_tf{this, "count_tf"};
    Child<BattleGuiToggleButton> push_setting{this, "push_setting"};

    void setNode(const Node& node) override;
    /// The member limit of a clan of the first level.
    static int memberCountMax();

protected:
    void update() override;
    void addListeners() override;
    void removeListeners() override;

private:
    void readRights();
    void updateSubscribedCount();
    void onSubScribe();

    WeakRef<ClanPrivateInfoValueObject> _clanModel;
    bool _canMakeAnnouncement = false;
};

} // namespace velmora
