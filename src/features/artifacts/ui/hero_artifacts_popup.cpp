/*
 * Drives a full-screen window that shows one of the player's heroes at a time with a list of that
 * hero's artifacts. The hero fills the list, the list's change signal picks the artifact, and the
 * shared `_artifact` then feeds the panels, the button handlers and the gain texts. A button only
 * sends a command; the display changes when the player's data signals back. The gain texts must be
 * worked out before an upgrade and refreshed after it, since by the time the signal comes the
 * artifact has already moved on.
 */
#include "features/artifacts/ui/hero_artifacts_popup.h"

#include "base/logger.h"
#include "controls/layout.h"
#include "display/tween.h"
#include "features/artifacts/model/artifact_description.h"
#include "features/artifacts/ui/artifact_info_popup.h"
#include "features/artifacts/ui/artifact_panels.h"
#include "features/artifacts/ui/artifact_stats_text.h"
#include "features/artifacts/ui/artifact_store_popup.h"
#include "features/heroes/model/commands.h"
#include "features/heroes/model/player_hero_data.h"
#include "game/core/game_core.h"
#include "game/data/mechanic_storage.h"
#include "game/player/game_model.h"
#include "game/player/player_inventory.h"
#include "game/server/command_manager.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/popups/popup_effects.h"

#include <algorithm>
#include <array>

namespace velmora {

using Translate::translate;
using Step = ArtifactUpgradePanel::Step;

namespace {

class HeroArtifactListItemClip : public ClipButton {
public:
    Child<GuiClipScale9Image> selection{this, "selection"};
    Child<ArtifactTile> tile{this, "tile"};
    Child<ClipLabel> tf_kind{this, "tf_kind"};
};

class HeroArtifactListRenderer : public ListItemRenderer<Ref<PlayerHeroArtifactVO>> {
public:
    explicit HeroArtifactListRenderer(RsxGameAsset* asset)
        : _clip(asset->create<HeroArtifactListItemClip>("artifact_list_item")) {
        // A click goes no further than the list's selection; the popup learns of it through the
        // list's `signal_change`.
        _clip->signal_click.add(this, &ItemRenderer::select);
        addChild(_clip->graphics());
    }

private:
    void commitData() override {
        _clip->tile->setData(data());
        // Reads through the item without a null check, so the list must be filled with real
        // artifacts only.
        _clip->tf_kind->setText(artifactKindName(*data()->artifact->desc()));
    }
    void commitSelection() override { _clip->selection->graphics()->setVisible(isSelected()); }

    Ref<HeroArtifactListItemClip> _clip;
};

/// A panel that is merely transparent would still take the touches of the one beneath it.
void showPanel(ArtifactUpgradePanel& panel, bool shown) {
    DisplayObject& graphics = *panel.graphics();
    // A fade may still be running or waiting on this panel. Left alone, it would end by calling
    // `showPanel` with its old value and could bring back a panel that a new selection has hidden.
    animationClock().removeTweens(&graphics);
    graphics.setAlpha(shown ? 1 : 0);
    graphics.setVisible(shown);
    graphics.setTouchable(shown);
}

// The panel is made visible at once so that the fade can be seen, but takes no touches until the
// end, when `showPanel` sets the final state. The fade starts from the present alpha, which is 0
// for a panel that `showPanel` has hidden.
void fadePanel(ArtifactUpgradePanel& panel, bool shown, double seconds, double delay) {
    panel.graphics()->setVisible(true);
    panel.graphics()->setTouchable(false);
    tween(panel.graphics(), seconds)
        ->fadeTo(shown ? 1 : 0)
        ->delay(delay)
        ->onComplete(&panel, [&panel, shown] { showPanel(panel, shown); });
}

} // namespace

class HeroArtifactsPopupClip : public PopupClipBase {
public:
    Child<HeroArtClip> hero_bg{this, "hero_bg"};
    Child<ClipLabel> tf_hero_name{this, "tf_hero_name"};
    Child<ClipButton> leftArrow{this, "leftArrow"};
    Child<ClipButton> rightArrow{this, "rightArrow"};
    Child<ClipButtonLabeled> button_heroes{this, "button_heroes"};
    Child<ClipButtonLabeled> button_store{this, "button_store"};
    Child<ListClip> artifacts_list_container{this, "artifacts_list_container"};
    Child<ArtifactInfoPanel> info{this, "info"};
    Child<ArtifactUpgradePanel> evolve_clip{this, "evolve_clip", make<ArtifactUpgradePanel>(Step::Star)};
    Child<ArtifactUpgradePanel> level_up_clip{this, "level_up_clip", make<ArtifactUpgradePanel>(Step::Level)};
    Child<ArtifactUpgradePanel> evolve_not_wakeup_clip{this, "evolve_not_wakeup_clip",
                                                       make<ArtifactUpgradePanel>(Step::Star)};
    Child<ArtifactUpgradePanel> level_up_not_wakeup_clip{this, "level_up_not_wakeup_clip",
                                                         make<ArtifactUpgradePanel>(Step::Level)};

    List& list() const { return *artifacts_list_container->list; }

    // The star panel comes first and the level panel second in both pairs. Exactly one pair is
    // meant for an artifact at any moment, chosen by whether it is awakened.
    std::array<ArtifactUpgradePanel*, 2> panels(bool awakened) const {
        if (awakened)
            return {evolve_clip, level_up_clip};
        return {evolve_not_wakeup_clip, level_up_not_wakeup_clip};
    }
};

// The list of heroes is taken once here, so the arrows walk through the same order for as long as
// the popup lives.
HeroArtifactsPopup::HeroArtifactsPopup(const ArtifactDescription* selectedArtifact,
                                       const HeroDescription* heroDescription)
    : AsyncPopupBase("artifact_graphics.rsx", nullptr, true, "hero_artifacts"),
      _hero(GameModel::player().heroes->getById(heroDescription->id)),
      _heroes(heroesWithArtifacts(GameModel::player())),
      _artifactToSelect(selectedArtifact) {
    ensure(_hero, "only an owned hero has artifacts");
}

void HeroArtifactsPopup::dispose() {
    // The clip exists only once the asset has loaded, so a popup closed earlier has no hero art to
    // dispose of.
    if (_clip)
        _clip->hero_bg->dispose();
    _artifact = nullptr;
    _heroes.clear();
    AsyncPopupBase::dispose();
}

void HeroArtifactsPopup::onAssetLoaded() {
    _clip = setupClip<HeroArtifactsPopupClip>("dialog_hero_artifacts");
    takeFullScreen();
    _clip->setTitle(translate("UI_ARTIFACTS_TITLE"));
    _floatingTexts = make<HeroPopupFloatingTextContainer>();
    // This layer is added over the rest of the clip, so it must let touches through to the buttons
    // beneath.
    _floatingTexts->setTouchable(false);
    _clip->container()->addChild(_floatingTexts);

    _clip->list().setLayout(Layout::vertical(8));
    _clip->list().setItemRenderer<HeroArtifactListRenderer>(asset());
    // Connected before `updateHero` runs below, because the first selection made there has to
    // reach `selectArtifact` to fill the panels.
    _clip->list().signal_change.add(this, &HeroArtifactsPopup::selectArtifact);
    wireButtons();
    followPlayer();
    updateHero();
}

void HeroArtifactsPopup::wireButtons() {
    _clip->leftArrow->signal_click.add(this, [this] { step(-1); });
    _clip->rightArrow->signal_click.add(this, [this] { step(1); });
    _clip->button_heroes->initialize(
        translate("UI_ARTIFACTS_HEROES"),
        {this,
         [this] { gameNavigator().navigateToMechanic(MechanicStorage::ARTIFACT, stashClick("heroes")); }});
    // The hero is read when the button is clicked, so the store opens for the hero shown then and
    // not for the one the popup began with.
    _clip->button_store->initialize(
        translate("UI_ARTIFACTS_MERCHANT"),
        {this, [this] { make<ArtifactStorePopupMediator>(_hero->hero())->open(stashClick("merchant")); }});

    _clip->level_up_clip->action_button->signal_click.add(this, &HeroArtifactsPopup::action_levelUp);
    // Both star panels share one handler, so awakening and evolving send the same command. The
    // level panel of an artifact not yet awakened is left out here and gets no click handler.
    for (ArtifactUpgradePanel* panel : {_clip->evolve_clip, _clip->evolve_not_wakeup_clip})
        panel->action_button->signal_click.add(this, &HeroArtifactsPopup::action_evolve);
    for (ArtifactUpgradePanel* panel :
         {_clip->evolve_clip, _clip->evolve_not_wakeup_clip, _clip->level_up_clip})
        panel->signal_itemSelected.add(this, [this](const InventoryItemDescription* item) {
            openItemInfo(item, ArtifactInfoPopupMediator::DEFAULT_LABEL);
        });
}

void HeroArtifactsPopup::followPlayer() {
    Player& player = GameModel::player();
    player.heroes->signal_heroArtifactAwaken.add(this, &HeroArtifactsPopup::onAwakened);
    // The gain text is read when the signal fires, and so still describes the step just taken.
    player.heroes->signal_heroArtifactEvolveStar.add(this, [this] { onUpgraded(_evolutionGain, true); });
    player.heroes->signal_heroArtifactLevelUp.add(this, [this] { onUpgraded(_levelUpGain, false); });
    // Spending and rewards change what the player owns, which the panels show against the recipes.
    // `updatePanels` leaves the gain texts alone, so a cost signal that comes before the upgrade
    // signal does not overwrite the text about to be shown.
    player.signal_spendCost.add(this, &HeroArtifactsPopup::updatePanels);
    player.signal_takeReward.add(this, &HeroArtifactsPopup::updatePanels);
}

// Relies on `entryAt` to give null outside the list, so a step past either end does nothing. A
// hero missing from a list of 5 gets position 5, and a step of -1 then leads to entry 4, the last.
void HeroArtifactsPopup::step(int direction) {
    const int position = static_cast<int>(std::ranges::find(_heroes, _hero) - _heroes.begin());
    if (const Ref<PlayerHeroEntry>* next = entryAt(_heroes, position + direction)) {
        _hero = *next;
        updateHero();
    }
}

void HeroArtifactsPopup::updateHero() {
    const auto artifacts = PlayerHeroArtifactVO::heroArtifactsList(GameModel::player(), *_hero);
    // Starts from the slot selected now, so stepping to another hero keeps the same slot: whoever
    // compares slot 2 stays on slot 2.
    int slot = _clip->list().selectedIndex();
    for (int index = 0; index < std::ssize(artifacts); ++index)
        if (artifacts[index]->artifact->desc() == _artifactToSelect)
            slot = index;
    // The requested artifact counts for the first fill only; later heroes follow the kept slot.
    _artifactToSelect = nullptr;
    _clip->list().setItems(artifacts);
    // A slot that the new list lacks, such as -1 when nothing was selected yet, falls back to 0.
    _clip->list().setSelectedIndex(entryAt(artifacts, slot) ? slot : 0);
    // An empty list has nothing to select, so the panels are cleared directly instead of waiting
    // for a change signal.
    if (artifacts.empty())
        selectArtifact();

    _clip->leftArrow->graphics()->setVisible(!_heroes.empty() && _hero != _heroes.front());
    _clip->rightArrow->graphics()->setVisible(!_heroes.empty() && _hero != _heroes.back());
    _clip->tf_hero_name->setText(_hero->hero()->name());
    _clip->tf_hero_name->adjustSizeToFitWidth();
    _clip->hero_bg->show(*_hero);
}

void HeroArtifactsPopup::selectArtifact() {
    const auto* selected = _clip->list().selectedItem<Ref<PlayerHeroArtifactVO>>();
    _artifact = selected ? (*selected)->artifact : nullptr;
    _clip->info->graphics()->setVisible(_artifact);
    // Goes over both pairs so that the unwanted one is hidden as well. For an awakened artifact
    // the first pass hides its pair and the second shows the other; without an artifact both
    // passes hide.
    for (bool awakened : {false, true})
        for (ArtifactUpgradePanel* panel : _clip->panels(awakened))
            showPanel(*panel, _artifact && _artifact->awakened() == awakened);
    if (!_artifact)
        return;
    _clip->info->updateState(*_artifact, *_hero);
    updatePanels();
    computeGains();
}

// Player signals can arrive while no artifact is selected, hence the check. Only the pair in use
// is refreshed; the other is filled once awakening makes it the current one.
void HeroArtifactsPopup::updatePanels() {
    if (_artifact)
        for (ArtifactUpgradePanel* panel : _clip->panels(_artifact->awakened()))
            panel->updateState(*_artifact, *_hero);
}

// Needs an artifact, so callers check `_artifact` first. The two flags of `getStatsText` choose
// between the gain of a star and that of a level.
void HeroArtifactsPopup::computeGains() {
    _levelUpGain = getStatsText(*_artifact, false, true);
    _evolutionGain = getStatsText(*_artifact, true, false);
}

// The panels are hidden and untouchable while there is no artifact, so a click finds `_artifact`
// set.
void HeroArtifactsPopup::action_evolve() {
    if (!explainShortage(_artifact->artifactNextStarRecipe()))
        core().commandManager->hero->heroArtifactEvolve(*_hero, *_artifact);
}

void HeroArtifactsPopup::action_levelUp() {
    if (!explainShortage(_artifact->artifactNextLevelRecipe()))
        core().commandManager->hero->heroArtifactLevelUp(*_hero, *_artifact);
}

// Stops at the first missing item in recipe order. If only gold is short, the result is false and
// the command is still sent.
bool HeroArtifactsPopup::explainShortage(const InventoryItemList& recipe) {
    for (const Ref<InventoryItem>& line : recipe) {
        // A lack of gold or gems is left to the command, which leads to where they are sold.
        if (line->item()->type != InventoryItemType::PSEUDO &&
            !InventoryItemValueObject(GameModel::player(), line).owned()) {
            openItemInfo(line->item(), "UI_DIALOG_HERO_ARTIFACTS_NOT_ENOUGH");
            return true;
        }
    }
    return false;
}

void HeroArtifactsPopup::openItemInfo(const InventoryItemDescription* item, const std::string& label) {
    make<ArtifactInfoPopupMediator>(item, _hero->hero(), label, !item->as<ArtifactDescription>())
        ->open(stashClick("item_info"));
}

void HeroArtifactsPopup::onAwakened() {
    // The signal does not say which artifact was awakened, so the selected one is asked for its
    // state.
    if (!_artifact || !_artifact->awakened())
        return;
    for (ArtifactUpgradePanel* panel : _clip->panels(false))
        fadePanel(*panel, false, 0.2, 0.1);
    // The fades overlap by design of their delays: the old pair is gone after 0.3 seconds, the
    // star panel appears from 0.7 to 1.2 and the level panel from 0.9 to 1.4. `onUpgraded` fills
    // the new pair while it is still transparent.
    fadePanel(*_clip->evolve_clip, true, 0.5, 0.7);
    fadePanel(*_clip->level_up_clip, true, 0.5, 0.9);
    onUpgraded(getStatsText(*_artifact), true);
}

void HeroArtifactsPopup::onUpgraded(const std::string& gainText, bool evolved) {
    if (!_artifact)
        return;
    _clip->info->updateState(*_artifact, *_hero, evolved, !evolved);
    updatePanels();
    // The selected item may have no renderer at the moment, and then no text floats up.
    if (const ItemRenderer* item = _clip->list().rendererAt(_clip->list().selectedIndex()))
        _floatingTexts->fromObject_horizontalCentered(item, SpecialCharData::parse(gainText).plainText, 0,
                                                      item->height() / 3);
    // Has to stay last: `gainText` may refer to the very member that this call overwrites.
    computeGains();
}

} // namespace velmora
