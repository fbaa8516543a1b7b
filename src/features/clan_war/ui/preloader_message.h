#pragma once

// The banner of the clan that won the last war between servers, which the preloader shows at start-up to a
// device whose last player had that war open.

#include "base/expectant.h"
#include "display/sprite.h"
#include "features/clan/model/clan_icon.h"
#include "game/server/account/session_data.h"

#include <optional>

namespace velmora {

class ClanIconClip;
class GroupRequestableAsset;
class RequestableAsset;

/// Keeps the device's setting, for all its users, that the next start may show the banner: true once the
/// player who logged in last meets the war's requirements, false until then.
class ClanWarPreloaderMessageController : public SessionDataItem {
public:
    static constexpr const char* CLAN_WAR_MESSAGE_SHOW = "clanWarMessageShow";

    void onUser(const UserId& uid) override;

private:
    void write(bool show);
    void onMet() { write(true); }
    void stopWaiting();

    IExpectant _met;
    bool _waiting = false;
};

/// The parsed winner record of "lastGlobalWarWinner".
struct ClanWarWinnerData {
    /// Null for a record that is missing or not an object.
    static std::optional<ClanWarWinnerData> parse(const Json& record);

    ClanIconValueObject icon;
    std::string serverId;
    std::string title;
    /// Only the record's own border shows; the flag's border id is left out.
    std::optional<ClanBorderDescription> border;
};

/// The preloader's banner. It waits for the winner record that an answer of the start-up brings, loads its
/// assets and shows the clan's flag, name and server at the top left of the UI area. Empty for its whole life
/// on a device whose setting is off.
class ClanWarPreloaderMessage : public Sprite {
public:
    static constexpr const char* ASSET = "clan_war_preloader_message.rsx";
    static constexpr const char* CLIP = "message_clip";
    static constexpr const char* EXTRA_KEY = "lastGlobalWarWinner";

    ~ClanWarPreloaderMessage() override;

    /// Whether it listens for the record.
    bool waiting() const { return bool(_executor); }
    void dispose() override;

protected:
    void construct() override;

private:
    void onWinner(const Json& record);
    void loadAssets();
    void onAssets(RequestableAsset&);
    void show();
    void setTexts();
    void place();

    Ref<class RPCClanWarWinnerExecutor> _executor;
    std::optional<ClanWarWinnerData> _winner;
    Ref<GroupRequestableAsset> _assets;
    Ref<class ClanWarPreloaderMessageClip> _clip;
    Ref<ClanIconClip> _flag;
};

} // namespace velmora
