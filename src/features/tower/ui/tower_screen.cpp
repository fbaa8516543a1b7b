/*
 * Shows the tower as a column of floor rows under a clip with the buttons, points, buffs and
 * completion panels. load() waits for the mediator's data and for the floors asset, and whichever
 * arrives last lets tryBuild() call build(). build() makes the clip and the list, fits them to the
 * screen and connects the mediator's signals, which later refresh single parts. Each row draws one
 * floor value object, passes clicks on through its own signals, and takes the team's container in
 * when the team enters. dispose() gives back the asset request and its usage.
 */
#include "features/tower/ui/tower_screen.h"

#include "base/formatters.h"
#include "base/logger.h"
#include "clip/display/z_sorted_sprite.h"
#include "controls/layout.h"
#include "display/tween.h"
#include "features/home/ui/hover_sound.h"
#include "features/tower/model/tower_manager.h"
#include "features/tower/ui/tower_heroes.h"
#include "features/tower/ui/tower_screen_mediator.h"
#include "game/assets/asset_storage.h"
#include "game/assets/loading/asset_loader.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/core/game_core.h"
#include "game/player/game_model.h"
#include "game/ui/images/game_image.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/resources/popup_resource_list.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/tooltips/tooltip.h"
#include "game/ui/widgets/clip_progress_bar.h"

namespace velmora {

using Translate::translate;

namespace {

/// A floor row is drawn 1000 wide and as wide as the screen.
constexpr double BASE_WIDTH = 1000;
// The row's height at the base width; the renderer scales both by the same factor.
constexpr double BASE_HEIGHT = 334;
constexpr double DOOR_OPEN_SECONDS = 0.5;
constexpr double DOOR_CLOSE_SECONDS = 1.5;
constexpr int BUFF_ICONS = 5;
constexpr size_t COMPLETION_TILES = 4;
constexpr uint32_t FLOOR_NUMBER_COLOR = 0xFDFDFA;

// Looked up anew at each call. It can be null, which load() and dispose() both check for.
RsxGameAsset* floorsAsset() {
    return AssetStorage::rsx().tower_floors();
}

AssetLoader& loader() {
    return *AssetStorage::instance().globalLoader;
}

/// One active buff: its picture and its value.
class TowerBuffIcon : public GuiClipNestedContainer {
public:
    Child<GuiClipImage> image{this, "image"};
    Child<ClipLabel> tf_value{this, "tf_value"};

    // A null buff, or one without an icon, leaves the picture as it was.
    void setData(const TowerBuffDescription* buff) {
        data = buff;
        if (buff && buff->icon)
            GameImage::from(image.get()).setImage(buff->icon);
    }

    const TowerBuffDescription* data = nullptr;
};

/// The panel of a completed tower: what it paid out, and the way to the list of it all.
class TowerCompletePanel : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<ClipLabel> tf_skip_tower_desc{this, "tf_skip_tower_desc"};
    Child<ClipLabel> tf_message_canFullSkipTomorrow{this, "tf_message_canFullSkipTomorrow"};
    Child<ClipLabel> tf_reward_title{this, "tf_reward_title"};
    Child<ClipLabel> message{this, "message"};
    Child<GuiClipLayoutContainer> reward_list_container{this, "reward_list_container"};
    Child<ClipButton> button_close{this, "button_close"};
    Child<ClipButtonLabeled> button_browse{this, "button_browse"};
    OptionalChild<GuiAnimation> animation_EpicRays_inst0{this, "animation_EpicRays_inst0"};
    OptionalChild<GuiAnimation> rays_inst1{this, "rays_inst1"};

    void setNode(const Node& node) override {
        // The base class binds the children to the node's parts, so the texts can be set only
        // after it.
        GuiClipNestedContainer::setNode(node);
        tf_header->setText(translate("UI_DIALOG_TOWER_COMPLETE_TITLE"));
        tf_skip_tower_desc->setText(translate("UI_DIALOG_TOWER_COMPLETE_SKIP_TOWER_DESC"));
        // The minimum raid level itself already counts as reached.
        const bool raidLevel = GameModel::player().teamLevel() >= core().tower->lib().minRaidLevel;
        tf_message_canFullSkipTomorrow->setText(translate(raidLevel
                                                              ? "UI_DIALOG_TOWER_COMPLETE_CANFULLSKIPTOMORROW"
                                                              : "LIB_MAIL_TYPE_TOWER_DEFAULT_TITLE"));
        tf_reward_title->setText(translate("UI_DIALOG_TOWER_COMPLETE_REWARD_TITLE"));
        button_browse->setLabel(translate("UI_DIALOG_TOWER_COMPLETE_BROWSE"));
        reward_list_container->layoutGroup()->setLayout(Layout::horizontal(8).centered());
    }

    /// Removes and disposes the tiles shown before.
    void clearRewards() {
        // The tiles are disposed while _tiles still refers to them; clearing the list first would
        // leave nothing to reach them by.
        for (const Ref<RewardItemClip>& tile : _tiles)
            tile->dispose();
        _tiles.clear();
        reward_list_container->layoutGroup()->removeChildren();
    }

    void addReward(Ref<InventoryItem> item) {
        const auto tile = popupTheme().create<RewardItemClip>("inventory_tile");
        tile->setData(std::move(item));
        reward_list_container->layoutGroup()->addChild(tile->graphics());
        // Kept here for clearRewards() to dispose, and for rewardCount(), by which the screen
        // limits the number of tiles.
        _tiles.push_back(tile);
    }
    size_t rewardCount() const { return _tiles.size(); }

    void dispose() override {
        clearRewards();
        // Both animations are optional in the layout, so either pointer may be null.
        for (GuiAnimation* animation : {animation_EpicRays_inst0.get(), rays_inst1.get()})
            if (animation)
                animation->dispose();
        GuiClipNestedContainer::dispose();
    }

private:
    std::vector<Ref<RewardItemClip>> _tiles;
};

/// The same panel, which counts the crowns as well.
class TowerCrownsCompletePanel : public TowerCompletePanel {
public:
    Child<ClipLabel> tf_crowns{this, "tf_crowns"};

    void setCrownsCount(int count) { tf_crowns->setText(std::to_string(count)); }
};

/// The buffs' caption, background and icons, which move as one.
class TowerBuffBlock : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_label_buffs{this, "tf_label_buffs"};
    Child<GuiClipScale3Image> bg_buffs{this, "bg_buffs"};
    /// In a row of the layout, which leaves the hidden ones at its end.
    Children<TowerBuffIcon> buff{this, "buff"};
};

class TowerScreenFloorClip : public GuiClipNestedContainer {
public:
    /// Draws the colour of the number.
    Child<SpecialClipLabel> tf_floor{this, "tf_floor"};
};

} // namespace

class TowerScreenClip : public GuiClipNestedContainer {
public:
    Child<ClipButton> button_close{this, "button_close"};
    Child<ClipButtonLabeled> button_shop{this, "button_shop"};
    Child<ClipButtonLabeled> button_rules{this, "button_rules"};
    Child<ClipLabel> tf_label_points{this, "tf_label_points"};
    Child<ClipLabel> tf_points{this, "tf_points"};
    Child<GuiClipScale3Image> points_bg{this, "points_bg"};
    Child<TowerScreenFloorClip> floor_view{this, "floor_view"};
    Child<GuiClipLayoutContainer> layout_resource_list{this, "layout_resource_list"};
    Child<TowerBuffBlock> buff_block{this, "buff_block"};
    Child<ClipSprite> bottom_bg{this, "bottom_bg"};
    Child<TowerCrownsCompletePanel> crowns_complete_panel{this, "crowns_complete_panel"};
    Child<TowerCompletePanel> complete_panel_full_skip{this, "complete_panel_full_skip"};
    Child<ClipSprite> complete_panel_blackout{this, "complete_panel_blackout"};

    void setBuffList(const std::vector<TowerScreenBuffValueObject>& buffs) {
        const bool any = !buffs.empty();
        buff_block->tf_label_buffs->setVisible(any);
        buff_block->bg_buffs->graphics()->setVisible(any);
        const auto& icons = buff_block->buff;
        for (int i = 0; i < static_cast<int>(icons.size()); ++i) {
            TowerBuffIcon& icon = *icons[i];
            // Removed from every icon, including those about to be hidden, so that no text of an
            // earlier buff stays behind.
            TooltipHelper::removeTooltip(icon.graphics());
            // Three limits meet here: the icons in the layout, the active buffs and BUFF_ICONS.
            // With two buffs the first two icons show and the rest hide; with seven buffs five
            // show at most.
            const bool shown = i < static_cast<int>(buffs.size()) && i < BUFF_ICONS;
            icon.graphics()->setVisible(shown);
            if (!shown)
                continue;
            icon.setData(buffs[i].icon);
            icon.tf_value->setText(buffs[i].value);
            TooltipHelper::setTooltip(icon.graphics(), TooltipVO::text(buffs[i].desc));
        }
    }

    void dispose() override {
        // The tooltips go first, while the icons they are tied to still exist.
        for (const Ref<TowerBuffIcon>& icon : buff_block->buff)
            TooltipHelper::removeTooltip(icon->graphics());
        // The panels are disposed by name so that their own dispose() runs and releases the reward
        // tiles and the rays.
        crowns_complete_panel->dispose();
        complete_panel_full_skip->dispose();
        GuiClipNestedContainer::dispose();
    }
};

namespace {

// Floor rows

/// The door of a battle floor, which shows its own pressed look.
class TowerScreenBattleDoorButton : public ClipButton {
public:
    Child<ClipLabel> tf_to_battle{this, "tf_to_battle"};
    Child<GuiAnimation> anim_1{this, "anim_1"};
    Child<GuiAnimation> anim_2{this, "anim_2"};
    Child<GuiAnimation> state_up{this, "state_up"};
    Child<GuiAnimation> state_over{this, "state_over"};

    void setNode(const Node& node) override {
        ClipButton::setNode(node);
        // The pressed look starts hidden, and setupState() brings it up while the door is held
        // down.
        show(state_over, false);
        tf_to_battle->setText(translate("UI_TOWER_BATTLE_BUTTON"));
    }

    void setEnabled(bool enabled) override {
        ClipButton::setEnabled(enabled);
        if (enabled) {
            anim_2->playLoop();
            state_up->playLoop();
        } else {
            // A door disabled while it is held down would otherwise keep its pressed look.
            show(state_over, false);
            state_up->stop();
            anim_2->stop();
        }
        tf_to_battle->setVisible(enabled);
        state_up->graphics()->setVisible(enabled);
        anim_2->graphics()->setVisible(enabled);
    }

    /// Replaces the usual brightening and click sound.
    void setupState(ButtonState state, bool) override {
        // Down alone counts as pressed; every other state shows the normal look. The base class is
        // not called, and the second argument is ignored.
        const bool down = state == ButtonState::Down;
        show(state_over, down);
        show(state_up, !down);
    }

private:
    static void show(const Ref<GuiAnimation>& animation, bool shown) {
        animation->graphics()->setVisible(shown);
        // A hidden animation is stopped as well, so it does not run on unseen.
        if (shown)
            animation->playLoop();
        else
            animation->stop();
    }
};

/// The valkyrie on floor 1, the way to the full skip.
class TowerFloorValkyrieClipButton : public ClipButton {
public:
    Child<ClipLabel> tf_label{this, "tf_label"};
    Child<ClipSprite> glow{this, "glow"};

    // Changes the look and nothing else: the row connects the click in both cases, so the valkyrie
    // can be pressed without the full skip too.
    void setMayFullSkip(bool may) {
        glow->graphics()->setVisible(may);
        tf_label->setText(translate(may ? "UI_TOWER_VALKYRIE_SKIP" : "UI_TOWER_VALKYRIE"));
    }
};

// The main buttons of the other kinds of floor do nothing of their own.
class TowerScreenFloorListItemRendererClipButton : public ClipButton {};
class TowerScreenAltarButton : public ClipButton {};
class TowerScreenChestButton : public ClipButton {};
/// The arrow to the next floor.
class TowerScreenProceedButton : public ClipButton {};

/// The drawing of one floor row; as itself, the basement's.
class TowerScreenFloorListItemRendererClip : public GuiClipNestedContainer {
public:
    // Has no name or object here, because the protected constructor binds it with the button that
    // the kind of floor passes in.
    Child<ClipButton> button;
    Child<ClipLabel> floor_number{this, "floor_number"};
    // The arrow, the team's container and the door are missing from some drawings, so each use of
    // them tests for null first.
    OptionalChild<TowerScreenProceedButton> button_arrow{this, "button_arrow"};
    OptionalChild<GuiClipContainer> hero_container{this, "hero_container"};
    OptionalChild<GuiAnimation> entrance_animation{this, "entrance_animation"};

    TowerScreenFloorListItemRendererClip()
        : TowerScreenFloorListItemRendererClip(make<TowerScreenFloorListItemRendererClipButton>()) {}

    void setNode(const Node& node) override {
        GuiClipNestedContainer::setNode(node);
        // The team's area would otherwise take touches meant for the row's buttons.
        if (hero_container)
            hero_container->graphics()->setTouchable(false);
        if (entrance_animation)
            setDoorAlpha(0);
    }

    double doorAlpha() const { return _doorAlpha; }
    void setDoorAlpha(double alpha) {
        // An unchanged value is dropped, so a repeated one does not touch the animation again.
        // Drawings without a door stop here too.
        if (alpha == _doorAlpha || !entrance_animation)
            return;
        _doorAlpha = alpha;
        DisplayObject* door = entrance_animation->graphics();
        door->setAlpha(alpha);
        // At 0 the door is hidden and its animation stopped, not merely drawn transparent; above 0
        // it is shown and plays.
        door->setVisible(alpha > 0);
        if (alpha > 0)
            entrance_animation->play();
        else
            entrance_animation->stop();
    }

    void openExitDoor() { fadeDoor(1, DOOR_OPEN_SECONDS); }
    void closeExitDoor() { fadeDoor(0, DOOR_CLOSE_SECONDS); }

    void dispose() override {
        // A running tween would go on calling setDoorAlpha() on this clip after its parts are
        // gone.
        animationClock().removeTweens(this);
        // The cast gives both entries one pointer type, which the list needs. The arrow may be
        // null.
        for (ClipButton* part : {button.get(), static_cast<ClipButton*>(button_arrow.get())})
            if (part)
                part->signal_click.clear();
        GuiClipNestedContainer::dispose();
    }

protected:
    /// Its kind of floor gives its main button.
    explicit TowerScreenFloorListItemRendererClip(Ref<ClipButton> mainButton)
        : button(this, "button", std::move(mainButton)) {}

private:
    void fadeDoor(double to, double seconds) {
        if (!entrance_animation)
            return;
        // Without this a closing door and an opening one would pull at the same value. The new
        // fade starts from the current alpha: a door caught at 0.4 closes from 0.4 to 0, still
        // over the full 1.5 seconds.
        animationClock().removeTweens(this);
        animationClock()
            .tween(this, seconds)
            ->animate(&TowerScreenFloorListItemRendererClip::doorAlpha,
                      &TowerScreenFloorListItemRendererClip::setDoorAlpha, to);
    }

    // Outside the range of real alphas, so that the first setDoorAlpha(0) counts as a change and
    // does hide the door.
    double _doorAlpha = -1;
};

class TowerScreenBattleFloorClip : public TowerScreenFloorListItemRendererClip {
public:
    TowerScreenBattleFloorClip()
        : TowerScreenFloorListItemRendererClip(make<TowerScreenBattleDoorButton>()) {}
};

class TowerScreenBuffFloorClip : public TowerScreenFloorListItemRendererClip {
public:
    TowerScreenBuffFloorClip() : TowerScreenFloorListItemRendererClip(make<TowerScreenAltarButton>()) {}
};

class TowerScreenChestFloorClip : public TowerScreenFloorListItemRendererClip {
public:
    TowerScreenChestFloorClip() : TowerScreenFloorListItemRendererClip(make<TowerScreenChestButton>()) {}
};

/// The clip of a row's kind of floor, from the tower's floors asset.
Ref<TowerScreenFloorListItemRendererClip> createFloorClip(const TowerFloorValueObject& row) {
    const std::string name = row.assetName();
    // A row without a description is the basement, which uses the plain clip.
    if (!row.desc())
        return floorsAsset()->create<TowerScreenFloorListItemRendererClip>(name);
    switch (row.desc()->type) {
    case TowerFloorType::BATTLE: return floorsAsset()->create<TowerScreenBattleFloorClip>(name);
    case TowerFloorType::BUFF: return floorsAsset()->create<TowerScreenBuffFloorClip>(name);
    // Chest floors leave the switch and take the return below, which also serves as the function's
    // final value.
    case TowerFloorType::CHEST: break;
    }
    return floorsAsset()->create<TowerScreenChestFloorClip>(name);
}

/// One row: its floor's drawing, scaled to the screen's width.
class TowerScreenFloorListItemRenderer : public ListItemRenderer<Ref<TowerFloorValueObject>> {
public:
    Signal<TowerFloorValueObject&> signal_select;
    Signal<TowerFloorValueObject&> signal_nextFloor;

    // A screen 1200 wide gives a scale of 1.2 and a row 400.8 high.
    explicit TowerScreenFloorListItemRenderer(double width) : _scale(width / BASE_WIDTH) {
        setSize(width, BASE_HEIGHT * _scale);
    }

    TowerFloorValueObject* floor() const { return _row; }

    void dispose() override {
        release();
        ListItemRenderer::dispose();
    }

protected:
    void commitData() override {
        // The renderer can be given another floor, so everything tied to the earlier one is let go
        // before the new data is read.
        release();
        _row = data();
        if (!_row)
            return;
        setName(_row->desc() ? concat("floor_", _row->number()) : "basement");
        _clip = createFloorClip(*_row);
        // A floor the team has not reached, or has left, is still part of the tower that it climbs: its altar
        // or chest keeps its colours, as a battle floor's door does.
        _clip->button->keepColoursWhenDisabled();
        _clip->graphics()->setScale(_scale);
        addChild(_clip->graphics());
        // The basement has no number, buttons or team to connect. release() tests for a
        // description as well before it asks for the team.
        if (!_row->desc())
            return;
        _clip->closeExitDoor();
        _row->signal_update.add(this, &TowerScreenFloorListItemRenderer::updateButtons);
        _clip->floor_number->setText(std::to_string(_row->number()));
        // The handler reads _row at the moment of the click. release() disposes the clip, which
        // clears its click signals, before it sets _row to null.
        _clip->button->signal_click.add(this, [this] { signal_select.dispatch(*_row); });
        if (_clip->button_arrow)
            _clip->button_arrow->signal_click.add(this, [this] { signal_nextFloor.dispatch(*_row); });
        _row->signal_heroEnter.add(this, &TowerScreenFloorListItemRenderer::onHeroEnter);
        _row->signal_heroExit.add(this, &TowerScreenFloorListItemRenderer::onHeroExit);
        if (_row->canAddValkyrie()) {
            _valkyrie = floorsAsset()->create<TowerFloorValkyrieClipButton>("button_valkyrie");
            // Far enough left that the longer label, "Skip the tower", ends clear of the door's frame.
            _valkyrie->graphics()->setPosition(280, 20);
            _valkyrie->setMayFullSkip(_row->mayFullSkip());
            // Sends the same selection as the main button, so the mediator receives the floor and
            // not which of the two was pressed.
            _valkyrie->signal_click.add(this, [this] { signal_select.dispatch(*_row); });
            _clip->container()->addChild(_valkyrie->graphics());
        }
        // A row made anew while the team stands on it takes the team back.
        if (_row->playerFloor())
            takeTeam();
        // Sets the first state by hand; later changes come through signal_update.
        updateButtons();
    }

private:
    void release() {
        // Each part is tested on its own, so release() can run before any data was set and again
        // from dispose().
        if (_row) {
            _row->signal_update.removeAll(this);
            _row->signal_heroEnter.removeAll(this);
            _row->signal_heroExit.removeAll(this);
        }
        if (_clip) {
            // The team walks on to other rows, so it never goes with this one's drawing.
            if (_row && _row->desc() && _clip->hero_container) {
                // The team's container is shared by the rows and may already stand in the next
                // one. It is taken out only if this row still holds it, or it would vanish from
                // the row it moved to.
                DisplayObject* team = _row->screenHero().graphics();
                if (team->parent() == _clip->hero_container->container())
                    team->removeFromParent();
            }
            _clip->graphics()->removeFromParent();
            _clip->dispose();
        }
        if (_valkyrie)
            _valkyrie->dispose();
        // Cleared last, since the steps above still need the row and the clip. updateButtons()
        // relies on these nulls to do nothing.
        _clip = nullptr;
        _valkyrie = nullptr;
        _row = nullptr;
    }

    void updateButtons() {
        if (!_clip || !_row)
            return;
        _clip->button->setEnabled(_row->canInteract());
        if (_clip->button_arrow)
            _clip->button_arrow->graphics()->setVisible(_row->canProceed());
    }

    void takeTeam() {
        if (_clip->hero_container)
            _clip->hero_container->container()->addChild(_row->screenHero().graphics());
    }

    // The team comes in opposite the exit: with the exit on the right it walks from -300 to 250,
    // otherwise from 1100 to 520. The row takes the container in first, so the walk is seen on
    // this floor.
    void onHeroEnter() {
        takeTeam();
        if (_row->rightExit())
            _row->screenHero().action_moveFromLeft();
        else
            _row->screenHero().action_moveFromRight();
        updateButtons();
    }

    void onHeroExit(int phase) {
        // Any phase other than the start means that the team is through, and the door closes
        // behind it.
        if (phase != TowerFloorValueObject::SIGNAL_START) {
            _clip->closeExitDoor();
            return;
        }
        // The team leaves on the side of the exit, heading for 1100 on the right or -500 on the
        // left, while the door fades in.
        if (_row->rightExit())
            _row->screenHero().action_moveToRight();
        else
            _row->screenHero().action_moveToLeft();
        takeTeam();
        // Takes 0.5 seconds against a walk of 2, so the door is fully shown well before the walk
        // ends.
        _clip->openExitDoor();
    }

    double _scale;
    Ref<TowerFloorValueObject> _row;
    Ref<TowerScreenFloorListItemRendererClip> _clip;
    Ref<TowerFloorValkyrieClipButton> _valkyrie;
};

} // namespace

TowerScreenFloorList::TowerScreenFloorList() {
    // Sets the layout with the plain paddings; placeList() sets it again once the screen's shape
    // is known.
    setReachAbove(0);
    // The player cannot scroll or drag the tower; the list moves when code calls
    // scrollToDisplayIndex().
    setScrollPolicy(ScrollPolicy::Off, ScrollPolicy::Off);
    setDraggable(false);
    setElasticity(0);
}

// A reach of 100 turns the paddings into 250 above and -125 below.
void TowerScreenFloorList::setReachAbove(double reach) {
    // The ends grow with the view, so that the first floor and the last are brought to its middle too.
    setLayout(Layout::vertical(0).padded({.top = 150 + reach, .bottom = -225 + reach}));
}

void TowerScreenFloorList::scrollToDisplayIndex(int index, double seconds) {
    // Recorded before the movement starts, so lastIndex() names the floor being scrolled to and
    // not the one passing by.
    _lastIndex = index;
    List::scrollToDisplayIndex(index, seconds);
}

TowerScreen::TowerScreen(TowerScreenMediator* mediator)
    : ClipBasedPopup(mediator, std::string(WINDOW_NAME)), _mediator(mediator) {
    // A screen far taller than wide shows more below the first floor than the basement's row fills.
    setBgData({floorsAsset(), "tower_deep_bg"});
}

Texture* TowerScreen::backdrop() const {
    return backdropFrom(floorsAsset(), "tower_back_picture");
}

ShopHoverSound& TowerScreen::music() {
    return hoverSounds().tower;
}

// Turns the list's index into the floor's number, which need not be equal. It is -1 before the
// list exists, before its first scroll, and for an index beyond the rows.
int TowerScreen::getCurrentFloor() const {
    if (!_list || _list->lastIndex() < 0)
        return -1;
    const auto& rows = _mediator->floorList();
    const int index = _list->lastIndex();
    return index < static_cast<int>(rows.size()) ? rows[index]->number() : -1;
}

void TowerScreen::load() {
    // May be answered at any time: onDataReady() only marks the data as there, and tryBuild()
    // still waits for the asset.
    _mediator->whenDataReady({this, &TowerScreen::onDataReady});
    RsxGameAsset* asset = floorsAsset();
    ensure(asset, "the static data lacks the asset \"tower_floors\"");
    asset->addUsage(this);
    // Tells dispose() that there is a usage to drop and perhaps a callback to cancel.
    _requested = true;
    // An asset that is already loaded needs neither the progress bar nor a request.
    if (asset->completed()) {
        _assetReady = true;
        return tryBuild();
    }
    _progressBar = create_component_progressbar("campaign_progress_bar");
    // The window takes the screen first, or the bar's place in the design's frame would not be the screen's.
    const FullScreenPopupParams screen = takeFullScreen();
    DisplayObject* bar = _progressBar->graphics();
    bar->setPosition(std::round((screen.baseWidth - bar->width()) / 2), std::round(screen.baseHeight / 2.0));
    addChild(bar);
    loader().requestAssetWithCallback(*asset, {this, &TowerScreen::onAssetLoaded});
    // The callback may have come during the request itself. The bar has no more use then, and no
    // progress is followed.
    if (!_assetReady) {
        _progress = loader().getAssetProgress(*asset);
        if (_progress && !_progress->completed()) {
            _progress->signal_onProgress.add(this, &TowerScreen::onProgress);
            // Shows what is already loaded instead of an empty bar until the next signal.
            onProgress();
        }
    }
}

void TowerScreen::onProgress() {
    // The bar is null once build() has removed it, and a total of 0 would divide by zero.
    if (_progressBar && _progress && _progress->progressTotal() > 0)
        _progressBar->setValue(_progress->progressCurrent() / _progress->progressTotal());
}

void TowerScreen::onDataReady() {
    _dataReady = true;
    tryBuild();
}

void TowerScreen::onAssetLoaded(RequestableAsset&) {
    _assetReady = true;
    tryBuild();
}

void TowerScreen::tryBuild() {
    // The data and the asset arrive in either order, and the second of them passes this test. The
    // last two conditions keep the screen from being built twice or after it was closed.
    if (_dataReady && _assetReady && !_clip && !disposed())
        build();
}

void TowerScreen::build() {
    // The exchange leaves null behind, by which onProgress() knows that the bar is gone.
    if (_progressBar)
        std::exchange(_progressBar, nullptr)->graphics()->removeFromParent();
    const FullScreenPopupParams screen = takeFullScreen();
    _clip = floorsAsset()->create<TowerScreenClip>("tower_view_main");
    // Must run before layOut(), which moves the very elements whose design places are noted here.
    notePlaces();

    _list = make<TowerScreenFloorList>();
    fitRowsTo(screen.localAppWidth);
    // Connected before the items are set, so that the first rows get their handlers too.
    _list->signal_rendererAdd.add(this, &TowerScreen::onRendererAdd);
    _list->signal_rendererRemove.add(this, &TowerScreen::onRendererRemove);
    _list->setItems(_mediator->floorList());
    // The list goes in before the clip, so the buttons and panels lie over the rows.
    addChild(_list);
    addChild(_clip->graphics());
    layOut();
    // From here on the list has a last index, and getCurrentFloor() can name a floor.
    _list->scrollToDisplayIndex(0);

    wireButtons();
    buildTopBar();
    _clip->buff_block->tf_label_buffs->setText(translate("UI_TOWER_BUFFS"));
    showBuffs();

    // The lambda uses the list and the mediator after a delay, so dispose() has to stop this
    // timer.
    _entrance.start(ENTRANCE_DELAY_MS,
                    {this, [this] { _mediator->transitionController()->initialize(*_list); }});
    _list->scrollToDisplayIndex(_mediator->currentFloorIndex());
    // Until this is set, updateTopInfo() and onScreenResize() return at once, so the calls made
    // during build() cannot touch a half-made screen. It comes before _loaded, so those who wait
    // for that find the screen complete.
    _built = true;
    _loaded.setReady();
}

/// Where the clip puts what the layout moves with the screen's edges, as `layOut` keeps it there.
void TowerScreen::notePlaces() {
    // What keeps its distance to the top of the screen, however tall it is.
    for (DisplayObject* top : {static_cast<DisplayObject*>(_clip->buff_block->graphics()),
                               static_cast<DisplayObject*>(_clip->points_bg->graphics()),
                               static_cast<DisplayObject*>(_clip->tf_label_points.get()),
                               static_cast<DisplayObject*>(_clip->tf_points.get()),
                               static_cast<DisplayObject*>(_clip->layout_resource_list->graphics())})
        _topElements.emplace_back(top, top->y());
    // A completion panel keeps its distance to the middle of the screen's height instead, so that a taller
    // screen leaves room above it as well as below.
    for (DisplayObject* middle :
         {_clip->crowns_complete_panel->graphics(), _clip->complete_panel_full_skip->graphics()})
        _middleElements.emplace_back(middle, middle->y());
    // What keeps its distance to the left of the screen, as the close button keeps its distance to the right.
    for (DisplayObject* left : {static_cast<DisplayObject*>(_clip->buff_block->graphics()),
                                static_cast<DisplayObject*>(_clip->points_bg->graphics()),
                                static_cast<DisplayObject*>(_clip->tf_label_points.get()),
                                static_cast<DisplayObject*>(_clip->tf_points.get()),
                                static_cast<DisplayObject*>(_clip->button_shop->graphics()),
                                static_cast<DisplayObject*>(_clip->button_rules->graphics())})
        _leftElements.emplace_back(left, left->x());
    // These notes stay as the design has them. layOut() works from them and not from current
    // positions, so repeated resizes do not add up.
    _closePlace = {_clip->button_close->graphics()->x(), _clip->button_close->graphics()->y()};
    _groundY = _clip->bottom_bg->graphics()->y();
}

/// The floor's number and the player's resources, side by side at the top.
void TowerScreen::buildTopBar() {
    _resources = make<PopupResourceList>();
    _resources->setUseOffset(false);
    _resources->factory = create_renderer_resource_panel;
    _resources->setResourceList(_mediator->resourceCounters());
    LayoutGroup* topBar = _clip->layout_resource_list->layoutGroup();
    topBar->setLayout(Layout::horizontal(4).centered());
    // The floor's plate moves into the bar's own layout, so it travels with layout_resource_list
    // and needs no place among the top elements.
    topBar->addChild(_clip->floor_view->graphics());
    topBar->addChild(_resources);
}

/// Keeps the top elements at their design distance from the edges of the screen, whatever its shape.
void TowerScreen::layOut() {
    const FullScreenPopupParams screen;
    DisplayObject* main = _clip->graphics();
    // The clip hangs from the lower edge. With a base height of 640 and a usable area from -50 to
    // 690 it stands at 50.
    main->setPosition(0, screen.uiBottom() - screen.baseHeight);
    // How far the clip's origin lies below the usable top: 100 in that example. A top element
    // designed at 20 goes to -80 in the clip, which is -30 on the screen and again 20 below the
    // top.
    const double lift = main->y() - screen.uiTop();
    for (const auto& [element, y] : _topElements)
        element->setY(y - lift);
    // Half the lift keeps the distance to the middle: a panel at 200 goes to 150 in the clip and
    // stands at 200 on the screen, whose middle is still 320.
    for (const auto& [element, y] : _middleElements)
        element->setY(y - lift / 2);
    // The clip stays at x 0, so the side offsets are added to each element instead.
    for (const auto& [element, x] : _leftElements)
        element->setX(x + screen.uiLeft());
    _clip->button_close->graphics()->setPosition(_closePlace.x + screen.uiRight() - screen.baseWidth,
                                                 _closePlace.y - lift);
    DisplayObject* ground = _clip->bottom_bg->graphics();
    ground->setPosition(screen.left(), _groundY);
    // The screen's bottom less the clip's y is that edge in the clip's own measure; taking off the
    // ground's y leaves the height still to be filled.
    ground->setSize(screen.localAppWidth, screen.bottom() - main->y() - _groundY);
    DisplayObject* blackout = _clip->complete_panel_blackout->graphics();
    // Turned into the clip's coordinates, so the dark layer starts at the real top of the screen.
    blackout->setPosition(screen.left(), screen.top() - main->y());
    blackout->setSize(screen.localAppWidth, screen.localAppHeight);
    placeList(screen);
}

/// A screen taller than the base one keeps the current floor where the base screen has it, under the top
/// bar, and shows more of the floors below: the floor above it would stand under the points and the floor's
/// plate. The list's view reaches above the screen as far as the screen reaches below the base height, so
/// that the floor it brings to the view's middle stands in the middle of the base height.
void TowerScreen::placeList(const FullScreenPopupParams& screen) {
    const double middle = screen.uiTop() + screen.baseHeight / 2.0;
    // With a base of 640 and a screen from 0 to 900 the middle is 320 and the view starts at -260.
    // It is then 1160 high, its centre is again 320, and the reach is 260. On a screen of exactly
    // 640 the view starts at 0 and the reach is 0.
    const double viewTop = std::min<double>(screen.top(), 2 * middle - screen.bottom());
    _list->setPosition(screen.left(), viewTop);
    _list->setSize(screen.localAppWidth, screen.bottom() - viewTop);
    _list->setReachAbove(screen.top() - viewTop);
}

/// Each row is drawn at the screen's width, so a screen of another width makes them anew.
void TowerScreen::fitRowsTo(double width) {
    // An unchanged width keeps the present rows, so a resize in height alone does not rebuild
    // them.
    if (width == _rowWidth)
        return;
    _rowWidth = width;
    _list->setItemRendererFactory([width] { return make<TowerScreenFloorListItemRenderer>(width); });
}

void TowerScreen::onScreenResize() {
    ClipBasedPopup::onScreenResize();
    // Before build() there is neither a clip nor a list to lay out; build() reads the screen's
    // size itself.
    if (!_built)
        return;
    // The rows get their new width first, then the list its place, and the transition controller
    // sets its position against both.
    fitRowsTo(FullScreenPopupParams().localAppWidth);
    layOut();
    _mediator->transitionController()->action_setupPosition();
    // A screen under a window is off the stage, where the list would make its rows only once shown again:
    // after the move of a floor passed meanwhile had been asked of rows not yet there.
    _list->validate();
}

void TowerScreen::wireButtons() {
    _clip->button_close->signal_click.add(this, &PopupBase::close);
    _clip->button_shop->initialize(translate("UI_TOWER_SHOP"),
                                   {_mediator, &TowerScreenMediator::action_shop});
    _clip->button_rules->initialize(translate("UI_TOWER_RULES"),
                                    {_mediator, &TowerScreenMediator::action_rules});
    _clip->tf_label_points->setText(translate("UI_TOWER_POINTS"));
    // Draws the present value at once, since the signal connected next reports later changes.
    showPoints();
    _mediator->signal_pointsUpdate().add(this, [this](const int&) { showPoints(); });
    _mediator->signal_buffsUpdate.add(this, &TowerScreen::showBuffs);
    _mediator->signal_floorUpdate.add(this, &TowerScreen::showFloor);
    _mediator->signal_updateCanProceed.add(this, &TowerScreen::markTopElements);
    showFloor();
    // The two panels are of different types; the cast lets one loop connect both.
    for (TowerCompletePanel* panel : {static_cast<TowerCompletePanel*>(_clip->crowns_complete_panel.get()),
                                      _clip->complete_panel_full_skip.get()}) {
        // The panel's close button puts the panel away and leaves the screen open, with its own
        // close button back in view.
        panel->button_close->signal_click.add(this, &TowerScreen::hideCompletion);
        panel->button_browse->signal_click.add(_mediator, &TowerScreenMediator::showTowerRewards);
    }
}

void TowerScreen::onRendererAdd(ItemRenderer& renderer) {
    // A renderer of another type gets no handlers.
    if (auto* row = as<TowerScreenFloorListItemRenderer>(&renderer)) {
        row->signal_select.add(_mediator, &TowerScreenMediator::action_selectFloor);
        row->signal_nextFloor.add(_mediator, &TowerScreenMediator::action_nextFloor);
    }
}

// Undoes onRendererAdd(), so a row that is added again later is not connected twice.
void TowerScreen::onRendererRemove(ItemRenderer& renderer) {
    if (auto* row = as<TowerScreenFloorListItemRenderer>(&renderer)) {
        row->signal_select.removeAll(_mediator);
        row->signal_nextFloor.removeAll(_mediator);
    }
}

void TowerScreen::showPoints() {
    _clip->tf_points->setText(NumberUtils::numberToString(_mediator->points()));
}

void TowerScreen::showFloor() {
    std::string text = Translate::translateArgs("UI_TOWER_FLOOR", _mediator->currentFloor());
    // The marker is 7 characters long, braces included, and gives way to the number's colour in
    // the label's own format. A translation without it is shown as it is.
    if (const size_t marker = text.find("{color}"); marker != std::string::npos)
        text.replace(marker, 7, ColorUtils::hexToRGBFormat(FLOOR_NUMBER_COLOR));
    _clip->floor_view->tf_floor->setText(text);
    markTopElements();
}

void TowerScreen::showBuffs() {
    _clip->setBuffList(_mediator->buffList());
    markTopElements();
}

void TowerScreen::markTopElements() {
    // Asks for a refresh that may have to wait: it runs when the screen is displayed, and
    // onActivate() calls it as well.
    _elementsVisible = true;
    whenDisplayed({this, &TowerScreen::updateTopInfo});
}

void TowerScreen::onActivate() {
    ClipBasedPopup::onActivate();
    // Passes -1 if the list has not been made by then.
    _mediator->onScreenShown(getCurrentFloor());
    updateTopInfo();
}

void TowerScreen::updateTopInfo() {
    if (!_elementsVisible || !_built)
        return;
    const TowerLib& lib = core().tower->lib();
    // Reaching the end is not enough: the panel waits until at least one chest of the current
    // floor is open.
    const bool complete = _mediator->towerComplete() && _mediator->currentFloorChestsOpened() > 0;
    // The crowns panel needs both a count up to and including completeForRaid and the minimum raid
    // level. Missing either one leads to the other panel.
    const bool crowns = _mediator->crownsCount() <= lib.completeForRaid &&
                        GameModel::player().teamLevel() >= lib.minRaidLevel;
    _clip->crowns_complete_panel->graphics()->setVisible(complete && crowns);
    _clip->complete_panel_full_skip->graphics()->setVisible(complete && !crowns);
    _clip->complete_panel_blackout->graphics()->setVisible(complete);
    // The panel has its own close button, so the screen's is hidden while the panel shows.
    _clip->button_close->graphics()->setVisible(!complete);
    _clip->buff_block->graphics()->setVisible(!complete && !_mediator->buffList().empty());
    if (!complete)
        return;
    TowerCompletePanel& panel = crowns ? *_clip->crowns_complete_panel : *_clip->complete_panel_full_skip;
    panel.message->setText(
        translate(_mediator->mayFullSkip() ? "UI_DIALOG_TOWER_SKIP_TASK_DONE" : "UI_DIALOG_TOWER_SKIP_TASK"));
    // This method runs again at each refresh, and without the clearing the tiles would pile up.
    panel.clearRewards();
    if (crowns)
        _clip->crowns_complete_panel->setCrownsCount(_mediator->crownsCount());
    // The panel takes the first four items; the browse button leads to the full list.
    for (const Ref<InventoryItem>& item : _mediator->rewardsList())
        if (panel.rewardCount() < COMPLETION_TILES)
            panel.addReward(item);
}

// Hides the panel without noting it anywhere, so a later updateTopInfo() on a completed tower
// shows it again. The buffs stay hidden.
void TowerScreen::hideCompletion() {
    _clip->crowns_complete_panel->graphics()->setVisible(false);
    _clip->complete_panel_full_skip->graphics()->setVisible(false);
    _clip->complete_panel_blackout->graphics()->setVisible(false);
    _clip->button_close->graphics()->setVisible(true);
}

void TowerScreen::dispose() {
    // A second call would drop the usage and cancel the request once more.
    if (disposed())
        return;
    // Stopped before the clip goes, so the delayed start of the transition controller cannot run
    // on a closed screen.
    _entrance.stop();
    if (_clip)
        _clip->dispose();
    if (_requested) {
        // Uses the same object and method as the request, by which the loader can find the
        // callback. A screen closed while loading is then not called back.
        loader().cancelCallback({this, &TowerScreen::onAssetLoaded});
        if (RsxGameAsset* asset = floorsAsset()) {
            asset->dropUsage(this);
            // Follows the dropped usage, as this screen's own would still mark the asset as used.
            AssetStorage::dropUnusedAssets({asset});
        }
    }
    ClipBasedPopup::dispose();
}

} // namespace velmora
