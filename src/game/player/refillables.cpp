/*
 * Works out the player's refillables from a stored amount, a refill point and the server's clock,
 * so that nothing has to be written as time passes. Units brought by time exist in value() alone
 * until a spend at the maximum or storeAccrued() moves them into the stored amount.
 * PlayerRefillableData wraps the changes to an entry, sets its alarm again and tells the
 * listeners. When a unit comes due, the alarm returns through signal_timedRefill to the same path,
 * which sets the alarm for the next one.
 */
#include "game/player/refillables.h"

#include "base/collections.h"
#include "base/game_timer.h"
#include "base/logger.h"
#include "features/chests/model/town_chest.h"
#include "game/data/data_storage.h"
#include "game/data/level_storage.h"
#include "game/player/player.h"
#include "platform/application.h"

namespace velmora {

namespace {

constexpr Logger logger("game.player::PlayerRefillableData");

} // namespace

PlayerRefillableEntry::PlayerRefillableEntry(const RefillableDescription& desc, const Player& player)
    : _player(player), _desc(desc) {
    // Coming back from the background, shown values have to catch up.
    if (desc.refillSeconds >= 0)
        Application::instance().signal_invoke.add(this, [this] { signal_update.dispatch(); });
}

void PlayerRefillableEntry::init(const Json& serverEntry) {
    _amount = serverEntry["amount"].asInt();
    setLastRefill(serverEntry["lastRefill"].asInt64());
    setRefillCount(serverEntry["boughtToday"].asInt());
    signal_update.dispatch();
}

// The timer and the application hold callbacks into this entry, so the owner calls this before it
// drops or replaces one.
void PlayerRefillableEntry::dispose() {
    GameTimer::instance().removeAlarm(this);
    Application::instance().signal_invoke.removeAll(this);
}

// With 3 stored, a unit every 300 seconds and a maximum of 10, 900 seconds give 3 + 3 = 6, and
// 3000 seconds give 13, cut to 10. The outer max keeps a stored 12 at 12, and also holds the
// stored amount when the refill point lies a second ahead of the clock.
int PlayerRefillableEntry::value() const {
    // Time brings nothing here, and the division below must not meet a zero.
    if (_desc.refillSeconds <= 0)
        return _amount;
    const int64_t accrued = toInt64(static_cast<double>(serverNow() - _lastRefill) / _desc.refillSeconds);
    return static_cast<int>(std::max<int64_t>(_amount, std::min<int64_t>(_amount + accrued, maxValue())));
}

int PlayerRefillableEntry::maxValue() const {
    return _desc.maxValueByLevel(_player.vipLevel()->level);
}

// The difference is the number of units already accrued. With 3 stored, a value of 6 and 300
// seconds a unit, the next one comes 4 * 300 = 1200 seconds after the refill point. At the maximum
// the value is capped and the result means nothing, so both callers test for that first.
int64_t PlayerRefillableEntry::nextUnitTime() const {
    return _lastRefill + toInt64(_desc.refillSeconds * (value() - _amount + 1));
}

int PlayerRefillableEntry::refillTimeLeft() const {
    return value() >= maxValue() ? 0 : static_cast<int>(nextUnitTime() - serverNow());
}

ResourceListData PlayerRefillableEntry::refillCost() const {
    // The number of purchases made is itself the index of the next price; without a row the cost
    // is an empty list.
    const ResourceListData* cost = _desc.refillCostByLevel(_refillCount);
    return cost ? *cost : ResourceListData();
}

int PlayerRefillableEntry::maxRefillCount() const {
    return _desc.maxRefillCount.empty() ? UNLIMITED : _desc.maxRefillCountByLevel(_player.vipLevel()->level);
}

// With limits of 1, 2, 2 and 5 by VIP level, 3 purchases need level 3, and 6 give -1. An empty
// list, which stands for no limit, gives -1 too.
int PlayerRefillableEntry::getVipLevelToRefill(int times) const {
    const int wanted = times == -1 ? _refillCount : times;
    for (size_t vipLevel = 0; vipLevel < _desc.maxRefillCount.size(); ++vipLevel)
        if (_desc.maxRefillCount[vipLevel] >= wanted)
            return static_cast<int>(vipLevel);
    return -1;
}

void PlayerRefillableEntry::spend(int amount) {
    // The clock stands still at the maximum, and starts with the spending. The server started it when it ran
    // the call, before the answer came; counting from our own reading as it stands would let a unit come here
    // first, and a purchase or reward in that moment would keep it.
    if (const int current = value(); current >= maxValue()) {
        // Accrued units are stored before the refill point moves, since moving it takes them out
        // of value().
        _amount = current;
        setLastRefill(serverNow());
    }
    // Below the maximum the refill point stays, so the running interval is not lost. The stored
    // amount may go negative: 3 stored and 3 accrued, less 4, leaves -1 stored and a value of 2.
    _amount -= amount;
    signal_update.dispatch();
}

void PlayerRefillableEntry::add(int amount) {
    // The refill point stays, as on the server: units that time has brought since count only up to the
    // maximum, so once the stored amount reaches it they count no more.
    _amount = wrappingSum(_amount, amount);
    signal_update.dispatch();
}

// Leaves value() as it was: 3 stored and 3 accrued at 300 seconds become 6 stored, with the refill
// point 900 seconds later. The point is written directly because it already contains the client's
// delay, which setLastRefill() would add again.
void PlayerRefillableEntry::storeAccrued() {
    const int accrued = value() - _amount;
    _amount += accrued;
    _lastRefill += toInt64(accrued * _desc.refillSeconds);
}

void PlayerRefillableEntry::updateAlarm() {
    GameTimer& clock = GameTimer::instance();
    // Removed first, so that an entry has at most one alarm and a full one has none.
    clock.removeAlarm(this);
    // The alarm goes off a second after the unit is due, when value() already counts it.
    if (_desc.refillSeconds > 0 && value() < maxValue())
        clock.addAlarm(
            {static_cast<double>(nextUnitTime() + 1), this, {this, &PlayerRefillableEntry::onAlarm}});
}

void PlayerRefillableEntry::onAlarm() {
    signal_timedRefill.dispatch(*this);
    signal_update.dispatch();
}

// Without a level, or with no stamina maximum in it, the limit by VIP level applies.
int PlayerEnergyRefillableEntry::maxValue() const {
    const PlayerTeamLevel* level = _player.levelData().level();
    return level && level->maxStamina > 0 ? level->maxStamina : PlayerRefillableEntry::maxValue();
}

ResourceListData PlayerAlchemyRefillableEntry::getCostForAttempt(int attempt) const {
    const AlchemyLevel* row = DataStorage::level().getAlchemyLevel(attempt);
    return row ? row->cost : ResourceListData();
}

void PlayerAlchemyRefillableEntry::addRewards(const std::vector<AlchemyRewardValueObject>& results) {
    // Results come in oldest first and are inserted reversed: a, b, c ahead of an earlier x gives
    // c, b, a, x.
    _sessionRewards.insert(_sessionRewards.begin(), results.rbegin(), results.rend());
}

void PlayerRefillableData::init(const Json& serverList) {
    for (const auto& [id, entry] : _entries)
        entry->dispose();
    _entries.clear();
    for (const Json& serverEntry : serverList.items())
        createEntry(serverEntry);

    _player.signal_update.level.add(this, &PlayerRefillableData::onLevelChange);
    _player.signal_update.vip_level.add(this, &PlayerRefillableData::onLevelChange);
}

void PlayerRefillableData::reset(const Json& serverList) {
    for (const Json& serverEntry : serverList.items()) {
        if (PlayerRefillableEntry* entry = getById(serverEntry["id"].asInt())) {
            // The entry object is kept, so pointers to it and its listeners survive a reset,
            // whereas init() replaces them all.
            entry->init(serverEntry);
            onChanged(*entry);
        } else {
            createEntry(serverEntry);
        }
    }
}

void PlayerRefillableData::createEntry(const Json& serverEntry) {
    const RefillableDescription* desc = DataStorage::refillable().getById(serverEntry["id"].asInt());
    if (!desc) {
        logger.warn("the static data lacks the refillable", serverEntry["id"]);
        return;
    }

    // Looked up only after the description is found: the map would otherwise gain a null entry,
    // which the loops over it dereference without a check.
    Ref<PlayerRefillableEntry>& entry = _entries[desc->id];
    if (entry)
        entry->dispose();
    if (desc->ident == RefillableDescription::STAMINA)
        entry = make<PlayerEnergyRefillableEntry>(*desc, _player);
    else if (desc->ident == RefillableDescription::ALCHEMY)
        entry = make<PlayerAlchemyRefillableEntry>(*desc, _player);
    else
        entry = make<PlayerRefillableEntry>(*desc, _player);
    // The alarm is computed from the state that init() reads, so it has to come second.
    entry->init(serverEntry);
    entry->updateAlarm();
    entry->signal_timedRefill.add(this, &PlayerRefillableData::onChanged);
}

PlayerRefillableEntry* PlayerRefillableData::getById(int id) const {
    const auto* entry = findValue(_entries, id);
    return entry ? entry->get() : nullptr;
}

PlayerRefillableEntry* PlayerRefillableData::getByIdent(std::string_view ident) const {
    for (const auto& [id, entry] : _entries)
        if (entry->desc()->ident == ident)
            return entry;
    return nullptr;
}

PlayerAlchemyRefillableEntry* PlayerRefillableData::alchemy() const {
    return as<PlayerAlchemyRefillableEntry>(getByIdent(RefillableDescription::ALCHEMY));
}

void PlayerRefillableData::spend(PlayerRefillableEntry* entry, int amount) {
    if (!entry || amount == 0)
        return;
    entry->spend(amount);
    onChanged(*entry);
}

void PlayerRefillableData::empty(PlayerRefillableEntry* entry) {
    if (!entry)
        return;
    entry->spend(entry->value());
    onChanged(*entry);
}

void PlayerRefillableData::refill(PlayerRefillableEntry* entry) {
    if (!entry)
        return;
    // Counted before add() notifies, so that listeners already see the price and the limit of the
    // next purchase.
    entry->setRefillCount(entry->refillCount() + 1);
    add(entry, entry->refillAmount());
}

void PlayerRefillableData::add(PlayerRefillableEntry* entry, int amount) {
    if (!entry)
        return;
    entry->add(amount);
    onChanged(*entry);
}

void PlayerRefillableData::freeChestOpen(int freeRefillId) {
    if (PlayerRefillableEntry* entry = getById(freeRefillId)) {
        entry->setRefillCount(entry->refillCount() + 1);
        spend(entry, 1);
    }
}

void PlayerRefillableData::freeLootBoxOpen(int freeRefillId) {
    if (PlayerRefillableEntry* entry = getById(freeRefillId)) {
        // Accrued units must be stored before the refill point moves to now, or the opening would
        // lose them and could leave the value below zero.
        entry->storeAccrued();
        entry->setLastRefill(serverNow());
        freeChestOpen(freeRefillId);
    }
}

void PlayerRefillableData::tutorialDropChestTimer(int freeRefillId) {
    // Grants a unit only if none is there, so repeating the call does not pile up free openings.
    if (PlayerRefillableEntry* entry = getById(freeRefillId); entry && entry->value() < 1)
        add(entry, 1);
}

bool PlayerRefillableData::hasFreeChests() const {
    const PlayerRefillableEntry* entry = townChestEntry();
    return entry && entry->value() > 0;
}

PlayerRefillableEntry* PlayerRefillableData::townChestEntry() const {
    const ChestDescription* chest = DataStorage::chest().CHEST_TOWN;
    return chest ? getById(chest->freeRefill) : nullptr;
}

void PlayerRefillableData::onChanged(PlayerRefillableEntry& entry) {
    // The alarm is renewed before listeners run, as a change may have reached or left the maximum.
    entry.updateAlarm();
    signal_update.dispatch(entry);
    if (&entry == townChestEntry())
        signal_chestUpdate.dispatch(entry);
}

// A higher maximum sets a full entry growing again.
void PlayerRefillableData::onLevelChange() {
    for (const auto& [id, entry] : _entries)
        entry->updateAlarm();
}

} // namespace velmora
