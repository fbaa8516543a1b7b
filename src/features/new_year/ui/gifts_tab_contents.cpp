/*
 * Draws what stands under each tab of the gifts window: the boxes to send, or a paged list of
 * received or sent gifts. `createGiftsTabContent` makes the content for a tab id, and
 * `setMediator` then fills it, which for a list means sending a request and waiting for
 * `signal_giftsChange`. Rows do not know the mediator: a received gift's row raises an item event,
 * the list content turns it into a call on the mediator, and the answer alters the gift object,
 * whose signals redraw the row. Disposing of a content or a row takes back its subscriptions,
 * since the mediator and the gifts can outlive it.
 */
#include "features/new_year/ui/gifts_tab_contents.h"

#include "base/formatters.h"
#include "base/numbers.h"
#include "controls/layout.h"
#include "features/chests/ui/chest_clips.h"
#include "features/clan/model/clan_records.h"
#include "features/heroes/model/hero_description.h"
#include "features/new_year/model/new_year_data.h"
#include "features/new_year/model/new_year_lib.h"
#include "features/new_year/ui/gift_box_view.h"
#include "features/new_year/ui/gifts_popup.h"
#include "game/player/user_info.h"
#include "game/ui/popups/popup.h"
#include "game/ui/text/markup.h"
#include "game/ui/tiles/cost_button.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/tooltips/tooltip.h"
#include "game/ui/widgets/scrolled_list.h"

namespace velmora {

using Translate::translate;
using Translate::translateArgs;

namespace {

/// Received gifts on one page of the list.
constexpr int PAGE_SIZE = 4;
// Room above the tiles inside the list, in the layout's units; `buildList` uses it three times,
// and the uses cancel out for the tiles' position.
constexpr double LIST_TOP = 50;
// How long an arrow's page turn takes.
constexpr double PAGE_SECONDS = 0.5;
/// How much higher the drop stands above the answer panel or the answered mark.
constexpr double DROP_RAISE = 35;
/// The drops of one, two and three things.
constexpr const char* DROP_CLIPS[] = {"gift_drop_anim_1", "gift_drop_anim_2", "gift_drop_anim_3"};

// Drops any fraction of `ctime` and joins the day and the time of the same moment, as in
// "31.12.2024 18:05" if the formatter uses dots.
std::string timeOf(const NewYearGiftData& gift) {
    const auto seconds = static_cast<int64_t>(gift.ctime);
    return concat(DateFormatter::DDMMYYYY(seconds), " ", DateFormatter::HHMM(seconds));
}

/// "ID: " and the user's id, and their clan on a line of its own; nothing for a user that the answer lacked.
/// The hint draws markup, and the clan's title shows as its leader typed it.
std::string userTooltip(const UserInfo* user) {
    if (!user || user->id().empty())
        return {};
    std::string text = "ID: " + user->id();
    if (user->clanInfo())
        text += "\n" + escapeMarkup(user->clanInfo()->title());
    return text;
}

} // namespace

/// A box of the send tab: it idles, and now and then bounces to be noticed.
class NYGiftAnimationView : public GuiClipNestedContainer {
public:
    // One of these two is visible at a time: `idle` loops, and `hover` plays once in its place.
    Child<GuiAnimation> idle{this, "idle"};
    Child<GuiAnimation> hover{this, "hover"};
    OptionalChild<GuiAnimation> rays{this, "rays"};

    void setNode(const Node& node) override {
        GuiClipNestedContainer::setNode(node);
        for (GuiAnimation* part : {idle.get(), hover.get()})
            part->graphics()->setTouchable(false);
        // The end of the bounce brings the idle loop back, so whoever calls `playHoverAnimation`
        // has nothing to undo.
        hover->signal_completed.add(this, &NYGiftAnimationView::backToIdle);
        backToIdle();
    }
    void playHoverAnimation() {
        idle->graphics()->setVisible(false);
        hover->graphics()->setVisible(true);
        hover->playOnce();
    }
    void dispose() override {
        hover->signal_completed.removeAll(this);
        GuiClipNestedContainer::dispose();
    }

private:
    // Also sets the first state, when no bounce has played yet.
    void backToIdle() {
        hover->stop();
        hover->graphics()->setVisible(false);
        idle->graphics()->setVisible(true);
        idle->playLoop();
    }
};

// One slot of the send tab. The button and the picture of the box both lead to choosing a friend,
// and the info button shows the contents. The clicks do nothing until the slot has both a mediator
// and a box.
class NYGiftItemRenderer : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_title{this, "tf_title"};
    Child<ClipLabel> tf_send{this, "tf_send"};
    Child<GuiClipLayoutContainer> gift_container{this, "gift_container"};
    Child<ClipButton> btn_info{this, "btn_info"};
    Child<CostButton> btn_send{this, "btn_send"};

    // Set by the owner of the slot and not owned here.
    NYGiftsPopupMediator* mediator = nullptr;

    void setNode(const Node& node) override {
        GuiClipNestedContainer::setNode(node);
        btn_send->signal_click.add(this, &NYGiftItemRenderer::send);
        btn_info->signal_click.add(this, [this] {
            if (mediator && _box)
                mediator->action_showNYGiftInfo(*_box);
        });
    }

    // Keeps a pointer to the box, so the description has to outlive the slot. It may be called
    // again: the old picture and its click controller are disposed of before new ones take their
    // place.
    void setData(const NYGiftDescription& box, RsxGameAsset& asset) {
        _box = &box;
        tf_title->setText(box.name());
        tf_send->setText(translate("UI_DIALOG_NY_GIFTS_SEND"));
        // A cost with nothing to display leaves the button as it was.
        if (const Ref<InventoryItem> price = box.cost().outputDisplayFirst())
            btn_send->setCost(*price);
        gift_container->layoutGroup()->removeChildren(true);
        if (_view)
            _view->dispose();
        _view = asset.create<NYGiftAnimationView>(box.asset());
        gift_container->layoutGroup()->addChild(_view->graphics());
        if (_click)
            _click->dispose();
        // The controller belongs to this one picture, so it has to be renewed with it.
        _click = &TouchClickController::attachTo(*_view->graphics());
        _click->onClick.add(this, &NYGiftItemRenderer::send);
    }
    // False until `setData` has run; the owner uses this to pass over slots for which there was no
    // box.
    bool showsBox() const { return _box != nullptr; }
    void playHoverAnimation() {
        if (_view)
            _view->playHoverAnimation();
    }
    void dispose() override {
        if (_click)
            _click->dispose();
        if (_view)
            _view->dispose();
        GuiClipNestedContainer::dispose();
    }

private:
    void send() {
        if (mediator && _box)
            mediator->action_showSelectFriendToSendGift(*_box);
    }

    const NYGiftDescription* _box = nullptr;
    Ref<NYGiftAnimationView> _view;
    TouchClickController* _click = nullptr;
};

/// A hero whose fragments the sender earns: a tap shows the hero.
class NYGiftHeroRenderer : public ClipButton {
public:
    Child<GuiClipLayoutContainer> item_image{this, "item_image"};
    Child<GuiClipLayoutContainer> star_container{this, "star_container"};
    Child<ClipLabel> tf_title{this, "tf_title"};
    Child<ClipLabel> tf_desc{this, "tf_desc"};
    // Declared after the two labels, which have to exist before the layout takes them.
    Child<ClipLayout> layout_texts{this, "layout_texts",
                                   ClipLayout::verticalMiddleLeft(5, tf_title, tf_desc)};

    void setNode(const Node& node) override {
        ClipButton::setNode(node);
        // Made once here and reused, so `setData` may be called only after the node is set.
        _portrait = make<HeroPortrait>();
        _portrait->setTouchable(false);
        item_image->layoutGroup()->addChild(_portrait);
        layout_texts->setTouchable(false);
    }

    void setData(const HeroDescription* hero, const std::string& text) {
        _portrait->setDataDesc(hero);
        // The stars are built anew on each call, so the earlier ones are removed first or they
        // would pile up.
        star_container->layoutGroup()->removeChildren(true);
        auto* stars = star_container->layoutGroup()->add<MiniHeroStarDisplay>();
        stars->setTouchable(false);
        stars->setWidth(star_container->graphics()->width());
        // Without a hero the tile still shows its text, with no name and zero stars.
        stars->setValue(hero ? hero->startingStarNum() : 0);
        tf_title->setText(hero ? hero->name() : std::string());
        tf_desc->setText(text);
    }

private:
    Ref<HeroPortrait> _portrait;
};

namespace {

/// The boxes that may be sent, and the two heroes whose fragments sending them earns.
class NYSendGiftContent : public NYGiftsTabContent {
public:
    // The longest wait between two bounces, in seconds.
    static constexpr double ANIMATION_DELAY = 3;

    Child<ClipLabel> tf_title{this, "tf_title"};
    Child<ClipLabel> tf_results{this, "tf_results"};
    Children<NYGiftItemRenderer> gift_{this, "gift_"};
    Child<NYGiftHeroRenderer> hero_1{this, "hero_1"};
    Child<NYGiftHeroRenderer> hero_2{this, "hero_2"};

    explicit NYSendGiftContent(RsxGameAsset& asset) : _asset(&asset) {}

    void setNode(const Node& node) override {
        NYGiftsTabContent::setNode(node);
        tf_title->setText(translate("UI_DIALOG_NY_GIFTS_TITLE"));
        tf_results->setText(translate("UI_DIALOG_NY_GIFTS_RESULT"));
        scheduleHover();
    }

    // Fills the tab once: the same mediator again, or null, is turned away, which also keeps the
    // heroes' click handlers from being added twice.
    void setMediator(NYGiftsPopupMediator* mediator) override {
        if (std::exchange(_mediator, mediator) == mediator || !mediator)
            return;
        const std::vector<const NYGiftDescription*> boxes = mediator->sortedGiftsList();
        // Boxes fill the slots in their sorted order, and the shorter of the two ends the loop.
        // With three boxes and four slots the fourth slot is hidden below; with five boxes and
        // four slots the fifth box is not shown.
        for (size_t n = 0; n < boxes.size() && n < gift_.size(); ++n) {
            gift_[n]->mediator = mediator;
            gift_[n]->setData(*boxes[n], *_asset);
        }
        for (size_t n = boxes.size(); n < gift_.size(); ++n)
            gift_[n]->graphics()->setVisible(false);
        const HeroDescription* eventHero = mediator->eventHero();
        const HeroDescription* dayHero = mediator->dayHero();
        hero_1->setData(eventHero, translate("UI_DIALOG_NY_GIFTS_EVENT_HERO_DESC"));
        hero_2->setData(dayHero, translate("UI_DIALOG_NY_GIFTS_DAY_HERO_DESC"));
        // The hero is captured by value, so the tap opens the hero that the tile was filled with,
        // even if the day's hero changes while the tab is open.
        hero_1->signal_click.add(this, [this, eventHero] { _mediator->action_openHeroPopup(eventHero); });
        hero_2->signal_click.add(this, [this, dayHero] { _mediator->action_openHeroPopup(dayHero); });
    }

    void dispose() override {
        // Stopped first, so that `hoverOne` cannot run on slots that are being disposed of.
        _hover.stop();
        for (const Ref<NYGiftItemRenderer>& slot : gift_)
            if (slot->showsBox())
                slot->dispose();
        NYGiftsTabContent::dispose();
    }

private:
    // Picks a new random wait each time, in milliseconds: a draw of 0.5 gives 3 * 0.5 * 1000 =
    // 1500.
    void scheduleHover() {
        _hover.start(static_cast<int64_t>(ANIMATION_DELAY * randomUnit() * 1000),
                     {this, &NYSendGiftContent::hoverOne});
    }

    // Chooses among the slots that hold a box: with four of them a draw of 0.6 gives 2.4, cut down
    // to index 2, the third. The timer already runs before the mediator has filled the slots; then
    // none qualifies, and the next turn is merely scheduled.
    void hoverOne() {
        std::vector<NYGiftItemRenderer*> shown;
        for (const Ref<NYGiftItemRenderer>& slot : gift_)
            if (slot->showsBox())
                shown.push_back(slot.get());
        if (!shown.empty())
            shown[static_cast<size_t>(randomUnit() * static_cast<double>(shown.size()))]
                ->playHoverAnimation();
        scheduleHover();
    }

    RsxGameAsset* _asset;
    NYGiftsPopupMediator* _mediator = nullptr;
    Timer _hover;
};

/// What a received gift held, falling out of its box.
class NYReceiveItemsAnimation : public ClipAnimatedContainer {
public:
    // The drop clips differ in how many things they show, so each tile may be absent.
    OptionalChild<InventoryItemRenderer> item1{this, "item1"};
    OptionalChild<InventoryItemRenderer> item2{this, "item2"};
    OptionalChild<InventoryItemRenderer> item3{this, "item3"};

    // Pairs items with tiles by position. Items past the third, or without a tile in this clip,
    // are passed over.
    void setItems(const InventoryItemList& items) {
        InventoryItemRenderer* tiles[] = {item1.get(), item2.get(), item3.get()};
        for (size_t n = 0; n < items.size() && n < std::size(tiles); ++n)
            if (tiles[n])
                tiles[n]->setData(items[n]);
    }
};

// The panel for answering a gift, shown or hidden as a whole by the row; its price is that of the
// same box.
class NYReceivedGiftInfoContent : public GuiClipNestedContainer {
public:
    Child<CostButton> btn_send{this, "btn_send"};
    Child<ClipLabel> tf_send{this, "tf_send"};
};

class NYReceivedGiftRendererClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_title{this, "tf_title"};
    Child<ClipLabel> tf_time{this, "tf_time"};
    Child<GuiClipLayoutContainer> gift_container{this, "gift_container"};
    Child<GuiClipLayoutContainer> drop_container{this, "drop_container"};
    Child<ClipButtonLabeled> btn_open{this, "btn_open"};
    Child<NYReceivedGiftInfoContent> info_content{this, "info_content"};
    Child<ClipLabel> tf_gift_sent{this, "tf_gift_sent"};
    // Wraps the label so that the line can be centred, and hidden, as one.
    Child<ClipLayout> layout_gift_sent{this, "layout_gift_sent",
                                       ClipLayout::horizontalMiddleCentered(0, tf_gift_sent)};
    Child<ClipLabel> tf_reason{this, "tf_reason"};
    Child<ClipLayout> layout_reason{this, "layout_reason",
                                    ClipLayout::horizontalMiddleCentered(0, tf_reason)};
};

/// A gift that came to the player: it opens, drops what it held, and may be answered.
class NYReceivedGiftRenderer : public ListItemRenderer<Ref<NewYearGiftData>> {
public:
    // The row announces these with its gift, and `NYGiftsListContent::followList` listens for them
    // by the same constants.
    static constexpr const char* EVENT_GIFT_OPEN = "NYReceivedGiftRenderer.EVENT_GIFT_OPEN";
    static constexpr const char* EVENT_SEND = "NYReceivedGiftRenderer.EVENT_SEND";

    explicit NYReceivedGiftRenderer(RsxGameAsset* asset)
        : _asset(asset), _clip(asset->create<NYReceivedGiftRendererClip>("ny_received_gift_renderer")) {
        addChild(_clip->graphics());
        // The height from the layout is remembered before any state moves the container.
        // `updateState` works from this value, so the raise does not add up over several updates.
        _dropY = _clip->drop_container->graphics()->y();
        _clip->btn_open->setLabel(translate("UI_DIALOG_NY_GIFTS_OPEN"));
        _clip->btn_open->signal_click.add(this, [this] { dispatchDataEvent(EVENT_GIFT_OPEN); });
        _clip->info_content->tf_send->setText(translate("UI_DIALOG_NY_GIFTS_SEND_IN_RESPONSE"));
        _clip->info_content->btn_send->signal_click.add(this, [this] { dispatchDataEvent(EVENT_SEND); });
        _clip->tf_gift_sent->setText(translate("UI_DIALOG_NY_GIFTS_HAS_REPLAY"));
    }

    bool giftOpened() const { return gift() && gift()->opened(); }
    // An answer needs an opened, unanswered gift from another player who is neither the game
    // itself nor wiped. Virtual, because the row used after the season refuses every answer, while
    // the rest of `updateState` stays the same.
    virtual bool replyAvaliable() const {
        const NewYearGiftData* shown = gift();
        return shown && shown->opened() && !shown->senderIsSystem() && !shown->hasReplyGift() &&
               !shown->fromMe && !shown->senderIsWiped();
    }
    // Needs a reply where `replyAvaliable` needs none, so the answer panel and the answered mark
    // are never visible together. A gift from the game shows neither.
    bool giftSent() const {
        const NewYearGiftData* shown = gift();
        return shown && shown->opened() && shown->hasReplyGift() && !shown->senderIsSystem();
    }
    std::string tooltipText() const { return gift() ? userTooltip(gift()->from.get()) : std::string(); }

    void dispose() override {
        // Done first, so that a change of the gift cannot reach a row that is being taken apart.
        follow(nullptr);
        TooltipHelper::removeTooltip(_clip->tf_title->graphics());
        dropBox();
        dropAnimation();
        _clip->dispose();
        ListItemRenderer::dispose();
    }

private:
    // Null while the list has given the row nothing, which the callers test for.
    NewYearGiftData* gift() const { return hasData() ? data().get() : nullptr; }

    // Can run many times on one row, as the list may hand it another gift. So what belonged to the
    // previous gift goes first: its signals, its tooltip and its box.
    void commitData() override {
        NewYearGiftData* shown = gift();
        follow(shown);
        TooltipHelper::removeTooltip(_clip->tf_title->graphics());
        if (!shown)
            return;
        if (!shown->senderIsSystem())
            TooltipHelper::setTooltip(_clip->tf_title->graphics(), TooltipVO::text(tooltipText()));
        dropBox();
        // A gift whose box is not known gets no picture and no price, but still its title, time
        // and state.
        if (shown->desc) {
            _box = UserNYGiftAnimationView::create(*_asset, *shown->desc);
            _box->signal_click.add(this, [this] { dispatchDataEvent(EVENT_GIFT_OPEN); });
            _box->setGiftOpened(shown->opened());
            _clip->gift_container->layoutGroup()->addChild(_box->graphics());
            if (const Ref<InventoryItem> price = shown->desc->cost().outputDisplayFirst())
                _clip->info_content->btn_send->setCost(*price);
        }
        // The game's own gifts name no sender.
        _clip->tf_title->setText(shown->senderIsSystem()
                                     ? translate("UI_DIALOG_NY_GIFTS_FROM_SEASON")
                                     : translateArgs("UI_DIALOG_NY_GIFTS_FROM",
                                                     shown->from ? shown->from->nickname() : std::string()));
        _clip->tf_time->setText(timeOf(*shown));
        // Comes last, as it needs the box and the gift in place. Without animation a gift that was
        // opened earlier shows its drop already at rest.
        updateState(false);
    }

    /// Listens to the gift that it shows, and to no other.
    void follow(NewYearGiftData* shown) {
        // The same gift given again keeps its one pair of handlers; adding them once more would
        // run each update twice.
        if (_followed == shown)
            return;
        if (_followed) {
            _followed->signal_giftOpenedChange.removeAll(this);
            _followed->signal_giftReplayGiftIdChange.removeAll(this);
        }
        _followed = shown;
        if (!shown)
            return;
        // Only the opening is animated. A reply changes the panels, and the drop is put back in
        // its final position without falling a second time.
        shown->signal_giftOpenedChange.add(this, [this] { updateState(true); });
        shown->signal_giftReplayGiftIdChange.add(this, [this] { updateState(false); });
    }

    // Brings the whole row in line with the gift, from any earlier state. The parts that depend on
    // the gift are set on every call, and the old drop is removed before it is decided whether
    // there is a new one.
    void updateState(bool animated) {
        const NewYearGiftData* shown = gift();
        if (!shown)
            return;
        NYReceivedGiftRendererClip& ui = *_clip;
        ui.btn_open->graphics()->setVisible(!shown->opened());
        ui.info_content->graphics()->setVisible(replyAvaliable());
        ui.layout_gift_sent->setVisible(giftSent());
        ui.layout_reason->setVisible(false);
        // Makes room below for the answer panel or the mark: a container that the layout puts at y
        // 120 moves to 85, and returns to 120 when neither is shown.
        ui.drop_container->graphics()->setY(replyAvaliable() || giftSent() ? _dropY - DROP_RAISE : _dropY);
        dropAnimation();
        const InventoryItemList items = shown->reward ? shown->reward->outputDisplay() : InventoryItemList{};
        // An opened gift without a reward to display ends here too: it gets no drop, no reason and
        // no opening animation.
        if (!shown->opened() || items.empty())
            return;
        // The clip is chosen by the number of things, so two items take index 1, the drop for two.
        // With more than three no drop is made, yet the reason and the opening of the box still
        // follow. The list is known not to be empty here, so the index cannot fall below zero.
        if (items.size() <= std::size(DROP_CLIPS)) {
            _drop = _asset->create<NYReceiveItemsAnimation>(DROP_CLIPS[items.size() - 1]);
            _drop->setItems(items);
            _drop->graphics()->setTouchable(false);
            if (animated)
                _drop->playback.playOnce();
            else
                _drop->playback.gotoAndStop(_drop->playback.lastFrame());
            ui.drop_container->layoutGroup()->addChild(_drop->graphics());
        }
        // The two reasons exclude each other, the daily one being asked first. A gift with neither
        // leaves the line hidden, as it was set above.
        if (shown->reason_isDaily())
            showReason(translate("UI_NY_RECEIVED_GIFT_RENDERER_REASON_DAILY"));
        else if (shown->reason_isTreeLevel())
            showReason(translateArgs("UI_NY_RECEIVED_GIFT_RENDERER_REASON_LEVEL_UP", shown->treeLevel()));
        if (animated && _box)
            _box->playOpenAnimation();
    }

    void showReason(const std::string& text) {
        _clip->tf_reason->setText(text);
        _clip->layout_reason->setVisible(true);
    }

    // Unhooks the box and takes it off the screen before disposing of it. `_box` is emptied in the
    // same step, so a repeated call does nothing; `dropAnimation` follows the same pattern.
    void dropBox() {
        if (!_box)
            return;
        _box->signal_click.removeAll(this);
        _box->graphics()->removeFromParent();
        std::exchange(_box, nullptr)->dispose();
    }

    void dropAnimation() {
        if (!_drop)
            return;
        _drop->graphics()->removeFromParent();
        std::exchange(_drop, nullptr)->dispose();
    }

    RsxGameAsset* _asset;
    Ref<NYReceivedGiftRendererClip> _clip;
    Ref<UserNYGiftAnimationView> _box;
    Ref<NYReceiveItemsAnimation> _drop;
    // A plain pointer, used to compare with the next gift and to take the handlers back; null
    // while none is followed.
    NewYearGiftData* _followed = nullptr;
    double _dropY = 0;
};

/// Once the season is over, no gift is answered.
class NYReceivedGiftWithoutReplyRenderer : public NYReceivedGiftRenderer {
public:
    using NYReceivedGiftRenderer::NYReceivedGiftRenderer;

    // Hides the answer panel through `updateState`. The answered mark does not depend on this, so
    // replies given during the season are still shown.
    bool replyAvaliable() const override { return false; }
};

class NYSendedGiftRendererClip : public GuiClipNestedContainer {
public:
    Child<GuiClipScale9Image> bg{this, "bg"};
    Child<ClipLabel> tf_title{this, "tf_title"};
    Child<ClipLabel> tf_time{this, "tf_time"};
    Child<GuiClipLayoutContainer> gift_container{this, "gift_container"};
};

/// A gift that the player sent, and whether it has been opened.
class NYSendedGiftRenderer : public ListItemRenderer<Ref<NewYearGiftData>> {
public:
    explicit NYSendedGiftRenderer(RsxGameAsset* asset)
        : _asset(asset), _clip(asset->create<NYSendedGiftRendererClip>("ny_sended_gift_renderer")) {
        addChild(_clip->graphics());
    }

    std::string tooltipText() const { return hasData() ? userTooltip(data()->to.get()) : std::string(); }

    void dispose() override {
        TooltipHelper::removeTooltip(_clip->tf_title->graphics());
        if (_box)
            _box->dispose();
        _clip->dispose();
        ListItemRenderer::dispose();
    }

private:
    // Reads the gift once and does not listen to it, so a change in whether it was opened appears
    // with the next fetch. On reuse the old tooltip and box are removed before new ones are made.
    void commitData() override {
        TooltipHelper::removeTooltip(_clip->tf_title->graphics());
        if (!hasData())
            return;
        const NewYearGiftData& gift = *data();
        TooltipHelper::setTooltip(_clip->tf_title->graphics(), TooltipVO::text(tooltipText()));
        _clip->gift_container->layoutGroup()->removeChildren();
        if (_box)
            std::exchange(_box, nullptr)->dispose();
        if (gift.desc) {
            _box = UserNYGiftAnimationView::create(*_asset, *gift.desc);
            // A sent gift is for its receiver to open, so the picture takes no touches.
            _box->graphics()->setTouchable(false);
            _box->setGiftOpened(gift.opened());
            _clip->gift_container->layoutGroup()->addChild(_box->graphics());
        }
        _clip->tf_title->setText(
            translateArgs("UI_DIALOG_NY_GIFTS_TO", gift.to ? gift.to->nickname() : std::string()));
        _clip->tf_time->setText(timeOf(gift));
    }

    RsxGameAsset* _asset;
    Ref<NYSendedGiftRendererClip> _clip;
    Ref<UserNYGiftAnimationView> _box;
};

/// The received or the sent gifts, in pages of tiles that scroll sideways, with arrows and a count.
class NYGiftsListContent : public NYGiftsTabContent {
public:
    Child<ClipLabel> tf_title{this, "tf_title"};
    Child<ClipLabel> tf_list_empty{this, "tf_list_empty"};
    Child<GuiClipScale9Image> bg_list_empty{this, "bg_list_empty"};
    Child<GuiClipLayoutContainer> list_container{this, "list_container"};
    Child<ClipButton> arrow_left{this, "arrow_left"};
    Child<ClipButton> arrow_right{this, "arrow_right"};

    // `_received` decides which gifts are requested, which rows draw them, the gaps between tiles
    // and the texts.
    NYGiftsListContent(RsxGameAsset& asset, bool received) : _asset(&asset), _received(received) {}

    void setNode(const Node& node) override {
        NYGiftsTabContent::setNode(node);
        tf_list_empty->setText(translate(_received ? "UI_DIALOG_NY_GIFTS_RECEIVED_LIST_EMPTY"
                                                   : "UI_DIALOG_NY_GIFTS_SENDED_LIST_EMPTY"));
        // Until the answer comes neither the list nor the note about an empty list is shown, as it
        // is not yet known which one applies.
        for (DisplayObject* part :
             std::initializer_list<DisplayObject*>{arrow_left->graphics(), arrow_right->graphics(),
                                                   tf_list_empty->graphics(), bg_list_empty->graphics()})
            part->setVisible(false);
        tf_title->setText("");
        buildList();
        followList();
    }

    // Leaves the old mediator before taking the new one, so the content listens to one at most.
    // Null only detaches, which is how `dispose` uses it; a real mediator is asked for the gifts
    // right away, 0 for received and 1 for sent.
    void setMediator(NYGiftsPopupMediator* mediator) override {
        if (_mediator == mediator)
            return;
        if (_mediator)
            _mediator->signal_giftsChange.removeAll(this);
        _mediator = mediator;
        if (!mediator)
            return;
        mediator->getGifts(_received ? 0 : 1);
        mediator->signal_giftsChange.add(this, &NYGiftsListContent::onGiftsChange);
    }

    void dispose() override {
        // Detaches from the mediator, which lives on when the tab is switched and would otherwise
        // signal a disposed content.
        setMediator(nullptr);
        _list->signal_scrollComplete.removeAll(this);
        NYGiftsTabContent::dispose();
    }

private:
    /// The list turns sideways a page at a time; the received gifts' tiles stand further apart.
    void buildList() {
        _list = make<GameScrolledList>();
        const double horizontalGap = _received ? 10 : -2;
        const double verticalGap = _received ? 10 : 0;
        _list->setLayout(Layout::tiledColumns()
                             .withGaps(horizontalGap, verticalGap)
                             .withTilesPerLine(2)
                             .withHorizontalPaging()
                             .padded({.top = LIST_TOP}));
        _list->setScrollPolicy(ScrollPolicy::On, ScrollPolicy::Off);
        _list->setSnapToPages(true);
        const DisplayObject& frame = *list_container->graphics();
        // The list is made 50 higher and moved up by 50, and its layout is padded by 50 at the
        // top. In a frame 400 high it reaches from -50 to 400, and the tiles still start at 0.
        _list->setSize(frame.width(), frame.height() + LIST_TOP);
        _list->setY(-LIST_TOP);
        _list->setVisible(false);
        // The container must not arrange its children, or the list would lose the position given
        // to it above.
        list_container->layoutGroup()->setLayout(Layout::none());
        list_container->layoutGroup()->addChild(_list);
    }

    /// What the tiles and the arrows do. The received gifts' renderer waits for the gifts, which tell whether
    /// a gift can be answered.
    void followList() {
        // The handlers stay with the list, so they hold for whichever received row `onGiftsChange`
        // installs later. Sent gifts have a single kind of row, which can be set now.
        if (_received) {
            _list->onItemEvent<Ref<NewYearGiftData>>(NYReceivedGiftRenderer::EVENT_GIFT_OPEN, this,
                                                     [this](const Ref<NewYearGiftData>& gift) {
                                                         if (_mediator)
                                                             _mediator->action_giftOpen(gift.get());
                                                     });
            _list->onItemEvent<Ref<NewYearGiftData>>(NYReceivedGiftRenderer::EVENT_SEND, this,
                                                     [this](const Ref<NewYearGiftData>& gift) {
                                                         if (_mediator)
                                                             _mediator->action_giftSend(gift.get());
                                                     });
        } else {
            _list->setItemRenderer<NYSendedGiftRenderer>(_asset);
        }
        _list->signal_scrollComplete.add(this, &NYGiftsListContent::updateArrows);
        arrow_left->signal_click.add(this, [this] { turnPage(-1); });
        arrow_right->signal_click.add(this, [this] { turnPage(1); });
    }

    // Runs after each fetch that had a body. The renderer is set before the items, so that the
    // rows are made of the right kind, and the offer is asked for here, so a fetch after the
    // season's end gives rows without an answer panel.
    void onGiftsChange() {
        const std::vector<Ref<NewYearGiftData>>& gifts = _mediator->gifts;
        if (_received) {
            if (_mediator->hasNewYearOffer())
                _list->setItemRenderer<NYReceivedGiftRenderer>(_asset);
            else
                _list->setItemRenderer<NYReceivedGiftWithoutReplyRenderer>(_asset);
        } else {
            tf_title->setText(translateArgs("UI_DIALOG_NY_GIFTS_SENDED", gifts.size()));
        }
        _list->setItems(gifts);
        const bool shown = !gifts.empty();
        _list->setVisible(shown);
        // Lays the list out at once, because `updateArrows` below reads the scroll range, which
        // has to match the new items. An empty list is hidden, and the arrows with it, so it needs
        // no layout.
        if (shown)
            _list->validate();
        tf_list_empty->setVisible(!shown);
        bg_list_empty->graphics()->setVisible(!shown);
        updateArrows();
    }

    // The last scroll position counted in pages, rounded up, plus the first page: a range of 1500
    // with pages of 600 gives 2.5, so 3 + 1 = 4 pages. Rounding up counts a last page that is
    // partly filled. Before the list has a page size the answer is 1, which avoids dividing by
    // zero.
    int pageCount() const {
        const ScrollAxis& axis = _list->horizontal();
        const double page = axis.pageSize();
        return page > 0 ? static_cast<int>(std::ceil(axis.maxPosition() / page)) + 1 : 1;
    }

    // Runs after a fetch, after a turn by arrow and when scrolling comes to rest, so dragging the
    // list by hand updates the arrows and the title too. A hidden list shows no arrow, whatever
    // its page.
    void updateArrows() {
        const int page = _list->horizontal().pageIndex();
        const bool shown = _list->visible();
        arrow_left->graphics()->setVisible(shown && page != 0);
        arrow_right->graphics()->setVisible(shown && page + 1 != pageCount());
        // The sent gifts' title holds just their number and is set in `onGiftsChange`; the
        // mediator may also be gone by now.
        if (!_received || !_mediator)
            return;
        const int count = static_cast<int>(_mediator->gifts.size());
        if (count <= PAGE_SIZE)
            return tf_title->setText(translateArgs("UI_DIALOG_NY_GIFTS_RECEIVED", count));
        // The page index starts at 0 and the shown numbers at 1. With 10 gifts, page 1 reads "5 -
        // 8 / 10" and page 2 "9 - 10 / 10", the end being held to the count. This relies on a page
        // showing `PAGE_SIZE` tiles, which the layout does not take from the constant: a change to
        // its two tiles per line or to the frame's width needs a look here.
        const int first = page * PAGE_SIZE + 1;
        const int last = std::min(page * PAGE_SIZE + PAGE_SIZE, count);
        tf_title->setText(
            translateArgs("UI_DIALOG_NY_GIFTS_RECEIVED", concat(first, " - ", last, " / ", count)));
    }

    void turnPage(int step) {
        // Holds the target within the pages, so a click at either end stays where it is: from page
        // 0 a step of -1 gives 0, and from the last of four pages a step of 1 gives 3.
        const int page = std::clamp(_list->horizontal().pageIndex() + step, 0, pageCount() - 1);
        _list->scrollToPageIndex(page, -1, PAGE_SECONDS);
        updateArrows();
    }

    // The rows are created from this asset; it is not owned here and has to outlive the content.
    RsxGameAsset* _asset;
    bool _received;
    Ref<GameScrolledList> _list;
    NYGiftsPopupMediator* _mediator = nullptr;
};

class NYReceivedGiftsContent : public NYGiftsListContent {
public:
    explicit NYReceivedGiftsContent(RsxGameAsset& asset) : NYGiftsListContent(asset, true) {}
};

class NYSendedGiftsContent : public NYGiftsListContent {
public:
    explicit NYSendedGiftsContent(RsxGameAsset& asset) : NYGiftsListContent(asset, false) {}
};

} // namespace

// The asset is passed on to the constructors as well, because the contents create their boxes and
// rows from it later. Any id other than the first two gets the sent gifts, so a new tab needs a
// case of its own.
Ref<NYGiftsTabContent> createGiftsTabContent(RsxGameAsset& asset, unsigned tabId) {
    switch (tabId) {
    case NYGiftsPopupTabRendererVO::SEND: return asset.create<NYSendGiftContent>("send_gift_content", asset);
    case NYGiftsPopupTabRendererVO::RECEIVED:
        return asset.create<NYReceivedGiftsContent>("received_gifts_content", asset);
    default: return asset.create<NYSendedGiftsContent>("sended_gifts_content", asset);
    }
}

} // namespace velmora
