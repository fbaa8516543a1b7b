#pragma once

#include "display/sprite.h"
#include "game/server/stash_params.h"
#include "game/ui/widgets/clip_button.h"

#include <functional>

namespace velmora {

class SpecialOfferIconDescription;

/// The side-bar button of an offer: its picture, its label and the time that the offer has left.
class EventButtonClip : public ClipButton {
public:
    OptionalChild<ClipLabel> tf_time{this, "tf_time"};
    OptionalChild<ClipLabel> tf_single_line{this, "tf_single_line"};

    void setIcon(Ref<SpecialOfferIconDescription> icon);
    const SpecialOfferIconDescription* icon() const { return _icon.get(); }
    /// The one set from outside, else the icon's, else 0.
    int priority() const;
    void updateTime();
    void dispose() override;

private:
    Ref<SpecialOfferIconDescription> _icon;
    int _priority = -1;
};

/// The column of offer buttons at the town's right edge, by priority, then offer id; an icon that gives no
/// priority takes its kind's from the static data (`SideBarUtil`). A tap opens the icon's window, else the
/// offer's, and only through the navigator's keys. Buttons that don't fit wait behind a more button at the
/// column's foot, which stands above the buildings under the column wherever the sky leaves room for it.
class OfferSideBar : public Sprite {
public:
    /// Where the town's buildings take clicks, in the space given.
    using Buildings = std::function<std::vector<Rect>(const DisplayObject& space)>;

    OfferSideBar(const PopupStashEventParams& source, Buildings buildings);

    const std::vector<Ref<EventButtonClip>>& buttons() const { return _buttons; }
    /// Hides the buttons that the more button shows; false when none were shown.
    bool fold();
    void dispose() override;

private:
    void rebuild();
    void clear();
    void place();
    void open(const EventButtonClip& button);
    void addBundleButtons();
    void toggleMore();
    void placeBackdrop(const std::vector<DisplayObject*>& rest);
    double columnFoot(const std::vector<DisplayObject*>& items, double right, double top,
                      double bottom) const;

    PopupStashEventParams _source;
    Buildings _buildings;
    std::vector<Ref<EventButtonClip>> _buttons;
    /// The available bundles that no offer carries, below the offers.
    std::vector<Ref<class BundleButtonClip>> _bundleButtons;
    Ref<class SideBarMoreButton> _more;
    /// Behind the buttons that the more button shows.
    Ref<class SideBarBackdrop> _backdrop;
    bool _expanded = false;
};

} // namespace velmora
