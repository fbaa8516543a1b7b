#include "features/billing/ui/purchase_result_popups.h"

#include "base/formatters.h"
#include "base/strings.h"
#include "features/billing/model/bank_entries.h"
#include "features/billing/model/billings_manager.h"
#include "features/billing/model/bundle_hero_reward.h"
#include "features/billing/model/store.h"
#include "features/billing/model/subscription.h"
#include "features/billing/ui/vip_badge.h"
#include "features/billing/ui/vip_popups.h"
#include "features/heroes/model/hero_description.h"
#include "features/skins/model/skin_description.h"
#include "game/assets/asset_storage.h"
#include "game/assets/game_sounds.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/level_storage.h"
#include "game/offers/next_payment.h"
#include "game/offers/offer_library.h"
#include "game/offers/player_offers.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/clip_layout.h"
#include "game/ui/widgets/clip_progress_bar.h"

#include <set>

namespace velmora {

using Translate::translate;

namespace {

/// Between the note and the goods' row, as the layout draws them.
constexpr double PACK_GAP = 6;

class BillingPurchaseSuccessPopupClip : public PopupClipBase {
public:
    Child<ClipSprite> icon_gems{this, "icon_gems"};
    Child<ClipLabel> tf_gem_amount{this, "tf_gem_amount", make<ClipLabel>(true)};
    Child<ClipLabel> tf_gem_note{this, "tf_gem_note"};
    Child<ClipLabel> tf_vip_reward{this, "tf_vip_reward", make<ClipLabel>(true)};
    Child<ClipLabel> tf_vip_reward_label{this, "tf_vip_reward_label", make<ClipLabel>(true)};
    Child<BillingVipLevelBlock> vip_level{this, "vip_level"};
    Child<BillingVipLevelBlock> vip_level_next{this, "vip_level_next"};
    Child<ClipProgressBar> progress_bar{this, "progress_bar"};
    Child<ClipButtonLabeled> button_ok{this, "button_ok"};
    Child<RewardList> reward_list{this, "reward_list", make<RewardList>()};
    // The gems and their amount, and the VIP points and their total, stand together in the middle, however
    // many digits they have.
    Child<ClipLayout> layout_gems{this, "layout_gems",
                                  ClipLayout::horizontalMiddleCentered(10, icon_gems, tf_gem_amount)};
    Child<ClipLayout> layout_vip_points{
        this, "layout_vip_points",
        ClipLayout::horizontalMiddleCentered(10, tf_vip_reward, tf_vip_reward_label)};
    Child<ClipLayout> layout_pack{this, "layout_pack",
                                  ClipLayout::verticalMiddleCenter(PACK_GAP, tf_gem_note, reward_list)};
};

class BillingPurchaseSuccessPopup
    : public ThemePopup<BillingPurchaseSuccessPopupClip, BillingPurchaseSuccessPopupMediator>,
      public IEscClosable {
public:
    explicit BillingPurchaseSuccessPopup(BillingPurchaseSuccessPopupMediator* owner)
        : ThemePopup(owner, "popup_purchase_confirm", "billing_success") {}

private:
    void build() override {
        clip->setTitle(translate("UI_POPUP_PURCHASE_SUCCESS_HEADER"));
        clip->button_ok->initialize(translate("UI_POPUP_PURCHASE_SUCCESS_OK"),
                                    {mediator, &PopupMediator::close});
        clip->tf_gem_amount->setText(NumberUtils::numberToString(mediator->gemReward()));
        const std::string note = mediator->gemNote();
        clip->tf_gem_note->setText(note);
        clip->tf_gem_note->graphics()->setVisible(!note.empty());
        clip->tf_vip_reward->setText("+" + NumberUtils::numberToString(mediator->vipPointsReward()));
        clip->tf_vip_reward_label->setText(Translate::translateArgs(
            "UI_DIALOG_BILLING_POINTS", NumberUtils::numberToString(mediator->vipPoints())));
        showOtherItems();
        // A plain pack of gems has neither: its band goes, and the VIP points come up under the gems.
        if (note.empty() && !clip->reward_list->graphics()->visible())
            foldAway(*clip, {clip->layout_pack->graphics()});
        else
            fitPack();
        // Beside the next level's badge a bare word would read as no level at all.
        clip->vip_level->setVip(mediator->vipLevel(), BillingVipLevelBlock::Zero::Digit);
        clip->vip_level_next->setVip(mediator->nextVipLevel());
        // The bar counts from 0, so its fill is the points over the next level's threshold.
        ClipProgressBar& bar = *clip->progress_bar;
        bar.setMaxValue(mediator->progressbarMaxValue());
        bar.setValue(mediator->progressbarMinValue());
        bar.setValue(mediator->vipPoints());
    }

    /// The band is as high as what shows in it, the note's lines, the goods' row or both, rather than keep
    /// the height of the one that is missing empty above or below the other.
    void fitPack() {
        ClipLabel& note = *clip->tf_gem_note;
        RewardList& goods = *clip->reward_list;
        const bool noted = note.graphics()->visible();
        const bool listed = goods.graphics()->visible();
        note.validate();
        const double noteHeight = note.graphics()->height();
        const double goodsHeight = goods.graphics()->height();
        double used = (noted ? note.textSize().y : 0) + (listed ? goodsHeight : 0);
        if (noted && listed)
            used += PACK_GAP;
        DisplayObject& band = *clip->layout_pack->graphics();
        const double spare = band.height() - used;
        if (spare <= 0)
            return;
        shortenAcross(*clip, band, spare);
        // The parts keep their own heights, and stand again in the middle of the shorter band.
        note.graphics()->setHeight(noteHeight);
        goods.graphics()->setHeight(goodsHeight);
        clip->layout_pack->validate();
    }

    /// A pack brings gold, soul stones and the like beside its gems: they stand in a row of their own, unless
    /// an offer's window behind this one lists them all, when the lines above say what the offer added.
    void showOtherItems() {
        const InventoryItemList items =
            mediator->cmd().rewardListed() ? InventoryItemList() : mediator->otherItems();
        clip->reward_list->setItems(items);
        clip->reward_list->setVisible(!items.empty());
        clip->reward_list->setIncludeInLayout(!items.empty());
    }
};

} // namespace

int BillingPurchaseSuccessPopupMediator::subscriptionGiftGems(const Player& player, const RewardData& goods) {
    const PlayerSubscriptionInfoValueObject& info = player.subscription->subscriptionInfo();
    int gems = 0;
    for (const RewardSubscription& bought : goods.subscriptions) {
        const SubscriptionDescription* description =
            DataStorage::subscription().getSubscriptionById(bought.subscriptionId);
        if (!description)
            continue;
        if (const SubscriptionLevelDescription* reached = info.levelGainedByPurchase(*description))
            gems += reached->levelUpReward.starmoney;
    }
    return gems;
}

Ref<BillingBuyCommandBase> BillingPurchaseSuccessPopupMediator::buy(Ref<BillingPopupValueObject> entry,
                                                                    const PopupStashEventParams& source,
                                                                    Result result) {
    VipLevelUpPopupHandler::instance().hold();
    // Taken before the purchase, whose VIP points may raise the level that the bonus comes from, and which
    // starts or renews the subscription whose level brings the gift.
    const int vipBonus = entry->vipBonusStarmoney();
    const int subscriptionGift = subscriptionGiftGems(GameModel::player(), entry->reward());
    const Ref<BillingBuyCommandBase> command = core().billing->service()->billingBuy(std::move(entry));
    // Held by the command, so that they outlast the window that sold.
    command->signal_paymentBoxError.add(command, [] { VipLevelUpPopupHandler::instance().release(); });
    command->signal_paymentSuccess.add(
        command, [source, vipBonus, subscriptionGift, result](BillingBuyCommandBase& bought) {
            AssetStorage::sound().buySuccess()->play();
            if (result == Result::UnlessListed && bought.rewardListed())
                return VipLevelUpPopupHandler::instance().releaseQueued();
            const auto success = make<BillingPurchaseSuccessPopupMediator>(GameModel::player(), bought);
            success->setVipBonus(vipBonus);
            success->setSubscriptionGift(subscriptionGift);
            success->signal_close.add(success, [] { VipLevelUpPopupHandler::instance().release(); });
            success->open(source);
        });
    return command;
}

BillingPurchaseSuccessPopupMediator::BillingPurchaseSuccessPopupMediator(Player& owner,
                                                                         BillingBuyCommandBase& cmd)
    : PopupMediator(owner), _cmd(&cmd), _reward(cmd.displayReward().value_or(RewardData())) {}

Ref<PopupBase> BillingPurchaseSuccessPopupMediator::createPopup() {
    return make<BillingPurchaseSuccessPopup>(this);
}

void BillingPurchaseSuccessPopupMediator::dispose() {
    if (!disposed())
        signal_close.dispatch(*this);
    signal_close.clear();
    PopupMediator::dispose();
}

std::string BillingPurchaseSuccessPopupMediator::gemNote() const {
    const int extra = gemReward() - _cmd->getBilling().reward().starmoney - _vipBonus - _subscriptionGift;
    std::vector<std::string> lines;
    if (_vipBonus > 0)
        lines.push_back(Translate::translateArgs("UI_POPUP_PURCHASE_SUCCESS_VIP_BONUS",
                                                 NumberUtils::numberToString(_vipBonus)));
    if (_subscriptionGift > 0)
        lines.push_back(Translate::translateArgs("UI_POPUP_PURCHASE_SUCCESS_SUBSCRIPTION_GEMS",
                                                 NumberUtils::numberToString(_subscriptionGift)));
    if (std::string offer = offerNote(extra, offerItems()); !offer.empty())
        lines.push_back(std::move(offer));
    return join(lines, "\n");
}

std::string BillingPurchaseSuccessPopupMediator::offerNote(int gems, const InventoryItemList& items) {
    std::vector<std::string> added;
    if (gems > 0)
        added.push_back(Translate::translateArgs("UI_POPUP_PURCHASE_SUCCESS_OFFER_GEMS",
                                                 NumberUtils::numberToString(gems)));
    for (const Ref<InventoryItem>& item : items)
        added.push_back(Translate::translateArgs("UI_POPUP_PURCHASE_SUCCESS_OFFER_ITEM",
                                                 NumberUtils::numberToString(item->amount()), item->name()));
    if (added.empty())
        return {};
    std::string goods = added.back();
    if (added.size() > 1)
        goods = Translate::translateArgs("UI_POPUP_PURCHASE_SUCCESS_OFFER_AND",
                                         join(std::vector(added.begin(), added.end() - 1), ", "), goods);
    return Translate::translateArgs("UI_POPUP_PURCHASE_SUCCESS_OFFER", goods);
}

InventoryItemList BillingPurchaseSuccessPopupMediator::offerItems() const {
    const RewardData& own = _cmd->getBilling().reward();
    // The server turns a pack's hero into the hero or his soul stones, and its skin into the skin's stone, as
    // the player's collection stands: those are the pack's own whatever their amount.
    std::set<const InventoryItemDescription*> packsUnits;
    for (const BundleHeroReward* unit : own.bundleHeroReward) {
        packsUnits.insert(unit->hero);
        if (unit->skin)
            packsUnits.insert(unit->skin);
    }
    const InventoryItemList ownItems = own.outputDisplay();
    InventoryItemList extra;
    for (const Ref<InventoryItem>& item : otherItems()) {
        if (packsUnits.contains(item->item()))
            continue;
        int amount = item->amount();
        for (const Ref<InventoryItem>& mine : ownItems)
            if (mine->item() == item->item() && mine->isFragment() == item->isFragment())
                amount -= mine->amount();
        // A new entry: the reward keeps its display list, which the window's tiles show as it is.
        if (amount > 0)
            extra.push_back(item->isFragment() ? make<InventoryFragmentItem>(item->item(), amount)
                                               : make<InventoryItem>(item->item(), amount));
    }
    return extra;
}

InventoryItemList BillingPurchaseSuccessPopupMediator::otherItems() const {
    const PseudoResourceStorage& pseudo = DataStorage::pseudo();
    InventoryItemList items = _reward.outputDisplay();
    std::erase_if(items, [&](const Ref<InventoryItem>& item) {
        return item->item() == pseudo.STARMONEY || item->item() == pseudo.VIP;
    });
    // A pack's skin shows as the skin itself, as the pack's window showed it, not as its hero's face.
    for (Ref<InventoryItem>& item : items)
        if (const auto* unit = dynamic_cast<const BundleRewardHeroInventoryItem*>(item.get()))
            if (const SkinDescription* skin = unit->bundleHeroReward()->skin)
                item = make<InventoryFragmentItem>(skin, item->amount());
    return items;
}

int BillingPurchaseSuccessPopupMediator::vipPoints() const {
    return player.vipPoints();
}

int BillingPurchaseSuccessPopupMediator::vipLevel() const {
    return player.vipLevel()->level;
}

int BillingPurchaseSuccessPopupMediator::nextVipLevel() const {
    const VIPLevel* next = player.vipLevel()->nextLevel;
    return next ? next->level : vipLevel();
}

int BillingPurchaseSuccessPopupMediator::progressbarMinValue() const {
    return player.vipLevel()->exp;
}

int BillingPurchaseSuccessPopupMediator::progressbarMaxValue() const {
    const VIPLevel* next = player.vipLevel()->nextLevel;
    return next ? next->exp : player.vipLevel()->exp;
}

PurchaseExtrasLine::PurchaseExtrasLine(ClipLabel& label, Ref<BillingPopupValueObject> product)
    : _label(&label), _product(std::move(product)) {
    Player& player = GameModel::player();
    player.specialOffer->signal_updated.add(this, &PurchaseExtrasLine::update);
    player.signal_update.vip_level.add(this, &PurchaseExtrasLine::update);
    update();
}

void PurchaseExtrasLine::dispose() {
    Player& player = GameModel::player();
    player.specialOffer->signal_updated.removeAll(this);
    player.signal_update.vip_level.removeAll(this);
    Object::dispose();
}

std::string PurchaseExtrasLine::textFor(const BillingPopupValueObject& product) {
    std::vector<std::string> lines;
    if (const int vipBonus = product.vipBonusStarmoney(); vipBonus > 0)
        lines.push_back(Translate::translateArgs("UI_POPUP_PURCHASE_SUCCESS_VIP_BONUS",
                                                 NumberUtils::numberToString(vipBonus)));
    const auto* gift = GameModel::player().specialOffer->getSpecialOffer<PlayerNextPaymentRewardSpecialOffer>(
        OfferTypes::NEXT_PAYMENT_REWARD());
    if (gift) {
        InventoryItemList items = gift->reward().outputDisplay();
        std::erase_if(items, [](const Ref<InventoryItem>& item) {
            return item->item() == DataStorage::pseudo().STARMONEY;
        });
        if (std::string offer =
                BillingPurchaseSuccessPopupMediator::offerNote(gift->reward().starmoney, items);
            !offer.empty())
            lines.push_back(std::move(offer));
    }
    return join(lines, "\n");
}

void PurchaseExtrasLine::update() {
    const std::string text = textFor(*_product);
    _label->setText(text);
    _label->graphics()->setVisible(!text.empty());
}

} // namespace velmora
