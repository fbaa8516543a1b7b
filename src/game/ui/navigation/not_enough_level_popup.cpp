#include "game/ui/navigation/not_enough_level_popup.h"

#include "game/data/mechanic_storage.h"
#include "game/ui/images/clip_images.h"
#include "game/ui/popups/popup.h"

namespace velmora {

namespace {

class MechanicNotEnoughLevelPopupRenderer : public GuiClipNestedContainer {
public:
    Ref<FramedImageClipLoader> image;

    void bind(ClipBinder& clip) override { clip.member("image", image); }
};

class MechanicNotEnoughLevelPopupClip : public PopupClipBase {
public:
    Ref<ClipLabel> tf_header;
    Ref<ClipLabel> tf_caption;
    Ref<ClipLabel> tf_footer;
    Ref<ClipButtonLabeled> button_ok;
    Ref<GuiMarker> image_marker;

    void bind(ClipBinder& clip) override {
        PopupClipBase::bind(clip);
        clip.member("tf_header", tf_header);
        clip.member("tf_caption", tf_caption);
        clip.member("tf_footer", tf_footer);
        clip.member("button_ok", button_ok);
        clip.member("image_marker", image_marker);
    }
};

class MechanicNotEnoughLevelPopup
    : public ThemePopup<MechanicNotEnoughLevelPopupClip, MechanicNotEnoughLevelPopupMediator> {
public:
    explicit MechanicNotEnoughLevelPopup(MechanicNotEnoughLevelPopupMediator* owner)
        : ThemePopup(owner, "mechanic_not_enough_level_popup") {}

    void dispose() override {
        if (_picture)
            _picture->image->dispose();
        ThemePopup::dispose();
    }

private:
    void build() override {
        clip->tf_header->setText(text("HEADER"));
        clip->tf_caption->setText(text("CAPTION"));
        clip->tf_footer->setText(Translate::translate("UI_BOSS_NOT_ENOUGH_LEVEL_POPUP_TF_FOOTER"));
        clip->button_ok->initialize(Translate::translate("UI_COMMON_OK"), {this, &ThemePopup::close});

        _picture = popupTheme().create<MechanicNotEnoughLevelPopupRenderer>(
            concat(mediator->isClanMechanic() ? "clan" : "renderer", "_mechanic_not_enough_level_popup"));
        _picture->image->load(mediator->mechanicType() + "_level_req.jpg");
        clip->image_marker->container()->addChild(_picture->graphics());
    }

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
    return &_mechanic == MechanicStorage::CLAN.get();
}

} // namespace velmora
