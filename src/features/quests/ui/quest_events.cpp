/*
 * Supplies the entries of the event window's list and the controllers that choose the marks they
 * show. An entry adds its controllers to `_notify` in its constructor; a controller names through
 * watch() the signals that can change its answer, and icon() works the answer out afresh from the
 * player's data without caching it. The same controllers also feed the marker of the events
 * button, where they get no chain list and so look at the player's special quests and running
 * events as a whole.
 */
#include "features/quests/ui/quest_events.h"

#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/translate.h"
#include "features/quests/model/daily_bonus.h"
#include "features/quests/model/player_quests.h"
#include "game/data/data_storage.h"
#include "game/player/player.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

constexpr int64_t HOUR = 3600;
constexpr int64_t DAY = 24 * HOUR;

/// The chains of every running event.
EventChains runningChains(const PlayerQuestData& quests) {
    // Collected anew on each call, so events that start or end need no bookkeeping here. With no
    // running event the list is empty and nothing can match in it.
    EventChains chains;
    for (const auto& event : quests.getEvents())
        for (const auto* chain : DataStorage::specialQuestEvent().getChainByEventId(event->id))
            chains.push_back(chain);
    return chains;
}

} // namespace

// An entry without an end gives 0, the same as one that ends right now; only hasEndTime() tells
// the two apart.
double QuestEventValueObjectBase::timeLeft() const {
    return hasEndTime() ? endTime() - serverNow() : 0;
}

std::string QuestEventValueObjectBase::timeString() const {
    // Truncation goes towards zero: 59.9 seconds count as 59, and -0.5 as 0.
    const auto seconds = static_cast<int64_t>(std::trunc(timeLeft()));
    using namespace TimeFormatter;
    // Both comparisons are strict: 90000 seconds take the day format, exactly 86400 still take
    // hours and minutes, and exactly 3600 take minutes and seconds. Zero and negative times fall
    // into the last case too.
    const std::string_view format = seconds > DAY    ? DH
                                    : seconds > HOUR ? std::string_view("{h} {m}")
                                                     : "{m} {s}";
    return toDH(seconds, format, " ", true);
}

// An override has to end by calling this, or the notify component is left undisposed.
void QuestEventValueObjectBase::dispose() {
    _notify->dispose();
    Object::dispose();
}

QuestEventSpecialValueObject::QuestEventSpecialValueObject(Player& owner, PlayerQuestEventEntry& event)
    : QuestEventValueObjectBase(owner), _event(&event) {
    // Looked up once, then copied into both controllers. The list holds bare pointers, so the
    // chain descriptions must outlive this entry.
    const EventChains chains = DataStorage::specialQuestEvent().getChainByEventId(event.id);
    _notify->addController(make<SpecialQuestFarmNotifyIconController>(owner, chains))
        .addController(make<SpecialQuestRepeatNotifyIconController>(owner, chains));
}

std::string QuestEventSpecialValueObject::name() const {
    return Translate::translate(_event->name_localeKey);
}

std::string QuestEventSpecialValueObject::desc() const {
    return Translate::translate(_event->desc_localeKey);
}

ImageDataRef QuestEventSpecialValueObject::iconAsset() const {
    return _event->icon;
}

ImageDataRef QuestEventSpecialValueObject::backgroundAsset() const {
    return _event->background;
}

int QuestEventSpecialValueObject::sortOrder() const {
    return _event->sortOrder;
}

// An end time of 0 stands for no end; timeLeft() then stays at 0 and does not count from the
// epoch.
bool QuestEventSpecialValueObject::hasEndTime() const {
    return _event->endTime > 0;
}

double QuestEventSpecialValueObject::endTime() const {
    return _event->endTime;
}

int QuestEventSpecialValueObject::eventId() const {
    return _event->id;
}

QuestEventDailyBonusValueObject::QuestEventDailyBonusValueObject(Player& owner)
    : QuestEventValueObjectBase(owner), _dailyBonus(make<DailyBonusMediator>(owner)) {
    _notify->addController(make<DailyBonusNotifyIconController>(owner));
}

std::string QuestEventDailyBonusValueObject::name() const {
    return Translate::translate("UI_DIALOG_DAILY_BONUS_TITLE");
}

ImageDataRef QuestEventDailyBonusValueObject::iconAsset() const {
    return ImageData::simpleFile("event_button_000.png");
}

ImageDataRef QuestEventDailyBonusValueObject::backgroundAsset() const {
    return ImageData::simpleFile("event_background_000.jpg");
}

void QuestEventDailyBonusValueObject::dispose() {
    // This entry made the mediator, so it also ends it; whoever took it through dailyBonus() must
    // let go of it by then.
    _dailyBonus->dispose();
    QuestEventValueObjectBase::dispose();
}

SpecialQuestFarmNotifyIconController::SpecialQuestFarmNotifyIconController(Player& player, EventChains chains)
    : _player(player), _chains(std::move(chains)) {
    const PlayerQuestData& quests = *player.questData;
    // Progress can make a quest collectable, while the other signals change which quests there are
    // to look at.
    watch(quests.progress, quests.added, quests.removed, quests.eventAdded, quests.eventRemoved);
}

NotifyIcon SpecialQuestFarmNotifyIconController::icon() const {
    const PlayerQuestData& quests = *_player.questData;
    const auto canFarm = [](const auto& entry) { return entry->canFarm(); };
    const bool prize =
        _chains.empty()
            ? std::ranges::any_of(quests.getByType(QuestType::SPECIAL), canFarm)
            : std::ranges::any_of(_chains, [&](const auto* chain) {
                  return std::ranges::any_of(quests.getSpecialListByEventChainId(chain->id), canFarm);
              });
    return prize ? NotifyIcon::PRIZE_ICON : NotifyIcon::EMPTY_ICON;
}

SpecialQuestRepeatNotifyIconController::SpecialQuestRepeatNotifyIconController(Player& player,
                                                                               EventChains chains)
    : _player(player), _chains(std::move(chains)) {
    const PlayerQuestData& quests = *player.questData;
    watch(quests.removed, quests.eventRemoved, quests.eventChainUpdate);
}

NotifyIcon SpecialQuestRepeatNotifyIconController::icon() const {
    const PlayerQuestData& quests = *_player.questData;
    // The empty list is resolved here and not in the constructor, so that events which begin later
    // are counted as well.
    const EventChains chains = _chains.empty() ? runningChains(quests) : _chains;
    const bool free = std::ranges::any_of(chains, [&](const auto* chain) {
        // A chain with even one quest left does not count, nor does one whose restart has a cost.
        return chain->repeatable && !chain->repeatCost && quests.getByEventChain(*chain).empty();
    });
    return free ? NotifyIcon::NEW_ICON : NotifyIcon::EMPTY_ICON;
}

DailyBonusNotifyIconController::DailyBonusNotifyIconController(Player& player) : _player(player) {
    watch(player.dailyBonus->signal_update);
}

NotifyIcon DailyBonusNotifyIconController::icon() const {
    return _player.dailyBonus->canFarm() ? NotifyIcon::PRIZE_ICON : NotifyIcon::EMPTY_ICON;
}

// `state` is declared before `_notify`, so it already exists when the marker's owner is given it.
// Swapping the two members would hand over an object that is not yet built.
EventsButtonMarker::EventsButtonMarker(Player& player)
    : _notify(make<NotifyIconComponent>(make<RedMarkerOwner>(state))) {
    _notify->addController(make<DailyBonusNotifyIconController>(player))
        .addController(make<SpecialQuestFarmNotifyIconController>(player))
        .addController(make<SpecialQuestRepeatNotifyIconController>(player));
}

void EventsButtonMarker::dispose() {
    _notify->dispose();
    Object::dispose();
}

} // namespace velmora
