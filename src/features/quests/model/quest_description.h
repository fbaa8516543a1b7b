#pragma once

#include "game/data/description.h"
#include "game/data/image_data.h"
#include "game/data/reward.h"

#include <map>
#include <optional>

namespace velmora {

class MechanicDescription;
class QuestNormalDescription;

using QuestId = int;

/// A kind of quest. A feature may have one of its own, as in `QuestType{"adventure"}`.
struct QuestType {
    static const QuestType NORMAL, DAILY, SPECIAL;

    std::string toString() const { return std::string(alias); }
    auto operator<=>(const QuestType&) const = default;

    std::string_view alias;
};

inline constexpr QuestType QuestType::NORMAL{"normal"};
inline constexpr QuestType QuestType::DAILY{"daily"};
inline constexpr QuestType QuestType::SPECIAL{"special"};

/// What a quest counts: a state of the player, or an event.
struct QuestConditionFunction {
    static constexpr std::string_view DAY_TIME_HOUR = "dayTimeHour";

    explicit QuestConditionFunction(const Json& data);

    std::string ident;
    std::vector<std::string> argNames;
    /// Where it can be done, if known. The helper, a key of the quest navigation, comes first.
    const MechanicDescription* mechanic;
    std::string mechanicHelper;
    ImageDataRef icon;
};

/// An amount that a function must reach.
struct QuestConditionDescription {
    /// Needs the quest storage's functions to have been read.
    explicit QuestConditionDescription(const Json& data);

    bool isDayTime() const { return stateFunc && stateFunc->ident == QuestConditionFunction::DAY_TIME_HOUR; }

    int amount;
    /// Of either kind; null for an unknown one.
    const QuestConditionFunction* stateFunc = nullptr;
    Json functionArgs;
};

class QuestDescription : public DescriptionBase {
public:
    explicit QuestDescription(const Json& data);

    QuestId questId() const { return id; }
    /// Worded at the first reading, so not before the locale is in.
    const std::string& localeTaskDescription() const;

    QuestType type;
    QuestConditionDescription farmCondition;
    RewardData reward;
    /// What collecting the reward costs.
    std::optional<ResourceListData> cost;
    std::string translationMethod;
    /// Left out of an event's lists.
    bool hidden;
    /// Its own picture, else its function's, else null.
    ImageDataRef icon;

private:
    mutable std::optional<std::string> _task;
};

/// Quests that are given one after another.
struct QuestChainDescription {
    /// By `chainOrder`.
    const std::vector<const QuestNormalDescription*>& getQuests() const { return quests; }

    int id;
    QuestConditionDescription startCondition;
    std::vector<const QuestNormalDescription*> quests = {};
};

class QuestNormalDescription : public QuestDescription {
public:
    explicit QuestNormalDescription(const Json& data);

    /// Null when the data names an unknown one.
    const QuestChainDescription* chain;
    int chainOrder;
};

class QuestDailyDescription : public QuestDescription {
public:
    explicit QuestDailyDescription(const Json& data);

    std::optional<QuestConditionDescription> startCondition;
};

/// A quest of a special quest event.
class QuestSpecialDescription : public QuestDescription {
public:
    explicit QuestSpecialDescription(const Json& data);

    int eventChainId;
    bool daily;
    int chainOrder;
};

class QuestDescriptionStorage : public DescriptionStorage<QuestDescription> {
public:
    void init(const Json& data) override;
    /// Adds the quests of a kind, each built as a `T`.
    template <class T = QuestDescription>
    void initWithData(const Json& list, QuestType kind) {
        for (const Json& row : tableRows(list))
            add(std::make_unique<T>(row)).type = kind;
    }

    const QuestDescription* getQuestById(QuestId id) const { return getById(id); }
    std::vector<const QuestDescription*> byType(QuestType kind) const;
    const QuestChainDescription* getChain(int id) const;
    /// Whether the visible quests of an event's chain renew daily.
    bool getEventChainDailyFlagById(int eventChainId) const;
    const QuestConditionFunction* getStateFunction(const std::string& name) const;
    const QuestConditionFunction* getEventFunction(const std::string& name) const;

private:
    void fillChains();

    std::map<std::string, QuestConditionFunction> _stateFunctions;
    std::map<std::string, QuestConditionFunction> _eventFunctions;
    std::map<int, QuestChainDescription> _chains;
};

/// One tab of a special quest event.
struct SpecialQuestEventChainElementDescription {
    explicit SpecialQuestEventChainElementDescription(const Json& data);

    int id;
    int eventId;
    int sortOrder;
    std::string localeKey;
    bool repeatable;
    std::optional<ResourceListData> repeatCost;
};

/// When a special quest event runs: while it is enabled, within its window of each server week. The server
/// week turns at every multiple of `WEEK` seconds of server time, and a window counts its start and end in
/// seconds from that turn. A type without a window never runs, as the event window lists no event without an
/// end.
struct SpecialQuestEventTypeData {
    static constexpr int64_t WEEK = 7 * 24 * 3600;

    bool hasTime() const { return requirement["time"].hasValue(); }
    /// Without a time, the window is empty: it starts after it ends.
    int64_t getStartTime() const { return hasTime() ? requirement["time"]["value"][0].asUint() : 86400; }
    int64_t getEndTime() const { return requirement["time"]["value"][1].asUint(); }
    bool getEnable() const { return requirement["enable"].asInt() == 1; }

    /// Whether the server runs it at that time.
    bool runsAt(int64_t time) const;
    /// The first opening or closing of its window after the time; none for a type that never runs.
    std::optional<int64_t> nextChangeAfter(int64_t time) const;

    int id;
    int sortOrder;
    Json requirement;
};

class SpecialQuestEventStorage {
public:
    using ChainElement = SpecialQuestEventChainElementDescription;

    void init(const Json& section);

    /// Both lists are by `sortOrder`.
    const std::vector<ChainElement>& chain() const { return _chain; }
    std::vector<const ChainElement*> getChainByEventId(int eventId) const;
    const ChainElement* getChainById(int chainId) const;
    const std::map<int, SpecialQuestEventTypeData>& eventTypes() const { return _types; }

private:
    std::vector<ChainElement> _chain;
    std::map<int, SpecialQuestEventTypeData> _types;
};

} // namespace velmora
