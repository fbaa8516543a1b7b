#pragma once

#include "game/device/social.h"

#include <map>
#include <string>

namespace velmora {

/// The templates of posts about one kind of thing. The name and the description are translation keys.
struct SocialGraphObject {
    std::string ident, name, desc, image;

    std::string getName(int id) const;
    std::string getDesc(int id) const;
    std::string getImage(int id, ActionType action, const std::string& locale) const;
};

struct SocialGraphAction {
    std::string ident;
    /// A translation key.
    std::string desc;
};

/// The static data of wall posts, from its section "socialGraph".
class SocialGraphStorage {
public:
    void init(const Json& data);

    /// Null when the static data has none.
    const SocialGraphObject* getObjectByType(ObjectType type) const;
    const SocialGraphAction* getActionByType(ActionType type) const;
    /// The id of a picture that "vkontakte" already holds; empty when there is none.
    std::string getVkPhoto(ObjectType object, int objectId, ActionType action) const;

private:
    std::map<std::string, SocialGraphObject> _objects;
    std::map<std::string, SocialGraphAction> _actions;
    std::map<std::string, std::string> _vkPhotos;
};

namespace PostUtils {

/// `actionId` is the new star count for `EVOLVE`, and the id of the new colour for `PROMOTE`.
/// Throws `LibParseError` when the static data has no such post.
StoryPostParams fillHeroPostParams(int heroId, ActionType actionType, int actionId = 0);

} // namespace PostUtils

} // namespace velmora
