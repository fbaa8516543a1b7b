/*
 * Runs the events window: a list of entries on one side and the selected entry's view on the
 * other. The mediator builds the entries once, on first use, and afterwards keeps them in step
 * with the player's events and the skin shop's offer. The popup waits for its asset, binds the
 * list to those entries, and lets each change of selection swap the view through `showEntry`.
 * Views are made when first needed and then reused, and they share one `RewardAnimations`.
 * Executors turn a navigation request into the entry to select first.
 */
#include "features/quests/ui/special_quest_event_popup.h"

#include "controls/layout.h"
#include "features/offers/ui/skin_shop_view.h"
#include "game/core/game_core.h"
#include "game/offers/bundle_offers.h"
#include "game/offers/offer_library.h"
#include "game/offers/offer_manager.h"

#include "base/game_timer.h"
#include "base/global.h"
#include "display/tween.h"
#include "features/quests/model/daily_bonus.h"
#include "features/quests/model/player_quests.h"
#include "features/quests/ui/chain_event_quests_view.h"
#include "features/quests/ui/daily_bonus_view.h"
#include "game/assets/asset_storage.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/data/data_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/images/game_image.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/resources/reward_animations.h"
#include "game/ui/widgets/scrolled_list.h"
#include "game/ui/widgets/touch_controllers.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velmora {

using Translate::translate;

namespace {

using Entry = Ref<QuestEventValueObjectBase>;

/// An entry's height, as "event_renderer" draws it, and the gap below it. The list pages by whole entries, so
/// that no page begins with the end of the entry above.
constexpr double ENTRY_HEIGHT = 96;
constexpr double ENTRY_GAP = 4;
constexpr double ENTRY_PITCH = ENTRY_HEIGHT + ENTRY_GAP;
constexpr double ARROW_SECONDS = 0.3;
constexpr double ARROW_DISABLED_ALPHA = 0.3;

// The comparison is strict: an event whose end equals the server's present time is already over.
bool isRunning(const PlayerQuestEventEntry& event) {
    return event.endTime > serverNow();
}

class EventListItemRendererClip : public GuiClipNestedContainer {
public:
    Child<GuiClipLayoutContainer> icon_container{this, "icon_container"};
    Child<GuiClipImage> icon_size{this, "icon_size"};
    Child<ClipSprite> selected_marker{this, "selected_marker"};
    Child<GuiClipScale9Image> frame{this, "frame"};
    Child<GuiClipScale9Image> frame_selected{this, "frame_selected"};
    Child<GuiClipScale3Image> timer_bg{this, "timer_bg"};
    Child<ClipLabel> tf_timer{this, "tf_timer"};
    Child<ClipLabel> tf_title{this, "tf_title"};
    Child<GuiClipLayoutContainer> red_dot{this, "red_dot"};
};

/// An entry of the list: its icon, its title, the time it has left and its marker.
class QuestEventListItemRenderer : public ListItemRenderer<Entry> {
public:
    // The entry belongs to the mediator and can outlive this row, so the row withdraws its marker
    // from the entry's notification before it goes.
    void dispose() override {
        GameTimer::instance().oneSecTimer.removeAll(this);
        if (_shown)
            _shown->notify().setOwner(nullptr);
        ListItemRenderer::dispose();
    }

private:
    void initialize() override {
        _clip = AssetStorage::rsx()
                    .getByName("event_quest.rsx")
                    ->create<EventListItemRendererClip>("event_renderer");
        addChild(_clip->graphics());
        _clip->frame_selected->graphics()->setTouchable(false);
        _icon = make<Image>();
        _clip->icon_container->container()->addChild(_icon);
        _marker = make<NotifyIconOwnerDefault>(_clip->red_dot->container());
        TouchClickController::attachTo(*_clip->graphics()).onClick.add(this, [this] { select(); });
        // The row ticks just while it is on the stage: leaving it removes the timer, and coming
        // back adds it again.
        signal_addedToStage.add(this, [this] {
            GameTimer::instance().oneSecTimer.add(this, &QuestEventListItemRenderer::updateTime);
        });
        signal_removedFromStage.add(this, [this] { GameTimer::instance().oneSecTimer.removeAll(this); });
    }

    void commitData() override {
        const Entry& entry = data();
        // Several special events share one type, so their id is added to keep the names apart:
        // event 7 gets "event_", the alias and "_7". The other types do without a suffix.
        setName(concat("event_", entry->getType().alias,
                       entry->getType() == QuestEventType::QUEST
                           ? concat("_", as<QuestEventSpecialValueObject>(entry)->eventId())
                           : std::string()));
        // The list may give this row another entry. The former entry must let go of the marker
        // first, or two entries would drive the same red dot.
        if (_shown && _shown != entry)
            _shown->notify().setOwner(nullptr);
        _shown = entry;
        entry->notify().setOwner(_marker);
        // `icon_size` serves as a template: its bounds give the icon its place and size, and it is
        // then hidden so that it does not show along with the icon.
        const Rect size = _clip->icon_size->graphics()->bounds();
        _icon->setPosition(size.x, size.y);
        GameImage::from(_icon.get()).setUsePreloader(false).setImage(entry->iconAsset());
        _icon->setSize(size.width, size.height);
        _clip->icon_size->graphics()->setVisible(false);
        _clip->tf_title->setText(entry->name());
        // Filled in at once, as the next tick of the timer can be up to a second away.
        updateTime();
    }

    void commitSelection() override {
        _clip->selected_marker->graphics()->setVisible(isSelected());
        _clip->frame_selected->graphics()->setVisible(isSelected());
        _clip->frame->graphics()->setVisible(!isSelected());
    }

    void updateTime() {
        // The timer runs by the stage and not by the data, so a tick can find the row without an
        // entry.
        if (!hasData())
            return;
        const bool shown = data()->hasEndTime() && data()->timeLeft() > 0;
        _clip->tf_timer->setVisible(shown);
        _clip->timer_bg->graphics()->setVisible(shown);
        if (shown)
            _clip->tf_timer->setText(data()->timeString());
    }

    Ref<EventListItemRendererClip> _clip;
    Ref<Image> _icon;
    Ref<NotifyIconOwnerDefault> _marker;
    Entry _shown;
};

/// The entries, which page by whole entries, with arrows that fade in while there is more beyond them.
class QuestEventList : public GameScrolledAlphaGradientList {
public:
    QuestEventList(ClipButton* arrowUp, ClipButton* arrowDown) : GameScrolledAlphaGradientList(nullptr, 10) {
        // The order matters: `refreshExternalScrollElements` takes index 0 for the upward arrow
        // and index 1 for the downward one.
        _arrows = {arrowUp, arrowDown};
        for (ClipButton* arrow : _arrows) {
            // An arrow with nothing beyond it fades.
            arrow->keepColoursWhenDisabled();
            setArrow(*arrow, false, false);
        }
        arrowUp->signal_click.add(this, [this] { page(-1); });
        arrowDown->signal_click.add(this, [this] { page(1); });
    }

protected:
    // Compares the list's ends with those of the last call, so that an arrow is touched just when
    // its state changes and a running fade is not started again. An empty `_atTop` or `_atBottom`
    // means that no state is known; it differs from both true and false, so the next call sets the
    // arrow, and does so without a fade.
    void refreshExternalScrollElements() override {
        const bool top = isTopmostPosition();
        const bool bottom = isLowestPosition();
        // Everything fits, so both arrows vanish altogether instead of being dimmed. If the list
        // then outgrows its view while at the top, the upward arrow jumps to 0.3 and the downward
        // one to 1; a later scroll away from the top fades the upward one to 1.
        if (top && bottom) {
            for (ClipButton* arrow : _arrows) {
                arrow->setEnabled(false);
                arrow->graphics()->setAlpha(0);
            }
            _atTop = _atBottom = std::nullopt;
        } else {
            if (_atTop != top)
                setArrow(*_arrows[0], !top, _atTop.has_value());
            if (_atBottom != bottom)
                setArrow(*_arrows[1], !bottom, _atBottom.has_value());
            // Stored after the arrows are set, since `has_value()` above has to tell about the
            // previous call.
            _atTop = top;
            _atBottom = bottom;
        }
        GameScrolledAlphaGradientList::refreshExternalScrollElements();
    }

private:
    static void setArrow(ClipButton& arrow, bool enabled, bool fade) {
        arrow.setEnabled(enabled);
        const double alpha = enabled ? 1 : ARROW_DISABLED_ALPHA;
        if (fade)
            tween(arrow.graphics(), ARROW_SECONDS)->fadeTo(alpha);
        else
            arrow.graphics()->setAlpha(alpha);
    }

    // Rounds to the nearest entry before moving by one, so that a list dragged between entries
    // lands on a whole one. From 130, one step down goes to 200 and one step up to 0; from 160,
    // they go to 300 and 100.
    void page(int direction) {
        const double position = std::round(verticalScrollPosition() / ENTRY_PITCH) * ENTRY_PITCH;
        scrollToPosition(UNSET, position + direction * ENTRY_PITCH, ARROW_SECONDS);
    }

    std::vector<ClipButton*> _arrows;
    // Whether the list stood at its top and at its bottom on the last refresh; both are empty
    // before the first one and while everything fits.
    std::optional<bool> _atTop;
    std::optional<bool> _atBottom;
};

class SpecialQuestEventPopupClip : public PopupClipBase {
public:
    Child<GuiClipLayoutContainer> content_container{this, "content_container"};
    Child<GuiClipLayoutContainer> bg_image{this, "bg_image"};
    /// The selected entry's picture, fitted to `bg_image`.
    Ref<Image> background;
    Child<GuiClipScale9Image> content_frame{this, "content_frame"};
    Child<GuiClipScale9Image> content_gradient{this, "content_gradient"};
    Child<ClipSprite> bg_full{this, "bg_full"};
    Child<ClipButton> arrow_up{this, "arrow_up"};
    Child<ClipButton> arrow_down{this, "arrow_down"};
    Child<GuiClipLayoutContainer> event_list_container{this, "event_list_container"};
    Ref<QuestEventList> event_list;

    // The base class goes first, as the lines after it use the clip's parts. The image area is
    // measured here, before `setDeltaHeight` can scale the container, because all later scales are
    // worked out from the unscaled size.
    void setNode(const Node& node) override {
        PopupClipBase::setNode(node);
        dialog_frame->graphics()->setTouchable(false);
        content_frame->graphics()->setTouchable(false);
        background = make<Image>();
        bg_image->container()->addChild(background);
        event_list = make<QuestEventList>(arrow_up, arrow_down);
        event_list->matchContainer(event_list_container->container());
        _imageArea = bg_image->container()->bounds();
    }

    /// The window grows with a screen taller than its design, by the difference from what it has grown by.
    void setDeltaHeight(double delta) {
        // Calls with 60, 60 and 20 change the heights by 60, 0 and -40. The parts hold their grown
        // heights, so adding the whole delta each time would make them grow with every resize.
        const double grow = delta - std::exchange(_deltaHeight, delta);
        for (DisplayObject* part :
             std::initializer_list<DisplayObject*>{dialog_frame->graphics(), content_gradient->graphics(),
                                                   bg_full->graphics(), content_frame->graphics()})
            part->setHeight(part->height() + grow);
        event_list->setHeight(event_list->actualHeight() + grow);
        arrow_down->graphics()->setY(arrow_down->graphics()->y() + grow);
        // Guards the division against an area without height. Unlike the heights above, the scale
        // is set anew from the whole delta, so it does not build up over calls.
        if (_imageArea.height > 0) {
            // The picture keeps its proportions, and what it gains in width is cut off on the right.
            const double scale = 1 + delta / _imageArea.height;
            bg_image->container()->setScale(scale);
            // The clip rectangle is in the container's own units, hence the division. For an area
            // of 880 by 600 and a delta of 60, the scale is 1.1: 800 units of width come out as
            // 880 on the screen, and 600 of height as 660.
            bg_image->container()->setClipRect(Rect{0, 0, _imageArea.width / scale, _imageArea.height});
        }
    }

    void showBackground(const ImageDataRef& picture) {
        // Local bounds leave the container's scale out; the picture gets that scale from its
        // parent and must not have it counted twice.
        const Rect area = bg_image->container()->localBounds();
        GameImage::from(background.get()).setUsePreloader(false).setImage(picture);
        background->setSize(area.width, area.height);
    }

private:
    // The growth already applied to the parts, which the next call subtracts.
    double _deltaHeight = 0;
    /// The picture's place as the layout draws it.
    Rect _imageArea;
};

// The window itself. `_clip` stays null until the asset has loaded, and the methods that can be
// called earlier check it or `_current`.
class SpecialQuestEventPopup : public AsyncClipBasedPopup, public IEscClosable {
public:
    explicit SpecialQuestEventPopup(SpecialQuestEventPopupMediator* owner)
        : AsyncClipBasedPopup(owner, AssetStorage::rsx().getByName("event_quest.rsx"),
                              SpecialQuestEventPopupMediator::WINDOW_NAME),
          _mediator(owner) {}

    void dispose() override {
        // `_rewardAnimations` is made just before `_clip`, so a clip implies the animations. Each
        // view exists only if its kind of entry has been shown, and no more than one of them sits
        // in the content container, so they are disposed of one by one.
        if (_clip) {
            if (_dailyBonusView)
                _dailyBonusView->dispose();
            if (_chainView)
                _chainView->dispose();
            if (_skinShopView)
                _skinShopView->dispose();
            _rewardAnimations->dispose();
        }
        AsyncClipBasedPopup::dispose();
    }

private:
    // The order matters. The window is fitted first, so that the list has its height and padding;
    // the change handler is attached before the data and the selection, so that the first entry
    // gets shown; and the list is validated before `selectRequested` scrolls in it.
    void onAssetLoaded() override {
        _rewardAnimations = make<RewardAnimations>();
        _clip = setupClip<SpecialQuestEventPopupClip>("dialog_activity");
        _clip->setTitle(translate("UI_DIALOG_ACTIVITY_TITLE"));
        fitToScreen();
        QuestEventList& list = *_clip->event_list;
        list.setSnapToPages(true);
        list.setPageHeight(ENTRY_PITCH);
        list.setItemRenderer<QuestEventListItemRenderer>();
        list.signal_change.add(this, &SpecialQuestEventPopup::onSelectionChange);
        list.setDataProvider(_mediator->eventList());
        list.setSelectedIndex(0);
        list.validate();
        selectRequested();
    }

    void onScreenResize() override {
        if (_clip) {
            fitToScreen();
            list().validate();
        }
        AsyncClipBasedPopup::onScreenResize();
    }

    /// What the screen has above the design's height goes to the window, its list and the content views.
    void fitToScreen() {
        // The offset counts once for the top and once for the bottom: 30 gives 60 more height, and
        // a negative one gives none. The result is kept for views made later, which miss this
        // call.
        _deltaHeight = std::max(0, 2 * FullScreenPopupParams().uiOffsetY);
        _clip->setDeltaHeight(_deltaHeight);
        const DisplayObject& frame = *_clip->dialog_frame->graphics();
        setSize(frame.width(), frame.height());
        QuestEventList& list = *_clip->event_list;
        // What is left under the last whole entry in view pads the end, so that the last page is a whole one.
        list.setLayout(Layout::vertical(ENTRY_GAP).padded(
            {.bottom = std::fmod(list.actualHeight() + ENTRY_GAP, ENTRY_PITCH)}));
        if (_dailyBonusView)
            _dailyBonusView->setDeltaHeight(_deltaHeight);
        if (_chainView)
            _chainView->setDeltaHeight(_deltaHeight);
        if (_skinShopView)
            _skinShopView->setDeltaHeight(_deltaHeight);
    }

    // Usable only once the asset has loaded, as it reads through `_clip`.
    QuestEventList& list() const { return *_clip->event_list; }

    /// An emptied selection falls back to the first entry.
    void onSelectionChange() {
        // Removing the selected entry can leave the index negative. This relies on the new index
        // raising the change signal again, and it is that second call which shows the entry.
        if (list().selectedIndex() < 0 && _mediator->eventList()->length() > 0)
            return list().setSelectedIndex(0);
        if (const Entry* entry = list().selectedItem<Entry>())
            showEntry(*entry);
    }

    // Without a requested kind the loop does not run, and without a match nothing is changed, so
    // the first entry stays selected. A special event must match by id as well; for the other
    // kinds the first entry of that kind is taken.
    void selectRequested() {
        const auto& kind = _mediator->selectType();
        const auto& entries = _mediator->eventList()->items();
        for (int index = 0; kind && index < static_cast<int>(entries.size()); ++index) {
            const Entry& entry = entries[index];
            const auto* special = as<QuestEventSpecialValueObject>(entry);
            if (entry->getType() == *kind && (*kind != QuestEventType::QUEST ||
                                              (special && special->eventId() == _mediator->selectQuest()))) {
                list().setSelectedIndex(index);
                list().scrollToDisplayIndex(index);
                return;
            }
        }
    }

    // Swaps the content view. The old view is hidden before it is taken out, and the running
    // reward animations are completed before their panels are cleared, so that nothing of the old
    // entry is left in flight over the new one.
    void showEntry(const Entry& entry) {
        if (_current)
            _current->hide();
        // Cleared at once, so that an entry with no view of its own leaves null here and not the
        // view just removed.
        _current = nullptr;
        _clip->content_container->container()->removeChildren();
        _rewardAnimations->complete();
        _rewardAnimations->clearPanels();
        Ref<LayoutGroup> view;
        if (const auto* daily = as<QuestEventDailyBonusValueObject>(entry)) {
            if (!_dailyBonusView)
                _dailyBonusView = make<DailyBonusView>(daily->dailyBonus(), stashParams(), _rewardAnimations);
            view = _dailyBonusView;
        } else if (auto* special = as<QuestEventSpecialValueObject>(entry)) {
            if (!_chainView)
                _chainView = make<ChainEventQuestsView>(*_mediator, _rewardAnimations);
            // One chain view serves all the special events, so it is given its event on every
            // selection and not just when it is made.
            _chainView->setEvent(special);
            view = _chainView;
        } else if (auto* shop = as<QuestEventSkinShopValueObject>(entry)) {
            // The day's skin coins come first, once.
            _mediator->action_check_and_farm_daily_reward_skin_coins(*shop);
            if (!_skinShopView)
                _skinShopView = make<SkinShopView>(shop->mediator(), stashParams());
            view = _skinShopView;
        }
        if (!view)
            return;
        // Points into one of the three view members, which hold the reference; it does not keep
        // the view alive itself.
        _current = dynamic_cast<ISpecialQuestEventView*>(view.get());
        // The view may have been made after the last `fitToScreen`, so it gets the height on each
        // showing, before it is added and shown.
        _current->setDeltaHeight(_deltaHeight);
        _clip->content_container->container()->addChild(view);
        // The entry's picture with its gradient and the plain `bg_full` exclude each other; both
        // sides are set each time, as the previous entry may have left either one visible.
        const bool hasBackground = entry->backgroundAsset() != nullptr;
        if (hasBackground)
            _clip->showBackground(entry->backgroundAsset());
        _clip->bg_image->graphics()->setVisible(hasBackground);
        _clip->content_gradient->graphics()->setVisible(hasBackground);
        _clip->bg_full->graphics()->setVisible(!hasBackground);
        _current->show();
    }

    void onActivate() override {
        if (_current)
            _current->show();
    }

    // Hides the view but keeps `_current`, so that `onActivate` brings the same one back. Both can
    // come before an entry is shown, hence the null checks.
    void onDeactivate() override {
        if (_current)
            _current->hide();
    }

    const Ref<SpecialQuestEventPopupMediator> _mediator;
    Ref<SpecialQuestEventPopupClip> _clip;
    Ref<RewardAnimations> _rewardAnimations;
    Ref<DailyBonusView> _dailyBonusView;
    Ref<ChainEventQuestsView> _chainView;
    Ref<SkinShopView> _skinShopView;
    ISpecialQuestEventView* _current = nullptr;
    double _deltaHeight = 0;
};

} // namespace

// Keeps the pointer and copies nothing, so the description has to outlive the tab.
SpecialQuestEventChainTabValueObject::SpecialQuestEventChainTabValueObject(
    const SpecialQuestEventChainElementDescription* chain)
    : _chain(chain) {}

std::string SpecialQuestEventChainTabValueObject::name() const {
    return translate(_chain->localeKey);
}

int SpecialQuestEventChainTabValueObject::sortOrder() const {
    return _chain->sortOrder;
}

// The wrapped tab is disposed of along with its wrapper, so whoever supplied it must not go on
// using it.
void CustomSpecialQuestEventChainTabValueObject::dispose() {
    _tab->dispose();
    SpecialQuestEventChainTabValueObject::dispose();
}

// Sources gather in one global list that the whole program shares, and duplicates are not
// filtered: a source added twice yields its tabs twice.
void SpecialOfferCustomTabs::addSource(Source source) {
    global<SpecialOfferCustomTabs>()._sources.push_back(std::move(source));
}

void SpecialOfferCustomTabs::addCustomTabs(EventTabs& tabs, int eventId) {
    EventTabs custom;
    for (const Source& source : global<SpecialOfferCustomTabs>()._sources)
        for (Ref<ISpecialQuestEventCustomTab>& tab : source(eventId))
            custom.push_back(make<CustomSpecialQuestEventChainTabValueObject>(std::move(tab)));
    // Only the custom tabs are sorted, and among themselves: they follow all the tabs already in
    // `tabs`, whatever their sort order. Those that compare as equal stay in the order of their
    // sources.
    std::ranges::stable_sort(custom, [](const auto& a, const auto& b) {
        return SpecialQuestEventChainTabValueObject::sort_bySortOrder(*a, *b) < 0;
    });
    tabs.insert(tabs.end(), custom.begin(), custom.end());
}

SpecialQuestEventPopupMediator::SpecialQuestEventPopupMediator(Player& owner,
                                                               std::optional<QuestEventType> kind,
                                                               int eventId)
    : PopupMediator(owner), _selectType(kind), _selectQuest(eventId) {
    // The three subscriptions are made under `this`, and `dispose` removes them by the same key.
    PlayerQuestData& quests = *owner.questData;
    quests.removed.add(this, [this](PlayerQuestEntry& entry) { _questRemoved.dispatch(entry); });
    quests.eventAdded.add(this, &SpecialQuestEventPopupMediator::onEventAdded);
    quests.eventRemoved.add(this, &SpecialQuestEventPopupMediator::onEventRemoved);
}

NavigateExecutor SpecialQuestEventPopupMediator::getExecutor() {
    return [](const Navigation& request) {
        // Stays empty when the request carries none of the data looked for below; the window then
        // opens on its first entry.
        std::optional<QuestEventType> kind;
        int eventId = 0;
        if (const int* id = request.dataAs<int>()) {
            kind = QuestEventType::QUEST;
            eventId = *id;
        }
        // An item's way to more names its event in the static data.
        if (const Json* id = request.dataAs<Json>(); id && id->isNumber()) {
            kind = QuestEventType::QUEST;
            eventId = id->asInt();
        }
        // The triple skin bundle selects the skin shop.
        if (const auto* entry = request.dataAs<WeakRef<PlayerSpecialOfferEntry>>();
            entry && dynamic_cast<PlayerSpecialOfferTripleSkinBundle*>(entry->get()))
            kind = QuestEventType::SKIN_SHOP;
        // An offer group selects the last of its offers that names an event.
        if (const auto* group = request.dataAs<const OfferGroupType*>())
            for (const Ref<OfferLibItem>& offer : core().events->specialOffer->lib().getByGroup(*group))
                if (const int event = offer->specialQuestEvent()) {
                    kind = QuestEventType::QUEST;
                    eventId = event;
                }
        make<SpecialQuestEventPopupMediator>(GameModel::player(), kind, eventId)->open(request.source);
    };
}

void SpecialQuestEventPopupMediator::action_check_and_farm_daily_reward_skin_coins(
    QuestEventSkinShopValueObject& entry) {
    entry.mediator().action_farm_daily_reward();
}

NavigateExecutor SpecialQuestEventPopupMediator::getDailyBonusExecutor() {
    return [](const Navigation& request) {
        Player& player = GameModel::player();
        // Once today is taken, the calendar would hide what waits elsewhere, and scroll the entries above it
        // out of sight: the window opens on its first entry, which its order makes one with a prize.
        std::optional<QuestEventType> kind;
        if (player.dailyBonus->canFarm())
            kind = QuestEventType::DAILY;
        make<SpecialQuestEventPopupMediator>(player, kind)->open(request.source);
    };
}

// Built on the first call and the same list from then on, which the popup binds to and the event
// handlers edit in place.
const Ref<EventEntries>& SpecialQuestEventPopupMediator::eventList() {
    if (_eventList)
        return _eventList;
    std::vector<Entry> entries{make<QuestEventDailyBonusValueObject>(player)};
    if (const Ref<QuestEventSkinShopValueObject> shop = QuestEventSkinShopValueObject::forPlayer(player)) {
        shop->mediator().signal_OfferRemoved.add(
            this, [this, held = WeakRef<QuestEventSkinShopValueObject>(shop)] {
                // The handler is stored with the entry's own mediator, where a strong reference
                // could keep the entry alive through itself, so it holds a weak one. The check of
                // `_eventList` makes it do nothing once `dispose` has given the list up.
                if (QuestEventSkinShopValueObject* removed = held.get(); removed && _eventList) {
                    // A reference of its own keeps the entry alive between its removal from the
                    // list and its disposal.
                    const Entry entry(removed);
                    _eventList->removeItem(entry);
                    removed->dispose();
                }
            });
        entries.push_back(shop);
    }
    for (const auto& event : player.questData->getEvents())
        if (isRunning(*event))
            entries.push_back(make<QuestEventSpecialValueObject>(player, *event));
    // The highest priority comes first, and equals keep the order in which they were added: daily
    // bonus 1, skin shop 3 and an event with 3 become shop, event, bonus. This happens once; a
    // priority that changes later moves nothing.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a->notify().icon().priority > b->notify().icon().priority;
    });
    _eventList = make<EventEntries>(std::move(entries));
    return _eventList;
}

// Returns the member list, which the next call disposes of and refills. A caller must therefore
// drop the tabs of one event before it asks for another's.
const EventTabs& SpecialQuestEventPopupMediator::getChainByEventId(int eventId) {
    disposeTabs();
    for (const auto* chain : DataStorage::specialQuestEvent().getChainByEventId(eventId))
        _tabs.push_back(make<SpecialQuestEventChainTabValueObject>(chain));
    SpecialOfferCustomTabs::addCustomTabs(_tabs, eventId);
    return _tabs;
}

// Makes new rows on each call and keeps none of them, so they are the caller's to dispose of. The
// flag given to a row tells whether its goal has somewhere to lead.
std::vector<Ref<PlayerQuestValueObject>>
SpecialQuestEventPopupMediator::getQuestListByEventChainId(int chainId) const {
    const QuestMechanicNavigator& navigator = gameNavigator().questHelper;
    std::vector<Ref<PlayerQuestValueObject>> rows;
    for (const auto& entry : player.questData->getSpecialListByEventChainId(chainId))
        rows.push_back(make<PlayerQuestValueObject>(
            *entry, navigator.hasNavigatorForQuestEntry(QuestGoal::of(*entry->desc()))));
    return rows;
}

bool SpecialQuestEventPopupMediator::getSpecialListDailyFlagByEventChainId(int chainId) const {
    return DataStorage::quest().getEventChainDailyFlagById(chainId);
}

Ref<PopupBase> SpecialQuestEventPopupMediator::createPopup() {
    return make<SpecialQuestEventPopup>(this);
}

// Until the list exists there is nothing to update: `eventList` will read the player's events
// itself when it is first called. An event that is already over gets no entry.
void SpecialQuestEventPopupMediator::onEventAdded(PlayerQuestEventEntry& event) {
    if (_eventList && isRunning(event))
        _eventList->addItem(make<QuestEventSpecialValueObject>(player, event));
}

void SpecialQuestEventPopupMediator::onEventRemoved(PlayerQuestEventEntry& event) {
    if (!_eventList)
        return;
    for (const Entry& entry : _eventList->items())
        if (const auto* special = as<QuestEventSpecialValueObject>(entry);
            special && special->eventId() == event.id) {
            // A copy, because `entry` refers into the list that is about to lose it. The removal
            // also upsets the loop over that list, so the method returns right after it.
            const Entry removed = entry;
            _eventList->removeItem(removed);
            removed->dispose();
            return;
        }
}

void SpecialQuestEventPopupMediator::disposeTabs() {
    // `_tabs` is emptied before the first tab is disposed of, so a second call finds nothing to
    // do.
    for (const auto& tab : std::exchange(_tabs, {}))
        tab->dispose();
}

// The subscriptions go first, so that no change in the player's quests reaches a mediator whose
// tabs and entries are being taken down.
void SpecialQuestEventPopupMediator::dispose() {
    PlayerQuestData& quests = *player.questData;
    quests.removed.removeAll(this);
    quests.eventAdded.removeAll(this);
    quests.eventRemoved.removeAll(this);
    disposeTabs();
    if (_eventList)
        for (const Entry& entry : std::exchange(_eventList, nullptr)->items())
            entry->dispose();
    PopupMediator::dispose();
}

} // namespace velmora
