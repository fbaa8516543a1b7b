#include "features/shops/ui/merchant_windows.h"

#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/numbers.h"
#include "base/translate.h"
#include "clip/gui/gui_animation.h"
#include "features/battles/ui/scene/hero_preview.h"
#include "features/gear/model/gear_description.h"
#include "features/heroes/model/battle_stat_line.h"
#include "features/heroes/model/hero_inventory.h"
#include "features/heroes/model/hero_list_value_object.h"
#include "features/heroes/model/hero_watcher.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/player_hero_entry.h"
#include "features/heroes/model/skill_description.h"
#include "features/heroes/model/unit_value_object.h"
#include "features/heroes/ui/hero_widgets.h"
#include "features/heroes/ui/skill_tooltip.h"
#include "features/shops/model/merchant.h"
#include "features/shops/model/shop_service.h"
#include "game/assets/asset_storage.h"
#include "game/assets/item_textures.h"
#include "game/assets/popup_theme.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/popup.h"
#include "game/ui/resources/resource_panel_model.h"
#include "game/ui/text/markup.h"
#include "game/ui/tiles/cost_button.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/tooltips/tooltip.h"
#include "game/ui/widgets/clip_button.h"

#include <cmath>
#include <map>

namespace velmora {

using Translate::translate;
using Slot = HeroInventorySlotValueObject;

namespace {

/// The ribbon under the hero's name, chosen by the rank's background (the merchant has no orange ribbon, so
/// an orange rank wears the gold one); white for any other background.
Scale3Textures merchantRibbon(const HeroColor& color) {
    static const std::map<std::string, std::string, std::less<>> RIBBONS = {
        {"bg_hero_green", "RibbonGreenHeader_76_76_1"},
        {"bg_hero_blue", "RibbonBlueHeader_76_76_1"},
        {"bg_hero_purple", "RibbonPurpleHeader_76_76_1"},
        {"bg_hero_orange", "RibbonGoldHeader_76_76_1"}};
    const auto found = RIBBONS.find(color.backgroundAssetTexture);
    return popupTheme().getScale3Textures(found == RIBBONS.end() ? "RibbonWhiteHeader_76_76_1"
                                                                 : found->second);
}

/// The skill levels of a hero at a colour: those it has, and the first level of each tier that the colour
/// opens besides.
Json skillLevelsAt(const PlayerHeroEntry& hero, const HeroColorData& color) {
    Json levels = Json::object();
    for (const SkillDescription* skill : DataStorage::skill().getUpgradableSkillsByHero(hero.id())) {
        if (skill->tier > color.skillTierAvailable())
            continue;
        const PlayerHeroSkill* owned = hero.skillData().getLevelByTier(skill->tier);
        const SkillTier* tier = DataStorage::enums().getbyId_SkillTier(skill->tier);
        const int level = owned && owned->level > 0 ? owned->level : (tier ? tier->skillMinLevel : 0) + 1;
        levels.set(std::to_string(skill->id), level);
    }
    return levels;
}

/// A hero of the same experience and stars at `color`, with `slots` full: the record that the merchant's
/// preview is made from.
Ref<PlayerHeroEntry> previewHero(const PlayerHeroEntry& hero, const HeroColorData& color, const Json& slots) {
    const Json record = Json::object({{"id", hero.id()},
                                      {"xp", hero.experience()},
                                      {"star", hero.starCount()},
                                      {"color", color.color->id},
                                      {"slots", slots},
                                      {"skills", skillLevelsAt(hero, color)}});
    return make<PlayerHeroEntry>(hero.hero(), PlayerHeroEntrySourceData(record));
}

/// The gear slots that the hero has filled, as a hero record gives them.
Json ownSlots(const PlayerHeroEntry& hero) {
    Json filled = Json::object();
    for (int slot = 0; slot < HeroColorData::SLOTS_COUNT; ++slot)
        if (hero.isItemSlotBusy(slot))
            filled.set(std::to_string(slot), 0);
    return filled;
}

constexpr const char* BUNDLE_ASSET = "dialogs_bundle.rsx";

/// The old price that a discount came from; none at a discount of 100 or more.
std::optional<int> oldPrice(int price, int discount) {
    if (discount >= 100)
        return std::nullopt;
    return static_cast<int>(std::ceil(price * (100.0 / (100 - discount))));
}

/// A gear slot's tile in an offer: dimmed while empty, lit with its discount when the offer fills it.
class SpecialShopInventoryItemRenderer : public GuiClipNestedContainer {
public:
    Child<GuiClipImage> image_frame{this, "image_frame"};
    Child<GuiClipImage> image_item{this, "image_item"};
    Child<ClipLabel> tf_discount{this, "tf_discount"};
    Child<ClipSprite> discount_icon{this, "discount_icon"};
    Child<GuiClipScale9Image> item_glow{this, "item_glow"};
    Child<GuiAnimation> image_plus{this, "image_plus"};

    void show(const Slot& slot, bool offered, int discount) {
        image_frame->image()->setTexture(slot.qualityFrame());
        image_item->image()->setTexture(AssetStorageUtil::getItemGUIIcon(*slot.item()));
        TooltipHelper::setTooltip(graphics(), TooltipVO::text(slot.name()));
        const bool full = slot.slotState() == HeroInventorySlotState::FULL;
        RsxPopupTheme::setDisabledFilter(image_item->graphics(), !full && !offered);
        image_item->graphics()->setAlpha(full ? 0.6 : 1);
        image_frame->graphics()->setAlpha(full ? 0.6 : 1);
        // A slot that the player has filled since the visit came keeps its own item: its new one goes to the
        // inventory, so it is not lit as if it would go there.
        for (DisplayObject* part :
             std::initializer_list<DisplayObject*>{tf_discount->graphics(), discount_icon->graphics(),
                                                   item_glow->graphics(), image_plus->graphics()})
            part->setVisible(offered && !full);
        // The badge beside the price carries the minus sign; the slots show the bare discount.
        tf_discount->setText(concat(discount, "%"));
    }
};

/// Children of one parent, of which one is drawn over the others; raising another swaps the two in the
/// parent's drawing order, so the one raised last is on top.
class SwapGroup {
public:
    void addChild(DisplayObject& object) {
        Sprite* parent = object.parent();
        if (!parent || (_parent && parent != _parent.get()))
            return;
        _parent = parent;
        if (!_top || parent->getChildIndex(&object) > parent->getChildIndex(_top.get()))
            _top = &object;
    }

    void swapChildToTop(DisplayObject& child) {
        Sprite* parent = _parent.get();
        if (!_top || !parent || child.parent() != parent || &child == _top.get())
            return;
        const int childIndex = parent->getChildIndex(&child);
        const int topIndex = parent->getChildIndex(_top.get());
        DisplayObject* lower = childIndex < topIndex ? &child : _top.get();
        DisplayObject* upper = lower == &child ? _top.get() : &child;
        const int lowerIndex = std::min(childIndex, topIndex);
        parent->setChildIndex(lower, std::max(childIndex, topIndex));
        parent->setChildIndex(upper, lowerIndex);
        _top = &child;
    }

private:
    WeakRef<Sprite> _parent;
    WeakRef<DisplayObject> _top;
};

} // namespace

namespace {

/// The next rank and the hero at it.
class SpecialShopRankClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_rank_label{this, "tf_rank_label"};
    Child<HeroPortrait> portrait{this, "portrait"};
    Child<GuiClipLayoutContainer> rank_name{this, "rank_name"};
};

/// The skill that the next rank opens.
class SpecialShopSkillClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_skill_label{this, "tf_skill_label"};
    Child<ClipLabel> tf_skill_name{this, "tf_skill_name"};
    Child<SkillIconClip> skillIcon{this, "skillIcon"};
};

class SpecialShopPowerClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_power_label{this, "tf_power_label"};
    Child<ClipLabel> tf_power_value{this, "tf_power_value"};
};

} // namespace

/// The body that both merchant windows share.
class EquipShopPopupClip : public PopupClipBase {
public:
    Child<GuiClipContainer> hero_position{this, "hero_position"};
    Child<GuiClipContainer> bg_container{this, "bg_container"};
    Children<SpecialShopInventoryItemRenderer> inventory_slot{this, "inventory_slot"};
    Child<GuiClipScale3Image> ribbon_image{this, "ribbon_image"};
    Child<ClipLabel> label_name{this, "label_name", make<ClipLabel>(true)};
    Child<ClipLayout> layout_name{this, "layout_name", ClipLayout::horizontalMiddleCentered(6, label_name)};
    Child<ClipLabel> tf_label_desc{this, "tf_label_desc"};
    Child<ClipLabel> tf_label_you_get{this, "tf_label_you_get"};
    Child<SpecialShopRankClip> rank_block{this, "rank_block"};
    Child<SpecialShopSkillClip> skill_block{this, "skill_block"};
    /// The visit shows it; the permanent merchant does not.
    OptionalChild<SpecialShopPowerClip> power_block{this, "power_block"};
    Child<ClipLabel> tf_stats_label{this, "tf_stats_label"};
    Child<SpecialClipLabel> tf_stats{this, "tf_stats", make<SpecialClipLabel>()};
    Child<ClipLabel> tf_discount{this, "tf_discount"};
    Child<ClipLabel> tf_old_price{this, "tf_old_price"};
    Child<ClipSprite> old_price_line{this, "old_price_line"};
    Child<CostPanel> cost_panel{this, "cost_panel"};
    Child<ClipButtonLabeled> button_promote{this, "button_promote"};
    // Only in one of the two windows.
    OptionalChild<ClipButton> leftArrow{this, "leftArrow"};
    OptionalChild<ClipButton> rightArrow{this, "rightArrow"};
    OptionalChild<ClipLabel> tf_time_left{this, "tf_time_left"};

    void setTexts() {
        tf_label_you_get->setText(translate("UI_DIALOG_SPECIAL_SHOP_TF_LABEL_YOU_GET"));
        rank_block->tf_rank_label->setText(translate("UI_POPUP_SPECIAL_SHOP_RANK_UP"));
        skill_block->tf_skill_label->setText(translate("UI_POPUP_SPECIAL_SHOP_NEW_SKILL"));
        if (power_block)
            power_block->tf_power_label->setText(translate("UI_POPUP_SPECIAL_SHOP_POWER_INCREASE"));
        tf_stats_label->setText(translate("UI_POPUP_SPECIAL_SHOP_STATS"));
        // The glow behind the hero, from the bundles' art, which the window loads with its own.
        if (RsxGameAsset* bundles = AssetStorage::rsx().getByName(BUNDLE_ASSET))
            bg_container->container()->addChild(bundles->create<ClipSprite>("bundle_bg")->graphics());
        _figure = hero_position->container()->add<HeroPreviewWithSpinner>();
        _figure->setTouchable(false);
        for (const Ref<SpecialShopInventoryItemRenderer>& slot : inventory_slot)
            _raisedSlots.addChild(*slot->graphics());
    }

    /// Shows the hero, its slots and what the offer would bring.
    void show(PlayerHeroEntry& hero, const std::vector<Ref<Slot>>& slots, const MerchantSlots& offer,
              const MerchantOfferPreview& preview) {
        showHero(hero, offer);
        const int discount = core().merchant->utils->getDiscountAmount(offer);
        showSlots(slots, offer, discount);
        showRank(preview);
        showSkill(preview);
        showGains(preview);
        showPrice(merchantTotalCost(offer), discount);
        // As the purchase will do: a visit that no longer completes the hero's gear equips it.
        button_promote->setLabel(translate(offerPromotes(hero, offer) ? "UI_DIALOG_HERO_BUTTON_PROMOTE"
                                                                      : "UI_DIALOG_HERO_BUTTON_EQUIP_ALL"));
    }

    void dispose() override {
        followMoney(false);
        if (_figure)
            _figure->dispose();
        PopupClipBase::dispose();
    }

private:
    /// The hero's figure, name and colour, and whether the offer brings more than his slots take.
    void showHero(PlayerHeroEntry& hero, const MerchantSlots& offer) {
        _figure->loadHero(*hero.hero(), hero.currentSkin());
        label_name->setText(hero.name());
        tf_label_desc->setText(translate(offerHasSpareItems(hero, offer) ? "UI_POPUP_SPECIAL_SHOP_DESC_SPARE"
                                                                         : "UI_POPUP_SPECIAL_SHOP_DESC"));
        if (const auto former = std::exchange(_colorBadge, nullptr))
            former->dispose();
        if (const HeroColorData* color = hero.color()) {
            ribbon_image->image()->setTextures(merchantRibbon(*color->color));
            if ((_colorBadge = HeroColorNumberClip::create(color->color, false)))
                layout_name->addChild(_colorBadge->graphics());
        }
    }

    void showSlots(const std::vector<Ref<Slot>>& slots, const MerchantSlots& offer, int discount) {
        for (size_t index = 0; index < inventory_slot.size() && index < slots.size(); ++index) {
            const auto offered =
                std::ranges::find_if(offer, [&](const Ref<SpecialShopSlotValueObject>& entry) {
                    return entry->heroSlotId == slots[index]->slot() && entry->canBuy();
                });
            inventory_slot[index]->show(*slots[index], offered != offer.end(), discount);
        }
        // The slots that the offer fills glow over their neighbours, in the offer's order.
        for (const Ref<SpecialShopSlotValueObject>& entry : offer)
            if (entry->canBuy())
                for (size_t index = 0; index < inventory_slot.size() && index < slots.size(); ++index)
                    if (slots[index]->slot() == entry->heroSlotId)
                        _raisedSlots.swapChildToTop(*inventory_slot[index]->graphics());
    }

    /// The colour that the offer promotes the hero to; a new skill takes its place.
    void showRank(const MerchantOfferPreview& preview) {
        rank_block->graphics()->setVisible(preview.rankIncrease && !preview.skill);
        rank_block->rank_name->layoutGroup()->removeChildren();
        if (preview.rankIncrease) {
            rank_block->portrait->setData(UnitUtils::createEntryValueObject(*preview.after));
            if (Ref<GameLabel> colour = HeroColorNumberClip::createAutoSize(preview.after->color()->color))
                rank_block->rank_name->layoutGroup()->addChild(colour);
        }
    }

    void showSkill(const MerchantOfferPreview& preview) {
        skill_block->graphics()->setVisible(preview.skill);
        if (!preview.skill)
            return;
        skill_block->tf_skill_name->setText(preview.skill->name());
        skill_block->skillIcon->setData(*preview.skill);
        // At its first level, as the hero at the next rank would have it.
        const SkillTooltipMessageFactory about(preview.after.get(), preview.skill);
        std::string hint = concat(preview.skill->name(), "\n", about.description(1));
        if (const std::string tags = about.tags(); !tags.empty())
            hint += concat("\n", tags);
        TooltipHelper::setTooltip(skill_block->graphics(), TooltipVO::text(hint));
    }

    /// The power and the stats that the offer adds.
    void showGains(const MerchantOfferPreview& preview) {
        if (power_block)
            power_block->tf_power_value->setText(concat(preview.powerIncrease >= 0 ? "+" : "",
                                                        NumberUtils::numberToString(preview.powerIncrease)));
        std::string stats;
        for (const BattleStatValueObject& stat : preview.battleStatSummary)
            stats +=
                concat(ColorUtils::colored(stat.name(), 0xFAE5B2), " ",
                       ColorUtils::colored("+" + NumberUtils::groupDigits(stat.value()), 0xFEFFFD), "\n");
        tf_stats->setText(stats);
    }

    void showPrice(const ResourceListData& total, int discount) {
        const Ref<InventoryItem> price = total.outputDisplayFirst();
        cost_panel->graphics()->setVisible(price);
        if (price)
            cost_panel->setCostData(price);
        _total = total;
        showAffordable();
        followMoney(true);
        tf_discount->setText(concat("-", discount, "%"));
        const std::optional<int> old = price ? oldPrice(price->amount(), discount) : std::nullopt;
        tf_old_price->graphics()->setVisible(old.has_value());
        old_price_line->graphics()->setVisible(old.has_value());
        if (old)
            tf_old_price->setText(NumberUtils::numberToString(*old));
    }

    void showAffordable() { cost_panel->showAffordable(GameModel::player().canSpend(_total)); }

    /// Gems bought from the window's panel, or gold spent elsewhere, can make the price payable or not while
    /// the window is open.
    void followMoney(bool follow) {
        PlayerUpdateSignalDispatcher& updates = GameModel::player().signal_update;
        for (Signal<>* money : {&updates.initSignal, &updates.gold, &updates.starmoney}) {
            money->removeAll(this);
            if (follow)
                money->add(this, &EquipShopPopupClip::showAffordable);
        }
    }

    Ref<HeroPreviewWithSpinner> _figure;
    Ref<HeroColorNumberClip> _colorBadge;
    SwapGroup _raisedSlots;
    ResourceListData _total;
};

MerchantOfferPreview::MerchantOfferPreview(const PlayerHeroEntry& hero, const MerchantSlots& slots) {
    const HeroColorData* color = hero.color();
    if (!color)
        return;
    Json filled = ownSlots(hero);
    battle::BattleStats gain;
    // An item for a slot that the player has filled since goes to the inventory and adds nothing to the hero.
    for (const Ref<SpecialShopSlotValueObject>& slot : slots)
        if (fillsHeroSlot(hero, *slot)) {
            filled.set(std::to_string(slot->heroSlotId), 0);
            if (const auto* gear = slot->item ? slot->item->item()->as<GearItemDescription>() : nullptr)
                gain.add(gear->battleStatData);
        }
    battleStatSummary = BattleStatValueObjectProvider::fromBattleStats(gain);
    rankIncrease = offerPromotes(hero, slots) && color->next->color->id > color->color->id;
    const HeroColorData& shown = rankIncrease ? *color->next : *color;
    after = previewHero(hero, shown, rankIncrease ? Json::object() : filled);
    if (rankIncrease && shown.color->skillTierUnlock != 0)
        skill = DataStorage::skill().getByHeroAndTier(hero.id(), shown.color->skillTierUnlock);
    // The preview's record holds no runes, artifacts, skins or enchantments: measured against the hero's own
    // power, a veteran's gain would come out negative. The same record of the hero as it stands now leaves
    // only what the purchase changes.
    powerIncrease = after->getPower() - previewHero(hero, *color, ownSlots(hero))->getPower();
}

EquipShopPopup::EquipShopPopup(PlayerHeroEntry& hero)
    : AsyncPopupBase("dialog_equip_shop.rsx", nullptr, true, std::string(WINDOW_NAME)), _hero(&hero) {
    addRequiredAsset(BUNDLE_ASSET);
}

NavigateExecutor EquipShopPopup::getExecutor() {
    return [](const Navigation& navigation) {
        if (const auto* hero = navigation.required<PlayerHeroEntry*>("a hero whom the player owns"))
            openPopup<EquipShopPopup>(navigation.source, **hero);
    };
}

Ref<ResourcePanelValueObjectGroup> EquipShopPopup::resourcePanelList() {
    const Ref<ResourcePanelValueObjectGroup> panels =
        make<ResourcePanelValueObjectGroup>(GameModel::player());
    panels->require_starmoney(true);
    return panels;
}

void EquipShopPopup::onAssetLoaded() {
    _clip = setupClip<EquipShopPopupClip>("dialog_equip_shop");
    _clip->setTitle(translate("UI_POPUP_SPECIAL_SHOP_HEADER"));
    _clip->setTexts();
    _heroes = getMiniList();
    _selected = getSelectedIndex();
    _clip->button_promote->signal_click.add(this, &EquipShopPopup::buy);
    _clip->leftArrow->signal_click.add(this, [this] { step(-1); });
    _clip->rightArrow->signal_click.add(this, [this] { step(1); });
    showHero(*_hero);
}

std::vector<Ref<PlayerHeroEntry>> EquipShopPopup::getMiniList() const {
    Player& player = GameModel::player();
    std::vector<Ref<PlayerHeroListValueObject>> entries;
    for (const HeroDescription* hero : DataStorage::hero().getPlayableHeroes())
        if (PlayerHeroEntry* owned = player.heroes->getById(hero->id);
            owned && core().merchant->utils->slotsAvailable(*owned))
            entries.push_back(make<PlayerHeroListValueObject>(hero, player));
    std::ranges::stable_sort(entries, [](const auto& a, const auto& b) {
        return PlayerHeroListValueObject::sort(a.get(), b.get());
    });
    std::vector<Ref<PlayerHeroEntry>> heroes;
    for (const Ref<PlayerHeroListValueObject>& entry : entries) {
        heroes.emplace_back(entry->playerEntry());
        entry->dispose();
    }
    return heroes;
}

int EquipShopPopup::getSelectedIndex() const {
    const auto found = std::ranges::find(_heroes, _hero);
    return found == _heroes.end() ? -1 : static_cast<int>(found - _heroes.begin());
}

void EquipShopPopup::showHero(PlayerHeroEntry& hero) {
    _hero = &hero;
    const Ref<HeroInventoryProxy> view = make<HeroInventoryProxy>(GameModel::player(), hero);
    _offer = core().merchant->utils->getSlots(view->inventory()).value_or(MerchantSlots());
    _clip->show(hero, view->inventory(), _offer, MerchantOfferPreview(hero, _offer));
    view->dispose();
    _clip->leftArrow->graphics()->setVisible(_selected > 0);
    _clip->rightArrow->graphics()->setVisible(_selected >= 0 && _selected < int(_heroes.size()) - 1);
}

void EquipShopPopup::step(int by) {
    _selected = std::clamp(_selected + by, 0, int(_heroes.size()) - 1);
    showHero(*_heroes[_selected]);
}

void EquipShopPopup::buy() {
    // Two taps can land before the purchase leaves and locks the screen; a second one would pay again.
    if (_offer.empty() || (_purchase && !_purchase->isAnswered()))
        return;
    _purchase = core().merchant->service->equipHero(_hero->id(), _offer);
    _purchase->signal_complete.addOnce(this, [this](CommandMerchantEquipHero& done) {
        if (done.heroId == _hero->id())
            close();
    });
}

void EquipShopPopup::close() {
    const Ref<PlayerHeroEntry> shown = _hero;
    AsyncPopupBase::close();
    signal_closedOn.dispatch(*shown);
}

void EquipShopPopup::dispose() {
    signal_closedOn.clear();
    AsyncPopupBase::dispose();
}

namespace {

class SpecialShopPopup : public AssetPopup<EquipShopPopupClip, SpecialShopPopupMediator> {
public:
    explicit SpecialShopPopup(SpecialShopPopupMediator* owner)
        : AssetPopup(owner, "dialog_equip_shop.rsx", "dialog_special_shop",
                     concat("special_shop:", owner->merchant().id)) {
        addRequiredAsset(BUNDLE_ASSET);
    }

private:
    void build() override {
        clip->setTitle(translate("UI_POPUP_SPECIAL_SHOP_HEADER"));
        clip->setTexts();
        PlayerHeroEntry& hero = mediator->hero();
        const Ref<HeroInventoryProxy> view = make<HeroInventoryProxy>(GameModel::player(), hero);
        clip->show(hero, view->inventory(), mediator->merchant().slots(), mediator->preview());
        view->dispose();
        clip->button_promote->signal_click.add(mediator.get(), &SpecialShopPopupMediator::action_promote);
        GameTimer::instance().oneSecTimer.add(this, &SpecialShopPopup::showTimeLeft);
        showTimeLeft();
    }

    void showTimeLeft() {
        clip->tf_time_left->setText(Translate::translateArgs(
            "UI_POPUP_SPECIAL_SHOP_TIME_LEFT", TimeFormatter::toMS2(mediator->merchant().timeLeft())));
    }

    void dispose() override {
        GameTimer::instance().oneSecTimer.removeAll(this);
        AssetPopup::dispose();
    }
};

} // namespace

SpecialShopPopupMediator::SpecialShopPopupMediator(SpecialShopMerchant& merchant)
    : _merchant(&merchant),
      _hero(player.heroes->getById(merchant.heroId)),
      _preview(*_hero, merchant.slots()) {
    _merchant->signal_expire.add(this, [this] { close(); });
}

void SpecialShopPopupMediator::openAvailable(const PopupStashEventParams& source) {
    if (SpecialShopMerchant* merchant = GameModel::player().specialShop->model->getAvailableMerchant())
        make<SpecialShopPopupMediator>(*merchant)->open(source);
}

Ref<PopupBase> SpecialShopPopupMediator::createPopup() {
    return make<SpecialShopPopup>(this);
}

Ref<ResourcePanelValueObjectGroup> SpecialShopPopupMediator::resourcePanelList() {
    return resourcePanels({Panel::Starmoney});
}

void SpecialShopPopupMediator::action_promote() {
    // Two taps can land before the purchase leaves and locks the screen; a second one would be refused.
    if (_purchase && !_purchase->isAnswered())
        return;
    _purchase = core().commandManager->shop->specialShopBuy(*_merchant);
    _purchase->signal_complete.addOnce(this, [this] { close(); });
}

void SpecialShopPopupMediator::dispose() {
    _merchant->signal_expire.removeAll(this);
    PopupMediator::dispose();
}

namespace {

class SpecialShopWelcomePopupClip : public PopupClipBase {
public:
    Child<ClipButtonLabeled> button_promote{this, "button_promote"};
    Child<ClipLabel> tf_label_desc{this, "tf_label_desc"};
    Child<GuiClipContainer> vendor_container{this, "vendor_container"};
};

} // namespace

SpecialShopWelcomePopup::SpecialShopWelcomePopup()
    : AsyncClipBasedPopup(nullptr, AssetStorage::rsx().asset_bundle(), std::string("special_shop_welcome")) {}

void MerchantVisitController::init() {
    const SpecialShopModel& model = *GameModel::player().specialShop->model;
    model.signal_arrived.add(this, [&model] {
        if (model.getAvailableMerchant())
            make<SpecialShopWelcomePopup>()->openDelayed();
    });
}

void SpecialShopWelcomePopup::onAssetLoaded() {
    auto clip = popupTheme().create<SpecialShopWelcomePopupClip>("dialog_special_shop_welcome");
    addChild(clip->graphics());
    // The merchant's own name on the ribbon, as over her offer, so that the two windows read as one visit.
    clip->setTitle(translate("UI_POPUP_SPECIAL_SHOP_HEADER"));
    clip->tf_label_desc->setText(translate("UI_POPUP_SPECIAL_SHOP_WELCOME"));
    clip->button_promote->initialize(translate("UI_POPUP_SPECIAL_SHOP_WELCOME_BUTTON"),
                                     {this, [this] {
                                          close();
                                          SpecialShopPopupMediator::openAvailable(stashClick("open"));
                                      }});
    clip->vendor_container->container()->addChild(asset()->create<ClipSprite>("vendor_girl")->graphics());
}

} // namespace velmora
