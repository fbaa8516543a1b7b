#include "features/clan/ui/clan_enter_cooldown_popup.h"

#include "base/formatters.h"
#include "base/game_timer.h"
#include "features/clan/model/clan_commands.h"
#include "features/clan/ui/clan_widgets.h"
#include "game/data/refillable_storage.h"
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
        if (const InventoryItem* cost = mediator->skipCost())
            clip->button_skip->setCost(*cost);
        clip->button_skip->signal_click.add(mediator, &ClanEnterCooldownPopupMediator::action_skipCooldown);
        GameTimer::instance().oneSecTimer.add(this, &ClanEnterCooldownPopup::tick);
        tick();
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
      _skipCost(_cooldown->refillCost().outputDisplayFirst()) {}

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
    clanCommands().clanSkipEnterCooldown()->onClientExecute(this, [this] {
        signal_cooldownSkipped.dispatch(*this);
        close();
    });
}

} // namespace velmora
