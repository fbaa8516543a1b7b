#pragma once

#include "controls/layout_group.h"
#include "features/quests/ui/quest_events.h"
#include "features/quests/ui/special_quest_event_view.h"
#include "game/assets/rsx_game_asset.h"
#include "game/markers/notify_icons.h"
#include "game/server/stash_params.h"

namespace velmora {

class ClipLabel;
class InventoryItemDescription;
class PlayerSpecialOfferDailyReward;
class PurchaseExtrasLine;
class RewardData;
class PlayerSpecialOfferTripleSkinBundle;
class SkinShopViewClip;
class TripleSkinBundleValueObject;

/// The window after a skin has been bought from a triple skin bundle, with what the server granted.
void showSkinPurchaseReward(const RewardData& reward);

/// The prize marker while the day's skin coins wait to be taken.
class SkinCoinDailyRewardNotifyIconController : public INotifyIconController {
public:
    explicit SkinCoinDailyRewardNotifyIconController(Player& player);

    NotifyIcon icon() const override { return _icon; }
    void dispose() override;

private:
    void recompute();

    Player& _player;
    WeakRef<PlayerSpecialOfferDailyReward> _followed;
    NotifyIcon _icon = NotifyIcon::EMPTY_ICON;
};

/// What the skin shop's tab knows: the triple skin bundle's skins, its time, and the daily coins.
class SkinShopMediator : public Object {
public:
    /// The offer has gone; the tab leaves the list.
    Signal<> signal_OfferRemoved;

    SkinShopMediator(PlayerSpecialOfferTripleSkinBundle& offer, PlayerSpecialOfferDailyReward* dailyReward);

    PlayerSpecialOfferTripleSkinBundle* offer() const { return _offer.get(); }
    PlayerSpecialOfferDailyReward* dailyRewardOffer() const { return _dailyReward.get(); }
    const std::string& headerText() const { return _header; }
    std::string timeLeftString() const;
    /// The clip of the offer's own window, when the offer names one.
    std::optional<AssetClipLink> asset() const;
    /// Collects the day's skin coins when they wait; a claim on its way is not sent again.
    void action_farm_daily_reward();
    void action_no_hero_info(TripleSkinBundleValueObject& entry);
    void action_buy(TripleSkinBundleValueObject& entry, const PopupStashEventParams& source);

private:
    WeakRef<PlayerSpecialOfferTripleSkinBundle> _offer;
    WeakRef<PlayerSpecialOfferDailyReward> _dailyReward;
    std::string _header;
};

/// The skin shop's entry of the event window, while a triple skin bundle runs.
class QuestEventSkinShopValueObject : public QuestEventValueObjectBase {
public:
    QuestEventSkinShopValueObject(Player& player, PlayerSpecialOfferTripleSkinBundle& offer,
                                  PlayerSpecialOfferDailyReward* dailyReward);

    /// Null when the player has no triple skin bundle.
    static Ref<QuestEventSkinShopValueObject> forPlayer(Player& player);

    QuestEventType getType() const override { return QuestEventType::SKIN_SHOP; }
    std::string name() const override;
    ImageDataRef iconAsset() const override;
    int sortOrder() const override { return 1; }
    bool hasEndTime() const override { return true; }
    double endTime() const override;

    SkinShopMediator& mediator() const { return *_mediator; }

private:
    Ref<SkinShopMediator> _mediator;
};

/// The line under a triple skin bundle's skins: a skin brings no gems for the VIP level to add to, but a
/// running purchase gift comes with any of them, so the first skin that the store sells tells it. Null, and
/// the line hidden, when the store sells none of them.
Ref<PurchaseExtrasLine> showSkinPurchaseExtras(ClipLabel& label,
                                               const std::vector<Ref<TripleSkinBundleValueObject>>& entries);

/// The skins of the triple skin bundle as the event window's content.
class SkinShopView : public LayoutGroup, public ISpecialQuestEventView {
public:
    SkinShopView(SkinShopMediator& mediator, PopupStashEventParams stashParams);

    void show() override { addPanelItems(); }
    void hide() override;
    void setDeltaHeight(double delta) override;
    void dispose() override;

private:
    void initialize() override;
    void updateTime();
    void addPanelItems();

    Ref<SkinShopMediator> _mediator;
    PopupStashEventParams _stashParams;
    Ref<SkinShopViewClip> _clip;
    Ref<PurchaseExtrasLine> _extras;
    double _deltaHeight = 0;
    /// What this view put into the resource panel, and takes out again when hidden.
    std::vector<const InventoryItemDescription*> _panelItems;
};

} // namespace velmora
