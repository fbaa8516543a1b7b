#include "game/ui/popups/rules_popup.h"

#include "base/logger.h"
#include "game/ui/popups/popup.h"
#include "game/ui/widgets/scrolled_list.h"

namespace velmora {

namespace {

class RulesContentClip : public GuiClipNestedContainer {
public:
    Child<SpecialClipLabel> tf_rules{this, "tf_rules", make<SpecialClipLabel>()};
    Child<ClipLayout> layout{this, "layout", ClipLayout::verticalCenter(20, tf_rules)};
};

class RulesPopupClip : public PopupClipBase {
public:
    Child<ClipSpriteUntouchable> gradient_top{this, "gradient_top"};
    Child<ClipSpriteUntouchable> gradient_bottom{this, "gradient_bottom"};
    Child<ClipLayout> list_container{this, "list_container", ClipLayout::vertical(4)};
    Child<GuiClipLayoutContainer> scroll_slider_container{this, "scroll_slider_container"};
    Child<RulesContentClip> scroll_content{this, "scroll_content"};
};

} // namespace

RulesPopup::RulesPopup(const RulesPopupData& data)
    : AsyncPopupBase(data.assetName), _text(data.text), _clipName(data.clipName) {
    setBgData(data.bgData);
}

NavigateExecutor RulesPopup::getExecutor() {
    return [](const Navigation& navigation) {
        const auto* data = navigation.dataAs<RulesPopupData>();
        ensure(data, "the rules window needs a RulesPopupData");
        openPopup<RulesPopup>(navigation.source, *data);
    };
}

void RulesPopup::onAssetLoaded() {
    const auto clip = setupClip<RulesPopupClip>(_clipName);
    clip->setTitle(Translate::translate("UI_POPUP_RULES_TITLE"));

    auto* bar = clip->scroll_slider_container->container()->add<GameScrollBar>();
    bar->setHeight(clip->scroll_slider_container->graphics()->height());
    auto* scroller = clip->list_container->add<GameScrollContainer>(bar, clip->gradient_top->graphics(),
                                                                    clip->gradient_bottom->graphics());
    scroller->setLayout(Layout::vertical(8).aligned(HAlign::Center).padded({.top = 16, .bottom = 16}));
    scroller->setSize(clip->list_container->width(), clip->list_container->height());

    RulesContentClip& content = *clip->scroll_content;
    content.tf_rules->setText(_text);
    content.tf_rules->setHeight(UNSET);
    content.layout->setHeight(UNSET);
    scroller->viewPort().addChild(content.layout);
}

} // namespace velmora
