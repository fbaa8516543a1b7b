#pragma once

#include "base/signal.h"
#include "game/data/image_data.h"
#include "game/data/reward.h"
#include "game/offers/external_style.h"

#include <optional>

namespace velmora {

class DisplayObject;
class Player;
class PlayerBillingDescription;
class PopupStashEventParams;

/// One store product as a window sells it to the player: its price, gems, VIP points and look.
class BillingPopupValueObject : public Object {
public:
    BillingPopupValueObject(const PlayerBillingDescription& desc, Player& player);

    /// Offers decorate the tile with these.
    void setExternalStyleFactory(ExternalStyleFactory factory) { _styleFactory = std::move(factory); }
    Ref<GuiElementExternalStyle> createExternalStyle() const;
    void setBackgroundReplace(std::string ident, std::string atlas);

    /// Fires when the entry's values change by themselves; null for one that never does.
    virtual Signal<>* signal_updated() { return nullptr; }
    virtual int mainStarmoneyReward() const { return reward().starmoney + vipBonusStarmoney(); }
    virtual std::optional<std::string> orderDuration() const;
    virtual std::optional<std::string> rewardComment() const;
    virtual bool available() const { return true; }
    /// Whether the tile shows the base amount crossed out beside the main one.
    virtual bool showsBaseReward() const { return baseStarmoneyReward != mainStarmoneyReward(); }

    int vipPoints() const;
    bool isSubscription() const;
    bool isTransfer() const;
    int subscriptionRewardPerDay() const;
    int subscriptionDuration() const;
    /// The VIP level's bonus on the reward's gems.
    int vipBonusStarmoney() const;
    ImageDataRef icon() const;
    ImageDataRef background() const;
    bool hasBackground() const;
    double cost() const;
    std::string costString() const;
    std::string currencyCode() const;
    std::string name() const;
    const RewardData& reward() const;
    InventoryItemList rewardList() const;
    std::optional<std::string> saleStickerText() const;
    std::optional<std::string> saleStickerDescription() const;
    std::optional<std::string> bonusRewardComment() const;
    const PlayerBillingDescription& desc() const { return *_desc; }
    bool hasBonuses() const { return true; }
    /// The gems of the slot's basic product, which the tile shows crossed out where they differ.
    int baseStarmoneyReward = 0;
    const std::string& productURL() const;

protected:
    Ref<const PlayerBillingDescription> _desc;
    Player& _player;

private:
    ExternalStyleFactory _styleFactory;
    std::string _backgroundReplaceIdent;
    std::string _backgroundReplaceAtlas;
};

/// A line beside an entry that tells what else it brings.
class BillingBenefitValueObject : public Object {
public:
    BillingBenefitValueObject(bool showGemIcon, std::string value, std::string text, int vipLevel = -1,
                              std::optional<std::string> ending = {})
        : showGemIcon(showGemIcon),
          value(std::move(value)),
          text(std::move(text)),
          vipLevel(vipLevel),
          ending(std::move(ending)) {}

    bool showVip() const { return vipLevel != -1 || ending.has_value(); }
    bool showEnding() const { return ending && !ending->empty(); }

    const bool showGemIcon;
    const std::string value;
    const std::string text;
    const int vipLevel;
    const std::optional<std::string> ending;
};

/// What an offer shows beside the bank.
class IPopupSideBarBlock {
public:
    virtual ~IPopupSideBarBlock() = default;
    /// Each time the bank puts it up, with the bank's statistics for the clicks that it records.
    virtual void initialize(const PopupStashEventParams& params) = 0;
    virtual void dispose() = 0;
    virtual DisplayObject* graphics() = 0;
    virtual double popupOffset() const = 0;
};

/// A candidate for the bank's side bar. Its view is made on first use by a listener of `signal_initialize`.
class BillingSideBarBlockValueObject : public Object {
public:
    static constexpr int PRIORITY_SPECIAL_OFFER = 0;
    static constexpr int PRIORITY_BILLING = 1;

    Signal<BillingSideBarBlockValueObject&> signal_initialize;

    explicit BillingSideBarBlockValueObject(int priority) : priority(priority) {}

    /// Throws when no listener made one.
    IPopupSideBarBlock& sideBarBlock();
    /// The same block, for the side bar that keeps it.
    std::shared_ptr<IPopupSideBarBlock> sharedSideBarBlock() {
        sideBarBlock();
        return _block;
    }
    void setSideBarBlock(std::shared_ptr<IPopupSideBarBlock> block) { _block = std::move(block); }
    /// Leaves a made view to the side bar that shows it.
    void dispose() override;

    /// The lowest priority number; on a tie the first element when it is one of them, else the last.
    static BillingSideBarBlockValueObject*
    getMaxPriority(const std::vector<Ref<BillingSideBarBlockValueObject>>& list);

    const int priority;

private:
    std::shared_ptr<IPopupSideBarBlock> _block;
};

/// Marks the windows that sell products.
class IBillingPopup {
public:
    virtual ~IBillingPopup() = default;
};

} // namespace velmora
