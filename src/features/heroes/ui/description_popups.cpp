/*
 * Shows a hero's figure, story, roles and skills, in a themed popup fed by a mediator and in two
 * popups built on asset clips. The clips nest: an info block fills the figure, texts and skill
 * icons, and the clip around it adds a button that leads to the hero's item popup. The asset
 * popups build their clip in onAssetLoaded, so the hero, clip name and shop slot must be stored
 * before that. The presentation popup runs the shared showHero step on a richer clip, then adds a
 * picture, community links and perhaps a shop tile.
 */
#include "features/heroes/ui/description_popups.h"

#include "clip/gui/gui_animation.h"
#include "features/battles/ui/scene/hero_preview.h"
#include "features/community/ui/link_panel.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/ui/skill_tooltip.h"
#include "features/shops/model/shop_data.h"
#include "features/shops/ui/shop_grid.h"
#include "game/assets/game_asset.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/ui/images/game_image.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_executor.h"
#include "game/ui/tooltips/tooltip.h"

#include <algorithm>

namespace velmora {

using Translate::translate;

namespace {

constexpr double FIGURE_SCALE = 1.3;

// The sort is stable, so skills of equal tier keep the order in which the storage lists them.
SkillList upgradableSkills(const HeroDescription& hero) {
    SkillList skills = DataStorage::skill().getUpgradableSkillsByHero(hero.id);
    std::ranges::stable_sort(skills, SkillDescription::sort_byTier);
    return skills;
}

/// A hero's figure, name, story, skills and roles: a `<hero_info>`.
class HeroInfoClipController : public GuiClipNestedContainer {
public:
    Child<GuiAnimation> rays{this, "rays"};
    Child<GuiClipLayoutContainer> hero_position_after{this, "hero_position_after"};
    Child<ClipLabel> title_tf{this, "title_tf"};
    Child<ClipLabel> description_tf{this, "description_tf"};
    // The layout takes description_tf as its child, and members are initialised in the order of
    // declaration, so the label must stay declared above it.
    Child<ClipLayout> description_layout{this, "description_layout",
                                         ClipLayout::verticalMiddleCenter(0, description_tf)};
    Child<ClipLabel> skills_tf{this, "skills_tf"};
    Child<ClipLayout> skills_layout{this, "skills_layout", ClipLayout::horizontalMiddleCentered(10)};
    Child<SpecialClipLabel> skills_description_tf{this, "skills_description_tf"};

    // Runs both steps straight from the hero. HeroDescriptionPopUp calls them one by one instead,
    // because its texts come from the mediator.
    void setData(const HeroDescription& hero) {
        showFigure(hero);
        showTexts(hero.name(), hero.descText(), HeroUtils::getFullRolesDescription(hero),
                  upgradableSkills(hero));
    }

    // Each call adds another figure to the container and removes none, so a clip should be given
    // its hero once.
    void showFigure(const HeroDescription& hero) {
        auto* figure = hero_position_after->container()->add<HeroPreviewWithSpinner>();
        figure->setScale(FIGURE_SCALE);
        // Neither the figure nor the rays react to touches.
        figure->setTouchable(false);
        figure->loadHero(hero);
        rays->graphics()->setTouchable(false);
    }

    void showTexts(const std::string& name, const std::string& story, const std::string& roles,
                   const SkillList& skills) {
        title_tf->setText(name);
        // The label's fixed height is dropped before the text is set, so that it can follow the
        // text, up to the height of the layout. The layout then centres a story shorter than that.
        description_tf->setHeight(UNSET);
        description_tf->setMaxHeight(description_layout->height());
        description_tf->setText(story);
        skills_description_tf->setText(roles);
        skills_tf->setText(translate("UI_DIALOG_HERO_TAB_SKILLS") + ":");
        // Icons are appended without clearing the row, so a second call would show the skills
        // twice.
        for (const SkillDescription* skill : skills)
            addSkill(*skill);
    }

private:
    // The tooltip is set on the same graphics that go into the row, so touching the icon is what
    // brings it up.
    void addSkill(const SkillDescription& skill) {
        const auto icon = popupTheme().create<SkillIconClip>("hero_description_skill");
        icon->setData(skill);
        icon->graphics()->setName("skill");
        const auto texts = make<SkillTooltipValueObject>(nullptr, &skill);
        texts->setup(0, false, true);
        TooltipHelper::setTooltip(icon->graphics(), texts->tooltip());
        skills_layout->addChild(icon->graphics());
    }
};

} // namespace

/// The description window's clip, of the hero presentation asset.
class HeroDescriptionPopupClip : public PopupClipBase {
public:
    Child<HeroInfoClipController> info{this, "info"};
    /// Null in a clip that lacks it.
    OptionalChild<ClipButtonLabeled> receiveInfoBtn{this, "receiveInfoBtn"};

    // The one call that the asset popups need. The themed popup skips it and calls the info block
    // and offerReceiveInfo itself.
    void show(const HeroDescription& hero, const Delegate<>& onReceiveInfo) {
        info->setData(hero);
        offerReceiveInfo(onReceiveInfo);
    }

    // A clip without the button is left as it is, so callers need not know which clip they hold.
    void offerReceiveInfo(const Delegate<>& onReceiveInfo) {
        if (receiveInfoBtn)
            receiveInfoBtn->initialize(translate("UI_DIALOG_HERO_INVENTORY_SLOT_DROPLIST"), onReceiveInfo);
    }
};

/// The same parts in the popup theme, for the look that the hero list gives.
class HeroDescriptionPopUpClip : public HeroDescriptionPopupClip {};

// Passed to ThemePopup as a function, which lets the popup's base make the clip.
Ref<HeroDescriptionPopUpClip> create_dialog_hero_description() {
    return popupTheme().create<HeroDescriptionPopUpClip>("popup_hero_description_info");
}

namespace {

class HeroPresentationPopupClip : public HeroDescriptionPopupClip {
public:
    // Must stay declared above bgImageContainer, whose layout takes it as its child.
    Child<GuiClipImage> bgImage{this, "bgImage"};
    /// A picture narrower than the panel keeps to its left edge.
    Child<ClipLayout> bgImageContainer{this, "bgImageContainer",
                                       ClipLayout::horizontalMiddleLeft(0, bgImage)};
    Child<ClipLayout> link_panel{this, "link_panel", ClipLayout::horizontalMiddleCentered(10)};
    /// Only in the clip that offers the hero.
    OptionalChild<GuiClipLayoutContainer> shop_slot{this, "shop_slot"};
};

class HeroDescriptionPopUp : public ThemePopup<HeroDescriptionPopUpClip, HeroDescriptionPopUpMediator>,
                             public IEscClosable {
public:
    explicit HeroDescriptionPopUp(HeroDescriptionPopUpMediator* owner)
        : ThemePopup(owner, create_dialog_hero_description) {}

private:
    void build() override {
        clip->info->showFigure(mediator->hero());
        // The texts and skills are asked of the mediator, so a change to its getters shows here
        // without touching the clip.
        clip->info->showTexts(mediator->heroName(), mediator->heroDescText(), mediator->skillsDescription(),
                              mediator->skillList());
        // The button is set up in either mode; the mediator's mode decides only whether it is
        // visible.
        clip->offerReceiveInfo({mediator, &HeroDescriptionPopUpMediator::showRecieveInfo});
        clip->receiveInfoBtn->graphics()->setVisible(mediator->recieveInfoMode());
    }
};

} // namespace

Ref<PopupBase> HeroDescriptionPopUpMediator::createPopup() {
    return make<HeroDescriptionPopUp>(this);
}

std::string HeroDescriptionPopUpMediator::heroName() const {
    return _hero->name();
}

std::string HeroDescriptionPopUpMediator::heroDescText() const {
    return _hero->descText();
}

std::string HeroDescriptionPopUpMediator::skillsDescription() const {
    return HeroUtils::getFullRolesDescription(*_hero);
}

SkillList HeroDescriptionPopUpMediator::skillList() const {
    return upgradableSkills(*_hero);
}

void HeroDescriptionPopUpMediator::showRecieveInfo() {
    // A hero's description is itself an inventory item, so it can go to the item popup as it
    // stands.
    PopupList::instance().popup_item_info(_hero, nullptr, stashClick("item_info"));
}

NavigateExecutor HeroDescriptionPopup::getExecutor() {
    return popupExecutorOf<HeroDescriptionPopup, const HeroDescription*>("a hero");
}

// The clip is made by name from the popup's asset, which is why this waits for the load instead of
// running in a constructor.
void HeroDescriptionPopup::onAssetLoaded() {
    showHero(*setupClip<HeroDescriptionPopupClip>("dialog_hero_description"));
}

// The clip is a parameter so that HeroPresentationPopup can pass its own, which derives from
// HeroDescriptionPopupClip.
void HeroDescriptionPopup::showHero(HeroDescriptionPopupClip& clip) {
    clip.show(*_hero, {this, [this] {
                           PopupList::instance().popup_item_info(_hero, nullptr, stashClick("item_info"));
                       }});
}

// Accepts two kinds of request data. A Request that names a hero wins and opens at once with its
// clip name; one without a hero falls through to the slot test.
NavigateExecutor HeroPresentationPopup::getExecutor() {
    return [](const Navigation& request) {
        if (const auto* wanted = request.dataAs<Request>(); wanted && wanted->hero) {
            openPopup<HeroPresentationPopup>(request.source, wanted->hero, wanted->clipName);
            return;
        }
        const auto* slot = request.dataAs<Ref<ShopSlotValueObject>>();
        // The popup is null both when the data holds no slot and when the slot sells no hero, so
        // one refusal covers both.
        if (const Ref<HeroPresentationPopup> popup = slot ? withShopSlot(*slot) : nullptr)
            popup->open(request.source);
        else
            request.refuse("a hero, or a shop's slot that sells one");
    };
}

// Gives null for a null slot, a slot without an item, or an item that is not a hero.
Ref<HeroPresentationPopup> HeroPresentationPopup::withShopSlot(Ref<ShopSlotValueObject> slot) {
    const auto* hero = slot && slot->item ? slot->item->item()->as<HeroDescription>() : nullptr;
    if (!hero)
        return nullptr;
    const Ref<HeroPresentationPopup> popup = make<HeroPresentationPopup>(hero, "dialog_hero_presentation");
    // The slot is stored before the caller opens the popup, because onAssetLoaded reads it to
    // decide on the shop tile.
    popup->_slot = std::move(slot);
    return popup;
}

// The preceptor's page, where it is open, speaks for every hero; else the hero's own page, if any.
void HeroPresentationPopup::showLinks(LayoutGroup& layout) {
    const CommunityPage* page = CommunityPage::OUTLAND_PRECEPTOR_PAGE;
    // A hero with id 12 falls back to the page "heroPresentation_12". The second check then covers
    // whichever page was chosen, and null means that neither is available.
    if (!core().community->getAvailable(page))
        page = CommunityPage::valueOf(concat("heroPresentation_", _hero->id));
    if (!core().community->getAvailable(page))
        page = nullptr;
    // Kept in a member so that the controller outlives this call.
    _links = make<LinkPanelController>(layout);
    _links->setStashParams(stashParams());
    _links->setPage(page);
}

void HeroPresentationPopup::onAssetLoaded() {
    const auto clip = setupClip<HeroPresentationPopupClip>(_clipName);
    showHero(*clip);
    // For a hero with id 12 the picture is "hero_12.png". Without such a file nothing below
    // touches bgImage again, and it stays hidden.
    clip->bgImage->graphics()->setVisible(false);
    if (const std::string picture = concat("hero_", _hero->id, ".png"); GameAsset::getImageFile(picture))
        GameImage::from(clip->bgImage).setUsePreloader(false).setImage(ImageData::simpleFile(picture));
    showLinks(*clip->link_panel);
    // Both are needed: a popup opened for a plain hero has no slot, and not every clip has a place
    // for the tile.
    if (_slot && clip->shop_slot) {
        const Ref<ShopPopupItemRenderer> tile = make<ShopPopupItemRenderer>("shop_tile_row");
        tile->setData(_slot);
        clip->shop_slot->layoutGroup()->addChild(tile);
    }
}

} // namespace velmora
