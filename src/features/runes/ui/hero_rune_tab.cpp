#include "features/runes/ui/hero_rune_tab.h"

#include "base/translate.h"
#include "features/heroes/ui/window/hero_popup_mediator.h"
#include "features/runes/model/rune_enchant.h"
#include "features/runes/ui/rune_views.h"
#include "game/assets/rsx_game_asset.h"
#include "game/data/enum_storage.h"
#include "game/player/game_model.h"
#include "game/ui/tooltips/tooltip.h"

#include <algorithm>

namespace velmora {

using Translate::translate;

HeroPopupRuneTab::HeroPopupRuneTab() = default;

void HeroPopupRuneTab::setMediator(HeroPopupMediator& owner) {
    HeroPopupTab::setMediator(owner);
    button_go->initialize("", {this, [this] { signal_go.dispatch(); }});
    signal_go.add(&owner, &HeroPopupMediator::action_goForRunes);
    const auto runes = make<PlayerHeroRuneMediator>(GameModel::player());
    setRuneMediator(runes->runesEnabled() ? runes.get() : nullptr);
}

void HeroPopupRuneTab::setRuneMediator(PlayerHeroRuneMediator* runes) {
    if (_runes)
        _runes->signal_updated.removeAll(this);
    _runes = runes;
    if (_runes)
        _runes->signal_updated.add(this, &HeroPopupRuneTab::fillSlots);
    else
        for (RuneItemClip* slot : rune)
            slot->setData(nullptr);
    button_go->graphics()->setVisible(false);
    if (!_runes || !_runes->runesEnabled()) {
        tf_label->setText(translate("UI_DIALOG_HERO_RUNE_NOT_ENABLED"));
    } else if (!_runes->runesAvailableByTeamLevel()) {
        tf_label->setText(Translate::translateArgs("UI_DIALOG_HERO_RUNE_NOT_ENOUGH_TEAM_LEVEL",
                                                   _runes->availableFromTeamLevel()));
    } else {
        const bool inClan = _runes->runesAvailable();
        tf_label->setText(
            translate(inClan ? "UI_DIALOG_HERO_RUNE_DESCRIPTION" : "UI_DIALOG_HERO_RUNE_NO_GUILD"));
        button_go->setLabel(translate(inClan ? "UI_DIALOG_HERO_RUNE_GO" : "UI_DIALOG_HERO_RUNE_GO_GUILD"));
        button_go->graphics()->setVisible(true);
    }
}

void HeroPopupRuneTab::update() {
    if (_runes && _runes->hero() != &mediator->hero())
        _runes->setHero(&mediator->hero());
    fillSlots();
}

void HeroPopupRuneTab::fillSlots() {
    if (!_runes)
        return;
    const auto& slots = _runes->runes();
    HeroRuneEnchantProgress progress;
    for (size_t index = std::min(rune.size(), slots.size()); index-- > 0;) {
        rune[index]->setData(slots[index]);
        // The hint tells what the slot gives now.
        if (PlayerHeroRuneValueObject* slot = slots[index]; slot && slot->type()) {
            progress.setupValues(*slot, 0);
            TooltipHelper::setTooltip(rune[index]->graphics(), TooltipVO::text(progress.statString()));
        }
    }
    // The way to the forge glows while some rune of the hero can be raised.
    const PlayerHeroEntry& hero = mediator->hero();
    button_go->setGlow(_runes->runesAvailable() && hero.color() &&
                       hero.runes().canUpgradeAny(hero.levelNumber(), hero.color()->color->id));
}

void HeroPopupRuneTab::dispose() {
    if (_runes)
        _runes->dispose();
    setRuneMediator(nullptr);
    signal_go.clear();
    HeroPopupTab::dispose();
}

Ref<HeroPopupTab> createRunesTab(RsxGameAsset& asset) {
    return asset.create<HeroPopupRuneTab>("hero_runes_page");
}

} // namespace velmora
