/*
 * Keeps one shared object per distinct source text in a global list, creating it on first request.
 * Localisation walks that same list, so an object created afterwards has an empty description
 * until the next pass.
 */
#include "game/data/obtain_type.h"

#include "base/collections.h"
#include "base/global.h"
#include "base/translate.h"

#include <memory>

namespace velmora {

namespace {

// Held by pointer so that the objects stay in place when the vector grows; getObject and getList
// hand out their raw addresses.
struct ObtainTypes {
    std::vector<std::unique_ptr<InventoryItemObtainType>> list;
};

} // namespace

InventoryItemObtainType::InventoryItemObtainType(std::string_view text) : type(text) {
    std::vector<std::string> pieces = split(text, ":");
    // Guarantees three pieces: "chest" gets an empty subject and id, and anything after a third
    // colon is dropped from the parts, though `type` keeps the full text.
    pieces.resize(3);
    typeBase = pieces[0];
    typeSubject = pieces[1];
    typeId = toInt32(parseNumber(pieces[2]));
}

InventoryItemObtainType* InventoryItemObtainType::getObject(std::string_view type) {
    auto& known = global<ObtainTypes>().list;
    for (const auto& obtainType : known)
        if (obtainType->type == type)
            return obtainType.get();
    return known.emplace_back(std::make_unique<InventoryItemObtainType>(type)).get();
}

std::vector<InventoryItemObtainType*> InventoryItemObtainType::getList() {
    return mapped(global<ObtainTypes>().list, [](const auto& obtainType) { return obtainType.get(); });
}

void InventoryItemObtainType::applyLocale() {
    for (InventoryItemObtainType* obtainType : getList())
        obtainType->translate("LIB_GEAR_OBTAIN_TYPE_");
}

void InventoryItemObtainType::translate(std::string_view keyPrefix) {
    std::string key = toUpper(type);
    // Replaces the first colon only: "base:subject:id" becomes "BASE__SUBJECT:ID" after the
    // prefix.
    if (const size_t colon = key.find(':'); colon != std::string::npos)
        key.replace(colon, 1, "__");
    descText = Translate::translate(concat(keyPrefix, key));
}

ObtainNavigatorData::ObtainNavigatorData(const Json& raw)
    : buttonLabel(raw["button_label"].asString()),
      notEnoughTitle(raw["not_enough_title"].asString()),
      notEnoughMessage(raw["not_enough_message"].asString()),
      target(raw["target"].asString()),
      data(raw["data"]),
      mechanic(raw["mechanic"].asString()) {}

} // namespace velmora
