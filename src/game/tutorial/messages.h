#pragma once

#include "display/sprite.h"
#include "game/tutorial/message_entry.h"

#include <map>
#include <optional>

namespace velmora {

class TutorialLockOverlay;
class TutorialMessageClip;
struct TouchEvent;

/// Shows the current message, and keeps it clear of the button that the player must press.
class TutorialMessageLayer : public Sprite {
public:
    static constexpr int ON_THE_RIGHT = 1;
    static constexpr int BIG_ONE = 2;
    /// An icon wider than this takes a big clip.
    static constexpr double BIG_ONE_X_SIZE = 250;
    static constexpr double MESSAGE_BORDER = 10;

    /// The message keeps clear of the lit button and of what `pointers` shows beside it, such as its arrow.
    TutorialMessageLayer(TutorialLockOverlay& lock, Sprite* pointers);

    void applyMessage(const TutorialMessageEntry& message);
    void onButtonPressed();
    /// Places the shown message again, at the same share of the new room.
    void setSize(double width, double height);
    /// The fractions of the free room at which a position string puts the message.
    static Point relativePosition(const std::string& position, double width, double height);

    Rect localBounds() const override { return {0, 0, _width, _height}; }

private:
    TutorialMessageClip& clip(int index);
    DisplayObject* icon(const std::string& key);
    void place();
    /// The lit button with the arrows that point at it, in the lock's space.
    std::optional<Rect> targetBounds() const;
    void onLockTouch(TouchEvent& touch);

    TutorialLockOverlay& _lock;
    WeakRef<Sprite> _pointers;
    std::map<int, Ref<TutorialMessageClip>> _clips;
    TutorialMessageClip* _current = nullptr;
    std::map<std::string, Ref<DisplayObject>> _icons;
    /// The lit button and its arrows where the message was last placed beside them.
    std::optional<Rect> _placedAgainst;
    Point _relative{0.5, 0.5};
    double _width = 0;
    double _height = 0;
};

} // namespace velmora
