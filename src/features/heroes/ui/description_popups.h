#pragma once

// The windows that introduce a hero whom the player may not own.

#include "features/heroes/model/skill_description.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/clip_based_popup.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class ShopSlotValueObject;

class HeroDescription;
class HeroDescriptionPopUpClip;
class HeroDescriptionPopupClip;
class LayoutGroup;
class LinkPanelController;

/// The look at a hero that the hero list gives. Its window is in the popup theme, and so opens at once.
class HeroDescriptionPopUpMediator : public PopupMediator {
public:
    explicit HeroDescriptionPopUpMediator(const HeroDescription* hero, bool recieveInfoMode = false)
        : _hero(hero), _recieveInfoMode(recieveInfoMode) {}
    Ref<PopupBase> createPopup() override;

    const HeroDescription& hero() const { return *_hero; }
    std::string heroName() const;
    std::string heroDescText() const;
    /// The hero's place in the team, roles and main stat, one to a line, with the values lit.
    std::string skillsDescription() const;
    /// The skills that the player can raise, the ultimate first.
    SkillList skillList() const;
    /// Whether the window offers to say where the hero's soul stones are found.
    bool recieveInfoMode() const { return _recieveInfoMode; }
    void showRecieveInfo();

private:
    const HeroDescription* _hero;
    bool _recieveInfoMode;
};

/// The same look for events and offers, which ask for it by key.
class HeroDescriptionPopup : public AsyncPopupBase, public IEscClosable {
public:
    static constexpr const char* WINDOW_NAME = "heroDescription";

    /// Its data is a `const HeroDescription*`; anything else opens nothing.
    static NavigateExecutor getExecutor();

    explicit HeroDescriptionPopup(const HeroDescription* hero)
        : AsyncPopupBase("dialog_hero_presentation.rsx"), _hero(hero) {}

protected:
    void onAssetLoaded() override;
    void showHero(HeroDescriptionPopupClip& clip);

    const HeroDescription* _hero;
};

/// The description dressed for sale, in front of the hero's picture.
class HeroPresentationPopup : public HeroDescriptionPopup {
public:
    static constexpr const char* WINDOW_NAME = "heroPresentation";

    struct Request {
        const HeroDescription* hero;
        std::string clipName = "dialog_hero_presentation_no_shop";
    };

    /// Its data is a `Request`, or a `Ref<ShopSlotValueObject>` that sells the hero, which the window offers
    /// beside it; anything else opens nothing.
    static NavigateExecutor getExecutor();

    HeroPresentationPopup(const HeroDescription* hero, std::string clipName)
        : HeroDescriptionPopup(hero), _clipName(std::move(clipName)) {}
    /// With the slot that sells the hero.
    static Ref<HeroPresentationPopup> withShopSlot(Ref<ShopSlotValueObject> slot);

private:
    void onAssetLoaded() override;
    void showLinks(LayoutGroup& layout);

    std::string _clipName;
    Ref<ShopSlotValueObject> _slot;
    Ref<LinkPanelController> _links;
};

/// A hero's description.
Ref<HeroDescriptionPopUpClip> create_dialog_hero_description();

} // namespace velmora
