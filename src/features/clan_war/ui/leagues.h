#pragma once

#include "base/interned.h"
#include "features/clan/ui/clan_popup_base.h"
#include "features/clan_war/model/clan_war_log.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

class ClanPrivateInfoValueObject;

/// The week a league table is for, or the rewards; one instance per alias.
class LeagueLeaderBoardType {
public:
    static const LeagueLeaderBoardType* valueOf(std::string_view alias);
    static const LeagueLeaderBoardType* PREVIOUS_WEEK();
    static const LeagueLeaderBoardType* CURRENT_WEEK();
    static const LeagueLeaderBoardType* REWARDS();

    bool isSame(const LeagueLeaderBoardType& other) const { return this == &other; }

    const std::string alias;

private:
    friend const LeagueLeaderBoardType* interned<LeagueLeaderBoardType>(std::string_view);
    explicit LeagueLeaderBoardType(std::string alias) : alias(std::move(alias)) {}
};

/// The clan's league and place this week or the last, and the top of any league.
class ClanWarLeaguesPopupMediator : public ClanPopupMediatorBase {
public:
    Signal<> signal_leagueInfoUpdate;
    Signal<> signal_ratingUpdate;

    explicit ClanWarLeaguesPopupMediator(Player& player);
    Ref<PopupBase> createPopup() override;

    std::vector<std::string> tabs() const { return {"LAST_WEEK", "CURRENT_WEEK"}; }
    std::vector<const ClanWarLeagueDescription*> clanWarLeagues() const;
    ClanPrivateInfoValueObject* playerClan() const;
    int playerClanLeagueIndex() const;
    const std::optional<ClanWarLeagueInfoValueObject>& leagueInfo() const { return _leagueInfo; }
    const std::optional<ClanWarRaitingData>& rating() const { return _rating; }
    /// The league of the last top asked for; null before.
    const ClanWarLeagueDescription* selecetdLeague() const { return _selectedLeague; }
    bool currentWeekFlag() const { return _currentWeek; }

    void action_getTop(const ClanWarLeagueDescription& league, bool currentFlag);
    void action_showRewardsPopup();

    bool playerClanInRating() const;
    /// Empty before the league info.
    std::optional<std::string> leagueText() const;
    int leaguePoints() const;

private:
    std::optional<ClanWarLeagueInfoValueObject> _leagueInfo;
    std::optional<ClanWarRaitingData> _rating;
    const ClanWarLeagueDescription* _selectedLeague = nullptr;
    bool _currentWeek = false;
};

/// Every league with its rewards at once.
class ClanWarLeaguesAndRewardsPopupMediator : public PopupMediator {
public:
    explicit ClanWarLeaguesAndRewardsPopupMediator(Player& player) : PopupMediator(player) {}
    Ref<PopupBase> createPopup() override;

    std::vector<const ClanWarLeagueDescription*> leagues() const;
};

/// The rewards of one league at a time, chosen by the league's tab.
class ClanWarRewardsPopup : public AsyncPopupBase {
public:
    static constexpr const char* WINDOW_NAME = "clanWarRewards";

    ClanWarRewardsPopup();

    static NavigateExecutor getExecutor();
    void dispose() override;

private:
    void onAssetLoaded() override;

    Ref<class ClanWarLeaguesPopupClip> _clip;
};

} // namespace velmora
