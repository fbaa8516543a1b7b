#pragma once

#include "clip/gui/gui_elements.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/clip_layout.h"
#include "game/ui/widgets/toggle_group.h"
#include "game/ui/widgets/touch_controllers.h"
#include "game/ui/widgets/tutorial_button.h"

namespace velmora {

class ITabData;
class Tween;

/// A clip that lights up and sounds when pressed, and dispatches `signal_click` when released over it.
class ClipButton : public GuiClipNestedContainer, public ITutorialButton, public IButtonView {
public:
    /// Optional. With it, a scaled placement stretches the skin and leaves the rest undistorted.
    OptionalChild<GuiClipScale9Image> upSkin{this, "upSkin"};
    /// Optional. With it, nothing else takes touches.
    OptionalChild<GuiClipNestedContainer> hit{this, "hit"};

    explicit ClipButton(Ref<Sprite> container = nullptr);

    DisplayObject* graphics() override { return GuiClipNestedContainer::graphics(); }
    void setNode(const Node& node) override;
    void dispose() override;

    /// A disabled button takes no touches and wears the theme's disabled look, its text with it.
    bool isEnabled() const { return controller->isEnabled(); }
    virtual void setEnabled(bool enabled) { controller->setEnabled(enabled); }
    /// For a tile or portrait that is disabled only to be shown, and for a part that shows in its own way
    /// that it cannot act: disabled, it keeps its colours.
    void keepColoursWhenDisabled() { _greysWhenDisabled = false; }
    /// The disabled look, greyed and faded, for a button that keeps taking touches, so that a tap can say
    /// what is missing.
    void showAsDisabled(bool disabled);
    /// Dresses the button in the theme's `skin_<name>`, as a layout's `skin` does, for a button whose part in
    /// its window changes.
    void setSkin(std::string_view name);
    /// The skin's body in `space`: the skin without the drop shadow that the kit's skins cast below it,
    /// or the button's bounds when it has no skin. What lights the button aims at its middle.
    Rect bodyBounds(const DisplayObject& space);
    /// How far the kit's button skins (`content/art/kit.xml`) cast their shadow below the body.
    static constexpr double SKIN_SHADOW = 3.25;

    void setupState(ButtonState state, bool newTouch) override;
    void click() override { dispatchClickSignal(); }

protected:
    void construct() override;
    virtual Ref<TouchButtonController> createTouchController();
    virtual void dispatchClickSignal() { signal_click.dispatch(); }
    virtual void playClickSound();
    /// Moves and stretches a part as the up skin was stretched.
    void stretchWithSkin(DisplayObject& part, const Node& node) const;

    Ref<TouchButtonController> controller;

private:
    Ref<Filter> filterFor(ButtonState state) const;

    bool _isHovered = false;
    bool _greysWhenDisabled = true;
};

/// The background of a tile, as a button.
using CutePanelClipButton = ClipButton;

/// A button with a text, which may carry markup.
class ClipButtonLabeled : public ClipButton {
public:
    ClipButtonLabeled();

    Child<SpecialClipLabel> guiClipLabel{this, "guiClipLabel", make<SpecialClipLabel>()};
    /// Optional: the text is centred in it, however many lines it has.
    OptionalChild<GuiClipLayoutContainer> labelContainer{this, "labelContainer"};

    void setNode(const Node& node) override;

    /// `button->initialize(Translate::translate("UI_COMMON_OK"), {this, &Popup::close});`
    void initialize(std::string text, const Delegate<>& onClick);
    const std::string& label() const { return guiClipLabel->text(); }
    virtual void setLabel(std::string text) { guiClipLabel->setText(std::move(text)); }
    /// Keeps the text centred.
    void setFontSize(int size);
};

/// A labelled button with a pulsing glow.
class ClipButtonLabeledGlow : public ClipButtonLabeled {
public:
    ClipButtonLabeledGlow();

    Child<GuiClipScale9Image> button_glow{this, "button_glow"};

    void setNode(const Node& node) override;
    void dispose() override;

    bool glow() const { return _glow; }
    void setGlow(bool glow);
    /// A button that cannot act does not glow, whatever its rule says, and glows again once it can.
    void setEnabled(bool enabled) override;

private:
    void showGlow();

    Ref<Tween> _pulse;
    bool _glow = true;
};

/// A button whose skin is as wide as what is put into `layoutGroup()`.
class AutoSizeButton : public ClipButton {
public:
    void setNode(const Node& node) override;

    ClipLayout* layoutGroup() const { return _content; }
    const Layout& layout() const { return _content->layout(); }
    void setLayout(const Layout& layout) { _content->setLayout(layout); }
    double minWidth() const { return _minWidth; }
    void setMinWidth(double width);

private:
    void fitSkin();

    Ref<ClipLayout> _content = make<ClipLayout>();
    double _minWidth = 0;
};

/// A button around any display objects, of its drawn size or as wide as they are.
class ContainerButton : public ClipButton {
public:
    /// Optional: the area for the content.
    OptionalChild<GuiClipLayoutContainer> layoutPlacer{this, "layoutPlacer"};

    ContainerButton();

    void setNode(const Node& node) override;

    void setAutoSize(bool autoSize);
    // These need the button bound.
    void addChild(Ref<DisplayObject> child) { _content->addChild(std::move(child)); }
    void removeChild(DisplayObject* child) { _content->removeChild(child); }
    void removeChildren() { _content->removeChildren(); }
    const Layout& layout() const { return _content->layout(); }
    void setLayout(const Layout& layout) { _content->setLayout(layout); }

private:
    void applyAutoSize();
    void fitSkin();

    Ref<LayoutGroup> _content;
    Rect _initialSkinBounds;
    Rect _initialContentBounds;
    bool _autoSize = false;
};

/// A button that each click selects or deselects, before `signal_click`.
class ClipToggleButton : public ClipButton, public virtual IToggleElement {
public:
    void setNode(const Node& node) override;
    void click() override;

    bool isSelected() const override { return _isSelected; }
    void setSelected(bool selected) override;
    /// Without `signal_updateSelectedState`.
    void setIsSelectedSilently(bool selected);

protected:
    /// Shows `isSelected()`; runs at binding and after each change.
    virtual void updateViewState() {}

private:
    bool _isSelected = false;
    bool _isBound = false;
};

/// A toggle that stands for a tab.
class IToggleLabeledElement : public virtual IToggleElement {
public:
    virtual void setData(Ref<ITabData> tab) = 0;
    virtual ITabData* data() const = 0;
    virtual DisplayObject* graphics() = 0;
};

/// A toggle that shows one of two backgrounds.
class ToggleRadioButton : public ClipToggleButton {
public:
    ToggleRadioButton();

    Child<ClipSprite> bg_selected{this, "bg_selected"};
    Child<ClipSprite> bg_up{this, "bg_up"};

protected:
    void updateViewState() override;
};

/// A check box with a text beside it.
class CheckBoxLabeledGuiToggleButton : public ToggleRadioButton {
public:
    CheckBoxLabeledGuiToggleButton();

    Child<SpecialClipLabel> guiClipLabel{this, "guiClipLabel", make<SpecialClipLabel>()};

    const std::string& label() const { return guiClipLabel->text(); }
    void setLabel(std::string text) { guiClipLabel->setText(std::move(text)); }
};

/// The popup theme's green labelled button, 130 wide.
Ref<ClipButtonLabeled> button_label18();
/// The popup theme's round button with the settings' cog.
Ref<ClipButton> button_settings();

} // namespace velmora
