/*
 * Shows a titan's figure, name, kind and soul stone progress, with buttons to two places to go.
 * The mediator holds a list item for the titan and answers the popup's questions from it and from
 * the titan's description. The popup fills its clip in build and binds the buttons to the
 * mediator's actions, which navigate and then close the window.
 */
#include "features/titans/ui/titan_description_popup.h"

#include "base/formatters.h"
#include "features/battles/ui/scene/hero_preview.h"
#include "game/data/mechanic_storage.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/widgets/clip_progress_bar.h"

namespace velmora {

using Translate::translate;

namespace {

// Pairs the popup's parts with their names in the layout. The names are plain text that the
// compiler cannot check, so a renamed part has to be changed in both places.
class TitanDescriptionPopupClip : public PopupClipBase {
public:
    Child<GuiClipLayoutContainer> hero_position{this, "hero_position"};
    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<ClipLabel> tf_kind{this, "tf_kind"};
    Child<ClipLabel> tf_desc{this, "tf_desc"};
    Child<ClipLabel> tf_label_fragments{this, "tf_label_fragments"};
    Child<ClipProgressBar> progressbar_fragments{this, "progressbar_fragments"};
    Child<ClipLabel> tf_fragments{this, "tf_fragments"};
    Child<ClipLabel> tf_where{this, "tf_where"};
    Child<ClipButtonLabeled> button_dungeon{this, "button_dungeon"};
    Child<ClipButtonLabeled> button_circle{this, "button_circle"};
};

class TitanDescriptionPopup : public ThemePopup<TitanDescriptionPopupClip, TitanDescriptionPopupMediator>,
                              public IEscClosable {
public:
    explicit TitanDescriptionPopup(TitanDescriptionPopupMediator* owner)
        : ThemePopup(owner, "popup_titan_description", "titan_description") {}

private:
    using Mediator = TitanDescriptionPopupMediator;

    void build() override {
        const auto figure = clip->hero_position->container()->add<HeroPreviewWithSpinner>();
        // The figure is for show and takes no touches.
        figure->setTouchable(false);
        figure->loadHero(*mediator->titanDesc());
        clip->tf_name->setText(mediator->titanName());
        // The element is translated first and then inserted into the text for the kind. Its key is
        // in capitals, so "fire" looks up UI_DUNGEON_ELEMENT_FIRE.
        clip->tf_kind->setText(
            Translate::translateArgs(mediator->isUltra() ? "UI_TITAN_KIND_ULTRA" : "UI_TITAN_KIND_PLAIN",
                                     translate("UI_DUNGEON_ELEMENT_" + toUpper(mediator->titanElement()))));
        clip->tf_desc->setText(mediator->titanDesc()->descText());
        clip->tf_label_fragments->setText(translate("UI_DIALOG_HERO_FRAGMENTS"));
        // The needed amount is 0 at the top star, so at least 1 is used to keep the division
        // valid. The bar stops at full: 30 of 40 stones give 0.75, and 60 of 40 give 1.
        const int needed = std::max(1, mediator->fragmentsAmountMax());
        clip->progressbar_fragments->setValue(std::min(1.0, double(mediator->fragmentsAmount()) / needed));
        // The label takes the real counts, neither capped nor raised to 1, so a surplus stays
        // visible.
        clip->tf_fragments->setText(
            NumberUtils::countOf(mediator->fragmentsAmount(), mediator->fragmentsAmountMax()));
        clip->tf_where->setText(translate("UI_DIALOG_TITAN_DESCRIPTION_WHERE"));
        clip->button_dungeon->initialize(translate("LIB_MECHANIC_NAVIGATE_GUILD_DUNGEON"),
                                         {mediator, &Mediator::action_navigateToDungeon});
        clip->button_circle->initialize(translate("UI_DIALOG_TITAN_SUMMONING_CIRCLE"),
                                        {mediator, &Mediator::action_navigateToSummoningCircle});
    }
};

} // namespace

TitanDescriptionPopupMediator::TitanDescriptionPopupMediator(Player& owner, const TitanDescription* titan)
    : PopupMediator(owner), _tile(make<PlayerTitanListValueObject>(titan, owner)) {}

void TitanDescriptionPopupMediator::dispose() {
    // The item was made for this window alone, so nobody else disposes it. It listens to the
    // player's model, which lives on after the window closes.
    _tile->dispose();
    PopupMediator::dispose();
}

Ref<PopupBase> TitanDescriptionPopupMediator::createPopup() {
    return make<TitanDescriptionPopup>(this);
}

void TitanDescriptionPopupMediator::action_navigateToDungeon() {
    // The click is stashed and handed to the navigator while the mediator is still open; close()
    // comes last because the arguments are built from this object.
    gameNavigator().navigateToMechanic(MechanicStorage::CLAN_DUNGEON, stashClick("dungeon"));
    close();
}

void TitanDescriptionPopupMediator::action_navigateToSummoningCircle() {
    gameNavigator().navigateToSummoningCircle(stashClick("summoning_circle"));
    close();
}

} // namespace velmora
