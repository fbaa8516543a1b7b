/*
 * Asks the player to confirm the price of summoning a titan or of raising it by a star, then sends
 * the matching command. The mediator picks price and command by whether the titan is owned, and
 * the window shows them on the clip of the heroes' cost window. A click sends the command and
 * keeps hold of it; its completion makes the mediator signal its listeners and then close.
 */
#include "features/titans/ui/titan_evolve_cost_popup.h"

#include "features/heroes/ui/evolve_cost_popup.h"
#include "features/titans/model/commands.h"
#include "features/titans/model/player_titan_data.h"
#include "game/core/game_core.h"
#include "game/data/enum_storage.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/popup.h"

namespace velmora {

using Translate::translate;

namespace {

/// The theme's "popup_hero_evolve", in the titans' words.
class TitanEvolveCostPopup : public ThemePopup<HeroEvolveCostPopupClip, TitanEvolveCostPopupMediator>,
                             public IEscClosable {
public:
    explicit TitanEvolveCostPopup(TitanEvolveCostPopupMediator* owner)
        : ThemePopup(owner, "popup_hero_evolve", "titan_evolve_cost") {}

private:
    void build() override {
        // In the words of the heroes' own cost window, under the titans' title.
        clip->show(mediator->entryValueObject(), mediator->evolvePrice(),
                   {mediator, &TitanEvolveCostPopupMediator::action_evolve});
        clip->tf_label_header->setText(translate(mediator->isSummon() ? "UI_POPUP_TITAN_EVOLVE_SUMMON"
                                                                      : "UI_POPUP_TITAN_EVOLVE_EVOLVE"));
    }
};

} // namespace

TitanEvolveCostPopupMediator::TitanEvolveCostPopupMediator(Player& owner, const TitanDescription* titan)
    : PopupMediator(owner),
      _entryValueObject(make<TitanEntryValueObject>(titan, owner.titans->getById(titan->id))) {}

Ref<PopupBase> TitanEvolveCostPopupMediator::createPopup() {
    return make<TitanEvolveCostPopup>(this);
}

const ResourceListData& TitanEvolveCostPopupMediator::evolvePrice() const {
    // The gold is kept with the star to be reached, not the one the titan has: going from star 3
    // to star 4 takes star 4's evolveGoldCost. The entry is read only for an owned titan, since a
    // summon has none.
    const TitanStarEvolutionData* present = isSummon() ? nullptr : _entryValueObject->entry()->star();
    if (present && present->next)
        return present->next->star->evolveGoldCost;
    return _entryValueObject->titan()->startingStar->star->summonGoldCost;
}

Ref<InventoryItem> TitanEvolveCostPopupMediator::evolveCost() const {
    return evolvePrice().outputDisplayFirst();
}

void TitanEvolveCostPopupMediator::action_evolve() {
    // Blocks clicks only while the last command is out. Once that one counts as answered, the
    // button can send again.
    if (_sent && !_sent->isAnswered())
        return;
    TitanCommandList& commands = *core().commandManager->titan;
    // For a summon this pointer is not dereferenced, because only the evolve branch below uses it.
    auto* owned = static_cast<PlayerTitanEntry*>(_entryValueObject->entry());
    _sent = isSummon() ? Ref<CostCommand>(commands.titanCraft(_entryValueObject->titan()))
                       : commands.titanEvolve(*owned);
    _sent->onClientExecute(this, &TitanEvolveCostPopupMediator::onComplete);
}

void TitanEvolveCostPopupMediator::onComplete() {
    signal_complete.dispatch();
    close();
}

} // namespace velmora
