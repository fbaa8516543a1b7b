#pragma once

#include "clip/gui/gui_animation.h"
#include "clip/gui/gui_elements.h"
#include "game/tutorial/actions.h"
#include "game/ui/widgets/clip_button.h"

namespace velmora {

class ButtonHoverSound;
class RedMarkerState;

/// A button of a town or of its menus, with a name and a red dot. Its clip may lack any of the parts.
class HomeScreenGuiClipButton : public ClipButton {
public:
    HomeScreenGuiClipButton();

    OptionalChild<GuiMarker> red_dot{this, "red_dot"};
    /// Where the marker rules draw.
    OptionalChild<GuiClipLayoutContainer> marker_icon{this, "marker_icon"};
    OptionalChild<ClipSprite> icon{this, "icon"};
    OptionalChild<ClipLabel> guiClipLabel{this, "guiClipLabel"};
    OptionalChild<GuiClipScale3Image> labelBackground{this, "labelBackground"};

    void setNode(const Node& node) override;
    void setEnabled(bool enabled) override;
    void dispose() override;

    void setLabel(std::string text);
    const RedMarkerState* redMarkerState() const { return _redMarkerState; }
    /// Null takes the dot away.
    void setRedMarkerState(const RedMarkerState* state);
    /// Only the look changes: a locked button still answers, to say what opens it.
    virtual void setLocked(bool locked);
    /// Moves the text into a layer over all buttons, where it shares a draw call with the other names.
    /// The button must be in its place.
    virtual void liftInto(Sprite& layer);

protected:
    virtual void updateRedMarker();
    bool isMarked() const;

private:
    const RedMarkerState* _redMarkerState = nullptr;
};

/// A picture that takes touches only where it is solid.
class GuiClipHitTestImage : public GuiClipImage {
public:
    void setNode(const Node& node) override;
};

/// A building, which glows under the pointer and is grey while locked.
class HomeScreenBuildingButton : public HomeScreenGuiClipButton {
public:
    HomeScreenBuildingButton();

    /// The still picture, which is seen only while locked.
    OptionalChild<GuiClipHitTestImage> hitTest_image{this, "hitTest_image"};
    OptionalChild<GuiAnimation> animation{this, "animation"};
    OptionalChild<GuiAnimation> hover_front{this, "hover_front"};
    OptionalChild<GuiAnimation> hover_back{this, "hover_back"};
    OptionalChild<ClipSprite> icon_lock{this, "icon_lock"};

    void setNode(const Node& node) override;
    void setupState(ButtonState, bool) override {}
    void setLocked(bool locked) override { setIsDissableEffect(locked); }
    void liftInto(Sprite& layer) override;
    void dispose() override;

    /// From 0 to 100.
    int hoverAnimationIntensity() const { return _intensity; }
    virtual void setHoverAnimationIntensity(int value);
    /// Fades the glow in or out.
    void setupAnimation(bool isOn);
    void setHoverSound(ButtonHoverSound* sound) { _hoverSound = sound; }

    bool isDissableEffect() const { return _isDissableEffect; }
    void setIsDissableEffect(bool value);

protected:
    static void showGlow(GuiAnimation* glow, int intensity);
    /// Shows the moving parts, or hides them while locked.
    virtual void showAnimation();

    int _intensity = -1;

private:
    void onHover();

    Ref<TouchHoverContoller> _hover;
    ButtonHoverSound* _hoverSound = nullptr;
    bool _isDissableEffect = false;
};

/// The town chest, which stands open and shines while its red marker is on.
class HomeScreenGuiChestClipButton : public HomeScreenBuildingButton, public ITutorialButtonBoundsProvider {
public:
    HomeScreenGuiChestClipButton();

    Child<GuiAnimation> hover_back_2{this, "hover_back_2"};
    Child<GuiAnimation> animation_closed{this, "animation_closed"};

    void setNode(const Node& node) override;
    void setHoverAnimationIntensity(int value) override;

    double tutorialButtonOffsetX() const override { return 0; }
    double tutorialButtonOffsetY() const override;
    double tutorialButtonRadius() const override;

private:
    void updateRedMarker() override;
    void showAnimation() override;
};

/// The part of the airship's button that floats.
class HomeScreenExpeditionsButtonZeppelinClip : public GuiClipNestedContainer {
public:
    HomeScreenExpeditionsButtonZeppelinClip();

    Child<GuiClipHitTestImage> hitTest_image{this, "hitTest_image"};
    Child<GuiAnimation> animation{this, "animation"};
    Child<GuiAnimation> hover_front{this, "hover_front"};
};

/// The airship, which sways over its name.
class HomeScreenExpeditionsButton : public HomeScreenBuildingButton {
public:
    HomeScreenExpeditionsButton();

    Child<HomeScreenExpeditionsButtonZeppelinClip> button{this, "button"};

    void setNode(const Node& node) override;

private:
    void sway(double seconds);

    Point _base;
    double _time = 0;
};

} // namespace velmora
