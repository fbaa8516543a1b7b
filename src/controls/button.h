#pragma once

#include "controls/label.h"
#include "controls/layout.h"

namespace velmora {

/// A skin stretched behind an icon and a label, for screens that are built in code.
class Button : public Control {
public:
    const std::string& label() const { return _label->text(); }
    void setLabel(std::string text) { _label->setText(std::move(text)); }
    /// For its format.
    Label& labelControl() const { return *_label; }

    void setIcon(Ref<DisplayObject> icon);
    void setPadding(Insets padding) { change(_content, _content.padded(padding), Invalid::Layout); }
    /// Between the icon and the label.
    void setGap(double gap) { change(_content, _content.withGaps(gap, 0), Invalid::Layout); }

protected:
    void construct() override;
    void draw(Invalid what) override;
    DisplayObject* hitTestContent(Point point) override;
    void onChildLayoutChanged() override;

    virtual Ref<Label> createLabel();
    /// A touch that began on the button ended, over it or not.
    virtual void onReleased(bool inside) = 0;

private:
    void onTouch(TouchEvent& event);

    Layout _content = Layout::horizontal().centered();
    Ref<DisplayObject> _icon;
    Ref<Label> _label;
    bool _isArranging = false;
};

/// A labelled box that each tap ticks or clears.
class Check : public Button {
public:
    /// How the box looks in one of its two states.
    struct Look {
        Ref<DisplayObject> icon;
        TextFormat format;
    };

    Signal<> signal_change;

    bool isSelected() const { return _isSelected; }
    void setSelected(bool selected);
    void setIcons(Ref<DisplayObject> normal, Ref<DisplayObject> selected);
    void setLabelFormats(TextFormat normal, TextFormat selected);

protected:
    void onReleased(bool inside) override;

private:
    void showState();

    Look _normal;
    Look _selected;
    bool _isSelected = false;
};

} // namespace velmora
