#pragma once

#include "game/tutorial/actions.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

class CinemaShopTabContent;
class CommonShopTabContent;
class PlayerRefillableEntry;
class ShopPopupClip;
class ShopSlotValueObject;
struct QuestGoal;

Ref<ShopPopupClip> create_dialog_shop();

/// The store: a side tab for each shop that the player may use, its goods, the time to its next goods and
/// their paid refresh. It keeps no state of the shops: it shows `core().shop`.
class ShopPopup : public AsyncPopupBase, public ITutorialNodePresenter, public ITutorialActionProvider {
public:
    static constexpr const char* WINDOW_NAME = "store";

    /// Opens the shop's tab, with the slot scrolled to and highlighted.
    explicit ShopPopup(std::string shopType, Ref<ShopSlotValueObject> slot = nullptr);

    /// Opens the shop for a player who has its level, through the game navigator.
    static NavigateExecutor getExecutor(std::string shopType);
    /// The first open shop that takes the quest's coin; a quest that names none goes to the merchant.
    static void helpWithQuest(const QuestGoal& quest, const PopupStashEventParams& source);

    /// The shops that get a tab, in the order of the static data.
    static std::vector<std::string> tabShops();

    const std::string& currentShop() const { return _current; }
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;

    TutorialNode tutorialNode() const override;
    TutorialActionsHolder registerTutorial(const TutorialTarget& target) override;

private:
    void onAssetLoaded() override;
    void onActivate() override;
    void onDeactivate() override;
    void dispose() override;

    void createContents();
    void addTabs();
    void onTabSelected();
    /// Takes away the tabs of shops that have closed, as the clan's does when its member leaves.
    void dropClosedShops();
    void updateRefreshPrice();
    void updateRefreshTime();
    void finishRewardAnimations();
    CommonShopTabContent* currentContent() const;
    /// The shared grid, unless the shop has a content of its own.
    Ref<CommonShopTabContent> contentFor(std::string_view type) const;

    std::string _current;
    Ref<ShopSlotValueObject> _slot;
    Ref<ShopPopupClip> _clip;
    Ref<CommonShopTabContent> _grid;
    /// The cinema's goods beside its video, or beside the word that this device earns no tickets.
    Ref<CinemaShopTabContent> _cinema;
    Ref<CommonShopTabContent> _boss;
    Ref<PlayerRefillableEntry> _refillable;
    bool _loaded = false;
};

} // namespace velmora
