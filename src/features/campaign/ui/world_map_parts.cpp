/*
 * Draws one world's part of the campaign map: its mission buttons with their stars, arrows and
 * bubbles, and the renderer that loads the art and builds them. The renderer asks for the world's
 * clip on show, builds it once its assets are complete, and hands each button the value object of
 * its kind and number. The buttons listen to those objects and redraw; a click goes back through
 * the renderer to the world's model, which does the selecting. Teardown has to mirror this:
 * listeners, graphics links and the clip go first, then the hold on the assets.
 */
#include "features/campaign/ui/world_map_parts.h"

#include "base/logger.h"
#include "base/strings.h"
#include "clip/gui/gui_animation.h"
#include "display/filters.h"
#include "display/image.h"
#include "display/tween.h"
#include "features/billing/model/bundles.h"
#include "features/campaign/model/mission_description.h"
#include "features/campaign/ui/world_map_model.h"
#include "features/playables/model/playables.h"
#include "features/playables/ui/playable_windows.h"
#include "game/assets/asset_storage.h"
#include "game/assets/loading/asset_loader.h"
#include "game/assets/popup_theme.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/typed_assets.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/tutorial/flags.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/game_view.h"
#include "game/ui/images/game_image.h"
#include "game/ui/screen_data.h"
#include "game/ui/view_services.h"
#include "game/ui/widgets/clip_progress_bar.h"

namespace velmora {

/// A world's map clip, with its buttons numbered by kind from 1.
class WorldMapGuiClip : public GuiClipNestedContainer {
public:
    Children<WorldMapButtonMajor> major{this, "major"};
    Children<WorldMapButtonMinor> minor{this, "minor"};
    // The index set here is the key the renderer later passes to getValueObject, which counts from
    // 1 within one kind. The first major and the first minor button therefore both have index 1,
    // and the order of the children in the clip decides which mission each one shows.
    void setNode(const Node& node) override {
        GuiClipNestedContainer::setNode(node);
        for (size_t n = 0; n < major.size(); ++n)
            major[n]->setIndex(static_cast<int>(n) + 1);
        for (size_t n = 0; n < minor.size(); ++n)
            minor[n]->setIndex(static_cast<int>(n) + 1);
    }
};

namespace {

// Heights of a major button's bubble. The usual one is used as it stands; the boss one is first
// reduced by the height of the marker's container, so a taller boss picture pushes its bubble
// further up.
constexpr double MARKER_BUBBLE_Y = -60;
constexpr double BOSS_BUBBLE_Y = 60;
/// A playable's icon stands small at the top left of its mission's button: the campaign runs left to right.
constexpr double PLAYABLE_MARKER_SCALE = 0.55;
constexpr double PLAYABLE_MARKER_LIFT = 30;

/// The tutorial's circle is drawn in design units, as the map is: it grows with the UI area, not with the
/// window's pixels, or on a dense screen its middle leaves the mission for the gap under the arrow.
double uiScale() {
    return screenData().uiArea().scale;
}

// The map's common art, needed by every world's part. Callers take a reference, so a missing asset
// has to stop here with its name in the message.
WorldMapGUIAsset& mapAsset() {
    WorldMapGUIAsset* asset = AssetStorage::rsx().world_map();
    ensure(asset, "the static data lacks the asset \"world_map\"");
    return *asset;
}

AssetLoader& loader() {
    return *AssetStorage::instance().globalLoader;
}

} // namespace

// The arrow lies over the button, so it is made untouchable to leave presses to the button
// beneath. The clip's name becomes the display object's name.
Ref<WorldMapSelectionEffectAnimation> WorldMapSelectionEffectAnimation::create(const RsxGameAsset& asset,
                                                                               const char* clipName) {
    auto effect = make<WorldMapSelectionEffectAnimation>();
    effect->_animation = asset.create<GuiAnimation>(clipName, false);
    effect->_animation->graphics()->setTouchable(false);
    effect->_animation->graphics()->setName(clipName);
    return effect;
}

Ref<WorldMapSelectionEffectAnimation> WorldMapGUIAsset::create_super_arrow() const {
    return WorldMapSelectionEffectAnimation::create(*this, "point_animation");
}

Ref<WorldMapSelectionEffectAnimation> WorldMapGUIAsset::create_super_arrow_big() const {
    return WorldMapSelectionEffectAnimation::create(*this, "point_animation_big");
}

Ref<WorldMapSelectionEffectAnimation> WorldMapGUIAsset::create_super_arrow_offer() const {
    return WorldMapSelectionEffectAnimation::create(*this, "point_animation_offer");
}

Ref<WorldMapViewToggleButton> WorldMapGUIAsset::create_toggleButton() const {
    return create<WorldMapViewToggleButton>("tabToggleButton");
}

Ref<WorldMapMissionTooltip> WorldMapGUIAsset::create_tooltip_normal() const {
    return create<WorldMapMissionTooltip>("mission_bubble");
}

Ref<WorldMapButtonMinor> WorldMapGUIAsset::create_button_minor() const {
    return create<WorldMapButtonMinor>("mission_minor");
}

Ref<WorldMapButtonMajor> WorldMapGUIAsset::create_button_major() const {
    return create<WorldMapButtonMajor>("mission_major");
}

DisplayObject* WorldMapSelectionEffectAnimation::graphics() const {
    return _animation->graphics();
}

// Fast playback runs at three times the normal rate. The speed is set only when the flag changes,
// so repeated calls from setSelection leave the animation alone.
void WorldMapSelectionEffectAnimation::setDoubleSpeed(bool fast) {
    if (std::exchange(_doubleSpeed, fast) != fast)
        _animation->setPlaybackSpeed(fast ? 3 : 1);
}

WorldMapMissionButton::WorldMapMissionButton() = default;

// Centres the arrow's place on the stone, measured in the content's own coordinates. The content
// stays hidden until setData brings a mission, so a button beyond the end of the mission list is
// not seen. The arrow comes from a virtual method, so each kind of button supplies its own.
void WorldMapMissionButton::setNode(const Node& node) {
    ClipButton::setNode(node);
    const Rect place = stone()->getBounds(content());
    selection_place->graphics()->setPosition(place.x + place.width / 2, place.y + place.height / 2);
    content()->setVisible(false);
    replaceSelection(createSelectedAnimation());
}

Sprite* WorldMapMissionButton::content() const {
    return const_cast<WorldMapMissionButton*>(this)->container();
}

// Swaps the arrow while keeping its state: if the old one was on the map, the new one takes its
// place at full alpha, otherwise it waits unattached at alpha 0. On the first call there is no old
// arrow, so the new one starts hidden.
void WorldMapMissionButton::replaceSelection(Ref<WorldMapSelectionEffectAnimation> effect) {
    const bool wasShown = _selection && _selection->graphics()->parent();
    if (_selection)
        _selection->graphics()->removeFromParent();
    _selection = std::move(effect);
    _selection->graphics()->setAlpha(wasShown ? 1 : 0);
    if (wasShown)
        effectLayer()->addChild(_selection->graphics());
}

// Has to run while _data still points to the old mission, since the listeners to remove and the id
// in the link's name both come from it.
void WorldMapMissionButton::leaveData() {
    if (!_data)
        return;
    _data->signal_progressUpdate.removeAll(this);
    _data->signal_updateIfCurrent.removeAll(this);
    view().graphicsLinker->unlink(concat(LINK_ALIAS, _data->mission->id));
}

// Moves the button to another mission, or to none. Passing the same object again changes nothing,
// so listeners are not added twice. With null the old links are undone and the content is hidden,
// but the look is not redrawn.
void WorldMapMissionButton::setData(WorldMapViewMissionValueObject* vo) {
    if (_data.get() == vo)
        return;
    leaveData();
    _data = vo;
    content()->setVisible(vo);
    if (vo) {
        updateState();
        vo->signal_updateIfCurrent.add(this, &WorldMapMissionButton::onCurrent);
        vo->signal_progressUpdate.add(this, &WorldMapMissionButton::onProgress);
        view().graphicsLinker->link(concat(LINK_ALIAS, vo->mission->id), graphics());
    }
    // Done for null as well, because registerTutorial offers the mission's key only while there is
    // data.
    Tutorial::addActionsFrom(this);
}

void WorldMapMissionButton::onCurrent() {
    setSelection(_data && _data->isCurrent(), false);
}

void WorldMapMissionButton::onProgress() {
    updateStarCount();
    updateState();
}

// Availability is copied here and read from the copy by presses, clicks and the cursor, so a
// change in the model takes effect only when this runs again. Both kinds of button extend this
// method and call it before using isAvailable().
void WorldMapMissionButton::updateState() {
    _isAvailable = _data && _data->available();
    graphics()->setUseHandCursor(_isAvailable);
    setSelection(_data && _data->isCurrent(), false);
}

// Pressing an available button shows its arrow at the fast rate, even if its mission is not the
// current one. Any other state puts the arrow back to what the model says, so a press that is let
// go elsewhere leaves no arrow behind. Pressing a locked button changes nothing.
void WorldMapMissionButton::setupState(ButtonState state, bool) {
    if (state == ButtonState::Down) {
        if (_isAvailable)
            setSelection(true, true);
        return;
    }
    setSelection(_data && _data->isCurrent(), false);
}

// Fades the arrow in or out and keeps it in the effect layer only while it can be seen.
void WorldMapMissionButton::setSelection(bool on, bool fast) {
    DisplayObject* effect = _selection->graphics();
    // Set before the early return, since pressing the current mission's button changes the speed
    // but not the selection: on stays true, the rate goes from 1 to 3, and back to 1 on release.
    _selection->setDoubleSpeed(fast);
    // Nothing to do if the arrow is already on, or is off and detached. When it is off but still
    // attached, the fade out is started again, so that it ends in removal.
    if (_selected == on && (on || !effect->parent()))
        return;
    _selected = on;
    if (on && !effect->parent())
        effectLayer()->addChild(effect);
    if (_fade)
        _fade->reset(effect, FADE_SECONDS);
    else
        _fade = make<Tween>(effect, FADE_SECONDS);
    // The selection may have been turned on again by the time the fade ends, so the arrow is
    // detached only if it is still unselected and fully transparent.
    _fade->fadeTo(on ? 1 : 0)->onComplete(this, [this, effect] {
        if (!_selected && effect->alpha() == 0)
            effect->removeFromParent();
    });
    animationClock().add(_fade);
}

// A locked mission's click stops here, so listeners of signal_click hear only from available ones.
void WorldMapMissionButton::dispatchClickSignal() {
    if (_isAvailable)
        signal_click.dispatch(*this);
}

TutorialActionsHolder WorldMapMissionButton::registerTutorial(const TutorialTarget&) {
    TutorialActionsHolder holder = TutorialActionsHolder::create(graphics());
    if (_data)
        holder.addButtonWithKey(TutorialNodes::MISSION, this, _data->mission);
    return holder;
}

double WorldMapMissionButton::tutorialButtonOffsetY() const {
    return _data && _data->isMajor() ? -80 : -35 * uiScale();
}

double WorldMapMissionButton::tutorialButtonRadius() const {
    return _data && _data->isMajor() ? 130 : 80 * uiScale();
}

// leaveData comes before _data is cleared because it needs the mission's id. The fade's callback
// captures this button, and the animation clock has been given the same tween, so its listeners
// are cleared before the button goes.
void WorldMapMissionButton::dispose() {
    leaveData();
    _data = nullptr;
    Tutorial::removeActionsFrom(this);
    if (_fade)
        _fade->signal_complete.clear();
    ClipButton::dispose();
}

WorldMapViewToggleButtonStateClip::WorldMapViewToggleButtonStateClip() = default;

WorldMapViewToggleButton::WorldMapViewToggleButton() = default;

// Only one skin is visible at a time, so both get the text and toggling needs no further update.
void WorldMapViewToggleButton::setLabel(const std::string& text) {
    defaultSkin->label->setText(text);
    selectedSkin->label->setText(text);
}

void WorldMapViewToggleButton::updateViewState() {
    defaultSkin->graphics()->setVisible(!isSelected());
    selectedSkin->graphics()->setVisible(isSelected());
}

WorldMapButtonMinor::WorldMapButtonMinor() = default;

// While an offer names the mission, its arrow is as big as the elite missions', at its own stone's height.
Ref<WorldMapSelectionEffectAnimation> WorldMapButtonMinor::createSelectedAnimation() {
    return _bigArrow ? mapAsset().create_super_arrow_offer() : mapAsset().create_super_arrow();
}

// The arrow and badge are rebuilt only when the offer appears or goes away. That happens before
// the base method, so that its setSelection acts on the new arrow and not on the one just removed.
void WorldMapButtonMinor::updateState() {
    if (const bool offered = data() && data()->bundle(); offered != _bigArrow) {
        _bigArrow = offered;
        replaceSelection(createSelectedAnimation());
        showOfferBadge(offered);
    }
    WorldMapMissionButton::updateState();
    // The choice between the stones rests on availability alone: an open mission without stars
    // shows M2Completed_inst0 too, and only the stars tell how far the player got.
    M2Completed_inst0->graphics()->setVisible(isAvailable());
    M2Locked_inst0->graphics()->setVisible(!isAvailable());
    M2Open_inst0->graphics()->setVisible(false);
    updateStarCount();
}

// The badge sits on the stone's upper corner, clear of the arrow above it.
void WorldMapButtonMinor::showOfferBadge(bool shown) {
    if (_offerBadge)
        std::exchange(_offerBadge, nullptr)->removeFromParent();
    if (!shown)
        return;
    _offerBadge = mapAsset().create<ClipSprite>("special_offer_3_button")->graphics();
    _offerBadge->setName("offer_badge");
    const Rect stoneBounds = stone()->getBounds(content());
    // The offsets are shares of the badge's own size. With a badge 50 wide and 40 high on a stone
    // whose right edge is at 100 and top at 0, it goes to x 70 and y -16: 20 units stick out to
    // the right and 16 above.
    _offerBadge->setPosition(stoneBounds.right() - _offerBadge->width() * 0.6,
                             stoneBounds.y - _offerBadge->height() * 0.4);
    content()->addChild(_offerBadge);
}

// Full and empty stars lie in pairs and exactly one of each pair is shown. With 2 stars, n = 0 and
// 1 show the full one and n = 2 the empty one. Without data all are empty.
void WorldMapButtonMinor::updateStarCount() {
    const int stars = data() ? data()->stars() : 0;
    for (size_t n = 0; n < star.size(); ++n) {
        star[n]->graphics()->setVisible(stars > static_cast<int>(n));
        star_empty[n]->graphics()->setVisible(stars <= static_cast<int>(n));
    }
}

WorldMapMissionTooltip::WorldMapMissionTooltip() = default;

// The "new" marker's picture comes from the popup theme, not from the map's clip, and stays hidden
// until a mission asks for it.
void WorldMapMissionTooltip::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    marker->image()->setTexture(popupTheme().getTexture("NewIcon"));
    marker->graphics()->setVisible(false);
}

// Runs on every updateState of a major button, often with the same object. The old listener is
// therefore removed before the new one is added, and the hero's pictures are taken out before they
// are made again. With null the bubble is only hidden.
void WorldMapMissionTooltip::setData(WorldMapViewMissionValueObject* vo) {
    if (_vo)
        _vo->updateShowMarker.removeAll(this);
    _vo = vo;
    // The bubble also depends on a tutorial flag, which is read only here: a change of the flag
    // shows at the next setData.
    graphics()->setVisible(vo && Tutorial::flags().showWorldMapHeroesIcons());
    if (!vo)
        return;
    vo->updateShowMarker.add(this, &WorldMapMissionTooltip::onMarker);
    // The signal reports only later changes, so the marker's present state is read once by hand.
    onMarker();
    const bool major = vo->isMajor();
    bubble_bg_elite->graphics()->setVisible(major);
    heroBubbleFrame_inst0->graphics()->setVisible(major);
    marker_container_hero_portrait_inst0->graphics()->setVisible(major);
    bubble_bg->graphics()->setVisible(!major);
    for (Ref<DisplayObject>* old : {&_heroBg, &_hero})
        if (*old)
            std::exchange(*old, nullptr)->removeFromParent();
    if (major && vo->heroIcon()) {
        LayoutGroup* place = marker_container_hero_portrait_inst0->layoutGroup();
        const double size = place->width();
        auto background = make<Image>(vo->heroIconBg());
        // The hero's image begins with the placeholder texture and setImage then gives it the
        // icon.
        auto hero = make<Image>(RSXAssetStorage::missing());
        GameImage::from(hero.get()).setImage(vo->heroIcon());
        // The order matters: the background is added first, so the hero is drawn over it. Both are
        // made square from the place's width.
        for (Image* image : {background.get(), hero.get()}) {
            image->setSize(size, size);
            place->addChild(image);
        }
        _heroBg = background;
        _hero = hero;
    }
    updateStarCount(vo);
}

void WorldMapMissionTooltip::onMarker() {
    marker->graphics()->setVisible(_vo && _vo->showMarker());
}

// The button calls this directly when only the stars have changed, and may pass null when it has
// no mission; the stars then stay as they were.
void WorldMapMissionTooltip::updateStarCount(const WorldMapViewMissionValueObject* vo) {
    if (!vo)
        return;
    for (size_t n = 0; n < star_32x32_inst.size(); ++n) {
        star_32x32_inst[n]->graphics()->setVisible(vo->stars() > static_cast<int>(n));
        starEmpty_32x32_inst[n]->graphics()->setVisible(vo->stars() <= static_cast<int>(n));
    }
}

void WorldMapMissionTooltip::dispose() {
    if (_vo)
        _vo->updateShowMarker.removeAll(this);
    GuiClipNestedContainer::dispose();
}

WorldMapButtonMajor::WorldMapButtonMajor() = default;

Ref<WorldMapSelectionEffectAnimation> WorldMapButtonMajor::createSelectedAnimation() {
    return mapAsset().create_super_arrow_big();
}

// Rebuilds the marker each time, as its name depends on the mission. The new marker must be in its
// container before the bubble is placed, because the boss height is measured from that container.
void WorldMapButtonMajor::updateState() {
    WorldMapMissionButton::updateState();
    tooltip->setData(data());
    if (_marker)
        std::exchange(_marker, nullptr)->removeFromParent();
    const std::string name = data() ? data()->marker_name() : std::string();
    if (!name.empty()) {
        _marker = mapAsset().create_mission_marker_sprite(name)->graphics();
        gui_marker_container->container()->addChild(_marker);
    }
    // A boss is recognised by its marker's name, in any letter case. If the container is 150 high,
    // the boss bubble goes to 60 - 150 = -90; any other mission's bubble, or one without a marker,
    // goes to -60.
    const bool boss = toLower(name).find("boss") != std::string::npos;
    tooltip->graphics()->setY(boss ? BOSS_BUBBLE_Y - gui_marker_container->graphics()->height()
                                   : MARKER_BUBBLE_Y);
    // A locked mission's marker is tinted strongly towards a dark brown and loses some colour, so
    // it reads as out of reach.
    if (_marker && !isAvailable()) {
        ColorMatrix matrix;
        matrix.tint(Color(0x372F25), 0.8).adjustSaturation(-0.2);
        _marker->setFilter(make<ColorMatrixFilter>(matrix));
    } else if (_marker) {
        _marker->setFilter(nullptr);
    }
    updateStarCount();
}

void WorldMapButtonMajor::updateStarCount() {
    tooltip->updateStarCount(data());
}

WorldMapViewRenderer::WorldMapViewRenderer(WorldMapListValueObject& world, double partScale)
    : _map(&world), _partScale(partScale) {}

// Visibility is set before loading, since build() reads it when the clip is ready. If the assets
// are already complete, the clip exists by the time this returns.
void WorldMapViewRenderer::show() {
    setVisible(true);
    startAnimations(true);
    loadTexture();
}

// Keeps the clip, the assets and any load still running, so showing the part again is cheap. Only
// dropTexture lets them go.
void WorldMapViewRenderer::hide() {
    setVisible(false);
    startAnimations(false);
}

void WorldMapViewRenderer::startAnimations(bool play) {
    if (_clip)
        _clip->graphics()->setVisible(play);
}

// _loading stays true after the load has finished and means that the part holds its assets; only
// dropTexture clears it. Repeated calls to show() thus neither count the usage twice nor start a
// second request.
void WorldMapViewRenderer::loadTexture() {
    if (_loading)
        return;
    _loading = true;
    RsxGameAsset* asset = _map->asset();
    ensure(asset, concat("the index lacks the map of world ", _map->desc->id));
    if (!_group) {
        _group = make<GroupRequestableAsset>();
        _group->addAsset(asset);
        // Its buttons draw their markers and arrows from the map's common art, which must not go before them.
        _group->addAsset(&mapAsset());
        // The playables' markers load their own pictures, once the map is built.
    }
    // The usage is registered before completion is checked, so even art that was loaded earlier is
    // held by this part while it is on the map.
    _group->addUsage(this);
    if (_group->completed()) {
        build();
        return;
    }
    if (!_bar) {
        _bar = create_component_progressbar("campaign_progress_bar");
        DisplayObject* bar = _bar->graphics();
        // The middle of the part's 1000 by 640 design area, rounded to whole units to keep the bar
        // sharp. At a scale of 1.5 with a bar 300 wide, x is (1500 - 300) / 2 = 600 and y is 480.
        bar->setPosition(std::round((1000 * _partScale - bar->width()) / 2),
                         std::round((640 * _partScale) / 2));
        addChild(bar);
    }
    loader().requestAssetWithCallback(*_group, {this, &WorldMapViewRenderer::build});
    // The bar follows the world's own clip file only, not the common art that loads beside it.
    _progress = loader().getAssetProgress(*asset);
    if (_progress) {
        _progress->signal_onProgress.add(this, &WorldMapViewRenderer::onProgress);
        onProgress();
    }
}

// A total of 0, before the size is known, gives an empty bar instead of a division by zero.
void WorldMapViewRenderer::onProgress() {
    if (_progress && _bar && !_progress->completed())
        _bar->setValue(
            _progress->progressTotal() > 0 ? _progress->progressCurrent() / _progress->progressTotal() : 0);
}

// Reached from loadTexture directly or as the loader's callback; an existing clip ends it at once,
// so the buttons are wired a single time.
void WorldMapViewRenderer::build() {
    if (_clip)
        return;
    if (_progress)
        _progress->signal_onProgress.removeAll(this);
    if (_bar)
        _bar->graphics()->removeFromParent();
    _clip = _map->asset()->create<WorldMapGuiClip>(_map->desc->assetClass);
    _clip->graphics()->setScale(_partScale);
    addChild(_clip->graphics());
    // The clicks are connected for every button, including those that get no mission: onButton
    // checks for data.
    for (WorldMapMissionButton* button : buttons())
        button->signal_click.add(this, &WorldMapViewRenderer::onButton);
    // The major buttons show the repeatable missions and the minor ones the rest. Past the end of
    // a list the value object is null and the button stays hidden.
    for (const auto& button : _clip->major)
        button->setData(_map->getValueObject(button->index(), true));
    for (const auto& button : _clip->minor)
        button->setData(_map->getValueObject(button->index(), false));
    // The part may have been hidden while it was loading, so the clip takes the present visibility
    // instead of simply being shown.
    startAnimations(visible());
    view().graphicsLinker->link(concat(MAP_PART_NAME, _map->desc->id), _clip->graphics());
    PlayableModel& playables = core().playable->model();
    playables.update.add(this, &WorldMapViewRenderer::markPlayables);
    // This signal passes an id that markPlayables does not take, hence the lambda. All markers are
    // redrawn whichever playable was removed.
    playables.remove.add(this, [this](const PlayableId*) { markPlayables(); });
    markPlayables();
}

// Rebuilds all playable markers from scratch. A playable without a description, or whose mission
// has no button in this world, gets no marker here.
void WorldMapViewRenderer::markPlayables() {
    // Taken out as well as disposed: a disposed sprite stays drawn where it is, and a passed playable's icon
    // would stand over its first one, badge and all.
    if (_playables)
        std::exchange(_playables, nullptr)->removeFromParent(true);
    if (!_clip)
        return;
    _playables = make<Sprite>();
    addChild(_playables);
    for (const Ref<PlayableData>& playable : core().playable->model().getPlayables()) {
        const PlayableDescription* description = playable->description();
        WorldMapMissionButton* button =
            description ? getButtonByMission(DataStorage::mission().getMissionById(description->mission))
                        : nullptr;
        if (!button)
            continue;
        // Beside the mission's button, in the part's own units, on the side away from the next mission's
        // arrow.
        const Point at = globalToLocal(button->graphics()->localToGlobal({}));
        auto* marker = _playables->add<Sprite>();
        // The button's width is in clip units while the marker stands in the part's, so it is
        // multiplied by the part's scale. A button 100 wide at scale 1.5 puts the marker 90 units
        // to the left; the lift of 30 is not scaled.
        marker->setPosition(at.x - button->graphics()->width() * _partScale * 0.6,
                            at.y - PLAYABLE_MARKER_LIFT);
        marker->setScale(PLAYABLE_MARKER_SCALE);
        PlayableWindows::showIcon(*marker, *playable, {}, true);
    }
}

// Major buttons first, then minor ones; empty until the clip is built, so a search for a button
// before that finds nothing.
std::vector<WorldMapMissionButton*> WorldMapViewRenderer::buttons() const {
    std::vector<WorldMapMissionButton*> all;
    if (!_clip)
        return all;
    for (const auto& button : _clip->major)
        all.push_back(button.get());
    for (const auto& button : _clip->minor)
        all.push_back(button.get());
    return all;
}

void WorldMapViewRenderer::onButton(WorldMapMissionButton& button) {
    if (button.data())
        _map->action_selectMission(*button.data());
}

// Undoes loadTexture and build, whichever stage they have reached, and does nothing if the part
// holds no assets. Afterwards loadTexture can start again with the same group.
void WorldMapViewRenderer::dropTexture() {
    if (!_loading)
        return;
    _loading = false;
    // Cancelled first, or a load that ends later would build a clip for a part that has given up
    // its assets.
    loader().cancelCallback({this, &WorldMapViewRenderer::build});
    if (_progress)
        _progress->signal_onProgress.removeAll(this);
    if (_playables)
        std::exchange(_playables, nullptr)->removeFromParent(true);
    core().playable->model().update.removeAll(this);
    core().playable->model().remove.removeAll(this);
    // The clip draws from the group's textures, so it is removed, unlinked and disposed before the
    // usage is dropped and the assets may be freed.
    if (_clip) {
        removeChild(_clip->graphics());
        view().graphicsLinker->unlink(concat(MAP_PART_NAME, _map->desc->id));
        std::exchange(_clip, nullptr)->dispose();
    }
    if (_group) {
        _group->dropUsage(this);
        // Frees only what has no user left: the common art stays while another world's part holds
        // it.
        AssetStorage::dropUnusedAssets(_group->getAssets());
    }
}

WorldMapMissionButton* WorldMapViewRenderer::getButtonByMission(const MissionDescription* mission) const {
    for (WorldMapMissionButton* button : buttons())
        if (button->data() && button->data()->mission == mission)
            return button;
    return nullptr;
}

// Always the design size times the scale, not the size of what is drawn, so the part takes the
// same room before its clip has loaded and whatever sticks out of it. At scale 1.5 that is 1500 by
// 960.
Rect WorldMapViewRenderer::localBounds() const {
    return {0, 0, 1000 * _partScale, 640 * _partScale};
}

// dropTexture needs the map, the group and the progress object, so it runs before the progress and
// the sprite itself are disposed.
void WorldMapViewRenderer::dispose() {
    dropTexture();
    if (_progress)
        _progress->dispose();
    Sprite::dispose();
}

} // namespace velmora
