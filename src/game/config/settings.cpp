#include "game/config/settings.h"

#include "game/config/game_context.h"
#include "game/core/game_core.h"
#include "game/server/account/account_manager.h"
#include "platform/platform.h"

namespace velmora {

namespace {

constexpr int FLUSH_DELAY_MS = 20;

} // namespace

std::string LocalSettings::storedKey(const std::string& key, bool forAllUsers) const {
    return forAllUsers ? key : _uid + "." + key;
}

Json LocalSettings::get(const std::string& key, const Json& fallback, bool forAllUsers) const {
    const Json value = _store.get(storedKey(key, forAllUsers));
    return value.isAbsent() ? fallback : value;
}

void LocalSettings::setValue(const std::string& key, const Json& value, bool forAllUsers) {
    _store.set(storedKey(key, forAllUsers), value);
    if (!_flushTimer.running())
        _flushTimer.start(FLUSH_DELAY_MS, {this, &LocalSettings::flush});
}

bool LocalSettings::flush() {
    _flushTimer.stop();
    return _store.flush();
}

Settings::Settings()
    : _local(make<LocalSettings>(Platform::instance().stores.open(GameContext::instance().appId()))) {}

void Settings::init() {
    AccountsModel& account = core().account->model();
    account.userAvailable().isReady(this, &Settings::followCurrentUser);
    account.userChangeStart.add(this, &Settings::followCurrentUser);
    // A login may begin with no current user, and name one only when it completes.
    account.userChangeComplete.add(this, &Settings::followCurrentUser);
}

void Settings::followCurrentUser() {
    if (const UserId& user = core().account->model().currentUserId())
        _local->updateUid(user.alias());
}

} // namespace velmora
