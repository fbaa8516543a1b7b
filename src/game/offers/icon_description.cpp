/*
 * Reads an offer icon's settings from JSON, taking its picture either as a plain clip name in the
 * rsx bundle or as an object that names its own asset and clip.
 */
#include "game/offers/icon_description.h"

#include "game/assets/asset_storage.h"
#include "game/assets/rsx_asset_storage.h"

namespace velmora {

SpecialOfferIconDescription::SpecialOfferIconDescription(const OfferLibItem* offer, const Json& rawData)
    : specialOffer(offer),
      iconLabelLocaleId(rawData["iconLabelLocaleId"].asString()),
      methodName(rawData["methodName"].asString()),
      methodArguments(rawData["methodArguments"]),
      openWindow(rawData["openWindow"].asString()),
      priority(rawData["priority"].asInt(NO_PRIORITY)) {
    if (const Json picture = rawData["icon"]; picture.isString()) {
        icon = picture.asString();
        asset = {AssetStorage::rsx().asset_bundle(), icon};
    } else if (picture.isObject()) {
        icon = picture["clip"].asString();
        asset = {AssetStorage::rsx().getByName(picture["asset"].asString()), icon};
        sideIsLeft = picture["sideIsLeft"].asBool();
    }
    // Without a "place" the class's default stays, so the icon goes to the side bar.
    if (rawData["place"].hasValue())
        places = rawData["place"].asStrings();
}

} // namespace velmora
