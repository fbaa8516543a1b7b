/*
 * Shows what a summon or a star evolution costs and sends the matching command once the player
 * confirms. The mediator holds the hero's value object and works out the price, the popup passes
 * both to the clip, and the clip's button leads back to action_evolve. Mediator and clip both ask
 * starOnOffer for the star, so the price, the stones and the star display describe the same step.
 * After the command has run, onComplete tells the listeners and closes the window.
 */
#include "features/heroes/ui/evolve_cost_popup.h"

#include "features/heroes/model/commands.h"
#include "features/heroes/model/player_hero_data.h"
#include "game/core/game_core.h"
#include "game/data/enum_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/cost_button.h"
#include "game/ui/tiles/hero_portrait.h"

namespace velmora {

using Translate::translate;

namespace {

/// The star that an owned unit gains next, or else the one that a unit starts with.
const EvolutionStar* starOnOffer(const UnitEntryValueObject& unit) {
    // entry()->star() is asked only of an owned unit. An owned unit that goes from star 3 to star
    // 4 gets star 4 here; one that is not owned gets its starting star.
    const HeroStarEvolutionData* present = unit.owned() ? unit.entry()->star() : nullptr;
    return present && present->next ? present->next->star : unit.unit()->startingStar->star;
}

class HeroEvolveCostPopup : public ThemePopup<HeroEvolveCostPopupClip, HeroEvolveCostPopupMediator>,
                            public IEscClosable,
                            public ITutorialNodePresenter,
                            public ITutorialActionProvider {
public:
    explicit HeroEvolveCostPopup(HeroEvolveCostPopupMediator* owner)
        : ThemePopup(owner, "popup_hero_evolve", "hero_evolve_cost") {}

    TutorialNode tutorialNode() const override { return TutorialNavigator::EVOLVE_HERO_CONFIRM; }

    TutorialActionsHolder registerTutorial(const TutorialTarget&) override {
        return TutorialActionsHolder::create(this)
            .addButton(TutorialNavigator::ACTION_EVOLVE_HERO, clip->button_ok)
            .addCloseButton(clip->button_close);
    }

private:
    void build() override {
        clip->show(mediator->entryValueObject(), mediator->evolvePrice(),
                   {mediator, &HeroEvolveCostPopupMediator::action_evolve});
        // Gold brewed or bought from here comes back to this window, whose price then stops warning.
        GameModel::player().signal_update.gold.add(this,
                                                   [this] { clip->showAffordable(mediator->evolvePrice()); });
    }
};

} // namespace

HeroEvolveCostPopupMediator::HeroEvolveCostPopupMediator(const HeroDescription* hero)
    : _entryValueObject(make<PlayerHeroEntryValueObject>(hero, player.heroes->getById(hero->id))) {}

Ref<PopupBase> HeroEvolveCostPopupMediator::createPopup() {
    return make<HeroEvolveCostPopup>(this);
}

const ResourceListData& HeroEvolveCostPopupMediator::evolvePrice() const {
    const EvolutionStar& star = *starOnOffer(*_entryValueObject);
    const bool evolves = star.id > _entryValueObject->starCount() && !isSummon();
    return evolves ? star.evolveGoldCost : star.summonGoldCost;
}

Ref<InventoryItem> HeroEvolveCostPopupMediator::evolveCost() const {
    return evolvePrice().outputDisplayFirst();
}

// A click is dropped while the last command waits for its answer; once that has come, a new click
// can send another.
void HeroEvolveCostPopupMediator::action_evolve() {
    if (_sent && !_sent->isAnswered())
        return;
    HeroCommandList& commands = *core().commandManager->hero;
    // playerEntry() is dereferenced only on the evolve branch, where isSummon() has shown that the
    // hero is owned.
    _sent = isSummon() ? Ref<CostCommand>(commands.heroCraft(_entryValueObject->hero()))
                       : commands.heroEvolve(*_entryValueObject->playerEntry());
    _sent->onClientExecute(this, &HeroEvolveCostPopupMediator::onComplete);
}

// Listeners hear of the step before close(), while the window's mediator is still open.
void HeroEvolveCostPopupMediator::onComplete() {
    signal_complete.dispatch();
    close();
}

HeroEvolveCostPopupClip::HeroEvolveCostPopupClip() = default;

void HeroEvolveCostPopupClip::show(UnitEntryValueObject& unit, const ResourceListData& price,
                                   const Delegate<>& onConfirm) {
    Ref<InventoryItem> cost = price.outputDisplayFirst();
    // Prefix and suffix make one key: a free summon reads UI_POPUP_HERO_COST_SUMMON_TEXT_FREE, an
    // evolution with a price UI_POPUP_HERO_COST_EVOLVE_TEXT.
    const std::string keys = unit.owned() ? "UI_POPUP_HERO_COST_EVOLVE_" : "UI_POPUP_HERO_COST_SUMMON_";
    const EvolutionStar& star = *starOnOffer(unit);
    tf_label_header->setText(translate(keys + "TITLE"));
    hero_portrait->setData(&unit);
    tf_hero_name->setText(unit.name());
    // The stones are named here and the gold on the plate, so that the text and the price tell one cost.
    tf_message->setText(
        Translate::translateArgs(keys + (cost ? "TEXT" : "TEXT_FREE"),
                                 unit.owned() ? star.evolveFragmentCost : star.summonFragmentCost));
    stars->setValue(star.id);
    // A free step has no plate; the text then names the stones alone.
    if (cost) {
        // The move empties cost, so the choice of text above has to come first; the colour is then
        // worked out from price.
        cost_panel->setCostData(std::move(cost));
        showAffordable(price);
    } else {
        cost_panel->graphics()->removeFromParent();
    }
    button_ok->initialize(
        translate(unit.owned() ? "UI_DIALOG_HERO_LIST_EVOLVE" : "UI_DIALOG_HERO_LIST_SUMMON"), onConfirm);
}

// Gold changes call this for free steps too. Their plate was detached by show, so a missing parent
// means that there is nothing to colour.
void HeroEvolveCostPopupClip::showAffordable(const ResourceListData& price) {
    if (cost_panel->graphics()->parent())
        cost_panel->showAffordable(GameModel::player().canSpend(price));
}

} // namespace velmora
