/*
 * Turns the server's expedition records into entries that follow their own end time, and keeps the
 * player's list of them in step with what the commands report. An entry in progress sets an alarm
 * on the game clock; when it fires, the entry becomes ready to farm and the list's owner passes
 * that on as the red dot signal. Sending heroes and farming go out as commands, and the update and
 * handle methods apply the outcome. An entry is disposed before it leaves the list, which stops
 * its alarm.
 */
#include "features/expeditions/model/player_expedition.h"
#include "base/game_timer.h"
#include "features/expeditions/model/expedition_commands.h"
#include "game/core/game_core.h"
#include "game/data/mechanic_storage.h"
#include "game/player/game_model.h"
#include "game/requirements/requirements.h"
#include "game/server/command_manager.h"

#include <algorithm>

namespace velmora {

PlayerExpeditionEntry::PlayerExpeditionEntry(const Json& record)
    : id(record["id"].asInt()),
      slotId(record["slotId"].asInt()),
      storyId(record["storyId"].asInt()),
      rarity(record["rarity"].asInt()),
      power(record["power"].asInt()),
      duration(record["duration"].asInt64()),
      endTime(record["endTime"].asInt64()),
      reward(record["reward"]),
      heroes(record["heroes"].asInts()),
      status(record["status"].asInt(STATUS_NEW)) {
    // Set silently because nobody can listen during construction. The value stays right even if
    // watchEndTime() below turns the expedition ready at once, since both states hold the heroes.
    heroesAreLocked.setValueSilently(isInProgress() || isReadyToFarm());
    if (isInProgress())
        watchEndTime();
    readyToFarm.setValueSilently(isReadyToFarm());
}

PlayerExpeditionEntry::~PlayerExpeditionEntry() {
    GameTimer::instance().removeAlarm(this);
}

PlayerExpeditionEntry& PlayerExpeditionEntry::NULL_ENTRY() {
    static PlayerExpeditionEntry entry;
    return entry;
}

// The hero list alone does not decide: a new or farmed entry may still name heroes, and those
// count as free.
bool PlayerExpeditionEntry::locksHero(int heroId) const {
    return heroesAreLocked.value() && std::ranges::find(heroes, heroId) != heroes.end();
}

void PlayerExpeditionEntry::setInProgress(int64_t end, std::vector<int> sent) {
    if (isNull())
        return;
    // The end time and the team go in before any property changes, so a listener reacting to a
    // property already reads the new values.
    endTime = end;
    heroes = std::move(sent);
    heroesAreLocked.setValue(true);
    status.setValue(STATUS_IN_PROGRESS);
    watchEndTime();
}

void PlayerExpeditionEntry::setFarmed() {
    if (isNull())
        return;
    GameTimer::instance().removeAlarm(this);
    heroesAreLocked.setValue(false);
    readyToFarm.setValue(false);
    status.setValue(STATUS_FARMED);
}

void PlayerExpeditionEntry::dispose() {
    GameTimer::instance().removeAlarm(this);
    status.dispose();
    readyToFarm.dispose();
    heroesAreLocked.dispose();
}

void PlayerExpeditionEntry::watchEndTime() {
    GameTimer& clock = GameTimer::instance();
    // Dropping the earlier alarm first keeps one entry from having two pending.
    clock.removeAlarm(this);
    // An end time already past turns the expedition ready at once.
    if (!clock.addAlarm({static_cast<double>(endTime), this, {this, &PlayerExpeditionEntry::onEndTime}}))
        onEndTime();
}

void PlayerExpeditionEntry::onEndTime() {
    if (!isInProgress())
        return;
    // The status must change first: the change of readyToFarm leads to the red dot signal, and its
    // listeners call isReadyToFarm(), which reads the status.
    status.setValue(STATUS_READY_TO_FARM);
    readyToFarm.setValue(true);
}

// Below the expeditions' team level the login brings none, so the list is asked for once they open.
void PlayerExpeditionData::init(const Json& raw) {
    updateExpeditions(raw);
    const Requirements& unlock = *MechanicStorage::EXPEDITIONS->requirements;
    if (!core().requirements->isMet(unlock))
        core().requirements->subscrube(unlock).isReady(this, [this] { requestUpdate(); });
}

Ref<RPCCommandBase> PlayerExpeditionData::requestUpdate() {
    return GameModel::instance().actionManager().expedition->expeditionGet();
}

Ref<RPCCommandBase> PlayerExpeditionData::sendHeroes(const PlayerExpeditionEntry& entry,
                                                     const std::vector<int>& heroes) {
    return GameModel::instance().actionManager().expedition->expeditionSendHeroes(entry, heroes);
}

Ref<CommandExpeditionFarm> PlayerExpeditionData::farm(const ExpeditionValueObject& expedition) {
    return GameModel::instance().actionManager().expedition->expeditionFarm(expedition);
}

// A hero that no expedition holds gives the shared null entry, so callers test isNull() instead of
// a pointer.
PlayerExpeditionEntry& PlayerExpeditionData::getExpeditionByHero(int heroId) const {
    const EntryList& entries = _list.value();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if ((*it)->locksHero(heroId))
            return **it;
    return PlayerExpeditionEntry::NULL_ENTRY();
}

void PlayerExpeditionData::updateExpeditions(const Json& raw) {
    if (!raw.hasValue())
        return;
    // The old entries are disposed and dropped silently, so list listeners hear of one change,
    // when the new list is complete.
    clear();
    EntryList entries;
    for (const Json& record : raw.items())
        entries.push_back(watched(record));
    std::ranges::stable_sort(entries, PlayerExpeditionEntry::sort_bySlotId);
    _list.setValue(std::move(entries));
    signal_redDotStateChange.dispatch();
}

void PlayerExpeditionData::handleHeroesSent(int expeditionId, const std::vector<int>& heroes,
                                            int64_t endTime) {
    findById(expeditionId).setInProgress(endTime, heroes);
    signal_redDotStateChange.dispatch();
}

void PlayerExpeditionData::handleFarm(int expeditionId, const Json& newExpedition) {
    PlayerExpeditionEntry& farmed = findById(expeditionId);
    farmed.setFarmed();
    EntryList entries = _list.value();
    // An unknown id gives the null entry: nothing is removed then, but a new expedition is still
    // added below.
    if (!farmed.isNull()) {
        const auto last =
            std::find_if(entries.rbegin(), entries.rend(), [&](const Ref<PlayerExpeditionEntry>& entry) {
                return entry->slotId == farmed.slotId;
            });
        if (last != entries.rend()) {
            (*last)->dispose();
            // The base of a reverse iterator is one element further on. With slots 1, 2, 3 and
            // slot 2 farmed, last.base() is at slot 3, so the extra step is what makes it slot 2.
            entries.erase(std::next(last).base());
        }
    }
    if (newExpedition.hasValue()) {
        entries.push_back(watched(newExpedition));
        std::ranges::stable_sort(entries, PlayerExpeditionEntry::sort_bySlotId);
        _list.setValue(std::move(entries));
    } else {
        // With no replacement the list's own listeners are not told; the red dot signal below is
        // what reports the removal.
        _list.setValueSilently(std::move(entries));
    }
    // The signal caused by setFarmed() goes out while the status still reads ready to farm, so
    // listeners need this later one to see the final state.
    signal_redDotStateChange.dispatch();
}

void PlayerExpeditionData::dispose() {
    clear();
    signal_redDotStateChange.clear();
}

PlayerExpeditionEntry& PlayerExpeditionData::findById(int id) const {
    const EntryList& entries = _list.value();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if ((*it)->id == id)
            return **it;
    return PlayerExpeditionEntry::NULL_ENTRY();
}

Ref<PlayerExpeditionEntry> PlayerExpeditionData::watched(const Json& record) {
    Ref<PlayerExpeditionEntry> entry = make<PlayerExpeditionEntry>(record);
    // Attached after construction, so an entry that is ready from the start sends nothing from
    // here; the callers send the red dot signal themselves once the list is set.
    entry->readyToFarm.signal_update.add(this, &PlayerExpeditionData::onReadyToFarm);
    return entry;
}

void PlayerExpeditionData::clear() {
    for (const Ref<PlayerExpeditionEntry>& entry : _list.value())
        entry->dispose();
    _list.setValueSilently({});
}

} // namespace velmora
