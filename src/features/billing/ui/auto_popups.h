#pragma once

#include "base/object.h"
#include "game/server/stash_params.h"

namespace velmora {

class KeyValueStore;
class Player;

/// Rules that open bundle and merchant windows by themselves, queued behind whatever the player is looking
/// at. None of them is in force until `initialize`: the start-up dialogs show the bundles, and
/// `MerchantVisitController` greets each visit, so the game does not call it.
class AutoPopupMediator : public Object {
public:
    explicit AutoPopupMediator(Player& player);

    /// Follows the bundles and the merchants' visits; past the main tutorial, shows the last active bundle
    /// now.
    void initialize();

private:
    void showBundle();
    void onBundlesUpdate();
    void onMerchantsUpdate();

    Player& _player;
    const PopupStashEventParams _source{"global"};
    /// Where it would keep when each window was shown; null before `initialize`.
    KeyValueStore* _store = nullptr;
};

} // namespace velmora
