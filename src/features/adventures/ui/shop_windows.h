#pragma once

#include "features/adventures/ui/adventure_keys.h"
#include "features/adventures/ui/adventure_window.h"

namespace velmora {

class AdventureShopClip;
class AdventureSpecialShopClip;
class ShopSlotValueObject;

/// The goods of one of an adventure's shops: a list of its ordinary slots and, where the clip has room for
/// it, the featured hero.
class AdventureShopPopup : public AdventureWindow, public IEscClosable {
public:
    static constexpr const char* WINDOW_NAME = "adventure_shop";
    /// From the top of the screen, what the header covers.
    static constexpr double HEADER_HEIGHT = 120;

    /// Without a shop, the adventure's first.
    explicit AdventureShopPopup(AdventureId id, std::string shop = {});

    /// Takes a shop `AdventureAction`, an `AdventureId`, or a pair of the id and the shop type.
    static NavigateExecutor getExecutor();
    /// For the keys of the adventure's shop types; a `ShopSlotValueObject` as data names its shop.
    static NavigateExecutor getExecutorWithAdventureId(AdventureId id);

    void dispose() override;

protected:
    std::optional<std::string> getWindowName() const override { return WINDOW_NAME; }
    void onAssetLoaded() override;
    void onScreenResize() override;
    void onActivate() override;

private:
    void place();

    std::string _shop;
    Ref<AdventureShopClip> _clip;
};

/// The shop behind one shop action, every slot of it with the adventure's own caption.
class AdventureSpecialShopPopup : public AdventureWindow, public IEscClosable {
public:
    static constexpr const char* WINDOW_NAME = "dialog_adventure_special_shop";

    explicit AdventureSpecialShopPopup(Ref<AdventureAction> action);

    /// Takes the shop `AdventureAction`.
    static NavigateExecutor getExecutor();

    void dispose() override;

protected:
    std::optional<std::string> getWindowName() const override { return WINDOW_NAME; }
    void onAssetLoaded() override;
    void onScreenResize() override;
    void onActivate() override;

private:
    Ref<AdventureAction> _action;
    std::string _shop;
    Ref<AdventureSpecialShopClip> _clip;
};

} // namespace velmora
