#pragma once

#include "features/arena/model/arena_commands.h"

namespace velmora {

struct ArenaRewardDescription;
class BattleThread;

/// One grand attack as the result windows read it, after the battle of that index.
class GrandBattleResultValueObject : public Object {
public:
    GrandBattleResultValueObject(const Player& player, Ref<GrandBattleResult> entry, int battleIndex);

    int oldPlace() const { return _entry->oldPlace(); }
    int newPlace() const { return _entry->newPlace(); }
    const Ref<UserInfo>& attacker() const { return _entry->attacker(); }
    const Ref<UserInfo>& defender() const { return _entry->defender(); }
    int battleCount() const { return static_cast<int>(_entry->battles().size()); }
    const ArenaRewardDescription& placeReward() const;
    /// Whether the attack has moved the player into another row of daily rewards.
    bool placeRewardChanged() const;
    bool win() const { return currentBattle().win; }
    ArenaBattleResultValueObject& currentBattle() const { return getBattleAt(_battleIndex); }
    ArenaBattleResultValueObject& getBattleAt(int index) const { return *_entry->battles().at(index); }
    /// "wins : losses" after that battle; -1 for the one just played.
    std::string getScoreString(int battleIndex = -1) const;
    bool isLast() const { return _battleIndex + 1 >= battleCount(); }

private:
    const Player& _player;
    Ref<GrandBattleResult> _entry;
    int _battleIndex;
};

/// The score between two battles of an attack; it tells its opener when the player goes on.
Signal<>& openGrandBattleScore(Ref<GrandBattleResultValueObject> data);
/// The won attack.
void openGrandBattleFinal(Ref<GrandBattleResultValueObject> data);

/// Plays the battles of one grand attack in turn, with the score between them and the outcome after the last.
class GrandBattleThread : public Object {
public:
    GrandBattleThread(Player& player, Ref<GrandBattleResult> entry);

    void run();
    std::vector<std::string> replayIds() const;

private:
    void startBattle();
    void onBattleComplete(BattleThread& thread);

    Player& _player;
    Ref<GrandBattleResult> _entry;
    int _index = 0;
};

class GrandBattleResultFinalPopupClip;
class GrandBattleResultHeaderClip;
class GrandBattleResultSinglePopupClip;

/// The score between two battles of a grand attack.
Ref<GrandBattleResultSinglePopupClip> create_dialog_grand_victory_single();
/// The won attack's last window.
Ref<GrandBattleResultFinalPopupClip> create_dialog_grand_victory_final();
/// The banner over a won battle's result.
Ref<GrandBattleResultHeaderClip> create_victory_header_background();

} // namespace velmora
