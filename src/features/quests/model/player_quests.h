#pragma once

#include "features/quests/model/event_start_controller.h"
#include "features/quests/model/quest_entries.h"

namespace velmora {

class CommandQuestRepeatChain;
class RPCCommandBase;
struct SocketClientEvent;

using PlayerQuestList = std::vector<Ref<PlayerQuestEntry>>;

/// The player's quests and the running special quest events, as the server keeps them.
class PlayerQuestData : public Object {
public:
    Signal<PlayerQuestEntry&> added;
    Signal<PlayerQuestEntry&> progress;
    Signal<PlayerQuestEntry&> removed;
    /// Something outside has changed what the daily list shows.
    Signal<> updated;
    Signal<PlayerQuestEventEntry&> eventAdded;
    Signal<PlayerQuestEventEntry&> eventRemoved;
    /// The event chain of this id has been repeated.
    Signal<int> eventChainUpdate;

    explicit PlayerQuestData(const Player& player);

    /// Takes the answers of "questGetAll" and "questGetEvents" at login, and fires nothing.
    void init(const Json& list, const Json& eventList);

    /// Null for a quest that the player does not have.
    PlayerQuestEntry* getQuest(QuestId id) const;
    /// The same, but keeps a blank entry for a quest that is still to come; its `ready` tells when it has.
    /// Null only for an id that the static data lacks.
    PlayerQuestEntry* get(QuestId id);

    // Each list is a copy, by ascending id unless it says otherwise.
    PlayerQuestList getList() const;
    PlayerQuestList getByType(QuestType kind) const;
    PlayerQuestList getReadyToFarm(QuestType kind) const;
    PlayerQuestList getDailyList() const;
    PlayerQuestList getByEventChain(const SpecialQuestEventChainElementDescription& chainElement) const;
    /// The visible ones, by `chainOrder`.
    PlayerQuestList getSpecialListByEventChainId(int chainId) const;

    const std::vector<Ref<PlayerQuestEventEntry>>& getEvents() const { return _events; }
    PlayerQuestEventEntry* getEventById(int eventId) const;
    bool hasEvent(int eventId) const { return getEventById(eventId); }
    /// The running event whose quest this is; null for a quest of no event.
    PlayerQuestEventEntry* eventOf(const PlayerQuestEntry& quest) const;
    bool getEventCanFarm(const PlayerQuestEventEntry& event) const;
    bool canFarmAnyEvent() const;
    /// Starts a finished chain of a running event again. Null when that is not possible now.
    Ref<CommandQuestRepeatChain> eventChainRepeat(int chainId);

    // A missing list changes nothing.
    void addOrUpdateQuests(const Json& list);
    /// Also removes every quest that the list lacks.
    void reset(const Json& list);
    /// With `reset`, also removes the events that the list lacks or that have ended.
    void updateEvents(const Json& list, bool reset = true);

    /// Applies the quest changes that came with any command's answer.
    void onRpc_checkQuestUpdates(const RPCCommandBase& command);
    void onRpc_questFarm(PlayerQuestEntry& entry) { remove(entry); }
    void update() { updated.dispatch(); }

private:
    void initEvents(const Json& list);
    /// Null when the record is of no quest that the player can have.
    PlayerQuestEntry* createEntry(const Json& record);
    PlayerQuestEntry& store(const QuestDescription& quest);
    void addOrUpdate(const Json& record);
    /// False when the player does not have the quest.
    bool updateHeld(const Json& record);
    void remove(PlayerQuestEntry& entry);
    void dropQuestsOfEvent(int eventId);
    PlayerQuestEventEntry& createEvent(const Json& record);
    void onVideoWatched(const SocketClientEvent& message);
    void onChainRepeated(CommandQuestRepeatChain& command);

    const Player& _player;
    std::map<QuestId, Ref<PlayerQuestEntry>> _entries;
    std::vector<Ref<PlayerQuestEventEntry>> _events;
    Ref<SpecialQuestEventStartController> _eventStarts;
    bool _repeating = false;
};

} // namespace velmora
