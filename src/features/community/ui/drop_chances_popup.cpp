#include "features/community/ui/drop_chances_popup.h"

#include "base/json.h"
#include "features/community/ui/link_panel.h"
#include "game/assets/asset_storage.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/ui/popups/popup.h"
#include "game/ui/widgets/scrolled_list.h"

namespace velmora {

using Translate::translate;

class DropChancesPopupClip : public PopupClipBase {
public:
    Child<ClipSpriteUntouchable> gradient_top{this, "gradient_top"};
    Child<ClipSpriteUntouchable> gradient_bottom{this, "gradient_bottom"};
    Child<ClipLayout> list_container{this, "list_container", ClipLayout::vertical(4)};
    Child<GuiClipLayoutContainer> scroll_slider_container{this, "scroll_slider_container"};
    Child<SpecialClipLabel> tf_body{this, "tf_body", make<SpecialClipLabel>()};
    Child<ClipLayout> button_container{this, "button_container", ClipLayout::horizontalMiddleCentered(10)};
};

namespace {

const CommunityPage* pageOf(const Navigation& request) {
    if (const auto* page = request.dataAs<const CommunityPage*>())
        return *page;
    if (const auto* name = request.dataAs<Json>(); name && name->isString())
        return CommunityPage::valueOf(name->asString());
    return nullptr;
}

} // namespace

NavigateExecutor DropChancesPopup::getExecutor() {
    return [](const Navigation& request) { openPopup<DropChancesPopup>(request.source, pageOf(request)); };
}

DropChancesPopup::DropChancesPopup(const CommunityPage* page)
    : AsyncClipBasedPopup(nullptr, AssetStorage::rsx().getByName("dialog_random_chances.rsx"), WINDOW_NAME),
      _page(page) {}

void DropChancesPopup::onAssetLoaded() {
    _clip = setupClip<DropChancesPopupClip>("dialog_random_chances");
    _clip->setTitle(translate("UI_DIALOG_RANDOMWINDOW_TITLE"));
    _clip->tf_body->setText(translate("UI_DIALOG_RANDOMWINDOW_TEXT"));

    auto* bar = _clip->scroll_slider_container->container()->add<GameScrollBar>();
    bar->setHeight(_clip->scroll_slider_container->graphics()->height());
    auto* scroller = _clip->list_container->add<GameScrollContainer>(bar, _clip->gradient_top->graphics(),
                                                                     _clip->gradient_bottom->graphics());
    scroller->setLayout(Layout::vertical(8).aligned(HAlign::Center).padded({.top = 12, .bottom = 12}));
    scroller->setSize(_clip->list_container->width(), _clip->list_container->height());
    _clip->tf_body->setHeight(UNSET);
    scroller->viewPort().addChild(_clip->tf_body->graphics());

    _links = make<LinkPanelController>(*_clip->button_container);
    _links->setStashParams(stashParams());
    _links->setPage(_page);
}

} // namespace velmora
