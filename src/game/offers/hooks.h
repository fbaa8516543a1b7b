#pragma once

#include "display/display_object.h"
#include "game/offers/view_slots.h"

namespace velmora {

class BillingBenefitValueObject;
class BillingPopupValueObject;
class BillingSideBarBlockValueObject;
class CommandBillingCompleteMobileTransaction;
class MissionDropValueObject;

/// Something on the screen that offers may decorate: a display object, or a clip element with its graphics.
struct OfferSpot {
    template <class T>
    OfferSpot(T* object) : holder(object) {
        if constexpr (std::is_base_of_v<DisplayObject, T>)
            graphics = object;
        else if (object)
            graphics = object->graphics();
    }
    template <class T>
    OfferSpot(const Ref<T>& object) : OfferSpot(object.get()) {}

    /// What was registered, as the class that the offer expects there; null for another.
    template <class T>
    T* as() const {
        return dynamic_cast<T*>(holder.get());
    }

    WeakRef<Object> holder;
    WeakRef<DisplayObject> graphics;
};

/// The objects of one kind that are on the screen now. A listener gets each once, however late it comes.
class SpecialOfferDisplayObjectHook : public Object {
public:
    using Listener = Delegate<const OfferSpot&>;

    void add(const Listener& listener);
    void remove(const Listener& listener) { _signal.remove(listener); }
    /// The object is forgotten by itself when it is disposed or freed.
    void registerObject(const OfferSpot& spot);
    void unregister(const OfferSpot& spot);
    void reset();

private:
    void forgetGone();

    Signal<const OfferSpot&> _signal;
    std::vector<OfferSpot> _spots;
};

/// Where offers meet the windows that they change. Windows call the operations and read the queues; only
/// offers listen to the members.
class PlayerSpecialOfferHooks {
public:
    using MissionDrop = std::vector<Ref<MissionDropValueObject>>;
    using Billings = std::vector<Ref<BillingPopupValueObject>>;
    using Benefits = std::vector<Ref<BillingBenefitValueObject>>;
    using SideBarBlocks = std::vector<Ref<BillingSideBarBlockValueObject>>;

    // Listeners may change these values in place, and the caller goes on with the result.
    void adjustMissionDrop(MissionDrop& drop) { missionDrop.dispatch(drop); }
    void adjustBillings(Billings& entries) { billings.dispatch(entries); }
    void adjustBillingBenefits(BillingPopupValueObject& billing, Benefits& benefits) {
        billingBenefits.dispatch(billing, benefits);
    }
    void adjustBillingResult(CommandBillingCompleteMobileTransaction& cmd) { billingResult.dispatch(cmd); }
    void adjustBillingsSideBarValueObjects(SideBarBlocks& blocks) {
        billingsSideBarValueObjects.dispatch(blocks);
    }

    // Only what leaves the screen without being disposed needs to be unregistered.
    void registerResourcePanel(const OfferSpot& panel) { resourcePanel.registerObject(panel); }
    void unRegisterResourcePanel(const OfferSpot& panel) { resourcePanel.unregister(panel); }
    void registerHomeScreenChest(const OfferSpot& button) { homeScreenChest.registerObject(button); }
    void unRegisterHomeScreenChest(const OfferSpot& button) { homeScreenChest.unregister(button); }
    void registerHomeScreenArtifacts(const OfferSpot& button) { homeScreenArtifacts.registerObject(button); }
    void unRegisterHomeScreenArtifacts(const OfferSpot& button) { homeScreenArtifacts.unregister(button); }
    void registerBillingSideBarIcon(const OfferSpot& icon) { billingSideBarIcon.registerObject(icon); }
    void registerBundlePopupSpecialOffer(const OfferSpot& spot) {
        bundlePopupSpecialOffer.registerObject(spot);
    }
    void registerChestPopupChestIcon(const OfferSpot& chest) { chestPopupChestIcon.registerObject(chest); }
    void registerSummoningCirclePopupClip(const OfferSpot& clip) {
        summoningCirclePopupClip.registerObject(clip);
    }
    void unregisterSummoningCirclePopupClip(const OfferSpot& clip) {
        summoningCirclePopupClip.unregister(clip);
    }
    void registerArtifactChestPopupClip(const OfferSpot& popup) {
        artifactChestPopupClip.registerObject(popup);
    }
    void unregisterArtifactChestPopupClip(const OfferSpot& popup) {
        artifactChestPopupClip.unregister(popup);
    }
    void registerZeppelinPopupClip(const OfferSpot& clip) { zeppelinArtifactChest.registerObject(clip); }
    void unregisterZeppelinPopupClip(const OfferSpot& clip) { zeppelinArtifactChest.unregister(clip); }
    void registerClanCityClip(const OfferSpot& clip) { clanScreenCityClip.registerObject(clip); }
    void unregisterClanCityClip(const OfferSpot& clip) { clanScreenCityClip.unregister(clip); }
    /// Reaches only the offers that listen now.
    void registerTownChestFullscreenPopupClip(const OfferSpot& clip) {
        townChestFullscreenPopupClip.dispatch(clip);
    }

    /// For a new login, once every offer has been removed.
    void reset();

    SpecialOfferViewEntryQueue homeScreenCampaign;
    SpecialOfferViewEntryQueue artifactChest;
    SpecialOfferViewEntryQueue artifactChestOpenPack;
    SpecialOfferViewEntryQueue artifactChestOpenX100;
    SpecialOfferViewEntryQueue summoningCircleOpenPack;
    SpecialOfferViewEntryQueue summoningCircleSphere;

    Signal<MissionDrop&> missionDrop;
    Signal<Billings&> billings;
    Signal<BillingPopupValueObject&, Benefits&> billingBenefits;
    Signal<CommandBillingCompleteMobileTransaction&> billingResult;
    Signal<SideBarBlocks&> billingsSideBarValueObjects;
    Signal<const OfferSpot&> townChestFullscreenPopupClip;

    SpecialOfferDisplayObjectHook billingSideBarIcon;
    SpecialOfferDisplayObjectHook homeScreenChest;
    SpecialOfferDisplayObjectHook homeScreenArtifacts;
    SpecialOfferDisplayObjectHook resourcePanel;
    SpecialOfferDisplayObjectHook bundlePopupSpecialOffer;
    SpecialOfferDisplayObjectHook chestPopupChestIcon;
    SpecialOfferDisplayObjectHook summoningCirclePopupClip;
    SpecialOfferDisplayObjectHook artifactChestPopupClip;
    SpecialOfferDisplayObjectHook clanScreenCityClip;
    SpecialOfferDisplayObjectHook zeppelinArtifactChest;
};

/// The current player's hooks: `offerHooks().registerHomeScreenChest(button);`
PlayerSpecialOfferHooks& offerHooks();

} // namespace velmora
