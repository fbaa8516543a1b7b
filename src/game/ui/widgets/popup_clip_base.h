#pragma once

#include "game/ui/widgets/clip_button.h"

#include <functional>

namespace velmora {

class RequestableAsset;
class RewardAnimations;

/// A window's title on a ribbon that stretches with it.
class PopupTitle : public LayoutGroup {
public:
    explicit PopupTitle(std::string text);
    /// Makes a title in the middle of a header's placeholder.
    static Ref<PopupTitle> create(std::string title, GuiClipLayoutContainer* parent);

    const std::string& text() const { return headerLabel->text(); }
    void setText(std::string text);
    /// The widest that the ribbon may grow: a longer title, a player's name in it say, is cut short with an
    /// ellipsis. UNBOUNDED by default.
    void setWidthLimit(double width);
    bool isTruncated() const { return headerLabel->isTruncated(); }

protected:
    void initialize() override;
    void draw(Invalid what) override;
    /// The ribbon's width for the label that it carries, which stands in its middle.
    virtual double ribbonWidth() const;

    // A derived title sets its own in its constructor.
    Ref<Scale3Image> bg;
    Ref<GameLabel> headerLabel = GameLabel::special24();
    double headerLabelDefaultY = 14;
    double paddingSide = 108;

private:
    double _widthLimit = UNBOUNDED;
};

/// The parts that nearly every window's clip has. Each stays null in a clip that lacks it.
class PopupClipBase : public GuiClipNestedContainer {
public:
    PopupClipBase();

    OptionalChild<GuiClipScale9Image> dialog_frame{this, "dialog_frame"};
    OptionalChild<GuiClipLayoutContainer> header_layout_container{this, "header_layout_container"};
    OptionalChild<ClipButton> button_close{this, "button_close"};
    /// An empty sprite in a clip without one. A subclass may put another kind of element here.
    OptionalChild<IGuiClip> bg{this, "bg", make<ClipSprite>()};

    /// Does not place the clip: its window does.
    void setNode(const Node& node) override;

    /// Needs the header container. The ribbon stays clear of the close button.
    void setTitle(std::string title);

private:
    /// The widest ribbon, centred on the frame, that leaves the close button clear; UNBOUNDED without them.
    double titleRoom();

    Ref<PopupTitle> _popupTitle;
};

/// Decorates a window from outside, as an event or an offer does.
class IWindowController {
public:
    virtual ~IWindowController() = default;

    /// What the window must load along with its own asset.
    virtual std::vector<Ref<RequestableAsset>> init(const std::string& windowName) = 0;
    /// The window's clip is built.
    virtual void start(RewardAnimations* rewardAnimations) = 0;
    /// The window was activated again.
    virtual void reset() = 0;
    virtual void dispose() = 0;
};

/// Makes the controller that every window loading its own asset runs for the finds that an event hides in
/// it. The event's feature sets it; without one, windows have none.
struct WindowControllerFactory {
    std::function<Ref<IWindowController>()> make;
};

} // namespace velmora
