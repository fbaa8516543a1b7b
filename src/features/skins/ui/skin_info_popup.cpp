/*
 * Shows a skin's figure with its bonus at the present level and at the top level. The mediator
 * finds the skin by id and answers whatever depends on the player, and the popup reads it once in
 * build(), without listening for later changes. Owning the hero decides both the hint and what the
 * button does.
 */
#include "features/skins/ui/skin_info_popup.h"

#include "base/logger.h"
#include "features/battles/ui/scene/hero_preview.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/skins/ui/skin_texts.h"
#include "game/assets/popup_theme.h"
#include "game/data/data_storage.h"
#include "game/player/player_inventory.h"
#include "game/ui/popups/popup.h"

namespace velmora {

using Translate::translate;
using Translate::translateArgs;

class SkinInfoPopUpClip : public PopupClipBase {
public:
    Child<GuiClipContainer> hero_position{this, "hero_position"};
    Child<ClipLabel> tf_hero_name{this, "tf_hero_name"};
    Child<ClipLabel> tf_level{this, "tf_level"};
    Child<SpecialClipLabel> tf_bonus{this, "tf_bonus"};
    Child<ClipLabel> tf_max_level{this, "tf_max_level"};
    Child<SpecialClipLabel> tf_max_bonus{this, "tf_max_bonus"};
    Child<ClipLabel> tf_hint{this, "tf_hint"};
    Child<ClipButtonLabeled> button_action{this, "button_action"};
};

Ref<SkinInfoPopUpClip> create_dialog_skin_info() {
    return popupTheme().create<SkinInfoPopUpClip>("popup_skin_info");
}

namespace {

class SkinInfoPopUp : public ThemePopup<SkinInfoPopUpClip, SkinInfoPopUpMediator>, public IEscClosable {
public:
    explicit SkinInfoPopUp(SkinInfoPopUpMediator* owner)
        : ThemePopup(owner, create_dialog_skin_info, "skin_info") {}

private:
    void build() override {
        const SkinDescription& skin = mediator->skin();
        clip->setTitle(skin.name());
        clip->tf_hero_name->setText(mediator->hero()->name());
        clip->tf_level->setText(skinLevelText(skin, mediator->skinLevel()));
        clip->tf_bonus->setText(skinBonusText(mediator->getStatBonusByLevel(mediator->skinLevel())));
        clip->tf_max_level->setText(translateArgs("UI_SKIN_AT_LEVEL", mediator->skinMaxLevel()));
        // getStatBonusByLevel() takes levels counted from 1. A level without a stat gives no
        // value, and skinBonusText() turns that into an empty text.
        clip->tf_max_bonus->setText(skinBonusText(mediator->getStatBonusByLevel(mediator->skinMaxLevel())));
        clip->tf_hint->setText(translateArgs(mediator->userHero() ? "UI_SKIN_HINT" : "UI_SKIN_HINT_NO_HERO",
                                             mediator->hero()->name()));
        // An owner has nothing left to look for, so the button just closes the window; for anyone
        // else it leads to the hero's item window.
        if (mediator->userHero())
            clip->button_action->initialize(translate("UI_DIALOG_REWARD_HERO_OK"), {this, &PopupBase::close});
        else
            clip->button_action->initialize(translate("UI_SKIN_FIND_HERO"),
                                            {mediator, &SkinInfoPopUpMediator::showRecieveInfo});

        const auto figure = make<HeroPreviewWithSpinner>();
        figure->setScale(1.25);
        // The skin's id is passed along so that the figure wears this skin, whatever the player's
        // own hero has on.
        figure->loadHero(*mediator->hero(), skin.id);
        clip->hero_position->container()->addChild(figure);
    }
};

} // namespace

// Checked once here because skin(), hero() and the level methods dereference the pointer without
// looking.
SkinInfoPopUpMediator::SkinInfoPopUpMediator(int skinID) : _skin(DataStorage::skin().getSkinById(skinID)) {
    ensure(_skin, "there is no such skin");
}

Ref<PopupBase> SkinInfoPopUpMediator::createPopup() {
    return make<SkinInfoPopUp>(this);
}

PlayerHeroEntry* SkinInfoPopUpMediator::userHero() const {
    return player.heroes->getById(_skin->heroId);
}

// A level of 0 in an owned hero's skin falls through to the fragments, just as a missing hero
// does. With a top level of 60, no fragments give 1, 5 give 5 and 80 give 60. The lower bound of 1
// also keeps getStatBonusByLevel() from asking for index -1.
int SkinInfoPopUpMediator::skinLevel() const {
    if (const int level = userHero() ? userHero()->skinData().getSkinLevelByID(_skin->id) : 0)
        return level;
    return std::max(1, std::min(player.inventory->getFragmentCount(_skin), skinMaxLevel()));
}

void SkinInfoPopUpMediator::showRecieveInfo() {
    PopupList::instance().popup_item_info(hero(), nullptr, stashClick("skin_info"));
}

} // namespace velmora
