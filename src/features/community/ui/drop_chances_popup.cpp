/*
 * Shows the drop chances text in a scrolling window, with a row of community links beneath it. The
 * navigation request is first reduced to a page pointer, which the popup holds until its asset has
 * loaded; only then are the clip, the text and the link row built.
 */
#include "features/community/ui/drop_chances_popup.h"

#include "base/json.h"
#include "controls/layout.h"
#include "features/community/ui/link_panel.h"
#include "game/assets/asset_storage.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/ui/popups/popup.h"
#include "game/ui/widgets/scrolled_popup_clip.h"

namespace velmora {

using Translate::translate;

class DropChancesPopupClip : public ScrolledPopupClip {
public:
    Child<SpecialClipLabel> tf_body{this, "tf_body", make<SpecialClipLabel>()};
    Child<ClipLayout> button_container{this, "button_container", ClipLayout::horizontalMiddleCentered(10)};
};

namespace {

const CommunityPage* pageOf(const Navigation& request) {
    if (const auto* page = request.dataAs<const CommunityPage*>())
        return *page;
    // A name no rule or letter has filled still yields a page, but one without links, so the
    // window opens with its row folded away.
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

    GameScrollContainer* scroller =
        _clip->addScroller(Layout::vertical(8).aligned(HAlign::Center).padded({.top = 12, .bottom = 12}));
    // Drops any height set on the label before it goes into the scroller, so that the text is not
    // held to a fixed size there.
    _clip->tf_body->setHeight(UNSET);
    scroller->viewPort().addChild(_clip->tf_body->graphics());

    _links = make<LinkPanelController>(*_clip->button_container);
    _links->setStashParams(stashParams());
    _links->setPage(_page);
    // Without links their band goes, rather than stand empty under the text.
    if (_clip->button_container->numChildren() == 0)
        foldAway(*_clip, {_clip->button_container->graphics()});
}

} // namespace velmora
