/*
 * Shows the campaign's worlds as one horizontally scrolled row and keeps the title, arrows and
 * quest panel in step with the world in the middle of the screen. load() requests the map's asset,
 * build() makes the controls, and layOut() places them and has startMap() create a scroll
 * container for the current screen size. The container loads the parts in view first, while the
 * view shows a progress bar; reveal() then swaps the bar for the map. Arrows and fast swipes go
 * through the shared mediator, whose signals come back as a scroll or a refresh, while a scroll
 * past a world's border reports the new world to the mediator. A resize runs layOut() again and
 * replaces the container.
 */
#include "features/campaign/ui/world_map_view.h"

#include "base/logger.h"
#include "controls/scroller.h"
#include "features/campaign/model/mission_description.h"
#include "features/campaign/ui/world_map_model.h"
#include "features/campaign/ui/world_map_parts.h"
#include "features/home/ui/hover_sound.h"
#include "features/quests/model/player_quests.h"
#include "features/quests/model/quest_description.h"
#include "features/quests/model/quest_value_object.h"
#include "game/assets/loading/asset_loader.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/typed_assets.h"
#include "game/data/data_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/game_model.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/game_view.h"
#include "game/ui/images/clip_images.h"
#include "game/ui/images/game_image.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/screen_data.h"
#include "game/ui/view_services.h"
#include "game/ui/widgets/clip_progress_bar.h"

#include <cmath>

namespace velmora {

namespace {

// The size of a part before scaling. The scroll positions, load range and page number all derive
// from this width times the scale, so the row works only while each part is equally wide.
constexpr double PART_WIDTH = 1000;
constexpr double PART_HEIGHT = 640;
/// How long a swipe is measured back from its release.
constexpr int64_t SWIPE_SAMPLE_MS = 100;

AssetLoader& loader() {
    return *AssetStorage::instance().globalLoader;
}

WorldMapGUIAsset* mapAsset() {
    return AssetStorage::rsx().world_map();
}

/// The parts take their scale from the screen's height.
double partScale(const FullScreenPopupParams& screen) {
    // A screen 768 high gives 768 / 640 = 1.2, so a part fills the height and is 1000 * 1.2 = 1200
    // wide.
    return screen.localAppHeight / PART_HEIGHT;
}

} // namespace

/// The close button, the arrows between worlds and the world's title.
class WorldMapControlsGuiClip : public GuiClipNestedContainer {
public:
    Child<ClipButton> close{this, "close"};
    Child<ClipButton> arrow_prev{this, "arrow_prev"};
    Child<ClipButton> arrow_next{this, "arrow_next"};
    Child<ClipLabel> mapTitle{this, "mapTitle"};
    Child<GuiClipScale3Image> title_plate{this, "title_plate"};

    /// Puts the parts at the edges of the safe area.
    void place(const FullScreenPopupParams& screen) {
        // The button's middle lands 45 inside the right edge: with uiRight 1200 and a width of 60,
        // x is 1125 and the button spans 1125 to 1185.
        close->graphics()->setPosition(screen.uiRight() - 45 - close->graphics()->width() / 2,
                                       screen.uiTop() + 15);
        // The middle and both y values must be set before centreTitle(), which centres on the one
        // and, through placeArrows(), reads the plate's y.
        _middle = screen.baseWidth / 2.0;
        // The plate's own width, before a long title widened it.
        if (_plateWidth == 0)
            _plateWidth = title_plate->graphics()->width();
        title_plate->graphics()->setY(screen.uiTop() + 14);
        mapTitle->graphics()->setY(screen.uiTop() + 26);
        centreTitle();
        centreTitle();
    }

    /// The plate widens for a title longer than its plaque.
    void setTitle(std::string title) {
        // Needs place() to have run once. Before that _middle and _plateWidth are 0, so the title
        // would be centred on x = 0 and the plate would lose its minimum width.
        mapTitle->setText(std::move(title));
        centreTitle();
    }

private:
    /// From the plate's edge to the text: the ribbon's tails and the plaque's rim.
    static constexpr double TITLE_MARGIN = 98;
    static constexpr double ARROW_GAP = 6;

    void centreTitle() {
        // The label must be laid out with its new text before it is measured, or the plate would
        // be sized for the previous title.
        mapTitle->validate();
        const double textWidth = mapTitle->textSize().x;
        DisplayObject* plate = title_plate->graphics();
        // With a plate 400 wide, a text of 250.3 needs 251 + 2 * 98 = 447 and widens it, while a
        // text of 150 needs 346 and leaves it at 400. Starting from _plateWidth rather than the
        // current width lets the plate shrink again after a long title.
        plate->setWidth(std::max(_plateWidth, std::ceil(textWidth) + 2 * TITLE_MARGIN));
        plate->setX(std::round(_middle - plate->width() / 2));
        mapTitle->setWidth(std::max(mapTitle->width(), std::ceil(textWidth)));
        mapTitle->setX(std::round(_middle - mapTitle->width() / 2));
        // Comes last, because the arrows stand against the plate's final x and width.
        placeArrows(*plate);
    }

    /// The arrows flank the title: at the edges of the screen they covered the missions and their bubbles.
    void placeArrows(const DisplayObject& plate) {
        // Both arrows are centred on the plate's height, whatever their own heights are.
        const double middle = plate.y() + plate.height() / 2;
        DisplayObject& prev = *arrow_prev->graphics();
        DisplayObject& next = *arrow_next->graphics();
        prev.setPosition(std::round(plate.x() - ARROW_GAP - prev.width()),
                         std::round(middle - prev.height() / 2));
        next.setPosition(std::round(plate.x() + plate.width() + ARROW_GAP),
                         std::round(middle - next.height() / 2));
    }

    double _middle = 0;
    // Zero means not measured yet. It is read once, in the first place(), and stays the lower
    // limit for the plate's width through later resizes.
    double _plateWidth = 0;
};

/// The chain quest whose mission lies in the world on screen.
class QuestPanel : public GuiClipNestedContainer {
public:
    Child<ClipLabel> quest_label{this, "quest_label"};
    Child<ClipLabel> quest_task{this, "quest_task"};
    Child<GuiClipImage> icon{this, "icon"};
    Child<GuiClipImage> marker{this, "marker"};
    Child<GuiClipScale9Image> panel{this, "panel"};
    void setNode(const Node& node) override {
        GuiClipNestedContainer::setNode(node);
        quest_label->setText(Translate::translate("UI_WORLDMAP_QUEST_TARGET"));
        marker->image()->setTexture(popupTheme().getTexture("NewIcon"));
    }

    void setData(const QuestDescription& quest, Player& player) {
        quest_task->setText(quest.localeTaskDescription());
        // The icon comes from the player's own entry for the quest, so a quest without an entry
        // changes only the text.
        if (PlayerQuestEntry* entry = player.questData->getQuest(quest.questId()))
            GameImage::from(icon.get()).setImage(make<PlayerQuestValueObject>(*entry, false)->questIcon());
        // Has to follow the new task text, since the panel's width is taken from it.
        fitToText();
    }

private:
    /// The panel ends this far after the longer of its two texts.
    static constexpr double RIGHT_PADDING = 15;

    void fitToText() {
        double widest = 0;
        // Either label can be the longer one, so both are validated and measured.
        for (ClipLabel* label : {quest_label.get(), quest_task.get()}) {
            label->validate();
            widest = std::max(widest, label->textSize().x);
        }
        DisplayObject* backdrop = panel->graphics();
        // The text's left edge is measured in the backdrop's parent, the space that the backdrop's
        // x is in, so the difference is the inset of the text. An inset of 80 and a widest text of
        // 200.4 give ceil(80 + 200.4 + 15) = 296.
        const double textLeft = quest_task->getBounds(backdrop->parent()).x - backdrop->x();
        backdrop->setWidth(std::ceil(textLeft + widest + RIGHT_PADDING));
    }
};

/// The row of the worlds' parts. Only the parts in view, and about one beside them, keep their textures.
class WorldMapViewScrollContainer : public ScrollContainer {
public:
    static constexpr double SCROLL_VELOCITY_COEF = 0.001;

    WorldMapViewScrollContainer(WorldMapViewMediator& mediator, double partScale, double width, double height)
        : _mediator(&mediator),
          _partScale(partScale),
          _swipeMinVelocity(DataStorage::rule().getValue("swipeMinVelocity").asNumber(1)) {
        setSize(width, height);
    }

    IExpectant loadComplete() const { return _loadComplete; }
    AssetProgressProvider* assetProgress() const { return _progress; }
    double partWidth() const { return PART_WIDTH * _partScale; }

    /// Shows the opening world and loads the parts in view.
    void start() {
        // The parts and the scroll limits must exist before a position is chosen. No mission is
        // passed yet, because a part that is not built has no button to look up; onOpeningLoaded()
        // refines the position later.
        validate();
        WorldMapListValueObject* target = _mediator->worldMap();
        setHorizontalScrollPosition(positionOf(target, nullptr));
        // Decides which parts are visible, and the loop below puts just those into the opening
        // group. Neighbours are left to rangePass(), so the progress bar does not wait for them.
        visibilityPass();
        _group = make<GroupRequestableAsset>();
        for (const Ref<WorldMapViewRenderer>& part : _parts)
            if (part->visible() && part->asset())
                _group->addAsset(part->asset());
        rangePass();
        loader().requestAssetWithCallback(*_group, {this, &WorldMapViewScrollContainer::onOpeningLoaded});
        _progress = loader().getAssetProgress(*_group);
    }

    void scrollToWorld(WorldMapListValueObject& world) {
        // The last argument to scrollToPosition() grows with the distance: 1500 units of travel
        // give 1.5, and a world already in place gives 0.
        const double target = positionOf(&world, nullptr);
        scrollToPosition(target, 0, SCROLL_VELOCITY_COEF * std::abs(target - horizontalScrollPosition()));
    }

    // Compares addresses, so the world must be the very object from the mediator's list and not an
    // equal copy. A null world matches no part.
    WorldMapViewRenderer* partOf(const WorldMapListValueObject* world) const {
        for (const Ref<WorldMapViewRenderer>& part : _parts)
            if (&part->map() == world)
                return part;
        return nullptr;
    }

    void dispose() override {
        if (disposed())
            return;
        // Cancelled first, so that a load finishing later cannot call into a container whose parts
        // are gone.
        loader().cancelCallback({this, &WorldMapViewScrollContainer::onOpeningLoaded});
        // Stopping may still run the scroll handlers, which walk the parts and use the mediator,
        // so both must outlive this call.
        stopScrolling();
        _loadComplete.destroy();
        for (const Ref<WorldMapViewRenderer>& part : _parts)
            part->dispose();
        _parts.clear();
        // The null mediator is what disposed() tests, which makes a second dispose() do nothing.
        _mediator = nullptr;
        ScrollContainer::dispose();
    }

    bool disposed() const { return !_mediator; }

protected:
    void construct() override {
        ScrollContainer::construct();
        setScrollPolicy(ScrollPolicy::On, ScrollPolicy::Off);
        setClipContent(true);
        for (const Ref<WorldMapListValueObject>& world : _mediator->listCollection()->items()) {
            auto part = make<WorldMapViewRenderer>(*world, _partScale);
            part->setName(concat("world_", world->desc->id));
            // The size is read before the push, so it is this part's index. inLoadRange() gets the
            // index back by dividing x by the part's width, so a gap or an offset here would break
            // it.
            part->setPosition(_parts.size() * partWidth(), 0);
            viewPort().addChild(part);
            _parts.push_back(part);
        }
        signal_scroll.add(this, &WorldMapViewScrollContainer::onScroll);
        signal_scrollComplete.add(this, &WorldMapViewScrollContainer::rangePass);
        signal_endInteraction.add(this, &WorldMapViewScrollContainer::onRelease);
    }

private:
    /// Centres the world's part, and shifts it by the margin so that the mission's button is in view.
    double positionOf(const WorldMapListValueObject* world, const MissionDescription* mission) const {
        const WorldMapViewRenderer* part = partOf(world);
        if (!part)
            return 0;
        // Half of what a part has beyond the screen. A part 1000 wide on a screen 800 wide gives
        // 100, so the second world is centred at 1000 + 100 = 1100. On a screen 1200 wide the
        // margin is -100 and the position 900, with a strip of each neighbour in view.
        const double margin = (partWidth() - width()) * 0.5;
        double position = part->x() + margin;
        if (WorldMapMissionButton* button = mission ? part->getButtonByMission(mission) : nullptr) {
            const Rect bounds = button->graphics()->getBounds(part);
            if (bounds.x < margin)
                position -= margin;
            else if (bounds.right() > width() - margin)
                position += margin;
        }
        // Keeps the first and last worlds from scrolling past the ends of the row. The inner max
        // matters because std::clamp requires its upper bound not to be below the lower one.
        return std::clamp(position, 0.0, std::max(0.0, maxHorizontalScrollPosition()));
    }

    void onOpeningLoaded() {
        // The visible parts are loaded before the position is set, since positionOf() can bring a
        // mission's button into view only if the part can find that button.
        for (const Ref<WorldMapViewRenderer>& part : _parts)
            if (part->visible())
                part->loadTexture();
        validate();
        setHorizontalScrollPosition(positionOf(_mediator->worldMap(), _mediator->missionInView()));
        _loadComplete.setReady();
    }

    void onScroll() {
        // When the tutorial blocks input in the middle of a scroll, the row stops where it is
        // instead of gliding on.
        if (Tutorial::inputIsBlocked() && isScrolling())
            stopScrolling();
        if (horizontal().isDragging()) {
            const int64_t now = Scheduler::instance().now();
            _samples.push_back({now, horizontalScrollPosition()});
            // Drops samples more than 100 ms older than the newest but keeps two, the fewest that
            // give a speed. With samples at 0, 40, 90 and 130 ms, the one at 0 goes and the speed
            // is taken from 40 to 130.
            while (_samples.size() > 2 && now - _samples.front().first > SWIPE_SAMPLE_MS)
                _samples.erase(_samples.begin());
        }
        visibilityPass();
    }

    /// A fast swipe moves on to the neighbouring world, which then scrolls into place.
    void onRelease() {
        // Taking the samples out empties the list even on the early returns, so the next drag
        // never mixes with this one.
        std::vector<std::pair<int64_t, double>> samples = std::exchange(_samples, {});
        // Fewer than two samples give no speed, and two with the same time would divide by zero.
        if (samples.size() < 2 || samples.back().first == samples.front().first)
            return;
        // The row's position falls as the finger moves right, hence the minus. Going from 1100 to
        // 1000 in 50 ms is a finger speed of 2 per millisecond, which is above a minimum of 1 and
        // leads to the previous world.
        const double fingerSpeed = -(samples.back().second - samples.front().second) /
                                   static_cast<double>(samples.back().first - samples.front().first);
        if (std::abs(fingerSpeed) <= _swipeMinVelocity)
            return;
        if (fingerSpeed > 0)
            _mediator->action_navigateBack();
        else
            _mediator->action_navigateForward();
    }

    Rect viewRect() const { return {horizontalScrollPosition(), 0, width(), height()}; }

    bool inLoadRange(const WorldMapViewRenderer& part) const {
        const Rect view = viewRect();
        // With parts 1000 wide, a view from 2300 to 3100 gives trunc(1.3) = 1 and ceil(3.1) = 4,
        // so parts 1 to 4 are in range although only 2 and 3 are in view.
        const int first = static_cast<int>(std::trunc(view.x / partWidth() - 1));
        const int last = static_cast<int>(std::ceil(view.right() / partWidth()));
        const int index = static_cast<int>(std::round(part.x() / partWidth()));
        return index >= first && index <= last;
    }

    // Runs on every scroll step, so it only shows, hides and drops parts. The requests for
    // neighbours wait for rangePass() when the scroll completes.
    void visibilityPass() {
        const Rect view = viewRect();
        for (const Ref<WorldMapViewRenderer>& part : _parts) {
            const Rect bounds{part->x(), 0, partWidth(), height()};
            if (bounds.intersects(view)) {
                part->show();
            } else {
                part->hide();
                // A hidden part that is still in range keeps its texture, so a small scroll back
                // and forth does not drop and reload it.
                if (!inLoadRange(*part))
                    part->dropTexture();
            }
        }
    }

    void rangePass() {
        for (const Ref<WorldMapViewRenderer>& part : _parts) {
            if (inLoadRange(*part))
                part->loadTexture();
            else
                part->dropTexture();
        }
    }

    // Not owned here; WorldMapView holds the reference. Null once disposed.
    WorldMapViewMediator* _mediator;
    double _partScale;
    double _swipeMinVelocity;
    std::vector<Ref<WorldMapViewRenderer>> _parts;
    Ref<GroupRequestableAsset> _group;
    Ref<AssetProgressProvider> _progress;
    // Time in milliseconds and scroll position, oldest first, gathered only while the row is
    // dragged.
    std::vector<std::pair<int64_t, double>> _samples;
    Expectant _loadComplete;
};

WorldMapView::WorldMapView(WorldMapViewMediator* mediator)
    : ClipBasedPopup(mediator, std::string(WINDOW_NAME)), _mediator(mediator) {
    // These are connected before anything is built, so the handlers must cope with a missing
    // container, missing controls and a missing quest panel.
    _mediator->signal_worldSelect.add(this, &WorldMapView::onWorldSelect);
    _mediator->signal_worldChange.add(this, [this] {
        updateControls();
        Tutorial::updateActionsFrom(this);
    });
    _mediator->updateQuest.add(this, &WorldMapView::updateQuest);
}

void WorldMapView::helpWithQuest(const QuestGoal& quest, const PopupStashEventParams& source) {
    gameNavigator().navigateToMission(DataStorage::mission().getMissionById(quest.functionArgs["id"].asInt()),
                                      source);
}

Ref<PopupBase> WorldMapView::openMission(const MissionDescription& mission,
                                         const PopupStashEventParams& source) {
    // The mediator carries the mission to the view: the container reads it back as missionInView()
    // once the opening parts are in.
    auto mediator = make<WorldMapViewMediator>(GameModel::player(),
                                               WorldMapViewMediatorInitParams::createWithMission(mission));
    return mediator->open(source);
}

NavigateExecutor WorldMapView::getExecutor() {
    return [](const Navigation& request) {
        make<WorldMapViewMediator>(GameModel::player())->open(request.source);
    };
}

TutorialNode WorldMapView::tutorialNode() const {
    return TutorialNodes::WORLD_MAP;
}

void WorldMapView::load() {
    // The portal's sound plays as the campaign opens; the pointer leaving the portal under the map does not
    // fade it.
    hoverSounds().portal.shopOpen();
    view().memory->dispatchOutOfMemory(this);
    RsxGameAsset* asset = mapAsset();
    ensure(asset, "the static data lacks the asset \"world_map\"");
    asset->addUsage(this);
    // Tells dispose() that there is a usage, a callback and a sound to undo. A view closed before
    // load() has none of them.
    _requested = true;
    loader().requestAssetWithCallback(*asset, {this, &WorldMapView::build});
}

void WorldMapView::build() {
    _decor = mapAsset()->create<ClipTiledImage>("campaign_map_decor")->graphics();
    _decor->setName("campaign_map_decor");
    addChild(_decor);

    _controls = mapAsset()->create<WorldMapControlsGuiClip>("map_controls");
    _controls->close->signal_click.add(this, &PopupBase::close);
    _controls->arrow_next->signal_click.add(_mediator, &WorldMapViewMediator::action_navigateForward);
    _controls->arrow_prev->signal_click.add(_mediator, &WorldMapViewMediator::action_navigateBack);

    _questPanel = popupTheme().create<QuestPanel>("quest_panel");
    _questPanel->graphics()->setTouchable(false);

    // Set before the map can scroll, so that onScroll() reports a world only when it differs from
    // the opening one.
    _currentPage = _mediator->getMapIndex(_mediator->worldMap() ? _mediator->worldMap()->desc : nullptr);
    _progressBar = create_component_progressbar("campaign_progress_bar");
    // layOut() uses the decor, controls, quest panel and bar without checking them, so it comes
    // after all four are made, and the resize signal is connected only after that.
    layOut();
    screenData().resize.add(this, &WorldMapView::layOut);
}

void WorldMapView::layOut() {
    const FullScreenPopupParams screen = takeFullScreen();
    // The sea's tiles grow with the parts, so that its waves keep their size beside the coasts.
    _decor->setScale(partScale(screen));
    screen.cover(*_decor);
    _controls->place(screen);
    _questPanel->graphics()->setPosition(screen.uiLeft() + 16,
                                         screen.uiBottom() - 16 - _questPanel->graphics()->height());
    DisplayObject* bar = _progressBar->graphics();
    bar->setPosition(std::round((screen.baseWidth - bar->width()) / 2), std::round(screen.baseHeight / 2.0));
    startMap(screen);
}

void WorldMapView::startMap(const FullScreenPopupParams& screen) {
    // Another screen needs other parts, since they take their scale from its height.
    const bool revealed = _container && _container->parent();
    // Taken before the old container is removed. Putting the new one back at the same index keeps
    // it above the decor and below the controls and the quest panel.
    const int index = revealed ? getChildIndex(_container) : numChildren();
    if (_container) {
        _container->removeFromParent();
        _container->dispose();
        // The new container has its own opening load, so the map does not count as ready until
        // onLoadComplete() runs again.
        _isReady = false;
    }
    const double scale = partScale(screen);
    // The page step is the inverse of a part's width, so onScroll() can turn a position into a
    // page with one multiplication. Both values depend on the screen and are renewed with each
    // container.
    _halfWidth = screen.localAppWidth / 2.0;
    _pageStep = 1 / (PART_WIDTH * scale);
    _container =
        make<WorldMapViewScrollContainer>(*_mediator, scale, screen.localAppWidth, screen.localAppHeight);
    _container->setPosition(screen.left(), screen.top());
    addChildAt(_container, index);
    _container->start();
    _container->loadComplete().isReady(this, &WorldMapView::onLoadComplete);
    updateControls();
    // After a resize of a revealed map, the new container simply takes the old one's place and no
    // progress bar appears.
    if (revealed)
        return;
    // Until reveal() the container stays off the display list, and only the bar stands over the
    // decor.
    _container->removeFromParent();
    if (AssetProgressProvider* progress = _container->assetProgress())
        progress->signal_onProgress.add(this, &WorldMapView::onProgress);
    if (!_progressBar->graphics()->parent())
        addChild(_progressBar->graphics());
    // Called directly as well, because no signal need follow when there is no progress to track or
    // the load is already complete; the map is then revealed here.
    onProgress();
}

void WorldMapView::onProgress() {
    AssetProgressProvider* progress = _container ? _container->assetProgress() : nullptr;
    if (progress && !progress->completed()) {
        _progressBar->setValue(
            progress->progressTotal() > 0 ? progress->progressCurrent() / progress->progressTotal() : 0);
        return;
    }
    // The bar's parent marks the waiting state. Both onProgress() and onLoadComplete() may get
    // here first, and since reveal() removes the bar, the second one does nothing.
    if (_progressBar && _progressBar->graphics()->parent())
        reveal();
}

void WorldMapView::reveal() {
    _progressBar->graphics()->removeFromParent();
    // The order of adding is the drawing order: the map first, then the controls, then the quest
    // panel on top.
    addChild(_container);
    addChild(_controls->graphics());
    addChild(_questPanel->graphics());
    updateControls();
    updateQuest();
}

void WorldMapView::onLoadComplete() {
    if (_progressBar && _progressBar->graphics()->parent())
        reveal();
    // Only now: the opening position must not be taken for the player's own scrolling.
    _container->signal_scroll.add(this, &WorldMapView::onScroll);
    _isReady = true;
    _ready.setReady();
    // A map that becomes ready while off the stage stays silent here, and onActivate() triggers
    // the event once it is shown.
    if (stage())
        Tutorial::events().triggerEvent_worldMapShowed();
}

void WorldMapView::onActivate() {
    if (_isReady)
        Tutorial::events().triggerEvent_worldMapShowed();
}

void WorldMapView::onDeactivate() {
    Tutorial::events().triggerEqualDataCondition(TutorialEvents::WORLD_MAP_HIDE);
}

void WorldMapView::onScroll() {
    const auto& worlds = _mediator->listCollection();
    // The page is the part under the middle of the screen. With parts 1000 wide and a half width
    // of 400, position 599 gives trunc(0.999) = 0 and position 600 gives 1.
    const int page =
        static_cast<int>(std::trunc((_container->horizontalScrollPosition() + _halfWidth) * _pageStep));
    // Most steps stay within one world and end here. Pages outside the list are ignored too, so
    // pulling past the end of the row selects nothing.
    if (page == _currentPage || page < 0 || page >= worlds->length())
        return;
    _currentPage = page;
    _mediator->setCurrentWorld(*worlds->getItemAt(page));
    updateControls();
    updateQuest();
}

void WorldMapView::onWorldSelect(WorldMapListValueObject& world) {
    if (_container)
        _container->scrollToWorld(world);
}

void WorldMapView::updateControls() {
    if (!_controls)
        return;
    _controls->setTitle(_mediator->title());
    _controls->arrow_next->graphics()->setVisible(_mediator->nextWorld());
    _controls->arrow_prev->graphics()->setVisible(_mediator->prevWorld());
}

void WorldMapView::updateQuest() {
    if (!_questPanel)
        return;
    const QuestDescription* quest = _mediator->currentQuest();
    const MissionDescription* mission = quest ? WorldMapViewMediator::missionOf(*quest) : nullptr;
    // The panel shows only while the quest's mission lies in the current world, so it has to be
    // worked out again whenever the world or the quest changes.
    const bool shown = mission && _mediator->worldMap() && _mediator->worldMap()->desc->id == mission->world;
    if (quest)
        _questPanel->setData(*quest, GameModel::player());
    _questPanel->graphics()->setVisible(shown);
}

TutorialActionsHolder WorldMapView::registerTutorial(const TutorialTarget& target) {
    TutorialActionsHolder holder = TutorialActionsHolder::create(this);
    if (!_controls)
        return holder;
    holder.addCloseButton(_controls->close.get());
    const MissionDescription* mission = target.mission();
    WorldMapListValueObject* selected = _mediator->worldMap();
    // Leads the player one world at a time towards the target: for a mission in world 3 with world
    // 5 selected, the previous arrow stands in for the mission. In the mission's own world neither
    // arrow is registered. This relies on world ids rising along the row.
    if (mission && selected && mission->world < selected->desc->id)
        holder.addButton(TutorialNodes::MISSION, _controls->arrow_prev.get());
    else if (mission && selected && mission->world > selected->desc->id)
        holder.addButton(TutorialNodes::MISSION, _controls->arrow_next.get());
    return holder;
}

Texture* WorldMapView::backdrop() const {
    return backdropFrom(mapAsset(), "campaign_back_picture");
}

bool WorldMapView::hidesStage() const {
    // False until build() has made the decor, so the stage beneath keeps being drawn while the
    // asset loads.
    return _decor && drawsAsItIs(*this, *_decor);
}

void WorldMapView::dispose() {
    if (disposed())
        return;
    Tutorial::events().triggerEqualDataCondition(TutorialEvents::WORLD_MAP_HIDE);
    screenData().resize.removeAll(this);
    // The map goes before its art: stopping a scroll may still build the worlds that came in reach.
    if (_container)
        _container->dispose();
    if (_requested) {
        hoverSounds().portal.shopClosed();
        // Without this, an asset that arrives after closing would call build() on a disposed view.
        loader().cancelCallback({this, &WorldMapView::build});
        if (RsxGameAsset* asset = mapAsset()) {
            // Gives back the usage taken in load(); only then can the asset count as unused in the
            // next call.
            asset->dropUsage(this);
            AssetStorage::dropUnusedAssets({asset});
        }
    }
    ClipBasedPopup::dispose();
}

} // namespace velmora
