/*
 * Shows the tower's buff floor and, for a buff that needs a target, a second popup that picks the
 * hero. A click on a card reaches the floor mediator through the buff's value object; the mediator
 * either buys at once or opens the hero choice, whose confirmation leads to the same purchase.
 * _buying holds the latest purchase command and _selection the choice popup that waits for it, so
 * canBuy must agree before either is replaced. Once the command has executed, the chosen hero's
 * state is read again, its bars run to the new values and the choice popup closes.
 */
#include "features/tower/ui/buff_floor.h"

#include "controls/layout.h"
#include "display/tween.h"
#include "features/battles/model/battle_storages.h"
#include "features/battles/ui/hud/hud_elements.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/teams/model/team_resolver.h"
#include "features/tower/model/tower_commands.h"
#include "game/assets/popup_theme.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/player/player_inventory.h"
#include "game/ui/images/game_image.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/cost_button.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/widgets/clip_progress_bar.h"
#include "game/ui/widgets/scrolled_list.h"

namespace velmora {

using Translate::translate;

namespace {

// Tied to the delay before the choice popup closes, so the bars have exactly the time that the
// popup stays open after a purchase. A change of that delay carries over to both.
constexpr double BAR_TWEEN_SECONDS = TowerBuffSelectHeroPopupMediator::CLOSE_DELAY_SECONDS;

// Energy is measured against this one maximum for all heroes, whereas health has a maximum of its
// own in each hero's state.
double defaultMaxEnergy() {
    return DataStorage::battleConfig().pve()->defaultMaxEnergy;
}

/// One buff: its picture, name and text, the button that buys it at its price, and "Bought" once bought.
class TowerBuffCard : public GuiClipNestedContainer {
public:
    Child<GuiClipImage> image{this, "image"};
    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<ClipLabel> tf_desc{this, "tf_desc"};
    Child<CostButton> button_buy{this, "button_buy"};
    Child<ClipSprite> stamp_bought{this, "stamp_bought"};
    Child<ClipLabel> tf_bought{this, "tf_bought"};
};

} // namespace

class TowerBuffFloorPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_floor{this, "tf_floor"};
    Child<ClipLabel> tf_points{this, "tf_points"};
    Child<ClipLabel> tf_skulls{this, "tf_skulls"};
    Child<ClipLabel> tf_hint{this, "tf_hint"};
    // The layout may hold more or fewer cards than the floor has buffs, so loops over the two stop
    // at the shorter one and spare cards are hidden.
    Children<TowerBuffCard> buff{this, "buff"};
    Child<ClipButtonLabeled> button_next{this, "button_next"};
};

Ref<TowerBuffFloorPopupClip> create_dialog_tower_buff_floor() {
    return popupTheme().create<TowerBuffFloorPopupClip>("dialog_tower_buff_floor");
}

namespace {

// Card n shows buffs()[n] for as long as the popup lives. The listeners keep that index, so the
// mediator's list must not be reordered once build has run.
class TowerBuffFloorPopup : public ThemePopup<TowerBuffFloorPopupClip, TowerBuffFloorPopupMediator> {
public:
    explicit TowerBuffFloorPopup(TowerBuffFloorPopupMediator* owner)
        : ThemePopup(owner, create_dialog_tower_buff_floor, std::string(TowerWindowKeys::BUFF_FLOOR)) {}

private:
    void build() override {
        clip->setTitle(translate("UI_DIALOG_TOWER_BUFF_TITLE"));
        clip->tf_hint->setText(translate("UI_DIALOG_TOWER_BUFF_HINT"));
        clip->button_next->initialize(translate("UI_TOWER_NEXT_FLOOR_BUTTON"),
                                      {mediator, &TowerBuffFloorPopupMediator::action_nextFloor});
        // Kept in a member because each call to skulls() makes another counter, and the one
        // listened to should be the one read later. It must be set before showCounters and
        // showBuff run, as both read it.
        _skulls = mediator->skulls();
        // The skull count decides which prices look affordable, so it refreshes the buttons too.
        // Points and floor only change the texts.
        _skulls->signal_update.add(this, [this] {
            showCounters();
            showPrices();
        });
        mediator->points().signal_update.add(this, [this](const int&) { showCounters(); });
        mediator->floor().signal_update.add(this, [this](const int&) { showCounters(); });
        showCounters();
        const auto& buffs = mediator->buffs();
        for (size_t n = 0; n < clip->buff.size(); ++n) {
            TowerBuffCard& card = *clip->buff[n];
            card.graphics()->setVisible(n < buffs.size());
            if (n >= buffs.size())
                continue;
            TowerBuffValueObject& buff = *buffs[n];
            // The buff is captured by reference, which holds because the mediator's _buffs owns
            // it.
            card.button_buy->signal_click.add(this, [&buff] { buff.select(); });
            buff.signal_updated().add(this, [this, n] { showBuff(n); });
            showBuff(n);
        }
    }

    // Leaves pictures, texts and stamps alone, since the skull count has no bearing on them.
    void showPrices() {
        for (size_t n = 0; n < mediator->buffs().size() && n < clip->buff.size(); ++n)
            showPrice(n);
    }

    void showPrice(size_t n) {
        CostButton& button = *clip->buff[n]->button_buy;
        const TowerBuffValueObject& buff = *mediator->buffs()[n];
        // A buff without a cost item leaves the cost on the button as it was.
        if (const Ref<InventoryItem> cost = buff.cost())
            button.setCost(*cost);
        // This sets the look only. With 5 skulls and a price of 8 the price shows as out of reach,
        // yet the button stays enabled until the buff is bought, so a click still gets through to
        // onSelected. A price equal to the amount counts as affordable.
        button.showAffordable(_skulls->amount() >= buff.skullCost());
        // A bought buff cannot be chosen again.
        button.graphics()->setVisible(!buff.bought());
        button.setEnabled(!buff.bought());
    }

    void showCounters() {
        clip->tf_floor->setText(
            Translate::translateArgs("UI_DIALOG_TOWER_BUFF_FLOOR", mediator->floor().value()));
        clip->tf_points->setText(
            Translate::translateArgs("UI_DIALOG_TOWER_BUFF_POINTS", mediator->points().value()));
        clip->tf_skulls->setText(Translate::translateArgs("UI_DIALOG_TOWER_BUFF_SKULLS", _skulls->amount()));
    }

    // Redraws one card from its buff. The price button and the stamp both follow bought(), so they
    // are updated together: the button goes as the stamp appears.
    void showBuff(size_t n) {
        TowerBuffCard& card = *clip->buff[n];
        const TowerBuffValueObject& buff = *mediator->buffs()[n];
        if (const TowerBuffDescription* desc = buff.libDesc(); desc && desc->icon)
            GameImage::from(card.image.get()).setImage(desc->icon);
        card.tf_name->setText(buff.name());
        card.tf_desc->setText(buff.desc());
        showPrice(n);
        card.stamp_bought->graphics()->setVisible(buff.bought());
        card.tf_bought->setText(translate("UI_DIALOG_TOWER_BUFF_BOUGHT"));
        card.tf_bought->setVisible(buff.bought());
    }

    Ref<InventoryItemCountProxy> _skulls;
};

} // namespace

/// A candidate hero: its portrait and bars, greyed when the buff cannot take it.
class TowerBuffSelectHeroItemClip : public ClipButton {
public:
    // A hero that the buff cannot take greys its portrait and fades.
    TowerBuffSelectHeroItemClip() { keepColoursWhenDisabled(); }

    Child<HeroPortrait> portrait{this, "portrait"};
    /// Holds the hero's state bars.
    Child<GuiClipContainer> bars{this, "bars"};
    Child<ClipLabel> tf_dead{this, "tf_dead"};
    Child<ClipSprite> selected{this, "selected"};
};

Ref<TowerBuffSelectHeroItemClip> create_tower_buff_select_hero_item() {
    return popupTheme().create<TowerBuffSelectHeroItemClip>("tower_buff_select_hero_item");
}

namespace {

// A row of the hero list. The click and selection listeners are bound once in the constructor and
// ask for data() when they fire; the listener on the hero itself is added in commitData and
// removed in releaseData.
class TowerBuffSelectHeroRenderer : public ListItemRenderer<Ref<TowerBuffSelectHeroValueObject>> {
public:
    explicit TowerBuffSelectHeroRenderer(TowerBuffSelectHeroPopupMediator* selection)
        : _selection(selection),
          _item(create_tower_buff_select_hero_item()),
          _bars(create_hero_state_bars_block()) {
        addChild(_item->graphics());
        _item->bars->container()->addChild(_bars->graphics());
        // No hero is captured here, because the row's data is set apart from its construction. A
        // row without data ignores the click.
        _item->signal_click.add(this, [this] {
            if (data() && _selection)
                _selection->action_select(*data());
        });
        // Each row listens, since a new choice has to light one row and also put out the one
        // chosen before.
        _selection->selection().signal_update.add(this, [this](const int&) { showSelection(); });
    }

    // The popup can go while the bars are still running. Their tweens are taken off the clock
    // first, or they would go on writing to bars of a disposed row.
    void dispose() override {
        animationClock().removeTweens(_bars->hp.get());
        animationClock().removeTweens(_bars->energy.get());
        ListItemRenderer::dispose();
    }

private:
    void commitData() override {
        TowerBuffSelectHeroValueObject& hero = *data();
        setName(concat("unit_", hero.id()));
        _item->portrait->setData(data());
        // What the buff cannot take is greyed and takes no taps.
        _item->portrait->setDisabled(!hero.isAvailable());
        _item->graphics()->setAlpha(hero.isAvailable() ? 1 : 0.5);
        _item->setEnabled(hero.isAvailable());
        // A row that has just received its hero jumps straight to the values. Only a later
        // signal_tweenState animates them.
        showBars(false);
        showSelection();
        hero.signal_tweenState.add(this, [this] { showBars(true); });
    }

    // Undoes the subscription made in commitData, so data() must still be the outgoing hero here.
    // Without this a row given another hero would go on reacting to the former one.
    void releaseData() override { data()->signal_tweenState.removeAll(this); }

    void showBars(bool animated) {
        const TowerBuffSelectHeroValueObject& hero = *data();
        _item->tf_dead->setVisible(hero.isDead());
        _item->tf_dead->setText(translate("UI_TOWER_HERO_DEAD"));
        fill(*_bars->hp, hero.relativeHp(), animated);
        fill(*_bars->energy, hero.relativeEnergy(), animated);
    }

    // An animated bar starts from its present value: after a heal from 0.3 to 1 it covers that
    // stretch in BAR_TWEEN_SECONDS, fast at first and slower towards the end. Without animation
    // the value is simply set.
    static void fill(ClipProgressBar& bar, double to, bool animated) {
        if (!animated)
            return bar.setValue(to);
        animationClock()
            .tween(&bar, BAR_TWEEN_SECONDS, Ease::OutCubic)
            ->animate(&ClipProgressBar::value, &ClipProgressBar::setValue, to);
    }

    // Compares by hero id. A row without data, or one whose mediator is gone, shows no mark.
    void showSelection() {
        _item->selected->graphics()->setVisible(data() && _selection &&
                                                _selection->selectedHeroId() == data()->id());
    }

    // Weak, so that a row does not keep the mediator alive. The listeners test it before use.
    WeakRef<TowerBuffSelectHeroPopupMediator> _selection;
    Ref<TowerBuffSelectHeroItemClip> _item;
    Ref<BattleGUIProgressbarBlock> _bars;
};

} // namespace

class TowerBuffSelectHeroPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_desc{this, "tf_desc"};
    Child<GameScrolledListClip> list_clip{this, "list_clip"};
    Child<ClipButtonLabeled> button_ok{this, "button_ok"};
};

Ref<TowerBuffSelectHeroPopupClip> create_tower_buff_select_hero_dialog() {
    return popupTheme().create<TowerBuffSelectHeroPopupClip>("tower_buff_select_hero_dialog");
}

namespace {

class TowerBuffSelectHeroPopup
    : public ThemePopup<TowerBuffSelectHeroPopupClip, TowerBuffSelectHeroPopupMediator> {
public:
    explicit TowerBuffSelectHeroPopup(TowerBuffSelectHeroPopupMediator* owner)
        : ThemePopup(owner, create_tower_buff_select_hero_dialog, "towerBuffSelectHero") {}

private:
    void build() override {
        clip->setTitle(mediator->buff().name());
        clip->tf_desc->setText(mediator->buff().desc());
        clip->button_ok->initialize(translate("UI_DIALOG_TOWER_BUFF_APPLY"),
                                    {mediator, &TowerBuffSelectHeroPopupMediator::action_confirm});
        GameScrolledList& list = *clip->list_clip->list;
        list.setLayout(Layout::tiledRows(8).padded(6));
        TowerBuffSelectHeroPopupMediator* selection = mediator;
        // The factory is set before the items, as their rows are made by it. It captures the
        // mediator alone and not the popup.
        list.setItemRendererFactory([selection] { return make<TowerBuffSelectHeroRenderer>(selection); });
        list.setItems(mediator->heroes());
        // Id 0 stands for no choice and keeps OK disabled. action_confirm tests the same thing
        // again.
        mediator->selection().onValue(this, [this](const int& id) { clip->button_ok->setEnabled(id != 0); });
    }
};

} // namespace

// The state is copied, not referred to, so the row keeps the figures from before the purchase
// until tweenState reads the model again. A null state is allowed and means that there is nothing
// recorded for the hero.
TowerBuffSelectHeroValueObject::TowerBuffSelectHeroValueObject(PlayerHeroEntry& hero, Player& player,
                                                               const TowerHeroState* state)
    : PlayerHeroListValueObject(hero.hero(), player),
      _player(player),
      _state(state ? std::optional(*state) : std::nullopt) {}

// Gives the share of health left: 450 of 1800 is 0.25. A hero without a state counts as unhurt,
// and a maximum of 0 gives 0 instead of a division by zero. The cast keeps the fraction.
double TowerBuffSelectHeroValueObject::relativeHp() const {
    if (empty())
        return 0;
    if (!_state)
        return 1;
    return _state->maxHp > 0 ? static_cast<double>(_state->hp) / _state->maxHp : 0;
}

// Here a hero without a state counts as empty, the opposite of its health, which counts as full.
double TowerBuffSelectHeroValueObject::relativeEnergy() const {
    if (empty() || !_state)
        return 0;
    return _state->energy / defaultMaxEnergy();
}

// Each effect has its own rule, and an effect not listed here suits nobody. A living hero at 300
// of 1000 health can take STATE_HP and STATE_RESURRECTION; a dead one only STATE_RESURRECTION; one
// without a state only STATE_ENERGY. Until setAvailableByBuff has given it a buff, the answer is
// false.
bool TowerBuffSelectHeroValueObject::isAvailable() const {
    if (!_buff)
        return false;
    const std::string& effect = _buff->effect.effect;
    const bool wounded = _state && _state->hp < _state->maxHp;
    if (effect == TowerBuffEffect::STATE_HP)
        return wounded && !isDead();
    // Without a state the energy counts as 0, so there is room for more.
    if (effect == TowerBuffEffect::STATE_ENERGY)
        return !_state || (_state->energy < defaultMaxEnergy() && !isDead());
    // A living hero qualifies too, provided that it is wounded.
    if (effect == TowerBuffEffect::STATE_RESURRECTION)
        return _state && (isDead() || wounded);
    return false;
}

// The copy is replaced before the signal goes out, because the row reads the new shares while it
// handles the signal.
void TowerBuffSelectHeroValueObject::tweenState() {
    const TowerHeroState* state = _player.tower->heroes().getHeroState(id());
    _state = state ? std::optional(*state) : std::nullopt;
    signal_tweenState.dispatch();
}

// The tower heroes, from the last to the first, each told what the buff needs of it.
std::vector<Ref<TowerBuffSelectHeroValueObject>> createBuffSelectHeroList(Player& player,
                                                                          const TowerBuffValueObject& buff) {
    std::vector<Ref<TowerBuffSelectHeroValueObject>> list;
    const PlayerHeroList heroes = player.heroes->teamGathering->getTowerHeroes();
    for (auto hero = heroes.rbegin(); hero != heroes.rend(); ++hero) {
        const auto candidate = make<TowerBuffSelectHeroValueObject>(
            **hero, player, player.tower->heroes().getHeroState((*hero)->id()));
        // Must happen before the mediator sorts the list, which asks isAvailable of each
        // candidate.
        candidate->setAvailableByBuff(buff.libDesc());
        list.push_back(candidate);
    }
    return list;
}

// The partition is stable, so both groups keep the order of the list: from C, B, A with only B
// unavailable comes C, A, B. The order is settled here once and does not change after a purchase.
TowerBuffSelectHeroPopupMediator::TowerBuffSelectHeroPopupMediator(Player& player, TowerBuffValueObject& buff)
    : PopupMediator(player), _buff(&buff), _heroes(createBuffSelectHeroList(player, buff)) {
    // The ones that the buff can take come first.
    std::ranges::stable_partition(_heroes, [](const auto& hero) { return hero->isAvailable(); });
}

Ref<PopupBase> TowerBuffSelectHeroPopupMediator::createPopup() {
    return make<TowerBuffSelectHeroPopup>(this);
}

// Repeats the rule that disables the row, so that no caller can select a hero whom the buff cannot
// take.
void TowerBuffSelectHeroPopupMediator::action_select(TowerBuffSelectHeroValueObject& hero) {
    if (hero.isAvailable())
        _selected.setValue(hero.id());
}

// Announces the choice but leaves the popup open. It is closed from onBought, after the bars have
// had time to run.
void TowerBuffSelectHeroPopupMediator::action_confirm() {
    if (selectedHeroId() != 0)
        signal_selected.dispatch(*this);
}

// Has to wait until the purchase has executed; before that, tweenState would read the old state
// and the bars would not move.
void TowerBuffSelectHeroPopupMediator::applyBuffToHero() {
    for (const Ref<TowerBuffSelectHeroValueObject>& hero : _heroes)
        if (hero->id() == selectedHeroId())
            hero->tweenState();
}

void TowerBuffSelectHeroPopupMediator::dispose() {
    signal_selected.clear();
    for (const Ref<TowerBuffSelectHeroValueObject>& hero : _heroes)
        hero->dispose();
    PopupMediator::dispose();
}

TowerBuffFloorPopupMediator::TowerBuffFloorPopupMediator(Player& player, PlayerTowerBuffFloor& floor)
    : PopupMediator(player), _floor(&floor) {
    // The floor goes with the day's climb.
    player.tower->signal_climbRenewed.add(this, &PopupMediator::close);
    // Keeps the floor's order, on which the popup relies when it pairs cards and buffs by index.
    for (const Ref<PlayerTowerBuffEntry>& entry : floor.buffs()) {
        const auto buff = make<TowerBuffValueObject>(*entry);
        buff->signal_selected.add(this, &TowerBuffFloorPopupMediator::onSelected);
        _buffs.push_back(buff);
    }
}

Ref<PopupBase> TowerBuffFloorPopupMediator::createPopup() {
    return make<TowerBuffFloorPopup>(this);
}

Ref<ResourcePanelValueObjectGroup> TowerBuffFloorPopupMediator::resourcePanelList() {
    Ref<ResourcePanelValueObjectGroup> panels = resourcePanels();
    panels->require_item(player.tower->skullCoin());
    return panels;
}

Ref<InventoryItemCountProxy> TowerBuffFloorPopupMediator::skulls() const {
    return player.inventory->getItemCounterProxy(DataStorage::coin().getById(towerRule().buffCoinId));
}

void TowerBuffFloorPopupMediator::onSelected(TowerBuffValueObject& buff) {
    if (!buff.libDesc())
        return;
    // A buff without a target is bought at once, with the hero id left at its default of 0.
    if (!buff.entry().needHeroSelection()) {
        action_buyBuff(buff.entry());
        return;
    }
    // Asked before the choice opens, so that the player does not pick a hero for a buff he cannot
    // pay for.
    if (!player.canSpend(buff.libDesc()->cost)) {
        const CoinDescription* skull = player.tower->skullCoin();
        PopupList::instance().message(skull ? skull->desc_notEnough() : std::string(),
                                      translate("UI_POPUP_MESSAGE_NOTENOUGH_SKULL"));
        return;
    }
    const auto selection = make<TowerBuffSelectHeroPopupMediator>(player, buff);
    selection->signal_selected.add(this, &TowerBuffFloorPopupMediator::onHeroSelected);
    selection->open();
}

// canBuy is asked here as well as in action_buyBuff, because _selection must stay untouched when
// no command will follow. Otherwise a second OK on a bought buff would leave its popup in
// _selection, and the next purchase of any buff would apply itself to that popup.
void TowerBuffFloorPopupMediator::onHeroSelected(TowerBuffSelectHeroPopupMediator& selection) {
    if (!canBuy(selection.buff().entry()))
        return;
    _selection = &selection;
    action_buyBuff(selection.buff().entry(), selection.selectedHeroId());
}

// A second click on OK, before the answer or while the chosen hero's bars fill, would buy a bought buff.
bool TowerBuffFloorPopupMediator::canBuy(const PlayerTowerBuffEntry& entry) const {
    // _buying stays set after its answer, hence the question to isAnswered. A purchase on its way
    // blocks all buffs of the floor, not just its own. The test of entry.buff also covers the
    // dereference in action_buyBuff.
    return entry.buff && !entry.bought && !(_buying && !_buying->isAnswered());
}

void TowerBuffFloorPopupMediator::action_buyBuff(PlayerTowerBuffEntry& entry, int heroId) {
    if (!canBuy(entry))
        return;
    _buying = towerCommands().towerBuyBuff(*entry.buff, heroId);
    _buying->onClientExecute(this, &TowerBuffFloorPopupMediator::onBought);
}

void TowerBuffFloorPopupMediator::onBought() {
    // Taken out and cleared in one step, so that a later purchase without a target does not find
    // this popup again. It is null after such a purchase, and then there are no bars to run.
    const Ref<TowerBuffSelectHeroPopupMediator> selection = std::exchange(_selection, nullptr);
    if (!selection)
        return;
    selection->applyBuffToHero();
    // The captured Ref keeps the choice mediator alive until the delayed close, now that
    // _selection has let go of it.
    animationClock().delayCall(TowerBuffSelectHeroPopupMediator::CLOSE_DELAY_SECONDS, selection.get(),
                               [selection] { selection->close(); });
}

// The popup stays until the command has executed, unlike the chest floor, which closes as soon as
// it has sent its own.
void TowerBuffFloorPopupMediator::action_nextFloor() {
    towerCommands().towerNextFloor()->onClientExecute(this, &PopupMediator::close);
}

void TowerBuffFloorPopupMediator::dispose() {
    for (const Ref<TowerBuffValueObject>& buff : _buffs)
        buff->signal_selected.clear();
    PopupMediator::dispose();
}

} // namespace velmora
