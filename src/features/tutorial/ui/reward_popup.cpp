/*
 * Fills the tutorial's reward window from the first of its entries and offers its OK button to the
 * tutorial as the way to close it.
 */
#include "features/tutorial/ui/reward_popup.h"

#include "game/assets/asset_storage.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/item_tiles.h"

namespace velmora {

class TutorialRewardPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<InventoryItemRenderer> item{this, "item"};
    Child<ClipSprite> new_mark{this, "new_mark"};
    Child<ClipLabel> tf_text{this, "tf_text"};
    Child<ClipButtonLabeled> button_ok{this, "button_ok"};
};

TutorialRewardExtendedPopup::TutorialRewardExtendedPopup(
    std::vector<TutorialRewardExtendedPopupValueObject> entries, std::string title)
    : ClipBasedPopup(nullptr, "tutorial_reward"), _entries(std::move(entries)), _title(std::move(title)) {}

RsxGameAsset& TutorialRewardExtendedPopup::clipAsset() const {
    return *AssetStorage::rsx().getByKey("dialog_tutorial");
}

TutorialActionsHolder TutorialRewardExtendedPopup::registerTutorial(const TutorialTarget&) {
    TutorialActionsHolder holder = TutorialActionsHolder::create(this);
    // The clip exists only after load; before that the holder is returned without a close button.
    return _clip ? holder.addCloseButton(_clip->button_ok) : holder;
}

void TutorialRewardExtendedPopup::load() {
    _clip = setupClip<TutorialRewardPopupClip>("dialog_tutorial_reward");
    _clip->tf_header->setText(_title);
    _clip->button_ok->initialize(Translate::translate("UI_COMMON_OK"),
                                 {this, &TutorialRewardExtendedPopup::close});
    // The test for an entry comes first in both conditions, so front is never called on an empty
    // list.
    const bool shown = !_entries.empty();
    _clip->item->graphics()->setVisible(shown && _entries.front().item);
    _clip->new_mark->graphics()->setVisible(shown && _entries.front().isNew);
    // With no entries the window still has its title and a working OK button; the tile and the
    // mark are hidden and the text is left as the clip has it.
    if (!shown)
        return;
    // An entry may have text but no item; its tile is then hidden and gets no data.
    if (_entries.front().item)
        _clip->item->setData(_entries.front().item);
    _clip->tf_text->setText(_entries.front().text);
}

} // namespace velmora
