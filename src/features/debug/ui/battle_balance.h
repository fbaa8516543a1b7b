#pragma once

#include "features/battles/model/battle_data_factory.h"
#include "game/ui/popups/popup_mediator.h"

#include <map>

namespace velmora {

class HeroDescription;

/// Fights a hundred random hero battles without a view, one a frame, and counts for every hero how often its
/// team won, so that a hero far off the others shows at the top or the bottom of the table.
class BattleTestStatsPopupMediator : public PopupMediator {
public:
    static constexpr int BATTLE_COUNT = 100;

    struct HeroRecord {
        const HeroDescription* hero = nullptr;
        int fights = 0;
        int wins = 0;
        double winShare() const { return fights ? static_cast<double>(wins) / fights : 0; }
    };

    /// After every battle.
    Signal<> onProgress;

    /// `setup` lists, separated by commas or blanks, the ids of heroes put first into every attacking team;
    /// a hero that the static data lacks is an error.
    BattleTestStatsPopupMediator(Player& player, const std::string& setup);

    Ref<PopupBase> createPopup() override;
    void dispose() override;

    int battlesRun() const { return _battles; }
    bool isComplete() const { return _battles >= BATTLE_COUNT; }
    const std::vector<int>& preselected() const { return _preselected; }
    /// Best share of wins first.
    std::vector<HeroRecord> table() const;

    /// The frame's call until the battles are done.
    void advanceTime(double seconds);

private:
    void fightOne();
    void count(const battle::BattleTeamDescription& team, bool won);

    std::vector<int> _preselected;
    BattleDataFactory _factory;
    std::map<int, HeroRecord> _records;
    int _battles = 0;
    int _attempts = 0;
};

} // namespace velmora
