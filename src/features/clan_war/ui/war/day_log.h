#pragma once

// A war day's battles, and the war map's button that opens them for the day under way.

#include "display/sprite.h"
#include "features/clan/ui/clan_popup_base.h"
#include "features/clan_war/model/war/clan_war_manager.h"
#include "features/clan_war/model/war/clan_war_model.h"
#include "game/ui/popups/popup_base.h"

namespace velmora::clan_war {

/// One war day of the history in two tabs, the clan's attacks and the enemy's, each battle with its replay.
/// The day may be given after the window has opened; it waits for it.
class ClanWarDayLogPopupMediator : public ClanPopupMediatorBase {
public:
    static constexpr int TAB_OURS = 0;
    static constexpr int TAB_THEIRS = 1;

    /// The day, its tab or its battles changed.
    Signal<> signal_update;

    ClanWarDayLogPopupMediator(const ClanWarType& type, PopupBgData bgData);
    Ref<PopupBase> createPopup() override;

    const ClanWarType& type;
    const PopupBgData bgData;

    /// Null when the history has no such day; the window then says so.
    void setDay(ClanWarTourneyDay* day, int tabIndex);
    bool dayGiven() const { return _given; }
    ClanWarTourneyDay* day() const { return _day.get(); }
    int tab() const { return _tab; }
    /// The tab's battles, in the server's order; empty until they have come.
    std::vector<ClanWarDayBattleRecord> battles() const;
    /// The battles of the tab that has more; none until they have come.
    size_t longestTab() const;

    void action_selectTab(int index);
    void action_replay(const ClanWarDayBattleRecord& record);

private:
    Ref<ClanWarTourneyDay> _day;
    bool _given = false;
    int _tab = TAB_OURS;
};

/// The war map's log button at the lower right of the UI area, there again after every resize. It opens the
/// day log at once and fills it with the day under way once the history has come. Its clip is in the chat
/// menu's asset.
class ClanScreenLogMenu : public Sprite {
public:
    ClanScreenLogMenu(const ClanWarType& type, PopupStashEventParams source);
    ~ClanScreenLogMenu() override;

    /// The background and the tab of the next day log.
    void setup(PopupBgData bgData, int tabIndex);
    /// The day log that is open, or null.
    ClanWarDayLogPopupMediator* window() const { return _window.get(); }
    void dispose() override;

private:
    void place();
    void open();
    void onHistory();
    void forgetWindow();

    const ClanWarType& _type;
    PopupStashEventParams _source;
    PopupBgData _bgData;
    int _tabIndex = ClanWarDayLogPopupMediator::TAB_OURS;
    Ref<class ClanScreenLogMenuClip> _clip;
    WeakRef<ClanWarDayLogPopupMediator> _window;
    bool _waiting = false;
};

} // namespace velmora::clan_war
