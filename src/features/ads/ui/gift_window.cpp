/*
 * Runs a window of gift boxes, each opened by watching a video, and supplies the executor that
 * opens it. A shared video service holds the rewards, counters and viewed boxes; the popup keeps
 * one video status at a time and asks for another when that one has been used up. A click on a box
 * shows the lock and starts the video, its success subscribes to the server's reward, and the
 * reward starts the box's opening and the item's flight to its tile. Readiness callbacks, network
 * changes and animation ends can interleave, so each handler sets the shared flags and then
 * refreshes the lock. Rewards add up until the window closes, which passes them on to the
 * multi-line reward window.
 */
#include "features/ads/ui/ad_windows.h"

#include "base/property.h"
#include "clip/gui/gui_animation.h"
#include "display/tween.h"
#include "features/shops/model/shop_data.h"
#include "game/config/settings.h"
#include "game/core/game_core.h"
#include "game/data/item_storages.h"
#include "game/data/reward.h"
#include "game/offers/video.h"
#include "game/server/command_manager.h"
#include "game/server/stash.h"
#include "game/ui/game_view.h"
#include "game/ui/images/spinner.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/auto_size.h"

#include <algorithm>

namespace velmora {

using Translate::translate;

namespace {

constexpr double MIXING_SPEED = 1.5;
constexpr double FLIGHT_SECONDS = 0.6;
constexpr double UNFOUND_ALPHA = 0.5;

// Dereferences both pointers unchecked, so the core's offers and their video service must exist
// before anything here runs.
OffersVideoBase& videos() {
    return *core().offers->video;
}

// Starts from 0 when the key has no value yet, so the first call stores 1 and the next 2.
void addToLocalCounter(const char* key) {
    LocalSettings& local = core().settings->local();
    local.setValue(key, local.get(key, 0, true).asInt() + 1, true);
}

/// One gift box. Only its touch area takes touches.
class BoxItemClip : public GuiClipNestedContainer {
public:
    Child<GuiAnimation> closed{this, "closed"};
    Child<GuiAnimation> opening{this, "opening"};
    Child<ClipSprite> opened{this, "opened"};
    Child<ClipButton> hit{this, "hit"};

    Signal<int> clickSignal;

    void setNode(const Node& node) override {
        GuiClipNestedContainer::setNode(node);
        // The casts give the three differently typed parts one common type, which the braced list
        // needs. With their touches off, the artwork cannot take a tap meant for `hit`.
        for (IGuiClip* part : {static_cast<IGuiClip*>(&*closed), static_cast<IGuiClip*>(&*opening),
                               static_cast<IGuiClip*>(&*opened)})
            part->graphics()->setTouchable(false);
        show(Part::Closed);
        closed->playLoop();
        // The test runs at each click, not when the listener is added, so setting `_opened` is
        // enough to silence the box; nothing has to unsubscribe.
        hit->signal_click.add(this, [this] {
            if (!_opened)
                clickSignal.dispatch(_boxNum);
        });
    }

    void setBoxNum(int number) { _boxNum = number; }
    /// Its video was watched: it takes no second one while the server's answer, with its gift, is on its way.
    void setWatched() { _opened = true; }
    /// Leaves the box on the last frame of its opening when that is playing.
    void setOpened() {
        _opened = true;
        // Reached two ways. After showOpenAnim the opening part is still visible, so it stays as
        // it stopped. For a box opened before this window, setNode left the closed part showing,
        // and the opened picture replaces it.
        if (!opening->graphics()->visible())
            show(Part::Opened);
    }
    void showOpenAnim() {
        _opened = true;
        show(Part::Opening);
        // Subscribes before playing, so the end of the animation cannot be missed; addOnce keeps a
        // later play from finding an old listener.
        opening->signal_completed.addOnce(this, &BoxItemClip::setOpened);
        opening->playOnce();
    }

private:
    enum class Part { Closed, Opening, Opened };

    // Exactly one of the three parts is visible after this call. setOpened relies on that when it
    // reads the visibility of `opening` as the box's state.
    void show(Part part) {
        closed->graphics()->setVisible(part == Part::Closed);
        opening->graphics()->setVisible(part == Part::Opening);
        opened->graphics()->setVisible(part == Part::Opened);
    }

    int _boxNum = 0;
    bool _opened = false;
};

/// The flight of a won item from its box to its tile.
class RewardTakingClip : public GuiClipNestedContainer {
public:
    class Flight : public GuiClipNestedContainer {
    public:
        Children<InventoryItemRenderer> item_reward{this, "item_reward"};
    };

    Child<InventoryItemRenderer> item_reward{this, "item_reward"};
    Child<Flight> anim_reward{this, "anim_reward"};

    Signal<> signal_completed;

    void setNode(const Node& node) override {
        GuiClipNestedContainer::setNode(node);
        graphics()->setTouchable(false);
        item_reward->graphics()->setVisible(false);
        anim_reward->graphics()->setVisible(false);
    }

    void setItem(const Ref<InventoryItem>& item) {
        item_reward->setData(item);
        // Every tile in the flight gets the same item, since they are all pictures of the one
        // reward.
        for (const Ref<InventoryItemRenderer>& tile : anim_reward->item_reward)
            tile->setData(item);
    }

    // Both clips may sit under other parents than this one, so their origins go through global
    // coordinates into this clip's own. setItem must come first, or the flight carries the tiles'
    // previous data.
    void showAnim(const DisplayObject& from, const DisplayObject& to) {
        DisplayObject* flying = anim_reward->graphics();
        const Point start = graphics()->globalToLocal(from.localToGlobal({}));
        const Point end = graphics()->globalToLocal(to.localToGlobal({}));
        // Centres the flight over the source horizontally: a source 200 wide and a flight 80 wide
        // give an offset of 60. It has to precede the tween, which moves from wherever its target
        // stands when it starts.
        flying->setPosition(start.x + (from.width() - flying->width()) / 2, start.y);
        flying->setVisible(true);
        // The global clock owns the tween, so it needs no member here. Hiding the flight comes
        // before the dispatch, so listeners find the clip already at rest.
        tween(flying, FLIGHT_SECONDS, Ease::InOutCubic)->moveTo(end.x, end.y)->onComplete(this, [this] {
            anim_reward->graphics()->setVisible(false);
            signal_completed.dispatch();
        });
    }
};

/// The rewards being shuffled, in tiles of their own.
class RewardsAnimClip : public ClipAnimatedContainer {
public:
    Children<InventoryItemRenderer> item_reward{this, "item_reward"};

    void setNode(const Node& node) override {
        ClipAnimatedContainer::setNode(node);
        graphics()->setTouchable(false);
        playback.setPlaybackSpeed(MIXING_SPEED);
        // Holds the shuffle on its first frame until onCountersLoaded has filled the tiles and
        // plays it.
        playback.gotoAndStop(0);
    }
};

class FirstPlacementVideoContentClip : public GuiClipNestedContainer {
public:
    Child<ClipButtonLabeled> btn_more{this, "btn_more"};
    Child<GuiAnimation> boxes_mixing{this, "boxes_mixing"};
    Children<BoxItemClip> item_box{this, "item_box"};
    Child<RewardTakingClip> reward_taking{this, "reward_taking"};
    Child<AutoSizeLabel> message{this, "message", make<AutoSizeLabel>(true)};
    Children<InventoryItemRenderer> item_reward{this, "item_reward"};
    Children<ClipSprite> icon_check{this, "icon_check"};
    Child<RewardsAnimClip> rewards_mixing{this, "rewards_mixing"};
    Child<GuiClipLayoutContainer> container{this, "container"};

    void setNode(const Node& node) override {
        GuiClipNestedContainer::setNode(node);
        const DisplayObject& plate = *message->graphics();
        // Taken once, before any text is set, because each later message changes the plate's width
        // and position.
        _messageCentre = plate.x() + plate.width() / 2;
    }

    /// The plate shrinks to its text from the left; it stays centred where it is drawn, under the boxes.
    void showMessage(std::string text) {
        // The text goes first, as the new width follows from it. A plate drawn at x 100 and 400
        // wide has its centre at 300; a text that shrinks it to 200 moves it to x 200.
        message->setText(std::move(text));
        DisplayObject& plate = *message->graphics();
        plate.setX(_messageCentre - plate.width() / 2);
    }

private:
    double _messageCentre = 0;
};

class CurtainsClip : public GuiClipNestedContainer {
public:
    Child<ClipSprite> curtain_side_left{this, "curtain_side_left"};
    Child<ClipSprite> curtain_side_right{this, "curtain_side_right"};
    Child<ClipSprite> curtain_top_middle{this, "curtain_top_middle"};
    Child<ClipSprite> curtain_top_left{this, "curtain_top_left"};
    Child<ClipSprite> curtain_top_right{this, "curtain_top_right"};

    void setNode(const Node& node) override {
        GuiClipNestedContainer::setNode(node);
        graphics()->setTouchable(false);
    }

    /// To the edges of the application's area.
    void place(const FullScreenPopupParams& screen, double width) {
        // The right-hand pieces subtract their own width from the edge: with the edge at 1100 and
        // a curtain 300 wide, x is 800. The middle one is centred in `width` instead, so it does
        // not depend on the screen's side edges. Only the side curtains are stretched.
        curtain_top_left->graphics()->setPosition(screen.left(), screen.top());
        curtain_top_right->graphics()->setPosition(screen.right() - curtain_top_right->graphics()->width(),
                                                   screen.top());
        curtain_top_middle->graphics()->setPosition((width - curtain_top_middle->graphics()->width()) / 2,
                                                    screen.top());
        for (DisplayObject* side : {curtain_side_left->graphics(), curtain_side_right->graphics()})
            side->setHeight(screen.bottom() - screen.top());
        curtain_side_left->graphics()->setPosition(screen.left(), screen.top());
        curtain_side_right->graphics()->setPosition(screen.right() - curtain_side_right->graphics()->width(),
                                                    screen.top());
    }
};

class FirstPlacementVideoPopupClip : public PopupClipBase {
public:
    Child<FirstPlacementVideoContentClip> content{this, "content"};
    Child<CurtainsClip> curtains{this, "curtains"};
};

/// The overlay with a spinner while a box's video plays.
class FirstPlacementLockClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf{this, "tf"};
    Child<GuiClipLayoutContainer> spiner_placer{this, "spiner_placer"};

    void setNode(const Node& node) override {
        GuiClipNestedContainer::setNode(node);
        tf->setText(translate("UI_POPUP_FIRST_PLACEMENT_PROCESS_LOCK"));
        _spinner = SpinnerSprite::create();
        spiner_placer->container()->addChild(_spinner->graphics());
        _spinner->graphics()->setPosition(spiner_placer->graphics()->width() / 2,
                                          spiner_placer->graphics()->height() / 2);
        // Comes last because hide stops the spinner, which must exist by then.
        hide();
    }
    void show() {
        graphics()->setVisible(true);
        _spinner->play();
    }
    void hide() {
        graphics()->setVisible(false);
        _spinner->stop();
    }
    void dispose() override {
        // The spinner is created in setNode, so it is still null if the clip is disposed before
        // that.
        if (_spinner)
            _spinner->dispose();
        GuiClipNestedContainer::dispose();
    }

private:
    Ref<SpinnerSprite> _spinner;
};

/// Gift boxes, each opened by one video; the server decides which of the shown rewards a box held.
class FirstPlacementVideoPopup : public AssetPopup<FirstPlacementVideoPopupClip> {
public:
    FirstPlacementVideoPopup()
        : AssetPopup(nullptr, "dialog_first_placement.rsx", "dialog_firstPlacementVideo", AdWindows::GIFT) {}

    void close() override {
        // Both values are copied before the base class closes the window, so that the navigation
        // afterwards does not depend on the popup's own state. With no reward won, closing leads
        // nowhere else.
        const std::optional<RewardData> won = _won;
        const PopupStashEventParams source = stashParams();
        AssetPopup::close();
        if (won)
            view().navigator->navigateTo(AdWindows::REWARD_MULTI_LINE, source, *won);
    }

    void dispose() override {
        // The command manager and the video service are shared and can outlast the window, so its
        // listeners are taken off here. Clearing the status also makes onAvailable, onLimits and
        // onCompleted return at once if they are still called.
        core().commandManager->networkEnabled().signal_update.removeAll(this);
        videos().giveRewardCompleteSignal.removeAll(this);
        _status = nullptr;
        AssetPopup::dispose();
    }

private:
    FirstPlacementVideoContentClip& content() const { return *clip->content; }

    /// The curtains and the stage reach the edges of the screen, the close button its corner.
    void placeOnScreen() override {
        const FullScreenPopupParams screen(1000, 0);
        setSize(1000, screen.baseHeight);
        clip->curtains->place(screen, 1000);
        DisplayObject* stage = clip->bg->graphics();
        stage->setPosition(screen.left(), screen.top());
        // The cast keeps the fraction even if the edges are whole numbers. An area of 1200 by 720
        // gives scales of 1.2 and 1.125.
        stage->setScaleX(double(screen.right() - screen.left()) / 1000);
        stage->setScaleY(double(screen.bottom() - screen.top()) / 640);
        if (DisplayObject* close = clip->button_close ? clip->button_close->graphics() : nullptr)
            close->setPosition(screen.uiRight() - close->width() - 14, close->y());
    }

    void build() override {
        placeOnScreen();
        // Must exist before onNetwork is called below: that can reach prepare and then updateLock,
        // which uses `_lock` without a null test.
        _lock = clipAsset().create<FirstPlacementLockClip>("lockScreen");
        content().container->container()->addChild(_lock->graphics());
        clip->setTitle(translate("UI_POPUP_FIRST_PLACEMENT_TITLE"));

        content().btn_more->initialize({}, {this, &FirstPlacementVideoPopup::onMore});
        for (int n = 0; n < std::ssize(content().item_box); ++n) {
            // The box's index from 0 is its number everywhere: in the click, in the call that
            // shows the video, in the viewed indices and in a reward's `boxNum`.
            content().item_box[n]->setBoxNum(n);
            content().item_box[n]->clickSignal.add(this, &FirstPlacementVideoPopup::onBox);
        }
        const BooleanProperty& network = core().commandManager->networkEnabled();
        network.signal_update.add(this, &FirstPlacementVideoPopup::onNetwork);
        // The signal reports changes, so the present state is passed in by hand; when online, this
        // makes the first request for a video.
        onNetwork(network.value());
        videos().limitsReady().isReady(this, &FirstPlacementVideoPopup::onCountersLoaded);
        Stash::sendClientStat(
            "ads_placement_open",
            Json::object({{"ad_format", "RV"}, {"placement", VideoPlacement::FIRST_PLACEMENT.alias}}), false,
            ".user.");
        addToLocalCounter(AdWindows::WINDOW_OPENED);
    }

    void onNetwork(bool enabled) {
        if (!enabled)
            return;
        // A status that has answered "no video" would keep that answer, so it is dropped for
        // prepare to ask again. One that is still waiting for its answer is kept.
        if (_status && _status->available.isReady() && !_status->isAvailable)
            _status = nullptr;
        prepare();
    }

    // Brings status, message and lock into line, and may be called repeatedly. A new status is
    // requested when there is none or the last one ended in success; one still pending, or ended
    // without a video, is reused. When a video is available no branch below applies, and the
    // message and `_enabled` stay as the other handlers set them.
    void prepare() {
        if (!_status || (_status->completed.isReady() && _status->success)) {
            _status = videos().prepareVideo();
            // A status that has already ended gets no listeners. onCompleted discards a failed one
            // and calls prepare again, so listening here could go round without end on a device
            // that fails immediately.
            if (!_status->completed.isReady()) {
                _status->available.isReady(this, &FirstPlacementVideoPopup::onAvailable);
                _status->completed.isReady(this, &FirstPlacementVideoPopup::onCompleted);
            }
        }
        // A status that ended without a video, as on a device without videos, never reports availability.
        if (_status->completed.isReady() && !_status->success) {
            showMessage("UI_POPUP_FIRST_PLACEMENT_MESSAGE_COME_LATER");
            _enabled = false;
        } else if (!_status->available.isReady()) {
            showMessage("UI_POPUP_FIRST_PLACEMENT_MESSAGE_LOADING");
            _enabled = false;
        } else if (!_status->isAvailable) {
            showMessage("UI_POPUP_FIRST_PLACEMENT_MESSAGE_COME_LATER");
            _enabled = false;
        }
        if (!_status->completed.isReady())
            _status->limits.isReady(this, &FirstPlacementVideoPopup::onLimits);
        updateLock();
    }

    void onAvailable() {
        if (!_status)
            return;
        _enabled = videos().placementAvailable() > 0 && _status->isAvailable;
        // Can only clear the lock, never raise it: a wait goes on while a video is available and
        // ends when none is.
        if (_busy)
            _busy = _enabled;
        updateButtonAndMessage();
        updateLock();
    }

    void onLimits() {
        if (!_status || !_status->available.isReady())
            return;
        _enabled = videos().placementAvailable() != 0 && _status->isAvailable;
        updateButtonAndMessage();
        updateLock();
    }

    // Draws the state the service remembers. A reward with a `boxNum` has been found, so its tile
    // is opaque and ticked. If no box has been viewed, the rewards are shuffled first and the
    // boxes stay hidden until onMixed; otherwise the shuffle is skipped and the viewed boxes are
    // shown open.
    void onCountersLoaded() {
        const std::vector<Json>& rewards = videos().placementRewards();
        const bool anyOpened = !videos().placementViewedIndices().empty();
        FirstPlacementVideoContentClip& parts = content();
        // A clip may offer fewer tiles, marks or boxes than there are rewards; those show what fits.
        for (int i = 0; i < std::ssize(rewards); ++i) {
            const Ref<InventoryItem> item = AdWindows::mainItem(RewardData(rewards[i]["reward"]));
            const bool found = rewards[i].has("boxNum");
            if (i < std::ssize(parts.item_reward))
                showTile(*parts.item_reward[i], item, found);
            if (i < std::ssize(parts.icon_check))
                parts.icon_check[i]->graphics()->setVisible(found);
            if (!anyOpened && i < std::ssize(parts.rewards_mixing->item_reward) && item)
                parts.rewards_mixing->item_reward[i]->setData(item);
        }
        if (!anyOpened) {
            for (const Ref<BoxItemClip>& box : parts.item_box)
                box->graphics()->setVisible(false);
            parts.rewards_mixing->graphics()->setVisible(true);
            parts.boxes_mixing->graphics()->setVisible(true);
            parts.rewards_mixing->playback.playOnce();
            // The end of the boxes' animation decides when the boxes appear; the rewards'
            // animation runs alongside and is not waited for.
            parts.boxes_mixing->signal_completed.addOnce(this, &FirstPlacementVideoPopup::onMixed);
            parts.boxes_mixing->playOnce();
            // Blocks clicks during the shuffle; onMixed allows them again.
            _enabled = false;
        } else {
            parts.rewards_mixing->graphics()->setVisible(false);
            parts.boxes_mixing->graphics()->setVisible(false);
            _enabled = true;
            for (const Ref<BoxItemClip>& box : parts.item_box)
                if (videos().placementViewedIndices().contains(boxNumberOf(*box)))
                    box->setOpened();
        }
        updateButtonAndMessage();
        updateLock();
    }

    // Finds the box by identity, not by its stored number. A box outside the list would give the
    // list's size, which is no box's number.
    int boxNumberOf(const BoxItemClip& box) const {
        const auto& boxes = content().item_box;
        return static_cast<int>(std::find_if(boxes.begin(), boxes.end(),
                                             [&box](const Ref<BoxItemClip>& each) { return each == &box; }) -
                                boxes.begin());
    }

    // A null item leaves the tile's present data alone, which lets onFlown change only its look.
    // The counter is shown only while the reward is still to be found.
    static void showTile(InventoryItemRenderer& tile, const Ref<InventoryItem>& item, bool found) {
        if (item)
            tile.setData(item);
        tile.graphics()->setAlpha(found ? 1 : UNFOUND_ALPHA);
        if (tile.item_counter)
            tile.item_counter->graphics()->setVisible(!found);
    }

    void onMixed() {
        content().rewards_mixing->graphics()->setVisible(false);
        content().boxes_mixing->graphics()->setVisible(false);
        for (const Ref<BoxItemClip>& box : content().item_box)
            box->graphics()->setVisible(true);
        _enabled = true;
        updateLock();
    }

    void onBox(int number) {
        // A box takes a click only while a video can be shown for it; the service shows none offline.
        if (!_enabled || !_status || !core().commandManager->networkEnabled().value())
            return;
        // `_busy` raises the lock and `_enabled` refuses further clicks. The number is kept
        // because the video, its completion and the reward all refer to it later; the lambda below
        // reads it when it runs, not at the click.
        _busy = true;
        _boxNum = number;
        _enabled = false;
        _status->available.isReady(this,
                                   [this] { videos().showVideo(VideoPlacement::FIRST_PLACEMENT, _boxNum); });
        updateLock();
    }

    // Success does not open the box yet: it marks it as watched and waits for the server's reward.
    // Failure drops the status and lets the box be tried again.
    void onCompleted() {
        if (!_status)
            return;
        if (_status->success) {
            if (_boxNum < std::ssize(content().item_box))
                content().item_box[_boxNum]->setWatched();
            // Subscribed only after a success and for one dispatch, so each watched video answers
            // for one reward.
            videos().giveRewardCompleteSignal.addOnce(this, &FirstPlacementVideoPopup::onReward);
            addToLocalCounter(AdWindows::VIDEO_WATCHED);
        } else {
            _status = nullptr;
            _enabled = true;
        }
        _busy = false;
        // Runs after the flags are set, since it may turn `_enabled` off again. After either
        // outcome it requests a new status, as the old one succeeded or was just cleared.
        prepare();
        updateLock();
    }

    void updateButtonAndMessage() {
        ClipButtonLabeled& more = *content().btn_more;
        if (videos().placementAvailable() > 0) {
            more.graphics()->setVisible(false);
            showMessage("UI_POPUP_FIRST_PLACEMENT_MESSAGE_PRESENTS");
            return;
        }
        more.graphics()->setVisible(true);
        // onMore makes the same test of the limits, so the two must change together: with videos
        // left the button leads to the shop, otherwise it closes the window.
        const bool moreVideos = videos().limits() > 0;
        more.setLabel(translate(moreVideos ? "UI_POPUP_FIRST_PLACEMENT_BTN_WANT_MORE"
                                           : "UI_POPUP_FIRST_PLACEMENT_BTN_OK"));
        showMessage(moreVideos ? "UI_POPUP_FIRST_PLACEMENT_MESSAGE_WANT_MORE"
                               : "UI_POPUP_FIRST_PLACEMENT_MESSAGE_NO_PRESENTS");
    }

    void onMore() {
        if (videos().limits() > 0)
            gameNavigator().navigateToShop(std::string(ShopType::CINEMA), stashParams());
        else
            close();
    }

    void showMessage(const char* key) { content().showMessage(translate(key)); }

    void updateLock() {
        if (_busy)
            _lock->show();
        else
            _lock->hide();
    }

    // Adds the reward to the total for close, opens the box, then looks for the shown reward whose
    // main item has the same description. An empty reward has no main item, so the search is
    // skipped, though the box still opens.
    void onReward(const RewardData& reward) {
        if (!_won)
            _won.emplace();
        _won->add(reward);
        FirstPlacementVideoContentClip& parts = content();
        if (_boxNum < std::ssize(parts.item_box))
            parts.item_box[_boxNum]->showOpenAnim();
        const Ref<InventoryItem> item = AdWindows::mainItem(reward);
        // A reference into the service's own list, not a copy: the `boxNum` written below is what
        // onCountersLoaded reads to show the reward as found.
        std::vector<Json>& rewards = videos().placementRewards();
        for (int i = 0; item && i < std::ssize(rewards); ++i) {
            const Ref<InventoryItem> shown = AdWindows::mainItem(RewardData(rewards[i]["reward"]));
            if (!shown || shown->item() != item->item())
                continue;
            rewards[i].set("boxNum", _boxNum);
            _rewardNum = i;
            if (i >= std::ssize(parts.item_reward) || _boxNum >= std::ssize(parts.item_box))
                break;
            parts.reward_taking->setItem(item);
            // Connected before the flight starts; onFlown then uses `_rewardNum` to find the tile,
            // since the signal carries no data.
            parts.reward_taking->signal_completed.addOnce(this, &FirstPlacementVideoPopup::onFlown);
            parts.reward_taking->showAnim(*parts.item_box[_boxNum]->graphics(),
                                          *parts.item_reward[i]->graphics());
            break;
        }
    }

    // Waits for the flight to land before it lights and ticks the tile, so the reward does not
    // appear there ahead of the flying item.
    void onFlown() {
        FirstPlacementVideoContentClip& parts = content();
        if (_rewardNum < std::ssize(parts.item_reward))
            showTile(*parts.item_reward[_rewardNum], nullptr, true);
        if (_rewardNum < std::ssize(parts.icon_check))
            parts.icon_check[_rewardNum]->graphics()->setVisible(true);
        _enabled = true;
        updateLock();
    }

    // Null means that the next prepare has to request a status.
    Ref<AdVideoStatus> _status;
    Ref<FirstPlacementLockClip> _lock;
    // Whether boxes take clicks. It is separate from `_busy`, which governs only the lock: during
    // the shuffle or a flight the boxes can be blocked with no overlay showing.
    bool _enabled = false;
    bool _busy = false;
    int _boxNum = 0;
    // Index in the service's reward list, also used for the tiles and the ticks, which therefore
    // have to keep the same order.
    int _rewardNum = 0;
    // Empty until the first reward arrives, which is how close tells whether there is anything to
    // show.
    std::optional<RewardData> _won;
};

} // namespace

// Sorts the consumables into the slots they already occupy. Amounts 5 and 20 around another item,
// as 5, other, 20, become 20, other, 5, and the 20 is returned; with the other item in front, that
// one is returned. An empty display gives null, which callers must test for.
Ref<InventoryItem> AdWindows::mainItem(const RewardData& reward) {
    InventoryItemList items = reward.outputDisplay();
    // Consumables among themselves, larger amounts first; every other item keeps its place.
    std::vector<size_t> consumables;
    for (size_t i = 0; i < items.size(); ++i)
        if (dynamic_cast<const ConsumableDescription*>(items[i]->item()))
            consumables.push_back(i);
    InventoryItemList sorted;
    for (const size_t i : consumables)
        sorted.push_back(items[i]);
    // The static casts hold because only items that passed the dynamic cast above are in this
    // list. Being stable, the sort keeps equal amounts in their display order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Ref<InventoryItem>& a, const Ref<InventoryItem>& b) {
                         return static_cast<const ConsumableDescription*>(a->item())->rewardAmount >
                                static_cast<const ConsumableDescription*>(b->item())->rewardAmount;
                     });
    for (size_t k = 0; k < consumables.size(); ++k)
        items[consumables[k]] = sorted[k];
    return items.empty() ? nullptr : items.front();
}

// The lambda captures nothing and asks the service at each navigation, so it can be registered
// before the service exists. The click is recorded only when the window really opens, not for the
// message.
NavigateExecutor AdWindows::giftExecutor() {
    return [](const Navigation& request) {
        if (!videos().isEnabled()) {
            // A device without videos has none later either.
            PopupList::instance().message(translate("UI_POPUP_FIRST_PLACEMENT_MESSAGE_NO_VIDEOS"));
            return;
        }
        Stash::click("main_screen_gift", request.source);
        openPopup<FirstPlacementVideoPopup>(request.source);
    };
}

} // namespace velmora
