#pragma once

#include "features/adventures/model/adventure_lib.h"
#include "features/adventures/ui/adventure_clips.h"

namespace velmora {

class HeroPreviewWithSpinner;

/// The clip of the comics: a picture that covers the screen, the message panel and the figures' places.
class AdventureSplashScreenClip : public GuiClipNestedContainer {
public:
    Child<MessagePanelClip> message_panel{this, "message_panel"};
    Child<GuiClipNestedContainer> bg{this, "bg"};
    Children<GuiClipContainer> placer{this, "placer"};

    void setSlide(const ComicsSlideData& slide);
    void dispose() override;

protected:
    void setNode(const Node& node) override;

private:
    std::vector<Ref<HeroPreviewWithSpinner>> _figures;
};

/// Plays a run of comics slides, one a tap.
class AdventureSplashScreen : public Object {
public:
    /// The run has ended.
    Signal<> close;

    explicit AdventureSplashScreen(Ref<AdventureSplashScreenClip> clip);

    void showSlides(ComicsSlides slides);
    /// Covers the screen with the picture and keeps the message panel at its bottom, again after a resize.
    void place();
    DisplayObject* graphics() const { return _clip->graphics(); }
    void dispose() override;

private:
    void next();

    Ref<AdventureSplashScreenClip> _clip;
    // The picture's own size and where the layout puts the panel.
    double _pictureWidth;
    double _pictureHeight;
    LayoutPlaces _layout;
    ComicsSlides _slides;
    size_t _next = 0;
};

} // namespace velmora
