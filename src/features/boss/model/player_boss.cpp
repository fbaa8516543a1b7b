/*
 * Keeps the player's progress with the bosses: long-lived entries indexed by boss id, and a list
 * of today's bosses that points into them. The entries are made in init(), which must run before
 * server data arrives, since updateAll and updateCurrent fill existing entries and skip unknown
 * ids. updateCurrent also rebuilds today's list, corrects the selection and then tells the
 * listeners. A battle runs from startBattle through onBattleComplete, which sends the result, to
 * onBattleEnd, which opens the victory or defeat window.
 */
#include "features/boss/model/player_boss.h"

#include "features/battles/model/battle_thread.h"
#include "features/battles/model/mode_threads.h"
#include "features/boss/model/boss_commands.h"
#include "features/boss/model/boss_description.h"
#include "features/heroes/model/hero_description.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/inventory.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "game/requirements/requirements.h"
#include "game/server/command_manager.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"

#include <algorithm>
#include <charconv>

namespace velmora {

// The raw list is kept beside the parsed rewards so that PlayerBossEntry::update can tell whether
// a new message changes anything.
BossPossibleRewardValueObject::BossPossibleRewardValueObject(const Json& raw) : _raw(raw) {
    for (const Json& reward : raw.items())
        _rewards.emplace_back(reward);
}

Ref<InventoryItem> BossPossibleRewardValueObject::firstItem(size_t index) const {
    if (index >= _rewards.size())
        return nullptr;
    const InventoryItemList items = _rewards[index].outputDisplay();
    return items.empty() ? nullptr : items.front();
}

// Both loops run backwards, so with hero A in the first reward and heroes B and C in the second, C
// is returned.
const HeroDescription* BossPossibleRewardValueObject::heroDescription() const {
    for (auto reward = _rewards.rbegin(); reward != _rewards.rend(); ++reward) {
        const InventoryItemList items = reward->outputDisplay();
        for (auto item = items.rbegin(); item != items.rend(); ++item)
            if (const auto* hero = (*item)->item()->as<HeroDescription>())
                return hero;
    }
    return nullptr;
}

// A message without "mayOpenChest" leaves the old flag as it was, while the map ids, type, level
// and price are written anew each time.
void PlayerBossEntry::update(const Json& raw) {
    if (raw["mayOpenChest"].hasValue())
        _mayOpenChest = raw["mayOpenChest"].asBool();
    _bossMapId.setValue(raw["bossMapId"].asInt());
    // A "chestid" of 0 means no chest, whatever the map: chestid 0 with mapId 7 gives 0, chestid 5
    // with mapId 7 gives 7.
    _chestMapId.setValue(raw["chestid"].asInt() == 0 ? 0 : raw["mapId"].asInt());
    if (_chestMapId.value() == 0)
        _chestsAreSkipped.setValue(true);
    const BossStorage& storage = DataStorage::boss();
    _type = storage.getByType(raw["id"].asInt());
    // Depends on _bossMapId, so it must follow the assignment above. An unknown boss id leaves
    // both type and level null.
    _level = _type ? _type->getBossEntry(storage.getBossLevelByMapId(_bossMapId.value())) : nullptr;
    // An equal list keeps the same object, so holders of the reference are not left with a stale
    // one and nothing is parsed again.
    if (!_possibleReward || !(_possibleReward->raw() == raw["chests"]))
        _possibleReward = make<BossPossibleRewardValueObject>(raw["chests"]);
    if (const Json cost = raw["cost"]; cost.hasValue()) {
        // Only the gems tell one price from the next.
        if (!_chestCost || _chestCost->starmoney != cost["starmoney"].asInt())
            _chestCost.emplace(cost);
    } else {
        _chestCost.reset();
    }
    // Fired last, so that listeners read a type, level, reward and price that belong to the same
    // message.
    signal_update.dispatch();
}

// Undoes an earlier skip when there is a chest map. With map 0 the flag stays as update() set it.
void PlayerBossEntry::setupChestsState() {
    if (_chestMapId.value() > 0)
        _chestsAreSkipped.setValue(false);
}

// Existing entries are kept when this runs again, because _today and _currentBoss hold plain
// pointers to them.
void PlayerBossData::init() {
    if (_entries.empty()) {
        // The highest id, not the number of bosses: ids 1, 2 and 5 give five entries, so that id -
        // 1 is a valid index for each.
        int last = 0;
        for (const BossTypeDescription* boss : DataStorage::boss().getAllTypesList())
            last = std::max(last, boss->id);
        for (int i = 0; i < last; ++i)
            _entries.push_back(make<PlayerBossEntry>());
    }
    _ready.destroy();
    // A fresh Expectant makes later waiters wait for this login's first updateCurrent.
    _ready = Expectant();
    _freeChests.clear();

    // Bosses already open share one request. Each locked boss asks again once its requirements are
    // met.
    bool anyMet = false;
    for (const BossTypeDescription* boss : DataStorage::boss().getAllTypesList()) {
        const Requirements* requirements = boss->requirements();
        if (!requirements || core().requirements->isMet(*requirements))
            anyMet = true;
        else
            core().requirements->subscrube(*requirements).isReady(this, &PlayerBossData::requestAll);
    }
    if (anyMet)
        requestAll();
}

void PlayerBossData::requestAll() {
    GameModel::instance().actionManager().boss->bossGetAll();
}

void PlayerBossData::startBattle(const std::vector<Ref<PlayerHeroEntry>>&,
                                 const BossTypeDescription& bossType, Ref<BattleExpectant> battleExpectant) {
    const Ref<BossBattleThread> thread = make<BossBattleThread>(std::move(battleExpectant), &bossType);
    thread->onComplete.addOnce(this, &PlayerBossData::onBattleComplete);
    // A retreat sends nothing: the try is not spent.
    thread->onRetreat.addOnce(this, [] { closeBattleScreen(); });
}

void PlayerBossData::onBattleComplete(BattleThread& thread) {
    // The cast holds because this handler is connected only to the BossBattleThread made in
    // startBattle.
    const auto& boss = static_cast<BossBattleThread&>(thread);
    PlayerBossEntry* entry = getEntry(boss.bossDescription()->id);
    if (!entry)
        return closeBattleScreen();
    GameModel::instance()
        .actionManager()
        .boss->bossEndBattle(thread.battleResult(), *entry)
        ->onClientExecute(this, &PlayerBossData::onBattleEnd);
}

void PlayerBossData::onBattleEnd(CommandBossEndBattle& end) {
    if (end.rejected())
        return closeBattleScreen();
    const Ref<CommandBossEndBattle> result(&end);
    if (!end.victory()) {
        closeBattleScreen();
        view().navigator->navigateTo(BossWindowKeys::DEFEAT, {}, result);
        return;
    }
    // Done before the victory window opens, so that chests skipped earlier are on offer again by
    // then.
    if (PlayerBossEntry* current = _currentBoss.value())
        current->setupChestsState();
    view().navigator->navigateTo(BossWindowKeys::VICTORY, {}, result);
}

void PlayerBossData::requestUpdate() {
    GameModel::instance().actionManager().boss->bossGetCurrent();
}

PlayerRefillableEntry* PlayerBossData::tries() const {
    return _owner.refillable->getByIdent("boss_battle");
}

PlayerRefillableEntry* PlayerBossData::cooldown() const {
    return _owner.refillable->getByIdent("boss_cooldown");
}

// An id the server has not mentioned counts as having no free chest.
bool PlayerBossData::hasFreeChest(int bossId) const {
    const auto found = _freeChests.find(bossId);
    return found != _freeChests.end() && found->second;
}

void PlayerBossData::action_selectBoss(const BossTypeDescription& bossType) {
    if (PlayerBossEntry* entry = getBoss(bossType))
        _currentBoss.setValue(entry);
}

void PlayerBossData::action_skipChestsLocal() {
    if (PlayerBossEntry* current = _currentBoss.value())
        current->skipChests();
}

// A boss without an entry, or with map id 0, is treated as standing on map 1.
int PlayerBossData::getLevelByBoss(const BossTypeDescription& boss) const {
    const PlayerBossEntry* entry = getEntry(boss.id);
    const int mapId = entry && entry->bossMapId().value() > 0 ? entry->bossMapId().value() : 1;
    return DataStorage::boss().getBossLevelByMapId(mapId);
}

PlayerBossEntry* PlayerBossData::getBoss(const BossTypeDescription& bossType) const {
    // Types are compared by address, so bossType must be the storage's own object and not a copy.
    const auto found = std::ranges::find(_today, &bossType, &PlayerBossEntry::type);
    return found == _today.end() ? nullptr : *found;
}

PlayerBossEntry* PlayerBossData::getEntry(int bossId) const {
    return bossId >= 1 && bossId <= static_cast<int>(_entries.size()) ? _entries[bossId - 1].get() : nullptr;
}

void PlayerBossData::updateAll(const Json& list) {
    for (const Json& raw : list.items())
        if (PlayerBossEntry* entry = getEntry(raw["id"].asInt()))
            entry->update(raw);
}

void PlayerBossData::updateCurrent(const Json& raw) {
    _today.clear();
    bool currentOffered = false;
    for (const Json& rawEntry : raw.items()) {
        PlayerBossEntry* entry = getEntry(rawEntry["id"].asInt());
        if (!entry)
            continue;
        currentOffered = currentOffered || entry == _currentBoss.value();
        _today.push_back(entry);
        entry->update(rawEntry);
    }
    // A selection that is no longer offered is replaced by the sole boss of the day. With none or
    // several on offer it becomes null, and the player has to choose.
    if (!currentOffered)
        _currentBoss.setValue(_today.size() == 1 ? _today.front() : nullptr);
    _canChangeBoss.setValue(_today.size() > 1);
    // Sent once the list, the selection and the change flag agree. Those waiting for readiness
    // come after the ordinary listeners.
    update.dispatch();
    _ready.setReady();
}

void PlayerBossData::updateChestInfo(const Json& raw) {
    _starmoneySpent = raw["starmoneySpent"].asInt();
    // The ids arrive as text keys, so "3" becomes 3, and a key that does not start with a number
    // is skipped. Ids absent from this message keep their earlier flag until init() clears the
    // map.
    for (const JsonMember& member : raw["freeChests"].members())
        if (int id = 0;
            std::from_chars(member.key.data(), member.key.data() + member.key.size(), id).ec == std::errc())
            _freeChests[id] = member.value.asBool();
    chestUpdate.dispatch();
}

} // namespace velmora
