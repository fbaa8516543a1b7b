#pragma once

#include "features/billing/ui/bundle_reward_popup.h"
#include "features/skins/model/skin_shop.h"
#include "game/ui/navigation/key_navigator.h"

namespace velmora {

class PlayerHeroEntry;
class PurchaseExtrasLine;
class SkinUnlockPopupClip;

/// Offers a skin that an owned hero lacks, for the cost of its first level or at the skin shop's price.
class SkinUnlockPopup : public AssetPopup<SkinUnlockPopupClip> {
public:
    static constexpr int DISCOUNT_PERCENT = 80;

    SkinUnlockPopup(PlayerHeroEntry& hero, const SkinDescription* skin);
    /// With the product that the store sells the skin's currency as, if any.
    SkinUnlockPopup(PlayerHeroEntry& hero, const SkinDescription* skin,
                    std::optional<SkinShopProduct> product);

    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;

    void action_skinUpgrade();
    void action_billing_buy();
    void dispose() override;

private:
    void build() override;
    void showFigure();
    void showUpgradeOffer();
    void showShopOffer();
    void showPurchaseExtras(bool discounted);
    void onBought();

    /// Whether the player must go through the store to pay the shop's price.
    bool isDiscounted() const;
    /// The first entries of the two prices; null for a price that the skin lacks.
    Ref<InventoryItem> upgradePrice() const;
    Ref<InventoryItem> shopPrice() const;

    Ref<PlayerHeroEntry> _hero;
    const SkinDescription* _skin;
    std::optional<SkinShopProduct> _product;
    Ref<SkinShopData> _purchase;
    Ref<PurchaseExtrasLine> _extras;
};

/// Presents skin coins that were bought for a skin whose purchase was cut short, and leads back to that skin.
class SkinCoinPresentationPopup : public HeroBundleRewardPopup {
public:
    static constexpr const char* WINDOW_NAME = "skinCoinPresentationPopup";

    explicit SkinCoinPresentationPopup(RewardData reward);

private:
    void onButton() override;
    /// One clip for any reward: what outnumbers its slots is left out.
    std::string clipName(size_t) const override { return "dialog_bundle_reward_1"; }
};

/// The key of a skin coin's obtain hint: sells the first of its products that the player's catalogue holds.
NavigateExecutor skinCoinsBillingExecutor();

} // namespace velmora
