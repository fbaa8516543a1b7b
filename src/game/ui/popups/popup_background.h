#pragma once

#include "display/geometry.h"
#include "game/ui/popups/popup_base.h"

#include <map>

namespace velmora {

class GuiClipNestedContainer;

/// The edges of the screen in the coordinates of a popup that is as large as its base frame. It keeps the
/// geometry of the moment at which it was made.
struct FullScreenPopupParams {
    /// 0 stands for the design size.
    explicit FullScreenPopupParams(int frameWidth = 0, int frameHeight = 0);

    // From an edge of the screen to the same edge of the base frame, where the window that takes the full
    // screen has it; rounded outwards, so that what is pinned to an edge covers it.
    int leftOffset() const;
    int rightOffset() const;
    int topOffset() const;
    int bottomOffset() const;

    // The app area.
    int left() const { return -leftOffset(); }
    int right() const { return localAppWidth - leftOffset(); }
    int top() const { return -topOffset(); }
    int bottom() const { return localAppHeight - topOffset(); }

    // The UI area.
    int uiLeft() const { return -uiOffsetX; }
    int uiRight() const { return baseWidth + uiOffsetX; }
    int uiTop() const { return -uiOffsetY; }
    int uiBottom() const { return baseHeight + uiOffsetY; }

    /// Where a full-screen window's close button stands: the UI area's top right, below the resource panels.
    Point closeButtonPosition() const { return {uiRight() - 72.0, uiTop() + 64.0}; }
    /// Where it stands in the corner itself, for a window whose resource panels make way for it.
    Point cornerCloseButtonPosition(const DisplayObject& button) const {
        return {uiRight() - button.width() - 12, uiTop() + 12.0};
    }
    /// Spreads the object over the whole app area, as a backdrop does.
    void cover(DisplayObject& object) const;
    /// Grows a backdrop about its centre, keeping its shape, until it covers the whole app area both ways;
    /// a stage drawn for the base frame so reaches the edges of a wider or a taller screen.
    void coverKeepingShape(DisplayObject& backdrop) const;
    /// Stretches a strip narrower than the app area, such as a garland on a phone wider than the design,
    /// sideways across it; `originX` is where the strip's parent stands in the base frame.
    void spanAcross(DisplayObject& strip, double originX = 0) const;

    double scale;
    int baseWidth;
    int baseHeight;
    int uiOffsetX;
    int uiOffsetY;
    int localAppWidth;
    int localAppHeight;

private:
    /// The base frame's top left corner on the stage.
    Point frameCorner() const;
};

/// Whether the window draws the picture as its pixels stand: the picture and every part between them shown,
/// at full alpha, blended normally and without a filter. A window whose opaque backdrop covers the screen
/// hides the stage (`hidesStage`) only while it does.
bool drawsAsItIs(const DisplayObject& window, const DisplayObject& picture);
/// Whether the window draws the opaque picture as it is and the picture reaches every edge of the screen
/// where it stands now: a backdrop that only the window's first building spread, or one that a resize left
/// short, says no.
bool coversScreen(const DisplayObject& window, const DisplayObject& picture);

/// Where the layout puts the parts that a window moves to the screen's edges, kept from the first placing, so
/// that placing them again after a resize starts from there and not from where the last placing left them.
class LayoutPlaces {
public:
    /// The part's place in the layout.
    Point of(const DisplayObject& part);
    /// Puts the part so far from its place in the layout.
    void moveBy(DisplayObject& part, double dx, double dy);
    /// Puts the part back at its place and in its size in the layout, as for a strip that is stretched anew.
    void restore(DisplayObject& part);

private:
    struct Place {
        Point at;
        double scaleX;
        double scaleY;
    };
    const Place& placeOf(const DisplayObject& part);

    std::map<const DisplayObject*, Place> _places;
};

/// Loads a popup's background and keeps it covering the screen.
class PopupBg : public Object {
public:
    void setBgData(PopupBgData data);
    /// There from the start, and empty until the asset is in.
    Sprite* graphics() const { return _container; }
    void dispose() override;

private:
    void construct() override;
    void clear();
    void createClip();
    void place();

    Ref<Sprite> _container = make<Sprite>();
    Ref<GuiClipNestedContainer> _clip;
    PopupBgData _data;
};

/// One popup on a backdrop of its own, for dialogs that come before the popup manager's screen.
/// It leaves its parent when the popup closes.
class PopupBackground : public Sprite {
public:
    explicit PopupBackground(Ref<PopupBase> popup) : _popup(std::move(popup)) {}

private:
    void construct() override;
    void place();

    Ref<DisplayObject> _backdrop;
    Ref<PopupBase> _popup;
};

} // namespace velmora
