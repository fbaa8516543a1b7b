#include "features/artifacts/ui/artifact_hero_list_popup.h"

#include "controls/layout.h"
#include "features/artifacts/ui/artifact_tile.h"
#include "features/artifacts/ui/hero_artifacts_popup.h"
#include "features/heroes/model/unit_value_object.h"
#include "game/player/game_model.h"
#include "game/ui/popups/popup.h"
#include "game/ui/widgets/scrolled_list.h"

namespace velmora {

namespace {

class ArtifactHeroClip : public ClipButton {
public:
    Child<HeroPortrait> portrait{this, "portrait"};
    Child<ClipLabel> tf_name{this, "tf_name"};
    Children<ArtifactTile> artifact{this, "artifact"};
};

class ArtifactHeroRow : public ListItemRenderer<Ref<PlayerHeroEntry>> {
    void initialize() override {
        _clip = popupTheme().create<ArtifactHeroClip>("artifact_hero_item");
        _clip->signal_click.add(this, [this] { dispatchDataEvent(EVENT_SELECT); });
        addChild(_clip->graphics());
    }

    void commitData() override {
        _clip->portrait->setData(UnitUtils::createEntryValueObject(*data()));
        _clip->tf_name->setText(data()->hero()->name());
        _clip->tf_name->adjustSizeToFitWidth();
        const auto artifacts = PlayerHeroArtifactVO::listOf(GameModel::player(), *data());
        for (size_t slot = 0; slot < _clip->artifact.size(); ++slot)
            _clip->artifact[slot]->setData(slot < artifacts.size() ? artifacts[slot] : nullptr);
    }

    Ref<ArtifactHeroClip> _clip;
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
        list.setItems(mediator->heroes());
        list.onItemEvent<Ref<PlayerHeroEntry>>(ItemRenderer::EVENT_SELECT, mediator.get(),
                                               &HeroArtifactListPopupMediator::action_select);
    }
};

} // namespace

Ref<PopupBase> HeroArtifactListPopupMediator::createPopup() {
    return make<HeroArtifactListPopup>(this);
}

PlayerHeroList HeroArtifactListPopupMediator::heroes() const {
    return heroesWithArtifacts(player);
}

void HeroArtifactListPopupMediator::action_select(const Ref<PlayerHeroEntry>& hero) {
    openPopup<HeroArtifactsPopup>(stashClick("hero"), nullptr, hero->hero());
}

} // namespace velmora
