/*
 * Supplies the texts and lookups for avatars and borders, and makes up nicknames. An avatar's
 * description depends on the current player at the moment of the call and on a task text prepared
 * earlier by applyLocale. Nicknames join one entry from each of two lists that init fills, picked
 * either at random or from a seed.
 */
#include "game/data/profile_storages.h"

#include "base/translate.h"
#include "features/quests/model/quest_description.h"
#include "features/quests/model/task_texts.h"
#include "game/assets/popup_theme.h"
#include "game/data/enum_storage.h"
#include "game/player/avatar_data.h"
#include "game/player/game_model.h"
#include "game/player/player.h"

namespace velmora {

namespace {

// The modulo lets an index run past the end, and the unsigned cast keeps a negative one in range
// too: -1 with 10 parts becomes 18446744073709551615 % 10 = 5. The empty check prevents a division
// by zero.
std::string partAt(const std::vector<std::string>& parts, int64_t index) {
    return parts.empty() ? std::string() : parts[static_cast<uint64_t>(index) % parts.size()];
}

std::string randomPart(const std::vector<std::string>& parts) {
    return partAt(parts, toInt64(randomUnit() * static_cast<double>(parts.size())));
}

} // namespace

PlayerAvatarDescription::PlayerAvatarDescription(const Json& data)
    : InventoryItemDescription(InventoryItemType::AVATAR, data),
      assetOwnerId(data["assetOwnerId"].asString()),
      assetType(data["assetType"].asString()),
      tabType{data["tabType"].asString()},
      unlockCondition(data["unlockCondition"]),
      translationMethod(data["translationMethod"].asString()) {}

std::string PlayerAvatarDescription::name() const {
    return Translate::translate("UI_AVATAR_SHOP_TITLE");
}

std::string PlayerAvatarDescription::descText() const {
    if (GameModel::player().avatarData->isAvailable(*this))
        return Translate::translate("UI_POPUP_PLAYER_AVATAR_UNLOCKED");
    // `taskDescription` is filled by applyLocale, so that has to run before this text is complete,
    // and again after a change of language.
    return Translate::translateArgs("UI_POPUP_PLAYER_AVATAR_CONTIDION", taskDescription);
}

void PlayerAvatarDescription::applyLocale() {
    if (unlockCondition)
        taskDescription = QuestDescriptionTaskTranslation::translateCondition(
            QuestConditionDescription(unlockCondition), translationMethod);
}

std::vector<const PlayerAvatarDescription*> PlayerAvatarStorage::getVisibleList() const {
    return filter([](const PlayerAvatarDescription& avatar) { return !avatar.hidden; });
}

std::vector<const PlayerAvatarDescription*> PlayerAvatarStorage::getHiddenList() const {
    return filter([](const PlayerAvatarDescription& avatar) { return avatar.hidden; });
}

// Needs an avatar whose `color` is set, since its ident completes the texture name.
Texture* PlayerAvatarStorage::getTextureBackground(const PlayerAvatarDescription& avatar) const {
    return popupTheme().getTexture("bg_hero_" + avatar.color->ident);
}

BorderDescription::BorderDescription(const Json& data)
    : InventoryItemDescription(InventoryItemType::BORDER, data),
      levelIcon(ImageData::data(data["levelIcon"])) {}

std::string BorderDescription::name() const {
    return Translate::translate("LIB_BORDER_NAME");
}

const BorderDescription* BorderDescriptionStorage::getItemById(int id) const {
    const BorderDescription* border = getById(id);
    // Still null when the default border itself is not in the data.
    return border ? border : getById(BorderDescription::DEFAULT_ID);
}

void NicknameStorage::init(const Json& section) {
    for (const Json& row : tableRows(section)) {
        // The two columns are tested separately, so a row may supply just one half and the lists
        // may differ in length.
        if (row["pre_1"])
            _firstParts.push_back(row["pre_1"].asString());
        if (row["suf_1"])
            _secondParts.push_back(row["suf_1"].asString());
    }
}

std::string NicknameStorage::getRandomNickname() const {
    return concat(randomPart(_firstParts), randomPart(_secondParts));
}

std::string NicknameStorage::getNicknameBySeed(int seed) const {
    // The same seed gives the same name as long as both lists keep their order and length. With 10
    // first and 20 second parts, seed 7 picks entries 7 and 262 % 20 = 2. Widening to 64 bits
    // before adding keeps a seed near the int limit from overflowing.
    return partAt(_firstParts, seed) + partAt(_secondParts, int64_t{seed} + 255);
}

} // namespace velmora
