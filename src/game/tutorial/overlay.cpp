#include "game/tutorial/overlay.h"

#include "base/scheduler.h"
#include "display/events.h"
#include "display/stage.h"
#include "features/battles/model/mode_threads.h"
#include "game/assets/asset_storage.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/config/player_settings.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/stash.h"
#include "game/tutorial/bridge.h"
#include "game/tutorial/darkness.h"
#include "game/tutorial/messages.h"
#include "game/tutorial/task.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/screen_data.h"
#include "game/ui/widgets/clip_button.h"

namespace velmora {

namespace {

constexpr Color BLACK = 0x000000;

Rect stageRect() {
    const Stage* stage = Stage::current();
    return stage ? Rect{0, 0, double(stage->stageWidth()), double(stage->stageHeight())} : Rect{};
}

/// The clear circle round a button: its own, or the circle inside its bounds with some room.
struct Circle {
    Point center;
    double radius;
};

Circle circleOf(ITutorialButton& button, const DisplayObject& space) {
    // An own circle is placed from the button's origin: its bounds also hold whatever points at it.
    if (const auto* own = dynamic_cast<const ITutorialButtonBoundsProvider*>(&button))
        return {button.graphics()->matrixTo(&space).transform(
                    {own->tutorialButtonOffsetX(), own->tutorialButtonOffsetY()}),
                own->tutorialButtonRadius()};
    // A button's glow and its skin's shadow are not the button: the circle keeps to its body.
    auto* clipButton = dynamic_cast<ClipButton*>(&button);
    const Rect bounds = clipButton ? clipButton->bodyBounds(space) : button.graphics()->getBounds(&space);
    return {{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2},
            std::min(bounds.width, bounds.height) / 2 + TutorialLockOverlay::CIRCLE_MARGIN};
}

/// A switch that shows one face when on and the other when off.
class TutorialSoundToggle : public ClipToggleButton {
public:
    Child<ClipSprite> toggle_on{this, "toggle_on"};
    Child<ClipSprite> toggle_off{this, "toggle_off"};

protected:
    void updateViewState() override {
        toggle_on->graphics()->setVisible(isSelected());
        toggle_off->graphics()->setVisible(!isSelected());
    }
};

/// The tutorial's stand-in for the battle's controls: a sound switch at the top right.
class BattleGuiTopRightGlow : public GuiClipNestedContainer {
public:
    Child<TutorialSoundToggle> button_sound{this, "button_sound"};
};

} // namespace

TutorialLockOverlay::TutorialLockOverlay()
    : _darkness(make<TutorialDarknessFragmentCircle>(NaN, NaN, BLACK)) {
    _darkness->setAlpha(DARKNESS_ALPHA);
    _darkness->setTouchable(false);
    signal_enterFrame.add(this, [this](double) { onFrame(); });
    signal_touch.add(this, &TutorialLockOverlay::onTouch);
    signal_addedToStage.add(this, [this] { parent()->addChildAt(_darkness, parent()->getChildIndex(this)); });
    refresh();
}

Rect TutorialLockOverlay::localBounds() const {
    return inputIsBlocked() ? stageRect() : Rect{};
}

void TutorialLockOverlay::setTargets(const std::vector<WeakRef<ITutorialButton>>& buttons) {
    _targets.clear();
    for (const WeakRef<ITutorialButton>& button : buttons)
        if (button && button->graphics())
            _targets.push_back(button);
    _lastRects = targetRects();
    refresh();
    targetUpdated.dispatch();
}

void TutorialLockOverlay::lockAll() {
    _lockAll = true;
    refresh();
}

void TutorialLockOverlay::unlockAll() {
    _lockAll = false;
    refresh();
}

std::vector<Rect> TutorialLockOverlay::targetRects() const {
    std::vector<Rect> rects;
    for (const WeakRef<ITutorialButton>& button : _targets)
        if (button && button->graphics() && button->graphics()->stage())
            rects.push_back(button->graphics()->getBounds(parent()));
    return rects;
}

std::optional<Rect> TutorialLockOverlay::getTargetBounds() const {
    const std::vector<Rect> rects = targetRects();
    return rects.empty() ? std::nullopt : std::optional(rects.front());
}

// Buttons move with their windows and lists, and the circle follows them.
void TutorialLockOverlay::onFrame() {
    if (std::vector<Rect> rects = targetRects(); rects != _lastRects) {
        _lastRects = std::move(rects);
        refresh();
        targetUpdated.dispatch();
    } else if (stageRect() != _covered) {
        // The window was resized under a button that kept its place: the darkness still covers it all.
        refresh();
    }
}

// A touch that no allowed button took. While a message waits for its OK, it is the OK, which the message
// layer hears of instead.
void TutorialLockOverlay::onTouch(TouchEvent& touch) {
    if (!_lockAll && touch.getTouch(this, TouchPhase::Ended))
        Tutorial::events().triggerEvent_tutorialMissClick();
}

void TutorialLockOverlay::refresh() {
    const Rect screen = stageRect();
    _darkness->setVisible(inputIsBlocked());
    _darkness->setSize(screen.width, screen.height);
    _covered = screen;
    ITutorialButton* first = nullptr;
    for (const WeakRef<ITutorialButton>& button : _targets)
        if (button && button->graphics() && button->graphics()->stage() && (first = button))
            break;
    // While a message waits for its OK no button reacts, so none is lit: the next step's stays dark.
    if (!first || _lockAll)
        return _darkness->setCircle(0, 0, 0);
    const Circle circle = circleOf(*first, *this);
    _darkness->setCircle(circle.center.x, circle.center.y, circle.radius, CIRCLE_MARGIN);
}

// Touches that an allowed button takes pass below; the lock takes every other. A touch within a button's
// bounds that the button does not take (it is disabled, or the point lies beside its hit zone) would fall
// to whatever is behind it.
DisplayObject* TutorialLockOverlay::hitTestContent(Point point) {
    if (!inputIsBlocked())
        return nullptr;
    if (!_lockAll)
        for (const WeakRef<ITutorialButton>& button : _targets)
            if (button && button->graphics() && button->graphics()->stage() &&
                takesTouch(*button->graphics(), point))
                return nullptr;
    return this;
}

bool TutorialLockOverlay::takesTouch(DisplayObject& button, Point point) const {
    const Matrix toLock = button.matrixTo(this);
    return toLock.determinant() != 0 && button.hitTest(toLock.inverted().transform(point));
}

void TutorialOverlay::initialize(Sprite* container, Sprite* pointers) {
    _container = container;
    _locker = make<TutorialLockOverlay>();
    container->addChild(_locker);
    _messages = make<TutorialMessageLayer>(*_locker, pointers);
    onStageResize();
    screenData().resize.add(this, &TutorialOverlay::onStageResize);
    Scheduler::instance().signal_frame.add(this, &TutorialOverlay::showMessageUnlessAside);
    makeSoundButton();
    if (const std::optional<TutorialMessageEntry> deferred = std::exchange(_deferred, std::nullopt))
        showMessage(*deferred);
}

void TutorialOverlay::onStageResize() {
    const Rect screen = stageRect();
    _messages->setSize(screen.width, screen.height);
}

void TutorialOverlay::setActiveButtons(const std::vector<WeakRef<ITutorialButton>>& buttons) {
    if (_locker)
        _locker->setTargets(buttons);
}

void TutorialOverlay::standAside(bool aside) {
    _asideForTheNavigator = aside;
    showMessageUnlessAside();
}

void TutorialOverlay::showMessageUnlessAside() {
    const TutorialTask* task = _currentTask.get();
    const DisplayObject* shownOver = _shownOver.get();
    const bool covered =
        task && task->isQuietUnderOtherWindows() && shownOver && GamePopupManager::getTopPopup() != shownOver;
    // A message with OK is what the window waits for; one without would only cover the window's own button.
    if (_messages)
        _messages->setVisible(!(_asideForTheNavigator || covered) ||
                              (task && task->message && task->message->needButton));
}

void TutorialOverlay::lockAll() {
    if (_locker)
        _locker->lockAll();
}

void TutorialOverlay::unlockAll() {
    if (_locker)
        _locker->unlockAll();
}

void TutorialOverlay::showMessageFromTask(TutorialTask& task) {
    if (TutorialTask* current = _currentTask.get())
        current->signal_onHideMessage.remove(this, &TutorialOverlay::onHideMessage);
    _currentTask = &task;
    _shownOver = GamePopupManager::getTopPopup();
    task.signal_onHideMessage.add(this, &TutorialOverlay::onHideMessage);
    if (_locker)
        showMessage(*task.message);
    else
        _deferred = task.message;
}

void TutorialOverlay::showMessage(const TutorialMessageEntry& message) {
    Sprite* container = _container.get();
    if (!container)
        return;
    container->addChild(_messages);
    _messages->applyMessage(message);
    message.needButton ? lockAll() : unlockAll();
}

void TutorialOverlay::onHideMessage(TutorialTask& task) {
    if (_currentTask != &task)
        return;
    _currentTask = nullptr;
    _deferred.reset();
    if (!_locker)
        return;
    unlockAll();
    if (_messages->parent())
        _messages->parent()->removeChild(_messages);
}

void TutorialOverlay::makeSoundButton() {
    RsxGameAsset* asset = AssetStorage::rsx().getByKey("dialog_tutorial");
    if (!asset || !asset->getClip("gui_top_right_glow"))
        return;
    _soundGroup = make<Sprite>();
    const Ref<BattleGuiTopRightGlow> clip = asset->create<BattleGuiTopRightGlow>("gui_top_right_glow");
    _soundGroup->addChild(clip->graphics());
    _soundButton = clip->button_sound;
    PlayerSettingsData& settings = *GameModel::player().settings;
    _soundButton->setIsSelectedSilently(settings.playSounds->getValue());
    settings.playSounds->onChanged.add(this, [this](bool on) { _soundButton->setIsSelectedSilently(on); });
    _soundButton->signal_click.add(this, &TutorialOverlay::onSoundPressed);
}

void TutorialOverlay::onSoundPressed() {
    PlayerSettingsData& settings = *GameModel::player().settings;
    const bool on = !settings.playSounds->getValue();
    settings.playSounds->setValue(on);
    settings.playMusic->setValue(on);
    Stash::sendClientStat("button.click",
                          Json::object({{"buttonName", on ? "soundButton_on" : "soundButton_off"}}));
}

void TutorialOverlay::setupSoundButton() {
    Sprite* container = _container.get();
    if (!_soundGroup || !container)
        return;
    const bool wanted = Tutorial::flags().hideBattlePauseButton() &&
                        dynamic_cast<TutorialMissionBattleThread*>(Tutorial::bridge().battleThread()) &&
                        Tutorial::bridge().battleIsInteractive();
    if (!wanted)
        return removeSoundButton();
    // Over the battle's own switch, which the battle's corner keeps as far from the edges.
    constexpr double FROM_TOP = 10, FROM_RIGHT = 12;
    const UiScreenArea& area = screenData().uiArea();
    _soundGroup->setX(area.left + area.width - FROM_RIGHT - _soundGroup->width());
    _soundGroup->setY(area.top + FROM_TOP);
    // Just above the lock, which swallows every touch below it, and under the messages.
    container->addChildAt(_soundGroup, container->getChildIndex(_locker) + 1);
}

void TutorialOverlay::removeSoundButton() {
    if (_soundGroup && _soundGroup->parent())
        _soundGroup->parent()->removeChild(_soundGroup);
}

} // namespace velmora
