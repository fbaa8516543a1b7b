#pragma once

#include "clip/display/animation.h"
#include "clip/gui/gui_clip.h"

namespace velmora {

/// The clock of a timeline, with the commands that start, stop and move it. It starts out looping.
class GuiPlayback {
public:
    /// A play that does not loop has reached its end.
    Signal<> signal_completed;

    /// The animation must outlive the playback. Without one, commands only change the clock.
    explicit GuiPlayback(ITimelineAnimation* animation = nullptr) : _timeline(animation) {}
    virtual ~GuiPlayback() = default;

    void setAnimation(ITimelineAnimation* animation) { _timeline = animation; }

    void play() { _isPlaying = true; }
    void stop() { gotoTime(_currentTime, false); }
    void playLoop() { start(true, false); }
    void playOnce();
    void playOnceAndHide();
    void gotoAndStop(int frame) { gotoTime(frame, false); }
    void gotoAndPlay(int frame) { gotoTime(frame, true); }
    /// Plays on to that frame of the present cycle, and stops there without completing.
    void stopOnFrame(int frame);

    int currentFrame() const;
    /// Taken within the timeline: 23 of a 10-frame clip is frame 3.
    void setCurrentFrame(int frame);
    int lastFrame() const { return length() - 1; }

    /// Negative plays backwards.
    double playbackSpeed() const { return _playbackSpeed; }
    void setPlaybackSpeed(double speed) { _playbackSpeed = speed; }
    bool isPlaying() const { return _isPlaying; }
    void setIsPlaying(bool playing) { _isPlaying = playing; }
    bool isLooping() const { return _isLooping; }
    void setIsLooping(bool looping) { _isLooping = looping; }
    /// Only a `GuiAnimation` has something to hide.
    bool hideWhenCompleted() const { return _hideWhenCompleted; }
    void setHideWhenCompleted(bool hide) { _hideWhenCompleted = hide; }

    void advanceTime(double seconds);

protected:
    /// Runs at the end of a play, before the signal.
    virtual void onCompleted() {}

private:
    int length() const { return _timeline ? _timeline->length() : 0; }
    void start(bool looping, bool hide);
    void gotoTime(double time, bool playing);
    void complete(int frame);

    ITimelineAnimation* _timeline;
    /// In frames; it keeps growing while the play loops.
    double _currentTime = 0;
    std::optional<int> _stopFrame;
    double _playbackSpeed = 1;
    bool _isPlaying = true;
    bool _isLooping = true;
    bool _hideWhenCompleted = false;
};

/// An element that plays its clip by itself, whenever it is on the stage.
class GuiAnimation : public Object, public IGuiClip, public GuiPlayback {
public:
    /// With `selfDispose` it ends when its display object is disposed.
    explicit GuiAnimation(bool selfDispose = true) : _selfDispose(selfDispose) {}

    void setNode(const Node& node) override;
    /// These are null until it is bound, and the operations below them need it bound.
    ZSortedSprite* graphics() override { return _animation ? _animation->graphics() : nullptr; }
    ZSortedSprite* container() { return graphics(); }
    SkinnableAnimation* animation() const { return _animation; }
    bool isCreated() const { return _animation; }

    /// Plays another clip in the same place.
    void setClip(const Clip* clip);
    void show(Sprite* parent) { parent->addChild(graphics()); }
    void hide() { graphics()->removeFromParent(); }
    void setNativeSkinPart(DisplayObject* object, const std::string& markerName);

    bool disposeWhenCompleted() const { return _disposeWhenCompleted; }
    void setDisposeWhenCompleted(bool dispose) { _disposeWhenCompleted = dispose; }
    void dispose() override;

protected:
    void onCompleted() override;

private:
    void onGraphicsDisposed();

    Ref<SkinnableAnimation> _animation;
    bool _selfDispose;
    bool _disposeWhenCompleted = false;
};

/// A clip class whose timeline moves, recolours and, if asked, shows and hides its bound children.
/// It loops from the moment that it is bound; one whose entries are states calls `playback.gotoAndStop`.
class ClipAnimatedContainer : public GuiClipNestedContainer, public ITimelineAnimation {
public:
    GuiPlayback playback{this};

    explicit ClipAnimatedContainer(bool toggleVisibility = false) : _toggleVisibility(toggleVisibility) {}

    void setNode(const Node& node) override;
    int length() const override { return _clip ? _clip->length() : 0; }
    void setFrame(int frame) override;
    void advanceTimeTo(double time) override;
    void advanceTime(double seconds) { playback.advanceTime(seconds); }
    /// Switch it off to drive `advanceTime` yourself.
    void setDoPlayWithEnterFrame(bool play);
    /// Advances now, and takes that time off the coming frames.
    void forseTimeSync(double seconds);
    void dispose() override { setDoPlayWithEnterFrame(false); }

private:
    DisplayObject* viewOf(const Node& node);
    void onEnterFrame(double seconds);

    ClipRef _clip;
    /// The display object that shows each layer, once known. One may serve several.
    std::vector<Ref<DisplayObject>> _layers;
    double _forcedTime = 0;
    bool _toggleVisibility;
};

} // namespace velmora
