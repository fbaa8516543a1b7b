#pragma once

#include "base/expectant.h"
#include "base/signal.h"
#include "game/core/core_manager.h"
#include "game/server/account/session_data.h"

#include <map>
#include <set>
#include <string>
#include <string_view>

// Rewarded video and the offer wall: `core().offers`. Both come from the device's ad service; a device
// without one gets the disabled variants, whose windows say that nothing can be shown.

namespace velmora {

class AdService;
class Json;
class OffersVideoBase;
class Requirements;
class RewardData;

/// Where a rewarded video is shown. The alias goes to the ad service, the server and the statistics.
struct VideoPlacement {
    static const VideoPlacement CINEMA, RAID, FIRST_PLACEMENT;

    std::string_view alias;
};
inline constexpr VideoPlacement VideoPlacement::CINEMA{"cinema"};
inline constexpr VideoPlacement VideoPlacement::RAID{"raid"};
inline constexpr VideoPlacement VideoPlacement::FIRST_PLACEMENT{"firstPlacement"};

/// Where the offer wall is opened.
struct OffersPlacement {
    static const OffersPlacement MAIL, BANK, MAINSCREEN, RAID;

    std::string_view alias;
};
inline constexpr OffersPlacement OffersPlacement::MAIL{"mail"};
inline constexpr OffersPlacement OffersPlacement::BANK{"IAP_Store"};
inline constexpr OffersPlacement OffersPlacement::MAINSCREEN{"Home_Screen"};
inline constexpr OffersPlacement OffersPlacement::RAID{"raid"};

/// A display state of the offer wall, as the rule "offerWall" keys its requirements. There is one instance
/// for each text, so states compare by address.
class OfferWallState {
public:
    static const OfferWallState& SHOW_ALWAYS();
    static const OfferWallState& SHOW();
    static const OfferWallState& HIDE();
    static const OfferWallState& valueOf(const std::string& entry);

    const std::string entry;
    const std::string& toString() const { return entry; }

private:
    explicit OfferWallState(std::string text) : entry(std::move(text)) {}
};

/// One rewarded video, from its preparation to its end. Windows that prepare at the same time share it.
class AdVideoStatus : public Object {
public:
    explicit AdVideoStatus(const OffersVideoBase& service);

    /// Both whether a video can be shown and the day's counters are known.
    Expectant available;
    bool isAvailable = false;
    /// The service's counters have loaded.
    IExpectant limits;
    Expectant completed;
    /// Watched to its reward.
    bool success = false;
    Expectant started;

    /// More than 0 videos are left today.
    bool isInLimits() const;
    const VideoPlacement& placement() const { return *_placement; }
    int index() const { return _index; }

    // For the video service. Only the first report and the first completion count.
    void setAvailableStatus(bool available);
    void complete(bool success);
    void setPlacement(const VideoPlacement& placement, int index);
    void start() { started.setReady(); }

private:
    WeakRef<const OffersVideoBase> _service;
    const VideoPlacement* _placement = &VideoPlacement::CINEMA;
    int _index = 0;
    bool _reported = false;
};

/// The server's video counters and the reward of every video watched to its end. The variants show videos.
class OffersVideoBase : public SessionDataItem {
public:
    /// A video was watched to its reward.
    Signal<> successCompleteSignal;
    /// The server granted that video's reward; the player takes it right after.
    Signal<const RewardData&> giveRewardCompleteSignal;
    /// The day's counters came from the server, once more at each turn of the day.
    Signal<> countersLoadedSignal;

    /// Whether this variant can show videos at all.
    virtual bool isEnabled() const { return false; }
    /// The video held ready, or a new one; without videos, one that has ended without success.
    Ref<AdVideoStatus> prepareVideo();
    /// Shows the prepared video; `index` is a box of the gift window, or -1. Does nothing while the network
    /// is down or nothing is prepared.
    void showVideo(const VideoPlacement& placement, int index = -1);

    IExpectant limitsReady() const { return _limitsReady; }
    /// Videos left today; -1 until the server has said.
    int limits() const { return _limits; }
    /// Gift-box videos left; -1 until the server has said.
    int placementAvailable() const { return _placementAvailable; }
    /// {"reward", "boxNum" once found}; the gift window writes "boxNum" into them.
    std::vector<Json>& placementRewards() { return _placementRewards; }
    const std::set<int>& placementViewedIndices() const { return _placementViewedIndices; }

    void onUser(const UserId& uid) override;

protected:
    virtual void doPrepareVideo() {}
    virtual void doShowVideo(const VideoPlacement& /*placement*/) {}

    void reportAvailability(bool available);
    void completeWithSuccess();
    void completeWithoutSuccess(bool userCancel);
    static void sendStat(const std::string& name, const VideoPlacement* placement);

private:
    void loadCounters();
    void reloadAtReset(int64_t resetTime);
    /// Drops the status from being the started one and the current one.
    void release(const AdVideoStatus& status);

    Ref<AdVideoStatus> _current;
    Ref<AdVideoStatus> _started;
    bool _newVideo = false;
    int _limits = -1;
    int _placementAvailable = -1;
    std::vector<Json> _placementRewards;
    std::set<int> _placementViewedIndices;
    Expectant _limitsReady;
};

/// No videos on this device.
class DisabledOffersVideo : public OffersVideoBase {};

/// The videos of the device's ad service.
class AdServiceOffersVideo : public OffersVideoBase {
public:
    explicit AdServiceOffersVideo(AdService& ads);

    bool isEnabled() const override { return true; }
    void onUser(const UserId& uid) override;

protected:
    void construct() override;
    void doPrepareVideo() override;
    void doShowVideo(const VideoPlacement& placement) override;

private:
    void onClosed();

    Ref<AdService> _ads;
    /// The ad service said that the video earned its reward.
    bool _rewarded = false;
};

/// The offer wall's requirements by state, from the rule "offerWall".
class OffersLib {
public:
    static constexpr std::string_view MECHANIC_ID = "videoPlacement";

    void init(const Json& rule);
    /// Null for a state without requirements.
    Requirements* getRequirements(const OfferWallState& state) const;
    std::string_view videoPlacementMechanic() const { return MECHANIC_ID; }

private:
    std::map<std::string, Ref<Requirements>, std::less<>> _requirements;
};

/// The offer wall: a list of outside offers that the ad service shows over the game.
class OfferWallTableBase : public SessionDataItem {
public:
    /// The offer wall was closed.
    Signal<> tableClose;
    /// Whether the wall runs an action. Nothing fills it yet, so the banners keep their plain face.
    DataExpectant<bool> isActionAvailable;

    /// The ad service has a wall and the rule "offerWall" lets the bank show it.
    bool isEnabled() const;
    void showOffers(const OffersPlacement& placement);
    /// A window shows a banner of the wall.
    void logShow(const OffersPlacement& placement) const;

    void onUser(const UserId& uid) override;

protected:
    virtual bool isProviderEnabled() const = 0;
    virtual void onUserInternal() {}
    virtual void onShowOffer(const OffersPlacement& /*placement*/) {}
};

class DisabledOfferWallTable : public OfferWallTableBase {
protected:
    bool isProviderEnabled() const override { return false; }
};

class AdServiceOfferWallTable : public OfferWallTableBase {
public:
    explicit AdServiceOfferWallTable(AdService& ads);

protected:
    void construct() override;
    bool isProviderEnabled() const override;
    void onUserInternal() override;
    void onShowOffer(const OffersPlacement& placement) override;

private:
    Ref<AdService> _ads;
};

/// `core().offers`: rewarded video, the offer wall and their rules.
class OffersManager : public CoreManager {
public:
    /// On the platform's ad service.
    OffersManager();
    /// The variants of the ad service, or the disabled ones when it has none.
    explicit OffersManager(AdService& ads);

    const Ref<OffersVideoBase> video;
    const Ref<OfferWallTableBase> table;
    OffersLib lib;

    /// Opens the page of the video offers' support in the browser.
    void toSupport();

protected:
    /// Reads the rule "offerWall".
    void init(const Json& libData) override;

private:
    std::string _supportUrl;
};

} // namespace velmora
