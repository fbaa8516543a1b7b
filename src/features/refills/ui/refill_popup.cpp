/*
 * Shows the windows that sell refills of a player's refillables. A mediator holds the entry, works
 * out price and limit and sends the command, while its popup draws what the mediator answers. A
 * tap reaches action_buy, which checks the day's limit and sends the derived class's command;
 * onRefilled runs when that command executes on the client. Changes come back through
 * signal_update, which the entry's own signal also feeds, and the popup redraws in update. Derived
 * popups set up their own parts before calling the shared build, because it ends with the first
 * update.
 */
#include "features/refills/ui/refill_popup.h"

#include "base/formatters.h"
#include "base/game_timer.h"
#include "controls/layout.h"
#include "features/inventory/model/commands.h"
#include "features/refills/model/commands.h"
#include "game/assets/asset_storage.h"
#include "game/assets/game_sounds.h"
#include "game/assets/popup_theme.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/player/refillables.h"
#include "game/server/command_manager.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/cost_button.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/scrolled_list.h"

namespace velmora {

// Only the first item of the cost is shown, but the whole cost decides whether it looks
// affordable, so a price in two resources gives the warning even when the one that falls short is
// not on the button.
void showRefillCost(CostButton& button, const ResourceListData& cost) {
    const Ref<InventoryItem> shown = cost.outputDisplayFirst();
    button.setCost(shown ? *shown : *make<InventoryItem>(DataStorage::pseudo().STARMONEY, 0));
    button.showAffordable(GameModel::player().canSpend(cost));
}

void showRefillCost(CostPanel& panel, const ResourceListData& cost) {
    if (const Ref<InventoryItem> shown = cost.outputDisplayFirst())
        panel.setCostData(shown);
    panel.showAffordable(GameModel::player().canSpend(cost));
}

using Translate::translate;
using Translate::translateArgs;

namespace {

class RefillPopupClip : public PopupClipBase {
public:
    Child<GuiClipImage> picture{this, "picture"};
    Child<SpecialClipLabel> tf_text{this, "tf_text"};
    Child<ClipLabel> tf_limit{this, "tf_limit"};
    Child<CostButton> button_buy{this, "button_buy"};
    /// Null for a refillable that does not come back with time.
    OptionalChild<ClipLabel> tf_timer{this, "tf_timer"};
};

// The window shared by the refillables. Derived windows pass their own clip and mediator types and
// so reach their extra parts without casts. The signals connected in build call update and
// showPrices virtually, which is how the overrides get to run.
template <class WindowClip = RefillPopupClip, class Mediator = RefillPopupMediator>
class RefillPopup : public ThemePopup<WindowClip, Mediator> {
public:
    explicit RefillPopup(Mediator* owner, std::string clipName = "dialog_refill")
        : ThemePopup<WindowClip, Mediator>(owner, std::move(clipName), owner->name()) {}
    // For a window whose clip is made by a function of its own, as the alchemy window's is.
    RefillPopup(Mediator* owner, typename ThemePopup<WindowClip, Mediator>::Factory factory)
        : ThemePopup<WindowClip, Mediator>(owner, factory, owner->name()) {}

protected:
    void build() override {
        RefillPopupClip& parts = *this->clip;
        RefillPopupMediator& refill = *this->mediator;
        std::string key = "UI_REFILL_" + toUpper(refill.name());
        parts.setTitle(translate(key + "_TITLE"));
        parts.tf_text->setText(translateArgs(key + "_TEXT", refill.entry().refillAmount()));
        parts.picture->image()->setTexture(popupTheme().getTexture(refill.picture()));
        parts.button_buy->signal_click.add(&refill, &RefillPopupMediator::action_buy);
        refill.signal_update.add(this, &RefillPopup::update);
        // The tick redraws only the timer text; prices and the limit wait for their signals.
        GameTimer::instance().oneSecTimer.add(this, &RefillPopup::updateTimer);
        // Gems bought in the bank over this window make its prices payable.
        PlayerUpdateSignalDispatcher& money = GameModel::player().signal_update;
        money.starmoney.add(this, &RefillPopup::showPrices);
        money.gold.add(this, &RefillPopup::showPrices);
        // So does a VIP level bought there, which raises the day's limit.
        money.vip_level.add(this, [this] {
            // The signal belongs to the player and not to this window, so the handler checks that
            // there is still a window to draw.
            if (!this->disposed())
                update();
        });
        update();
    }

    virtual void update() {
        showPrices();
        this->clip->tf_limit->setText(this->mediator->limitText());
        updateTimer();
    }

    virtual void showPrices() {
        // The gem and gold signals call this directly, without passing through update, so it needs
        // a check of its own.
        if (!this->disposed())
            showRefillCost(*this->clip->button_buy, this->mediator->cost());
    }

private:
    void updateTimer() {
        const PlayerRefillableEntry& entry = this->mediator->entry();
        if (!this->clip->tf_timer || this->disposed())
            return;
        // With no refill time left, the text ends after the amount and the maximum.
        std::string text = translateArgs("UI_REFILL_AMOUNT", entry.value(), entry.maxValue());
        // The arenas' battles come back by the hour: a clock of minutes alone would read "00:00" then.
        if (entry.refillTimeLeft() > 0)
            text += translateArgs("UI_REFILL_NEXT", TimeFormatter::toMS2(entry.refillTimeLeft()));
        this->clip->tf_timer->setText(text);
    }
};

class StaminaRefillPopupClip : public RefillPopupClip {
public:
    /// Counts the potions held, even a single one.
    Child<InventoryItemRenderer> potion{this, "potion"};
    Child<ClipLabel> tf_potion{this, "tf_potion"};
    Child<ClipLabel> tf_no_potions{this, "tf_no_potions"};
    Child<ClipButtonLabeled> button_drink{this, "button_drink"};
};

class StaminaRefillPopup : public RefillPopup<StaminaRefillPopupClip, StaminaRefillPopupMediator>,
                           public ITutorialNodePresenter {
public:
    explicit StaminaRefillPopup(StaminaRefillPopupMediator* owner)
        : RefillPopup(owner, "dialog_refill_stamina") {}

    TutorialNode tutorialNode() const override { return TutorialNavigator::REFILL_ENERGY; }

private:
    void build() override {
        clip->button_drink->initialize(translate("UI_REFILL_DRINK"),
                                       {mediator, &StaminaRefillPopupMediator::action_drink});
        RefillPopup::build();
    }

    void update() override {
        RefillPopup::update();
        InventoryItem* potion = mediator->potion();
        // The potion's picture, text and drink button share one condition and the note about
        // having none takes the opposite, so the update after the last potion is drunk swaps one
        // for the other.
        clip->potion->graphics()->setVisible(potion);
        clip->tf_potion->setVisible(potion);
        clip->button_drink->graphics()->setVisible(potion);
        clip->tf_no_potions->setVisible(!potion);
        // Ends here without a potion, because the lines below read through the pointer.
        if (!potion)
            return clip->tf_no_potions->setText(translate("UI_REFILL_NO_POTIONS"));
        clip->potion->setData(potion);
        clip->tf_potion->setText(translateArgs("UI_REFILL_POTION", potion->name(),
                                               potion->item()->as<ConsumableDescription>()->rewardAmount));
    }
};

class AlchemyResultClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_gold{this, "tf_gold"};
    Child<ClipLabel> tf_crit{this, "tf_crit"};
};

class AlchemyResultRow : public ListItemRenderer<AlchemyRewardValueObject> {
    void initialize() override {
        _clip = popupTheme().create<AlchemyResultClip>("alchemy_result");
        addChild(_clip->graphics());
    }

    void commitData() override {
        _clip->tf_gold->setText("+" + NumberUtils::numberToString(data().rewardItemCount()));
        // A crit of 1 or less leaves the label blank. The empty text has to be set as well, or a
        // row that showed a crit would keep it when given another result.
        _clip->tf_crit->setText(data().crit > 1 ? translateArgs("UI_REFILL_ALCHEMY_CRIT", data().crit) : "");
    }

    Ref<AlchemyResultClip> _clip;
};

} // namespace

// Stands outside the unnamed namespace because the header declares it, as the type that
// create_dialog_alchemy returns.
class AlchemyPopupClip : public RefillPopupClip {
public:
    Child<CostButton> button_buy_many{this, "button_buy_many"};
    Child<ClipLabel> tf_once{this, "tf_once"};
    Child<ClipLabel> tf_many{this, "tf_many"};
    Child<ClipLabel> tf_empty{this, "tf_empty"};
    Child<GameScrolledListClip> results{this, "results"};
};

Ref<AlchemyPopupClip> create_dialog_alchemy() {
    return popupTheme().create<AlchemyPopupClip>("dialog_alchemy");
}

namespace {

// The alchemy window, with one button for a single use and one for ten. It stays open after a
// purchase, as its mediator passes false for closeAfterRefill, so the player can read the results
// and go on.
class AlchemyPopup : public RefillPopup<AlchemyPopupClip, AlchemyPopupMediator>,
                     public ITutorialNodePresenter,
                     public ITutorialActionProvider {
public:
    explicit AlchemyPopup(AlchemyPopupMediator* owner) : RefillPopup(owner, create_dialog_alchemy) {}

    TutorialNode tutorialNode() const override { return TutorialNavigator::ALCHEMY; }
    // Offers the tutorial the single-use button and the close button; the tenfold button is not
    // among its targets.
    TutorialActionsHolder registerTutorial(const TutorialTarget&) override {
        return TutorialActionsHolder::create(this)
            .addButton(TutorialNavigator::ACTION_ALCHEMY_USE, clip->button_buy)
            .addCloseButton(clip->button_close);
    }

private:
    void build() override {
        clip->tf_empty->setText(translate("UI_REFILL_ALCHEMY_EMPTY"));
        clip->button_buy_many->signal_click.add(mediator, &AlchemyPopupMediator::action_buyMany);
        // The list gets its layout and row type before the shared build, whose update hands it the
        // first items.
        clip->results->list->setLayout(Layout::vertical(4));
        clip->results->list->setItemRenderer<AlchemyResultRow>();
        RefillPopup::build();
    }

    // Adds the tenfold price here and not in update, so that a change of gems or gold refreshes
    // both buttons.
    void showPrices() override {
        RefillPopup::showPrices();
        if (!disposed())
            showRefillCost(*clip->button_buy_many, mediator->costOf(CommandAlchemyUse::MULTI_ROLL));
    }

    void update() override {
        RefillPopup::update();
        showBrew(*clip->tf_once, *clip->button_buy, 1, "UI_REFILL_ALCHEMY_ONCE");
        showBrew(*clip->tf_many, *clip->button_buy_many, CommandAlchemyUse::MULTI_ROLL,
                 "UI_REFILL_ALCHEMY_MANY");
        // The mediator adds new results to this list before it signals, so the update that follows
        // a purchase already finds them.
        const auto& results = GameModel::player().refillable->alchemy()->sessionRewards();
        clip->results->list->setItems(results);
        clip->tf_empty->setVisible(results.empty());
    }

    /// A brew that today's limit leaves no room for looks disabled and names the VIP level that would allow
    /// it; a tap on it still says why it is refused.
    void showBrew(ClipLabel& label, CostButton& button, int uses, const std::string& key) {
        const bool fits = mediator->fitsLimit(uses);
        // A level of -1 selects the plain text, both when the uses fit and when no VIP level would
        // allow them; in the second case the button still looks disabled. With a limit of 12 and 3
        // used, one more fits at 4, while ten would make 13 and do not.
        const int vipLevel = fits ? -1 : mediator->vipLevelFor(uses);
        label.setText(vipLevel < 0 ? translateArgs(key, uses)
                                   : translateArgs(key + "_AT_VIP", vipLevel, uses));
        button.showAsDisabled(!fits);
    }
};

} // namespace

RefillPopupMediator::RefillPopupMediator(PlayerRefillableEntry& entry, std::string name, std::string picture,
                                         bool closeAfterRefill)
    : _entry(&entry),
      _name(std::move(name)),
      _picture(std::move(picture)),
      _closeAfterRefill(closeAfterRefill) {
    // Passes the entry's changes on as the mediator's own signal, so the popup has a single signal
    // to follow for them.
    entry.signal_update.add(this, [this] { signal_update.dispatch(); });
}

Ref<PopupBase> RefillPopupMediator::createPopup() {
    return make<RefillPopup<>>(this);
}

Ref<ResourcePanelValueObjectGroup> RefillPopupMediator::resourcePanelList() {
    return resourcePanels({Panel::Starmoney});
}

// A window that goes away without a completed refill reports a cancel, and the disposed check
// keeps a repeated call from reporting it again. The listeners of signal_update are dropped first,
// so nothing redraws through it during the teardown.
void RefillPopupMediator::dispose() {
    signal_update.clear();
    if (!_refilled && !disposed())
        signal_refillCancel.dispatch();
    PopupMediator::dispose();
}

ResourceListData RefillPopupMediator::cost() const {
    return _entry->refillCost();
}

std::string RefillPopupMediator::limitText() const {
    int limit = _entry->maxRefillCount();
    // The number left stops at zero: 5 purchases against a limit of 3 read as 0 of 3, not as -2.
    return isLimited()
               ? translateArgs("UI_REFILL_LEFT_TODAY", std::max(0, limit - _entry->refillCount()), limit)
               : "";
}

// Sends one purchase if the limit allows it. The test for an unanswered purchase counts only where
// buysWhileWaiting is overridden to return false; by default a second tap goes through while the
// first still waits.
void RefillPopupMediator::action_buy() {
    if (!buysWhileWaiting() && _purchase && !_purchase->isAnswered())
        return;
    if (!checkLimit(1))
        return;
    // Kept so that a later tap can ask whether this purchase has been answered.
    _purchase = sendPurchase();
    _purchase->onClientExecute(this, &RefillPopupMediator::onRefilled);
}

// Both limitText and fitsLimit ask this, so an override that returns false lifts the limit from
// the text, the buttons and the purchase check together.
bool RefillPopupMediator::isLimited() const {
    return _entry->maxRefillCount() != PlayerRefillableEntry::UNLIMITED;
}

bool RefillPopupMediator::fitsLimit(int purchases) const {
    // Landing exactly on the limit is allowed: with 5 of 6 used, one more makes 6 and fits, two
    // make 7 and do not.
    return !isLimited() || _entry->refillCount() + purchases <= _entry->maxRefillCount();
}

int RefillPopupMediator::vipLevelFor(int purchases) const {
    // The level is looked up by the day's total, so 5 purchases made and 1 wanted ask for the
    // level that allows 6.
    return _entry->getVipLevelToRefill(_entry->refillCount() + purchases);
}

bool RefillPopupMediator::checkLimit(int purchases) const {
    if (fitsLimit(purchases))
        return true;
    // A negative level gets the plain message, since there is no level to name.
    const int vipLevel = vipLevelFor(purchases);
    PopupList::instance().message(vipLevel < 0 ? translate("UI_REFILL_LIMIT")
                                               : translateArgs("UI_REFILL_LIMIT_VIP", vipLevel));
    return false;
}

void RefillPopupMediator::onRefilled() {
    // Set before the window closes, because dispose reports a cancel as long as this flag is
    // false.
    _refilled = true;
    signal_update.dispatch();
    // Closed first, so that a window which the listener opens does not find this one in its way.
    if (_closeAfterRefill)
        close();
    signal_refillComplete.dispatch();
}

// Keeps the default for closeAfterRefill, so one refill closes the window. The player's skill
// points entry must exist by now, as it is dereferenced here.
SkillPointsRefillPopupMediator::SkillPointsRefillPopupMediator()
    : RefillPopupMediator(*GameModel::player().refillable->skillpoints(), "skill_points",
                          "refill_skill_points") {}

Ref<RPCCommandBase> SkillPointsRefillPopupMediator::sendPurchase() {
    return refillableSkillPointsBuy();
}

StaminaRefillPopupMediator::StaminaRefillPopupMediator(bool closeAfterRefill)
    : RefillPopupMediator(*GameModel::player().refillable->stamina(), "stamina", "refill_stamina",
                          closeAfterRefill) {}

Ref<PopupBase> StaminaRefillPopupMediator::createPopup() {
    return make<StaminaRefillPopup>(this);
}

Ref<ResourcePanelValueObjectGroup> StaminaRefillPopupMediator::resourcePanelList() {
    Ref<ResourcePanelValueObjectGroup> panels = resourcePanels({Panel::Starmoney});
    panels->require_stamina(false);
    return panels;
}

InventoryItem* StaminaRefillPopupMediator::potion() const {
    auto kinds = DataStorage::consumable().getItemsByType(ConsumableDescriptionStorage::REWARD_TYPE_STAMINA);
    // Sorted upwards by amount, so the first kind held is the weakest: with kinds of 60, 10 and 30
    // and no 10 in the inventory, the 30 is returned. Kinds of equal amount keep the storage's
    // order.
    std::ranges::stable_sort(kinds, {}, &ConsumableDescription::rewardAmount);
    for (const ConsumableDescription* kind : kinds)
        if (player.inventory->getItemCount(kind) > 0)
            return player.inventory->getItemCollection().getItem(kind);
    return nullptr;
}

// Looks the potion up again at the tap and does nothing if none is left. It ends in onRefilled
// like a purchase, so drinking also closes the window where that is set, and no cancel is reported
// afterwards.
void StaminaRefillPopupMediator::action_drink() {
    if (const InventoryItem* owned = potion())
        core()
            .commandManager->inventory->inventoryUseStamina(*owned->item()->as<ConsumableDescription>(), 1)
            ->onClientExecute(this, &StaminaRefillPopupMediator::onRefilled);
}

Ref<RPCCommandBase> StaminaRefillPopupMediator::sendPurchase() {
    return refillableStaminaBuy();
}

// While the player's energy limit is not in use, purchases pass and the limit text stays empty,
// whatever maximum the entry carries.
bool StaminaRefillPopupMediator::isLimited() const {
    return player.useEnergyBuyLimit() && RefillPopupMediator::isLimited();
}

AlchemyPopupMediator::AlchemyPopupMediator()
    : RefillPopupMediator(*GameModel::player().refillable->alchemy(), "alchemy", "refill_alchemy", false) {}

Ref<PopupBase> AlchemyPopupMediator::createPopup() {
    return make<AlchemyPopup>(this);
}

Ref<ResourcePanelValueObjectGroup> AlchemyPopupMediator::resourcePanelList() {
    Ref<ResourcePanelValueObjectGroup> panels = resourcePanels({Panel::Starmoney});
    panels->require_gold(false);
    return panels;
}

// Prices all the uses at the step of the next one, by the same rule as the command's priceAt, so
// that button and command agree. At a step price of 20, ten uses show 200.
ResourceListData AlchemyPopupMediator::costOf(int uses) const {
    ResourceListData price = player.refillable->alchemy()->getCostForAttempt(entry().refillCount());
    price.multiply(uses);
    return price;
}

// Attaches onRefilled itself, as action_buy does for a single use. It neither reads nor sets
// _purchase, so an unanswered single purchase does not hold it back.
void AlchemyPopupMediator::action_buyMany() {
    if (checkLimit(CommandAlchemyUse::MULTI_ROLL))
        use(true)->onClientExecute(this, &AlchemyPopupMediator::onRefilled);
}

Ref<RPCCommandBase> AlchemyPopupMediator::sendPurchase() {
    return use(false);
}

// Serves both buttons. The results join the session's list before signal_update goes out, since
// the popup reads that list when it redraws. Callers add onRefilled to the returned command
// themselves.
Ref<RPCCommandBase> AlchemyPopupMediator::use(bool many) {
    Ref<CommandAlchemyUse> command = refillableGoldBuy(many);
    command->onClientExecute(this, [this](CommandAlchemyUse& done) {
        player.refillable->alchemy()->addRewards(done.rewardList());
        AssetStorage::sound().alchemyWheel()->play();
        signal_update.dispatch();
    });
    return command;
}

} // namespace velmora
