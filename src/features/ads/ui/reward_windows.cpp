/*
 * Builds two popups, one showing a reward as item tiles and one explaining the video tickets, and
 * supplies what opens them. The reward popup lays its tiles into up to two rows, grows when the
 * second is used, locks the resource panels and then sends the tiles flying. The ticket popup
 * follows the first completed video and is guarded by a stored flag, which the controller checks
 * before it listens and sets once the popup has been opened. registerAdWindows binds two window
 * keys to their executors.
 */
#include "controls/layout.h"
#include "features/ads/ui/ad_windows.h"

#include "base/expectant.h"
#include "display/image.h"
#include "game/assets/popup_theme.h"
#include "game/config/game_context.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/reward.h"
#include "game/offers/video.h"
#include "game/player/game_model.h"
#include "game/ui/images/game_image.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_executor.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/resources/reward_animations.h"
#include "game/ui/tiles/item_tiles.h"
#include "platform/stores.h"

#include <algorithm>

namespace velmora {

using Translate::translate;

namespace {

// A reward of 11 items shows 8 tiles; the other 3 get no tile, and fly() does not pass over them.
constexpr int TILES = 8;
constexpr int TILES_IN_A_ROW = 4;
constexpr int FLIGHT_DELAY_MS = 200;

class RewardMultiLinePopupClip : public PopupClipBase {
public:
    Child<GuiClipScale9Image> bg{this, "bg"};
    Child<GuiClipScale9Image> items_bg{this, "items_bg"};
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<ClipLabel> tf_label_reward{this, "tf_label_reward"};
    Child<ClipButtonLabeled> button_ok{this, "button_ok"};
    Child<ClipSprite> glow{this, "glow"};
    Child<GuiClipLayoutContainer> layout_item_list_1{this, "layout_item_list_1"};
    Child<GuiClipLayoutContainer> layout_item_list_2{this, "layout_item_list_2"};
};

/// One reward's items in up to two rows of four, flying to the panels.
class RewardMultiLinePopup : public AssetPopup<RewardMultiLinePopupClip> {
public:
    explicit RewardMultiLinePopup(RewardData reward)
        : AssetPopup(nullptr, "dialog_reward.rsx", "dialog_reward", AdWindows::REWARD_MULTI_LINE),
          _reward(std::move(reward)),
          _items(_reward.outputDisplay()) {}

private:
    void build() override {
        clip->tf_header->setText(translate("UI_POPUP_FIRST_PLACEMENT_REWARD_TITLE"));
        clip->tf_label_reward->setText(translate("UI_POPUP_QUEST_REWARD_LABEL"));
        clip->button_ok->initialize(translate("UI_COMMON_OK"), {this, [this] { close(); }});
        // std::ssize is signed, so the count converts cleanly to int. An empty reward gives 0, and
        // the loop adds nothing.
        const int shown = std::min<int>(TILES, std::ssize(_items));
        for (int i = 0; i < shown; ++i) {
            // Indexes 0 to 3 go to the first row and 4 to 7 to the second, so 6 items split into 4
            // and 2.
            GuiClipLayoutContainer& row =
                i < TILES_IN_A_ROW ? *clip->layout_item_list_1 : *clip->layout_item_list_2;
            const Ref<InventoryItemRenderer> tile =
                popupTheme().create<InventoryItemRenderer>("inventory_tile");
            tile->setData(_items[i]);
            row.layoutGroup()->addChild(tile->graphics());
            row.layoutGroup()->attach(tile);
            // Kept for fly(), which needs both the tile's graphics, as the start of the flight,
            // and its item.
            _tiles.push_back(tile);
        }
        // The &* turns each Child wrapper into a plain pointer, so that both rows can stand in one
        // initializer list.
        for (GuiClipLayoutContainer* row : {&*clip->layout_item_list_1, &*clip->layout_item_list_2})
            row->layoutGroup()->setLayout(Layout::horizontal(8).centered());
        // Up to four items fit the first row, and the popup then keeps the height of its clip.
        if (shown > TILES_IN_A_ROW)
            growByRow(clip->layout_item_list_2->graphics()->height());
        // Must exist before the flight is scheduled, because fly() dereferences it without a
        // check.
        _rewardAnimations = make<RewardAnimations>();
        _rewardAnimations->showAndLockPanels(_reward);
        flyRewardsLater(FLIGHT_DELAY_MS, {this, &RewardMultiLinePopup::fly});
    }

    // Makes room for the second row by moving the button down and stretching both backgrounds by
    // the same height. With a row of 90, a background of 300 becomes 390 and a button at y 250
    // moves to 340.
    void growByRow(double height) {
        DisplayObject* button = clip->button_ok->graphics();
        button->setPosition(button->x(), button->y() + height);
        for (GuiClipScale9Image* part : {&*clip->items_bg, &*clip->bg})
            part->graphics()->setHeight(part->graphics()->height() + height);
        // Read after the stretch, so the popup's size includes the new row; onScreenResize() then
        // runs with that size already set.
        setSize(clip->bg->graphics()->width(), clip->bg->graphics()->height());
        onScreenResize();
    }

    void fly() {
        for (const Ref<InventoryItemRenderer>& tile : _tiles)
            _rewardAnimations->animItem(*tile->graphics(), *tile->item(), _reward);
    }

    // Declared ahead of _items, which is initialised from it. Members are built in declaration
    // order, so swapping the two would read a reward that does not exist yet.
    RewardData _reward;
    InventoryItemList _items;
    std::vector<Ref<InventoryItemRenderer>> _tiles;
};

class ContentDialogClip : public PopupClipBase {
public:
    Child<ClipButtonLabeled> btn_apply{this, "btn_apply"};
    Child<ClipLabel> tf_message{this, "tf_message"};
    Child<GuiClipLayoutContainer> container_content{this, "container_content"};
};

class FramedContentClip : public GuiClipNestedContainer {
public:
    Child<GuiClipLayoutContainer> item_container{this, "item_container"};
};

/// Says what the video tickets are for, with their icon.
class VideoRewardMessagePopup : public ThemePopup<ContentDialogClip> {
public:
    VideoRewardMessagePopup() : ThemePopup(nullptr, "video_reward_message_dialog", "videoRewardMessage") {}

private:
    void build() override {
        clip->btn_apply->initialize(translate("UI_COMMON_OK"), {this, [this] { close(); }});
        clip->tf_message->setText(translate("UI_DIALOG_VIDEO_REWARD_MESSAGE"));
        const Ref<FramedContentClip> frame = popupTheme().create<FramedContentClip>("bigIconFrame");
        clip->container_content->layoutGroup()->addChild(frame->graphics());
        clip->container_content->layoutGroup()->attach(frame);
        LayoutGroup* place = frame->item_container->layoutGroup();
        // The placeholder texture stays on screen when the data has no coin called "video_ticket".
        auto* icon = place->add<Image>(popupTheme().missing_texture());
        icon->setSize(place->width(), place->height());
        if (const CoinDescription* ticket = DataStorage::coin().getByIdent("video_ticket"))
            GameImage::from(icon).setImage(ticket->icon);
    }
};

} // namespace

NavigateExecutor AdWindows::rewardMultiLineExecutor() {
    return popupExecutorOf<RewardMultiLinePopup, RewardData>("a reward");
}

VideoRewardMessageController::VideoRewardMessageController() {
    // Once the flag is stored, a new controller adds no listener, and addOnce limits this one to a
    // single video.
    if (!core().context->so().get(FIRST_VIDEO).asBool())
        core().offers->video->successCompleteSignal.addOnce(this,
                                                            &VideoRewardMessageController::onFirstVideo);
}

void VideoRewardMessageController::onFirstVideo() {
    // The flag is written only inside this callback. If the session ends before the model is
    // ready, the flag stays unset and the next controller listens for a video again.
    GameModel::instance().ready().isReady(this, [] {
        openPopup<VideoRewardMessagePopup>({});
        KeyValueStore& store = core().context->so();
        store.set(FIRST_VIDEO, true);
        store.flush();
    });
}

void registerAdWindows(KeyNavigator& keys) {
    keys.registerExecutor(AdWindows::GIFT, AdWindows::giftExecutor());
    keys.registerExecutor(AdWindows::REWARD_MULTI_LINE, AdWindows::rewardMultiLineExecutor());
}

} // namespace velmora
