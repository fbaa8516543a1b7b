#include "game/ui/popups/rules_popup.h"

#include "base/logger.h"
#include "game/ui/popups/popup.h"
#include "game/ui/widgets/scrolled_list.h"

namespace velmora {

namespace {

class RulesContentClip : public GuiClipNestedContainer {
public:
    Ref<SpecialClipLabel> tf_rules = make<SpecialClipLabel>();
    Ref<ClipLayout> layout = ClipLayout::verticalCenter(20, tf_rules);

    void bind(ClipBinder& clip) override {
        clip.member("tf_rules", tf_rules);
        clip.member("layout", layout);
    }
};

class RulesPopupClip : public PopupClipBase {
public:
    Ref<ClipSpriteUntouchable> gradient_top;
    Ref<ClipSpriteUntouchable> gradient_bottom;
    Ref<ClipLayout> list_container = ClipLayout::vertical(4);
    Ref<GuiClipLayoutContainer> scroll_slider_container;
    Ref<RulesContentClip> scroll_content;

    void bind(ClipBinder& clip) override {
        PopupClipBase::bind(clip);
        clip.member("gradient_top", gradient_top);
        clip.member("gradient_bottom", gradient_bottom);
        clip.member("list_container", list_container);
        clip.member("scroll_slider_container", scroll_slider_container);
        clip.member("scroll_content", scroll_content);
    }
};

} // namespace

RulesPopup::RulesPopup(const RulesPopupData& data) : AsyncPopupBase("dialog_rules.rsx"), _text(data.text) {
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
    const auto clip = setupClip<RulesPopupClip>("dialog_rules");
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
