#pragma once

#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

class HeroDescription;
class HeroEnchantTabType;
class HeroRunePopupClip;
class IHeroList;

/// The forge for one hero: a page of its runes and a page of its gift, which always show the same hero.
class HeroRunePopup : public AsyncPopupBase, public IEscClosable {
public:
    static constexpr const char* SYMBOLS_NAME = "heroRunePopupSymbols";
    static constexpr const char* ELEMENTS_NAME = "heroRunePopupElements";

    /// Opens on the symbols page when no tab is given.
    HeroRunePopup(const HeroDescription* hero, HeroEnchantTabType* tab = nullptr);

    /// Their data is a `const HeroDescription*`. A player who is in no clan is led to one instead.
    static NavigateExecutor getSymbolsExecutor();
    static NavigateExecutor getElementsExecutor();

    HeroEnchantTabType* selectedTab() const;
    /// Null before the asset is in.
    IHeroList* content(const HeroEnchantTabType* tab) const;

    void dispose() override;

private:
    void onAssetLoaded() override;
    void onScreenResize() override;
    void onActivate() override;
    bool fitToScreen();
    void onTabChange();
    void onHeroChange(const HeroDescription* hero);
    void refreshTitleAndPanels();

    HeroEnchantTabType* _tab;
    /// Symbols, then elements.
    std::vector<std::pair<HeroEnchantTabType*, Ref<IHeroList>>> _contents;
    Ref<HeroRunePopupClip> _clip;
};

/// The forge's keys, one for each of its pages.
void registerRuneWindows(KeyNavigator& keys);

} // namespace velmora
