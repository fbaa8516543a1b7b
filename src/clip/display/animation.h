#pragma once

#include "base/signal.h"
#include "clip/display/clip_display_node.h"
#include "clip/display/z_sorted_sprite.h"
#include "clip/model/clip_sound.h"

namespace velmora {

/// Anything whose timeline a playback can drive.
class ITimelineAnimation {
public:
    /// The number of timeline entries.
    virtual int length() const = 0;
    /// Jumps to a frame.
    virtual void setFrame(int frame) = 0;
    /// Plays on to a time, in frames.
    virtual void advanceTimeTo(double time) = 0;

protected:
    ~ITimelineAnimation() = default;
};

/// Delivers the sound events of clips as a clock passes their frames.
class ClipEventTimeline {
public:
    /// Adds the clip's own events, which repeat with its length. The handler is held weakly.
    void addSoundEvents(const Clip& clip, WeakRef<IClipSoundEventHandler> handler);
    /// Delivers each event after the last position up to and including `time`; a step back is silent.
    void advanceFrame(double time);
    void skipTo(double frame);

private:
    struct Entry {
        ClipSoundEvent event;
        int period;
        WeakRef<IClipSoundEventHandler> handler;
    };

    std::vector<Entry> _entries;
    /// Before the first frame, so that an event on it is heard.
    double _position = -1;
};

/// Bubbles from the sprite of an animation that was told to `playSoundsToEvent`.
struct AnimationSoundEvent : DisplayEvent {
    ClipSoundEvent soundEvent;
};

/// Something that a list of animations advances, and that tells such lists when it ends.
class DisposableAnimation : public Object {
public:
    /// Fires once, on the first `dispose`.
    Signal<DisposableAnimation&> signal_dispose;

    virtual void advanceTime(double seconds) = 0;
    virtual bool completed() const { return false; }
    void dispose() override;
};

/// A clip played on a clock that its owner advances. Nothing is drawn before the first advance or `setFrame`.
class Animation : public DisposableAnimation, public IClipSoundEventHandler, public ITimelineAnimation {
public:
    static constexpr double playbackFps = 60;

    explicit Animation(const Clip* clip = nullptr, const Matrix& transform = {}, double z = 0);

    ZSortedSprite* graphics() const { return _graphics.get(); }
    const Clip* clip() const { return _rootClip; }
    /// Takes `z` only with another clip, and forgets the sounds. Without a transform the sprite stays put.
    void setClip(const Clip* clip, const std::optional<Matrix>& transform = {}, double z = 0);
    const Matrix& transform() const { return _state.matrix; }
    void setTransform(const Matrix& transform);
    /// The placement and colour of the whole, which the next advance shows.
    State& state() { return _state; }
    void setParent(Sprite& parent) { parent.addChild(_graphics); }

    /// In frames.
    double currentPosition() const { return _currentTime; }
    int length() const override { return _rootClip ? _rootClip->length() : 0; }
    bool completed() const override { return !_rootClip || _currentTime >= length() - 1; }
    bool hasAnimation() const;

    void advanceTime(double seconds) override;
    void advanceTimeTo(double time) override;
    /// Plays none of the sounds that it jumps over.
    void setFrame(int frame) override;

    void playSoundsTo(WeakRef<IClipSoundEventHandler> handler);
    /// Sends the sounds up the display list, as `AnimationSoundEvent`s.
    void playSoundsToEvent();
    void onSoundEvent(const ClipSoundEvent& event) override;

    void dispose() override;

protected:
    void draw();

    Ref<ClipSkin> _skin;
    double _currentTime = 0;

private:
    Ref<ZSortedSprite> _graphics;
    ClipDisplayNode _rootNode;
    ClipRef _rootClip;
    State _state;
    ClipEventTimeline _events;
};

/// An animation whose markers, named by their whole class name, can show other content.
class SkinnableAnimation : public Animation {
public:
    explicit SkinnableAnimation(const Clip* clip = nullptr, const Matrix& transform = {}, double z = 0);

    /// Delivers no sounds; `advanceTimeTo` does.
    void advanceTime(double seconds) override;

    Sprite* getMarkerDisplayObject(const std::string& markerName) const;
    void setContent(const Clip* clip, const std::string& markerName);
    void setNativeContentPart(DisplayObject* object, const std::string& markerName);
};

/// Owns animations and advances them together, newest first. Any may join or leave during a pass.
class AnimationTimeline : public Object {
public:
    void addObject(Ref<DisposableAnimation> animation);
    void removeObject(DisposableAnimation& animation);
    void advanceTime(double seconds);
    /// Lets go of the members without disposing them.
    void dispose() override;

private:
    /// Removal leaves an empty slot, which the end of a pass closes.
    std::vector<Ref<DisposableAnimation>> _objects;
};

} // namespace velmora
