#pragma once

#include "base/collections.h"
#include "base/expectant.h"
#include "features/titans/model/titan_entry.h"

namespace velmora {

class ConsumableDescription;
class Player;
class PlayerTitanWatcher;

/// The titans that the player owns.
class PlayerTitanData : public Object {
public:
    PlayerTitanData();

    /// Takes the answer of "titanGetAll".
    void init(const Json& rawData);
    void initWatcher(Player& player);
    IExpectant ready() const { return _ready; }

    PlayerTitanEntry* getById(int id) const;
    int getAmount() const { return static_cast<int>(_titans.size()); }
    /// The playable ones, by ascending id.
    PlayerTitanList getList() const;
    /// Looks at all titans, playable or not.
    template <class Test>
    PlayerTitanList getFilteredList(Test passes) const {
        PlayerTitanList found;
        for (const auto& [id, titan] : _titans)
            if (passes(*titan))
                found.push_back(titan);
        return found;
    }
    /// The most experience that the team level allows a titan.
    int getMaxTitanExp() const;
    const ConsumableDescription* levelUpPotionDescription() const;

    /// A titan that the player owns already stays as it is.
    void addRewardTitans(const std::vector<RewardTitan>& rewards);
    void addRewardExp(const std::vector<RewardTitanExp>& rewards);
    void titanEvolveStar(PlayerTitanEntry& titan);

    const Ref<PlayerTitanWatcher> watcher;

    Signal<PlayerTitanEntry&> signal_newTitanObtained;
    /// With the basic stats and the power from before.
    Signal<PlayerTitanEntry&, const battle::BattleStats&, int> signal_titanEvolveStar;

private:
    std::map<int, Ref<PlayerTitanEntry>> _titans;
    WeakRef<Player> _player;
    Expectant _ready;
};

} // namespace velmora
