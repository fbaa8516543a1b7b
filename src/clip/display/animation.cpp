/*
 * Plays clips on a clock counted in frames and delivers their sound events on the way. A step of a
 * plain animation turns seconds into frames, redraws the root node from the stored state and then
 * lets the event timeline dispatch the cues it passed. The skinnable kind hands a skin to the same
 * draw. An animation timeline steps many animations together and listens to their dispose signals
 * to let members go.
 */
#include "clip/display/animation.h"

#include "base/numbers.h"
#include "clip/model/clip_utils.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace velmora {

void ClipEventTimeline::addSoundEvents(const Clip& clip, WeakRef<IClipSoundEventHandler> handler) {
    const ClipAsset& asset = *clip.resource;
    for (const SoundDataExtension::Cue& cue : asset.soundCues())
        if (cue.clipId == clip.id)
            _entries.push_back(
                {{static_cast<int>(cue.frame), asset.sounds()[cue.sound]}, clip.length(), handler});
}

void ClipEventTimeline::advanceFrame(double time) {
    const double from = std::exchange(_position, std::floor(time));
    // Handlers may change the timeline, so find what is due first. A long step plays each event once.
    std::multimap<double, Entry> due;
    for (const Entry& entry : _entries) {
        // Finds the first repeat strictly after `from`. With frame 3 and period 10, a position of
        // 12 gives cycle 1 and frame 13, while 13 gives 23, so an event already delivered is not
        // repeated. The initial -1 gives cycle 0 and frame 3.
        const double cycle = std::floor((from - entry.event.frame) / entry.period) + 1;
        const double next = entry.event.frame + cycle * entry.period;
        if (next <= _position)
            due.emplace(next, entry);
    }
    // Sorted by frame, so events come in playing order even when they belong to different clips.
    // The copies in `due` stay valid if a handler replaces the entries.
    for (const auto& [frame, entry] : due)
        if (IClipSoundEventHandler* handler = entry.handler.get())
            handler->onSoundEvent(entry.event);
}

void ClipEventTimeline::skipTo(double frame) {
    _position = std::floor(frame);
}

void DisposableAnimation::dispose() {
    signal_dispose.dispatch(*this);
    signal_dispose.clear();
}

// `_graphics` must stay declared before `_rootNode`, which draws into that same sprite.
Animation::Animation(const Clip* clip, const Matrix& transform, double z)
    : _graphics(make<ZSortedSprite>()), _rootNode(_graphics), _rootClip(clip) {
    _graphics->z = z;
    _state.matrix = transform;
}

void Animation::setClip(const Clip* clip, const std::optional<Matrix>& transform, double z) {
    if (clip != _rootClip) {
        _rootClip = clip;
        _graphics->z = z;
    }
    if (transform)
        setTransform(*transform);
    // This also puts the sound position back before frame 0, so `playSoundsTo` must be called
    // again for the new clip. The play time itself carries over.
    _events = {};
}

// The sprite moves at once, and the state must follow, or the next draw would put the old matrix
// back.
void Animation::setTransform(const Matrix& transform) {
    _rootNode.setTransformationMatrix(transform);
    _state.matrix = transform;
}

bool Animation::hasAnimation() const {
    return _rootClip && ClipUtils::doesClipHasNestedAnimation(*_rootClip);
}

// The qualified call is not virtual, so a subclass's `advanceTimeTo` is not reached from here. To
// the sound events a wrap is a step back, so that one step is silent.
void Animation::advanceTime(double seconds) {
    constexpr double WRAP = 1e10;
    const double time = _currentTime + seconds * playbackFps;
    Animation::advanceTimeTo(time > WRAP ? time - WRAP : time);
}

void Animation::advanceTimeTo(double time) {
    // Time and picture are updated before the events go out, so a handler already finds the new
    // frame.
    _currentTime = time;
    draw();
    _events.advanceFrame(time);
}

void Animation::setFrame(int frame) {
    _currentTime = frame;
    // With the skin, as when playing: a battle figure's weapon and parts are skin content.
    draw();
    _events.skipTo(frame);
}

// Without a clip the node is left untouched, so the last picture stays on the sprite.
void Animation::draw() {
    if (_rootClip)
        _rootNode.setup(*_rootClip, _state, toInt32(_currentTime), BlendMode::AUTO, _skin.get());
}

void Animation::playSoundsTo(WeakRef<IClipSoundEventHandler> handler) {
    if (!_rootClip)
        return;
    _events.addSoundEvents(*_rootClip, std::move(handler));
    // What lies on the frame now shown is still to be heard, and what lies before it is not.
    _events.skipTo(std::ceil(_currentTime) - 1);
}

void Animation::playSoundsToEvent() {
    playSoundsTo(this);
}

void Animation::onSoundEvent(const ClipSoundEvent& soundEvent) {
    AnimationSoundEvent event;
    event.soundEvent = soundEvent;
    _graphics->bubble(event);
}

// Listeners run first, while the clip is still set. Once it is null, a later advance draws
// nothing.
void Animation::dispose() {
    DisposableAnimation::dispose();
    _rootClip = nullptr;
    _events = {};
    _rootNode.dispose();
}

SkinnableAnimation::SkinnableAnimation(const Clip* clip, const Matrix& transform, double z)
    : Animation(clip, transform, z) {
    _skin = make<ClipSkin>();
}

void SkinnableAnimation::advanceTime(double seconds) {
    _currentTime += seconds * playbackFps;
    draw();
}

Sprite* SkinnableAnimation::getMarkerDisplayObject(const std::string& markerName) const {
    return _skin->getMarkerDisplayObject(markerName);
}

void SkinnableAnimation::setContent(const Clip* clip, const std::string& markerName) {
    _skin->applySkinPart(markerName, clip);
}

void SkinnableAnimation::setNativeContentPart(DisplayObject* object, const std::string& markerName) {
    _skin->applySkinPart(markerName, object);
}

void AnimationTimeline::addObject(Ref<DisposableAnimation> animation) {
    // A second add is ignored, so a member is stepped once per pass.
    if (std::find(_objects.rbegin(), _objects.rend(), animation) != _objects.rend())
        return;
    animation->signal_dispose.add(this, &AnimationTimeline::removeObject);
    _objects.push_back(std::move(animation));
}

void AnimationTimeline::removeObject(DisposableAnimation& animation) {
    animation.signal_dispose.remove(this, &AnimationTimeline::removeObject);
    for (Ref<DisposableAnimation>& slot : _objects)
        if (slot.get() == &animation)
            slot = nullptr;
}

// Counting down means that an object added during the pass lands behind the index and waits for
// the next pass. The size is checked again because a nested pass may have closed slots meanwhile.
void AnimationTimeline::advanceTime(double seconds) {
    for (std::size_t i = _objects.size(); i-- > 0;)
        // Held for its step: one that ends itself in it empties a slot that may hold its last reference.
        if (const Ref<DisposableAnimation> member = i < _objects.size() ? _objects[i] : nullptr)
            member->advanceTime(seconds);
    std::erase_if(_objects, [](const Ref<DisposableAnimation>& slot) { return !slot; });
}

// The slots are emptied rather than erased, so a pass in progress finds nulls and steps no further
// members.
void AnimationTimeline::dispose() {
    for (Ref<DisposableAnimation>& slot : _objects)
        slot = nullptr;
}

} // namespace velmora
