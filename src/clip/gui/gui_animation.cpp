/*
 * Runs a clip's timeline in frames and shows the result, either through an animation of its own or
 * by moving bound children. The enter-frame signal, connected in setNode, passes seconds to
 * GuiPlayback::advanceTime, which moves the clock, deals with the end of a play and the stop
 * frame, and then tells the timeline what to show. GuiAnimation hands the playback a
 * SkinnableAnimation, while ClipAnimatedContainer is itself the timeline that its playback drives.
 */
#include "clip/gui/gui_animation.h"

#include "base/numbers.h"
#include "controls/control.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

void follow(DisplayObject& view, const Node& node) {
    const Matrix& matrix = node.state.matrix;
    // A display object with its own rule comes first, even if it is also a Control. A Control gets
    // a new size rather than a scale: bounds 80 wide with a = 1.5 make it 120 wide.
    if (auto* positioned = as<IClipPositioned>(&view)) {
        positioned->updatePosition(node);
    } else if (as<Control>(&view)) {
        view.setPosition(matrix.tx, matrix.ty);
        view.setSize(node.clip->bounds.width * matrix.a, node.clip->bounds.height * matrix.d);
    } else {
        ClipDisplayNode::applyState(view, node.state);
    }
}

} // namespace

void GuiPlayback::start(bool looping, bool hide) {
    _stopFrame.reset();
    _isPlaying = true;
    _isLooping = looping;
    _hideWhenCompleted = hide;
}

void GuiPlayback::playOnce() {
    _currentTime = 0;
    start(false, false);
}

void GuiPlayback::playOnceAndHide() {
    _currentTime = 0;
    start(false, true);
}

void GuiPlayback::stopOnFrame(int frame) {
    playLoop();
    if (frame >= 0)
        _stopFrame = frame;
}

void GuiPlayback::gotoTime(double time, bool playing) {
    _currentTime = time;
    _isPlaying = playing;
    if (_timeline)
        _timeline->setFrame(currentFrame());
}

int GuiPlayback::currentFrame() const {
    return toInt32(_currentTime);
}

void GuiPlayback::setCurrentFrame(int frame) {
    // Only the clock moves here; the picture follows at the next advance. An empty timeline would
    // make the remainder divide by zero.
    _currentTime = length() > 0 ? frame % length() : frame;
}

void GuiPlayback::advanceTime(double seconds) {
    const int frames = length();
    if (!_isPlaying || frames == 0)
        return;
    // Looping does not wrap the time, so the end is measured from the present cycle: at 23 of 10
    // frames the cycle starts at 20 and ends at 30.
    const double cycleStart = std::floor(_currentTime / frames) * frames;
    const bool forwards = _playbackSpeed > 0;
    _currentTime += _playbackSpeed * seconds * Animation::playbackFps;

    if (!_isLooping && forwards && _currentTime >= cycleStart + frames) {
        _timeline->advanceTimeTo(frames - 1);
        // Completing may dispose the animation or start a new play, so the last frame is drawn
        // before it and nothing after it.
        complete(frames - 1);
        return;
    }
    if (!_isLooping && !forwards && _currentTime < cycleStart)
        complete(0);
    // Forwards this stops at or past the frame, backwards below it. With 10 frames and stop frame
    // 5, a step from 23 to 25.4 stops, and the time becomes 5.
    if (_stopFrame && forwards == (_currentTime >= cycleStart + *_stopFrame)) {
        _currentTime = *_stopFrame;
        _isPlaying = false;
    }
    if (forwards)
        _timeline->advanceTimeTo(_currentTime);
    else
        _timeline->setFrame(currentFrame());
}

void GuiPlayback::complete(int frame) {
    // Settled before the handlers run, so that one of them can start a new play.
    _currentTime = frame;
    _isPlaying = false;
    onCompleted();
    signal_completed.dispatch();
}

void GuiAnimation::setNode(const Node& node) {
    // Bound again, it replaces the picture that it had.
    GuiAnimation::dispose();
    _animation = make<SkinnableAnimation>(node.clip);
    _animation->state() = node.state;
    _animation->advanceTime(0);
    setAnimation(_animation);
    graphics()->signal_enterFrame.add(this, &GuiAnimation::advanceTime);
    if (_selfDispose)
        graphics()->signal_disposed.add(this, &GuiAnimation::onGraphicsDisposed);
}

void GuiAnimation::setClip(const Clip* clip) {
    _animation->setClip(clip);
}

void GuiAnimation::setNativeSkinPart(DisplayObject* object, const std::string& markerName) {
    _animation->setNativeContentPart(object, markerName);
    _animation->advanceTime(0);
}

void GuiAnimation::onCompleted() {
    if (hideWhenCompleted())
        hide();
    if (_disposeWhenCompleted)
        dispose();
}

void GuiAnimation::onGraphicsDisposed() {
    dispose();
}

void GuiAnimation::dispose() {
    if (!_animation)
        return;
    // Disconnected before the animation is disposed, so that its disposal cannot call back into
    // this method.
    graphics()->signal_disposed.removeAll(this);
    graphics()->signal_enterFrame.removeAll(this);
    _animation->dispose();
}

void ClipAnimatedContainer::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    _clip = node.clip;
    _layers.clear();
    // Mapped now, since code may later move a child elsewhere or rename it.
    if (const Container* first = _clip->container())
        for (const Node* child : first->nodes)
            viewOf(*child);
    setDoPlayWithEnterFrame(true);
}

DisplayObject* ClipAnimatedContainer::viewOf(const Node& node) {
    if (node.layer >= _layers.size())
        _layers.resize(node.layer + 1);
    Ref<DisplayObject>& view = _layers[node.layer];
    // The binder adds the children before it calls setNode, so they can be found by name here. A
    // miss is not remembered and is looked up again.
    if (!view)
        view = container()->getChildByName(node.instanceName());
    return view;
}

void ClipAnimatedContainer::setFrame(int frame) {
    if (length() == 0)
        return;
    const Container* entry = _clip->timeLine[ClipDisplayNode::timelineIndex(frame, length())].container;
    if (!entry)
        return;
    std::vector<DisplayObject*> shown;
    for (const Node* node : entry->nodes) {
        if (DisplayObject* view = viewOf(*node)) {
            follow(*view, *node);
            shown.push_back(view);
        }
    }
    // Compared by object and not by layer, since an object that serves two layers must stay
    // visible while either is in the entry.
    if (_toggleVisibility)
        for (DisplayObject* view : _layers)
            if (view)
                view->setVisible(std::find(shown.begin(), shown.end(), view) != shown.end());
}

void ClipAnimatedContainer::advanceTimeTo(double time) {
    setFrame(toInt32(time));
}

void ClipAnimatedContainer::setDoPlayWithEnterFrame(bool play) {
    graphics()->signal_enterFrame.sign(play, this, &ClipAnimatedContainer::onEnterFrame);
}

void ClipAnimatedContainer::forseTimeSync(double seconds) {
    playback.advanceTime(seconds);
    _forcedTime += seconds;
}

void ClipAnimatedContainer::onEnterFrame(double seconds) {
    // After forseTimeSync(0.5), three frames of 0.2 seconds play 0, 0 and 0.1.
    const double alreadyPlayed = std::min(seconds, _forcedTime);
    _forcedTime -= alreadyPlayed;
    playback.advanceTime(seconds - alreadyPlayed);
}

} // namespace velmora
