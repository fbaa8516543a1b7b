#pragma once

#include "base/json.h"
#include "base/object.h"
#include "base/property_map.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

class KeyValueStore;

/// The record of the last arena battle.
struct RefreshMetadata {
    std::string action;
    std::string replayId;
    int arenaOldPlace = 0;
    int arenaNewPlace = 0;

    static RefreshMetadata arena(std::string replayId, int oldPlace, int newPlace);
    static RefreshMetadata grand(const std::vector<std::string>& replayIds);
    /// Read back through the member table from a record that `serialize` wrote; a key it lacks keeps its
    /// default.
    static RefreshMetadata fromObject(const Json& record);
    Json serialize() const;
    static const MemberTable& memberTable();

    bool operator==(const RefreshMetadata&) const = default;
};

/// Remembers on the device when automatic popups were last shown, and the last arena battle.
class PlayerSharedObjectStorage : public Object {
public:
    static constexpr const char* STORE_NAME = "game.mediator.gui.popup.AutoPopupMediator";
    static constexpr const char* SOCIAL_QUEST = "game.mediator.gui.popup.AutoPopupMediator.socialQuest";
    static constexpr const char* COMMUNITY_PROMO = "game.mediator.gui.popup.AutoPopupMediator.communityPromo";
    static constexpr const char* MERGE_BONUS = "game.view.popup.merge.MergeInfoPopUpMediator.mergeBonus";
    /// Never times out.
    static constexpr const char* SIDE_BAR_OFFER =
        "game.view.gui.overlay.offer.SpecialOfferSideBarIconController.method";

    PlayerSharedObjectStorage();

    void setTimeout(const std::string& key, double seconds) { _timeouts[key] = seconds; }
    /// Whether the key's time-out has passed since `writeTimeout`; always, when the store is unavailable.
    bool readTimeout(const std::string& key) const;
    void writeTimeout(const std::string& key);

    std::optional<RefreshMetadata> refreshMeta() const;
    void setRefreshMeta(const std::optional<RefreshMetadata>& record);

    void debug_clearAll();

private:
    void write(const std::string& key, const Json& value);

    KeyValueStore& _store;
    std::map<std::string, double> _timeouts;
};

} // namespace velmora
