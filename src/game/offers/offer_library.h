#pragma once

#include "base/interned.h"
#include "base/json.h"
#include "base/object.h"

#include <map>
#include <string>
#include <vector>

namespace velmora {

/// A key of which one instance exists, so that instances compare and sort by identity. Its kinds are made in
/// offer_library.cpp, so that the files that name one do not each build its table.
template <class Tag>
class InternedKey {
public:
    static const InternedKey* valueOf(const std::string& key);
    const std::string& alias() const { return _alias; }

private:
    friend const InternedKey* interned<InternedKey>(std::string_view);
    explicit InternedKey(std::string alias) : _alias(std::move(alias)) {}
    std::string _alias;
};

using OfferType = InternedKey<struct OfferTypeTag>;
using OfferGroupType = InternedKey<struct OfferGroupTypeTag>;
/// The clip that pictures an offer in the windows of its group.
using OfferStateIconType = InternedKey<struct OfferStateIconTypeTag>;

namespace OfferStateIconTypes {
/// Asks for a figure of the hero that the offer's reward holds.
inline const OfferStateIconType* HERO() {
    return OfferStateIconType::valueOf("hero");
}
} // namespace OfferStateIconTypes

namespace OfferTypes {
inline const OfferType* TIMER() {
    return OfferType::valueOf("timer");
}
inline const OfferType* NEXT_PAYMENT_REWARD() {
    return OfferType::valueOf("nextPaymentReward");
}
inline const OfferType* REPLACE_BILLING() {
    return OfferType::valueOf("replaceBilling");
}
inline const OfferType* COST_REPLACE_TOWN_CHEST_PACK() {
    return OfferType::valueOf("costReplaceTownChestPack");
}
inline const OfferType* SIMPLE_OFFER_WITH_ICON() {
    return OfferType::valueOf("simpleOfferWithIcon");
}
inline const OfferType* THREE_BOXES() {
    return OfferType::valueOf("threeBoxes");
}
inline const OfferType* LOOT_BOX_SHOP() {
    return OfferType::valueOf("lootBoxShop");
}
inline const OfferType* COST_REPLACE_BOSS_CHEST_PACK() {
    return OfferType::valueOf("costReplaceBossChestPack");
}
} // namespace OfferTypes

/// The offers that are shown together in the summoning circle.
inline const OfferGroupType* SUMMONING_CIRCLE() {
    return OfferGroupType::valueOf("summoningCircle");
}

/// The description of one offer, from the static data and from every record that the server sends of it.
/// A record is applied over what is held: the keys it lacks keep their values.
class OfferLibItem : public Object {
public:
    explicit OfferLibItem(int id) : _id(id) {}

    void parseData(const Json& record);

    int id() const { return _id; }
    /// Null until a record names the kind.
    const OfferType* type() const { return _type; }
    const OfferGroupType* group() const { return _group; }
    /// Null when the offer names no picture.
    const OfferStateIconType* stateIconType() const { return _stateIconType; }
    /// The picture while the offer is not running; null when it names none.
    const OfferStateIconType* stateIconNotActive() const { return _stateIconNotActive; }
    const Json& clientData() const { return _clientData; }
    const Json& offerData() const { return _offerData; }
    int64_t startTime() const { return _startTime; }
    int64_t endTime() const { return _endTime; }
    int timeToStart() const;
    int timeToEnd() const;
    const std::string& redirectWindow() const { return _redirectWindow; }
    /// The special quest event that the offer leads to; 0 for none.
    int specialQuestEvent() const { return _specialQuestEvent; }
    const std::string& presentationWindow() const { return _presentationWindow; }
    bool usePresentation() const { return _usePresentation; }
    const std::string& prompt() const { return _prompt; }
    /// The text of a window's tile while the offer can no longer be taken.
    const std::string& soldOutMessage() const { return _soldOutMessage; }
    const std::vector<std::string>& presentationTexts() const { return _presentationTexts; }
    const std::string& saleDiscountString() const { return _saleDiscountString; }
    /// The icon records, null when the offer has none.
    const Json& sideBarIcon() const { return _sideBarIcon; }
    const Json& homeScreenButton() const { return _homeScreenButton; }
    /// The icon of the offer's group on the side bar.
    const Json& groupSideBarIcon() const { return _groupSideBarIcon; }
    /// The widest random wait, in milliseconds, after the start before the client asks for the offer; -1
    /// when the client does not watch the start.
    int startDelay() const { return _startDelay; }
    bool ready() const { return _ready; }

private:
    void applyClientData(const Json& clientData);

    int _id;
    const OfferType* _type = nullptr;
    const OfferGroupType* _group = nullptr;
    const OfferStateIconType* _stateIconType = nullptr;
    const OfferStateIconType* _stateIconNotActive = nullptr;
    Json _clientData;
    Json _offerData;
    int64_t _startTime = 0;
    int64_t _endTime = 0;
    std::string _redirectWindow;
    std::string _presentationWindow;
    bool _usePresentation = false;
    std::string _prompt;
    std::string _soldOutMessage;
    std::vector<std::string> _presentationTexts;
    std::string _saleDiscountString;
    Json _sideBarIcon;
    Json _homeScreenButton;
    Json _groupSideBarIcon;
    int _specialQuestEvent = 0;
    int _startDelay = -1;
    bool _ready = false;
};

/// Every offer description by id, and by group.
class SpecialOffersLib : public Object {
public:
    /// Reads the static section "specialOffer", an array or an object of records.
    void init(const Json& section);
    /// Applies one record over the description of its id, which it makes when it is new.
    Ref<OfferLibItem> parseOffer(const Json& record);

    OfferLibItem* getById(int id) const;
    /// The held description, or a new one that is not kept.
    Ref<OfferLibItem> getOrCreate(int id) const;
    const std::map<int, Ref<OfferLibItem>>& getOffers() const { return _byId; }
    /// In the order of their first parse, each once.
    std::vector<Ref<OfferLibItem>> getByGroup(const OfferGroupType* group) const;

private:
    std::map<int, Ref<OfferLibItem>> _byId;
    std::map<const OfferGroupType*, std::vector<Ref<OfferLibItem>>> _byGroup;
};

} // namespace velmora
