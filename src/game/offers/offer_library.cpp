/*
 * Builds the offer descriptions from JSON records and keeps one object per id. The library finds
 * or makes the object, has it read the record, then files it by id and, when it has a group, by
 * group. Static records and later ones take the same path, so a later record changes the object
 * that earlier callers already hold. Kinds, groups and icon types are interned pointers, compared
 * by address.
 */
#include "game/offers/offer_library.h"

#include "base/game_timer.h"
#include "base/strings.h"
#include "game/data/description.h"

#include <algorithm>

namespace velmora {

template <class Tag>
const InternedKey<Tag>* InternedKey<Tag>::valueOf(const std::string& key) {
    return interned<InternedKey>(key);
}

// The template's body is visible only here, so a new tag needs its own line in this list or its
// valueOf fails to link.
template class InternedKey<OfferTypeTag>;
template class InternedKey<OfferGroupTypeTag>;
template class InternedKey<OfferStateIconTypeTag>;

void OfferLibItem::parseData(const Json& record) {
    if (record.has("offerType"))
        _type = OfferType::valueOf(record["offerType"].asString());
    if (record.has("startDate"))
        _startTime = record["startDate"].asInt64();
    if (record.has("endDate"))
        _endTime = record["endDate"].asInt64();
    if (record["clientData"].hasValue())
        applyClientData(record["clientData"]);
    if (record["offerData"].hasValue())
        _offerData = record["offerData"];
    _ready = true;
}

void OfferLibItem::applyClientData(const Json& data) {
    // The raw JSON is swapped whole while the fields parsed below stay: after a record with a
    // group, one whose client data holds only a prompt leaves group() set but clientData() without
    // the group key.
    _clientData = data;
    if (data.has("group"))
        _group = OfferGroupType::valueOf(data["group"].asString());
    if (data.has("state_icon_type"))
        _stateIconType = OfferStateIconType::valueOf(data["state_icon_type"].asString());
    if (data.has("state_icon_not_active"))
        _stateIconNotActive = OfferStateIconType::valueOf(data["state_icon_not_active"].asString());
    if (data["locale"].has("prompt"))
        _prompt = data["locale"]["prompt"].asString();
    if (data.has("redirectWindow"))
        _redirectWindow = data["redirectWindow"].asString();
    if (data.has("soldOutMessage"))
        _soldOutMessage = data["soldOutMessage"].asString();
    if (data.has("presentationTexts"))
        _presentationTexts = data["presentationTexts"].asStrings();
    if (data.has("usePresentation"))
        _usePresentation = data["usePresentation"].asBool();
    if (data.has("presentationWindow"))
        _presentationWindow = data["presentationWindow"].asString();
    if (data.has("sideBarIcon"))
        _sideBarIcon = data["sideBarIcon"];
    if (data.has("homeScreenButton"))
        _homeScreenButton = data["homeScreenButton"];
    if (data.has("groupSideBarIcon"))
        _groupSideBarIcon = data["groupSideBarIcon"];
    if (data.has("saleDiscountString"))
        _saleDiscountString = data["saleDiscountString"].asString();
    // Kept apart from the client data, which a later record replaces whole.
    if (data.has("specialQuestEvent_type"))
        _specialQuestEvent = data["specialQuestEvent_type"].asInt();
    // -1 keeps the offer out of the controller's start watch; 0 is watched, with no random wait on
    // top.
    if (data.has("startDelay"))
        _startDelay = data["startDelay"].asInt(-1);
}

int OfferLibItem::timeToStart() const {
    return secondsUntil(_startTime);
}

int OfferLibItem::timeToEnd() const {
    return secondsUntil(_endTime);
}

// Ids already held count too, so a second call with the same section throws. The records before a
// repeated one stay parsed.
void SpecialOffersLib::init(const Json& section) {
    for (const Json& record : section.items()) {
        // Two records of one id would run as one offer with the other's data.
        if (getById(record["id"].asInt()))
            throw LibParseError(concat("specialOffer: two records have the id ", record["id"].asInt()));
        parseOffer(record);
    }
}

Ref<OfferLibItem> SpecialOffersLib::parseOffer(const Json& record) {
    const int id = record["id"].asInt();
    Ref<OfferLibItem> item = getOrCreate(id);
    item->parseData(record);
    // getOrCreate does not store what it makes, so a new description enters the map here; for a
    // known id this writes back the same object.
    _byId[id] = item;
    if (const OfferGroupType* group = item->group()) {
        // A record that the server repeats must not stand twice in its group.
        auto& members = _byGroup[group];
        if (std::find(members.begin(), members.end(), item) == members.end())
            members.push_back(item);
    }
    return item;
}

OfferLibItem* SpecialOffersLib::getById(int id) const {
    const auto found = _byId.find(id);
    return found == _byId.end() ? nullptr : found->second.get();
}

Ref<OfferLibItem> SpecialOffersLib::getOrCreate(int id) const {
    const auto found = _byId.find(id);
    return found == _byId.end() ? make<OfferLibItem>(id) : found->second;
}

// Returns a copy, so a caller can loop over it while parseOffer adds members. A null or unknown
// group gives an empty list, since a description without a group is not filed.
std::vector<Ref<OfferLibItem>> SpecialOffersLib::getByGroup(const OfferGroupType* group) const {
    const auto found = _byGroup.find(group);
    return found == _byGroup.end() ? std::vector<Ref<OfferLibItem>>{} : found->second;
}

} // namespace velmora
