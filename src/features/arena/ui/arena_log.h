#pragma once

#include "features/arena/model/arena_log_entry.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class GrandBattleResult;
class RPCCommandBase;
struct BattlePresets;

/// The classic arena's latest battles, in the order of the server's answer.
class ArenaLogPopupMediator : public PopupMediator {
public:
    ArenaLogPopupMediator(Player& player, std::vector<Ref<ArenaLogEntryVOProxy>> logData);

    Ref<PopupBase> createPopup() override;
    const std::vector<Ref<ArenaLogEntryVOProxy>>& logData() const { return _logData; }
    /// Both teams of one entry.
    static void showEntry(const Ref<ArenaLogEntryVOProxy>& vo);
    /// The statistics of a logged battle played again here under those presets; when it ends otherwise here,
    /// its teams alone, and a word when it was fought under newer rules. The league's log shows them too.
    static void showStatistics(const Ref<ArenaLogEntryVOProxy>& vo, const BattlePresets& presets);

    /// Watched from the player's own side, so that a defence is seen from the defender's.
    void action_replay(const Ref<ArenaLogEntryVOProxy>& vo);
    /// The statistics of the battle played again here; the teams alone when it ends otherwise here.
    void action_showInfo(const Ref<ArenaLogEntryVOProxy>& vo);
    void action_sendReplay(const Ref<ArenaLogEntryVOProxy>& vo);

private:
    std::vector<Ref<ArenaLogEntryVOProxy>> _logData;
    Ref<RPCCommandBase> _replay;
};

class GrandLogListPopupMediator;

/// One row of the grand log: an attack, which opens its battles when chosen.
class GrandLogListEntryValueObject : public Object {
public:
    GrandLogListEntryValueObject(GrandLogListPopupMediator& mediator, Ref<GrandBattleResult> entry)
        : _mediator(&mediator), _entry(std::move(entry)) {}

    const Ref<GrandBattleResult>& entry() const { return _entry; }
    void action_select();

private:
    WeakRef<GrandLogListPopupMediator> _mediator;
    Ref<GrandBattleResult> _entry;
};

/// The grand arena's latest attacks, each with its battles.
class GrandLogListPopupMediator : public PopupMediator {
public:
    GrandLogListPopupMediator(Player& player, const std::vector<Ref<GrandBattleResult>>& results);

    Ref<PopupBase> createPopup() override;
    const std::vector<Ref<GrandLogListEntryValueObject>>& logData() const { return _logData; }

    /// Opens the attack's battles.
    void action_select(const GrandLogListEntryValueObject& vo);

private:
    std::vector<Ref<GrandLogListEntryValueObject>> _logData;
};

class ArenaLogEntryPopupClip;
class GrandLogInfoClip;

/// Both teams of one battle of the arena's log.
Ref<ArenaLogEntryPopupClip> create_dialog_arena_log_info();
/// The battles of one grand attack.
Ref<GrandLogInfoClip> create_dialog_grand_log_info();
/// The same, for an attack of two battles.
Ref<GrandLogInfoClip> create_dialog_grand_log_info_2_elements();

} // namespace velmora
