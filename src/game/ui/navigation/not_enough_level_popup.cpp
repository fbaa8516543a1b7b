/*
 * Builds the popup for a feature that is still locked by team level. The mediator creates it and
 * supplies the level, the type and whether the feature is the clan; the popup turns these into
 * texts and a picture when it is built. The type forms both the text keys and the image's file
 * name, so a mechanic shown here needs translations and a picture under its type. The mediator
 * holds the mechanic by reference, so the description must outlive it.
 */
#include "game/ui/navigation/not_enough_level_popup.h"

#include "game/data/mechanic_storage.h"
#include "game/ui/images/clip_images.h"
#include "game/ui/popups/popup.h"

namespace velmora {

namespace {

class MechanicNotEnoughLevelPopupRenderer : public GuiClipNestedContainer {
public:
    Child<FramedImageClipLoader> image{this, "image"};
};

/// The clan's picture has a frame of its own.
class MechanicClanNotEnoughLevelPopupRenderer : public MechanicNotEnoughLevelPopupRenderer {};

class MechanicNotEnoughLevelPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<ClipLabel> tf_caption{this, "tf_caption"};
    Child<ClipLabel> tf_footer{this, "tf_footer"};
    Child<ClipButtonLabeled> button_ok{this, "button_ok"};
    Child<GuiMarker> image_marker{this, "image_marker"};
};

class MechanicNotEnoughLevelPopup
    : public ThemePopup<MechanicNotEnoughLevelPopupClip, MechanicNotEnoughLevelPopupMediator> {
public:
    explicit MechanicNotEnoughLevelPopup(MechanicNotEnoughLevelPopupMediator* owner)
        : ThemePopup(owner, "mechanic_not_enough_level_popup") {}

    void dispose() override {
        // Null until build has run. The picture is created apart from the clip, so its loader is
        // disposed by hand, before the base takes the popup down.
        if (_picture)
            _picture->image->dispose();
        ThemePopup::dispose();
    }

private:
    void build() override {
        clip->tf_header->setText(text("HEADER"));
        clip->tf_caption->setText(text("CAPTION"));
        // Unlike the header and the caption, the footer uses one key for all mechanics.
        clip->tf_footer->setText(Translate::translate("UI_BOSS_NOT_ENOUGH_LEVEL_POPUP_TF_FOOTER"));
        clip->button_ok->initialize(Translate::translate("UI_COMMON_OK"), {this, &ThemePopup::close});

        if (mediator->isClanMechanic())
            _picture = popupTheme().create<MechanicClanNotEnoughLevelPopupRenderer>(
                "clan_mechanic_not_enough_level_popup");
        else
            _picture = popupTheme().create<MechanicNotEnoughLevelPopupRenderer>(
                "renderer_mechanic_not_enough_level_popup");
        // A type "arena" loads "arena_level_req.jpg".
        _picture->image->load(mediator->mechanicType() + "_level_req.jpg");
        clip->image_marker->container()->addChild(_picture->graphics());
    }

    // For the part "HEADER", the type "arena" and level 10 the key is
    // UI_NOT_ENOUGH_LEVEL_POPUP_TF_HEADER_MECHANIC_ARENA, with 10 as the argument.
    std::string text(std::string_view part) const {
        return Translate::translateArgs(
            concat("UI_NOT_ENOUGH_LEVEL_POPUP_TF_", part, "_MECHANIC_", toUpper(mediator->mechanicType())),
            mediator->level());
    }

    Ref<MechanicNotEnoughLevelPopupRenderer> _picture;
};

} // namespace

Ref<PopupBase> MechanicNotEnoughLevelPopupMediator::createPopup() {
    return make<MechanicNotEnoughLevelPopup>(this);
}

int MechanicNotEnoughLevelPopupMediator::level() const {
    return _mechanic.teamLevel;
}

const std::string& MechanicNotEnoughLevelPopupMediator::mechanicType() const {
    return _mechanic.type;
}

bool MechanicNotEnoughLevelPopupMediator::isClanMechanic() const {
    // Compared by address, so the mediator must be given the storage's own description; a copy
    // would get the ordinary frame.
    return &_mechanic == MechanicStorage::CLAN.get();
}

} // namespace velmora
