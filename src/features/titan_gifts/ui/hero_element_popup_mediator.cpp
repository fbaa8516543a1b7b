/*
 * Drives the forge's page on which a hero's gift is raised, and the dialog that resets it. A tap
 * only sends a command; the level changes when the answer is applied to the player's data, which
 * signals back, and the page mediator passes that on. It follows one hero at a time and keeps that
 * hero's last stat lines, so that each stats signal can be turned into a list of changes. The
 * dialog works on the hero's entry alone and knows nothing of the page.
 */
#include "features/titan_gifts/ui/hero_element_popup_mediator.h"

#include "base/translate.h"
#include "features/heroes/model/commands.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/runes/ui/forge_tabs.h"
#include "features/titan_gifts/model/titan_gift_description.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/popup.h"
#include "game/ui/resources/resource_panel_model.h"
#include "game/ui/tiles/item_tiles.h"

namespace velmora {

using Translate::translate;

namespace {

// Stands as the owner of the stats subscription to one hero, so that the subscription can be ended
// by letting go of the object, apart from those made in the mediator's own name.
class Subscriber : public Object {};

} // namespace

HeroElementPopupMediator::HeroElementPopupMediator(Player& owner, const HeroDescription* hero)
    : PopupMediator(owner) {
    player.heroes->signal_heroChangeTitanGiftLevel.add(
        this, [this] { signal_heroChangeTitanGiftLevel.dispatch(); });
    setHero(hero);
    _miniHeroList = ownedHeroList(player);
}

Ref<ResourcePanelValueObjectGroup> HeroElementPopupMediator::resourcePanelList() {
    Ref<ResourcePanelValueObjectGroup> panels = resourcePanels({Panel::Gold});
    panels->require_item(DataStorage::consumable().getTitanSparkDesc());
    return panels;
}

// The outgoing signals are cleared first, so that nothing happening in the rest of the teardown
// reaches the page through them.
void HeroElementPopupMediator::dispose() {
    signal_heroUpdated.clear();
    signal_heroChangeTitanGiftLevel.clear();
    signal_statsUpdate.clear();
    _heroSubscriber = nullptr;
    for (const auto& hero : _miniHeroList)
        hero->dispose();
    PopupMediator::dispose();
}

// Looked up from the shown hero on each call, so the selection in the list cannot drift away from
// it.
PlayerHeroListValueObject* HeroElementPopupMediator::miniHeroListSelectedItem() const {
    return listedHero(_miniHeroList, _hero->hero());
}

int HeroElementPopupMediator::heroTitanGiftLevel() const {
    return _hero->titanGiftLevel();
}

int HeroElementPopupMediator::heroGiftLevelMax() const {
    const TitanGiftDescription* top = DataStorage::titanGift().getTitanGiftWithMaxLevel();
    return top ? top->level : 0;
}

// For a level that the data lacks, such as 0 when it starts at 1, this is level 1's description. A
// result is therefore no proof that the gift has been raised.
const TitanGiftDescription* HeroElementPopupMediator::titanGiftCurrent() const {
    return DataStorage::titanGift().getTitanGiftByLevel(heroTitanGiftLevel());
}

const TitanGiftDescription* HeroElementPopupMediator::titanGiftNext() const {
    return DataStorage::titanGift().getTitanGiftByLevel(heroTitanGiftLevel() + 1);
}

// A gift can hold bonuses for several main stats; only the one for the shown hero's main stat
// applies.
const battle::BattleStats* HeroElementPopupMediator::bonusOf(const TitanGiftDescription* gift) const {
    return gift ? gift->getBattleStatByBaseStat(_hero->hero()->mainStat) : nullptr;
}

const battle::BattleStats* HeroElementPopupMediator::battleStatsCurrent() const {
    return bonusOf(titanGiftCurrent());
}

const battle::BattleStats* HeroElementPopupMediator::battleStatsNext() const {
    return bonusOf(titanGiftNext());
}

// The hero must be non-null and owned by the player, since both its id and the entry found for it
// are used unchecked.
void HeroElementPopupMediator::setHero(const HeroDescription* hero) {
    if (_hero && _hero->hero() == hero)
        return;
    // A new owner for each hero: a stats signal of the previous hero would otherwise be compared
    // with the lines of this one.
    _heroSubscriber = make<Subscriber>();
    _hero = player.heroes->getById(hero->id);
    signal_heroUpdated.dispatch(hero);
    _hero->signal_updateBattleStats.add(_heroSubscriber, [this] { onStats(); });
    // The baseline that the first `onStats()` for this hero is measured against.
    _statList = BattleStatValueObjectProvider::fromBattleStats(_hero->battleStats());
}

void HeroElementPopupMediator::onStats() {
    BattleStatList stats = BattleStatValueObjectProvider::fromBattleStats(_hero->battleStats());
    // The difference is taken before the old lines are replaced, and the new ones are stored
    // before the signal, so a listener that reads `statList()` gets the present values. A stat
    // that goes from 100 to 130 is reported as 30.
    const BattleStatList changes = BattleStatValueObjectProvider::calculateDiff(_statList, stats);
    _statList = std::move(stats);
    signal_statsUpdate.dispatch(changes);
}

// With the gift at level 4 the cost sent is that of level 5. Taps are ignored until the answer,
// after which the next one takes level 6.
void HeroElementPopupMediator::action_heroGiftLevelUpgrade() {
    if (_levelUp && !_levelUp->isAnswered())
        return;
    if (const TitanGiftDescription* next = titanGiftNext())
        _levelUp = core().commandManager->hero->heroTitanGiftLevelUp(*_hero, next->cost);
}

namespace {

class GiftDropPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_message{this, "tf_message"};
    Child<InventoryItemRenderer> refund{this, "refund"};
    Child<ClipButtonLabeled> button_continue{this, "button_continue"};
    Child<ClipButtonLabeled> button_drop{this, "button_drop"};
};

class HeroTitanGiftLevelDropPopUp : public ThemePopup<GiftDropPopupClip, HeroTitanGiftLevelDropPopUpMediator>,
                                    public IEscClosable {
public:
    explicit HeroTitanGiftLevelDropPopUp(HeroTitanGiftLevelDropPopUpMediator* owner)
        : ThemePopup(owner, "popup_titan_gift_drop", "titan_gift_drop") {}

private:
    using Mediator = HeroTitanGiftLevelDropPopUpMediator;

    void build() override {
        clip->setTitle(translate("UI_DIALOG_ELEMENTS_RESET_TITLE"));
        clip->tf_message->setText(
            Translate::translateArgs("UI_DIALOG_ELEMENTS_RESET_TEXT", mediator->hero().hero()->name()));
        // A snapshot taken while the dialog is built; it does not follow later changes.
        clip->refund->setData(mediator->spentTitanSparks());
        clip->button_continue->initialize(translate("UI_DIALOG_ELEMENTS_RESET_CONTINUE"),
                                          {mediator, &Mediator::action_continue});
        clip->button_drop->initialize(translate("UI_DIALOG_ELEMENTS_ACTION_RESET"),
                                      {mediator, &Mediator::action_drop});
    }
};

} // namespace

HeroTitanGiftLevelDropPopUpMediator::HeroTitanGiftLevelDropPopUpMediator(Player& owner, PlayerHeroEntry& hero)
    : PopupMediator(owner), _hero(&hero) {}

Ref<PopupBase> HeroTitanGiftLevelDropPopUpMediator::createPopup() {
    return make<HeroTitanGiftLevelDropPopUp>(this);
}

// Made anew from the hero's counter, which `CommandHeroTitanGiftLevelUp` adds to. Whatever else
// the levels cost is not in it.
Ref<InventoryItem> HeroTitanGiftLevelDropPopUpMediator::spentTitanSparks() const {
    return make<InventoryItem>(DataStorage::consumable().getTitanSparkDesc(), _hero->titanCoinsSpent());
}

// The reset and the refund are applied with the answer, which may come after the dialog has gone,
// so nothing here may depend on the dialog still being open.
void HeroTitanGiftLevelDropPopUpMediator::action_drop() {
    core().commandManager->hero->heroTitanGiftDrop(*_hero);
    close();
}

} // namespace velmora
