#pragma once

#include "features/billing/model/bundles.h"
#include "game/ui/popups/popup_base.h"
#include "game/ui/popups/popup_mediator.h"
#include "game/ui/shell/startup_dialogs.h"

#include <functional>

namespace velmora {

class BillingPopupValueObject;
class DisplayObject;
class HeroDescription;
class HeroEntry;
class PlayerHeroEntry;
struct Navigation;
struct OfferSpot;
class SkillDescription;

/// One skill line of a hero bundle, described at a level on a fresh entry of the hero.
class BundleSkillValueObject {
public:
    BundleSkillValueObject(const SkillDescription* skill, Ref<HeroEntry> hero, int level = 80)
        : _skill(skill), _hero(std::move(hero)), _level(level) {}

    /// The hero's upgradable skills, lowest tier first.
    static std::vector<BundleSkillValueObject> forHero(const HeroDescription& hero);

    const SkillDescription* skill() const { return _skill; }
    std::string name() const;
    std::string desc() const;
    std::string tags() const;

private:
    const SkillDescription* _skill;
    Ref<HeroEntry> _hero;
    int _level;
};

/// What a bundle's side bar shows; only a carousel gives it something.
class PopupSideBarMediator : public Object {
public:
    Signal<> signal_block;

    DisplayObject* block() const { return _block.get(); }
    void setBlock(Ref<DisplayObject> block);

private:
    Ref<DisplayObject> _block;
};

/// Sells one bundle through the store. The window's kind follows the bundle's `dialogType`.
class BundlePopupMediator : public PopupMediator {
public:
    static constexpr int DISCOUNT = 80;

    /// The bundle's window, or null for a bundle that cannot be shown: one without description or product, a
    /// "hero" bundle without a hero, a "skin" bundle whose first hero reward is no skin, another dialog type.
    static Ref<BundlePopupMediator> create(Player& player, BundleModel& bundle);

    BundlePopupMediator(Player& owner, BundleModel& bundle);

    BundleModel& bundle() const { return *_bundle; }
    const BundleDescription& desc() const { return *_bundle->desc(); }
    BillingPopupValueObject& billing() const { return *_billing; }
    int discountValue() const { return DISCOUNT; }
    /// The price before the discount, with the store's currency.
    std::string oldPrice() const;
    InventoryItemList rewardList() const { return BundlesUtils::getRewardList(desc()); }
    bool autoClose = true;
    /// What the window stands on: the carousel's backdrop, when its offer names one.
    PopupBgData background;
    PopupSideBarMediator& sideBarMediator() const { return *_sideBar; }

    void action_notifyShown();
    void action_buy();
    /// Lets offers decorate this place of the window.
    void registerSpecialOfferSpot(const OfferSpot& layout);

protected:
    bool thisInstanceWasShown = false;

private:
    void onFirstShown(BundleId id);
    void onModelUpdate();

    Ref<BundleModel> _bundle;
    Ref<BillingPopupValueObject> _billing;
    Ref<PopupSideBarMediator> _sideBar;
    bool _buying = false;
};

/// A generic pack, drawn from the clip that the bundle names.
class Bundle2PopupMediator : public BundlePopupMediator {
public:
    Bundle2PopupMediator(Player& owner, BundleModel& bundle);

    Ref<PopupBase> createPopup() override;

    const std::string clipName;
};

/// A hero that the bundle gives, with the skills it fights with.
class GenericHeroBundlePopupMediator : public BundlePopupMediator {
public:
    /// Null when the bundle gives no hero.
    static const HeroDescription* heroOf(const BundleDescription& desc, const InventoryItemList& rewards);

    GenericHeroBundlePopupMediator(Player& owner, BundleModel& bundle, const HeroDescription& hero);

    Ref<PopupBase> createPopup() override;

    const HeroDescription& hero;
    const std::vector<BundleSkillValueObject> skills;
};

/// The hero of the first bundle, whose window also says what VIP level the purchase reaches.
class Bundle3PopupMediator : public GenericHeroBundlePopupMediator {
public:
    static constexpr int HERO_ID = 9;

    Bundle3PopupMediator(Player& owner, BundleModel& bundle, const HeroDescription& hero);
    Ref<PopupBase> createPopup() override;

    Ref<HeroEntry> heroEntry() const;
    /// The hero as the player has him, when he does: the pack then pays his soul stones in his place.
    PlayerHeroEntry* ownedHero() const;
    int vipLevel() const;
    bool isMissionLocked() const { return desc().requirementMissionId != 0; }
};

/// One skin on its hero.
class GenericSkinBundlePopupMediator : public BundlePopupMediator {
public:
    /// Null when the bundle's first hero reward is no skin.
    static const BundleHeroReward* skinRewardOf(const InventoryItemList& rewards);

    GenericSkinBundlePopupMediator(Player& owner, BundleModel& bundle, const BundleHeroReward& skinReward);

    Ref<PopupBase> createPopup() override;

    const int skinId;
    const HeroDescription& hero;
    const std::string statBonus;
    const std::string assetClipName;
};

/// The start-up dialog of bundles: the first available bundle that the row admits, once its price is known.
class StartupDialogController_Bundle : public IStartupDialogController {
public:
    static constexpr const char* ALIAS = "bundle";

    explicit StartupDialogController_Bundle(const Json& payload);

    void reset() override;
    IExpectant ready() override;
    bool isReadyToShow() override;
    void showDialog() override;

private:
    void update();
    bool admits(BundleId id) const;
    void settle();
    static bool canShow(BundleModel& bundle);

    std::optional<std::vector<int>> _included;
    std::optional<std::vector<int>> _excluded;
    WeakRef<BundleModel> _current;
    Expectant _billingsReady;
};

namespace BundleNavigation {
/// Opens the bundle's carousel when a running carousel offer admits it, else the window of its kind, with
/// the click "bundle:<id>". A bundle that cannot be shown opens nothing.
void navigateToBundle(BundleModel* bundle, const PopupStashEventParams& source, bool delayed = false,
                      int delay = 1000);
/// The key "bundle": its data is a bundle, or the player's carousel offer, whose selected bundle it shows.
std::function<void(const Navigation&)> getExecutor();
/// "valkyrie_offer_popup": the resource-bundle window of the offer entry given as data.
std::function<void(const Navigation&)> getResourceBundleExecutor();
} // namespace BundleNavigation

} // namespace velmora
