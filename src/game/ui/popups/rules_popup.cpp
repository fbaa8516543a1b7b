#include "game/ui/popups/rules_popup.h"

#include "base/logger.h"
#include "game/ui/popups/popup.h"
#include "game/ui/widgets/scrolled_popup_clip.h"

namespace velmora {

namespace {

class RulesContentClip : public GuiClipNestedContainer {
public:
    Child<SpecialClipLabel> tf_rules{this, "tf_rules", make<SpecialClipLabel>()};
    Child<ClipLayout> layout{this, "layout", ClipLayout::verticalCenter(20, tf_rules)};
};

class RulesPopupClip : public ScrolledPopupClip {
public:
    Child<RulesContentClip> scroll_content{this, "scroll_content"};
};

} // namespace

RulesPopup::RulesPopup(const RulesPopupData& data)
    : AsyncPopupBase(data.assetName), _text(data.text), _clipName(data.clipName) {
    setBgData(data.bgData);
}

NavigateExecutor RulesPopup::getExecutor() {
    return [](const Navigation& navigation) {
        if (const auto* data = navigation.required<RulesPopupData>("its text and art"))
            openPopup<RulesPopup>(navigation.source, *data);
    };
}

void RulesPopup::onAssetLoaded() {
    const auto clip = setupClip<RulesPopupClip>(_clipName);
    clip->setTitle(Translate::translate("UI_POPUP_RULES_TITLE"));

    GameScrollContainer* scroller =
        clip->addScroller(Layout::vertical(8).aligned(HAlign::Center).padded({.top = 16, .bottom = 16}));

    RulesContentClip& content = *clip->scroll_content;
    content.tf_rules->setText(_text);
    content.tf_rules->setHeight(UNSET);
    content.layout->setHeight(UNSET);
    scroller->viewPort().addChild(content.layout);
}

} // namespace velmora
