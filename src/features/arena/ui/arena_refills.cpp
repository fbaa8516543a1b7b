/*
 * Sells the two refills of both arenas, a set of tries and the end of the wait between attacks.
 * One mediator class serves each refill; the description given to its constructor selects the
 * player's entry and sets _grand, which later selects the purchase command. The grand subclasses
 * differ only in the description they pass. The wait's window redraws from the mediator's updates,
 * a one-second timer and changes of the player's money.
 */
#include "features/arena/ui/arena_refills.h"

#include "base/formatters.h"
#include "base/game_timer.h"
#include "features/arena/model/arena_commands.h"
#include "features/arena/model/arena_description.h"
#include "game/assets/popup_theme.h"
#include "game/data/data_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/cost_button.h"

namespace velmora {

using Translate::translate;

namespace {

// Compares addresses, not contents: the description must be the stored object itself, as a copy of
// the grand one would count as classic.
bool isGrand(const ArenaDescription& arena) {
    return &arena == &DataStorage::arena().grand;
}

// The result is dereferenced unchecked, so the id must belong to a refillable the player has.
PlayerRefillableEntry& entryOf(int id) {
    return *GameModel::player().refillable->getById(id);
}

} // namespace

class ArenaCooldownAlertPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<ClipLabel> tf_text{this, "tf_text"};
    Child<ClipLabel> tf_timer{this, "tf_timer"};
    Child<ClipLabel> tf_limit{this, "tf_limit"};
    Child<CostButton> btn_skip_cooldown{this, "btn_skip_cooldown"};
};

Ref<ArenaCooldownAlertPopupClip> create_dialog_arena_cd_alert() {
    return popupTheme().create<ArenaCooldownAlertPopupClip>("popup_arena_cd_alert");
}

namespace {

/// Closes and reports when the skip is bought; closing it otherwise cancels.
class ArenaCooldownAlertPopup
    : public ThemePopup<ArenaCooldownAlertPopupClip, ArenaCooldownAlertPopupMediator>,
      public IEscClosable {
public:
    explicit ArenaCooldownAlertPopup(ArenaCooldownAlertPopupMediator* owner)
        : ThemePopup(owner, create_dialog_arena_cd_alert, owner->name()) {}

private:
    void build() override {
        // The stem is completed below: for the grand arena the header key becomes
        // UI_DIALOG_GRAND_COOLDOWN_HEADER.
        const std::string key = mediator->grand() ? "UI_DIALOG_GRAND_COOLDOWN" : "UI_DIALOG_ARENA_COOLDOWN";
        clip->tf_header->setText(translate(key + "_HEADER"));
        clip->tf_text->setText(translate(key + "_TEXT"));
        clip->btn_skip_cooldown->signal_click.add(mediator, &RefillPopupMediator::action_buy);
        mediator->signal_update.add(this, &ArenaCooldownAlertPopup::update);
        GameTimer::instance().oneSecTimer.add(this, &ArenaCooldownAlertPopup::updateTimer);
        // Gems bought in the bank over this window make its price payable.
        PlayerUpdateSignalDispatcher& money = GameModel::player().signal_update;
        money.starmoney.add(this, &ArenaCooldownAlertPopup::showPrice);
        money.gold.add(this, &ArenaCooldownAlertPopup::showPrice);
        // The signals report only later changes, so the first texts and price are filled in by
        // hand.
        update();
    }

    void update() {
        showPrice();
        clip->tf_limit->setText(mediator->limitText());
        updateTimer();
    }

    void showPrice() {
        // Money signals come from outside the window and may arrive when it has no clip; the
        // timer's tick is guarded in the same way.
        if (clip)
            showRefillCost(*clip->btn_skip_cooldown, mediator->cost());
    }

    void updateTimer() {
        if (clip)
            clip->tf_timer->setText(TimeFormatter::toMS2(mediator->entry().refillTimeLeft()));
    }
};

} // namespace

// The base is constructed before _grand, so its arguments call isGrand directly instead of reading
// the member.
ArenaBattlesRefillPopupMediator::ArenaBattlesRefillPopupMediator(const ArenaDescription& arena)
    : RefillPopupMediator(entryOf(arena.refillableBattleId),
                          isGrand(arena) ? "grand_arena_battle" : "arena_battle", "refill_arena_battle"),
      _grand(isGrand(arena)) {}

// Only creates the purchase for the right arena and returns its command; the outcome is left to
// the base class.
Ref<RPCCommandBase> ArenaBattlesRefillPopupMediator::sendPurchase() {
    if (_grand)
        return refillableGrandBattlesBuy();
    return refillableArenaBattlesBuy();
}

ArenaBattlesRefillPopupMediator::ArenaBattlesRefillPopupMediator()
    : ArenaBattlesRefillPopupMediator(DataStorage::arena().arena) {}

GrandBattlesRefillPopupMediator::GrandBattlesRefillPopupMediator()
    : ArenaBattlesRefillPopupMediator(DataStorage::arena().grand) {}

// Takes the entry of the wait, where the tries mediator takes that of the battles; the last
// argument is the same for both.
ArenaCooldownAlertPopupMediator::ArenaCooldownAlertPopupMediator(const ArenaDescription& arena)
    : RefillPopupMediator(entryOf(arena.refillableCooldownId),
                          isGrand(arena) ? "grand_arena_cooldown" : "arena_cooldown", "refill_arena_battle"),
      _grand(isGrand(arena)) {}

ArenaCooldownAlertPopupMediator::ArenaCooldownAlertPopupMediator()
    : ArenaCooldownAlertPopupMediator(DataStorage::arena().arena) {}

GrandCooldownAlertPopupMediator::GrandCooldownAlertPopupMediator()
    : ArenaCooldownAlertPopupMediator(DataStorage::arena().grand) {}

Ref<PopupBase> ArenaCooldownAlertPopupMediator::createPopup() {
    return make<ArenaCooldownAlertPopup>(this);
}

// Must follow the same arena as the entry chosen in the constructor, or the price shown and the
// wait ended would belong to different arenas.
Ref<RPCCommandBase> ArenaCooldownAlertPopupMediator::sendPurchase() {
    if (_grand)
        return refillableGrandSkipCooldown();
    return refillableArenaSkipCooldown();
}

} // namespace velmora
