/*
 * Builds the artifact chest's windows from their art: the chest itself with its panel of drops,
 * the reward of an opening, the reward of a new level and the list of a hundred openings. The
 * createPopup methods at the end join each window to its mediator, so the mediators' own source
 * needs none of these classes. A window reads what it shows from its mediator and sends clicks
 * back to it; the chest's window also redraws on its mediator's signals. The chest and its panel
 * use the same kind of tile, and a timer in each changes the artifact pictures until it is
 * stopped.
 */
#include "features/artifacts/model/artifact_description.h"
#include "features/chests/ui/artifact_chest_mediators.h"
#include "features/chests/ui/artifact_chest_tooltip.h"
#include "features/chests/ui/chest_clips.h"
#include "features/chests/ui/reward_items_popup.h"
#include "features/inventory/model/reward_lists.h"
#include "game/assets/atlas_storages.h"
#include "game/data/data_storage.h"
#include "game/data/item_description.h"
#include "game/offers/hooks.h"
#include "game/offers/player_offers.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/resources/popup_resource_list.h"
#include "game/ui/tiles/cost_button.h"
#include "game/ui/tiles/item_icon.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/tooltips/tooltip.h"
#include "game/ui/widgets/clip_progress_bar.h"

#include "display/tween.h"

namespace velmora {

using Translate::translate;

namespace {

// The artifact tiles first change 1.5 seconds after a start and then every 3 seconds: at 1.5, 4.5,
// 7.5 and so on.
constexpr int IMAGE_TIMER_FIRST_MS = 1500;
constexpr int IMAGE_TIMER_PERIOD_MS = 3000;
// The tiles change in a wave: the first at once, the second after 0.08 seconds, the third after
// 0.16.
constexpr double IMAGE_STAGGER_SECONDS = 0.08;

std::string chestLevelText(int level) {
    return concat(translate("UI_DIALOG_ARTIFACT_CHEST_LEVEL"), " ", level);
}

/// The chest's level and how far it is to the next.
class ArtifactChestProgressBarClip : public ClipProgressBar {
public:
    Child<ClipLabel> tf_progress_value{this, "tf_progress_value"};
    Child<ClipLabel> tf_level{this, "tf_level"};

    void setNode(const Node& node) override {
        ClipProgressBar::setNode(node);
        TooltipHelper::setTooltip(graphics(),
                                  TooltipVO::text(translate("UI_DIALOG_ARTIFACT_CHEST_LEVEL_TOOLTIP")));
    }

    /// The last level has nothing to count towards: the bar shows full and without numbers.
    void show(const ArtifactChestProgress& progress, int experience) {
        // The bar counts from the start of the level, not from zero. With this level at 100, the
        // next at 250 and an experience of 160, it reads 60/150. At the last level both ends are
        // equal and the span is 0.
        const int span = progress.artifactChestNextLevelExp - progress.artifactChestLevelExp;
        // Settled before setRange, because updateFillWidth chooses the text by this flag.
        _full = span <= 0;
        setRange(0, span, experience - progress.artifactChestLevelExp);
        tf_level->setText(toText(progress.level));
    }

protected:
    void updateFillWidth() override {
        ClipProgressBar::updateFillWidth();
        // Rounded half up, so that a fractional value still reads as a whole number.
        tf_progress_value->setText(_full ? "" : concat(roundHalfUp(value()), "/", maxValue()));
    }

private:
    bool _full = false;
};

/// One possible drop: its picture, a lock and level while the chest is too low, and its multiplier.
class ArtifactChestRewardRenderer : public GuiClipNestedContainer {
public:
    Child<InventoryItemIcon> item_icon{this, "item_icon"};
    Child<ClipSprite> lock{this, "lock"};
    Child<ClipLabel> tf_level{this, "tf_level"};
    Child<GuiClipLayoutContainer> icon_multiplier_container{this, "icon_multiplier_container"};

    void dispose() override {
        // The tooltip was set on the tile's display object through the helper, so it is taken off
        // before the container is disposed of.
        TooltipHelper::removeTooltip(graphics());
        GuiClipNestedContainer::dispose();
    }

    /// Null shows nothing.
    void setData(const ArtifactChestDropItem* drop, int chestLevel) {
        graphics()->setVisible(drop != nullptr);
        const Ref<InventoryItem> item = drop ? drop->outputDisplayFirst() : nullptr;
        // Worked out for null as well: a tile that showed an artifact and is now given nothing
        // must stop changing its picture.
        _isArtifact = item && item->item()->type == InventoryItemType::ARTIFACT;
        if (!item)
            return;
        item_icon->setEnabled(false);
        // A drop is open from its own level on: one of level 5 is locked at chest level 4 and open
        // at 5. The chest's short list leaves locked drops out, so the lock matters in the panel
        // of all drops.
        const bool locked = drop->level > chestLevel;
        item_icon->applyFilterDisabled(locked);
        lock->graphics()->setVisible(locked);
        tf_level->graphics()->setVisible(locked);
        tf_level->setText(toText(drop->level));
        showMultiplier(drop->multiplier);
        TooltipHelper::setTooltip(graphics(), TooltipVO::of<ArtifactChestRewardInfoTooltip>(*drop));
        // An artifact tile takes a random artifact in place of the drop's own item, and
        // changeImage later swaps it for others.
        if (_isArtifact)
            showRandomArtifact();
        else
            item_icon->setItem(*item);
    }

    /// A tile of an artifact shows another artifact after the delay.
    void changeImage(double delay) {
        if (!_isArtifact)
            return;
        // Fades the picture to a tenth in 0.1 seconds, swaps it while it is faint and fades it
        // back in. The way back starts when the first fade ends, so the change of picture is
        // hardly seen.
        DisplayObject* picture = item_icon->image_item->graphics();
        tween(picture, 0.1)->delay(delay)->fadeTo(0.1)->onComplete(this, [this, picture] {
            showRandomArtifact();
            tween(picture, 0.1)->fadeTo(1);
        });
    }

private:
    // The box is emptied first, because a tile is filled again as the chest grows and the badges
    // would pile up. A multiplier of 1 or less has no badge; one of 5 takes the texture "icon_x5".
    void showMultiplier(int multiplier) {
        LayoutGroup& box = *icon_multiplier_container->layoutGroup();
        box.removeChildren();
        if (multiplier <= 1)
            return;
        auto badge = make<Image>(popupTheme().getTexture(concat("icon_x", multiplier)));
        const double width = box.width();
        // Fits the badge to the box: a box 20 wide and a badge 40 wide give a scale of 0.5. The
        // lower bound of 1 keeps a badge without width from dividing by zero.
        badge->setScale(width / std::max(1.0, badge->width()));
        box.addChild(badge);
    }

    // When the storage gives no artifact the tile keeps the picture it had. The frame is set after
    // the item, so the fragment border has the last word over the frame that the item may bring.
    void showRandomArtifact() {
        if (const ArtifactDescription* artifact = DataStorage::artifact().getRandomArtifactDescription()) {
            item_icon->setItemDescription(*artifact);
            item_icon->image_frame->image()->setTexture(popupTheme().getTexture("border_fragment_artifact"));
        }
    }

    bool _isArtifact = false;
};

using DropTiles = std::vector<Ref<ArtifactChestRewardRenderer>>;

/// Every so often the artifact tiles show other artifacts, one after another.
class ArtifactImageTimer {
public:
    // Keeps the tiles by reference, not as a copy, so the list must stay alive until the timer is
    // stopped. Both users pass the slots of their own clip. A new start replaces the tick of the
    // one before.
    void start(Object* owner, const DropTiles& tiles) {
        _tick = [&tiles] {
            double delay = 0;
            for (const Ref<ArtifactChestRewardRenderer>& tile : tiles) {
                tile->changeImage(delay);
                // The delay grows for tiles without an artifact too, so the moment of a change
                // depends on the tile's place in the list.
                delay += IMAGE_STAGGER_SECONDS;
            }
        };
        _timer.start(IMAGE_TIMER_FIRST_MS, {owner, [this, owner] {
                                                _tick();
                                                // The same timer serves both phases: the first shot
                                                // turns it into a repeating one, so a single stop
                                                // ends either.
                                                _timer.startRepeating(IMAGE_TIMER_PERIOD_MS,
                                                                      {owner, [this] { _tick(); }});
                                            }});
    }
    void stop() { _timer.stop(); }

private:
    Timer _timer;
    std::function<void()> _tick;
};

class ArtifactChestInfoContentClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_drop_pack1{this, "tf_drop_pack1"};
    Child<ClipLabel> tf_drop_pack2{this, "tf_drop_pack2"};
    Child<ClipLabel> tf_drop_pack3{this, "tf_drop_pack3"};
    Children<ArtifactChestRewardRenderer> slot{this, "slot"};
};

/// Every drop of the chest, with the level from which it comes.
class ArtifactChestInfoClip : public GuiClipNestedContainer {
public:
    Child<ClipSprite> bg{this, "bg"};
    Child<ArtifactChestInfoContentClip> content{this, "content"};
    Child<ClipLabel> tf_level{this, "tf_level"};
    Child<ClipLabel> header_tf{this, "header_tf"};
    Child<ClipButton> button_close{this, "button_close"};

    void setNode(const Node&) override {
        content->tf_drop_pack1->setText(translate("UI_DIALOG_ARTIFACT_CHEST_DROP_PACK1"));
        content->tf_drop_pack2->setText(translate("UI_DIALOG_ARTIFACT_CHEST_DROP_PACK2"));
        content->tf_drop_pack3->setText(translate("UI_DIALOG_ARTIFACT_CHEST_DROP_PACK3"));
        header_tf->setText(translate("UI_DIALOG_ARTIFACT_CHEST_LEVEL_LABEL"));
        button_close->signal_click.add(this, &ArtifactChestInfoClip::hide);
    }

    // Fills the slots anew at each opening of the panel, since the chest's level may have risen in
    // between. Slots past the end of the drops get null and disappear; drops past the last slot
    // are not shown.
    void show(const std::vector<ArtifactChestDropItem>& drops, int chestLevel) {
        graphics()->setVisible(true);
        GamePopupManager::instance().resourcePanel().dim(SHADE);
        tf_level->setText(toText(chestLevel));
        for (size_t i = 0; i < content->slot.size(); ++i)
            content->slot[i]->setData(i < drops.size() ? &drops[i] : nullptr, chestLevel);
        _images.start(this, content->slot);
    }

    void hide() {
        // The resource panel is lit again only when this panel was showing. The chest's window
        // also calls this while it is disposed of, often without the panel having been opened, and
        // must not touch the shade then.
        if (graphics()->visible())
            GamePopupManager::instance().resourcePanel().dim(0);
        graphics()->setVisible(false);
        _images.stop();
    }

private:
    /// As dark as the panel's dimmer in the art, which the window's resource panels stand above.
    static constexpr double SHADE = 0.6;

    ArtifactImageTimer _images;
};

class ArtifactChestPopupClip : public PopupClipBase {
public:
    Child<ClipSprite> chest_bg{this, "chest_bg"};
    Child<ClipLabel> header_tf{this, "header_tf"};
    OptionalChild<GuiAnimation> anim_idle{this, "anim_idle"};
    Child<ClipLabel> tf_level{this, "tf_level"};
    Child<ArtifactChestProgressBarClip> progressbar{this, "progressbar"};
    Child<ClipLabel> tf_drop{this, "tf_drop"};
    Child<ClipLabel> tf_drop_pack1{this, "tf_drop_pack1"};
    Child<ClipLabel> tf_drop_pack2{this, "tf_drop_pack2"};
    Child<ClipLabel> tf_drop_pack3{this, "tf_drop_pack3"};
    // Stands before slot_layout, which takes it as an argument: members are built in the order of
    // their declaration. The same holds for the captions and buttons, the three price groups made
    // of them, and the row that holds the groups.
    Children<ArtifactChestRewardRenderer> slot{this, "slot"};
    /// The level's drops, fewer than the slots, in the middle of their panel.
    Child<ClipLayout> slot_layout{this, "slot_layout", ClipLayout::horizontalCentered(6, slot)};
    // The first two buttons take keys and share one place in the row, where updateKeys shows one
    // of them. The other two take gems and can show a crossed-out price.
    Child<CostButton> cost_button_single{this, "cost_button_single"};
    Child<CostButton> cost_button_pack_key{this, "cost_button_pack_key"};
    Child<CostButtonWithSale> cost_button_pack{this, "cost_button_pack"};
    Child<CostButtonWithSale> cost_button_pack100{this, "cost_button_pack100"};
    Child<ClipLabel> tf_open_single{this, "tf_open_single"};
    Child<ClipLabel> tf_open_pack_key{this, "tf_open_pack_key"};
    Child<ClipLabel> tf_open_pack{this, "tf_open_pack"};
    Child<ClipLabel> tf_open_pack100{this, "tf_open_pack100"};
    // Each price with its caption, and the row of them, which closes up when the hundred is not offered.
    Child<ClipLayout> price_single{
        this, "price_single",
        ClipLayout::none(tf_open_single, tf_open_pack_key, cost_button_single, cost_button_pack_key)};
    Child<ClipLayout> price_pack{this, "price_pack", ClipLayout::none(tf_open_pack, cost_button_pack)};
    Child<ClipLayout> price_pack100{this, "price_pack100",
                                    ClipLayout::none(tf_open_pack100, cost_button_pack100)};
    Child<ClipLayout> layout_prices{
        this, "layout_prices", ClipLayout::horizontalCentered(14, price_single, price_pack, price_pack100)};
    Child<ClipButtonLabeled> info_button{this, "info_button"};
    Child<ArtifactChestInfoClip> chest_info{this, "chest_info"};
};

// The chest's main window. It is built once and then refreshed in parts: experience renews the bar
// and the drops, spent gems the offer of a hundred, keys the choice of key button, and the
// player's offers the prices.
class ArtifactChestPopup : public AssetPopup<ArtifactChestPopupClip, ArtifactChestPopupMediator>,
                           public ITutorialNodePresenter {
public:
    explicit ArtifactChestPopup(ArtifactChestPopupMediator* owner)
        : AssetPopup(owner, "dialog_artifact_chest.rsx", "artifact_chest_popup", "artifact_chest") {}

    TutorialNode tutorialNode() const override { return TutorialNodes::ARTIFACT_CHEST; }
    /// The chest's new level, its rewards and the others opened here stand on its vault, not on the town.
    Texture* backdrop() const override { return backdropFrom(asset(), "artifact_chest_back_picture"); }
    /// Once built: its vault is opaque, and every resize covers the screen with it again at once.
    bool hidesStage() const override { return clip && drawsAsItIs(*this, *clip->chest_bg->graphics()); }

private:
    void build() override {
        // The panel belongs to the same clip, so it has to be hidden before the window is seen.
        // Its own hide is not used, since there is no shade to lift or timer to stop yet.
        clip->chest_info->graphics()->setVisible(false);
        placeOnScreen();
        setTexts();
        bindButtons();
        showMiniDrops();
        _images.start(this, clip->slot);

        // The signals tell of later changes, so the three updates are also called once below to
        // show the state at opening.
        mediator->signal_chestExperienceChange.add(this, &ArtifactChestPopup::onExperience);
        mediator->signal_starmoneySpent.add(this, &ArtifactChestPopup::updateX100);
        mediator->signal_artifactChestKeysUpdate.add(this, &ArtifactChestPopup::updateKeys);
        updateProgress();
        updateX100();
        updateKeys();
        decorateForOffers();
    }

    void placeOnScreen() override {
        const FullScreenPopupParams screen = takeFullScreen();
        clip->button_close->graphics()->setPosition(screen.closeButtonPosition());
        // The drop panel's background is stretched along with the chest's even while it is hidden,
        // so that it already fits the screen when the panel opens.
        for (DisplayObject* cover : {clip->chest_bg->graphics(), clip->chest_info->bg->graphics()})
            screen.cover(*cover);
    }

    /// Offers may dress the chest and the gem packs while they run.
    void decorateForOffers() {
        // Paired with the unregistering in dispose.
        offerHooks().registerArtifactChestPopupClip(this);
        PlayerSpecialOfferHooks& hooks = offerHooks();
        Sprite* around = clip->graphics()->asSprite();
        // The idle animation is optional in the art; without it the chest gets no place for an
        // offer's decoration, while the two gem packs still get theirs.
        if (clip->anim_idle)
            SpecialOfferViewSlot::attachTo(clip->anim_idle->graphics(), hooks.artifactChest, around, around);
        SpecialOfferViewSlot::attachTo(clip->cost_button_pack->graphics(), hooks.artifactChestOpenPack,
                                       around, around);
        SpecialOfferViewSlot::attachTo(clip->cost_button_pack100->graphics(), hooks.artifactChestOpenX100,
                                       around, around);
    }

    /// While a sale makes the gems' price cheaper, the regular price stands beside it, crossed out.
    static void showSalePrice(CostButtonWithSale& button, const ResourceListData& charged,
                              const std::optional<ResourceListData>& regular) {
        showFirstCost(button, charged);
        // Compared in serialized form, so a difference in any resource or amount counts as a sale.
        // With 900 charged against a regular 1000, the 1000 is shown as the old price. Equal
        // prices, or a rule without a regular one, pass null, which takes the place of an old
        // price set earlier.
        const bool sale = regular && regular->serialize() != charged.serialize();
        const Ref<InventoryItem> old = sale ? regular->outputDisplayFirst() : nullptr;
        button.setOldCost(old.get());
    }

    void setTexts() {
        clip->header_tf->setText(translate("UI_DIALOG_ARTIFACT_CHEST"));
        clip->tf_open_single->setText(translate("UI_DIALOG_ARTIFACT_CHEST_OPEN_SINGLE"));
        clip->tf_open_pack_key->setText(translate("UI_DIALOG_ARTIFACT_CHEST_OPEN_PACK"));
        clip->tf_open_pack->setText(translate("UI_DIALOG_ARTIFACT_CHEST_OPEN_PACK"));
        clip->tf_open_pack100->setText(translate("UI_DIALOG_ARTIFACT_CHEST_OPEN_PACK100"));
        clip->tf_drop->setText(translate("UI_DIALOG_ARTIFACT_CHEST_DROP"));
        clip->tf_drop_pack1->setText(translate("UI_DIALOG_ARTIFACT_CHEST_DROP_EVOLUTION"));
        clip->tf_drop_pack2->setText(translate("UI_DIALOG_ARTIFACT_CHEST_DROP_EXPERIENCE"));
        clip->tf_drop_pack3->setText(translate("UI_DIALOG_ARTIFACT_CHEST_DROP_DESC"));
    }

    /// The prices as they stand: a sale that ends while the window is open takes its price with it.
    void showPrices() {
        // The key prices are shown plainly; only the gem prices are set against the regular ones
        // of the rule.
        showFirstCost(*clip->cost_button_single, mediator->openCostX1());
        showFirstCost(*clip->cost_button_pack_key, mediator->openCostX10Free());
        showSalePrice(*clip->cost_button_pack, mediator->openCostX10(), mediator->rule().openCostX10);
        showSalePrice(*clip->cost_button_pack100, mediator->openCostX100(), mediator->rule().openCostX100);
    }

    void bindButtons() {
        showPrices();
        // The offers belong to the player and live on after the window, so dispose removes this
        // subscription itself.
        GameModel::player().specialOffer->signal_updated.add(this, &ArtifactChestPopup::showPrices);
        // Makes a click handler for one button. `free` means paid with keys: the single opening
        // and the key pack pass true, the packs of 10 and 100 for gems pass false.
        const auto opens = [this](int amount, bool free) {
            return [this, amount, free] { mediator->action_open(amount, free); };
        };
        clip->cost_button_single->signal_click.add(this, opens(1, true));
        clip->cost_button_pack_key->signal_click.add(this, opens(10, true));
        clip->cost_button_pack->signal_click.add(this, opens(10, false));
        clip->cost_button_pack100->signal_click.add(this, opens(100, false));
        clip->info_button->initialize(translate("UI_DIALOG_ARTIFACT_CHEST_DROP_INFO"),
                                      {this, [this] {
                                           stashClick("info");
                                           // The level is read at the click, so the locks match
                                           // the chest as it is then and not as it was when the
                                           // window was built.
                                           clip->chest_info->show(mediator->rule().dropItems,
                                                                  mediator->artifactChest().level());
                                       }});
    }

    // More experience may mean a new level, and a new level may allow better drops, so the tiles
    // are filled again together with the bar.
    void onExperience() {
        updateProgress();
        showMiniDrops();
    }

    /// The tiles are the layout's; a shorter list leaves the rest empty.
    void showMiniDrops() {
        const std::vector<const ArtifactChestDropItem*> drops = mediator->getMiniDropList();
        // A null within the list and a place past its end look the same: an empty tile. Artifact
        // tiles draw a new random picture each time this runs.
        for (size_t i = 0; i < clip->slot.size(); ++i)
            clip->slot[i]->setData(i < drops.size() ? drops[i] : nullptr, mediator->artifactChest().level());
    }

    void updateProgress() {
        const ArtifactChestProgress progress = mediator->progress();
        clip->tf_level->setText(chestLevelText(progress.level));
        clip->progressbar->show(progress, mediator->artifactChest().experience());
    }

    // Called on each change of the gems spent, so the hundred appears as soon as the mark is
    // reached, without opening the window again.
    void updateX100() { clip->price_pack100->setVisible(mediator->x100Avaliable()); }

    void updateKeys() {
        // With 9 keys the single opening is shown; with 10 the pack takes its place, caption and
        // button together. The count is 0 when there is no key to count.
        const bool pack = mediator->artifactChestKeysAmount() >= 10;
        clip->tf_open_single->graphics()->setVisible(!pack);
        clip->cost_button_single->graphics()->setVisible(!pack);
        clip->tf_open_pack_key->graphics()->setVisible(pack);
        clip->cost_button_pack_key->graphics()->setVisible(pack);
    }

    void dispose() override {
        // The timer's tick works on the clip's tiles, so it stops before the base takes the window
        // down.
        _images.stop();
        // A window closed before its clip exists has not been through build, so there is nothing
        // to undo. Otherwise the panel is hidden first, which also lifts its shade from the
        // resource panel that other windows share.
        if (clip) {
            clip->chest_info->hide();
            offerHooks().unregisterArtifactChestPopupClip(this);
            GameModel::player().specialOffer->signal_updated.removeAll(this);
        }
        AssetPopup::dispose();
    }

    ArtifactImageTimer _images;
};

class ArtifactChestRewardPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<ClipLabel> tf_level{this, "tf_level"};
    Child<ArtifactChestProgressBarClip> progressbar{this, "progressbar"};
    Child<ClipLabel> tf_label_reward{this, "tf_label_reward"};
    Child<RewardList> reward_list{this, "reward_list"};
    Child<ClipButtonLabeled> button_ok{this, "button_ok"};
    Child<ClipButtonLabeled> button_x100{this, "button_x100"};
    Child<ClipLabel> tf_open_again{this, "tf_open_again"};
    Child<CostButton> cost_button_again{this, "cost_button_again"};
};

/// The merged drops of one opening, the chest's progress and the way to open again.
class ArtifactChestRewardPopup
    : public AssetPopup<ArtifactChestRewardPopupClip, ArtifactChestRewardPopupMediator> {
public:
    explicit ArtifactChestRewardPopup(ArtifactChestRewardPopupMediator* owner)
        : AssetPopup(owner, "dialog_artifact_chest.rsx", "artifact_chest_reward_popup",
                     "artifact_chest_reward") {}

private:
    void build() override {
        clip->tf_header->setText(translate(mediator->reOpen() ? "UI_DIALOG_ARTIFACT_CHEST_REWARD_AGAIN"
                                                              : "UI_DIALOG_ARTIFACT_CHEST_REWARD"));
        // Read when the window is built, after the opening has been answered, so the bar shows the
        // chest with the new experience in it.
        const ArtifactChestProgress progress = mediator->progress();
        clip->tf_level->setText(chestLevelText(progress.level));
        clip->progressbar->show(progress, mediator->artifactChest().experience());
        clip->tf_label_reward->setText(translate("UI_COMMON_YOUR_REWARD"));
        clip->reward_list->setItems(mediator->mergedRewardsList());
        clip->button_ok->initialize(translate("UI_COMMON_OK"), {this, &ArtifactChestRewardPopup::close});
        // The list above shows the drops added up. After a hundred openings this button leads to
        // them one by one; smaller openings go without it.
        clip->button_x100->graphics()->setVisible(mediator->openAmount() == 100);
        clip->button_x100->initialize(
            translate("UI_DIALOG_ARTIFACT_CHEST_X100_LIST"),
            {mediator.get(), &ArtifactChestRewardPopupMediator::action_showX100Rewards});
        clip->tf_open_again->setText(translate(mediator->openAmount() == 1
                                                   ? "UI_DIALOG_ARTIFACT_CHEST_OPEN_SINGLE"
                                                   : "UI_DIALOG_ARTIFACT_CHEST_OPEN_AGAIN"));
        // The price is handed over as a function, not as a value, so that it can be asked for
        // again while the window is open.
        followPrice(*clip->cost_button_again, [owner = mediator] { return owner->reOpenCost(); });
        // The click goes to the mediator and does not close this window by itself, unlike the OK
        // button.
        clip->cost_button_again->signal_click.add(mediator.get(),
                                                  &ArtifactChestRewardPopupMediator::action_reOpen);
        // The windows for new levels come on top of this one, so the first waits until this one is
        // displayed. When the opening raised no level, the call returns at once.
        whenDisplayed({mediator.get(), &ArtifactChestRewardPopupMediator::action_showLevelUpReward});
    }
};

class ArtifactChestLevelUpClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_caption{this, "tf_caption"};
    Child<RewardList> reward_list{this, "reward_list"};
    Child<ClipButtonLabeled> button_ok{this, "button_ok"};
};

class ArtifactChestLevelUpRewardPopup
    : public AssetPopup<ArtifactChestLevelUpClip, ArtifactChestLevelUpRewardPopupMediator> {
public:
    explicit ArtifactChestLevelUpRewardPopup(ArtifactChestLevelUpRewardPopupMediator* owner)
        : AssetPopup(owner, "dialog_artifact_chest.rsx", "artifact_chest_level_up_popup",
                     "artifact_chest_level_up") {}

private:
    void build() override {
        clip->setTitle(translate("UI_DIALOG_ARTIFACT_CHEST_LEVEL_UP"));
        // Names the level that this reward belongs to, which may be below the chest's current one:
        // an opening that raises several levels shows a window for each.
        clip->tf_caption->setText(
            Translate::translateArgs("UI_DIALOG_ARTIFACT_CHEST_LEVEL_UP_DESC", mediator->level));
        clip->reward_list->setItems(mediator->reward.outputDisplay());
        clip->button_ok->initialize(translate("UI_COMMON_OK"),
                                    {this, &ArtifactChestLevelUpRewardPopup::close});
    }
};

} // namespace

Ref<PopupBase> ArtifactChestPopupMediator::createPopup() {
    return make<ArtifactChestPopup>(this);
}

Ref<PopupBase> ArtifactChestRewardPopupMediator::createPopup() {
    return make<ArtifactChestRewardPopup>(this);
}

Ref<PopupBase> ArtifactChestLevelUpRewardPopupMediator::createPopup() {
    return make<ArtifactChestLevelUpRewardPopup>(this);
}

// Has no window class here: the shared reward list window shows the items under this title.
Ref<PopupBase> ArtifactChestx100RewardsPopupMediator::createPopup() {
    return createRewardItemsPopup(this, Translate::translate("UI_DIALOG_ARTIFACT_CHEST_X100_LIST"), items,
                                  "artifact_chest_x100");
}

} // namespace velmora
