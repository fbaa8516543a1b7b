/*
 * Runs the New Year gifts window: the mediator talks to the server and keeps the fetched list, and
 * the popup shows a column of tabs with the chosen tab's content beside it. Choosing a tab
 * disposes the old content, creates a new one and hands it the mediator, from which it asks for
 * its data. A fetch refills `gifts`, sorts it and then fires `signal_giftsChange`, so listeners
 * read a finished list. Opening or answering a gift changes the matching entry of that same list,
 * and the entry's own signals tell the row. Requests in flight are kept by gift id in `_asking`,
 * which opening and answering share.
 */
#include "features/new_year/ui/gifts_popup.h"

#include "clip/gui/gui_animation.h"
#include "controls/layout.h"
#include "display/filters.h"
#include "display/tween.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/ui/open_commands.h"
#include "features/new_year/model/new_year_commands.h"
#include "features/new_year/model/new_year_data.h"
#include "features/new_year/model/new_year_lib.h"
#include "features/new_year/ui/gift_info_popup.h"
#include "features/new_year/ui/gifts_tab_contents.h"
#include "features/new_year/ui/reward_popup.h"
#include "features/new_year/ui/select_friend_popup.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/player/game_model.h"
#include "game/player/user_info.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/resources/popup_resource_list.h"
#include "game/ui/widgets/scrolled_list.h"

#include <algorithm>
#include <vector>

namespace velmora {

using Translate::translate;

namespace {

constexpr const char* ASSET = "dialog_ny_gifts_popup.rsx";
// Seconds that the glow takes to fade from full to nothing.
constexpr double GLOW_HALF_PERIOD = 0.65;
constexpr double HOVER_BRIGHTNESS = 0.1;
// Gap between the resource panel and the close button, added to the button's width.
constexpr double PANEL_CLEARANCE = 15;
constexpr double PANEL_TOP = 13;

} // namespace

// Each test decides only when the two gifts differ in it, so time counts last: an opened,
// unanswered gift of yesterday stands before an opened, answered one of today, and an unopened one
// stands before both. The sort is stable, so gifts of equal standing and time keep the order of
// the answer.
void sortReceivedGifts(std::vector<Ref<NewYearGiftData>>& gifts) {
    std::ranges::stable_sort(gifts, [](const Ref<NewYearGiftData>& a, const Ref<NewYearGiftData>& b) {
        if (a->opened() != b->opened())
            return !a->opened();
        if (a->hasReplyGift() != b->hasReplyGift())
            return !a->hasReplyGift();
        return a->ctime > b->ctime;
    });
}

// Compares by `ctime` alone, descending, so times 10, 30, 20 become 30, 20, 10; equal times keep
// the order in which they came.
void sortSentGifts(std::vector<Ref<NewYearGiftData>>& gifts) {
    std::ranges::stable_sort(gifts, std::greater{}, &NewYearGiftData::ctime);
}

NYGiftsPopupMediator::NYGiftsPopupMediator(Player& owner) : NYPopupMediatorBase(owner) {
    // Without the season the window shows only what was received and sent, and stays open.
    if (!hasNewYearOffer())
        stopClosingAtSeasonEnd();
}

// The executor keeps nothing from the moment it is made: each navigation opens a new window for
// the current player, and only the request's source is passed on.
NavigateExecutor NYGiftsPopupMediator::getExecutor() {
    return [](const Navigation& request) { openFor(request.source); };
}

void NYGiftsPopupMediator::openFor(const PopupStashEventParams& source) {
    make<NYGiftsPopupMediator>(GameModel::player())->open(source);
}

// Adds the season's gift coin to the panel beside starmoney. The coin is found by its ident, so
// this string has to agree with the game data.
Ref<ResourcePanelValueObjectGroup> NYGiftsPopupMediator::resourcePanelList() {
    const Ref<ResourcePanelValueObjectGroup> group = resourcePanels({Panel::Starmoney});
    group->require_item(DataStorage::coin().getByIdent("ny_gift_coin"), false);
    return group;
}

// Sorts pointers in a local vector, so the descriptions themselves stay where they are. The order
// of boxes with an equal `sortIndex` is not fixed, because this sort is not a stable one.
std::vector<const NYGiftDescription*> NYGiftsPopupMediator::sortedGiftsList() const {
    std::vector<const NYGiftDescription*> boxes = DataStorage::nyGifts().giftsList();
    std::ranges::sort(boxes, {}, &NYGiftDescription::sortIndex);
    return boxes;
}

const HeroDescription* NYGiftsPopupMediator::dayHero() const {
    return DataStorage::hero().getHeroById(player.ny->dayHeroId());
}

const HeroDescription* NYGiftsPopupMediator::eventHero() const {
    return DataStorage::hero().getHeroById(player.ny->eventHeroId());
}

bool NYGiftsPopupMediator::hasNewYearOffer() const {
    return player.ny->offer() != nullptr;
}

// The order here is the order on screen, and the window selects index 0 at the start: the send tab
// during the season, the received one after it. Code that needs a certain tab has to go by its id,
// as the indexes shift by one when the send tab is left out.
std::vector<Ref<NYGiftsPopupTabRendererVO>> NYGiftsPopupMediator::tabsListCollection() const {
    std::vector<Ref<NYGiftsPopupTabRendererVO>> tabs;
    if (hasNewYearOffer())
        tabs.push_back(make<NYGiftsPopupTabRendererVO>(NYGiftsPopupTabRendererVO::SEND,
                                                       translate("UI_DIALOG_NY_GIFTS_TAB_SEND")));
    tabs.push_back(make<NYGiftsPopupTabRendererVO>(NYGiftsPopupTabRendererVO::RECEIVED,
                                                   translate("UI_DIALOG_NY_GIFTS_TAB_RECEIVED")));
    tabs.push_back(make<NYGiftsPopupTabRendererVO>(NYGiftsPopupTabRendererVO::SENDED,
                                                   translate("UI_DIALOG_NY_GIFTS_TAB_SENDED")));
    return tabs;
}

// Sends the request and returns at once; `gifts` changes when the answer comes. The old list is
// cleared before the body is looked at, so an answer without a body leaves it empty and returns
// before the signal.
Ref<CommandNYGiftGet> NYGiftsPopupMediator::getGifts(int type) {
    const auto command = sendCommand<CommandNYGiftGet>(type);
    command->onClientExecute(this, [this](CommandNYGiftGet& answered) {
        gifts.clear();
        const Json& body = answered.body();
        if (!body.hasValue())
            return;
        // The answer holds each user once, under the id written as text, and the gifts refer to
        // them by number. A gift with `fromId` 42 takes its sender from `users["42"]`, and the
        // same text is compared with the player's own id to set `fromMe`.
        const Json users = body["users"];
        const std::string self = player.getUserInfo()->id();
        for (const Json& record : body["gifts"].items()) {
            const auto gift = make<NewYearGiftData>(record);
            gift->desc = DataStorage::nyGifts().getNYGifyById(gift->libId);
            gift->from = make<UserInfo>(users[std::to_string(gift->fromId)]);
            gift->to = make<UserInfo>(users[std::to_string(gift->toId)]);
            gift->fromMe = std::to_string(gift->fromId) == self;
            gifts.push_back(gift);
        }
        // The order follows the type that the answered request carried. Sorting comes before the
        // signal, since the list content hands `gifts` to its rows as soon as it hears it.
        if (answered.requestType == CommandNYGiftGet::RECEIVED)
            sortReceivedGifts(gifts);
        else
            sortSentGifts(gifts);
        signal_giftsChange.dispatch();
    });
    return command;
}

void NYGiftsPopupMediator::action_showSelectFriendToSendGift(const NYGiftDescription& box) {
    openPopup<SelectFriendToSendNYGiftPopup>(stashClick("send"), box);
}

void NYGiftsPopupMediator::action_showNYGiftInfo(const NYGiftDescription& box) {
    make<NYGiftInfoPopupMediator>(player, box)->open(stashClick("info"));
}

// A null hero is ignored, so the hero buttons may pass on whatever the lookup gave them.
void NYGiftsPopupMediator::action_openHeroPopup(const HeroDescription* hero) {
    if (hero)
        OpenHeroPopUpCommand{player, hero, stashClick("hero")}.execute();
}

// Answered requests are removed first, so an entry that is still there means a request on its way.
// Without that step a gift once opened could not be answered later, as both actions look under the
// same id: while gift 17 is being opened its answer is held back, and afterwards it is let
// through.
bool NYGiftsPopupMediator::isAsking(int giftId) {
    std::erase_if(_asking, [](const auto& entry) { return entry.second->isAnswered(); });
    return _asking.contains(giftId);
}

// The request takes a reference of its own to the gift. The answer is matched by id against the
// current `gifts` and not applied to the object that was clicked, because a fetch in between
// replaces the objects; if the id is no longer listed, nothing is changed.
Ref<CommandNYGiftOpen> NYGiftsPopupMediator::action_giftOpen(NewYearGiftData* gift) {
    if (!gift || isAsking(gift->id))
        return nullptr;
    const auto command = sendCommand<CommandNYGiftOpen>(Ref<NewYearGiftData>(gift));
    _asking[gift->id] = command;
    command->onClientExecute(this, [this](CommandNYGiftOpen& opened) {
        // The reward first, so that the row that wakes on the opening finds it in place.
        for (const Ref<NewYearGiftData>& listed : gifts)
            if (listed->id == opened.gift->id) {
                listed->reward = opened.reward();
                listed->setOpened(true);
            }
    });
    return command;
}

// The sender of the received gift becomes the receiver, and the same kind of box goes back.
// `userGiftId` remembers which gift is being answered, so that the handler can find its entry when
// the answer comes.
Ref<CommandNYGiftSend> NYGiftsPopupMediator::action_giftSend(NewYearGiftData* gift) {
    if (!gift || !gift->from || !gift->desc || isAsking(gift->id))
        return nullptr;
    const auto command = make<CommandNYGiftSend>(*gift->from, *gift->desc, 1, gift->id);
    command->userGiftId = gift->id;
    _asking[gift->id] = command;
    executeRPCCommand(command);
    command->onClientExecute(this, [this](CommandNYGiftSend& sent) {
        // Takes the first of the new gifts' ids as the reply's id, or 0 if the answer lists none;
        // calling `front` on an empty list would be undefined.
        const int replyId = sent.resultGiftIds().empty() ? 0 : sent.resultGiftIds().front();
        for (const Ref<NewYearGiftData>& listed : gifts)
            if (listed->id == sent.userGiftId)
                listed->setReplyGiftId(replyId);
        // An answer without a reward becomes an empty one, so the reward window is opened in
        // either case.
        const RewardData reward = sent.reward().value_or(RewardData());
        openPopup<NYRewardPopup>(stashParams(), translate("UI_DIALOG_SEND_NY_GIFT_REWARD_TITLE"),
                                 reward.outputDisplay());
    });
    return command;
}

/// A tab's button: both of its texts, its selected look and its glow.
class NYGiftsPopupTabRendererClip : public GuiClipNestedContainer {
public:
    Child<GuiClipScale9Image> bg{this, "bg"};
    Child<GuiClipScale9Image> bg_selected{this, "bg_selected"};
    Child<ClipLabel> tf_text{this, "tf_text"};
    Child<ClipLabel> tf_text_selected{this, "tf_text_selected"};
    // The layout is built from the two labels, so they have to be declared above it: members are
    // initialised in the order of declaration.
    Child<ClipLayout> layout_text{this, "layout_text",
                                  ClipLayout::horizontalMiddleCentered(0, tf_text, tf_text_selected)};
    Child<GuiClipScale9Image> button_glow{this, "button_glow"};
    Child<ClipSprite> red_dot{this, "red_dot"};

    // The pulse starts with the node, in step with `_glow` being true from the start. The first
    // `setGlow(false)` is therefore a real change and puts the glow out.
    void setNode(const Node& node) override {
        GuiClipNestedContainer::setNode(node);
        startPulse();
    }
    // The tween works on the glow's graphics, so it is stopped before the base class disposes of
    // the clip.
    void dispose() override {
        stopPulse();
        GuiClipNestedContainer::dispose();
    }

    // Does nothing when the state stays the same, so a repeated update does not throw the running
    // fade back to its beginning.
    void setGlow(bool glow) {
        if (std::exchange(_glow, glow) == glow)
            return;
        if (glow)
            return startPulse();
        stopPulse();
        button_glow->graphics()->setAlpha(0);
        red_dot->graphics()->setVisible(false);
    }

private:
    // Stops an earlier tween first, so that two never work on the same glow, and sets the alpha
    // back to 1, since a stopped tween may have left it anywhere on its way to 0.
    void startPulse() {
        stopPulse();
        button_glow->graphics()->setAlpha(1);
        red_dot->graphics()->setVisible(true);
        _pulse = tween(button_glow->graphics(), GLOW_HALF_PERIOD)->fadeTo(0)->repeat(0, true);
    }
    // Empties `_pulse` as it stops it, so a second call, such as `dispose` after `setGlow(false)`,
    // finds nothing to do.
    void stopPulse() {
        if (_pulse)
            std::exchange(_pulse, nullptr)->stop();
    }

    Ref<Tween> _pulse;
    bool _glow = true;
};

/// Whether a tab glows: the received one, while gifts wait to be opened.
class NYGiftsPopupTabRendererMediator : public Object {
public:
    Signal<> signalUpdate;

    explicit NYGiftsPopupTabRendererMediator(Ref<NYGiftsPopupTabRendererVO> tab)
        : tabElement(std::move(tab)) {
        // The player's model outlives the tab, so this subscription has to be taken back in
        // `dispose`.
        GameModel::player().ny->signal_giftsToOpenChange.add(this, [this] { signalUpdate.dispatch(); });
    }

    const std::string& tabName() const { return tabElement->name; }
    bool giftsToOpenAvaliable() const {
        return tabElement->id == NYGiftsPopupTabRendererVO::RECEIVED &&
               GameModel::player().ny->giftsToOpen() > 0;
    }
    void dispose() override {
        GameModel::player().ny->signal_giftsToOpenChange.removeAll(this);
        signalUpdate.clear();
        Object::dispose();
    }

    const Ref<NYGiftsPopupTabRendererVO> tabElement;
};

// One row of the tab column. The touch controller reports hovering and clicks through
// `IButtonView`, a click selects the row in the list, and the list answers through
// `commitSelection`.
class NYGiftsPopupTabRenderer : public ListItemRenderer<Ref<NYGiftsPopupTabRendererVO>>, public IButtonView {
public:
    explicit NYGiftsPopupTabRenderer(RsxGameAsset* asset)
        : _clip(asset->create<NYGiftsPopupTabRendererClip>("chain_quests_list_renderer")) {
        addChild(_clip->graphics());
        _touch = make<TouchButtonController>(_clip->graphics(), this);
    }

    void setupState(ButtonState state, bool) override {
        _clip->graphics()->setFilter(
            state == ButtonState::Hover ? ColorMatrixFilter::brightness(HOVER_BRIGHTNESS) : nullptr);
    }
    void click() override { select(); }

    void dispose() override {
        if (_mediator)
            _mediator->dispose();
        _touch->dispose();
        _clip->dispose();
        ListItemRenderer::dispose();
    }

private:
    // May run again when the list gives the row another tab, so the mediator of the previous one
    // is disposed of first; otherwise it would go on listening to the player's model.
    void commitData() override {
        if (_mediator)
            _mediator->dispose();
        _mediator = make<NYGiftsPopupTabRendererMediator>(data());
        _mediator->signalUpdate.add(this, &NYGiftsPopupTabRenderer::updateGlow);
        _clip->tf_text->setText(_mediator->tabName());
        _clip->tf_text_selected->setText(_mediator->tabName());
        updateGlow();
        commitSelection();
    }
    // Exactly one background and one of the two labels are visible at a time. The layout is
    // invalidated because swapping the labels changes what it has to centre.
    void commitSelection() override {
        const bool selected = isSelected();
        _clip->bg_selected->graphics()->setVisible(selected);
        _clip->bg->graphics()->setVisible(!selected);
        _clip->tf_text_selected->setVisible(selected);
        _clip->tf_text->setVisible(!selected);
        _clip->layout_text->invalidate(Invalid::Layout);
    }
    void updateGlow() { _clip->setGlow(_mediator && _mediator->giftsToOpenAvaliable()); }

    Ref<NYGiftsPopupTabRendererClip> _clip;
    Ref<TouchButtonController> _touch;
    Ref<NYGiftsPopupTabRendererMediator> _mediator;
};

class NYGiftsPopupClip : public PopupClipBase {
public:
    // The garland may be absent from the asset, so `pin` tests for it before use.
    OptionalChild<GuiAnimation> decorationTop{this, "decorationTop"};
    Child<ClipSprite> toys_decoration{this, "toys_decoration"};
    Child<ClipSprite> decoration_botom_1{this, "decoration_botom_1"};
    Child<ClipSprite> decoration_botom_2{this, "decoration_botom_2"};
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<GuiClipLayoutContainer> tabs_list_container{this, "tabs_list_container"};
    Child<GuiClipLayoutContainer> content_container{this, "content_container"};
};

namespace {

// Holds a reference to its mediator, which keeps alive the plain pointer that the tab contents are
// given.
class NYGiftsPopup : public AsyncPopupBase, public IEscClosable {
public:
    explicit NYGiftsPopup(NYGiftsPopupMediator* owner)
        : AsyncPopupBase(ASSET, owner, true, NYGiftsPopupMediator::WINDOW_NAME), _mediator(owner) {
        setBgData(newYearBackdrop("ny_fireplace_bg"));
    }

    // The windows opened over the room stand in it, small, out of focus and dimmed.
    Texture* backdrop() const override {
        return backdropFrom(newYearAsset("ny_fireplace_bg.rsx"), "ny_fireplace_back_picture");
    }

    void dispose() override {
        AsyncPopupBase::dispose();
        dropContent();
    }

private:
    void onAssetLoaded() override {
        const FullScreenPopupParams screen = takeFullScreen();
        _clip = setupClip<NYGiftsPopupClip>("ny_gifts_popup_gui");
        NYGiftsPopupClip& ui = *_clip;
        pin(screen);
        // Drops any close handler already attached for this popup, so that one click closes the
        // window once, and through the mediator.
        ui.button_close->signal_click.removeAll(this);
        ui.button_close->signal_click.add(this, [this] { _mediator->close(); });
        ui.tf_header->setText(translate("UI_DIALOG_NY_GIFTS_HEADER"));
        placePanels();

        LayoutGroup& column = *ui.tabs_list_container->layoutGroup();
        column.setLayout(Layout::vertical().aligned(HAlign::Center));
        _tabs = make<GameScrolledList>();
        _tabs->setLayout(Layout::vertical(-4).aligned(HAlign::Center));
        _tabs->setScrollPolicy(ScrollPolicy::Off, ScrollPolicy::Off);
        _tabs->setItemRenderer<NYGiftsPopupTabRenderer>(asset());
        _tabs->setItems(_mediator->tabsListCollection());
        column.addChild(_tabs);
        // Connected before the first selection, because selecting index 0 is what makes
        // `onTabChange` build the first content. The items have to be in the list by then.
        _tabs->signal_change.add(this, &NYGiftsPopup::onTabChange);
        _tabs->setSelectedIndex(0);
    }

    // The window can become active before its asset has loaded, when there is no close button to
    // measure; `onAssetLoaded` then places the panels itself. On later activations the offsets are
    // written again, as the panel belongs to the popup manager and not to this window.
    void onActivate() override {
        if (_clip)
            placePanels();
    }

    void onScreenResize() override {
        AsyncPopupBase::onScreenResize();
        if (_clip)
            pin(takeFullScreen());
    }

    /// The decorations keep to the edges of the screen, the garland and its toys hanging across the whole of
    /// it, and the close button to the corner of the UI area.
    void pin(const FullScreenPopupParams& screen) {
        NYGiftsPopupClip& ui = *_clip;
        std::vector<DisplayObject*> strips{ui.toys_decoration->graphics()};
        if (ui.decorationTop)
            strips.push_back(ui.decorationTop->graphics());
        for (DisplayObject* strip : strips) {
            // From the layout's own width, so that a narrower screen takes a strip back.
            _layout.restore(*strip);
            screen.spanAcross(*strip);
            strip->setY(screen.top());
        }
        DisplayObject& left = *ui.decoration_botom_1->graphics();
        // Positions are of the top left corner, so the size is taken off at the far edges: with
        // the screen's bottom at 760, a decoration 200 high goes to y 560.
        left.setPosition(screen.left(), screen.bottom() - left.height());
        DisplayObject& right = *ui.decoration_botom_2->graphics();
        right.setPosition(screen.right() - right.width(), screen.bottom() - right.height());
        DisplayObject& close = *ui.button_close->graphics();
        close.setPosition(screen.cornerCloseButtonPosition(close));
    }

    void placePanels() {
        PopupResourceList* panel = GamePopupManager::instance().resourcePanel().panel();
        // Keeps the panel to the left of the close button: for a button 60 wide the offset is 60 +
        // 15 = 75.
        panel->setRightOffset(_clip->button_close->graphics()->width() + PANEL_CLEARANCE);
        panel->setTopOffset(PANEL_TOP);
    }

    // With nothing selected the present content stays. Otherwise the old content is disposed of
    // before the new one is made, which ends its listening to the mediator. The mediator is given
    // last, when the content is already in place; for the gift lists that call sends the request,
    // so each visit to their tabs fetches anew.
    void onTabChange() {
        const Ref<NYGiftsPopupTabRendererVO>* tab = _tabs->selectedItem<Ref<NYGiftsPopupTabRendererVO>>();
        if (!tab)
            return;
        dropContent();
        _clip->content_container->layoutGroup()->removeChildren();
        _content = createGiftsTabContent(*asset(), (*tab)->id);
        _clip->content_container->layoutGroup()->addChild(_content->graphics());
        _content->setMediator(_mediator.get());
    }

    // Also called when there may be no content yet, and empties `_content` so that nothing is
    // disposed of twice.
    void dropContent() {
        if (_content)
            std::exchange(_content, nullptr)->dispose();
    }

    const Ref<NYGiftsPopupMediator> _mediator;
    Ref<NYGiftsPopupClip> _clip;
    LayoutPlaces _layout;
    Ref<GameScrolledList> _tabs;
    Ref<NYGiftsTabContent> _content;
};

} // namespace

Ref<PopupBase> NYGiftsPopupMediator::createPopup() {
    return make<NYGiftsPopup>(this);
}

} // namespace velmora
