/*
 * Shows what VIP brings for raids in one clip with a title, three texts, art and a button. The
 * base class's load() fills the clip from virtual methods, so a variant changes its words or its
 * button's action by overriding those and leaves load() alone. The info variant leads to the bank,
 * and the reward variant brings its own words but keeps the plain closing button.
 */
#include "features/billing/ui/raid_promo_popups.h"

#include "features/billing/ui/bank_popup.h"
#include "game/assets/game_asset.h"
#include "game/config/config_manager.h"
#include "game/config/locale.h"
#include "game/core/game_core.h"
#include "game/data/image_data.h"
#include "game/player/game_model.h"
#include "game/server/stash.h"
#include "game/ui/images/game_image.h"
#include "game/ui/popups/popup.h"

namespace velmora {

using Translate::translate;

class RaidPromoPopupClip : public PopupClipBase {
public:
    Child<SpecialClipLabel> tf_0{this, "tf_0"};
    Child<SpecialClipLabel> tf_1{this, "tf_1"};
    Child<SpecialClipLabel> tf_2{this, "tf_2"};
    Child<ClipLayout> layout_tf_1{this, "layout_tf_1",
                                  ClipLayout::verticalMiddleCenter(10, tf_0, tf_1, tf_2)};
    Child<GuiClipImage> image{this, "image"};
    Child<ClipButtonLabeled> button_go{this, "button_go"};
};

namespace {

/// The locale's own art, else the English one; empty when neither is there.
std::string artFile() {
    // The first name that has an image file wins: a locale id of "de" tries superBundleArt_de.png,
    // then superBundleArt_en.png.
    const std::string own = concat("superBundleArt_", core().config->locale().localeId(), ".png");
    for (const std::string& name : {own, std::string("superBundleArt_en.png")})
        if (GameAsset::getImageFile(name))
            return name;
    return {};
}

} // namespace

std::string GoldRaidTicketPromoPopup::middleText() const {
    return translate("UI_DIALOG_BILLING_GRAID_PROMO");
}

std::string GoldRaidTicketPromoPopup::bottomText() const {
    const std::string text = translate("UI_VIP_PROMO_BUNDLE_POPUP_TF_1");
    // Asian locales get the word in one colour, then a second colour code for the text after it;
    // the others get a sprite tag.
    const std::string mark =
        core().config->locale().isAsian()
            ? concat(ColorUtils::hexToRGBFormat(0xF2E84A), "VIP", ColorUtils::hexToRGBFormat(0xEFE0B3))
            : "^{sprite:gold_vip}^";
    const size_t at = text.find("%VIP%");
    // The 5 is the length of "%VIP%", and only its first occurrence is replaced. A text without it
    // must return early, since replace() throws at npos.
    return at == std::string::npos ? text : std::string(text).replace(at, 5, mark);
}

std::string GoldRaidTicketPromoPopup::buttonLabel() const {
    return translate("UI_DIALOG_VIP_TO_STORE");
}

void GoldRaidTicketPromoPopup::load() {
    _clip = setupClip<RaidPromoPopupClip>("vip_promo_bundle_popup");
    // The raid window's own title, which the promotion and its reward speak of.
    _clip->setTitle(translate("UI_POPUP_RAID_TITLE"));
    _clip->tf_0->setText(topText());
    _clip->tf_1->setText(middleText());
    _clip->tf_2->setText(bottomText());
    // Each text takes the height of its own lines, so that the three are centred as they read.
    for (SpecialClipLabel* label : {_clip->tf_0.get(), _clip->tf_1.get(), _clip->tf_2.get()})
        label->setHeight(UNSET);
    // The base class's top text is empty, which hides this label.
    _clip->tf_0->graphics()->setVisible(!topText().empty());
    // The method is virtual, so the info window's override runs although the base class is named
    // here.
    _clip->button_go->initialize(buttonLabel(), {this, &GoldRaidTicketPromoPopup::buttonAction});
    // Hidden first, so that the image stays away when artFile() finds nothing.
    _clip->image->graphics()->setVisible(false);
    if (const std::string art = artFile(); !art.empty())
        GameImage::from(_clip->image.get()).setImage(ImageData::simpleFile(art));
}

void GoldRaidTicketInfoPopup::buttonAction() {
    make<BillingPopupMediator>(GameModel::player())->open(Stash::click("action_toStore", stashParams()));
    close();
}

std::string GoldRaidTicketRewardPopup::topText() const {
    return translate("UI_DIALOG_RAID_ACTIVE_TITLE_01");
}

std::string GoldRaidTicketRewardPopup::middleText() const {
    return translate("UI_DIALOG_RAID_ACTIVE_TITLE_02");
}

std::string GoldRaidTicketRewardPopup::bottomText() const {
    return translate("UI_DIALOG_RAID_ACTIVE_TITLE_03");
}

// Only the label changes here: the inherited buttonAction() closes the window.
std::string GoldRaidTicketRewardPopup::buttonLabel() const {
    return translate("UI_COMMON_OK");
}

} // namespace velmora
