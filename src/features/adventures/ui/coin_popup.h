#pragma once

#include "features/adventures/ui/adventure_keys.h"
#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

class AdventureCoinClip;

/// One currency of an adventure: what the player holds, and where more is earned or spent. In its
/// not-enough mode it answers a price that the player cannot pay.
class AdventureCoinPopup : public AsyncClipBasedPopup, public IEscClosable {
public:
    static constexpr const char* WINDOW_NAME = "adventure_coin";

    AdventureCoinPopup(const InventoryItemDescription* item, AdventureId id, bool notEnough = false);

    /// For the key of the currency's description.
    static NavigateExecutor getExecutor(AdventureId id);
    /// For the key of the currency's not-enough type.
    static NavigateExecutor getNotEnoughExecutor(AdventureId id);

    void dispose() override;

protected:
    std::optional<std::string> getWindowName() const override { return WINDOW_NAME; }
    void onAssetLoaded() override;

private:
    /// The coin's ident or the pseudo resource's constant in capitals, with "_"; empty for other items.
    std::string currencyPrefix() const;
    bool sold() const;
    bool spent() const;
    void onGet();
    void onShop();

    const InventoryItemDescription* _item;
    const AdventureDesc& _desc;
    const bool _notEnough;
    Ref<ResourcePanelValueObjectGroup> _amount;
    Ref<AdventureCoinClip> _clip;
};

} // namespace velmora
