/*
 * Draws a player's portrait: a round avatar over a background, with a border and, where the clip
 * has them, a level and a name. The portrait button looks up avatars and borders by id and leaves
 * the two layers of the face, and the way they look, to the avatar renderer. Positions and scales
 * that later calls change are first recorded when the clip's node is applied, so setNode has to
 * run before data is set. Trying on an item starts from the current player's data and replaces
 * only what the item changes.
 */
#include "game/ui/tiles/player_portrait.h"

#include "base/strings.h"
#include "features/heroes/model/hero_description.h"
#include "game/assets/asset_storage.h"
#include "game/assets/atlas_storages.h"
#include "game/assets/popup_theme.h"
#include "game/data/data_storage.h"
#include "game/data/profile_storages.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/ui/images/game_image.h"

namespace velmora {

namespace {

constexpr int DEFAULT_AVATAR_ID = 1;

/// The faces of enemies are drawn looking the other way.
bool facesAway(const PlayerAvatarDescription& avatar) {
    // The owner's id is read as a hero's id only for avatars of the hero type; the others are
    // never turned by this test.
    return avatar.assetType == PlayerAvatarDescription::ASSET_TYPE_HERO &&
           !HeroDescriptionStorage::isPlayableHeroId(std::atoi(avatar.assetOwnerId.c_str()));
}

} // namespace

AvatarDescRenderer::AvatarDescRenderer()
    : _background(make<RoundImage>(AssetStorage::gui().EMPTY)),
      _picture(make<RoundImage>(AssetStorage::gui().EMPTY)) {
    // The background is added first, so the picture is drawn over it.
    addChild(_background);
    addChild(_picture);
}

void AvatarDescRenderer::setNode(const Node& node) {
    const Matrix& matrix = node.state.matrix;
    setPosition(matrix.tx, matrix.ty);
    setScaleX(matrix.a);
    setScaleY(matrix.d);
    // The placeholder is taken as square: its width alone gives both sides.
    const double size = node.clip->bounds.width;
    _background->setSize(size, size);
    _picture->setSize(size, size);
    // Read after the resize, because mirroring multiplies this scale by 1 or -1 and must keep the
    // size.
    _baseScale = _picture->scaleX();
}

void AvatarDescRenderer::setData(const PlayerAvatarDescription* avatar) {
    _data = avatar;
    if (!avatar) {
        setIcon(ImageData::staticTexture(popupTheme().friend_texture()));
        return;
    }
    if (Texture* background = DataStorage::playerAvatar().getTextureBackground(*avatar))
        setBgTexture(background);
    setIcon(avatar->icon);
    // This needs _data, which is set above. A direction given before any avatar is only stored,
    // and takes effect here.
    applyDirection();
}

void AvatarDescRenderer::setIcon(ImageDataRef icon) {
    GameImage::from(_picture).setImage(std::move(icon));
}

void AvatarDescRenderer::applyDirection() {
    if (!_data)
        return;
    // The two reversals cancel out: an enemy's avatar with direction -1 gets sign 1 and is drawn
    // as it is.
    const int sign = facesAway(*_data) ? -_direction : _direction;
    for (RoundImage* image : {_background.get(), _picture.get()}) {
        image->setScaleX(_baseScale * sign);
        // A negative scale flips the image over its left edge, so it is moved right by its full
        // width: at width 80, sign -1 gives x 80 and sign 1 gives x 0.
        image->setX((1 - sign) * image->width() / 2);
    }
}

PlayerPortraitClip::PlayerPortraitClip(bool doNotShowLeagueBorder)
    : _doNotShowLeagueBorder(doNotShowLeagueBorder) {
    // A portrait is a picture until a window makes it a button.
    keepColoursWhenDisabled();
}

Ref<PlayerPortraitClip> PlayerPortraitClip::create() {
    return popupTheme().create<PlayerPortraitClip>("playerPortraitClip");
}

bool PlayerPortraitClip::shows(const InventoryItemDescription& item) {
    return item.type == InventoryItemType::AVATAR || item.type == InventoryItemType::BORDER;
}

void PlayerPortraitClip::construct() {
    ClipButton::construct();
    // Disabled from the start, so a window that wants presses has to enable the portrait itself.
    setEnabled(false);
}

void PlayerPortraitClip::setNode(const Node& node) {
    ClipButton::setNode(node);
    if (tf_level)
        _defaultLevelX = tf_level->x();
}

void PlayerPortraitClip::setData(const UserInfo* info) {
    setBorderAndLevel(info);
    portrait->setData(DataStorage::playerAvatar().getAvatarById(info ? info->avatarId() : DEFAULT_AVATAR_ID));
}

void PlayerPortraitClip::setBorderAndLevel(const UserInfo* info) {
    // The default border stands in both when there is no player and when this portrait was told
    // not to show league borders.
    const int borderId = info && !_doNotShowLeagueBorder ? info->borderId() : DEFAULT_BORDER_ID;
    showBorder(borderId);
    if (info) {
        setLevel(info->level());
        if (tf_label_nickname)
            tf_label_nickname->setText(info->nickname());
        const BorderDescription* description = DataStorage::border().getItemById(borderId);
        if (level_plate && description)
            GameImage::from(level_plate).setImage(description->levelIcon);
    }
    if (level_plate)
        level_plate->graphics()->setVisible(info);
    if (tf_level)
        tf_level->setVisible(info);
}

void PlayerPortraitClip::setBorder(int borderId) {
    // The flag is tested here and in setBorderAndLevel, not in showBorder, so the default border
    // and a border tried on still appear on a portrait that has it set.
    if (!_doNotShowLeagueBorder)
        showBorder(borderId);
}

void PlayerPortraitClip::setLevel(int level) {
    if (!tf_level)
        return;
    tf_level->setText(toText(level));
    // A leading 1 is mostly blank, which would push the number off centre.
    tf_level->setX(_defaultLevelX - (tf_level->text().starts_with('1') ? 1 : 0));
}

void PlayerPortraitClip::setAvatarDescriptionOnly(const PlayerAvatarDescription* avatar) {
    portrait->setData(avatar);
    showBorder(DEFAULT_BORDER_ID);
}

void PlayerPortraitClip::tryOn(const InventoryItemDescription& item) {
    // Puts back the worn avatar, border and level first. The portrait is reused, and a border
    // tried after an avatar would otherwise surround the avatar tried before.
    setData(GameModel::player().getUserInfo());
    // Whatever is not a border is taken for an avatar, so callers ask shows() first.
    if (item.type != InventoryItemType::BORDER) {
        portrait->setIcon(item.icon);
        return;
    }
    GameImage::from(border).setImage(item.icon);
    // The level sits on the plate of the border tried on, not on that of the border worn.
    if (const auto* tried = dynamic_cast<const BorderDescription*>(&item); tried && level_plate)
        GameImage::from(level_plate).setImage(tried->levelIcon);
}

void PlayerPortraitClip::showBorder(int borderId) {
    // An id without a description leaves the present border in place.
    if (const BorderDescription* description = DataStorage::border().getItemById(borderId))
        GameImage::from(border).setImage(description->icon);
}

} // namespace velmora
