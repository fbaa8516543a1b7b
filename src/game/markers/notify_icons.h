#pragma once

#include "base/signal.h"
#include "display/geometry.h"

#include <string>
#include <vector>

namespace velmora {

class Image;
class RedMarkerState;
class Sprite;

/// A kind of marker. Where several rules share a place, the highest priority shows.
struct NotifyIcon {
    static const NotifyIcon EMPTY_ICON, NEW_ICON, PRIZE_ICON;

    /// Null for an unknown alias.
    static const NotifyIcon* valueOf(std::string_view alias);
    /// Registers a further kind for good. An alias that a kind has already is a programming error.
    static const NotifyIcon* create(std::string alias, std::string image, int priority);

    std::string toString() const { return std::string(alias); }
    bool operator==(const NotifyIcon&) const = default;

    std::string_view alias;
    /// A picture of the popup theme; empty for none.
    std::string_view image;
    int priority = 0;
};

inline constexpr NotifyIcon NotifyIcon::EMPTY_ICON{"empty", "", 0};
inline constexpr NotifyIcon NotifyIcon::NEW_ICON{"new", "NewIcon", 1};
inline constexpr NotifyIcon NotifyIcon::PRIZE_ICON{"prize", "PrizeIcon", 2};

/// A rule that says which marker it wants, and knows nothing of where that is drawn.
class INotifyIconController : public Object {
public:
    /// The icon may have changed.
    Signal<> updateIcon;

    virtual NotifyIcon icon() const = 0;

protected:
    /// Fires `updateIcon` after each of these signals.
    template <class... Signals>
    void watch(const Signals&... signals) {
        (signals.add(this, &INotifyIconController::announce), ...);
    }
    void announce() { updateIcon.dispatch(); }
};

/// Shows a marker. Disposing it disposes the components that draw through it.
class INotifyIconOwner : public Object {
public:
    virtual void setIcon(const NotifyIcon& icon) = 0;

    void signDispose(const Delegate<>& callback, bool sign = true) { _disposed.sign(sign, callback); }
    void dispose() override { _disposed.dispatch(); }

private:
    Signal<> _disposed;
};

/// Fits the marker into the bounds that a container had at first, and ends with that container.
class NotifyIconOwnerDefault : public INotifyIconOwner {
public:
    explicit NotifyIconOwnerDefault(Sprite* placer = nullptr);

    void setIcon(const NotifyIcon& icon) override;
    void dispose() override;

private:
    Ref<Image> _image;
    Rect _bounds;
};

/// Hands the icon on to a button's red dot, which is lit for any icon but the empty one.
class RedMarkerOwner : public INotifyIconOwner {
public:
    explicit RedMarkerOwner(RedMarkerState& state) : _state(state) {}

    void setIcon(const NotifyIcon& icon) override;

private:
    RedMarkerState& _state;
};

/// Combines the rules of one place, which it owns, and shows the most important of their icons.
class NotifyIconComponent : public Object {
public:
    explicit NotifyIconComponent(Ref<INotifyIconOwner> owner = nullptr) { setOwner(std::move(owner)); }
    /// One that draws into a container and lasts as long as it:
    /// `NotifyIconComponent::attachTo(*box).addController(make<EventRule>(event));`
    static NotifyIconComponent& attachTo(Sprite& placer);

    void setOwner(Ref<INotifyIconOwner> owner);
    NotifyIconComponent& addController(Ref<INotifyIconController> rule);
    /// The empty icon while there are no rules.
    const NotifyIcon& icon() const { return _icon; }
    void dispose() override;

private:
    void updateIcon();

    Ref<INotifyIconOwner> _owner;
    std::vector<Ref<INotifyIconController>> _rules;
    NotifyIcon _icon = NotifyIcon::EMPTY_ICON;
};

} // namespace velmora
