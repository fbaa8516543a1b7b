#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/strings.h"
#include "controls/layout.h"
#include "features/adventures/model/adventure_view_manager.h"
#include "features/chests/ui/chest_clips.h"
#include "features/chests/ui/reward_items_popup.h"
#include "features/chests/ui/summoning_circle_mediators.h"
#include "features/dungeon/ui/titanite_progress_bar.h"
#include "features/heroes/ui/reward_handler.h"
#include "features/inventory/model/reward_lists.h"
#include "features/titans/model/player_titan_data.h"
#include "features/titans/model/titan_description.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/data/item_storages.h"
#include "game/data/rule_storage.h"
#include "game/offers/hooks.h"
#include "game/offers/offer_manager.h"
#include "game/offers/offer_models.h"
#include "game/offers/presentations.h"
#include "game/player/game_model.h"
#include "game/player/player_inventory.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/tooltips/tooltip.h"
#include "game/ui/widgets/scrolled_list.h"
#include "game/ui/widgets/touch_controllers.h"

namespace velmora {

using Translate::translate;

namespace {

/// A titan that the circle can give, with the stars that it starts with and its hint.
class TitanPortrait : public HeroPortrait {
public:
    /// The stars sit on the frame's lower edge.
    static constexpr double STARS_RISE = 22;

    explicit TitanPortrait(const TitanDescription* titan) : _titan(titan) {
        setDataDesc(titan);
        const auto stars = make<MiniHeroStarDisplay>();
        stars->setWidth(SIZE);
        stars->setY(SIZE - STARS_RISE);
        stars->setValue(titan->startingStar ? titan->startingStar->star->id : 0);
        addChild(stars);
        TooltipHelper::setTooltip(this, TooltipVO::item(make<InventoryItem>(titan, 1)));
    }

protected:
    const TitanDescription* _titan;
};

/// The same, where a tap asks about the titan.
class TitanPortraitButton : public TitanPortrait {
public:
    Signal<const TitanDescription*> signal_click;

    explicit TitanPortraitButton(const TitanDescription* titan) : TitanPortrait(titan) {
        TouchClickController::attachTo(*this).onClick.add(this, [this] { signal_click.dispatch(_titan); });
    }
};

/// A heading over a price button; which ones, the layout names.
class SummonChoiceClip : public GuiClipNestedContainer {
public:
    SummonChoiceClip(const std::string& labelName, const std::string& buttonName)
        : label{this, labelName}, button{this, buttonName} {}

    Child<ClipLabel> label;
    Child<CostButtonWithSale> button;
};

Ref<SummonChoiceClip> choice(const char* labelName, const char* buttonName) {
    return make<SummonChoiceClip>(labelName, buttonName);
}

class SummoningCircleContent : public GuiClipNestedContainer {
public:
    Child<ChestActionTimer> action_timer{this, "action_timer"};
    Child<ClipLabel> tf_receive{this, "tf_receive"};
    Children<GuiClipLayoutContainer> slotUltra{this, "slotUltra"};
    Children<GuiClipLayoutContainer> slot{this, "slot"};
    OptionalChild<GuiAnimation> anim_idle{this, "anim_idle"};
    Child<ClipLabel> tf_open_free{this, "tf_open_free"};
    Child<ClipLabel> tf_open_cost{this, "tf_open_cost"};
    Child<SummonChoiceClip> container_single{this, "container_single",
                                             choice("tf_open_single", "cost_button_single")};
    Child<SummonChoiceClip> container_all{this, "container_all", choice("tf_open_all", "cost_button_all")};
    Child<SummonChoiceClip> container_pack{this, "container_pack",
                                           choice("tf_open_pack", "cost_button_pack")};
    Child<SummonChoiceClip> container_pack10{this, "container_pack10",
                                             choice("tf_open_pack10", "cost_button_pack10")};
    // A price that the circle does not offer leaves the other in the middle.
    Child<ClipLayout> layout_keys{this, "layout_keys",
                                  ClipLayout::horizontalCentered(14, container_single, container_all)};
    Child<ClipLayout> layout_gems{this, "layout_gems",
                                  ClipLayout::horizontalCentered(14, container_pack, container_pack10)};
};

class SummoningCircleBottom : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_desc{this, "tf_desc"};
    Child<TitaniteProgressBarClip> progress_titanite{this, "progress_titanite"};
    Child<RewardItemClip> reward_item{this, "reward_item"};
    Child<ClipButtonLabeled> btn_navigate{this, "btn_navigate"};
    Child<SpecialClipLabel> tf_timer{this, "tf_timer"};
};

class SummoningCirclePopUpClip : public PopupClipBase {
public:
    Child<ClipSprite> bg_image{this, "bg_image"};
    Child<ClipLabel> popupTitle{this, "popupTitle"};
    Child<SummoningCircleContent> content{this, "content"};
    Child<SummoningCircleBottom> bottom{this, "bottom"};
    Child<GuiClipScale3Image> line_bottom{this, "line_bottom"};
};

class SummoningCirclePopUp : public AssetPopup<SummoningCirclePopUpClip, SummoningCirclePopUpMediator>,
                             public ITutorialNodePresenter,
                             public ITutorialActionProvider {
public:
    explicit SummoningCirclePopUp(SummoningCirclePopUpMediator* owner)
        : AssetPopup(owner, "clan_screen.rsx", "summoning_circle_popup", "summoning_circle") {}

    TutorialNode tutorialNode() const override { return TutorialNodes::CLAN_SUMMONING_CIRCLE; }
    /// The circle stands in the clan's town, so a summon's reward and the others opened here stand on that
    /// town, wherever the circle was opened from.
    Texture* backdrop() const override { return backdropFrom(asset(), "clan_city_bg"); }
    /// Once built: its sky is opaque, and every resize stretches it over the screen again at once.
    bool hidesStage() const override { return clip && drawsAsItIs(*this, *clip->bg_image->graphics()); }

    TutorialActionsHolder registerTutorial(const TutorialTarget&) override {
        if (!clip)
            return {};
        return TutorialActionsHolder::create(this)
            .addButton(TutorialNodes::ACTION_CLAN_SUMMONING_CIRCLE_ONE,
                       clip->content->container_single->button)
            .addButton(TutorialNodes::ACTION_CLAN_SUMMONING_CIRCLE_PACK,
                       clip->content->container_pack->button)
            .addCloseButton(clip->button_close);
    }

private:
    void build() override {
        _bottomY = clip->bottom->graphics()->y();
        _lineY = clip->line_bottom->graphics()->y();
        placeOnScreen();
        setTexts();
        bindChoices();
        placeTitans();
        followOffers();

        mediator->dungeonActivityPoints.onValue(this, [this](int points) { showActivity(points); });
        mediator->signal_resetTimeUpdate.add(this, &SummoningCirclePopUp::showResetTime);
        showResetTime();
        mediator->action_updateClanActivity();

        player().titanSummoningCircle->signal_starmoneySpent.add(this, &SummoningCirclePopUp::checkTenPacks);
        checkTenPacks();
        _keys = player().inventory->getItemCounterProxy(summonKey(), false);
        _keys->signal_update.add(this, [this] { updateKeys(); });
        updateKeys();
        Tutorial::updateActionsFrom(this);
    }

    Player& player() const { return GameModel::player(); }

    void placeOnScreen() override {
        const FullScreenPopupParams screen = takeFullScreen();
        clip->button_close->graphics()->setPosition(screen.uiRight() - 72, screen.uiTop() + 64);
        for (DisplayObject* wide : std::initializer_list<DisplayObject*>{clip->bg_image->graphics(),
                                                                         clip->line_bottom->graphics()}) {
            wide->setX(screen.left());
            wide->setWidth(screen.localAppWidth);
        }
        clip->bg_image->graphics()->setY(screen.top());
        clip->bg_image->graphics()->setHeight(screen.localAppHeight);
        // The activity keeps to the bottom of the safe area.
        const double lift = screen.uiBottom() - screen.baseHeight;
        clip->bottom->graphics()->setY(_bottomY + lift);
        clip->line_bottom->graphics()->setY(_lineY + lift);
    }

    void setTexts() {
        SummoningCircleContent& content = *clip->content;
        clip->popupTitle->setText(translate("UI_DIALOG_SUMMONING_CIRCLE"));
        clip->bottom->tf_desc->setText(translate("UI_DUNGEON_VIEW_MAIN_TF_TITANITE"));
        content.tf_receive->setText(translate("UI_DIALOG_SUMMONING_CIRCLE_RECEIVE"));
        content.container_single->label->setText(translate("UI_DIALOG_SUMMONING_CIRCLE_OPEN_SINGLE"));
        content.container_all->label->setText(translate("UI_DIALOG_SUMMONING_CIRCLE_OPEN_ALL"));
        content.container_pack->label->setText(translate("UI_DIALOG_SUMMONING_CIRCLE_OPEN_PACK"));
        content.container_pack10->label->setText(Translate::translateArgs(
            "UI_DIALOG_SUMMONING_CIRCLE_OPEN_N",
            SummoningCirclePopUpMediator::PACK_SUMMONS * SummoningCirclePopUpMediator::LARGE_PACKS));
        content.tf_open_free->setText(translate("UI_DIALOG_SUMMONING_CIRCLE_OPEN_FREE"));
        content.tf_open_cost->setText(translate("UI_DIALOG_SUMMONING_CIRCLE_OPEN_STARMONEY"));
        clip->bottom->btn_navigate->initialize(
            translate("LIB_MECHANIC_NAVIGATE_CLAN_DUNGEON"),
            {mediator.get(), &SummoningCirclePopUpMediator::action_navigate_dungeon});
    }

    void bindChoices() {
        SummoningCircleContent& content = *clip->content;
        const ClanSummoningCircleDescription& circle = mediator->circle();
        showFirstCost(*content.container_single->button, circle.getCostSingle());
        showFirstCost(*content.container_pack10->button, circle.getCostPackX10());
        const auto summons = [this](bool paid, int amount) {
            return [this, paid, amount] { mediator->action_summon(paid, amount); };
        };
        content.container_single->button->signal_click.add(this, summons(false, 1));
        content.container_all->button->signal_click.add(
            this, [this] { mediator->action_summon(false, mediator->summonKeys()); });
        content.container_pack->button->signal_click.add(this, summons(true, 1));
        content.container_pack10->button->signal_click.add(
            this, summons(true, SummoningCirclePopUpMediator::LARGE_PACKS));
    }

    /// Containers without a titan hide; titans beyond the containers are not shown.
    void placeTitans() {
        const auto fill = [this](std::vector<Ref<GuiClipLayoutContainer>>& places,
                                 const std::vector<const TitanDescription*>& titans) {
            for (size_t i = 0; i < places.size(); ++i) {
                places[i]->graphics()->setVisible(i < titans.size());
                if (i >= titans.size())
                    continue;
                auto portrait = places[i]->layoutGroup()->add<TitanPortraitButton>(titans[i]);
                // A place may be smaller than a portrait: the portrait shrinks to it, as one bound to a box.
                portrait->setScale(places[i]->graphics()->width() / HeroPortraitBase::SIZE);
                portrait->signal_click.add(mediator.get(),
                                           &SummoningCirclePopUpMediator::action_showTitanInfo);
            }
        };
        fill(clip->content->slotUltra, mediator->titanUltraList());
        fill(clip->content->slot, mediator->titanSimpleList());
    }

    /// Offers may dress the pack, and the circle's own group lowers its price while it runs.
    void followOffers() {
        offerHooks().registerSummoningCirclePopupClip(clip);
        SpecialOfferViewSlot::attachTo(clip->content->container_pack->button->graphics(),
                                       offerHooks().summoningCircleOpenPack);
        _group = &core().events->specialOffer->model().byGroup(SUMMONING_CIRCLE());
        _group->update.add(this, &SummoningCirclePopUp::showOffer);
        showOffer();
    }

    /// With a running offer the pack's own price is crossed out and a plate counts down to the offer's end.
    void showOffer() {
        if (SpecialOfferModel* previous = _offer.get())
            previous->update.removeAll(this);
        GameTimer::instance().oneSecTimer.removeAll(this);
        _offer = _group->getCurrentOffer();

        SummoningCircleContent& content = *clip->content;
        const ClanSummoningCircleDescription& circle = mediator->circle();
        showFirstCost(*content.container_pack->button, circle.getCostPack());
        SpecialOfferModel* offer = _offer.get();
        const Ref<InventoryItem> regular = offer ? circle.cost_pack.outputDisplayFirst() : nullptr;
        content.container_pack->button->setOldCost(regular.get());
        content.action_timer->graphics()->setVisible(offer != nullptr);
        if (!offer)
            return;
        offer->update.add(this, &SummoningCirclePopUp::showOffer);
        content.action_timer->tf_desc->setText(translate("UI_SUMMONING_CIRCLE_OFFER_HURRY_UP"));
        content.action_timer->tf_discount->setText(
            concat(translate("UI_COMMON_DISCOUNT"), " ", offer->desc().saleDiscountString()));
        GameTimer::instance().oneSecTimer.add(this, &SummoningCirclePopUp::showOfferTime);
        showOfferTime();
    }

    void showOfferTime() {
        if (const int left = _group->timeLeft(); left > 0)
            clip->content->action_timer->tf_timer->setText(
                TimeFormatter::getTimerStringConstrainedShort(left));
    }

    void showActivity(int points) {
        SummoningCircleBottom& bottom = *clip->bottom;
        bottom.progress_titanite->setMaxValue(mediator->dungeonActivityForNextKey());
        bottom.progress_titanite->setValue(points);
        const Ref<InventoryItem> next = mediator->dungeonRewardForNextKey();
        bottom.reward_item->graphics()->setVisible(next != nullptr);
        if (next)
            bottom.reward_item->setData(next);
    }

    void showResetTime() {
        clip->bottom->tf_timer->setText(Translate::translateArgs(
            "UI_DIALOG_SUMMONING_CIRCLE_TIMER", ColorUtils::addWhiteAndDefault(mediator->timeLeft())));
    }

    /// Once shown, the ten packs stay for as long as the window is open.
    void checkTenPacks() {
        const int unlock = DataStorage::rule().getValue("summoningCircle")["packX10UnlockStarmoney"].asInt();
        const bool open = player().titanSummoningCircle->starmoneySpent() >= unlock;
        clip->content->container_pack10->graphics()->setVisible(open);
        if (open)
            player().titanSummoningCircle->signal_starmoneySpent.removeAll(this);
    }

    void updateKeys() {
        const int keys = mediator->summonKeys();
        SummonChoiceClip& all = *clip->content->container_all;
        if (keys > 0)
            all.button->setCost(*make<InventoryItem>(summonKey(), keys));
        const int least = DataStorage::rule().getValue("summoningCircle")["summon_key_min_count"].asInt();
        all.graphics()->setVisible(keys >= least);
    }

    void dispose() override {
        if (_keys)
            _keys->dispose();
        if (_group) {
            _group->update.removeAll(this);
            if (SpecialOfferModel* offer = _offer.get())
                offer->update.removeAll(this);
            GameTimer::instance().oneSecTimer.removeAll(this);
            offerHooks().unregisterSummoningCirclePopupClip(clip);
        }
        AssetPopup::dispose();
    }

    Ref<InventoryItemCountProxy> _keys;
    SpecialOfferGroupModel* _group = nullptr;
    WeakRef<SpecialOfferModel> _offer;
    /// Where the layout puts the activity and its line on the design's frame.
    double _bottomY = 0;
    double _lineY = 0;
};

class SummoningCircleRewardPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_label_reward{this, "tf_label_reward"};
    Child<GameScrolledListClip> reward_list{this, "reward_list"};
    Child<ClipLabel> tf_bonus{this, "tf_bonus"};
    Child<RewardItemClip> bonus_item{this, "bonus_item"};
    Child<ClipButtonLabeled> button_ok{this, "button_ok"};
    Child<ClipButtonLabeled> button_more{this, "button_more"};
    Child<ClipLabel> tf_again{this, "tf_again"};
    Child<CostButton> cost_button_again{this, "cost_button_again"};
};

constexpr double REWARD_GAP = 6;

/// What a summon gave, added up; the titans' own windows follow it, however it closes.
class SummoningCircleRewardPopup
    : public ReleasesHeldRewards<
          AssetPopup<SummoningCircleRewardPopupClip, SummoningCircleRewardPopupMediator>> {
public:
    explicit SummoningCircleRewardPopup(SummoningCircleRewardPopupMediator* owner)
        : ReleasesHeldRewards(owner, "clan_screen.rsx", "summoning_circle_reward_popup",
                              "summoning_circle_reward") {}

private:
    void build() override {
        clip->setTitle(translate("UI_DIALOG_SUMMONING_CIRCLE_REWARD"));
        clip->tf_label_reward->setText(translate("UI_COMMON_YOUR_REWARD"));
        List& rewards = *clip->reward_list->list;
        rewards.setLayout(Layout::tiledRows(REWARD_GAP)
                              .withShortLineCentred()
                              .padded({.top = REWARD_GAP, .bottom = REWARD_GAP}));
        // A summoned titan's tile names the titan, for a player who does not know them all by their faces.
        showNamedRewardTiles(rewards, asset(), "summoning_circle_reward_tile");
        rewards.setItems(mediator->mergedRewardsList());
        if (const Ref<InventoryItem> bonus = mediator->bonusReward()) {
            clip->tf_bonus->setText(translate("UI_DIALOG_SUMMONING_CIRCLE_BONUS"));
            clip->bonus_item->setData(bonus);
        } else {
            foldAway(*clip, {clip->tf_bonus->graphics(), clip->bonus_item->graphics()});
        }
        clip->button_ok->initialize(translate("UI_COMMON_OK"), {this, &SummoningCircleRewardPopup::close});
        clip->button_more->initialize(
            translate("UI_DIALOG_SUMMONING_CIRCLE_ALL_REWARDS"),
            {mediator.get(), &SummoningCircleRewardPopupMediator::action_showExtendedRewardsPopup});
        clip->tf_again->setText(translate("UI_DIALOG_SUMMONING_CIRCLE_AGAIN"));
        followPrice(*clip->cost_button_again, [owner = mediator] { return owner->reSummonCost(); });
        clip->cost_button_again->signal_click.add(mediator.get(),
                                                  &SummoningCircleRewardPopupMediator::action_reSummon);
    }
};

class RibbonHeaderClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
};

class SummoningCircleOfferPopupClip : public PopupClipBase {
public:
    Child<RibbonHeaderClip> ribbon{this, "ribbon"};
    OptionalChild<GuiAnimation> ball_animation{this, "ball_animation"};
    Child<ClipLabel> tf_sale_value{this, "tf_sale_value"};
    Child<ClipLabel> tf_time_left_label{this, "tf_time_left_label", make<ClipLabel>(true)};
    Child<ClipLabel> tf_time_left_value{this, "tf_time_left_value", make<ClipLabel>(true)};
    Child<ClipLayout> layout_texts{
        this, "layout_texts",
        ClipLayout::horizontalMiddleCentered(6, tf_time_left_label, tf_time_left_value)};
    Child<ClipButtonLabeled> btn_navigate{this, "btn_navigate"};
};

/// Tells of the circle's running offer and leads to the circle; it ends with the offer.
class SummoningCircleOfferPopup : public AssetPopup<SummoningCircleOfferPopupClip>, public IEscClosable {
public:
    SummoningCircleOfferPopup()
        : AssetPopup(nullptr, "clan_screen.rsx", "dialog_summoning_circle_offer",
                     SummoningCircleOfferWindow::WINDOW_NAME),
          _group(core().events->specialOffer->model().byGroup(SUMMONING_CIRCLE())) {}

private:
    void build() override {
        _group.update.add(this, &SummoningCircleOfferPopup::closeWhenOver);
        // The offer may have ended while the window loaded.
        SpecialOfferModel* offer = _group.getCurrentOffer();
        if (!offer || _group.timeLeft() <= 0)
            return close();
        clip->ribbon->tf_header->setText(translate("UI_POPUP_SUMMONING_CIRCLE_OFFER_TITLE"));
        clip->tf_time_left_label->setText(translate("UI_SUMMONING_CIRCLE_OFFER_TIMER"));
        clip->tf_sale_value->setText(offer->desc().saleDiscountString());
        clip->btn_navigate->initialize(translate("UI_SUMMONING_CIRCLE_BTN_GO"),
                                       {this, &SummoningCircleOfferPopup::action_navigate});
        view().events->specialOffers->setShown(offer->id());
        GameTimer::instance().oneSecTimer.add(this, &SummoningCircleOfferPopup::showTimeLeft);
        showTimeLeft();
    }

    void showTimeLeft() {
        clip->tf_time_left_value->setText(TimeFormatter::getTimerStringConstrainedShort(_group.timeLeft()));
    }

    void closeWhenOver() {
        if (_group.timeLeft() <= 0 || !_group.getCurrentOffer())
            close();
    }

    void action_navigate() {
        gameNavigator().navigateToSummoningCircle(stashClick("summoning_circle"));
        close();
    }

    void dispose() override {
        _group.update.removeAll(this);
        GameTimer::instance().oneSecTimer.removeAll(this);
        AssetPopup::dispose();
    }

    SpecialOfferGroupModel& _group;
};

} // namespace

Ref<PopupBase> SummoningCirclePopUpMediator::createPopup() {
    return make<SummoningCirclePopUp>(this);
}

Ref<PopupBase> SummoningCircleRewardPopupMediator::createPopup() {
    return make<SummoningCircleRewardPopup>(this);
}

Ref<PopupBase> SummoningCircleRewardExtendedPopupMediator::createPopup() {
    // Named as in the reward window, since a summon's titans and fragments look much alike.
    return createRewardItemsPopup(this, Translate::translate("UI_DIALOG_SUMMONING_CIRCLE_ALL_REWARDS"), items,
                                  "summoning_circle_rewards", true);
}

} // namespace velmora

namespace velmora {

NavigateExecutor SummoningCircleOfferWindow::getExecutor() {
    return [](const Navigation& request) {
        // Without a running offer there is nothing to tell of.
        if (core().events->specialOffer->model().byGroup(SUMMONING_CIRCLE()).getCurrentOffer())
            openPopup<SummoningCircleOfferPopup>(request.source);
    };
}

} // namespace velmora
