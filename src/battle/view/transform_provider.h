#pragma once

#include "battle/view/view_position.h"

#include <optional>
#include <string>

namespace velmora::battle {

class BattleContext;
class Timeline;
class ViewTransformProvider;

/// A script's rule for where an fx is, frame by frame. Only a view calls it, so it must not change the
/// battle.
class IViewTransformProviderBehavior {
public:
    virtual ~IViewTransformProviderBehavior() = default;

    /// The fx's transform now. Null ends the fx.
    virtual const ViewTransform* getTransform(ViewTransformProvider& provider) = 0;
    /// How full a shield or bar is, from 1 to 0; nothing for an fx that shows no fill.
    virtual std::optional<double> getProgress(const ViewTransformProvider&) const { return std::nullopt; }
    /// Called when the provider's time is up.
    virtual void finish(ViewTransformProvider&) {}
    /// Whether the view may change the fx's transparency.
    virtual bool canApplyAlpha() const { return true; }
    /// Whether it leaves the fx's end to the view, which then plays it once.
    virtual bool isOneShot() const { return false; }
    /// Whether a stretched fx lies to both sides of its origin, instead of starting there.
    virtual bool isCentered() const { return false; }
};

/// What a view holds of a script-placed fx: the behaviour, its clock, and its requests to the picture.
class ViewTransformProvider {
public:
    static constexpr double ENDLESS = 1e100;
    static constexpr double DEFAULT_Z_BACK_OFFSET = 20;

    struct Bounds {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
    };

    /// The current engine's display timeline.
    const Timeline* timeline;
    double startTime;
    double duration;
    double zBackOffset;
    /// The bounds of the fx's picture; empty until the view calls `init`.
    Bounds assetBounds;

    // Requests of the behaviour, which the view carries out once and clears. Empty and -1 ask for nothing.
    std::string switchAsset;
    double setTime = -1;
    bool setPlayingOnce = false;
    std::string playOnce;

    explicit ViewTransformProvider(IViewTransformProviderBehavior& behavior, double duration = ENDLESS,
                                   double zBackOffset = DEFAULT_Z_BACK_OFFSET);

    void init(const Bounds& bounds) { assetBounds = bounds; }

    /// Null once the fx has ended; the view must not ask again after that.
    const ViewTransform* getTransform();
    bool hasProgress() const { return _behavior.getProgress(*this).has_value(); }
    double getProgress() const { return _behavior.getProgress(*this).value_or(0); }
    bool canApplyAlpha() const { return _behavior.canApplyAlpha(); }

    bool isOneShot() const { return _behavior.isOneShot(); }
    bool isCentered() const { return _behavior.isCentered(); }
    bool hasDefinedDuration() const { return duration != ENDLESS; }
    double getDuration() const { return duration; }
    double getLifetime() const;
    /// The elapsed share of the duration, from 0 to 1.
    double getRelativeTime() const;

    /// Asks the view to play the clip `ending` once, from its start.
    void playEnding(std::string ending);

private:
    IViewTransformProviderBehavior& _behavior;
    BattleContext& _context;
};

} // namespace velmora::battle
