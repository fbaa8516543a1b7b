#include "features/clan/ui/clan_enter_cooldown_popup.h"

#include "base/formatters.h"
#include "base/game_timer.h"
#include "features/clan/model/clan_commands.h"
#include "features/clan/ui/clan_widgets.h"
#include "features/refills/ui/refill_popup.h"
#include "game/data/refillable_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/cost_button.h"

namespace velmora {

using Translate::translate;

namespace {

class ClanEnterCooldownPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_text{this, "tf_text"};
    Child<ClipLabel> tf_timer{this, "tf_timer"};
    Child<ClipLabel> tf_skip{this, "tf_skip"};
    Child<CostButton> button_skip{this, "button_skip"};
};

class ClanEnterCooldownPopup : public ThemePopup<ClanEnterCooldownPopupClip, ClanEnterCooldownPopupMediator> {
public:
    explicit ClanEnterCooldownPopup(ClanEnterCooldownPopupMediator* owner)
        : ThemePopup(owner, "dialog_clan_cooldown", "clan_enter_cooldown") {}

private:
    void build() override {
        clip->setTitle(translate("UI_POPUP_CLAN_COOLDOWN_TITLE"));
        clip->tf_text->setText(
            Translate::translateArgs("UI_POPUP_CLAN_COOLDOWN_TEXT", mediator->clan()->title()));
        clip->tf_skip->setText(translate("UI_POPUP_CLAN_COOLDOWN_SKIP"));
        // Gems bought in the bank over this window make its price payable.
        PlayerUpdateSignalDispatcher& money = GameModel::player().signal_update;
        money.starmoney.add(this, &ClanEnterCooldownPopup::showPrice);
        money.gold.add(this, &ClanEnterCooldownPopup::showPrice);
        showPrice();
        clip->button_skip->signal_click.add(mediator, &ClanEnterCooldownPopupMediator::action_skipCooldown);
        GameTimer::instance().oneSecTimer.add(this, &ClanEnterCooldownPopup::tick);
        tick();
    }

    void showPrice() {
        if (clip)
            showRefillCost(*clip->button_skip, mediator->skipCost());
    }

    // Once the wait is over there is nothing to skip.
    void tick() {
        if (mediator->canAutoClose())
            return mediator->close();
        clip->tf_timer->setText(mediator->timeLeft());
    }
};

} // namespace

ClanEnterCooldownPopupMediator::ClanEnterCooldownPopupMediator(Ref<ClanValueObject> clan, Player& player)
    : PopupMediator(player),
      _clan(std::move(clan)),
      _cooldown(player.refillable->getByIdent(RefillableDescription::CLAN_ENTER_COOLDOWN)),
      _skipCost(_cooldown->refillCost()) {}

Ref<PopupBase> ClanEnterCooldownPopupMediator::createPopup() {
    return make<ClanEnterCooldownPopup>(this);
}

Ref<ResourcePanelValueObjectGroup> ClanEnterCooldownPopupMediator::resourcePanelList() {
    return resourcePanels({Panel::Starmoney});
}

void ClanEnterCooldownPopupMediator::dispose() {
    _cooldown = nullptr;
    PopupMediator::dispose();
}

std::string ClanEnterCooldownPopupMediator::timeLeft() const {
    return TimeFormatter::toMS2(_cooldown ? _cooldown->refillTimeLeft() : 0);
}

bool ClanEnterCooldownPopupMediator::canAutoClose() const {
    return !_cooldown || _cooldown->refillTimeLeft() <= 0 || _cooldown->value() >= 1;
}

void ClanEnterCooldownPopupMediator::action_skipCooldown() {
    // Two taps can land before the skip leaves and locks the screen; a second one would find the wait over.
    if (_skip && !_skip->isAnswered())
        return;
    _skip = clanCommands().clanSkipEnterCooldown();
    _skip->onClientExecute(this, [this] {
        signal_cooldownSkipped.dispatch(*this);
        close();
    });
}

} // namespace velmora
