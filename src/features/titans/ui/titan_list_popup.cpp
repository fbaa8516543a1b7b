/*
 * Lists the titans as tiles and opens the window that suits the one picked. The mediator makes the
 * tiles once and owns them until dispose(). The window hands them to a list whose renderers listen
 * to their tile's signals between commitData() and releaseData(), so a change in the model redraws
 * just the tiles it touches. A selection goes back to the mediator, which chooses between the cost
 * window, the titan's own window and its description.
 */
#include "features/titans/ui/titan_list_popup.h"

#include "features/heroes/ui/hero_list.h"
#include "features/titans/model/player_titan_data.h"
#include "features/titans/ui/titan_description_popup.h"
#include "features/titans/ui/titan_evolve_cost_popup.h"
#include "features/titans/ui/titan_popup_mediator.h"
#include "game/assets/popup_theme.h"
#include "game/player/game_model.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/popups/popup.h"

namespace velmora {

using Translate::translate;

namespace {

using Tile = Ref<PlayerTitanListValueObject>;

class TitanListItemRenderer : public ListItemRenderer<Tile>, public ITutorialActionProvider {
public:
    TutorialActionsHolder registerTutorial(const TutorialTarget&) override {
        return unitTileActions(*this, *_clip, TutorialNavigator::TITAN,
                               TutorialNavigator::ACTION_TITAN_OBTAIN, hasData() ? data()->titan() : nullptr);
    }

private:
    using Self = TitanListItemRenderer;

    void initialize() override {
        _clip = createUnitTile(*this,
                               popupTheme().create<HeroListDialogItemClip>("dialog_titan_list_titan_panel"));
    }

    // Subscriptions made here last until releaseData(), so the two must name the same signals. The
    // first refresh() is called by hand because the signals report only later changes.
    void commitData() override {
        PlayerTitanListValueObject& titan = *data();
        setName(concat("titan_", titan.id()));
        for (Signal<>* signal : {&titan.signal_fragmentCountUpdate, &titan.signal_updateOwnershipStatus,
                                 &titan.signal_updateLevel, &titan.signal_titanEvolve})
            signal->add(this, &Self::refresh);
        // Kept apart from the four signals above: a change in what can be done with the titan
        // moves only the red dot, so the rest of the tile need not be redrawn.
        titan.signal_updateActionAvailable.add(this, &Self::updateRedDot);
        refresh();
        Tutorial::addActionsFrom(this);
    }

    void releaseData() override {
        PlayerTitanListValueObject& titan = *data();
        // Takes off all five signals of commitData(). One left behind would let a tile that this
        // renderer no longer shows go on redrawing it.
        for (Signal<>* signal :
             {&titan.signal_fragmentCountUpdate, &titan.signal_updateOwnershipStatus,
              &titan.signal_updateLevel, &titan.signal_titanEvolve, &titan.signal_updateActionAvailable})
            signal->removeAll(this);
    }

    void refresh() {
        PlayerTitanListValueObject& titan = *data();
        _clip->portrait->setData(&titan);
        // The portrait gets the same value object at each refresh, with only its contents changed,
        // so it is told outright to draw again.
        _clip->portrait->invalidate(Invalid::Data);
        _clip->tf_hero_name->setText(titan.name());
        // The whole description is for the titan's own window; a tile names the element.
        _clip->tf_desc_label->setText(
            translate("UI_TITAN_ELEMENT_" + toUpper(titan.titan()->details.element)));
        _clip->updateFragmentCount(titan.owned(), titan.fragmentCount(), titan.maxFragments());
        // The element is shown for owned titans only. Its text is set either way, so a titan
        // summoned while the list is open needs nothing but this switch.
        _clip->tf_desc_label->setVisible(titan.owned());
        updateRedDot();
    }

    // Checks for data first, so that a renderer without a tile hides the dot instead of reading a
    // missing tile.
    void updateRedDot() { _clip->NewIcon_inst0->graphics()->setVisible(hasData() && data()->redDotState()); }

    Ref<HeroListDialogItemClip> _clip;
};

class TitanListPopup : public ThemePopup<HeroListDialogClip, TitanListPopupMediator>,
                       public ITutorialNodePresenter,
                       public ITutorialActionProvider {
public:
    explicit TitanListPopup(TitanListPopupMediator* owner)
        : ThemePopup(owner, create_dialog_hero_list, TitanListPopupMediator::WINDOW_NAME) {}

    TutorialNode tutorialNode() const override { return TutorialNavigator::TITAN_LIST; }

    TutorialActionsHolder registerTutorial(const TutorialTarget& target) override {
        holdTutorialTile(list(), mediator->data(), target);
        return TutorialActionsHolder::create(this).addCloseButton(clip->button_close);
    }

private:
    void build() override {
        clip->setTitle(translate("UI_DIALOG_TITAN_LIST_TITLE"));
        list().setItemRenderer<TitanListItemRenderer>();
        list().onItemEvent<Tile>(ItemRenderer::EVENT_SELECT, mediator.get(),
                                 &TitanListPopupMediator::action_select);
        list().setItems(mediator->data());
    }

    List& list() const { return *clip->list_clip->list; }
};

} // namespace

// The tiles are not rebuilt while the window is open; later changes show through each tile's own
// signals.
TitanListPopupMediator::TitanListPopupMediator(Player& owner)
    : PopupMediator(owner), _data(makeTitanListTiles(owner, false)) {}

NavigateExecutor TitanListPopupMediator::getExecutor() {
    // The player is looked up when the navigation happens, not when the executor is made, so an
    // executor kept for long still opens the list for the player of that moment.
    return [](const Navigation& request) {
        make<TitanListPopupMediator>(GameModel::player())->open(request.source);
    };
}

Ref<PopupBase> TitanListPopupMediator::createPopup() {
    return make<TitanListPopup>(this);
}

// The tiles are this class's own and are disposed here, before the base class ends its part.
void TitanListPopupMediator::dispose() {
    disposeTiles(_data);
    PopupMediator::dispose();
}

void TitanListPopupMediator::action_select(const Tile& tile) {
    const PopupStashEventParams& source = stashParams();
    // The order of the tests matters. A titan that can be summoned and is not yet owned goes to
    // the cost window; an owned one goes to its own window whatever canCraft() says; one that is
    // neither has only a description to show.
    if (tile->canCraft() && !tile->owned())
        make<TitanEvolveCostPopupMediator>(player, tile->titan())->open(source);
    else if (PlayerTitanEntry* owned = tile->playerEntry())
        make<TitanPopupMediator>(player, *owned)->open(source);
    else
        make<TitanDescriptionPopupMediator>(player, tile->titan())->open(source);
}

} // namespace velmora
