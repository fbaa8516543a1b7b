#pragma once

#include "game/data/image_data.h"
#include "game/markers/notify_icons.h"
#include "game/markers/red_markers.h"

#include <string>
#include <vector>

namespace velmora {

class DailyBonusMediator;
class Player;
class PlayerQuestEventEntry;
struct SpecialQuestEventChainElementDescription;

using EventChains = std::vector<const SpecialQuestEventChainElementDescription*>;

/// A kind of entry of the event window.
struct QuestEventType {
    static const QuestEventType QUEST, DAILY, SKIN_SHOP;

    bool operator==(const QuestEventType&) const = default;

    std::string_view alias;
};

inline constexpr QuestEventType QuestEventType::QUEST{"quest"};
inline constexpr QuestEventType QuestEventType::DAILY{"daily"};
inline constexpr QuestEventType QuestEventType::SKIN_SHOP{"skinShop"};

/// One entry of the event window's list: the daily bonus, the skin shop or a special quest event.
class QuestEventValueObjectBase : public Object {
public:
    explicit QuestEventValueObjectBase(Player& player) : player(player) {}

    virtual QuestEventType getType() const = 0;
    virtual std::string name() const = 0;
    virtual std::string desc() const { return {}; }
    virtual ImageDataRef iconAsset() const = 0;
    virtual ImageDataRef backgroundAsset() const { return nullptr; }
    virtual int sortOrder() const { return 0; }
    virtual bool hasEndTime() const { return false; }
    virtual double endTime() const { return 0; }
    /// May be fractional or negative.
    double timeLeft() const;
    /// Days and hours, hours and minutes, or minutes and seconds, whichever are the largest.
    std::string timeString() const;

    NotifyIconComponent& notify() const { return *_notify; }
    void dispose() override;

    Player& player;

protected:
    const Ref<NotifyIconComponent> _notify = make<NotifyIconComponent>();
};

class QuestEventSpecialValueObject : public QuestEventValueObjectBase {
public:
    QuestEventSpecialValueObject(Player& player, PlayerQuestEventEntry& event);

    QuestEventType getType() const override { return QuestEventType::QUEST; }
    std::string name() const override;
    std::string desc() const override;
    ImageDataRef iconAsset() const override;
    ImageDataRef backgroundAsset() const override;
    int sortOrder() const override;
    bool hasEndTime() const override;
    double endTime() const override;

    int eventId() const;

private:
    Ref<PlayerQuestEventEntry> _event;
};

class QuestEventDailyBonusValueObject : public QuestEventValueObjectBase {
public:
    explicit QuestEventDailyBonusValueObject(Player& player);

    QuestEventType getType() const override { return QuestEventType::DAILY; }
    std::string name() const override;
    ImageDataRef iconAsset() const override;
    ImageDataRef backgroundAsset() const override;
    void dispose() override;

    DailyBonusMediator& dailyBonus() const { return *_dailyBonus; }

private:
    Ref<DailyBonusMediator> _dailyBonus;
};

/// A prize while a quest of the chains can be collected; all special quests count when given none.
class SpecialQuestFarmNotifyIconController : public INotifyIconController {
public:
    SpecialQuestFarmNotifyIconController(Player& player, EventChains chains = {});

    NotifyIcon icon() const override;

private:
    Player& _player;
    EventChains _chains;
};

/// New while a chain can be started again for free: repeatable, without a cost, and with no quest left.
class SpecialQuestRepeatNotifyIconController : public INotifyIconController {
public:
    /// All running events' chains count when given none.
    SpecialQuestRepeatNotifyIconController(Player& player, EventChains chains = {});

    NotifyIcon icon() const override;

private:
    Player& _player;
    EventChains _chains;
};

/// A prize while the daily bonus can be collected.
class DailyBonusNotifyIconController : public INotifyIconController {
public:
    explicit DailyBonusNotifyIconController(Player& player);

    NotifyIcon icon() const override;

private:
    Player& _player;
};

/// The red dot of the town's events button: lit while the event window's list would show a mark, for the
/// day's bonus or an event's quest to collect, or a chain to start again for free.
class EventsButtonMarker : public Object {
public:
    explicit EventsButtonMarker(Player& player);

    RedMarkerState state;

    void dispose() override;

private:
    Ref<NotifyIconComponent> _notify;
};

} // namespace velmora
