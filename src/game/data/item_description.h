#pragma once

#include "game/data/description.h"
#include "game/data/image_data.h"
#include "game/data/reward.h"

#include <optional>

namespace velmora {

class InventoryItemObtainType;
struct InventoryItemColor;
struct ObtainNavigatorData;

/// The base of everything countable: its kind, rarity, pictures, prices and fragment rules.
class InventoryItemDescription : public DescriptionBase {
public:
    /// Finds the one obtain type of a text; units have a registry of their own.
    using ObtainTypeFactory = InventoryItemObtainType* (*)(std::string_view);

    explicit InventoryItemDescription(InventoryItemType itemType = InventoryItemType::NONE)
        : type(itemType) {}
    InventoryItemDescription(InventoryItemType itemType, const Json& data,
                             ObtainTypeFactory createObtainType = nullptr);

    /// The member of the reward object whose parser makes this item's display entries.
    virtual std::string getParserKey() const;
    virtual std::string iconTexture() const {
        return iconAssetTexture.empty() ? assetTexture : iconAssetTexture;
    }
    /// The texts of an entry that counts this item's fragments.
    virtual std::string fragmentName() const;
    virtual std::string fragmentDescText(int amount) const;
    /// "gear.12"
    std::string toString() const;

    InventoryItemType type;
    /// Left out of the display lists that skip hidden items.
    bool hidden = false;
    const InventoryItemColor* color = nullptr;

    int assetAtlas = 0;
    std::string assetTexture;
    std::string iconAssetTexture;
    ImageDataRef icon;

    ResourceListData buyCost;
    ResourceListData fragmentBuyCost;
    RewardData sellCost;
    RewardData fragmentSellCost;
    /// What making one of its fragments costs, the `fragmentCount` fragments included.
    std::optional<ResourceListData> fragmentMergeCost;
    int fragmentCount = 0;

    int enchantValue = 0;
    int fragmentEnchantValue = 0;

    InventoryItemObtainType* obtainType = nullptr;
    std::shared_ptr<const ObtainNavigatorData> obtainNavigatorData;
};

} // namespace velmora
