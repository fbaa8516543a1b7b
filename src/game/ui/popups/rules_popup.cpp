/*
 * Shows a text in a window made from the asset and clip that its data names, and shortens the
 * window for a short text. The constructor only keeps the data. Once the asset has loaded,
 * `onAssetLoaded` fills the clip, measures the text, fits the window to it and then moves the text
 * into a scroller.
 */
#include "game/ui/popups/rules_popup.h"

#include "controls/layout.h"
#include "game/ui/popups/popup.h"
#include "game/ui/widgets/scrolled_popup_clip.h"

#include <algorithm>

namespace velmora {

namespace {

/// Above and below the text, inside the scrolling area.
constexpr double TEXT_PADDING = 16;
/// A short text leaves the window no lower than this, so that it still reads as a window of rules.
constexpr double MIN_TEXT_AREA_HEIGHT = 180;

class RulesContentClip : public GuiClipNestedContainer {
public:
    Child<SpecialClipLabel> tf_rules{this, "tf_rules", make<SpecialClipLabel>()};
    Child<ClipLayout> layout{this, "layout", ClipLayout::verticalCenter(20, tf_rules)};
};

} // namespace

class RulesPopupClip : public ScrolledPopupClip {
public:
    Child<RulesContentClip> scroll_content{this, "scroll_content"};
};

RulesPopup::RulesPopup(const RulesPopupData& data)
    : AsyncPopupBase(data.assetName), _text(data.text), _clipName(data.clipName) {
    setBgData(data.bgData);
}

NavigateExecutor RulesPopup::getExecutor() {
    return [](const Navigation& navigation) {
        // Navigation without this data opens nothing.
        if (const auto* data = navigation.required<RulesPopupData>("its text and art"))
            openPopup<RulesPopup>(navigation.source, *data);
    };
}

void RulesPopup::onAssetLoaded() {
    const auto clip = setupClip<RulesPopupClip>(_clipName);
    clip->setTitle(Translate::translate("UI_POPUP_RULES_TITLE"));

    RulesContentClip& content = *clip->scroll_content;
    content.tf_rules->setText(_text);
    content.tf_rules->setHeight(UNSET);
    content.layout->setHeight(UNSET);
    // With both heights unset, the layout takes its height from the text; it must be validated
    // before that height is read.
    content.layout->validate();
    fitTo(*clip, content.layout->height() + 2 * TEXT_PADDING);

    GameScrollContainer* scroller = clip->addScroller(
        Layout::vertical(8).aligned(HAlign::Center).padded({.top = TEXT_PADDING, .bottom = TEXT_PADDING}));
    scroller->viewPort().addChild(content.layout);
}

void RulesPopup::fitTo(RulesPopupClip& clip, double textHeight) {
    DisplayObject& area = *clip.list_container->graphics();
    // In an area 400 high, a text of 100 counts as 132 with its padding, is raised to 180 and
    // leaves 220 to take out. A text of 500 leaves less than nothing, so the window keeps its
    // size.
    const double spare = area.height() - std::max(textHeight, MIN_TEXT_AREA_HEIGHT);
    if (spare > 0) {
        shortenAcross(clip, area, spare);
        onScreenResize();
    }
}

} // namespace velmora
