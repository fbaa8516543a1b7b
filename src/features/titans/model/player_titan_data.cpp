/*
 * Keeps the player's titans by id and applies rewards and new stars to them. init fills the map
 * from the server's answer, and initWatcher supplies the player whose team level sets the
 * experience cap, so addRewardExp cannot raise a titan before it has run. When a titan is gained
 * or evolved, the watcher is invalidated before the signal goes out.
 */
#include "features/titans/model/player_titan_data.h"

#include "base/logger.h"
#include "features/titans/model/titan_watcher.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/level_storage.h"
#include "game/player/player.h"

namespace velmora {

namespace {

constexpr Logger logger("features.titans::PlayerTitanData");

} // namespace

PlayerTitanData::PlayerTitanData() : watcher(make<PlayerTitanWatcher>()) {}

void PlayerTitanData::init(const Json& rawData) {
    // The map is emptied before the old entries are disposed, so a lookup made meanwhile finds
    // none of them.
    for (const auto& [id, titan] : std::exchange(_titans, {}))
        titan->dispose();
    for (const Json& raw : rawData.items()) {
        // An id without a description is logged and skipped, and the other titans still load.
        if (const TitanDescription* titan = DataStorage::titan().getTitanById(raw["id"].asInt()))
            _titans[titan->id] = make<PlayerTitanEntry>(titan, PlayerTitanEntrySourceData(raw));
        else
            logger.warn("unknown titan id", raw["id"]);
    }
    // Comes after the loop, so whoever waits for ready finds the map filled.
    _ready.setReady();
}

void PlayerTitanData::initWatcher(Player& player) {
    _player = &player;
    watcher->initialize(player);
}

PlayerTitanEntry* PlayerTitanData::getById(int id) const {
    const auto* titan = findValue(_titans, id);
    return titan ? titan->get() : nullptr;
}

PlayerTitanList PlayerTitanData::getList() const {
    return getFilteredList([](const PlayerTitanEntry& titan) { return titan.titan()->isPlayable(); });
}

int PlayerTitanData::getMaxTitanExp() const {
    ensure(_player, "the titans' level cap is unknown before the login");
    // A team level that allows no titan level yet still lets a titan fill its first.
    return experienceCap(
        DataStorage::level().getTitanLevel(std::max(1, _player->levelData().level()->maxTitanLevel)));
}

const ConsumableDescription* PlayerTitanData::levelUpPotionDescription() const {
    // The potion is found by the kind of its reward, so no item id is fixed here.
    return DataStorage::consumable().findIf(
        [](auto& item) { return item.rewardType == ConsumableDescriptionStorage::REWARD_TYPE_TITAN_EXP; });
}

void PlayerTitanData::addRewardTitans(const std::vector<RewardTitan>& rewards) {
    for (const RewardTitan& reward : rewards) {
        const auto* titan = reward.desc->as<TitanDescription>();
        // A titan listed twice is added once, since the second finds the entry of the first.
        if (!titan || getById(titan->id))
            continue;
        PlayerTitanEntry& entry = *(_titans[titan->id] = make<PlayerTitanEntry>(
                                        titan, PlayerTitanEntrySourceData::createEmpty(*titan)));
        watcher->invalidate(titan);
        signal_newTitanObtained.dispatch(entry);
    }
}

void PlayerTitanData::addRewardExp(const std::vector<RewardTitanExp>& rewards) {
    // The room is worked out anew for each reward: at 900 under a cap of 1000, two rewards of 60
    // add 60 and then 40. Titans that the player does not own are passed over.
    for (const RewardTitanExp& reward : rewards)
        if (PlayerTitanEntry* titan = getById(reward.id))
            titan->addExp(experienceUnderCap(titan->experience(), reward.exp, getMaxTitanExp()));
}

void PlayerTitanData::titanEvolveStar(PlayerTitanEntry& titan) {
    // Power and stats are taken before the star is added, as listeners compare them with the
    // titan's new ones.
    const int power = titan.getPower();
    const battle::BattleStats stats = titan.getBasicBattleStats();
    titan.evolveStar();
    watcher->invalidate(titan.titan());
    signal_titanEvolveStar.dispatch(titan, stats, power);
}

} // namespace velmora
