#include "game/config/player_shared_object_storage.h"

#include "base/game_timer.h"
#include "base/strings.h"
#include "platform/platform.h"

namespace velmora {

namespace {

constexpr const char* REFRESH_META = "refreshMeta";

} // namespace

RefreshMetadata RefreshMetadata::arena(std::string replayId, int oldPlace, int newPlace) {
    return {"arenaBattle", std::move(replayId), oldPlace, newPlace};
}

RefreshMetadata RefreshMetadata::grand(const std::vector<std::string>& replayIds) {
    return {"grandBattle", join(replayIds, ",")};
}

RefreshMetadata RefreshMetadata::fromObject(const Json& record) {
    RefreshMetadata meta;
    PropertyMapManager::apply(record, meta);
    return meta;
}

Json RefreshMetadata::serialize() const {
    return PropertyMapManager::merge(*this);
}

const MemberTable& RefreshMetadata::memberTable() {
    using Meta = RefreshMetadata;
    static const MemberTable table{"game.config::RefreshMetadata",
                                   {MemberTable::data("action", "String", &Meta::action),
                                    MemberTable::data("replayId", "String", &Meta::replayId),
                                    MemberTable::data("arenaOldPlace", "int", &Meta::arenaOldPlace),
                                    MemberTable::data("arenaNewPlace", "int", &Meta::arenaNewPlace)},
                                   {}};
    return table;
}

PlayerSharedObjectStorage::PlayerSharedObjectStorage()
    : _store(Platform::instance().stores.open(STORE_NAME)) {
    for (const char* key : {SOCIAL_QUEST, COMMUNITY_PROMO, MERGE_BONUS})
        setTimeout(key, GameTimer::ONE_DAY);
}

bool PlayerSharedObjectStorage::readTimeout(const std::string& key) const {
    if (!_store.persistent())
        return true;
    const auto timeout = _timeouts.find(key);
    const int64_t elapsed = serverNow() - _store.get(key).asInt64();
    return timeout != _timeouts.end() && static_cast<double>(elapsed) > timeout->second;
}

void PlayerSharedObjectStorage::writeTimeout(const std::string& key) {
    write(key, serverNow());
}

std::optional<RefreshMetadata> PlayerSharedObjectStorage::refreshMeta() const {
    const Json record = _store.get(REFRESH_META);
    return record.isObject() ? std::optional(RefreshMetadata::fromObject(record)) : std::nullopt;
}

void PlayerSharedObjectStorage::setRefreshMeta(const std::optional<RefreshMetadata>& record) {
    write(REFRESH_META, record ? record->serialize() : nullptr);
}

void PlayerSharedObjectStorage::debug_clearAll() {
    _store.clear();
    _store.flush();
}

void PlayerSharedObjectStorage::write(const std::string& key, const Json& value) {
    if (!_store.persistent())
        return;
    _store.set(key, value);
    _store.flush();
}

} // namespace velmora
