#pragma once

#include "base/object.h"

#include <deque>
#include <functional>
#include <vector>

namespace velmora {

class HeroDescription;
class Player;
class RPCCommandBase;
class RewardData;
class TitanDescription;

/// Turns what happens to the player's heroes and titans into windows.
///
/// A screen that plays its own reward animation calls `hold`. Each `release` then lets out one hero and one
/// titan, and their windows release again as they close. New stars and colours are never held.
class HeroRewardPopupHandler : public Object {
public:
    static HeroRewardPopupHandler& instance();
    void init(Player& player);

    void hold() { _isHeld = true; }
    void release();
    /// Holds the windows for a command whose answer brings a reward window of its own, which releases them,
    /// opened by the window that sent it. A failure or a refusal brings none, nor does an answer that finds
    /// that window closed: either releases them instead. The window listens for the answer before it calls
    /// this.
    template <class Window>
    void holdFor(RPCCommandBase& command, Window& sender) {
        holdFor(command, [window = WeakRef<Window>(&sender)] { return window && !window->disposed(); });
    }
    void clearHeroQueue() { _heroQueue.clear(); }
    void clearTitanQueue() { _titanQueue.clear(); }

    /// While the listener is off, the cards of a reward bring no windows.
    void addListenerTakeReward();
    void removeListenerTakeReward();

    /// The ids of the heroes and titans gained whole since the start, each once, oldest first.
    const std::vector<int>& history() const { return _history; }
    /// Opens the hero window of the hero that was last gained whole, once.
    void testLatestHeroDialog();

private:
    template <class Description>
    struct Gain {
        const Description* unit;
        /// 0 for the whole unit.
        int shards;
    };

    void holdFor(RPCCommandBase& command, std::function<bool()> senderOpen);
    void onTakeReward(const RewardData& reward);
    void queueHero(const HeroDescription* hero, int shards);
    void queueTitan(const TitanDescription* titan, int shards);
    void showNextHero();
    void showNextTitan();
    void remember(int unitId);

    WeakRef<Player> _player;
    bool _isHeld = false;
    std::deque<Gain<HeroDescription>> _heroQueue;
    std::deque<Gain<TitanDescription>> _titanQueue;
    const HeroDescription* _latestHero = nullptr;
    const TitanDescription* _latestTitan = nullptr;
    std::vector<int> _history;
};

/// A reward window that lets the held hero and titan windows out however it closes, once.
template <class Popup>
class ReleasesHeldRewards : public Popup {
public:
    using Popup::Popup;

    void close() override {
        if (this->disposed())
            return;
        Popup::close();
        HeroRewardPopupHandler::instance().release();
    }
};

} // namespace velmora
