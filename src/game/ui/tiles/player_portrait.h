#pragma once

#include "game/data/image_data.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/clip_button.h"

namespace velmora {

class InventoryItemDescription;
class PlayerAvatarDescription;
class UserInfo;

/// A round avatar on the background of its rarity, over a square placeholder of a clip.
class AvatarDescRenderer : public Sprite, public IGuiClip {
public:
    AvatarDescRenderer();

    AvatarDescRenderer* graphics() override { return this; }
    void setNode(const Node& node) override;

    const PlayerAvatarDescription* data() const { return _data; }
    /// Null shows a stand-in.
    void setData(const PlayerAvatarDescription* avatar);
    void setBgTexture(Texture* texture) { _background->setTexture(texture); }
    void setIcon(ImageDataRef icon);
    /// -1 turns the avatar to face the other way, as the right-hand side of a face-off shows it.
    void setDirection(int direction) {
        _direction = direction;
        applyDirection();
    }

private:
    void applyDirection();

    Ref<RoundImage> _background;
    Ref<RoundImage> _picture;
    const PlayerAvatarDescription* _data = nullptr;
    double _baseScale = 1;
    int _direction = 1;
};

/// A player's avatar in their border, with level and name. It takes presses only once it is enabled.
class PlayerPortraitClip : public ClipButton {
public:
    static constexpr int DEFAULT_BORDER_ID = 0;

    Child<AvatarDescRenderer> portrait{this, "portrait"};
    Child<GuiClipImage> border{this, "border"};
    // These are null in a clip that lacks them.
    OptionalChild<ClipLabel> tf_label_nickname{this, "tf_label_nickname"};
    OptionalChild<ClipLabel> tf_level{this, "tf_level"};
    OptionalChild<GuiClipImage> level_plate{this, "level_plate"};

    /// From the popup theme, 96 by 96.
    static Ref<PlayerPortraitClip> create();
    /// Whether the item is an avatar or a border, which are shown on a portrait instead of in a frame.
    static bool shows(const InventoryItemDescription& item);

    explicit PlayerPortraitClip(bool doNotShowLeagueBorder = false);

    void setNode(const Node& node) override;

    /// Null shows the first avatar without a level.
    void setData(const UserInfo* info);
    void setBorderAndLevel(const UserInfo* info);
    void setBorder(int borderId);
    void setLevel(int level);
    void setAvatarDescriptionOnly(const PlayerAvatarDescription* avatar);
    /// Shows the player wearing that avatar or border.
    void tryOn(const InventoryItemDescription& item);

protected:
    void construct() override;

private:
    void showBorder(int borderId);

    bool _doNotShowLeagueBorder;
    double _defaultLevelX = 0;
};

} // namespace velmora
