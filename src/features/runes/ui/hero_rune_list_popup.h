#pragma once

#include "game/tutorial/actions.h"
#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

class HeroEnchantTabType;
class HeroListTabsDialogClip;
class HeroRuneListPopupItemClip;

Ref<HeroRuneListPopupItemClip> create_dialog_hero_rune_list_item();

/// The forge's list of heroes, with a page for runes and one for the titans' gift. A hero leads to the
/// forge on that page.
class HeroRuneListPopup : public ThemePopup<HeroListTabsDialogClip>,
                          public IEscClosable,
                          public ITutorialNodePresenter,
                          public ITutorialActionProvider {
public:
    static constexpr const char* WINDOW_NAME = "heroes_rune";

    /// On the symbols page when none is given.
    explicit HeroRuneListPopup(HeroEnchantTabType* tab = nullptr);

    // The ways in from the town. The forge is for members of a clan: without one, the runes lead to the
    // clan's building and the titans' gift to the clan search.
    static void navigateToRunes(const PopupStashEventParams& source);
    static void navigateToTitanGift(const PopupStashEventParams& source);

    HeroEnchantTabType* selectedTab() const { return _tab; }
    TutorialNode tutorialNode() const override;
    TutorialActionsHolder registerTutorial(const TutorialTarget& target) override;
    void dispose() override;

private:
    void build() override;
    void onTabChange();

    HeroEnchantTabType* _tab;
};

} // namespace velmora
