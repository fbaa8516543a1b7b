#pragma once

#include "features/shops/model/merchant.h"
#include "features/shops/model/special_shop.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/clip_based_popup.h"
#include "game/ui/view_services.h"

namespace velmora {

class EquipShopPopupClip;
class PlayerHeroEntry;
class SkillDescription;
struct BattleStatValueObject;

/// What buying an offer would make of a hero: the slots it fills, the stats it adds, and, when it completes
/// the hero's gear below the last colour, the next rank with the skill that rank opens.
struct MerchantOfferPreview {
    MerchantOfferPreview(const PlayerHeroEntry& hero, const MerchantSlots& slots);

    std::vector<BattleStatValueObject> battleStatSummary;
    bool rankIncrease = false;
    /// The hero after the purchase.
    Ref<PlayerHeroEntry> after;
    /// Null when the rank opens none.
    const SkillDescription* skill = nullptr;
    int powerIncrease = 0;
};

/// The permanent merchant: the gear that one hero lacks, at the merchant's price, with arrows to the other
/// heroes that it can equip now. Closes on the purchase for the hero shown.
class EquipShopPopup : public AsyncPopupBase {
public:
    static constexpr const char* WINDOW_NAME = "equipShop";

    explicit EquipShopPopup(PlayerHeroEntry& hero);

    /// Takes the `PlayerHeroEntry*` to show as the navigation's data.
    static NavigateExecutor getExecutor();

    /// The hero last shown; the hero window goes on with it.
    Signal<PlayerHeroEntry&> signal_closedOn;
    PlayerHeroEntry& hero() const { return *_hero; }
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;

private:
    void onAssetLoaded() override;
    void close() override;
    void dispose() override;

    /// The owned heroes that the merchant can equip now, in the hero list's order.
    std::vector<Ref<PlayerHeroEntry>> getMiniList() const;
    /// The shown hero's place in that list, or -1.
    int getSelectedIndex() const;
    void showHero(PlayerHeroEntry& hero);
    void step(int by);
    void buy();

    Ref<PlayerHeroEntry> _hero;
    std::vector<Ref<PlayerHeroEntry>> _heroes;
    int _selected = -1;
    MerchantSlots _offer;
    Ref<CommandMerchantEquipHero> _purchase;
    Ref<EquipShopPopupClip> _clip;
};

/// A visit of the merchant: the hero's gains, the price and the time left. Opened for the model's available
/// merchant only.
class SpecialShopPopupMediator : public PopupMediator {
public:
    explicit SpecialShopPopupMediator(SpecialShopMerchant& merchant);

    /// Opens the window for the visit that the player can use now; nothing without one.
    static void openAvailable(const PopupStashEventParams& source = {});

    SpecialShopMerchant& merchant() const { return *_merchant; }
    PlayerHeroEntry& hero() const { return *_hero; }
    const MerchantOfferPreview& preview() const { return _preview; }

    Ref<PopupBase> createPopup() override;
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;

    void action_promote();

private:
    void dispose() override;

    Ref<SpecialShopMerchant> _merchant;
    Ref<PlayerHeroEntry> _hero;
    MerchantOfferPreview _preview;
    Ref<RPCCommandBase> _purchase;
};

/// Announces a visit and leads to its offer.
class SpecialShopWelcomePopup : public AsyncClipBasedPopup {
public:
    SpecialShopWelcomePopup();

private:
    void onAssetLoaded() override;
};

/// Queues the welcome of each visit that a command's answer brings.
class MerchantVisitController : public ViewController {
    void init() override;
};

} // namespace velmora
