#pragma once

#include "base/expectant.h"
#include "base/signal.h"
#include "features/quests/model/quest_description.h"

namespace velmora {

class Player;

enum class QuestState { NONE = 0, AVAILABLE = 1, CAN_BE_FARMED = 2, FARMED = 3 };

struct PlayerQuestConditionState {
    int progress = 0;
    QuestState state = QuestState::NONE;
};

/// A quest that the player has, as the server last reported it.
class PlayerQuestEntry : public Object {
public:
    Signal<PlayerQuestEntry&> signal_progressUpdate;

    explicit PlayerQuestEntry(const QuestDescription& desc) : _desc(desc) {}

    const QuestDescription* desc() const { return &_desc; }
    QuestId id() const { return _desc.id; }
    /// The first record has been applied.
    IExpectant ready() const { return _ready; }
    const PlayerQuestConditionState& state() const { return _state; }
    /// What the server has named for this player, or else the description's.
    const RewardData& reward() const { return _reward ? *_reward : _desc.reward; }
    void setReward(RewardData reward) { _reward = std::move(reward); }

    virtual bool canFarm() const { return _hasRecord && _state.progress >= _desc.farmCondition.amount; }
    bool farmed() const { return _state.state >= QuestState::FARMED; }
    bool available() const { return _state.state == QuestState::AVAILABLE; }

    PlayerQuestEntry& applyUpdate(const Json& record);

private:
    const QuestDescription& _desc;
    PlayerQuestConditionState _state;
    bool _hasRecord = false;
    std::optional<RewardData> _reward;
    Expectant _ready;
};

/// A quest that can be collected between two hours of the player's day, whatever its progress.
class PlayerDayTimeQuestEntry : public PlayerQuestEntry {
public:
    /// The hour changes this late, so that the server's has surely changed too.
    static constexpr int CLIENT_SAFETY_DELAY = 6;
    static constexpr int SERVER_SAFETY_DELAY = 7;

    /// Its hours have begun or ended; follows `signal_progressUpdate`.
    Signal<PlayerQuestEntry&> signal_hourChange;

    PlayerDayTimeQuestEntry(const QuestDescription& desc, const Player& player);

    bool canFarm() const override;
    /// The server time at which its hours next end, as the client's hour turns.
    int64_t hoursEnd() const;
    /// Higher for the quests that are still to come today, the soonest first.
    int sortValue() const;
    void dispose() override;

private:
    int localHour() const;
    void setAlarm();
    void onAlarm();

    const Player& _player;
    int _startHour;
    int _endHour;
};

/// The quest that asks the player to allow notifications. It stands only in the daily list, made anew for
/// each.
class PlayerFakeNotificationQuestEntry : public PlayerQuestEntry {
public:
    using PlayerQuestEntry::PlayerQuestEntry;
};

/// A special quest event that is running.
class PlayerQuestEventEntry : public Object {
public:
    /// Its end time has come.
    Signal<PlayerQuestEventEntry&> signal_timeLeft;

    explicit PlayerQuestEventEntry(const Json& record) { applyUpdate(record); }

    void applyUpdate(const Json& record);
    void dispose() override;

    int id = 0;
    /// In server time; 0 for no end.
    double endTime = 0;
    ImageDataRef icon;
    ImageDataRef background;
    std::string localeKey;
    int sortOrder = 0;
    std::string name_localeKey;
    std::string desc_localeKey;
};

} // namespace velmora
