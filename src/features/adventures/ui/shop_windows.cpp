/*
 * Runs an adventure's two shop windows: the regular one, with tiles and perhaps a featured hero,
 * and the special one, whose tiles carry the adventure's own captions. An executor works out the
 * adventure and the shop from the request. After loading, the window fills its tab, starts the
 * animations of purchases and fits a shared frame to the screen. Slots announce their changes by
 * signal, and the hero's buy panel also listens to the player's spending and rewards. On a resize
 * the parts are placed again from their stored layout, so the shifts do not add up.
 */
#include "features/adventures/ui/shop_windows.h"

#include "base/game_timer.h"
#include "base/strings.h"
#include "controls/layout.h"
#include "features/adventures/model/adventures_manager.h"
#include "features/adventures/ui/adventure_clips.h"
#include "features/battles/ui/scene/hero_preview.h"
#include "features/billing/model/bundle_hero_reward.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/ui/description_popups.h"
#include "features/shops/model/shop_data.h"
#include "features/shops/model/shop_manager.h"
#include "features/shops/model/shop_service.h"
#include "features/shops/ui/shop_grid.h"
#include "features/skins/model/skin_description.h"
#include "game/assets/popup_theme.h"
#include "game/config/settings.h"
#include "game/core/game_core.h"
#include "game/offers/offer_manager.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/game_view.h"
#include "game/ui/images/clip_images.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/popups/popup_executor.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/resources/popup_resource_list.h"
#include "game/ui/resources/resource_panel_model.h"
#include "game/ui/resources/reward_animations.h"
#include "game/ui/tiles/cost_button.h"

namespace velmora {

namespace {

constexpr double PANEL_TOP = 10;
/// Clear of the close button.
constexpr double PANEL_RIGHT = 100;
constexpr double HERO_SCALE = 0.8;
// The prefix of a local setting, completed by the hero's id, as in show_presentation_hero_12 for
// hero 12. It holds the time of the presentation, and a missing value reads as 0, which means not
// yet seen.
constexpr const char* SHOW_PRESENTATION_HERO = "show_presentation_hero_";

bool isSlotType(const ShopSlotValueObject& slot, std::string_view type) {
    return slot.slotType == type;
}

bool hasActiveAction(const AdventureModel& model) {
    for (const Ref<AdventureAction>& action : model.actions())
        if (action->state() == AdventureActionState::ACTIVE)
            return true;
    return false;
}

/// The shop's currencies, with their "+" while the adventure has something to do; then, if asked, every item
/// that the shop sells, once.
void setShopPanel(const AdventureModel& model, const std::string& shop, bool withGoods,
                  const PopupStashEventParams& source) {
    const auto group = make<ResourcePanelValueObjectGroup>(GameModel::player());
    // What is in the panel already. It keeps out a good that is also one of the currencies, and an
    // item sold in several slots.
    std::vector<const InventoryItemDescription*> shown;
    if (const ShopDescription* desc = core().shop->lib.getShopByType(shop))
        for (const ShopCurrencyData& currency : desc->getCurrencyData()) {
            group->require_item(currency.item, hasActiveAction(model));
            shown.push_back(currency.item);
        }
    // Without goods, or for a shop that the model does not have, this is null and the panel shows
    // the currencies alone.
    if (const ShopModel* goods = withGoods ? core().shop->model->getShopByType(shop) : nullptr)
        for (const Ref<ShopSlotValueObject>& slot : goods->getSlots())
            // A fragment has no counter of its own in the panel.
            if (slot->item && !slot->item->isFragment() && !contains(shown, slot->item->item())) {
                group->require_item(slot->item->item(), true);
                shown.push_back(slot->item->item());
            }
    // The panel belongs to the popup manager and is shared between windows, so each shop fills it
    // when it is activated rather than once on loading.
    PopupResourcePanelMediator& panel = GamePopupManager::instance().resourcePanel();
    panel.setResourcePanelList(group, source);
    panel.panel()->setTopOffset(PANEL_TOP);
    panel.panel()->setRightOffset(PANEL_RIGHT);
}

} // namespace

/// What both shops' windows have round their goods: a header band with the title and prompt, and decorations
/// at the corners and edges of the screen.
class AdventureShopFrameClip : public PopupClipBase {
public:
    OptionalChild<ClipLabel> tf_promt{this, "tf_promt", make<ClipLabel>(true)};
    OptionalChild<ClipSprite> decorTopLeft{this, "decorTopLeft"};
    OptionalChild<ClipSprite> decorTop{this, "decorTop"};
    OptionalChild<ClipSprite> decorTopRight{this, "decorTopRight"};
    OptionalChild<ClipSprite> decorBottomLeft{this, "decorBottomLeft"};
    OptionalChild<ClipSprite> decorBottom{this, "decorBottom"};
    OptionalChild<ClipSprite> decorBottomRight{this, "decorBottomRight"};
    OptionalChild<ClipTiledImage> header_bg{this, "header_bg"};
    Child<ClipLabel> title{this, "title", make<ClipLabel>(true)};
    // This layout and the next are built from the labels, which must therefore be declared above
    // them: members are initialised in the order of their declaration.
    Child<ClipLayout> title_layout{this, "title_layout", ClipLayout::horizontalMiddleCentered(0, title)};
    Child<ClipLayout> text_layout{this, "text_layout", ClipLayout::horizontalMiddleCentered(0, tf_promt)};

    /// Pins the decorations to the screen's edges, where they take no touches, and stretches the header band
    /// up to the screen's top; its texts and the close button go up with it. Again after each resize, from
    /// the places of the layout.
    void placeFrame() {
        const FullScreenPopupParams screen;
        const auto move = [this](DisplayObject* part, double dx, double dy) { layout.moveBy(*part, dx, dy); };
        struct Edge {
            OptionalChild<ClipSprite>& sprite;
            bool right;
            bool bottom;
        };
        for (const Edge& edge : {Edge{decorTopLeft, false, false}, Edge{decorTop, false, false},
                                 Edge{decorTopRight, true, false}, Edge{decorBottomLeft, false, true},
                                 Edge{decorBottom, false, true}, Edge{decorBottomRight, true, true}}) {
            if (!edge.sprite)
                continue;
            DisplayObject* decor = edge.sprite->graphics();
            decor->setTouchable(false);
            // Decorations on the right go out by the right offset; the others keep their x from
            // the layout. Each goes up by the top offset or down by the bottom one. A window that
            // wants the left ones elsewhere has to move them after this call.
            move(decor, edge.right ? screen.rightOffset() : 0,
                 edge.bottom ? screen.bottomOffset() : -screen.topOffset());
        }
        if (header_bg) {
            // Its tile repeats along the screen's width but is stretched up, so that the band's foot is
            // drawn once.
            DisplayObject* band = header_bg->graphics();
            // A former call has stretched the band, so its own size is brought back before the
            // height is read. Otherwise each resize would scale from an already stretched height.
            layout.restore(*band);
            const double height = band->height();
            band->setPosition(screen.left(), screen.top());
            band->setWidth(screen.localAppWidth);
            // Makes the band taller by the top offset less the interface offset. With offsets of
            // 40 and 10 and a band 120 high, the scale is (40 - 10 + 120) / 120 = 1.25, which
            // makes it 150 high.
            band->setScaleY((screen.topOffset() - screen.uiOffsetY + height) / height);
        }
        for (DisplayObject* header :
             std::initializer_list<DisplayObject*>{title_layout.get(), text_layout.get()})
            move(header, 0, -screen.topOffset());
        // The close button goes by the interface offsets instead, and sideways too, so it does not
        // move in step with the texts.
        move(button_close->graphics(), screen.uiOffsetX, -screen.uiOffsetY);
    }

    LayoutPlaces layout;
};

/// The clickable figure of a hero, with an info button that glows until the hero was presented.
class HeroSpecialView : public ClipButton {
public:
    class InfoButton : public ClipButton {
    public:
        Child<ClipSprite> glow{this, "glow"};

        void setGlow(bool on) { glow->graphics()->setVisible(on); }
    };

    Child<GuiClipContainer> hero_position{this, "hero_position"};
    Child<InfoButton> info_button{this, "info_button"};
    Children<ClipSprite> star{this, "star"};

    // The figure is made on the first call and reused afterwards, so a changed slot loads another
    // hero into the same view. A skin id of 0 is passed when the slot names no skin.
    void showHero(const HeroDescription& hero, int skinId = 0) {
        if (!_figure) {
            _figure = make<HeroPreviewWithSpinner>();
            hero_position->container()->addChild(_figure);
        }
        _figure->loadHero(hero, skinId);
    }
    void setStarsCount(int count) {
        // Lights the stars from the first on: a count of 3 shows stars 0 to 2 and hides the rest.
        // A count of 0 hides them all.
        for (size_t n = 0; n < star.size(); ++n)
            star[n]->graphics()->setVisible(static_cast<int>(n) < count);
    }
    void dispose() override {
        // There is no figure if no hero was ever shown, as when the shop has no slot for one.
        if (_figure)
            _figure->dispose();
        ClipButton::dispose();
    }

private:
    Ref<HeroPreviewWithSpinner> _figure;
};

/// The buy panel of one slot: its price and buy button, or the mark of a bought slot.
class ShopSlot : public GuiClipNestedContainer {
public:
    OptionalChild<ClipLabel> tf_bought{this, "tf_bought"};
    Child<CostPanel> cost_panel{this, "cost_panel"};
    Child<ClipButtonLabeled> button_buy{this, "button_buy"};
    // Stacks the three parts, of which update() shows either the mark or the price and button. It
    // must stay below them, since it is built from them.
    Child<ClipLayout> layout{this, "layout",
                             ClipLayout::verticalMiddleCenter(4, tf_bought, cost_panel, button_buy)};

    void setNode(const Node& node) override {
        GuiClipNestedContainer::setNode(node);
        if (tf_bought) {
            tf_bought->setText(Translate::translate("UI_SHOP_SLOT_BOUGHT"));
            tf_bought->setVisible(false);
        }
        button_buy->initialize(Translate::translate("UI_SHOP_BUY"), {this, &ShopSlot::buy});
    }
    // Moves the subscriptions from the old slot to the new one; null just drops them, which is how
    // dispose() uses it. The listeners exist only while there is a slot, so the old ones are
    // removed only if one was set, and setting a slot again does not double them.
    void setSlot(Ref<ShopSlotValueObject> slot) {
        Player& player = GameModel::player();
        if (_slot) {
            _slot->updateSignal.removeAll(this);
            player.signal_spendCost.removeAll(this);
            player.signal_takeReward.removeAll(this);
        }
        _slot = std::move(slot);
        if (_slot) {
            _slot->updateSignal.add(this, &ShopSlot::update);
            // What the player spends or gets, as on a tile beside it, can make the price payable or not.
            player.signal_spendCost.add(this, [this](const ResourceListData&) { update(); });
            player.signal_takeReward.add(this, [this](const RewardData&) { update(); });
        }
        update();
    }
    void dispose() override {
        setSlot(nullptr);
        GuiClipNestedContainer::dispose();
    }

private:
    void update() {
        if (!_slot)
            return;
        const bool bought = _slot->bought;
        // Only a bought slot or a purchase under way disables the button. A price that the player
        // cannot pay is merely marked on the cost panel, and the tap still goes to the shop
        // service.
        button_buy->setEnabled(!bought && !_slot->buying);
        // Greyed only during the purchase; a bought slot hides the button altogether.
        RsxPopupTheme::setDisabledFilter(button_buy->graphics(), _slot->buying);
        // A hidden child leaves no gap in the layout.
        cost_panel->graphics()->setVisible(!bought);
        button_buy->graphics()->setVisible(!bought);
        if (tf_bought)
            tf_bought->setVisible(bought);
        // The panel has room for one price, so the first part of the cost is displayed, while the
        // check of what the player can spend takes the whole cost.
        if (const Ref<InventoryItem> price = _slot->cost.outputDisplayFirst()) {
            cost_panel->setCostData(price);
            cost_panel->showAffordable(GameModel::player().canSpend(_slot->cost));
        }
    }
    void buy() {
        if (_slot)
            core().shop->service->slotBuy(_slot);
    }

    Ref<ShopSlotValueObject> _slot;
};

/// A hero on sale: the figure and its buy panel.
class ShopSlotHero : public GuiClipNestedContainer {
public:
    Child<HeroSpecialView> hero_view{this, "hero_view"};
    Child<ShopSlot> shop_slot{this, "shop_slot"};

    // The slot goes to the buy panel as well, which keeps its own subscriptions. This class
    // listens only for the figure, so that a purchase also changes the hero's view.
    void setSlot(Ref<ShopSlotValueObject> slot) {
        if (_slot)
            _slot->updateSignal.removeAll(this);
        _slot = std::move(slot);
        shop_slot->setSlot(_slot);
        if (_slot)
            _slot->updateSignal.add(this, &ShopSlotHero::update);
        update();
    }
    // Drops the slot's signal first, then lets the buy panel drop its own, including those on the
    // player, who outlives the window.
    void dispose() override {
        if (_slot)
            _slot->updateSignal.removeAll(this);
        shop_slot->dispose();
        hero_view->dispose();
        GuiClipNestedContainer::dispose();
    }

protected:
    Ref<ShopSlotValueObject> _slot;

private:
    void update() {
        if (!_slot)
            return;
        // A bundle's hero comes with its stars and perhaps a skin; a plain hero as it is summoned.
        if (!_slot->reward.bundleHeroReward.empty()) {
            const BundleHeroReward& bundled = *_slot->reward.bundleHeroReward.front();
            // The first bundled hero is the one shown, even if the slot has more. A bundle takes
            // precedence over plain heroes in the same reward.
            hero_view->showHero(*bundled.hero, bundled.skin ? bundled.skin->id : 0);
            hero_view->setStarsCount(bundled.reward_star);
        } else if (!_slot->reward.heroes.empty())
            if (const auto* hero = _slot->reward.heroes.front().desc->as<HeroDescription>()) {
                hero_view->showHero(*hero);
                hero_view->setStarsCount(0);
            }
        // A bought hero is no longer clickable, and the info button that invites the click goes
        // with it.
        const bool bought = _slot->bought;
        hero_view->info_button->graphics()->setVisible(!bought);
        hero_view->setEnabled(!bought);
    }
};

/// The featured hero of an adventure's shop; its info glows until the player has seen the presentation.
class AdventureShopSlotHero : public ShopSlotHero {
public:
    void setNode(const Node& node) override {
        ShopSlotHero::setNode(node);
        hero_view->signal_click.add(this, &AdventureShopSlotHero::present);
        // Off until show() has found the hero and read whether the player saw him.
        hero_view->info_button->setGlow(false);
        hero_view->hero_position->graphics()->setScale(HERO_SCALE);
    }
    // Takes the first slot of the featured hero's type and ignores later ones. If the shop or such
    // a slot is missing, the card stays as it was, without a slot, and a click on it does nothing.
    void show(const std::string& shop) {
        const ShopModel* model = core().shop->model->getShopByType(shop);
        if (!model)
            return;
        for (const Ref<ShopSlotValueObject>& slot : model->getSlots())
            if (isSlotType(*slot, ShopSlotType::ADVENTURE_HERO)) {
                if (const HeroDescription* hero = heroOf(*slot))
                    hero_view->info_button->setGlow(
                        core().settings->local().get(concat(SHOW_PRESENTATION_HERO, hero->id), 0).asInt() ==
                        0);
                return setSlot(slot);
            }
    }
    void setStashSource(const PopupStashEventParams& source) { _source = source; }

private:
    // Looks at the slot's item, not at its reward. Null means that the item is missing or is no
    // hero; then the glow and the setting are left alone.
    static const HeroDescription* heroOf(const ShopSlotValueObject& slot) {
        return slot.item ? slot.item->item()->as<HeroDescription>() : nullptr;
    }
    void present() {
        if (!_slot)
            return;
        view().navigator->navigateTo(HeroPresentationPopup::WINDOW_NAME, _source, _slot);
        if (const HeroDescription* hero = heroOf(*_slot)) {
            // The setting is compared only with 0 in show(), so it is enough that the time is not
            // 0. The glow goes off here too, because show() is not run again when the presentation
            // closes.
            core().settings->local().setValue(concat(SHOW_PRESENTATION_HERO, hero->id), serverNow());
            hero_view->info_button->setGlow(false);
        }
    }

    PopupStashEventParams _source;
};

/// The adventure shop's list: only its ordinary slots, in tiles under the header.
class AdventureShopTabContent : public CommonShopTabContent {
public:
    /// With a height the list scrolls over it, its first row clear of the offset. The list runs on past the
    /// screen's foot by as much as its padding there, so that its last row stops at the foot.
    void setupLayout(double height = 0, double offset = 0) {
        // With a height of 700 and an offset of 100, the padding is 108 at the top and the foot,
        // the list is 808 high, and the slider is 600 high and 50 lower than in the clip.
        GameScrolledList& list = *list_clip->list;
        list.setLayout(Layout::tiledRows(14).padded({.top = offset + 8, .bottom = 8 + offset, .left = 10}));
        if (height != 0) {
            // Shifts the slider from where it stands now, so a second call would shift it again. A
            // resize must use fitHeight(), which sets absolute sizes and can be repeated.
            if (list_clip->slider)
                list_clip->slider->setY(list_clip->slider->y() + offset / 2);
            fitHeight(height, offset);
        }
        // Never scrolls sideways. Without a height the list is not fitted to the screen, and
        // vertical scrolling stays off as well.
        list.setScrollPolicy(ScrollPolicy::Off, height != 0 ? ScrollPolicy::On : ScrollPolicy::Off);
    }
    /// Down to the foot of a screen so high, which a resize changes.
    void fitHeight(double height, double offset) {
        // The extra offset + 8 equals the bottom padding of setupLayout(), so the two must change
        // together.
        list_clip->setHeight(height + offset + 8);
        if (list_clip->slider)
            list_clip->slider->setHeight(height - offset);
    }
};

class AdventureShopClip : public AdventureShopFrameClip {
public:
    Child<AdventureShopTabContent> shop_tab{this, "shop_tab"};
    OptionalChild<AdventureShopSlotHero> hero_slot{this, "hero_slot"};
    OptionalChild<ClipSprite> curtain_1{this, "curtain_1"};
    OptionalChild<ClipSprite> curtain_2{this, "curtain_2"};

    void setNode(const Node& node) override {
        // The curtains are decoration, so they take no touches from the goods and the hero.
        AdventureShopFrameClip::setNode(node);
        for (OptionalChild<ClipSprite>* curtain : {&curtain_1, &curtain_2})
            if (*curtain)
                (*curtain)->graphics()->setTouchable(false);
    }
};

AdventureShopPopup::AdventureShopPopup(AdventureId id, std::string shop)
    : AdventureWindow(&adventures().model->get(id)), _shop(std::move(shop)) {
    // No shop in the request means the first one of the adventure's description; with none there
    // either, the name stays empty. It must be settled here, as the clip, the title, the tab and
    // the resource panel all go by it.
    if (_shop.empty() && !_model->desc->shop.empty())
        _shop = _model->desc->shop.front();
    _showPreloader = true;
    setBgData({asset(), "adventure_back"});
    closeWhenTheRunEnds();
}

NavigateExecutor AdventureShopPopup::getExecutor() {
    return [](const Navigation& request) {
        // The data tells which shop is meant: an action names it through its description, a bare
        // id leaves the choice to the constructor, and a pair gives both. An action of another
        // kind opens nothing. Other data is refused.
        if (const auto* action = request.dataAs<Ref<AdventureAction>>()) {
            const auto* shop = dynamic_cast<const AdventureActionDescShop*>((*action)->desc);
            if (shop)
                openPopup<AdventureShopPopup>(request.source, (*action)->adventureId, shop->shopType);
        } else if (const auto* id = request.dataAs<AdventureId>()) {
            openPopup<AdventureShopPopup>(request.source, *id);
        } else if (const auto* pair = request.dataAs<std::pair<AdventureId, std::string>>()) {
            openPopup<AdventureShopPopup>(request.source, pair->first, pair->second);
        } else {
            request.refuse("its adventure, or the action of its shop");
        }
    };
}

NavigateExecutor AdventureShopPopup::getExecutorWithAdventureId(AdventureId id) {
    return [id](const Navigation& request) {
        // The slot is optional: if the data is of another type or null, the empty name makes the
        // constructor pick the adventure's first shop.
        const auto* slot = request.dataAs<Ref<ShopSlotValueObject>>();
        openPopup<AdventureShopPopup>(request.source, id, slot && *slot ? (*slot)->shopType : std::string());
    };
}

void AdventureShopPopup::onAssetLoaded() {
    // The clip's name ends with the shop's, so each shop has its own layout in the asset. That is
    // why the hero's card and the prompt are optional.
    _clip = setupClip<AdventureShopClip>(concat("dialog_adventure_shop", _shop));
    // Lets only ordinary slots into the tiles. The featured hero's slot has another type and goes
    // to the card below, so it does not appear twice.
    _clip->shop_tab->setShop(_shop, nullptr, [](const ShopSlotValueObject& slot) {
        return isSlotType(slot, ShopSlotType::DEFAULT);
    });
    const FullScreenPopupParams screen = takeFullScreen();
    _clip->title->setText(text(concat("_UI_SHOP_TITLE_", toUpper(_shop))));
    if (_clip->tf_promt)
        _clip->tf_promt->setText(text("_UI_SHOP_DESC"));
    // The tab is looked up at each call rather than captured, so the callback yields null while
    // there is no clip.
    _rewardAnimations = flyPurchases(*this, [this] { return _clip ? _clip->shop_tab.get() : nullptr; });
    place();
    _clip->shop_tab->setupLayout(screen.localAppHeight, HEADER_HEIGHT);
    if (_clip->hero_slot) {
        _clip->hero_slot->show(_shop);
        _clip->hero_slot->setStashSource(stashParams());
    }
}

void AdventureShopPopup::place() {
    AdventureShopClip& clip = *_clip;
    // Comes first, since it moves the decorations from their layout places; the left ones are then
    // put at the screen's edge.
    clip.placeFrame();
    // This shop's left decorations stand at the screen's very edge, and its goods go up with the header; so
    // does the hero's card beside them, whose top meets theirs on a taller screen too.
    const FullScreenPopupParams screen;
    for (const OptionalChild<ClipSprite>* left : {&clip.decorTopLeft, &clip.decorBottomLeft})
        if (*left)
            (*left)->graphics()->setX(screen.left());
    clip.layout.moveBy(*clip.shop_tab->graphics(), 0, -screen.topOffset());
    if (clip.hero_slot)
        clip.layout.moveBy(*clip.hero_slot->graphics(), 0, -screen.topOffset());
}

void AdventureShopPopup::onScreenResize() {
    AdventureWindow::onScreenResize();
    // A resize can arrive before the asset has loaded, when there is nothing to place;
    // onAssetLoaded() then places everything for the current screen.
    if (!_clip)
        return;
    place();
    _clip->shop_tab->fitHeight(FullScreenPopupParams().localAppHeight, HEADER_HEIGHT);
}

void AdventureShopPopup::onActivate() {
    // Only the currencies: the goods of this shop get no counters, unlike those of the special
    // shop.
    setShopPanel(*_model, _shop, false, stashParams());
}

void AdventureShopPopup::dispose() {
    if (_clip) {
        if (_clip->hero_slot)
            _clip->hero_slot->dispose();
        // Created along with the clip in onAssetLoaded(), so the check of the clip covers it too.
        // The hero's card is disposed of by hand because it listens to the slot and the player.
        _rewardAnimations->dispose();
        _clip->shop_tab->destroy();
    }
    AdventureWindow::dispose();
}

/// A tile of the special shop: the adventure's caption over the item, its price and buy button.
class AdventureSpecialShopItemRenderer : public ShopPopupItemRenderer {
public:
    explicit AdventureSpecialShopItemRenderer(std::string label)
        : ShopPopupItemRenderer("adventure_special_shop_tile"), _label(std::move(label)) {}

protected:
    void update() override {
        // The base class fills the tile first; the caption and the price's position set below
        // would otherwise be overwritten or measured on old content.
        ShopPopupItemRenderer::update();
        const ShopSlotValueObject& slot = *data();
        if (slot.item)
            _clip->tf_item_name->setText(Translate::translateArgs(
                concat("ADVENTURE_", _label, "_UI_", toUpper(slot.shopType), "_ITEM"),
                {std::to_string(slot.item->amount())}));
        // The price stands under the middle of the button.
        DisplayObject* button = _clip->button_buy->graphics();
        DisplayObject* price = _clip->cost_panel->graphics();
        // With the button at 20 and 100 wide, a price 40 wide goes to 20 + (100 - 40) / 2 = 50. It
        // is worked out on each update, as the price's width changes with its digits.
        price->setX(button->x() + (button->width() - price->width()) / 2);
    }

private:
    std::string _label;
};

class AdventureSpecialShopTabContent : public CommonShopTabContent {
public:
    // Chooses the tile class and passes it the adventure's label for the caption's key. The popup
    // calls this before setShop(), so that the first slots already get these tiles.
    void setup(const std::string& label) {
        list_clip->list->setItemRenderer<AdventureSpecialShopItemRenderer>(label);
    }
    void setupLayout() {
        list_clip->list->setLayout(Layout::tiledRows(14).padded({.top = 8, .bottom = 8, .left = 10}));
    }
};

class AdventureSpecialShopClip : public AdventureShopFrameClip {
public:
    Child<AdventureSpecialShopTabContent> shop_tab{this, "shop_tab"};
    Child<ClipLabel> tf_desc{this, "tf_desc"};
    OptionalChildren<ClipSprite> decoration{this, "decoration"};
};

AdventureSpecialShopPopup::AdventureSpecialShopPopup(Ref<AdventureAction> action)
    : AdventureWindow(&adventures().model->get(action->adventureId)), _action(std::move(action)) {
    // The base class has read the adventure's id before the action is moved into _action, so from
    // here on only the member may be used. An action that is not a shop's leaves the shop's name
    // empty.
    if (const auto* shop = dynamic_cast<const AdventureActionDescShop*>(_action->desc))
        _shop = shop->shopType;
    _showPreloader = true;
    setBgData({asset(), "special_shop_back"});
    closeWhenTheRunEnds();
}

NavigateExecutor AdventureSpecialShopPopup::getExecutor() {
    return popupExecutorOf<AdventureSpecialShopPopup, Ref<AdventureAction>>("the action of its shop");
}

void AdventureSpecialShopPopup::onAssetLoaded() {
    _clip = setupClip<AdventureSpecialShopClip>("dialog_adventure_special_shop");
    _clip->shop_tab->setup(_label);
    // No filter is passed, unlike in the regular shop, as this window has no separate card to take
    // a slot out of the tiles.
    _clip->shop_tab->setShop(_shop);
    takeFullScreen();
    // The start of two keys: for a shop named gold, _UI_GOLD_TITLE and _UI_GOLD_SHOP_DESC. The
    // prompt's key is the same for both kinds of shop.
    const std::string shopKey = concat("_UI_", toUpper(_shop));
    _clip->title->setText(text(shopKey + "_TITLE"));
    if (_clip->tf_promt)
        _clip->tf_promt->setText(text("_UI_SHOP_DESC"));
    _rewardAnimations = flyPurchases(*this, [this] { return _clip ? _clip->shop_tab.get() : nullptr; });
    AdventureSpecialShopClip& clip = *_clip;
    clip.placeFrame();
    clip.shop_tab->setupLayout();
    for (const Ref<ClipSprite>& sprite : clip.decoration)
        sprite->graphics()->setTouchable(false);
    clip.tf_desc->setText(text(shopKey + "_SHOP_DESC"));
}

void AdventureSpecialShopPopup::onScreenResize() {
    AdventureWindow::onScreenResize();
    if (!_clip)
        return;
    // The frame is the only part that depends on the screen; the list was given no height and
    // needs no new fitting.
    _clip->placeFrame();
}

void AdventureSpecialShopPopup::onActivate() {
    // Adds a counter for each kind of item sold here, apart from fragments, so the player sees how
    // many he has.
    setShopPanel(*_model, _shop, true, stashParams());
}

void AdventureSpecialShopPopup::dispose() {
    if (_clip) {
        _rewardAnimations->dispose();
        _clip->shop_tab->destroy();
    }
    AdventureWindow::dispose();
}

} // namespace velmora
