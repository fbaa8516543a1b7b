/*
 * Lets a player find a clan, look at its profile and join it. The search mediator sends a request,
 * fills one of two collections from the answer and signals; the window then points its single list
 * at that collection. A row leads either straight to a join or to a profile window, built from a
 * further request for that clan. Both windows join through joinClan, which deals with a pending
 * request, the cooldown and the answer. After a successful join the window closes and its
 * follow-up delegate goes to goOnAfterJoining.
 */
#include "features/clan/ui/clan_search_popup.h"

#include "base/formatters.h"
#include "controls/layout.h"
#include "features/clan/model/clan_commands.h"
#include "features/clan/model/clan_rules.h"
#include "features/clan/model/player_clan.h"
#include "features/clan/ui/clan_create_popup.h"
#include "features/clan/ui/clan_enter_cooldown_popup.h"
#include "features/clan/ui/clan_widgets.h"
#include "features/social/model/player_friends.h"
#include "game/config/game_context.h"
#include "game/config/settings.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/data/refillable_storage.h"
#include "game/data/rule_storage.h"
#include "game/device/platform_facade.h"
#include "game/player/game_model.h"
#include "game/player/refillables.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/text/clip_input.h"
#include "game/ui/widgets/scrolled_list.h"

namespace velmora {

using Translate::translate;
using Translate::translateArgs;

namespace {

std::vector<Ref<ClanValueObject>> entriesOf(const ClanList& clans, const Player& player) {
    return mapped(clans, [&](const Ref<ClanPublicInfoValueObject>& clan) {
        return make<ClanValueObject>(clan, player);
    });
}

class ClanSearchPopupClip : public PopupClipBase {
public:
    Child<ClipInput> tf_name_input{this, "tf_name_input"};
    Child<ClipButtonLabeled> btn_search{this, "btn_search"};
    Child<ClipButtonLabeled> button_create{this, "button_create"};
    Child<ClipLabel> tf_list_header_1{this, "tf_list_header_1"};
    Child<ClipLabel> tf_list_header_2{this, "tf_list_header_2"};
    Child<GameScrolledListClip> clan_list_search{this, "clan_list_search"};
    Child<ClipLabel> tf_list_search_result_empty{this, "tf_list_search_result_empty"};
    Child<ClipLabel> tf_list_friends_empty{this, "tf_list_friends_empty"};
};

class ClanSearchPopup : public AssetPopup<ClanSearchPopupClip, ClanSearchPopupMediator> {
public:
    explicit ClanSearchPopup(ClanSearchPopupMediator* owner)
        : AssetPopup(owner, "dialog_clan_list.rsx", "dialog_clan_list",
                     std::string(ClanSearchPopupMediator::WINODOW_NAME)) {}

private:
    void build() override {
        core().settings->local().setValue("clan_search_popup", true);
        clip->setTitle(translate("UI_POPUP_CLAN_LIST_TITLE"));
        clip->tf_name_input->setPrompt(mediator->promptSearch());
        clip->tf_list_header_2->setText(translate("UI_POPUP_CLAN_LIST_FRIENDS"));
        clip->tf_list_search_result_empty->setText(
            translate("UI_DIALOG_CLAN_LIST_TF_LIST_SEARCH_RESULT_EMPTY"));
        clip->tf_list_friends_empty->setText(mediator->friendsNote());
        clip->btn_search->initialize(translate("UI_POPUP_CLAN_SEARCH"), {this, &ClanSearchPopup::search});
        clip->button_create->initialize(translate("UI_POPUP_CLAN_CREATE"),
                                        {mediator, &ClanSearchPopupMediator::action_createClan});
        clip->tf_name_input->signal_enter.add(this, [this] {
            clip->tf_name_input->clearFocus();
            search();
        });

        GameScrolledList& list = *clip->clan_list_search->list;
        list.setLayout(Layout::vertical(6).padded({.top = 6, .bottom = 6}).aligned(HAlign::Center));
        list.setItemRenderer<ClanListEntryRenderer>(asset());
        list.onItemEvent<Ref<ClanValueObject>>(ClanListEntryRenderer::EVENT_JOIN, mediator.get(),
                                               &ClanSearchPopupMediator::action_selectClan);
        list.onItemEvent<Ref<ClanValueObject>>(ClanListEntryRenderer::EVENT_PROFILE, mediator.get(),
                                               &ClanSearchPopupMediator::action_selectClanProfile);
        // The mediator refills the collection before it signals, so the handler reads finished
        // data. Both handlers are attached before action_getData() below, so its answer finds them
        // in place.
        mediator->signal_updateRecommendedResults.add(
            this, [this] { show("UI_POPUP_CLAN_LIST_RECOMMENDED", mediator->data_recommendedResult); });
        mediator->signal_updateSearchResult.add(
            this, [this] { show("UI_POPUP_CLAN_LIST_SEARCH_RESULT", mediator->data_searchResults); });
        show("UI_POPUP_CLAN_LIST_RECOMMENDED", mediator->data_recommendedResult);
        mediator->action_getData();
    }

    void search() { mediator->action_search(clip->tf_name_input->text()); }

    // Header, rows and the empty note change together, since one list serves two collections. The
    // note depends on the length at this moment (0 shows it, 1 hides it), so a later refill must
    // be followed by its signal.
    void show(const char* headerKey, const Ref<ClanCollection>& clans) {
        clip->tf_list_header_1->setText(translate(headerKey));
        clip->clan_list_search->list->setDataProvider(clans);
        clip->tf_list_search_result_empty->setVisible(clans->length() == 0);
    }
};

class ClanMemberRowRenderer : public ListItemRenderer<Ref<ClanMemberListValueObject>> {
public:
    explicit ClanMemberRowRenderer(RsxGameAsset* asset)
        : _clip(asset->create<ClanMemberRowClip>("clan_member_row")) {
        addChild(_clip->graphics());
    }

private:
    void commitData() override { _clip->setData(*data()); }

    Ref<ClanMemberRowClip> _clip;
};

class ClanPublicInfoPopupClip : public PopupClipBase {
public:
    Child<ClanFlagHolder> flag{this, "flag"};
    Child<ClipLabel> tf_title{this, "tf_title"};
    Child<ClipLabel> tf_description{this, "tf_description"};
    Child<ClipLabel> tf_members{this, "tf_members"};
    Child<ClipLabel> tf_min_level{this, "tf_min_level"};
    Child<ClipLabel> tf_period{this, "tf_period"};
    Child<ClipLabel> tf_activity{this, "tf_activity"};
    Child<ClipLabel> tf_reason{this, "tf_reason"};
    Child<GameScrolledListClip> members{this, "members"};
    Child<ClipButtonLabeled> button_join{this, "button_join"};
};

class ClanPublicInfoPopup : public AssetPopup<ClanPublicInfoPopupClip, ClanPublicInfoPopupMediator> {
public:
    explicit ClanPublicInfoPopup(ClanPublicInfoPopupMediator* owner)
        : AssetPopup(owner, "dialog_clan_list.rsx", "dialog_clan_info_public", "clan_public_info") {}

private:
    void build() override {
        clip->setTitle(translate("UI_DIALOG_CLAN_PROFILE_TITLE"));
        clip->flag->setFlag(mediator->icon(), 120);
        clip->tf_title->setText(mediator->title());
        // What the clan says of itself helps a player choose, more than its figures do.
        const std::string& description = mediator->clan().record().description();
        clip->tf_description->setText(
            description.empty() ? translate("UI_DIALOG_CLAN_INFO_PUBLIC_NO_DESCRIPTION") : description);
        // Comes after setText, because the fit is worked out for the text the label holds; a long
        // description shrinks only down to the given size.
        clip->tf_description->fitHeightNoSmallerThan(SMALLEST_WRITTEN_TEXT_SIZE);
        clip->tf_members->setText(translateArgs("UI_DIALOG_CLAN_INFO_PUBLIC_MEMBERS", mediator->memberCount(),
                                                mediator->memberCountMax()));
        clip->tf_min_level->setText(
            translateArgs("UI_DIALOG_CLAN_INFO_PUBLIC_MIN_LEVEL", mediator->minTeamLevel()));
        clip->tf_period->setText(mediator->activityPeriodString());
        clip->tf_activity->setText(
            translateArgs("UI_DIALOG_CLAN_INFO_PUBLIC_ACTIVITY",
                          NumberUtils::numberToString(mediator->clan().topActivity())));
        GameScrolledList& list = *clip->members->list;
        list.setLayout(Layout::vertical(4).aligned(HAlign::Center));
        list.setItemRenderer<ClanMemberRowRenderer>(asset());
        list.setDataProvider(mediator->membersListCollection());
        clip->button_join->initialize(translate("UI_CLAN_LIST_JOIN"),
                                      {mediator, &ClanPublicInfoPopupMediator::action_join});
        // The button and the reason below both derive from refusal(), so the button is off exactly
        // when there is a reason to show. They are read once, as the window is built.
        clip->button_join->setEnabled(mediator->canJoin());
        clip->tf_reason->setText(mediator->canJoinMessage());
    }
};

} // namespace

// Returns true only when a join request was sent; the outcome comes later, through the delegates.
// The caller keeps joining as a field and passes the same one each time, for it is what holds back
// a second request.
bool joinClan(const Ref<ClanValueObject>& clan, const PopupMediator& source, Ref<CommandClanJoin>& joining,
              const Delegate<>& onJoined, const Delegate<ClanEnterCooldownPopupMediator&>& onSkipped) {
    // An answered command counts as finished and is replaced below; a waiting one ends the call
    // before the cooldown is looked at.
    if (joining && !joining->isAnswered())
        return false;
    Player& player = GameModel::player();
    // Joining takes at least one unit of this refillable: a value of 0 leads to the cooldown
    // window, a value of 1 goes on to the request.
    if (player.refillable->getByIdent(RefillableDescription::CLAN_ENTER_COOLDOWN)->value() < 1) {
        PopupList::instance()
            .popup_clan_enter_cooldown(clan, source.stashParams())
            ->signal_cooldownSkipped.addOnce(onSkipped);
        return false;
    }
    joining = clanCommands().clanJoin(clan->id());
    // The null owner ties the answer to no window, so it is handled even after the asking window
    // has gone. onJoined is copied into the lambda because the reference may name a caller's
    // temporary, which is gone by then.
    joining->onClientExecute(nullptr, [onJoined](CommandClanJoin& join) {
        if (join.isSucceeded())
            onJoined();
        else
            PopupList::instance().message(translate("UI_DIALOG_CLAN_JOIN_MESSAGE_FULL"));
    });
    return true;
}

// Goes on to the search only for a player who passes the team level check and has no clan; the
// clan is asked about only after the level passes.
void ClanSearchPopupMediator::navigateToChest(const PopupStashEventParams& source) {
    const MechanicNavigator& mechanics = gameNavigator().mechanicHelper;
    if (mechanics.checkTeamLevel(MechanicStorage::CLAN) && !mechanics.isInClan())
        mechanics.checkIfInClanAndSearchForClanIfNot(source);
}

ClanSearchPopupMediator::ClanSearchPopupMediator(Player& player, Delegate<> launchAfterJoin)
    : PopupMediator(player), _launchAfterJoin(std::move(launchAfterJoin)) {}

Ref<PopupBase> ClanSearchPopupMediator::createPopup() {
    return make<ClanSearchPopup>(this);
}

// Drops the follow-up with the window, so code that closes the window and still needs the delegate
// must copy it or pass it on first.
void ClanSearchPopupMediator::dispose() {
    _launchAfterJoin = {};
    PopupMediator::dispose();
}

std::string ClanSearchPopupMediator::promptSearch() const {
    return translate("UI_DIALOG_CLAN_SEARCH_PROMPT");
}

std::string ClanSearchPopupMediator::friendsNote() const {
    // Friends come only from a social network, which must have told its lists.
    if (!CommandFriendsGet::isCommandAvailable(*core().context->platformFacade))
        return translate("UI_FRIENDS_NEED_SOCIAL_NETWORK");
    const PlayerFriendData::Friends playing = player.friends->getAppFriends();
    if (playing.empty())
        return translate("UI_POPUP_CLAN_LIST_FRIENDS_NONE");
    // Counts friends, not clans, and an id of 0 means no clan: friends with the ids 0, 7, 7 and 12
    // give 3, although they are in two clans.
    const auto inAClan = std::ranges::count_if(playing, [](const Ref<PlayerFriendEntry>& friendEntry) {
        return friendEntry->serverUserClanId() != 0;
    });
    return inAClan == 0 ? translate("UI_POPUP_CLAN_LIST_FRIENDS_NO_CLAN")
                        : translateArgs("UI_POPUP_CLAN_LIST_FRIENDS_IN_CLANS", inAClan);
}

void ClanSearchPopupMediator::action_getData() {
    clanCommands().clanGetRecommended()->onClientExecute(this, [this](CommandClanGetRecommended& command) {
        data_recommendedResult->setItems(entriesOf(command.result_recommended(), player));
        signal_updateRecommendedResults.dispatch();
    });
}

void ClanSearchPopupMediator::action_search(const std::string& text) {
    // An empty text sends no request: the signal alone brings back the recommendations already
    // held, along with their header.
    if (text.empty())
        return signal_updateRecommendedResults.dispatch();
    clanCommands().clanFindByTitle(text)->onClientExecute(this, [this](CommandClanFindByTitle& command) {
        data_searchResults->setItems(entriesOf(command.searchResult(), player));
        signal_updateSearchResult.dispatch();
    });
}

void ClanSearchPopupMediator::action_selectClan(Ref<ClanValueObject> vo) {
    joinClan(vo, *this, _joining, {this, &ClanSearchPopupMediator::onJoined},
             {this, &ClanSearchPopupMediator::onCooldownSkipped});
}

void ClanSearchPopupMediator::onJoined() {
    // A join can be answered after this window has gone; nothing must be closed or opened then.
    if (disposed())
        return;
    // Copied before close(), since dispose() empties the field.
    const Delegate<> launchAfterJoin = _launchAfterJoin;
    close();
    goOnAfterJoining(launchAfterJoin);
}

// The cooldown window keeps the clan it was opened for, so no field is needed here. The repeated
// join reads the cooldown afresh.
void ClanSearchPopupMediator::onCooldownSkipped(ClanEnterCooldownPopupMediator& cooldown) {
    action_selectClan(cooldown.clan());
}

// The profile is built from the answer, not from the row. An answer without a clan opens nothing,
// which also spares the profile's constructor a null clan.
void ClanSearchPopupMediator::action_selectClanProfile(Ref<ClanValueObject> vo) {
    clanCommands().clanGetInfo(vo->id())->onClientExecute(this, [this](CommandClanGetInfo& command) {
        if (!command.clanValueObject())
            return;
        // The profile's join goes on by way of the search, which closes with it; and so does a join whose
        // answer lands after the profile was closed, while the search still waits behind it.
        make<ClanPublicInfoPopupMediator>(command.clanValueObject(), player,
                                          Delegate<>{this, &ClanSearchPopupMediator::onJoined})
            ->open(stashClick("clan_public_profile"));
    });
}

void ClanSearchPopupMediator::action_createClan() {
    // The create window gets the same follow-up, so founding a clan can lead on as joining does.
    // It is passed before close(), after which the field may be empty.
    make<ClanCreatePopupMediator>(player, _launchAfterJoin)->open(stashClick("create_clan"));
    close();
}

// Needs a non-null clan. The body reads _clan, since the parameter has already been moved from.
ClanPublicInfoPopupMediator::ClanPublicInfoPopupMediator(Ref<ClanValueObject> clan, Player& player,
                                                         Delegate<> launchAfterJoin)
    : PopupMediator(player), _clan(std::move(clan)), _launchAfterJoin(std::move(launchAfterJoin)) {
    std::vector<Ref<ClanMemberListValueObject>> members;
    for (const Ref<ClanMemberValueObject>& member : _clan->members()) {
        members.push_back(make<ClanMemberListValueObject>(member));
        members.back()->toggleActivityToShow(true);
    }
    // Members that compare equal keep the order in which the clan lists them.
    std::stable_sort(members.begin(), members.end(), &ClanMemberListValueObject::sort_byActivity);
    _members = make<ListCollection<Ref<ClanMemberListValueObject>>>(std::move(members));
}

Ref<PopupBase> ClanPublicInfoPopupMediator::createPopup() {
    return make<ClanPublicInfoPopup>(this);
}

// A join still waiting holds its own copy of the delegate, so clearing the field here does not
// take away that join's way on.
void ClanPublicInfoPopupMediator::dispose() {
    signal_clanJoin.clear();
    _launchAfterJoin = {};
    PopupMediator::dispose();
}

bool ClanPublicInfoPopupMediator::canJoin() const {
    return !refusal();
}

std::string ClanPublicInfoPopupMediator::canJoinMessage() const {
    const char* key = refusal();
    return key ? translate(key) : std::string();
}

// In the order in which the reasons count.
const char* ClanPublicInfoPopupMediator::refusal() const {
    // Null means no clan, and only then do the other reasons matter. A clanless player of level 15
    // looking at a full clan with a minimum of 20 is told about the level, as that test comes
    // before the one for places.
    const ClanPrivateInfoValueObject* own = player.clan->clan();
    if (own)
        return own->id() == _clan->id() ? "UI_DIALOG_CLAN_INFO_PUBLIC_TF_ALREADY_MEMBER"
                                        : "UI_DIALOG_CLAN_INFO_PUBLIC_TF_ALREADY_MEMBER_OF_ANOTHER";
    // Strict, so a player exactly at the minimum may join: level 20 passes a minimum of 20.
    if (_clan->minLevel() > player.teamLevel())
        return "UI_DIALOG_CLAN_INFO_PUBLIC_TF_NOT_ENOUGH_LVL";
    if (_clan->membersCount() >= _clan->maxMembersCount())
        return "UI_DIALOG_CLAN_INFO_PUBLIC_TF_FULL_CLAN";
    if (_clan->isInBlackList())
        return "UI_CLAN_LIST_IN_BLACK_LIST";
    return nullptr;
}

std::string ClanPublicInfoPopupMediator::activityPeriodString() const {
    return translateArgs("UI_DIALOG_CLAN_DAYS", DataStorage::rule().clanRule->topPeriod);
}

void ClanPublicInfoPopupMediator::action_join() {
    // The answer may land after this window has closed. The way on is then taken only where it outlives the
    // window (the search's, behind it): the clan's town does not open over whatever the player turned to.
    const WeakRef<ClanPublicInfoPopupMediator> self(this);
    // The joined handler has no owner and holds the delegate by value, so it can run after the
    // window is gone and its field emptied. The skipped handler belongs to this window, as it
    // calls action_join() again through it.
    joinClan(_clan, *this, _joining,
             {nullptr,
              [self, launchAfterJoin = _launchAfterJoin] {
                  ClanPublicInfoPopupMediator* profile = self.get();
                  const bool open = profile && !profile->disposed();
                  if (open) {
                      // Signalled before close(), because dispose() clears the listeners.
                      profile->signal_clanJoin.dispatch();
                      profile->close();
                  }
                  // An open window goes on even with an empty delegate, a closed one only with a
                  // delegate. Closed and without one, the join stands but nothing more opens.
                  if (open || launchAfterJoin)
                      goOnAfterJoining(launchAfterJoin);
              }},
             {this, [this](ClanEnterCooldownPopupMediator&) { action_join(); }});
}

} // namespace velmora
