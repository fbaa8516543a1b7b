#pragma once

#include "features/community/model/community.h"
#include "game/server/stash_params.h"
#include "game/ui/widgets/clip_button.h"

namespace velmora {

class GuiClipImage;
class LayoutGroup;

/// One link of a community page: its picture and its title on a button as wide as they are.
class LinkPanel : public GuiClipNestedContainer {
public:
    Child<ContainerButton> button{this, "button"};
    Child<GuiClipImage> linkIcon{this, "linkIcon"};
    Child<ClipLabel> label{this, "label", make<ClipLabel>(true)};
    Child<GuiClipImage> icon_marker{this, "icon_marker"};

    LinkPanel();

    void setNode(const Node& node) override;
    DisplayObject* graphics() override;
    /// None leaves the button without the picture.
    void setIcon(const ImageDataRef& image);
};

/// Fills a layout with one link panel for each link of a page.
class LinkPanelController : public Object {
public:
    explicit LinkPanelController(LayoutGroup& layout) : _layout(&layout) {}

    /// No page hides the layout.
    void setPage(const CommunityPage* page);
    /// The statistics source of the clicks from now on.
    void setStashParams(const PopupStashEventParams& params) { _source = params; }

private:
    WeakRef<LayoutGroup> _layout;
    PopupStashEventParams _source;
    std::vector<Ref<LinkPanel>> _panels;
};

} // namespace velmora
