/*
 * Runs rewarded videos and the offer wall over the ad service, and keeps the video counters that
 * the server sends. A video's status is made by prepareVideo, learns from the service whether a
 * video is available, becomes the started one in showVideo, and is completed when the video closes
 * or fails. A watched video lowers a counter at once and then claims its reward by a command. The
 * current and the started status may be the same object, and each is let go before its listeners
 * hear of the completion.
 */
#include "game/offers/video.h"

#include "base/game_timer.h"
#include "base/global.h"
#include "base/logger.h"
#include "base/property.h"
#include "base/strings.h"
#include "game/config/client_config.h"
#include "game/core/error_reports.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/reward.h"
#include "game/data/rule_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/requirements/requirements.h"
#include "game/server/command_manager.h"
#include "game/server/cost_command.h"
#include "game/server/stash.h"
#include "platform/application.h"
#include "platform/device_services.h"
#include "platform/platform.h"

#include <functional>
#include <typeinfo>

namespace velmora {
namespace {

constexpr Logger logger("game.offers::OffersVideo");

// Owns the states that valueOf hands out by reference, so an entry must stay as long as such
// references are in use.
struct OfferWallStates {
    std::map<std::string, std::unique_ptr<OfferWallState>> byEntry;
};

// Each name serves both its command and the non-blocking registration in onUser; if the two
// differed, the registration would miss the request.
constexpr const char* CINEMA_GET_COUNTERS = "cinemaGetCounters";
constexpr const char* CINEMA_GIVE_REWARD = "cinemaGiveReward";

void sendAdStat(const std::string& name, std::string_view format, std::string_view placement) {
    Json data = Json::object({{"ad_format", format}});
    if (!placement.empty())
        data.set("placement", placement);
    Stash::sendClientStat(name, data, false, ".user.");
}

class CommandCinemaShopGetCounters : public RPCCommandBase {
public:
    CommandCinemaShopGetCounters() : RPCCommandBase(CINEMA_GET_COUNTERS) {}
};

/// Claims the reward of a watched video; `onReward` hears it before the player takes it.
class CommandCinemaGiveReward : public CostCommand {
public:
    CommandCinemaGiveReward(const VideoPlacement& placement, int index,
                            std::function<void(const RewardData&)> onReward)
        : CostCommand(CINEMA_GIVE_REWARD), _onReward(std::move(onReward)) {
        rpcRequest.writeParam("type", placement.alias);
        // Box 0 is a real box; only a negative index means none, and then the parameter is left
        // out.
        if (index >= 0)
            rpcRequest.writeParam("boxNum", index);
    }

    void clientExecute(Player& player) override {
        if (body().hasValue())
            _reward.emplace(body());
        // The listener is called even when the answer has no body, with an empty reward. It gets a
        // temporary, so it must not keep the reference.
        _onReward(_reward ? *_reward : RewardData());
        CostCommand::clientExecute(player);
    }

private:
    std::function<void(const RewardData&)> _onReward;
};

} // namespace

AdVideoStatus::AdVideoStatus(const OffersVideoBase& service)
    : limits(service.limitsReady()), _service(&service) {}

// Asks the service at each call, so the answer can change during the status's life. A negative
// count, which prepareVideo takes as not loaded yet, gives false.
bool AdVideoStatus::isInLimits() const {
    return _service && _service->limits() > 0;
}

// Only the first report counts; a later one is dropped even if it differs. `available` becoming
// ready means that the answer is known, while `isAvailable` holds the answer.
void AdVideoStatus::setAvailableStatus(bool value) {
    if (std::exchange(_reported, true))
        return;
    isAvailable = value;
    // Windows wait for both, so a report that comes before the counters counts once they are in.
    limits.isReady(this, [this] { available.setReady(); });
}

void AdVideoStatus::complete(bool value) {
    if (completed.isReady())
        return;
    // Set before the expectant fires, because its listeners read the result.
    success = value;
    completed.setReady();
}

// Keeps the address of the placement, which must therefore outlive the status. completeWithSuccess
// compares that address with FIRST_PLACEMENT, so a copy of it would not count as the gift
// placement.
void AdVideoStatus::setPlacement(const VideoPlacement& placement, int index) {
    _placement = &placement;
    _index = index;
}

void OffersVideoBase::onUser(const UserId&) {
    sendStat("ads_sdk_init_foradformat", nullptr);
    // Before the first request, which may go at once: videos never lock the screen.
    core().commandManager->addNonBlockingRequest(CINEMA_GET_COUNTERS);
    core().commandManager->addNonBlockingRequest(CINEMA_GIVE_REWARD);
    GameModel::instance().ready().isReady(this, &OffersVideoBase::loadCounters);
}

void OffersVideoBase::sendStat(const std::string& name, const VideoPlacement* placement) {
    sendAdStat(name, "RV", placement ? placement->alias : std::string_view());
}

// Callers share one status until it is released, so repeated calls do not prepare twice. With
// videos disabled, each call gets a new status that has already failed.
Ref<AdVideoStatus> OffersVideoBase::prepareVideo() {
    if (!isEnabled()) {
        const auto none = make<AdVideoStatus>(*this);
        none->complete(false);
        return none;
    }
    if (!_current) {
        _current = make<AdVideoStatus>(*this);
        // Runs after `_current` is set, since it may report availability at once and a report
        // without a current status is ignored.
        doPrepareVideo();
        if (_limits < 0)
            loadCounters();
    }
    return _current;
}

void OffersVideoBase::loadCounters() {
    const Ref<CommandCinemaShopGetCounters> command = make<CommandCinemaShopGetCounters>();
    // The command is handed in rather than held: a command that holds itself outlives a client that ends
    // while it is on its way.
    command->onClientExecute(this, [this](CommandCinemaShopGetCounters& loaded) {
        const Json& body = loaded.body();
        _limits = body["available"].asInt();
        _placementAvailable = body["placementAvailable"].asInt();
        _placementRewards = body["placementRewards"].items();
        _placementViewedIndices.clear();
        for (const Json& entry : _placementRewards)
            if (entry.has("boxNum"))
                _placementViewedIndices.insert(entry["boxNum"].asInt());
        // Comes after the counters are filled, because statuses that wait for it read them.
        _limitsReady.setReady();
        reloadAtReset(body["resetTime"].asInt64());
        countersLoadedSignal.dispatch();
    });
    core().commandManager->executeRPCCommand(command);
}

void OffersVideoBase::reloadAtReset(int64_t resetTime) {
    // The day's views come back on the server then; a client left open across it asks for them again.
    GameTimer& clock = GameTimer::instance();
    // The earlier alarm goes first, so repeated loads leave at most one, and a reset time of 0
    // leaves none.
    clock.removeAlarm(this);
    if (resetTime > 0)
        clock.addAlarm({static_cast<double>(resetTime), this, {this, &OffersVideoBase::loadCounters}});
}

void OffersVideoBase::showVideo(const VideoPlacement& placement, int index) {
    if (!core().commandManager->networkEnabled().value() || !_current)
        return;
    sendStat("ads_placement_click", &placement);
    _newVideo = true;
    _started = _current;
    _started->setPlacement(placement, index);
    doShowVideo(_started->placement());
}

// Clears only the members that point at this status, so a newer one prepared in the meantime
// stays.
void OffersVideoBase::release(const AdVideoStatus& status) {
    if (_started == &status)
        _started = nullptr;
    if (_current == &status)
        _current = nullptr;
}

void OffersVideoBase::reportAvailability(bool available) {
    if (!_current)
        return;
    if (available) {
        _current->setAvailableStatus(true);
        return;
    }
    if (std::exchange(_newVideo, false))
        sendStat("ads_placement_ad_aborted", &_current->placement());
    // The local reference keeps the status alive once `_current` is cleared. Clearing before
    // `complete` lets a listener that calls prepareVideo get a new status instead of the lost one.
    const Ref<AdVideoStatus> lost = _current;
    lost->setAvailableStatus(false);
    _current = nullptr;
    lost->complete(false);
}

void OffersVideoBase::completeWithSuccess() {
    const Ref<AdVideoStatus> status = _started;
    const bool gift = status && &status->placement() == &VideoPlacement::FIRST_PLACEMENT;
    // The first placement uses up its own views before the general limit. With 1 and 5 left, one
    // video there leaves 0 and 5, the next 0 and 4. Neither count is lowered below 0.
    if (gift && _placementAvailable > 0) {
        --_placementAvailable;
        _placementViewedIndices.insert(status->index());
    } else if (_limits > 0) {
        --_limits;
    }
    if (!status)
        return;
    release(*status);
    status->complete(true);
    // The reward is announced by its own signal when the command's answer is executed;
    // successCompleteSignal tells only that the video was watched.
    sendCommand<CommandCinemaGiveReward>(
        status->placement(), status->index(),
        [this](const RewardData& reward) { giveRewardCompleteSignal.dispatch(reward); });
    successCompleteSignal.dispatch();
}

void OffersVideoBase::completeWithoutSuccess(bool userCancel) {
    if (const Ref<AdVideoStatus> status = _started) {
        // Reading the flag also clears it, so one showVideo sends at most one such stat, even if
        // lost availability was reported before.
        if (std::exchange(_newVideo, false))
            sendStat(userCancel ? "ads_placement_ad_rejected" : "ads_placement_ad_aborted",
                     &status->placement());
        release(*status);
        status->complete(false);
    }
    prepareVideo();
}

AdServiceOffersVideo::AdServiceOffersVideo(AdService& ads) : _ads(&ads) {}

void AdServiceOffersVideo::construct() {
    OffersVideoBase::construct();
    Application& application = Application::instance();
    application.signal_deactivate.add(this, [this] { _ads->setPaused(true); });
    application.signal_activate.add(this, [this] { _ads->setPaused(false); });
    _ads->signal_videoAvailability.add(this, &AdServiceOffersVideo::reportAvailability);
    // The reward is only noted here; onClosed decides by it whether the video succeeded.
    _ads->signal_videoRewarded.add(this, [this] { _rewarded = true; });
    _ads->signal_videoClosed.add(this, &AdServiceOffersVideo::onClosed);
    _ads->signal_videoFailed.add(this, [this](const std::string& why) {
        logger.warn("The video could not be shown: ", why);
        completeWithoutSuccess(false);
    });
}

void AdServiceOffersVideo::onUser(const UserId& uid) {
    OffersVideoBase::onUser(uid);
    _ads->start(ClientConfig::instance().service("adAppKey"), uid.alias());
}

void AdServiceOffersVideo::doPrepareVideo() {
    // A reward noted for the previous video must not make the next one succeed.
    _rewarded = false;
    // Only a yes is passed on here. Reporting a no would fail the new status at once, while this
    // way it waits for the service's signal.
    if (_ads->isVideoAvailable())
        reportAvailability(true);
}

void AdServiceOffersVideo::doShowVideo(const VideoPlacement& placement) {
    _ads->showVideo(std::string(placement.alias));
}

void AdServiceOffersVideo::onClosed() {
    if (_rewarded) {
        completeWithSuccess();
        // Needed in this branch alone, as completeWithoutSuccess prepares the next video itself.
        prepareVideo();
    } else {
        completeWithoutSuccess(true);
    }
}

void OffersLib::init(const Json& rule) {
    _requirements.clear();
    // Only object values are requirements; plain ones in the same rule, such as the "enableInBank"
    // flag, are skipped.
    for (const std::string& key : rule.keys())
        if (rule[key].isObject())
            _requirements[key] = core().requirements->parse(rule[key]);
}

// Makes the state at its first use and returns the same object for the same name from then on.
const OfferWallState& OfferWallState::valueOf(const std::string& entry) {
    std::unique_ptr<OfferWallState>& state = global<OfferWallStates>().byEntry[entry];
    if (!state)
        state.reset(new OfferWallState(entry));
    return *state;
}

const OfferWallState& OfferWallState::SHOW_ALWAYS() {
    return valueOf("showAlways");
}

const OfferWallState& OfferWallState::SHOW() {
    return valueOf("show");
}

const OfferWallState& OfferWallState::HIDE() {
    return valueOf("hide");
}

// Null for a state that the rule gives no requirements; the library keeps ownership of the result.
Requirements* OffersLib::getRequirements(const OfferWallState& state) const {
    const auto found = _requirements.find(state.entry);
    return found == _requirements.end() ? nullptr : found->second.get();
}

bool OfferWallTableBase::isEnabled() const {
    return isProviderEnabled() && DataStorage::rule().getValue("offerWall")["enableInBank"].asBool();
}

void OfferWallTableBase::showOffers(const OffersPlacement& placement) {
    onShowOffer(placement);
}

// showOffers does not send this stat, so whoever shows the wall has to call it.
void OfferWallTableBase::logShow(const OffersPlacement& placement) const {
    sendAdStat("ads_placement_impression", "OW", placement.alias);
}

void OfferWallTableBase::onUser(const UserId&) {
    onUserInternal();
}

AdServiceOfferWallTable::AdServiceOfferWallTable(AdService& ads) : _ads(&ads) {}

void AdServiceOfferWallTable::construct() {
    OfferWallTableBase::construct();
    _ads->signal_offerWallClosed.add(this, [this] { tableClose.dispatch(); });
}

bool AdServiceOfferWallTable::isProviderEnabled() const {
    return _ads->isOfferWallAvailable();
}

void AdServiceOfferWallTable::onUserInternal() {
    sendAdStat("ads_sdk_init_foradformat", "OW", {});
}

void AdServiceOfferWallTable::onShowOffer(const OffersPlacement& placement) {
    _ads->showOfferWall(std::string(placement.alias));
    sendAdStat("ads_placement_click", "OW", placement.alias);
}

namespace {

Ref<OffersVideoBase> makeVideo(AdService& ads) {
    if (ads.isSupported())
        return make<AdServiceOffersVideo>(ads);
    return make<DisabledOffersVideo>();
}

Ref<OfferWallTableBase> makeTable(AdService& ads) {
    if (ads.isSupported())
        return make<AdServiceOfferWallTable>(ads);
    return make<DisabledOfferWallTable>();
}

} // namespace

OffersManager::OffersManager() : OffersManager(*Platform::instance().ads) {}

OffersManager::OffersManager(AdService& ads) : video(makeVideo(ads)), table(makeTable(ads)) {}

// Ignores its argument and reads the rule data, which must be loaded by then.
void OffersManager::init(const Json&) {
    lib.init(DataStorage::rule().getValue("offerWall"));
}

void OffersManager::toSupport() {
    // The address is built at the first call and kept for later ones.
    if (_supportUrl.empty()) {
        std::string url = DataStorage::rule().getValue("cinema")["url"].asString();
        // Replaces the first match only and leaves the text alone without one. With app id 12 and
        // player 7, "page?appid&uid" becomes "page?appid=12&uid=7".
        const auto replaceFirst = [&url](std::string_view what, const std::string& with) {
            if (const size_t at = url.find(what); at != std::string::npos)
                url.replace(at, what.size(), with);
        };
        replaceFirst("appid", concat("appid=", ClientConfig::instance().service("supportAppId")));
        replaceFirst("uid", concat("uid=", GameModel::player().id()));
        _supportUrl = url;
    }
    // A failure to open the page is reported and does not reach the caller.
    try {
        Application::instance().openUrl(_supportUrl);
    } catch (const std::exception& error) {
        reportError(typeid(error).name(), {}, error.what());
    }
}

} // namespace velmora
