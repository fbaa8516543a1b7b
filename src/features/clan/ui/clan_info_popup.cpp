#include "features/clan/ui/clan_info_popup.h"

#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/strings.h"
#include "controls/layout.h"
#include "features/clan/model/clan_commands.h"
#include "features/clan/model/clan_rules.h"
#include "features/clan/model/player_clan.h"
#include "features/clan/ui/clan_activity_popup.h"
#include "features/clan/ui/clan_create_popup.h"
#include "features/clan/ui/clan_widgets.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/level_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/game_model.h"
#include "game/player/player_commands.h"
#include "game/player/user_info.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/message_popups.h"
#include "game/ui/popups/popup.h"
#include "game/ui/text/clip_input.h"
#include "game/ui/text/markup.h"
#include "game/ui/tiles/cost_button.h"
#include "game/ui/widgets/scrolled_list.h"
#include "game/ui/widgets/tabs.h"
#include "game/ui/widgets/touch_controllers.h"

#include <algorithm>
#include <optional>

namespace velmora {

using Translate::translate;
using Translate::translateArgs;

namespace {

int rank(const ClanRole* role) {
    if (!role)
        return 0;
    return role->code == ClanRole::CODE_LEADER ? ClanRole::CODE_WARLORD + 1 : role->code;
}

void showIf(ClipButton& button, bool shown) {
    button.graphics()->setVisible(shown);
}

/// Asks first, under a title as every question has, and then does it.
void confirm(const std::string& question, const std::string& title, const std::string& yes,
             Delegate<> action) {
    PopupList::instance()
        .prompt(question, title, yes, translate("UI_CLAN_CANCEL"))
        ->signal_confirm.add(nullptr, [action](PromptPopup&) { action(); });
}

/// The roles that a clan may name, from the highest down, as the settings list them.
constexpr int ROLE_NAME_CODES[] = {ClanRole::CODE_LEADER, ClanRole::CODE_WARLORD, ClanRole::CODE_OFFICER,
                                   ClanRole::CODE_MEMBER};

class ClanOverviewPage : public TabContentClip {
public:
    Child<ClanFlagHolder> flag{this, "flag"};
    Child<ClipLabel> tf_title{this, "tf_title"};
    Child<ClipLabel> tf_level{this, "tf_level"};
    Child<ClipLabel> tf_description{this, "tf_description"};
    Child<ClipLabel> tf_members{this, "tf_members"};
    Child<ClipLabel> tf_min_level{this, "tf_min_level"};
    Child<ClipLabel> tf_news_label{this, "tf_news_label"};
    Child<ClipLabel> tf_news{this, "tf_news"};
    Child<ClipLabel> tf_activity{this, "tf_activity"};
    Child<ClipLabel> tf_reset{this, "tf_reset"};
    Child<ClipButtonLabeled> button_activity{this, "button_activity"};
    Child<ClipButtonLabeled> button_gifts{this, "button_gifts"};
    Child<ClipLabel> tf_gifts{this, "tf_gifts"};
};

class ClanMembersPage : public TabContentClip {
public:
    Child<GameScrolledListClip> members{this, "members"};
    Child<ClipLabel> tf_alone{this, "tf_alone"};
    Child<ClipLabel> tf_rights{this, "tf_rights"};
};

class ClanSettingsPage : public TabContentClip {
public:
    Child<ClipLabel> tf_title_label{this, "tf_title_label"};
    Child<ClipInput> input_title{this, "input_title"};
    Child<CostButton> button_title{this, "button_title"};
    Child<ClipLabel> tf_description_label{this, "tf_description_label"};
    Child<ClipInput> input_description{this, "input_description"};
    Child<ClipLabel> tf_level_label{this, "tf_level_label"};
    Child<ClipButton> button_minus{this, "button_minus"};
    Child<ClipLabel> tf_min_level{this, "tf_min_level"};
    Child<ClipButton> button_plus{this, "button_plus"};
    Child<ClipButtonLabeled> button_save{this, "button_save"};
    Child<ClipLabel> tf_role_names_label{this, "tf_role_names_label"};
    Children<ClipInput> input_role{this, "input_role"};
    Child<CostButton> button_role_names{this, "button_role_names"};
    Child<ClipButtonLabeled> button_flag{this, "button_flag"};
    Child<ClipLabel> tf_black_list{this, "tf_black_list"};
    Child<ClipButtonLabeled> button_lift{this, "button_lift"};
    Child<ClipLabel> tf_rights{this, "tf_rights"};
    Child<ClipButtonLabeled> button_leave{this, "button_leave"};
    Child<ClipButtonLabeled> button_disband{this, "button_disband"};
};

class ClanInfoPopupClip : public PopupClipBase {
public:
    Child<TabsClip> tabs{this, "tabs"};
};

/// What the members page says under the list, by what the player's role may do to the others.
std::string_view membersRightsKey(const ClanRole* role) {
    const bool roles = role && role->permission_edit_admin_rank;
    const bool dismiss = role && role->permission_dismiss_member;
    if (roles && dismiss)
        return "UI_CLAN_INFO_MEMBERS_RIGHTS_ALL";
    if (dismiss)
        return "UI_CLAN_INFO_MEMBERS_RIGHTS_NO_ROLES";
    if (roles)
        return "UI_CLAN_INFO_MEMBERS_RIGHTS_NO_DISMISS";
    return "UI_CLAN_INFO_MEMBERS_RIGHTS_NONE";
}

/// Whether the user is still a member of the player's clan: a question about him may outlast his leaving.
bool isMember(const std::string& userId) {
    const ClanPrivateInfoValueObject* clan = GameModel::player().clan->clan();
    return clan && clan->getMemberById(userId);
}

/// A member's row, with what the player's role allows to be done to them.
class ClanMemberManageRow : public ListItemRenderer<Ref<ClanMemberListValueObject>> {
public:
    static constexpr std::string_view EVENT_ROLE = "ClanMember.EVENT_ROLE";
    static constexpr std::string_view EVENT_DISMISS = "ClanMember.EVENT_DISMISS";
    static constexpr std::string_view EVENT_BAR = "ClanMember.EVENT_BAR";
    static constexpr std::string_view EVENT_PROFILE = "ClanMember.EVENT_PROFILE";

    /// Without buttons, for a player who may change no one's place, the columns spread over the row.
    ClanMemberManageRow(ClanInfoPopupMediator* mediator, bool managing)
        : _mediator(mediator),
          _clip(popupTheme().create<ClanMemberRowClip>(managing ? "clan_member_row_manage"
                                                                : "clan_member_row_wide")) {
        // The name opens the member's card; the buttons beside it keep their own clicks.
        DisplayObject& name = *_clip->tf_name->graphics();
        name.setUseHandCursor(true);
        TouchClickController::attachTo(name).onClick.add(this, [this] { dispatchDataEvent(EVENT_PROFILE); });
        if (managing) {
            _clip->button_role->initialize(translate("UI_CLAN_INFO_ROLE"),
                                           {this, [this] { dispatchDataEvent(EVENT_ROLE); }});
            _clip->button_dismiss->initialize(translate("UI_CLAN_INFO_DISMISS"),
                                              {this, [this] { dispatchDataEvent(EVENT_DISMISS); }});
            _clip->button_bar->initialize(translate("UI_CLAN_INFO_BLACK_LIST"),
                                          {this, [this] { dispatchDataEvent(EVENT_BAR); }});
        }
        addChild(_clip->graphics());
    }

private:
    void commitData() override {
        _clip->setData(*data());
        const ClanMemberValueObject& member = *data()->member;
        // The player finds himself among the others at a glance.
        if (_mediator && _mediator->isPlayer(member))
            _clip->tf_name->setText(translateArgs("UI_CLAN_INFO_YOU", member.nickname()));
        if (!_clip->button_role)
            return;
        showIf(*_clip->button_role, _mediator && _mediator->canChangeRoleOf(member));
        showIf(*_clip->button_dismiss, _mediator && _mediator->canDismiss(member));
        showIf(*_clip->button_bar, _mediator && _mediator->canDismiss(member));
    }

    WeakRef<ClanInfoPopupMediator> _mediator;
    Ref<ClanMemberRowClip> _clip;
};

class ClanInfoPopup : public ThemePopup<ClanInfoPopupClip, ClanInfoPopupMediator> {
public:
    explicit ClanInfoPopup(ClanInfoPopupMediator* owner)
        : ThemePopup(owner, "dialog_clan_info", "clan_info") {}

private:
    void build() override {
        // The player may have left while the window was on its way.
        if (!mediator->clan())
            return mediator->close();
        clip->setTitle(escapeMarkup(mediator->clan()->title()));
        _overview = popupTheme().create<ClanOverviewPage>("clan_info_overview");
        _members = popupTheme().create<ClanMembersPage>("clan_info_members");
        _settings = popupTheme().create<ClanSettingsPage>("clan_info_settings");
        clip->tabs->addTab(make<DefaultTabData>(translate("UI_CLAN_INFO_TAB_CLAN")), _overview);
        clip->tabs->addTab(make<DefaultTabData>(translate("UI_CLAN_INFO_TAB_MEMBERS")), _members);
        clip->tabs->addTab(make<DefaultTabData>(translate("UI_CLAN_INFO_TAB_SETTINGS")), _settings);
        buildOverview();
        buildMembers();
        buildSettings();
        mediator->signal_membersUpdate.add(this, &ClanInfoPopup::update);
        GameTimer::instance().oneSecTimer.add(this, &ClanInfoPopup::tick);
        update();
        mediator->clan()->onlineUpdateManager.watch(this);
    }

    void buildOverview() {
        ClanOverviewPage& page = *_overview;
        page.tf_news_label->setText(translate("UI_CLAN_INFO_NEWS"));
        page.button_activity->initialize(translate("UI_CLAN_INFO_TO_ACTIVITY"),
                                         {mediator, &ClanInfoPopupMediator::action_activity});
        page.button_gifts->initialize("", {mediator, &ClanInfoPopupMediator::action_sendGifts});
    }

    void buildMembers() {
        _members->tf_alone->setTouchable(false);
        GameScrolledList& list = *_members->members->list;
        // In the middle, as the barred players' list keeps them: a clan too small to need the bar leaves its
        // track empty on neither side alone.
        list.setLayout(Layout::vertical(4).aligned(HAlign::Center));
        using Entry = Ref<ClanMemberListValueObject>;
        list.onItemEvent<Entry>(ClanMemberManageRow::EVENT_ROLE, this,
                                [this](const Entry& entry) { mediator->action_changeRole(entry->member); });
        list.onItemEvent<Entry>(ClanMemberManageRow::EVENT_DISMISS, this, [this](const Entry& entry) {
            mediator->action_dismiss(entry->member, false);
        });
        list.onItemEvent<Entry>(ClanMemberManageRow::EVENT_BAR, this, [this](const Entry& entry) {
            mediator->action_dismiss(entry->member, true);
        });
        list.onItemEvent<Entry>(ClanMemberManageRow::EVENT_PROFILE, this,
                                [this](const Entry& entry) { mediator->action_showMember(entry->member); });
        list.setDataProvider(_memberList);
    }

    void buildSettings() {
        ClanSettingsPage& page = *_settings;
        const ClanRuleValueObject& rule = *DataStorage::rule().clanRule;
        page.tf_title_label->setText(translate("UI_CLAN_INFO_SETTING_TITLE"));
        page.tf_description_label->setText(translate("UI_CLAN_INFO_SETTING_DESCRIPTION"));
        page.tf_level_label->setText(translate("UI_CLAN_INFO_SETTING_MIN_LEVEL"));
        page.tf_role_names_label->setText(translate("UI_CLAN_INFO_SETTING_ROLE_NAMES"));
        page.input_title->setMaxChars(rule.maxTitleLength);
        page.input_description->setMaxChars(rule.maxDescriptionLength);
        // The box has room for a few lines, and the profile shows the description over as many.
        page.input_description->setMultiline(true);
        page.input_title->setText(mediator->clan()->title());
        page.input_description->setText(mediator->clan()->description());
        setCost(*page.button_title, rule.changeTitleCost);
        setCost(*page.button_role_names, rule.changeRoleNamesCost);
        page.button_title->signal_click.add(
            this, [this] { mediator->action_changeTitle(_settings->input_title->text()); });
        page.button_save->initialize(
            translate("UI_CLAN_INFO_SAVE"),
            {this,
             [this] { mediator->action_saveSettings(_settings->input_description->text(), _minLevel); }});
        _minLevel = mediator->clan()->minLevel();
        page.button_minus->signal_click.add(this, [this] { stepLevel(-5); });
        page.button_plus->signal_click.add(this, [this] { stepLevel(5); });
        for (size_t index = 0; index < page.input_role.size() && index < std::size(ROLE_NAME_CODES);
             ++index) {
            page.input_role[index]->setMaxChars(rule.maxTitleLength);
            page.input_role[index]->setText(mediator->clan()->roleNames().getRoleString(
                DataStorage::clanRole().getByCode(ROLE_NAME_CODES[index])));
        }
        page.button_role_names->signal_click.add(this, [this] {
            mediator->action_saveRoleNames(
                mapped(_settings->input_role, [](const Ref<ClipInput>& input) { return input->text(); }));
        });
        page.button_flag->initialize(translate("UI_CLAN_INFO_SETTING_FLAG"),
                                     {mediator, &ClanInfoPopupMediator::action_editFlag});
        page.button_lift->initialize(translate("UI_CLAN_INFO_SHOW_BLACK_LIST"),
                                     {mediator, &ClanInfoPopupMediator::action_blackList});
        page.button_leave->initialize(translate("UI_CLAN_INFO_LEAVE"),
                                      {mediator, &ClanInfoPopupMediator::action_leave});
        page.button_disband->initialize(translate("UI_CLAN_INFO_DISBAND"),
                                        {mediator, &ClanInfoPopupMediator::action_disband});
    }

    static void setCost(CostButton& button, const ResourceListData& cost) {
        if (const Ref<InventoryItem> first = cost.outputDisplayFirst())
            button.setCost(*first);
    }

    void stepLevel(int step) {
        _minLevel = std::clamp(_minLevel + step, 1, DataStorage::level().getMaxTeamLevel());
        _settings->tf_min_level->setText(toText(_minLevel));
    }

    void update() {
        ClanPrivateInfoValueObject* clan = mediator->clan();
        if (!clan || disposed())
            return;
        const ClanRole* role = mediator->role();
        clip->setTitle(escapeMarkup(clan->title()));
        updateOverview(*clan, role);
        updateMembers(*clan, role);
        updateSettings(*clan, role);
    }

    void updateOverview(ClanPrivateInfoValueObject& clan, const ClanRole* role) {
        ClanOverviewPage& overview = *_overview;
        overview.flag->setFlag(clan.icon(), 150);
        overview.tf_title->setText(clan.title());
        overview.tf_description->setText(clan.description());
        overview.tf_description->fitHeightNoSmallerThan(SMALLEST_WRITTEN_TEXT_SIZE);
        const ClanLevel* level = DataStorage::level().getClanLevel(clan.level);
        overview.tf_level->setText(translateArgs("UI_CLAN_INFO_LEVEL", clan.level));
        overview.tf_members->setText(
            translateArgs("UI_CLAN_INFO_MEMBERS", clan.membersCount(), level ? level->maxPlayersCount : 0));
        overview.tf_min_level->setText(
            translateArgs("UI_DIALOG_CLAN_INFO_PUBLIC_MIN_LEVEL", clan.minLevel()));
        overview.tf_news->setText(clan.news().empty() ? translate("UI_CLAN_INFO_NO_NEWS") : clan.news());
        overview.tf_news->fitHeightNoSmallerThan(SMALLEST_WRITTEN_TEXT_SIZE);
        if (clan.hasUnreadNews())
            clan.saveLastReadClanNewsHash();
        overview.tf_activity->setText(
            translateArgs("UI_CLAN_INFO_ACTIVITY", NumberUtils::numberToString(clan.activityPoints.value())));
        const int gifts = clan.property_giftsCount.value();
        overview.button_gifts->setLabel(translateArgs("UI_CLAN_INFO_GIFTS", gifts));
        const bool maySend = role && role->permission_disband;
        showIf(*overview.button_gifts, maySend && gifts > 0);
        // The others see that the clan's gifts wait, and who hands them out.
        overview.tf_gifts->setVisible(!maySend && gifts > 0);
        overview.tf_gifts->setText(translateArgs("UI_CLAN_INFO_GIFTS_WAITING", gifts));
        tick();
    }

    void updateMembers(const ClanPrivateInfoValueObject& clan, const ClanRole* role) {
        // A promotion or a newcomer can give the player someone to manage, and a demotion take that away.
        if (const bool managing = mediator->managesAnyone(); managing != _managing) {
            _managing = managing;
            _members->members->list->setItemRenderer<ClanMemberManageRow>(mediator.get(), managing);
        }
        _memberList->setItems(mediator->members());
        // A founder alone has nobody to manage; the page says how others come to join.
        const bool alone = clan.membersCount() == 1;
        _members->tf_alone->setVisible(alone);
        if (alone)
            _members->tf_alone->setText(translateArgs("UI_CLAN_INFO_ALONE", clan.minLevel()));
        // Rows without buttons are explained: the page says what the player's role may not do to others.
        _members->tf_rights->setText(translate(membersRightsKey(role)));
    }

    void updateSettings(const ClanPrivateInfoValueObject& clan, const ClanRole* role) {
        ClanSettingsPage& settings = *_settings;
        const bool editTitle = role && role->permission_edit_title;
        const bool editSettings = role && role->permission_edit_settings;
        for (ClipButton* button : {static_cast<ClipButton*>(settings.button_title.get()),
                                   static_cast<ClipButton*>(settings.button_role_names.get())})
            button->setEnabled(editTitle);
        for (ClipButton* button : {static_cast<ClipButton*>(settings.button_save.get()),
                                   settings.button_minus.get(), settings.button_plus.get()})
            button->setEnabled(editSettings);
        settings.button_flag->setEnabled(role && role->permission_edit_banner);
        // What a member may not change, he may not type into either, and the page says who may.
        settings.input_title->setEditable(editTitle);
        for (const Ref<ClipInput>& input : settings.input_role)
            input->setEditable(editTitle);
        settings.input_description->setEditable(editSettings);
        settings.tf_rights->setVisible(!editTitle);
        settings.tf_rights->setText(translate("UI_CLAN_INFO_SETTINGS_LEADER_ONLY"));
        settings.tf_min_level->setText(toText(_minLevel));
        settings.tf_black_list->setText(
            translateArgs("UI_CLAN_INFO_BLACK_LIST_TITLE", clan.blackList.userIds().size()));
        settings.button_lift->setEnabled(!clan.blackList.userIds().empty());
        const bool leads = role && role->code == ClanRole::CODE_LEADER;
        // A leader with members is shown the way out too: the button tells him to hand over the lead first.
        showIf(*settings.button_leave, !leads || clan.membersCount() > 1);
        showIf(*settings.button_disband, role && role->permission_disband);
    }

    void tick() {
        if (!disposed() && mediator->clan())
            _overview->tf_reset->setText(translateArgs("UI_CLAN_INFO_RESET", mediator->resetTimeLeft()));
    }

    Ref<ClanOverviewPage> _overview;
    Ref<ClanMembersPage> _members;
    Ref<ClanSettingsPage> _settings;
    Ref<ListCollection<Ref<ClanMemberListValueObject>>> _memberList =
        make<ListCollection<Ref<ClanMemberListValueObject>>>();
    int _minLevel = 1;
    std::optional<bool> _managing;
};

class ClanChangeRolePopupClip : public PopupClipBase {
public:
    Children<ClipButtonLabeled> button_role{this, "button_role"};
};

class ClanChangeRolePopup : public ThemePopup<ClanChangeRolePopupClip, ClanChangeRolePopupMediator> {
public:
    explicit ClanChangeRolePopup(ClanChangeRolePopupMediator* owner)
        : ThemePopup(owner, "dialog_clan_change_role", "clan_change_role") {}

private:
    void build() override {
        clip->setTitle(
            translateArgs("UI_CLAN_INFO_CHANGE_ROLE_TITLE", escapeMarkup(mediator->member().nickname())));
        const std::vector<const ClanRole*> roles = mediator->roles();
        for (size_t index = 0; index < clip->button_role.size(); ++index) {
            ClipButtonLabeled& button = *clip->button_role[index];
            const ClanRole* role = index < roles.size() ? roles[index] : nullptr;
            showIf(button, role);
            if (!role)
                continue;
            button.initialize(mediator->roleName(role),
                              {this, [this, role] { mediator->action_select(role); }});
            button.setEnabled(role != mediator->member().clanRoleDesc());
        }
    }
};

class ClanBarredRowClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<ClipLabel> tf_level{this, "tf_level"};
    Child<ClipButtonLabeled> button_lift{this, "button_lift"};
};

class ClanBarredRow : public ListItemRenderer<Ref<UserInfo>> {
public:
    static constexpr std::string_view EVENT_LIFT = "ClanBarred.EVENT_LIFT";

    explicit ClanBarredRow(ClanBlackListPopupMediator* mediator)
        : _mediator(mediator), _clip(popupTheme().create<ClanBarredRowClip>("clan_barred_row")) {
        _clip->button_lift->initialize(translate("UI_CLAN_INFO_UNBAR"),
                                       {this, [this] { dispatchDataEvent(EVENT_LIFT); }});
        addChild(_clip->graphics());
    }

private:
    void commitData() override {
        _clip->tf_name->setText(data()->nickname());
        _clip->tf_level->setText(translateArgs("UI_CLAN_MEMBER_LEVEL", data()->level()));
        showIf(*_clip->button_lift, _mediator && _mediator->mayLift());
    }

    WeakRef<ClanBlackListPopupMediator> _mediator;
    Ref<ClanBarredRowClip> _clip;
};

class ClanBlackListPopupClip : public PopupClipBase {
public:
    Child<GameScrolledListClip> barred{this, "barred"};
    Child<ClipLabel> tf_empty{this, "tf_empty"};
    Child<ClipLabel> tf_rights{this, "tf_rights"};
};

class ClanBlackListPopup : public ThemePopup<ClanBlackListPopupClip, ClanBlackListPopupMediator> {
public:
    explicit ClanBlackListPopup(ClanBlackListPopupMediator* owner)
        : ThemePopup(owner, "dialog_clan_black_list", "clan_black_list") {}

private:
    void build() override {
        clip->setTitle(translate("UI_CLAN_BLACK_LIST_TITLE"));
        clip->tf_empty->setTouchable(false);
        // One who may only read the list is told so, rather than left to look for the lift.
        clip->tf_rights->setText(translate("UI_CLAN_BLACK_LIST_READ_ONLY"));
        GameScrolledList& list = *clip->barred->list;
        list.setLayout(Layout::vertical(4).padded({.top = 6, .bottom = 6}).aligned(HAlign::Center));
        list.setItemRenderer<ClanBarredRow>(mediator.get());
        list.onItemEvent<Ref<UserInfo>>(ClanBarredRow::EVENT_LIFT, this, [this](const Ref<UserInfo>& user) {
            mediator->action_lift(user->id());
        });
        list.setDataProvider(_rows);
        mediator->signal_update.add(this, &ClanBlackListPopup::update);
        update();
    }

    void update() {
        if (disposed())
            return;
        const std::vector<Ref<UserInfo>> barred = mediator->barred();
        _rows->setItems(barred);
        clip->tf_empty->setVisible(mediator->namesArrived() && barred.empty());
        clip->tf_empty->setText(translate("UI_CLAN_BLACK_LIST_EMPTY"));
        // A clan bars a few players at most: the list is as tall as its rows, and grows with each bar.
        _listShortened = fitListToRows(*clip, *clip->barred, *clip->tf_empty, _listShortened);
        // The words for one who may only read take their band at the foot only while they show.
        const bool readOnly = !mediator->mayLift();
        DisplayObject* rights = clip->tf_rights->graphics();
        if (!readOnly && !_rightsFold)
            _rightsFold = foldAway(*clip, {rights});
        else if (readOnly && _rightsFold)
            unfold(*clip, {rights}, *std::exchange(_rightsFold, std::nullopt));
    }

    Ref<ListCollection<Ref<UserInfo>>> _rows = make<ListCollection<Ref<UserInfo>>>();
    std::optional<double> _rightsFold;
    double _listShortened = 0;
};

} // namespace

// Others' activity reaches the server and not this client, so the window asks for the clan's figures: the
// day's points and each member's, which its signals then bring in.
ClanInfoPopupMediator::ClanInfoPopupMediator(Player& player) : ClanPopupMediatorBase(player) {
    watchClan();
    if (clan())
        player.clan->action_updateServerData();
}

Ref<PopupBase> ClanInfoPopupMediator::createPopup() {
    return make<ClanInfoPopup>(this);
}

Ref<ResourcePanelValueObjectGroup> ClanInfoPopupMediator::resourcePanelList() {
    return resourcePanels({Panel::Starmoney});
}

ClanPrivateInfoValueObject* ClanInfoPopupMediator::clan() const {
    return player.clan->clan();
}

const ClanRole* ClanInfoPopupMediator::role() const {
    return player.clan->playerRole();
}

// Changes reach the window through the clan's signals, which the clan drops when it goes.
void ClanInfoPopupMediator::watchClan() {
    ClanPrivateInfoValueObject* own = clan();
    if (!own)
        return;
    auto announce = [this] { signal_membersUpdate.dispatch(); };
    for (Signal<>* signal : {&own->signal_titleUpdated, &own->signal_descriptionUpdated,
                             &own->signal_newsUpdated, &own->signal_iconUpdated, &own->signal_minLevelUpdated,
                             &own->signal_activityPointsUpdated, &own->blackList.signal_blackListUpdate})
        signal->add(this, announce);
    own->property_giftsCount.signal_update.add(this, announce);
    own->activityPoints.signal_update.add(this, announce);
    auto follow = [this, announce](ClanMemberValueObject& member) {
        member.signal_updateRole.add(this, announce);
        member.signal_updateOnline.add(this, announce);
        member.signal_updateStat.add(this, announce);
        member.signal_updateProfile.add(this, announce);
    };
    for (const Ref<ClanMemberValueObject>& member : own->members())
        follow(*member);
    own->signal_newMember.add(this, [follow, announce](ClanMemberValueObject& member) {
        follow(member);
        announce();
    });
    own->signal_dismissedMember.add(this, announce);
    player.clan->signal_roleUpdate.add(this, announce);
}

bool ClanInfoPopupMediator::isPlayer(const ClanMemberValueObject& member) const {
    return member.id() == player.id();
}

bool ClanInfoPopupMediator::canChangeRoleOf(const ClanMemberValueObject& member) const {
    return role() && role()->permission_edit_admin_rank && !isPlayer(member) &&
           rank(member.clanRoleDesc()) < rank(role());
}

bool ClanInfoPopupMediator::canDismiss(const ClanMemberValueObject& member) const {
    return role() && role()->permission_dismiss_member && !isPlayer(member) &&
           rank(member.clanRoleDesc()) < rank(role());
}

bool ClanInfoPopupMediator::managesAnyone() const {
    return clan() && std::ranges::any_of(clan()->members(), [this](const Ref<ClanMemberValueObject>& member) {
               return canChangeRoleOf(*member) || canDismiss(*member);
           });
}

std::vector<Ref<ClanMemberListValueObject>> ClanInfoPopupMediator::members() const {
    std::vector<Ref<ClanMemberListValueObject>> entries;
    if (clan())
        for (const Ref<ClanMemberValueObject>& member : clan()->members()) {
            entries.push_back(make<ClanMemberListValueObject>(member));
            entries.back()->toggleActivityToShow(true);
        }
    std::stable_sort(entries.begin(), entries.end(), &ClanMemberListValueObject::sort_byActivity);
    return entries;
}

std::string ClanInfoPopupMediator::resetTimeLeft() const {
    const int64_t left = clan() ? clan()->resetTime() - serverNow() : 0;
    return TimeFormatter::toMS2(std::max<int64_t>(0, left));
}

void ClanInfoPopupMediator::action_activity() {
    make<ClanActivityRewardPopupMediator>(player)->open(stashClick("clan_rewards"));
}

// The gifts go to the most active members of the day.
void ClanInfoPopupMediator::action_sendGifts() {
    if (!clan() || (_gifts && !_gifts->isAnswered()))
        return;
    std::vector<Ref<ClanMemberValueObject>> byToday = clan()->members();
    std::stable_sort(byToday.begin(), byToday.end(),
                     [](const auto& a, const auto& b) { return a->todayActivity() > b->todayActivity(); });
    const size_t gifts = std::min<size_t>(byToday.size(), std::max(0, clan()->property_giftsCount.value()));
    std::vector<std::string> ids;
    std::vector<std::string> names;
    for (size_t index = 0; index < gifts; ++index) {
        const ClanMemberValueObject& member = *byToday[index];
        ids.push_back(member.id());
        names.push_back(isPlayer(member) ? translateArgs("UI_CLAN_INFO_YOU", member.nickname())
                                         : member.nickname());
    }
    _gifts = clanCommands().clanSendGifts(ids);
    // The server gives every gift asked for or none, so the leader is told whom they reached.
    _gifts->onClientExecute(this, [receivers = join(names, ", ")] {
        PopupList::instance().message(translateArgs("UI_CLAN_INFO_GIFTS_SENT", receivers));
    });
}

void ClanInfoPopupMediator::action_showMember(Ref<ClanMemberValueObject> member) {
    PopupList::instance().popup_chat_user_info(std::move(member), false, stashClick("member"));
}

void ClanInfoPopupMediator::action_changeRole(Ref<ClanMemberValueObject> member) {
    make<ClanChangeRolePopupMediator>(player, std::move(member))->open(stashClick("change_role"));
}

void ClanInfoPopupMediator::action_dismiss(Ref<ClanMemberValueObject> member, bool bar) {
    const std::string id = member->id();
    confirm(translateArgs(bar ? "UI_CLAN_INFO_BLACK_LIST_CONFIRM" : "UI_CLAN_INFO_DISMISS_CONFIRM",
                          member->nickname()),
            translate(bar ? "UI_CLAN_INFO_BLACK_LIST_HEADER" : "UI_CLAN_INFO_DISMISS_HEADER"),
            translate(bar ? "UI_CLAN_INFO_BLACK_LIST" : "UI_CLAN_INFO_DISMISS"),
            {this, [this, id, bar] {
                 // The question may outlast the player's right, or the member: one who left meanwhile is
                 // barred all the same, but there is no one to dismiss. A right lost is told as the sandbox
                 // would tell it.
                 const ClanMemberValueObject* member = clan() ? clan()->getMemberById(id) : nullptr;
                 if (member ? !canDismiss(*member) : !(role() && role()->permission_dismiss_member))
                     return PopupList::instance().message(translate("UI_CLAN_INFO_ROLE_LOST"));
                 if (bar)
                     clanCommands().clanAddToBlackList({id});
                 if (member)
                     clanCommands().clanDismissMember(id);
             }});
}

void ClanInfoPopupMediator::action_blackList() {
    make<ClanBlackListPopupMediator>(player)->open(stashClick("clan_black_list"));
}

void ClanInfoPopupMediator::action_changeTitle(const std::string& title) {
    if (_paidChange && !_paidChange->isAnswered())
        return;
    ClanTitleValidator check;
    check.validate(title);
    if (!check.isValid())
        return PopupList::instance().message(check.message());
    // The same title again would cost the price for nothing.
    if (clan() && title == clan()->title())
        return PopupList::instance().message(translate("UI_CLAN_INFO_SAME_TITLE"));
    _paidChange = clanCommands().clanUpdateTitle(title);
    _paidChange->onClientExecute(this, [](CommandClanUpdateTitle& command) {
        if (command.error_titleNotUnique())
            PopupList::instance().message(translate("UI_POPUP_CLAN_EDIT_TITLE_ERR_MSG"));
    });
}

// The fields keep what was typed either way, so only the message tells that it has reached the clan.
void ClanInfoPopupMediator::action_saveSettings(const std::string& description, int minLevel) {
    clanCommands().clanUpdate(description, std::nullopt, 0, minLevel)->onClientExecute(this, [] {
        PopupList::instance().message(translate("UI_CLAN_INFO_SAVED"));
    });
}

void ClanInfoPopupMediator::action_saveRoleNames(const std::vector<std::string>& names) {
    if (_paidChange && !_paidChange->isAnswered())
        return;
    auto name = [&](int code) {
        const auto index =
            static_cast<size_t>(std::ranges::find(ROLE_NAME_CODES, code) - std::begin(ROLE_NAME_CODES));
        return index < names.size() ? names[index] : std::string();
    };
    // An empty field keeps its role's name; blanks alone would name the role with nothing to read.
    if (std::ranges::any_of(names,
                            [](const std::string& typed) { return !typed.empty() && trim(typed).empty(); }))
        return PopupList::instance().message(translate("UI_CLAN_INFO_ROLE_NAME_BLANK"));
    // The names that the roles already have would cost the price for nothing.
    const bool renames =
        clan() && std::ranges::any_of(ROLE_NAME_CODES, [&](int code) {
            return !name(code).empty() &&
                   name(code) != clan()->roleNames().getRoleString(DataStorage::clanRole().getByCode(code));
        });
    if (!renames)
        return PopupList::instance().message(translate("UI_CLAN_INFO_SAME_ROLE_NAMES"));
    _paidChange =
        clanCommands().clanUpdateRoleNames(name(ClanRole::CODE_LEADER), name(ClanRole::CODE_OFFICER),
                                           name(ClanRole::CODE_MEMBER), name(ClanRole::CODE_WARLORD));
    _paidChange->onClientExecute(
        this, [] { PopupList::instance().message(translate("UI_CLAN_INFO_ROLE_NAMES_SAVED")); });
}

void ClanInfoPopupMediator::action_editFlag() {
    if (clan())
        make<ClanEditIconPopupMediator>(player, clan()->icon(), true)->open(stashClick("edit_clan_icon"));
}

void ClanInfoPopupMediator::action_leave() {
    if (role() && role()->code == ClanRole::CODE_LEADER)
        return PopupList::instance().message(translate("UI_CLAN_INFO_LEADER_LEAVES"));
    confirm(translate("UI_CLAN_INFO_LEAVE_CONFIRM"), translate("UI_CLAN_INFO_LEAVE_HEADER"),
            translate("UI_CLAN_INFO_LEAVE"), {this, [] { clanCommands().clanDismissMember(); }});
}

void ClanInfoPopupMediator::action_disband() {
    confirm(translate("UI_CLAN_INFO_DISBAND_CONFIRM"), translate("UI_CLAN_INFO_DISBAND_HEADER"),
            translate("UI_CLAN_INFO_DISBAND"), {this, [] { clanCommands().clanDisband(); }});
}

// A member who leaves meanwhile takes the picker with him: there is no role left to give him.
ClanChangeRolePopupMediator::ClanChangeRolePopupMediator(Player& player, Ref<ClanMemberValueObject> member)
    : ClanPopupMediatorBase(player), _member(std::move(member)) {
    if (ClanPrivateInfoValueObject* clan = player.clan->clan())
        clan->signal_dismissedMember.add(this, [this](const ClanMemberValueObject& gone) {
            if (gone.id() == _member->id())
                close();
        });
}

Ref<PopupBase> ClanChangeRolePopupMediator::createPopup() {
    return make<ClanChangeRolePopup>(this);
}

std::vector<const ClanRole*> ClanChangeRolePopupMediator::roles() const {
    const bool leads = player.clan->playerRole() && player.clan->playerRole()->code == ClanRole::CODE_LEADER;
    std::vector<const ClanRole*> roles;
    for (const ClanRole* role : DataStorage::clanRole().getList())
        if (role->code != ClanRole::CODE_LEADER || leads)
            roles.push_back(role);
    return roles;
}

std::string ClanChangeRolePopupMediator::roleName(const ClanRole* role) const {
    return escapeMarkup(player.clan->clan() ? player.clan->clan()->roleNames().getRoleString(role)
                                            : role->roleName());
}

// Handing over the lead cannot be taken back, so it is asked first.
void ClanChangeRolePopupMediator::action_select(const ClanRole* role) {
    const std::string id = _member->id();
    if (role->code == ClanRole::CODE_LEADER)
        confirm(translateArgs("UI_CLAN_INFO_HAND_OVER_CONFIRM", _member->nickname(),
                              roleName(DataStorage::clanRole().getByCode(ClanRole::CODE_OFFICER))),
                translate("UI_CLAN_INFO_HAND_OVER_HEADER"), translate("UI_CLAN_INFO_HAND_OVER"),
                {nullptr, [id, role] {
                     if (isMember(id))
                         clanCommands().clanChangeRole(id, *role);
                 }});
    else
        clanCommands().clanChangeRole(id, *role);
    close();
}

ClanBlackListPopupMediator::ClanBlackListPopupMediator(Player& player) : ClanPopupMediatorBase(player) {
    ClanPrivateInfoValueObject* clan = player.clan->clan();
    if (!clan)
        return;
    clan->blackList.signal_blackListUpdate.add(this, [this] { signal_update.dispatch(); });
    // A role given or taken while the list is open gives or takes its lift buttons.
    player.clan->signal_roleUpdate.add(this, [this] { signal_update.dispatch(); });
    _namesRequest = core().commandManager->playerCommands->userGetInfoByIds(clan->blackList.userIds());
    _namesRequest->onClientExecute(this, [this](CommandUserGetInfoByIds& command) {
        for (const Json& user : command.body().items())
            _users.push_back(make<UserInfo>(user));
        _namesArrived = true;
        signal_update.dispatch();
    });
}

Ref<PopupBase> ClanBlackListPopupMediator::createPopup() {
    return make<ClanBlackListPopup>(this);
}

// A bar lifted meanwhile leaves the list, whoever lifted it.
std::vector<Ref<UserInfo>> ClanBlackListPopupMediator::barred() const {
    std::vector<Ref<UserInfo>> barred;
    if (const ClanPrivateInfoValueObject* clan = player.clan->clan())
        for (const std::string& id : clan->blackList.userIds())
            for (const Ref<UserInfo>& user : _users)
                if (user->id() == id)
                    barred.push_back(user);
    return barred;
}

bool ClanBlackListPopupMediator::mayLift() const {
    return player.clan->playerRole() && player.clan->playerRole()->permission_dismiss_member;
}

void ClanBlackListPopupMediator::action_lift(const std::string& userId) {
    if (_lifting && !_lifting->isAnswered())
        return;
    _lifting = clanCommands().clanRemoveFromBlackList({userId});
}

} // namespace velmora
