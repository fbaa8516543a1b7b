/*
 * Drives the hub's spots, which glow under the pointer and report on expeditions or the
 * subscription. Binding a spot subscribes it to the player's data and draws it once; later signals
 * redraw it from the current state, with nothing counted up between calls. Disposing takes the
 * listeners off again and has to happen before the spot goes away.
 */
#include "features/expeditions/ui/zeppelin_buttons.h"

#include "base/game_timer.h"
#include "base/translate.h"
#include "features/billing/model/subscription.h"
#include "features/expeditions/model/player_expedition.h"
#include "game/player/player.h"
#include "game/ui/widgets/touch_controllers.h"

#include <algorithm>

namespace velmora {

void ZeppelinPopupButtonBase::setNode(const Node& node) {
    ClipButtonLabeled::setNode(node);
    // The glow and the new icon are optional in the layout, hence the null tests here and below.
    // Neither may take touches, or it would cover the button beneath.
    for (ClipSprite* part : {glow.get(), icon_new.get()})
        if (part)
            part->graphics()->setTouchable(false);
    // Whatever the layout shows by default, a spot starts with no icon, no status and no glow
    // until bind() fills it in.
    showNew(false);
    showStatus({});
    setupState(ButtonState::Up, false);
}

void ZeppelinPopupButtonBase::setupState(ButtonState state, bool newTouch) {
    ClipButtonLabeled::setupState(state, newTouch);
    if (glow)
        glow->graphics()->setVisible(state == ButtonState::Hover || state == ButtonState::Down);
}

void ZeppelinPopupButtonBase::showNew(bool shown) {
    if (icon_new)
        icon_new->graphics()->setVisible(shown);
}

void ZeppelinPopupButtonBase::showStatus(const std::string& text) {
    if (tf_status)
        tf_status->setText(text);
}

void ZeppelinExpeditionsButton::bind(Player& player) {
    _expeditions = player.expedition;
    // The red dot signal covers entries that change in place, the list signal a replaced list.
    // Some changes send both; refresh() then runs twice with the same result.
    player.expedition->signal_redDotStateChange.add(this, &ZeppelinExpeditionsButton::refresh);
    player.expedition->list().signal_update.add(this, [this](const auto&) { refresh(); });
    refresh();
}

void ZeppelinExpeditionsButton::refresh() {
    if (_expeditions)
        update(_expeditions->getExpeditionList());
}

void ZeppelinExpeditionsButton::dispose() {
    // A spot that was never bound has nothing to unsubscribe from, and the base class is still
    // disposed.
    if (PlayerExpeditionData* expeditions = _expeditions.get()) {
        expeditions->signal_redDotStateChange.removeAll(this);
        expeditions->list().signal_update.removeAll(this);
    }
    ZeppelinPopupButtonBase::dispose();
}

void ZeppelinPopupDeskButton::update(const std::vector<Ref<PlayerExpeditionEntry>>& expeditions) {
    showNew(std::ranges::any_of(expeditions, [](const auto& entry) { return entry->isReadyToFarm(); }));
}

void ZeppelinPopupCharactersButton::update(const std::vector<Ref<PlayerExpeditionEntry>>& expeditions) {
    // Counts teams still under way. With two in progress and one ready to farm the text says 2,
    // and at zero it is cleared.
    const auto away =
        std::ranges::count_if(expeditions, [](const auto& entry) { return entry->isInProgress(); });
    showStatus(away > 0 ? Translate::translateArgs("UI_ZEPPELIN_POPUP_TEAMS_AWAY", away) : std::string());
}

void ZeppelinPopupSubscriptionButton::bind(Player& player) {
    _subscription = player.subscription;
    player.subscription->signal_updated.add(this, [this](PlayerSubscriptionData&) { update(); });
    // The time left reads in hours, which pass with no answer to tell of them.
    GameTimer::instance().oneSecTimer.add(this, &ZeppelinPopupSubscriptionButton::update);
    update();
}

void ZeppelinPopupSubscriptionButton::update() {
    // The timer can call this each second, so a missing subscription object is simply passed over
    // and the last text stays.
    if (!_subscription)
        return;
    const PlayerSubscriptionInfoValueObject& info = _subscription->subscriptionInfo();
    showStatus(info.hasCurrent()
                   ? Translate::translateArgs("UI_ZEPPELIN_POPUP_SUBSCRIPTION_LEFT", info.localeTimeLeft())
                   : std::string());
}

void ZeppelinPopupSubscriptionButton::dispose() {
    if (PlayerSubscriptionData* subscription = _subscription.get())
        subscription->signal_updated.removeAll(this);
    // Done even when the subscription object is gone, because the timer is shared by the whole
    // game and would go on calling this spot.
    GameTimer::instance().oneSecTimer.removeAll(this);
    ZeppelinPopupButtonBase::dispose();
}

} // namespace velmora
