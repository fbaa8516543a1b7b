/*
 * Builds the finished wall post for a hero from the templates in the static data. `init` fills
 * three maps, which the getters only read, so it has to run before a post is asked for.
 * `fillHeroPostParams` fetches the templates of the object and the action, puts the hero's id into
 * them, translates the resulting keys and adds a picture. The picture comes from the storage's own
 * table on one network and from the asset files on the others.
 */
#include "game/device/posting.h"

#include "base/translate.h"
#include "game/assets/asset_storage.h"
#include "game/assets/loading/asset_file.h"
#include "game/config/config_manager.h"
#include "game/config/game_context.h"
#include "game/config/locale.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"

namespace velmora {

namespace {

// Only the first occurrence is replaced, and a text without the placeholder comes back unchanged:
// "hero_%id%" with the value "7" gives "hero_7".
std::string replaceFirst(std::string text, std::string_view placeholder, std::string_view value) {
    if (const size_t at = text.find(placeholder); at != std::string::npos)
        text.replace(at, placeholder.size(), value);
    return text;
}

// The result points into the map itself, so it holds only while that entry exists.
template <class T>
const T* findIn(const std::map<std::string, T>& table, const std::string& key) {
    const auto found = table.find(key);
    return found == table.end() ? nullptr : &found->second;
}

std::string heroImage(const SocialGraphObject& object, int heroId, ActionType action) {
    if (core().context->networkIdent() == PlatformNetwork::VKONTAKTE)
        return DataStorage::posting().getVkPhoto(ObjectType::HERO, heroId, action);
    // Only the part after the last slash names the asset: "a/b/c.png" gives "c.png". Without a
    // slash, `npos + 1` wraps to 0 and the whole path is kept.
    const std::string path = object.getImage(heroId, action, core().config->locale().localeId());
    const Ref<AssetFile> file = AssetStorage::instance().getAssetFile(path.substr(path.rfind('/') + 1));
    return file ? file->remoteUrl() : "";
}

std::string colorText(int colorId) {
    const HeroColor* color = DataStorage::enums().getById_HeroColor(colorId);
    if (!color)
        throw LibParseError(concat("there is no hero colour ", colorId));
    // Adds whatever the ident has beyond its major part: an ident "blue+2" with the major part
    // "blue" would add "+2" to the name.
    return color->name + color->ident.substr(color->majorIdentFraction().size());
}

} // namespace

std::string SocialGraphObject::getName(int id) const {
    return replaceFirst(name, "%id%", toText(id));
}

std::string SocialGraphObject::getDesc(int id) const {
    return replaceFirst(desc, "%id%", toText(id));
}

std::string SocialGraphObject::getImage(int id, ActionType action, const std::string& locale) const {
    const std::string localised = replaceFirst(replaceFirst(image, "%id%", toText(id)), "%locale%", locale);
    return replaceFirst(localised, "%action%", typeOf(action));
}

void SocialGraphStorage::init(const Json& data) {
    for (const Json& row : data["object"].items())
        _objects[row["ident"].asString()] = {row["ident"].asString(), row["name"].asString(),
                                             row["desc"].asString(), row["image"].asString()};
    for (const Json& row : data["action"].items())
        _actions[row["ident"].asString()] = {row["ident"].asString(), row["desc"].asString()};
    for (const Json& row : data["vkMap"].items())
        _vkPhotos[concat(row["objectType"], '_', row["objectId"].asInt(), '_', row["actionType"])] =
            row["mediaId"].asString();
}

const SocialGraphObject* SocialGraphStorage::getObjectByType(ObjectType type) const {
    return findIn(_objects, typeOf(type));
}

const SocialGraphAction* SocialGraphStorage::getActionByType(ActionType type) const {
    return findIn(_actions, typeOf(type));
}

std::string SocialGraphStorage::getVkPhoto(ObjectType object, int objectId, ActionType action) const {
    const std::string* photo = findIn(_vkPhotos, concat(typeOf(object), '_', objectId, '_', typeOf(action)));
    return photo ? *photo : "";
}

StoryPostParams PostUtils::fillHeroPostParams(int heroId, ActionType actionType, int actionId) {
    StoryPostParams post{
        .object = typeOf(ObjectType::HERO), .action = typeOf(actionType), .objectId = heroId};
    const SocialGraphObject* object = DataStorage::posting().getObjectByType(ObjectType::HERO);
    const SocialGraphAction* action = DataStorage::posting().getActionByType(actionType);
    // A gain or a hold is posted without an action text, so its template may be missing. For the
    // other types the check below makes sure that `action` can be dereferenced.
    const bool described = actionType != ActionType::GAIN && actionType != ActionType::HOLD;
    if (!object || (described && !action))
        throw LibParseError("\"socialGraph\" lacks the post " + post.ident());

    const std::string name = Translate::translate(object->getName(heroId));
    post.image = heroImage(*object, heroId, actionType);
    post.objectDescription = Translate::translateArgs(object->getDesc(heroId), name);
    if (actionType == ActionType::OBTAIN) {
        post.actionDescription = Translate::translateArgs(action->desc, name);
    } else if (described) {
        // For `EVOLVE` an `actionId` of 5 becomes "5"; for `PROMOTE` it is looked up as a colour,
        // and an unknown one throws.
        post.actionParam = actionType == ActionType::PROMOTE ? colorText(actionId) : toText(actionId);
        post.actionDescription = Translate::translateArgs(action->desc, name, post.actionParam);
    }
    return post;
}

} // namespace velmora
