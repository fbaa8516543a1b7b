/*
 * Shows the player's heroes with their artifacts and opens the artifact window for the one that is
 * clicked. The mediator supplies the sorted heroes, and the list draws each through a row
 * renderer. A row reports its click as one of two events: the plain selection, which carries only
 * the hero, or its own event, after which the popup asks the row for the chosen artifact. Both end
 * in the mediator's action_select.
 */
#include "features/artifacts/ui/artifact_hero_list_popup.h"

#include "controls/layout.h"
#include "features/artifacts/ui/artifact_tile.h"
#include "features/artifacts/ui/hero_artifacts_popup.h"
#include "features/heroes/model/unit_value_object.h"
#include "game/player/game_model.h"
#include "game/ui/popups/popup.h"
#include "game/ui/widgets/scrolled_list.h"
#include "game/ui/widgets/touch_controllers.h"

namespace velmora {

namespace {

class ArtifactHeroClip : public ClipButton {
public:
    Child<HeroPortrait> portrait{this, "portrait"};
    Child<ClipLabel> tf_name{this, "tf_name"};
    Children<ArtifactTile> artifact{this, "artifact"};
};

class ArtifactHeroRow : public ListItemRenderer<Ref<PlayerHeroEntry>> {
public:
    // Prefixed with the class name to keep it distinct from other renderers' events, as the popup
    // tells events apart by this text and then casts the row.
    static constexpr std::string_view EVENT_SELECT_ARTIFACT = "ArtifactHeroRow.EVENT_SELECT_ARTIFACT";

    /// The artifact whose tile the last click of the row landed on.
    const ArtifactDescription* chosenArtifact() const { return _chosen; }

private:
    void initialize() override {
        _clip = popupTheme().create<ArtifactHeroClip>("artifact_hero_item");
        // A click on a tile opens the window on that artifact, one elsewhere on the row on the first. A touch
        // reaches the tile before the row that holds it, so the tile's click is known when the row's comes.
        for (const auto& tile : _clip->artifact)
            TouchClickController::attachTo(*tile->graphics()).onClick.add(this, [this, shown = tile.get()] {
                // A tile without an artifact leaves the choice null, so a click on it counts as
                // one elsewhere on the row.
                if (shown->data())
                    _chosen = shown->data()->artifact->desc();
            });
        _clip->signal_click.add(this, [this] {
            // The choice must survive until the event has been handled, because the popup reads
            // chosenArtifact() in its handler. Clearing it afterwards keeps the next click beside
            // the tiles from opening the old artifact.
            dispatchDataEvent(_chosen ? EVENT_SELECT_ARTIFACT : EVENT_SELECT);
            _chosen = nullptr;
        });
        addChild(_clip->graphics());
    }

    void commitData() override {
        _clip->portrait->setData(UnitUtils::createEntryValueObject(*data()));
        _clip->tf_name->setText(data()->hero()->name());
        _clip->tf_name->adjustSizeToFitWidth();
        const auto artifacts = PlayerHeroArtifactVO::heroArtifactsList(GameModel::player(), *data());
        // Runs over the tiles, not the artifacts: with 3 tiles and 2 artifacts the third gets
        // null, which clears what an earlier hero left there. The artifacts fill the tiles from
        // the front, even where the hero has an empty slot.
        for (size_t slot = 0; slot < _clip->artifact.size(); ++slot)
            _clip->artifact[slot]->setData(slot < artifacts.size() ? artifacts[slot] : nullptr);
    }

    Ref<ArtifactHeroClip> _clip;
    const ArtifactDescription* _chosen = nullptr;
};

class HeroArtifactListPopupClip : public PopupClipBase {
public:
    Child<GameScrolledListClip> heroes{this, "heroes"};
};

class HeroArtifactListPopup : public ThemePopup<HeroArtifactListPopupClip, HeroArtifactListPopupMediator> {
public:
    explicit HeroArtifactListPopup(HeroArtifactListPopupMediator* owner)
        : ThemePopup(owner, "dialog_artifact_hero_list", "artifact_hero_list") {}

private:
    void build() override {
        clip->setTitle(Translate::translate("UI_ARTIFACTS_HERO_LIST_TITLE"));
        List& list = *clip->heroes->list;
        list.setLayout(list.layout().withGaps(6, 6));
        list.setItemRenderer<ArtifactHeroRow>();
        // Sorted once, when the popup is built; nothing here reorders the rows if a hero's power
        // changes later.
        list.setItems(mediator->heroes());
        list.onItemEvent<Ref<PlayerHeroEntry>>(
            ItemRenderer::EVENT_SELECT, this,
            [this](const Ref<PlayerHeroEntry>& hero) { mediator->action_select(hero); });
        // Listens to the raw events because the handler needs the row itself, not just its hero.
        list.signal_itemEvent.add(this, [this](std::string_view event, ItemRenderer& row) {
            // Plain selections are handled above, and a row without an owner has no list to look
            // its hero up in.
            if (event != ArtifactHeroRow::EVENT_SELECT_ARTIFACT || !row.owner())
                return;
            const auto hero = row.owner()->itemAt<Ref<PlayerHeroEntry>>(row.index());
            mediator->action_select(hero, static_cast<ArtifactHeroRow&>(row).chosenArtifact());
        });
    }
};

} // namespace

Ref<PopupBase> HeroArtifactListPopupMediator::createPopup() {
    return make<HeroArtifactListPopup>(this);
}

PlayerHeroList HeroArtifactListPopupMediator::heroes() const {
    return heroesWithArtifacts(player);
}

void HeroArtifactListPopupMediator::action_select(const Ref<PlayerHeroEntry>& hero,
                                                  const ArtifactDescription* artifact) {
    // A null artifact means that no tile was chosen.
    openPopup<HeroArtifactsPopup>(stashClick("hero"), artifact, hero->hero());
}

} // namespace velmora
