#pragma once

#include "base/json.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

/// Where an item comes from, written "base", "base:subject" or "base:subject:id". One object per text.
class InventoryItemObtainType {
public:
    static constexpr std::string_view TYPEBASE_CHEST = "chest";
    static constexpr std::string_view TYPEBASE_DISABLED = "disabled";
    static constexpr std::string_view TYPEBASE_TITAN = "titan";

    explicit InventoryItemObtainType(std::string_view text);
    virtual ~InventoryItemObtainType() = default;

    static InventoryItemObtainType* getObject(std::string_view type);
    static std::vector<InventoryItemObtainType*> getList();
    static void applyLocale();

    bool isObtainable() const { return typeBase != TYPEBASE_DISABLED; }
    /// Takes `descText` from the key that is `keyPrefix` followed by the type.
    void translate(std::string_view keyPrefix);

    std::string type;
    std::string typeBase;
    std::string typeSubject;
    int typeId = 0;
    std::string descText;
    /// Set by the navigator for the sources that it can open.
    bool canNavigateTo = false;
};

/// The window to open, and the texts that lead to it, when the player wants more of an item.
struct ObtainNavigatorData {
    explicit ObtainNavigatorData(const Json& raw);

    /// Translation keys; empty when absent.
    std::string buttonLabel;
    std::string notEnoughTitle;
    std::string notEnoughMessage;
    /// A window key, opened with `data`.
    std::string target;
    Json data;
    /// The game mode to open when there is no target.
    std::string mechanic;
};

} // namespace velmora
