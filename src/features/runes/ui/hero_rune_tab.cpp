/*
 * Shows the runes of the hero in the hero window, or says in a label why runes are closed.
 * setMediator makes a mediator for the player and hands it to setRuneMediator, which ties its
 * updates to fillSlots and picks the label and button texts. update points that mediator at the
 * window's current hero and refills the slots. A completed refill also refreshes the glow on the
 * button, so setNode, which makes the glow controller, has to run before fillSlots.
 */
#include "features/runes/ui/hero_rune_tab.h"

#include "base/translate.h"
#include "features/heroes/ui/window/hero_popup_mediator.h"
#include "features/runes/model/rune_enchant.h"
#include "features/runes/ui/rune_views.h"
#include "game/assets/rsx_game_asset.h"
#include "game/data/enum_storage.h"
#include "game/player/game_model.h"

#include <algorithm>

namespace velmora {

using Translate::translate;

void RuneButtonNotifyIconController::setRunes(PlayerHeroRuneMediator* runes) {
    _runes = runes;
    refresh();
}

bool RuneButtonNotifyIconController::check() {
    const PlayerHeroRuneMediator* runes = _runes.get();
    const PlayerHeroEntry* hero = runes ? runes->hero() : nullptr;
    // The hero's colour is tested before its id is read, as the last call needs both the level and
    // the colour.
    return runes && runes->runesAvailable() && hero && hero->color() &&
           hero->runes().canUpgradeAny(hero->levelNumber(), hero->color()->color->id);
}

HeroPopupRuneTab::HeroPopupRuneTab() = default;

void HeroPopupRuneTab::setNode(const Node& node) {
    HeroPopupTab::setNode(node);
    _goNotify = make<RuneButtonNotifyIconController>(&*button_go);
}

void HeroPopupRuneTab::setMediator(HeroPopupMediator& owner) {
    HeroPopupTab::setMediator(owner);
    button_go->initialize("", {this, [this] { signal_go.dispatch(); }});
    signal_go.add(&owner, &HeroPopupMediator::action_goForRunes);
    const auto runes = make<PlayerHeroRuneMediator>(GameModel::player());
    setRuneMediator(runes->runesEnabled() ? runes.get() : nullptr);
}

void HeroPopupRuneTab::setRuneMediator(PlayerHeroRuneMediator* runes) {
    // The old mediator is let go first, or its updates would go on calling fillSlots. Passing the
    // same mediator twice therefore still leaves one subscription.
    if (_runes)
        _runes->signal_updated.removeAll(this);
    _runes = runes;
    if (_runes)
        _runes->signal_updated.add(this, &HeroPopupRuneTab::fillSlots);
    else
        for (RuneItemClipWithHint* slot : rune)
            slot->setData(nullptr);
    if (_goNotify)
        _goNotify->setRunes(_runes && _runes->runesEnabled() ? _runes.get() : nullptr);
    // Hidden up front, so only the last branch, with runes enabled and the team level reached,
    // brings the button back.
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
    // Counts down from the smaller of the two sizes: with five views and three slots it fills 2, 1
    // and 0, and views 3 and 4 keep what they had.
    for (size_t index = std::min(rune.size(), slots.size()); index-- > 0;)
        rune[index]->setData(slots[index]);
    _goNotify->refresh();
}

void HeroPopupRuneTab::dispose() {
    if (_runes)
        _runes->dispose();
    // Passing null unsubscribes, empties the slots and takes the mediator from the glow
    // controller. It touches the children and the controller, so it runs before either is
    // disposed.
    setRuneMediator(nullptr);
    if (_goNotify)
        _goNotify->dispose();
    signal_go.clear();
    HeroPopupTab::dispose();
}

Ref<HeroPopupTab> createRunesTab(RsxGameAsset& asset) {
    return asset.create<HeroPopupRuneTab>("hero_runes_page");
}

} // namespace velmora
