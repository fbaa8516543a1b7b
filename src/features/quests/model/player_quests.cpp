/*
 * Holds the player's quests in a map by id and the running special events in a list, and applies
 * server answers to both. A quest record first goes to `updateHeld`; if no ready entry takes it,
 * `createEntry` looks the quest up in the static data and `store` makes or reuses its entry. An
 * entry can sit in the map while still blank, so `getQuest` and `getList` pass over those that are
 * not ready. Events hold no quests: the link runs from a quest's chain id through the static chain
 * to the event id, and is worked out at each call.
 */
#include "features/quests/model/player_quests.h"

#include "base/collections.h"
#include "base/game_timer.h"
#include "features/notifications/model/notifications_model.h"
#include "features/quests/model/commands.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/offers/video.h"
#include "game/server/command_manager.h"
#include "game/server/push_client.h"

#include <algorithm>

namespace velmora {

namespace {

// `createEntry` refuses this quest while video offers are disabled, even when the server lists it.
constexpr QuestId WATCH_VIDEO_QUEST = 10020;

// Null for a quest of another kind, so callers test it, except where a filter has already dropped
// those quests.
const QuestSpecialDescription* specialOf(const Ref<PlayerQuestEntry>& entry) {
    return entry->desc()->as<QuestSpecialDescription>();
}

} // namespace

// Registered here, once: every login runs `init` again, and each registration would apply every answer anew.
PlayerQuestData::PlayerQuestData(const Player& player)
    : _player(player), _eventStarts(make<SpecialQuestEventStartController>(*this)) {
    // The answer names only some events, hence `reset` is false: with true, each running event it
    // leaves out would be removed along with its quests.
    core().ready().isReady(this, [this] {
        // Adventure quests carry the special events that they change.
        core().commandManager->registerExecutor(
            "questEvents", {this, [this](AnyCommand, const Json& events) { updateEvents(events, false); }});
    });
}

void PlayerQuestData::init(const Json& list, const Json& eventList) {
    // The map is emptied before the first `dispose`, so code that reads it meanwhile finds no
    // half-closed entries; the exchanged copy keeps them alive until the loop ends.
    for (const auto& [id, entry] : std::exchange(_entries, {}))
        entry->dispose();
    for (const Json& record : list.items())
        createEntry(record);
    core().commandManager->messageClient().subscribe("fyberVideo", {this, &PlayerQuestData::onVideoWatched});
    initEvents(eventList);
    _eventStarts->start();
}

void PlayerQuestData::initEvents(const Json& list) {
    for (const auto& event : std::exchange(_events, {}))
        event->dispose();
    for (const Json& record : list.items())
        createEvent(record);
}

// Gives the quest's one entry, blank if it is new. Reusing a blank entry matters: whoever got it
// from `get` sees that same object become ready when the record arrives.
PlayerQuestEntry& PlayerQuestData::store(const QuestDescription& quest) {
    // For a new id this puts a null Ref into the map; both branches below fill it through the
    // reference before the method returns.
    Ref<PlayerQuestEntry>& entry = _entries[quest.id];
    if (entry)
        return *entry;
    // Such a quest changes with the hour and not only with a server record, so its own signal is
    // passed on as `progress`.
    if (quest.farmCondition.isDayTime()) {
        const auto timed = make<PlayerDayTimeQuestEntry>(quest, _player);
        timed->signal_hourChange.add(this, [this](PlayerQuestEntry& changed) { progress.dispatch(changed); });
        entry = timed;
    } else {
        entry = make<PlayerQuestEntry>(quest);
    }
    return *entry;
}

// Fires nothing itself, which keeps `init` silent; `addOrUpdate` does the announcing.
PlayerQuestEntry* PlayerQuestData::createEntry(const Json& record) {
    const QuestDescription* quest = DataStorage::quest().getQuestById(record["id"].asInt());
    if (!quest || (quest->id == WATCH_VIDEO_QUEST && !core().offers->video->isEnabled()))
        return nullptr;
    return &store(*quest).applyUpdate(record);
}

PlayerQuestEntry* PlayerQuestData::getQuest(QuestId id) const {
    const auto* entry = findValue(_entries, id);
    return entry && (*entry)->ready().isReady() ? entry->get() : nullptr;
}

PlayerQuestEntry* PlayerQuestData::get(QuestId id) {
    const QuestDescription* quest = DataStorage::quest().getQuestById(id);
    return quest ? &store(*quest) : nullptr;
}

// The Refs are copied, so a caller may remove entries while it walks the list, as `reset` does.
PlayerQuestList PlayerQuestData::getList() const {
    PlayerQuestList list;
    for (const auto& [id, entry] : _entries)
        if (entry->ready().isReady())
            list.push_back(entry);
    return list;
}

PlayerQuestList PlayerQuestData::getByType(QuestType kind) const {
    return filtered(getList(), [&](const auto& entry) { return entry->desc()->type == kind; });
}

PlayerQuestList PlayerQuestData::getReadyToFarm(QuestType kind) const {
    return filtered(getByType(kind), [](const auto& entry) { return entry->canFarm(); });
}

PlayerQuestList PlayerQuestData::getDailyList() const {
    PlayerQuestList list = getByType(QuestType::DAILY);
    const NotificationsModel& notifications = *core().notifications->model;
    // Once the server has given the quest itself, its stand-in would only show it twice.
    if (notifications.notificationQuestIsActive() && !getQuest(notifications.notificationQuestId()))
        if (const QuestDescription* quest =
                DataStorage::quest().getQuestById(notifications.notificationQuestId()))
            list.push_back(&make<PlayerFakeNotificationQuestEntry>(*quest)->applyUpdate(
                Json::object({{"id", quest->id}, {"progress", 1}, {"state", 1}})));
    return list;
}

// Hidden quests are included, unlike in `getSpecialListByEventChainId`, so that an event's end
// drops them too.
PlayerQuestList
PlayerQuestData::getByEventChain(const SpecialQuestEventChainElementDescription& chainElement) const {
    return filtered(getList(), [&](const auto& entry) {
        return specialOf(entry) && specialOf(entry)->eventChainId == chainElement.id;
    });
}

PlayerQuestList PlayerQuestData::getSpecialListByEventChainId(int chainId) const {
    PlayerQuestList list = filtered(getList(), [&](const auto& entry) {
        const QuestSpecialDescription* quest = specialOf(entry);
        return quest && quest->eventChainId == chainId && !quest->hidden;
    });
    // The filter above has left only special quests, so `specialOf` is not null here. Equal orders
    // stay by id: quests 7, 9 and 12 with orders 2, 2 and 1 come out as 12, 7, 9.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return specialOf(a)->chainOrder < specialOf(b)->chainOrder;
    });
    return list;
}

// Null at any break in the path: the quest is not special, its chain is unknown, or the chain's
// event is not running.
PlayerQuestEventEntry* PlayerQuestData::eventOf(const PlayerQuestEntry& quest) const {
    const auto* special = quest.desc()->as<QuestSpecialDescription>();
    const auto* chain =
        special ? DataStorage::specialQuestEvent().getChainById(special->eventChainId) : nullptr;
    return chain ? getEventById(chain->eventId) : nullptr;
}

PlayerQuestEventEntry* PlayerQuestData::getEventById(int eventId) const {
    for (const auto& event : _events)
        if (event->id == eventId)
            return event;
    return nullptr;
}

// Only visible quests count; a hidden one that could be farmed does not make the event farmable.
bool PlayerQuestData::getEventCanFarm(const PlayerQuestEventEntry& event) const {
    for (const auto* chain : DataStorage::specialQuestEvent().getChainByEventId(event.id))
        for (const auto& entry : getSpecialListByEventChainId(chain->id))
            if (entry->canFarm())
                return true;
    return false;
}

bool PlayerQuestData::canFarmAnyEvent() const {
    return std::any_of(_events.begin(), _events.end(),
                       [this](const auto& event) { return getEventCanFarm(*event); });
}

Ref<CommandQuestRepeatChain> PlayerQuestData::eventChainRepeat(int chainId) {
    const auto* chain = DataStorage::specialQuestEvent().getChainById(chainId);
    // Farmed quests leave the map, so an empty visible list means the chain is done. It stays
    // empty until the answer comes, and `_repeating` is what stops a second request meanwhile; the
    // flag covers all chains, not just this one.
    if (_repeating || !chain || !chain->repeatable || !hasEvent(chain->eventId) ||
        !getSpecialListByEventChainId(chainId).empty())
        return nullptr;
    // Each of the three outcomes connected below clears the flag. They are connected before the
    // command is sent, so that none can be missed.
    _repeating = true;
    const auto command = make<CommandQuestRepeatChain>(*chain);
    command->signal_complete.add(this, &PlayerQuestData::onChainRepeated);
    for (const auto* failure : {&command->signal_error, &command->signal_soft_error})
        failure->add(this, [this] { _repeating = false; });
    executeRPCCommand(command);
    return command;
}

// The new quests go in first, so listeners of `eventChainUpdate` already find them, and the flag
// is down by then, so a listener may repeat another chain.
void PlayerQuestData::onChainRepeated(CommandQuestRepeatChain& command) {
    addOrUpdateQuests(command.body());
    _repeating = false;
    eventChainUpdate.dispatch(command.chainId);
}

bool PlayerQuestData::updateHeld(const Json& record) {
    PlayerQuestEntry* entry = getQuest(record["id"].asInt());
    if (entry)
        progress.dispatch(entry->applyUpdate(record));
    return entry;
}

// A blank entry counts as not held, so its first record fires `added`, not `progress`.
void PlayerQuestData::addOrUpdate(const Json& record) {
    if (updateHeld(record))
        return;
    if (PlayerQuestEntry* entry = createEntry(record))
        added.dispatch(*entry);
}

void PlayerQuestData::addOrUpdateQuests(const Json& list) {
    for (const Json& record : list.items())
        addOrUpdate(record);
}

void PlayerQuestData::reset(const Json& list) {
    // Without this check a missing list would name no ids, and every ready quest would be removed
    // below.
    if (!list.hasValue())
        return;
    addOrUpdateQuests(list);
    // With 3, 5 and 8 held and 5, 8 and 11 listed, 11 has just been added and 3 is removed. Blank
    // entries are not in `getList`, so they survive and go on waiting.
    const auto listed = mapped(list.items(), [](const Json& record) { return record["id"].asInt(); });
    for (const auto& entry : getList())
        if (!contains(listed, entry->id()))
            remove(*entry);
}

void PlayerQuestData::remove(PlayerQuestEntry& entry) {
    // Compares the object and not just the id, so a second removal of the same entry does nothing
    // and fires nothing.
    if (getQuest(entry.id()) != &entry)
        return;
    // The listeners read the entry after the map has let it go.
    const Ref<PlayerQuestEntry> held = _entries.at(entry.id());
    _entries.erase(entry.id());
    entry.dispose();
    removed.dispatch(entry);
}

PlayerQuestEventEntry& PlayerQuestData::createEvent(const Json& record) {
    const auto event = make<PlayerQuestEventEntry>(record);
    // When its time is up the event loses its quests at once but stays in `_events` until `init`
    // or a resetting `updateEvents` drops it.
    event->signal_timeLeft.add(this, [this](PlayerQuestEventEntry& ended) {
        dropQuestsOfEvent(ended.id);
        core().commandManager->quest->questGetAll();
    });
    _events.push_back(event);
    return *event;
}

void PlayerQuestData::updateEvents(const Json& list, bool reset) {
    if (!list.hasValue())
        return;
    std::vector<int> running;
    for (const Json& record : list.items()) {
        const double endTime = record["endTime"].asNumber();
        // An end of 0 means no end. At server time 1000, an event ending at 1000 is over and one
        // ending at 1001 still runs. An ended one is kept out of `running`, so a reset removes it
        // below.
        if (endTime != 0 && endTime <= serverNow()) {
            dropQuestsOfEvent(record["id"].asInt());
            continue;
        }
        running.push_back(record["id"].asInt());
        if (PlayerQuestEventEntry* event = getEventById(running.back()))
            event->applyUpdate(record);
        else
            eventAdded.dispatch(createEvent(record));
    }
    if (!reset)
        return;
    // Walks a filtered copy, whose Refs allow erasing from `_events` and keep the event alive for
    // the listeners.
    for (const auto& event :
         filtered(_events, [&](const auto& held) { return !contains(running, held->id); })) {
        event->dispose();
        removeFirst(_events, event.get());
        // The event has left the list by now, so listeners of `removed` get null from `eventOf`
        // for these quests.
        dropQuestsOfEvent(event->id);
        eventRemoved.dispatch(*event);
    }
}

// The quests of an event end with it by this clock. When it runs ahead of the server's, the answer to the
// refresh at the end still lists them, and nothing else would ask again before the next day.
void PlayerQuestData::dropQuestsOfEvent(int eventId) {
    // `getByEventChain` returns a copy, so removing from the map inside the loop does not disturb
    // it.
    for (const auto* chain : DataStorage::specialQuestEvent().getChainByEventId(eventId))
        for (const auto& entry : getByEventChain(*chain))
            remove(*entry);
}

void PlayerQuestData::onRpc_checkQuestUpdates(const RPCCommandBase& command) {
    const auto& changes = command.result().questUpdateData;
    if (!changes)
        return;
    // New quests go before the updates, so an update to a quest that came in the same answer finds
    // it held.
    for (const Json& record : changes->newQuests)
        addOrUpdate(record);
    // An update to a quest that is not held is ignored and creates no entry.
    for (const Json& record : changes->updates)
        updateHeld(record);
}

void PlayerQuestData::onVideoWatched(const SocketClientEvent& message) {
    for (const Json& record : message.body()["quests"].items())
        updateHeld(record);
}

} // namespace velmora
