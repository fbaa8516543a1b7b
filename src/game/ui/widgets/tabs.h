#pragma once

#include "game/ui/widgets/clip_button.h"

#include <any>
#include <functional>

namespace velmora {

/// One tab of a strip. Tabs are told apart by identity.
class ITabData : public Object {
public:
    virtual std::string label() const = 0;
    /// Whatever the window needs to fill the tab's page.
    virtual std::any data() const { return {}; }
};

class DefaultTabData : public ITabData {
public:
    explicit DefaultTabData(std::string label, std::any data = {})
        : _label(std::move(label)), _data(std::move(data)) {}

    std::string label() const override { return _label; }
    std::any data() const override { return _data; }

private:
    std::string _label;
    std::any _data;
};

/// The page of one tab or of several.
class ITabContent {
public:
    virtual ~ITabContent() = default;
    virtual DisplayObject* graphics() = 0;
    virtual void show(ITabData&) {}
    virtual void hide() {}
    /// Its display object is disposed by the caller.
    virtual void destroy() {}
};

/// The base of a page that is a clip.
class TabContentClip : public GuiClipNestedContainer, public ITabContent {
public:
    DisplayObject* graphics() override { return GuiClipNestedContainer::graphics(); }
};

/// The usual button of a tab.
class PopupSideTab : public ClipToggleButton, public IToggleLabeledElement {
public:
    PopupSideTab();

    Child<GuiClipScale3Image> bg_selected{this, "bg_selected"};
    Child<GuiClipScale3Image> bg_up{this, "bg_up"};
    Child<ClipLabel> tf_label_selected{this, "tf_label_selected", make<ClipLabel>()};
    Child<ClipLabel> tf_label_up{this, "tf_label_up", make<ClipLabel>()};
    Child<ClipLayout> layout{this, "layout",
                             ClipLayout::horizontalMiddleCentered(0, tf_label_selected, tf_label_up)};
    /// For derived tabs to fill.
    OptionalChild<GuiClipLayoutContainer> layout_icon_1{this, "layout_icon_1"};
    OptionalChild<GuiClipLayoutContainer> layout_icon_2{this, "layout_icon_2"};
    Child<GuiClipLayoutContainer> marker_icon{this, "marker_icon"};

    DisplayObject* graphics() override { return ClipToggleButton::graphics(); }

    ITabData* data() const override { return _data; }
    void setData(Ref<ITabData> tab) override;
    void setLabel(const std::string& text);
    /// The marker keeps the picture with which it was first shown.
    void setNewIcon(bool visible, std::string_view textureName = "NewIcon");

protected:
    void updateViewState() override;

private:
    Ref<ITabData> _data;
};

Ref<PopupSideTab> create_side_dialog_tab();
/// The narrower tab of a window for one hero.
Ref<PopupSideTab> create_side_dialog_tab_hero();

/// A strip of tab buttons that swaps the pages in a container.
class TabsClip : public GuiClipNestedContainer {
public:
    using TabFactory = std::function<Ref<IToggleLabeledElement>()>;

    TabsClip();

    Child<GuiClipLayoutContainer> tab_layout_container{this, "tab_layout_container"};
    OptionalChild<GuiClipLayoutContainer> tab_content_container{this, "tab_content_container"};
    /// The current tab changed.
    Signal<> selectedSignal;
    /// Makes the buttons of the tabs that are added from now on; `PopupSideTab`s while it is empty.
    TabFactory tabFactory;

    void setNode(const Node& node) override;

    /// The first tab of an empty strip becomes current.
    void addTab(Ref<ITabData> tab, Ref<ITabContent> content);
    /// With `dispose`, a page that serves no other tab ends too.
    void removeTab(const ITabData* tab, bool dispose = false);
    /// Leaves the pages alive; the next tab added becomes current.
    void clear();
    void selectTab(const ITabData* tab);
    /// Ends every page.
    void destroy();

    ITabData* currentTab() const { return _currentTab; }
    std::vector<Ref<ITabData>> getTabs() const;
    /// A page comes once for each of its tabs.
    std::vector<Ref<ITabContent>> getAllContents() const;
    /// Null for a tab that is not there.
    IToggleLabeledElement* getTabButton(const ITabData* tab) const;
    ITabContent* getTabContent(const ITabData* tab) const;

    const Layout& tabsLayout() const { return tab_layout_container->layoutGroup()->layout(); }
    void setTabsLayout(const Layout& layout) { tab_layout_container->layoutGroup()->setLayout(layout); }
    /// Before the first tab is added.
    void setContentContainer(Ref<GuiClipLayoutContainer> container) { tab_content_container = container; }

private:
    struct Tab {
        Ref<ITabData> data;
        Ref<ITabContent> content;
        Ref<IToggleLabeledElement> button;
    };

    /// -1 for a tab that is not there.
    int indexOf(const ITabData* tab) const;
    void handler_tabSelected();

    /// In the order of the toggle group.
    std::vector<Tab> _tabs;
    Ref<ITabData> _currentTab;
    Ref<ToggleGroup> _toggle = make<ToggleGroup>();
};

/// A header that is drawn in a clip, and whose background stretches with its text.
class PopupTitleBase : public GuiClipNestedContainer {
public:
    Child<GuiClipScale9Image> bg{this, "bg"};
    /// Only marks where the text goes.
    Child<ClipLabel> tf{this, "tf"};

    PopupTitleBase();

    void setNode(const Node& node) override;
    void setText(std::string text);

private:
    Ref<GameLabel> _headerLabel = GameLabel::special24();
    double _minBgWidth = 0;
    double _paddingSide = 0;
};

} // namespace velmora
