#pragma once

#include "base/json.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

/// The network idents.
struct PlatformNetwork {
    static constexpr std::string_view VKONTAKTE = "vkontakte";
    static constexpr std::string_view ODNOKLASNIKI = "odnoklassniki";
    static constexpr std::string_view FACEBOOK = "facebook";
    static constexpr std::string_view IOS = "ios";
    static constexpr std::string_view ANDROID = "android";
};

/// A user of the social network.
struct PlatformUser {
    std::string id, firstName, lastName, birthDate, photoURL;
    bool male = false;

    std::string realName() const { return firstName + " " + lastName; }
};

/// How the client was reached.
struct PlatformFacadeReferrerInfo {
    std::string type, id, gift_id;
};

/// What a launch from a web page hands to the client; empty after any other launch.
struct FBSocialFacadeHelper {
    Json fbPaymentMobilePricePoints, fbPaymentPricePoints, fbCurrency, fbDefaultInviteParams;
    bool fbPromoEnabled = false;
    std::string fbCurrencyURL, countryCode, tpClickId, tpTypeId, tpTimeLimit, gameUrl, email;

    static FBSocialFacadeHelper& instance();
};

/// What a wall post is about.
enum class ObjectType { HERO, ARENA_RANK };
/// What a wall post says has happened.
enum class ActionType { OBTAIN, EVOLVE, PROMOTE, GAIN, HOLD };

std::string typeOf(ObjectType object);
std::string typeOf(ActionType action);

/// One wall post.
struct StoryPostParams {
    std::string object;
    std::string action;
    int objectId = 0;
    std::string objectDescription;
    std::string image;
    std::string actionDescription;
    std::string actionParam;

    std::string ident() const { return action + "_" + object; }
};

struct StoryPostResult {
    static constexpr int CODE_OK = 0;
    static constexpr int CODE_CANCELED = 1;

    /// The post's ident.
    std::string story;
    int code = CODE_OK;
    std::string message;
};

/// The outcome of an invitation.
struct U2URequestSendResult {
    std::vector<std::string> uids;
};

} // namespace velmora
