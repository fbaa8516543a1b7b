/*
 * Runs the window of an adventure's map: a scrolling map with sectors, an interface above it, a
 * mentor that points at the action to do next, and comics laid over everything. The constructor
 * sorts the actions into sector models; once the assets are loaded, onAssetLoaded() builds the
 * display in a fixed order, connects the signals and plays the unseen comics. After that, changes
 * of actions choose the mentor's action anew and scroll the map to it, a one-second timer
 * refreshes the countdown, and a phase start may close the window. dispose() disconnects the model
 * and the timer and releases the parts.
 */
#include "features/adventures/ui/map_popup.h"

#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/strings.h"
#include "features/adventures/model/adventure_utils.h"
#include "features/adventures/model/adventure_view_manager.h"
#include "features/adventures/model/adventures_manager.h"
#include "features/adventures/ui/adventure_clips.h"
#include "features/adventures/ui/comics.h"
#include "features/adventures/ui/map_sectors.h"
#include "features/adventures/ui/mentor.h"
#include "game/core/game_core.h"
#include "game/offers/offer_manager.h"
#include "game/player/game_model.h"
#include "game/requirements/requirements.h"
#include "game/ui/game_view.h"
#include "game/ui/images/clip_images.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/popups/popup_executor.h"
#include "game/ui/resources/reward_animations.h"
#include "game/ui/view_services.h"
#include "game/ui/widgets/stop_scroll_container.h"

#include <algorithm>

namespace velmora {

namespace {

/// What an adventure may draw to carry its map on, left and right, where a wide screen shows past it.
constexpr std::array<const char*, 2> WINGS = {"adventure_map_wing_left", "adventure_map_wing_right"};

// Decides both whether the mentor is told that something waits to be farmed and which action
// calcActionToShow() prefers.
bool readyOnSector(const AdventureAction& action) {
    static const AdventureActionPlacementFilter onSector =
        AdventureActionPlacementFilter().addPlacement(AdventureActionPlacement::SECTOR);
    static const AdventureActionStateFilter ready =
        AdventureActionStateFilter().addState(AdventureActionState::READY_TO_FARM);
    return onSector.isCompatible(action) && ready.isCompatible(action);
}

} // namespace

AdventureMapPopup::AdventureMapPopup(AdventureId id) : AdventureWindow(&adventures().model->get(id)) {
    _showPreloader = true;
    for (const Ref<AdventureAction>& action : _model->actions()) {
        // The lookup inserts an empty entry for a sector met for the first time. Sectors without
        // actions get no model, which buildSectors() allows for.
        Ref<AdventureSectorModel>& sector = _sectorModels[action->desc->sector];
        if (!sector)
            sector = make<AdventureSectorModel>();
        sector->addAction(*action);
    }
}

NavigateExecutor AdventureMapPopup::getExecutor() {
    return popupExecutorOf<AdventureMapPopup, AdventureId>("its adventure");
}

Ref<ResourcePanelValueObjectGroup> AdventureMapPopup::resourcePanelList() {
    auto group = make<ResourcePanelValueObjectGroup>(GameModel::player());
    for (const InventoryItemDescription* currency : _model->desc->getCurrency())
        group->require_item(currency, true);
    return group;
}

// The order matters: the mentor needs the interface's message panel, and the sectors need the
// mentor. So the mentor receives `_sectors` while it is still empty, and buildSectors() fills it
// afterwards. The interface is added after the map in order to lie above it.
void AdventureMapPopup::onAssetLoaded() {
    takeFullScreen();
    buildMap();
    buildInterface();
    _mentor = make<AdventureMentor>(*_interface->message_panel, _sectors, stashParams());
    _mentor->addActionController(AdventureActionType::BOSS,
                                 make<AdventureMentorActionBossController>(_label));
    _mentor->addActionController(AdventureActionType::QUEST,
                                 make<AdventureMentorActionQuestController>(_label));
    _mentor->addActionController(AdventureActionType::SHOP,
                                 make<AdventureMentorActionShopController>(_label));
    addChild(_interface->graphics());
    buildSectors();
    // Validated before setActionToMentor() scrolls below, because scrollTo() clamps to the
    // scroller's maximum, which has to be up to date by then.
    _scroller->validate();
    _rewardAnimations = make<RewardAnimations>();

    _model->actionStateChange.add(this, &AdventureMapPopup::onActionStateChange);
    // An action's change reaches the window before its field sorts it anew: pick again once it has.
    for (const auto& [id, sector] : _sectorModels)
        sector->update.add(this, [this] { setActionToMentor(); });
    setActionToMentor();
    GameTimer::instance().oneSecTimer.add(this, &AdventureMapPopup::onTime);
    closeWhenTheRunEnds();
    _model->phaseStart.add(this, [this](const AdventurePhaseDesc& phase) { onPhaseStart(&phase); });
    // Null means that no phase has just started: the current phase and its countdown are set, but
    // the window is not closed.
    onPhaseStart(nullptr);
    // Comes last, so that the comics are added above the map and the interface.
    comicsAtOpening();
}

void AdventureMapPopup::buildMap() {
    _decor = asset()->create<ClipTiledImage>("adventure_map_decor");
    _decor->graphics()->setTouchable(false);
    _decor->graphics()->setName("adventure_map_decor");
    addChild(_decor->graphics());
    // The wings are drawn as a pair or not at all; placeWings() relies on this when it checks just
    // the first one.
    if (std::ranges::all_of(WINGS, [this](const char* wing) { return asset()->getClip(wing); }))
        for (std::size_t side = 0; side < WINGS.size(); ++side) {
            _wings[side] = asset()->create<ClipSprite>(WINGS[side])->graphics();
            _wings[side]->setTouchable(false);
            _wings[side]->setName(WINGS[side]);
            addChild(_wings[side]);
        }

    _map = asset()->create<AdventureMapClip>("map_clip");
    if (_map->placer_zombie)
        view().graphicsLinker->link("placer_zombie", _map->placer_zombie->container());
    _scroller = make<StopScrollContainer>();
    _scroller->setScrollPolicy(ScrollPolicy::On, ScrollPolicy::Off);
    _scroller->viewPort().addChild(_map->graphics());
    addChild(_scroller);
    placeMap();
}

bool AdventureMapPopup::hidesStage() const {
    return _decor && drawsAsItIs(*this, *_decor->image());
}

// Fits the map to the screen's height and lets its width scroll. A 1000 high background on an 800
// high screen gives the scale 0.8. If the scaled map is 1200 wide on a 1500 wide screen, x becomes
// 150; a wider map starts at 0. It runs at building and again after a resize, so it sets absolute
// values.
void AdventureMapPopup::placeMap() {
    const FullScreenPopupParams screen;
    // At the stage's own scale, not the window's, which shrinks to clear a notch.
    _decor->graphics()->setScale(screen.scale);
    screen.cover(*_decor->graphics());
    _scroller->setSize(screen.localAppWidth, screen.localAppHeight);
    _scroller->setPosition(screen.left(), screen.top());
    DisplayObject* map = _map->graphics();
    map->setScale(screen.localAppHeight / _map->bg->graphics()->height());
    // A map narrower than the screen stands in its middle.
    map->setX(std::max(0.0, (screen.localAppWidth - map->width()) / 2));
    // The map's x counts from the scroller's edge, while the wings are children of the window,
    // hence the added screen.left().
    placeWings(screen.left() + map->x(), map->scaleX());
}

void AdventureMapPopup::placeWings(double left, double scale) {
    if (!_wings[0])
        return;
    const double right = left + _map->graphics()->width();
    for (const Ref<DisplayObject>& wing : _wings) {
        // Scaled before the left wing's width is read below, as its position depends on the scaled
        // width. With the map's left edge at 150, its width 1200 and a wing 200 wide, the wings
        // stand at -50 and 1350.
        wing->setScale(scale);
        wing->setY(_scroller->y());
    }
    _wings[0]->setX(left - _wings[0]->width());
    _wings[1]->setX(right);
}

void AdventureMapPopup::onScreenResize() {
    AdventureWindow::onScreenResize();
    // A resize may come before the assets have loaded, when there is nothing to place.
    if (!_map)
        return;
    // The spot of the map in the middle of the view stays there.
    const double middle =
        (_scroller->horizontalScrollPosition() + _scroller->width() / 2) / _map->graphics()->scaleX();
    placeMap();
    _interface->place();
    if (_splash)
        _splash->place();
    _scroller->validate();
    // Example: a view 1000 wide, scrolled to 600 at scale 2, has the map's spot 550 in its middle.
    // At scale 1 and width 800 the wanted scroll is 550 - 400 = 150.
    scrollTo(middle);
}

void AdventureMapPopup::buildInterface() {
    _interface = asset()->create<AdventureMapInterfaceClip>("dialog_adventure_map");
    _interface->place();
    if (_interface->placer_spider)
        view().graphicsLinker->link("placer_spider", _interface->placer_spider->container());
    wireControls();
}

void AdventureMapPopup::wireControls() {
    AdventureMapInterfaceClip& ui = *_interface;
    ui.top->button_close->signal_click.add(this, &AdventureMapPopup::close);
    if (ui.top->tf_title)
        ui.top->tf_title->setText(text("_MAP_TITLE"));
    ui.button_desc->initialize(text("_MAP_STORY_BUTTON"), {this, &AdventureMapPopup::showDesc});
    ui.button_rules->initialize(text("_MAP_RULES_BUTTON"), {this, &AdventureMapPopup::onRules});
    ui.button_rules->graphics()->setVisible(true);
    if (ui.button_shop) {
        ui.button_shop->initialize(text("_MAP_SHOP_BUTTON"), {this, &AdventureMapPopup::onShop});
        ui.button_shop->graphics()->setVisible(!_model->desc->shop.empty());
    }
    if (ui.button_top) {
        ui.button_top->initialize(text("_MAP_RAITING_BUTTON"), {this, &AdventureMapPopup::onRating});
        // Hidden at first; buildSectors() shows it as soon as one sector has a completed action or
        // one ready to farm.
        ui.button_top->graphics()->setVisible(false);
        updateRatingGlow();
    }
    if (ui.button_event)
        ui.button_event->initialize(text("_MAP_EVENTS_BUTTON"), {this, &AdventureMapPopup::onEvent});
    ui.timer->setLabel("ADVENTURE_MAP_TIMER");
}

void AdventureMapPopup::buildSectors() {
    for (size_t i = 0; i < _map->sector.size(); ++i) {
        // Sector numbers start at 1 and the clip's list at 0, so the first clip is sector 1.
        const int id = static_cast<int>(i) + 1;
        const auto sector = make<AdventureSector>(_map->sector[i], *_mentor);
        _sectors[id] = sector;
        const auto model = _sectorModels.find(id);
        // A sector without actions stays in `_sectors` but gets no model.
        if (model == _sectorModels.end())
            continue;
        model->second->prepare();
        sector->setModel(model->second);
        if (_interface->button_top &&
            (!model->second->getCompleteActions().empty() || !model->second->getReadyToFarm().empty()))
            _interface->button_top->graphics()->setVisible(true);
    }
}

bool AdventureMapPopup::requirementsMet() const {
    return core().requirements->isMet(*_model->desc->requirements);
}

// Plays the adventure's own story on the first opening, followed by the story of each running
// phase not yet shown. If phase 1 was seen and phase 2 was not, only phase 2's slides are queued;
// if nothing is new, no splash is opened.
void AdventureMapPopup::comicsAtOpening() {
    const AdventureDesc& desc = *_model->desc;
    // Returns before anything is marked as shown, so the story still plays once the requirements
    // are met. `_ready` stays false as well, and onSplashClosed() closes the window after these
    // slides.
    if (!requirementsMet())
        return showSlides(desc.getComicsSlides(AdventureComicsId::UNAVAILABLE));
    AdventureViewManager& shown = *view().events->adventure;
    ComicsSlides slides;
    bool fresh = shown.getPhaseShownTime(std::nullopt, desc.id) <= 0;
    if (fresh)
        slides = desc.getComicsSlides(AdventureComicsId::ADVENTURE);
    const std::vector<const AdventurePhaseDesc*> running = adventures().utils->getActivePhases(*_model);
    for (const AdventurePhaseDesc* phase : running) {
        if (shown.getPhaseShownTime(phase->id, desc.id) > 0)
            continue;
        fresh = true;
        for (const ComicsSlideData* slide : desc.getComicsSlides(std::to_string(phase->id)))
            slides.push_back(slide);
    }
    if (fresh)
        showSlides(std::move(slides));
    // Marked at opening, so that a story left halfway does not come back.
    for (const AdventurePhaseDesc* phase : running)
        shown.setPhaseShown(phase->id, desc.id);
    shown.setPhaseShown(std::nullopt, desc.id);
    _ready = true;
}

// Replays the story on request: it takes the slides of the adventure and of all its running
// phases, whether seen or not, and leaves the marks alone.
void AdventureMapPopup::showDesc() {
    const AdventureDesc& desc = *_model->desc;
    ComicsSlides slides = desc.getComicsSlides(AdventureComicsId::ADVENTURE);
    for (const AdventurePhaseDesc* phase : adventures().utils->getActivePhases(*_model))
        for (const ComicsSlideData* slide : desc.getComicsSlides(std::to_string(phase->id)))
            slides.push_back(slide);
    showSlides(std::move(slides));
}

void AdventureMapPopup::showSlides(ComicsSlides slides) {
    // The splash is built on first use and kept; closing it only takes it off the display, and the
    // next run adds it again.
    if (!_splash) {
        _splash =
            make<AdventureSplashScreen>(asset()->create<AdventureSplashScreenClip>("adventure_desc_clip"));
        _splash->close.add(this, &AdventureMapPopup::onSplashClosed);
        _splash->graphics()->setName("adventure_splash");
    }
    // Added before the run starts, because an empty run dispatches `close` inside showSlides() and
    // onSplashClosed() removes the splash. In the other order an empty splash would be left
    // covering the map.
    addChild(_splash->graphics());
    _splash->showSlides(std::move(slides));
}

void AdventureMapPopup::onSplashClosed() {
    _splash->graphics()->removeFromParent();
    // With unmet requirements there is no map to return to, so the end of the comics ends the
    // window too.
    if (!requirementsMet())
        close();
}

void AdventureMapPopup::onEvent() {
    for (const AdventurePhaseDesc* phase : adventures().utils->getActivePhases(*_model))
        if (phase->specialQuestEventID != -1)
            view().navigator->navigateTo("special_quest", stashClick("event"), phase->specialQuestEventID);
}

void AdventureMapPopup::onShop() {
    view().navigator->navigateTo(AdventureWindowKeys::SHOP, stashClick("shop"), _model->id());
}

void AdventureMapPopup::onRating() {
    view().navigator->navigateTo(AdventureWindowKeys::RATING, stashClick("rating"), _model);
}

void AdventureMapPopup::onRules() {
    view().navigator->navigateTo(
        AdventureWindowKeys::RULES, stashClick("rules"),
        std::vector<std::string>{_model->desc->asset, concat("ADVENTURE_", _label, "_UI_RULES_TEXT")});
}

// Runs at wiring and on each activation once the window is ready, so the glow follows rewards that
// appear or go while another window is in front.
void AdventureMapPopup::updateRatingGlow() {
    if (_interface && _interface->button_top)
        _interface->button_top->setGlow(!adventures().utils->isModelHaveRattingReward(*_model).empty());
}

// Activation may come before the window is built; `_ready` is set at the end of comicsAtOpening(),
// when the mentor and the interface exist.
void AdventureMapPopup::onActivate() {
    if (!_ready)
        return;
    if (_mentor->needToChange())
        setActionToMentor();
    if (_adventureEasterEggsController)
        _adventureEasterEggsController->reset();
    updateRatingGlow();
}

void AdventureMapPopup::onActionStateChange(AdventureAction&) {
    const auto& actions = _model->actions();
    // Looks at all actions of the model, not just at the changed one, since another may still wait
    // to be farmed.
    _mentor->setNeedToFarm(std::any_of(actions.begin(), actions.end(),
                                       [](const auto& action) { return readyOnSector(*action); }));
    setActionToMentor();
}

// False for a sector that the map clip does not have, so the mentor is not sent to an action
// without a button on the map.
bool AdventureMapPopup::hasButton(const AdventureAction& action) const {
    const auto sector = _sectors.find(action.desc->sector);
    return sector != _sectors.end() && sector->second->getButtonByAction(action);
}

// Rewards ready to farm come first, in the model's order. Without one, the active actions are
// searched from the highest sector number down: with active actions in sectors 2 and 5, the one in
// 5 wins. Actions without a button are passed over, and null means that nothing is left to show.
AdventureAction* AdventureMapPopup::calcActionToShow() const {
    for (const Ref<AdventureAction>& action : _model->actions())
        if (readyOnSector(*action) && hasButton(*action))
            return action.get();
    for (auto sector = _sectorModels.rbegin(); sector != _sectorModels.rend(); ++sector)
        for (AdventureAction* action : sector->second->getActiveActions())
            if (hasButton(*action))
                return action;
    return nullptr;
}

void AdventureMapPopup::setActionToMentor() {
    AdventureAction* action = calcActionToShow();
    _mentor->setAction(action);
    scrollToAction(action);
}

// With no action, or one whose sector is not on the map, the view goes to the middle of the
// background.
void AdventureMapPopup::scrollToAction(const AdventureAction* action) {
    const auto sector = action ? _sectors.find(action->desc->sector) : _sectors.end();
    const Rect box =
        sector != _sectors.end() ? sector->second->graphics()->bounds() : _map->bg->graphics()->bounds();
    scrollTo(box.x + box.width / 2);
}

// Takes a spot in the map's own units and brings it to the middle of the view. For 1000 at scale
// 0.8 in a view 600 wide, the scroll is 800 - 300 = 500. Near the map's ends the clamp stops it at
// the edge. The inner max keeps the upper bound from falling below 0, which std::clamp requires.
void AdventureMapPopup::scrollTo(double mapX) {
    const double wanted = _map->graphics()->scaleX() * mapX - _scroller->width() / 2;
    _scroller->setHorizontalScrollPosition(
        std::clamp(wanted, 0.0, std::max(0.0, _scroller->maxHorizontalScrollPosition())));
}

void AdventureMapPopup::onTime() {
    if (_currentPhase)
        _interface->timer->setText(TimeFormatter::getTimerStringConstrainedShort(
            adventures().utils->getPhaseTimeLeft(_currentPhase->id, _model->id())));
}

// Looks up the current phase instead of taking the started one, so the countdown follows what the
// adventure now runs. With no current phase the timer's text stays as it was. The window closes
// only when a phase start leads to a current phase of an inactive type.
void AdventureMapPopup::onPhaseStart(const AdventurePhaseDesc* started) {
    _currentPhase = adventures().utils->getCurrentPhase(_model->id());
    if (!_currentPhase)
        return;
    onTime();
    if (started && !AdventurePhaseType::isActiveType(_currentPhase->type))
        close();
}

// May run before the assets have loaded, so the parts built later are checked first. The sector
// models come from the constructor and are disposed in either case.
void AdventureMapPopup::dispose() {
    GameTimer::instance().oneSecTimer.removeAll(this);
    _model->actionStateChange.removeAll(this);
    _model->phaseStart.removeAll(this);
    if (_mentor)
        _mentor->dispose();
    for (auto& [id, sector] : _sectorModels)
        sector->dispose();
    for (auto& [id, sector] : _sectors)
        sector->dispose();
    if (_splash)
        _splash->dispose();
    // The map stands for the whole display here: without it no placers have been linked.
    if (_map) {
        view().graphicsLinker->unlink("placer_spider");
        view().graphicsLinker->unlink("placer_zombie");
    }
    AdventureWindow::dispose();
}

} // namespace velmora
