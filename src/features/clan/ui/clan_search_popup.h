#pragma once

#include "controls/list_collection.h"
#include "features/clan/model/clan_commands.h"
#include "features/clan/model/clan_value_object.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class ClanEnterCooldownPopupMediator;

using ClanCollection = ListCollection<Ref<ClanValueObject>>;

/// Where a player without a clan finds one, or founds one. `launchAfterJoin` runs in place of the clan
/// screen.
class ClanSearchPopupMediator : public PopupMediator {
public:
    static constexpr std::string_view WINODOW_NAME = "clan_search_popup";

    Signal<> signal_updateRecommendedResults;
    Signal<> signal_updateSearchResult;

    /// The clan chest's building: a player who may join a clan but has none is led to the search; a member
    /// is let be.
    static void navigateToChest(const PopupStashEventParams& source);

    explicit ClanSearchPopupMediator(Player& player, Delegate<> launchAfterJoin = {});

    Ref<PopupBase> createPopup() override;
    void dispose() override;

    const Ref<ClanCollection> data_recommendedResult = make<ClanCollection>();
    const Ref<ClanCollection> data_searchResults = make<ClanCollection>();
    std::string promptSearch() const;
    /// The window lists no clans of friends: this says why there are none to see, or how many friends are in
    /// one.
    std::string friendsNote() const;

    void action_getData();
    /// An empty text goes back to the recommended clans.
    void action_search(const std::string& text);
    void action_selectClan(Ref<ClanValueObject> vo);
    void action_selectClanProfile(Ref<ClanValueObject> vo);
    void action_createClan();

private:
    /// After a join from here or from a profile opened from here: the search closes, and the join goes on.
    void onJoined();
    void onCooldownSkipped(ClanEnterCooldownPopupMediator& cooldown);

    Delegate<> _launchAfterJoin;
    Ref<CommandClanJoin> _joining;
};

/// One clan's public face, from which the player may join it. A join goes on as one from the search does:
/// to `launchAfterJoin` when there is one, else to the clan's town; one whose answer lands after the window
/// has closed goes on only to `launchAfterJoin`.
class ClanPublicInfoPopupMediator : public PopupMediator {
public:
    /// After a join from this window.
    Signal<> signal_clanJoin;

    ClanPublicInfoPopupMediator(Ref<ClanValueObject> clan, Player& player, Delegate<> launchAfterJoin = {});

    Ref<PopupBase> createPopup() override;
    void dispose() override;

    const ClanValueObject& clan() const { return *_clan; }
    const std::string& title() const { return _clan->title(); }
    const ClanIconValueObject& icon() const { return _clan->icon(); }
    int minTeamLevel() const { return _clan->minLevel(); }
    int memberCount() const { return _clan->membersCount(); }
    int memberCountMax() const { return _clan->maxMembersCount(); }
    const Ref<ListCollectionBase>& membersListCollection() const { return _members; }
    bool canJoin() const;
    /// Why the player cannot join; empty when they can.
    std::string canJoinMessage() const;
    std::string activityPeriodString() const;

    void action_join();

private:
    /// The text key of why the player cannot join; null when they can.
    const char* refusal() const;

    Ref<ClanValueObject> _clan;
    Ref<ListCollectionBase> _members;
    Delegate<> _launchAfterJoin;
    Ref<CommandClanJoin> _joining;
};

/// Joins a clan once the wait after leaving the last one is over, and says whether the clan was full.
/// `onJoined` runs after a join; the result is false when the cooldown window opened instead, or when the
/// window's last join, `joining`, still waits for its answer: two taps can land before it leaves and locks
/// the screen, and the server would refuse a second.
bool joinClan(const Ref<ClanValueObject>& clan, const PopupMediator& source, Ref<CommandClanJoin>& joining,
              const Delegate<>& onJoined, const Delegate<ClanEnterCooldownPopupMediator&>& onSkipped);

} // namespace velmora
