#pragma once

#include "base/delegate.h"
#include "display/sprite.h"

namespace velmora {

class ClipLabel;
class IGuiClip;
class PackagedClips;
class RsxGameAsset;

/// Covers the whole game with a notice. It needs nothing from the content server.
class AlertScreen : public Sprite {
protected:
    void construct() override;
    virtual Ref<IGuiClip> createClip(const RsxGameAsset& art) = 0;

private:
    void build();

    Ref<PackagedClips> _art;
};

/// Tells of a critical error.
class ErrorView : public AlertScreen {
public:
    /// A button is shown only if it has an action.
    struct Content {
        std::string headerKey;
        std::string messageKey;
        Delegate<> support;
        Delegate<> reload;
    };

    explicit ErrorView(Content content) : _content(std::move(content)) {}

private:
    Ref<IGuiClip> createClip(const RsxGameAsset& art) override;
    void onUrlFailed();

    Content _content;
    Ref<ClipLabel> _message;
};

/// Sends the player to the store for a newer client.
class UpdateGamePopup : public AlertScreen {
public:
    /// Where the game's page is on a desktop, unless the configuration's service "storeUrl" names another.
    static constexpr const char* DEFAULT_STORE_PAGE = "https://velmora.example.org/download";

private:
    Ref<IGuiClip> createClip(const RsxGameAsset& art) override;
    void action_update();
    /// The screen is the only way on, and it covers any window that could tell of the failure.
    void onUrlFailed(const std::string& url);

    Ref<ClipLabel> _message;
    std::string _page;
};

/// Says that the server is down for maintenance.
class TechnicalWorksPopup : public AlertScreen {
    Ref<IGuiClip> createClip(const RsxGameAsset& art) override;
};

} // namespace velmora
