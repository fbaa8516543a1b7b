#pragma once

#include "base/property.h"
#include "game/assets/rsx_game_asset.h"
#include "game/data/resource_list.h"
#include "game/offers/loot_box_offer.h"
#include "game/offers/player_offers.h"

#include <memory>
#include <optional>

namespace velmora {

class BillingPopupValueObject;
class HeroDescription;
class InventoryItemDescription;
class SkinDescription;

/// What the resource-bundle window sells: the product of a bundle offer, with its texts as translation keys.
struct ResourceBundleSpecialOfferDescription {
    ResourceBundleSpecialOfferDescription();
    ~ResourceBundleSpecialOfferDescription();

    InventoryItemList rewardList;
    std::string title;
    std::string description;
    std::string stashWindowName;
    std::string price;
    std::string oldPrice;
    std::string buttonLabel;
    int discountValue = 0;
    int offerId = 0;
    /// Null when the catalogue holds none of the offer's products.
    Ref<BillingPopupValueObject> billing;
};

/// A resource bundle sold as one store product.
class PlayerSpecialOfferBundle : public PlayerSpecialOfferWithTimer {
public:
    using PlayerSpecialOfferWithTimer::PlayerSpecialOfferWithTimer;

    /// Built on first use and kept for the entry's life.
    const ResourceBundleSpecialOfferDescription& desc();

private:
    std::unique_ptr<ResourceBundleSpecialOfferDescription> _desc;
};

/// Several bundles shown one after the other; the bundles whose records name this offer form its group.
class PlayerSpecialOfferBundleCarousel : public PlayerSpecialOfferWithTimer {
public:
    using PlayerSpecialOfferWithTimer::PlayerSpecialOfferWithTimer;

    std::string assetIdent() const { return clientData()["assetIdent"].asString(); }
    std::string assetClip() const { return clientData()["assetClip"].asString(); }
    /// Empty when the carousel has no background.
    std::string assetBackground() const { return clientData()["assetBackground"].asString(); }
    std::string iconClip() const { return clientData()["iconClip"].asString(); }
    int sideBarPriority() const { return clientData()["sideBarPriority"].asInt(); }
    std::string localeTitle() const;
    std::string localeDescKey() const { return clientData()["locale"]["desc"].asString(); }
    std::string localeButton() const;
    std::vector<int> allowedBundles() const { return offerData()["allowedBundles"].asInts(); }
    /// While the bundle model holds an available bundle of the offer.
    bool isActive() const override;

    /// A run's bundles come with the catalogue: a run that an answer without it tells of asks for it.
    void start(PlayerSpecialOfferData& data) override;
    /// Asks for the catalogue and the offers again, since the bundles end with the offer.
    void stop(PlayerSpecialOfferData& data) override;
};

/// One skin of a triple skin bundle: the skin, its hero, whether the player has them, and the product that
/// sells it.
class TripleSkinBundleValueObject : public Object {
public:
    static constexpr int DISCOUNT = 80;

    TripleSkinBundleValueObject(const SkinDescription* skin, std::string skinStatePrefix);
    ~TripleSkinBundleValueObject() override;

    int id() const { return _skinId; }
    const SkinDescription* skin() const { return _skin; }
    const HeroDescription* hero() const { return _hero; }
    int skinId() const { return _skinId; }
    const std::string& skinStatePrefix() const { return _prefix; }
    /// Null when no product sells the skin.
    BillingPopupValueObject* billingVO() const { return _billing.get(); }
    int discountValue() const { return DISCOUNT; }
    /// The price before the discount; empty without a product.
    std::string oldPrice() const;
    std::string costStrng() const;
    std::string statBonus() const;
    std::string skinName() const;
    const Property<bool>& playerOwnsHero() const { return _ownsHero; }
    const Property<bool>& playerOwnsSkin() const { return _ownsSkin; }

    void updatePlayerData();
    void updateBillingVO(Ref<BillingPopupValueObject> billing) { _billing = std::move(billing); }

private:
    const SkinDescription* _skin;
    const HeroDescription* _hero;
    int _skinId;
    std::string _prefix;
    Ref<BillingPopupValueObject> _billing;
    Property<bool> _ownsHero{false};
    Property<bool> _ownsSkin{false};
};

/// Hero skins sold one by one, at a shown discount.
class PlayerSpecialOfferTripleSkinBundle : public PlayerSpecialOfferWithTimer {
public:
    explicit PlayerSpecialOfferTripleSkinBundle(const Json& record);

    const std::vector<Ref<TripleSkinBundleValueObject>>& dataList() const { return _dataList; }
    /// The catalogue ids whose products sell the skins of the same ids.
    std::vector<int> addBillingIds() const { return offerData()["addBillingIds"].asInts(); }
    const std::string& titleLocale() const { return _titleLocale; }
    const std::string& iconAsset() const { return _iconAsset; }
    /// The clip of the offer's own window, when the offer names one.
    const std::optional<AssetClipLink>& popupAsset() const { return _popupAsset; }
    void updateDataList();
    /// Each skin whose id the extra billing ids name is sold by the catalogue product of that id.
    void takeBillings();

    void start(PlayerSpecialOfferData& data) override;
    /// Only once the catalogue has the store's prices, which the skins' slots show.
    IExpectant ready() const override { return _pricesIn; }

protected:
    void update(const Json& record) override;

private:
    std::vector<Ref<TripleSkinBundleValueObject>> _dataList;
    std::string _titleLocale;
    std::string _iconAsset;
    std::optional<AssetClipLink> _popupAsset;
    Expectant _pricesIn;
};

/// Loot boxes with their costs, in their order.
class PlayerSpecialOfferThreeBoxes : public PlayerSpecialOfferWithTimer {
public:
    explicit PlayerSpecialOfferThreeBoxes(const Json& record);

    const std::string localeIdent;
    const std::vector<PlayerSpecialOfferLootBox> boxes;
    std::string assetIdent() const { return clientData()["popup"]["asset"].asString(); }
    std::string assetClip() const { return clientData()["popup"]["clip"].asString(); }
};

/// The quiz runs while such an entry exists.
class PlayerSpecialOfferQuiz : public PlayerSpecialOfferWithTimer {
public:
    explicit PlayerSpecialOfferQuiz(const Json& record);

    /// A quiz that starts while the game runs (a promo code's) brings its quest event with it, which the
    /// player's quests learn of only by asking again.
    void start(PlayerSpecialOfferData& data) override;

    /// The special quest event that the quiz's start window leads to for its rewards.
    const int specialQuestEvent;
    /// Null when the record names no known item.
    const InventoryItemDescription* const currency;
};

/// Puts the bundle, box and quiz kinds into the offer data's table.
void registerBundleOfferKinds(PlayerSpecialOfferData& data);

} // namespace velmora
