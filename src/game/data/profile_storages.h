#pragma once

#include "game/data/item_description.h"

namespace velmora {

class Texture;

/// The tab of the avatar chooser that lists an avatar.
struct AvatarTabType {
    bool operator==(const AvatarTabType&) const = default;

    std::string ident;
};

/// A portrait that the player can unlock.
class PlayerAvatarDescription : public InventoryItemDescription {
public:
    static constexpr std::string_view ASSET_TYPE_HERO = "hero";
    static constexpr std::string_view ASSET_TYPE_HERO_ICON = "hero_icon";

    explicit PlayerAvatarDescription(const Json& data);

    std::string name() const override;
    /// Tells whether the player has the avatar, or else how to get it.
    std::string descText() const override;
    std::string iconTexture() const override { return assetTexture; }
    void applyLocale() override;

    std::string assetOwnerId;
    std::string assetType;
    AvatarTabType tabType;
    /// The quest condition that unlocks it, and how that is worded.
    Json unlockCondition;
    std::string translationMethod;
    std::string taskDescription;
};

class PlayerAvatarStorage : public DescriptionStorage<PlayerAvatarDescription> {
public:
    const PlayerAvatarDescription* getAvatarById(int id) const { return getById(id); }
    const std::vector<const PlayerAvatarDescription*>& getItems() const { return getList(); }
    std::vector<const PlayerAvatarDescription*> getVisibleList() const;
    std::vector<const PlayerAvatarDescription*> getHiddenList() const;
    /// The plate behind the portrait, in the colour of its rarity.
    Texture* getTextureBackground(const PlayerAvatarDescription& avatar) const;
};

/// A frame around the avatar, owned as an inventory item.
class BorderDescription : public InventoryItemDescription {
public:
    /// The border that every player has.
    static constexpr int DEFAULT_ID = 0;

    explicit BorderDescription(const Json& data);

    std::string name() const override;

    ImageDataRef levelIcon;
};

class BorderDescriptionStorage : public DescriptionStorage<BorderDescription> {
public:
    /// The default border for an unknown id.
    const BorderDescription* getItemById(int id) const;
    const std::vector<const BorderDescription*>& getItems() const { return getList(); }
};

/// The first and second halves from which nicknames are made up.
class NicknameStorage {
public:
    void init(const Json& section);

    std::string getRandomNickname() const;
    std::string getNicknameBySeed(int seed) const;

private:
    std::vector<std::string> _firstParts;
    std::vector<std::string> _secondParts;
};

} // namespace velmora
