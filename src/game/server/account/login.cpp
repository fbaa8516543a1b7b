#include "game/server/account/login.h"

#include "base/game_timer.h"
#include "features/social/model/player_friends.h"
#include "game/config/config_manager.h"
#include "game/config/game_context.h"
#include "game/config/locale.h"
#include "game/core/game_core.h"
#include "game/device/device_data.h"
#include "game/device/platform_facade.h"
#include "game/server/account/accounts_model.h"
#include "game/server/account/device_identity.h"
#include "game/server/account/session_data.h"
#include "game/server/command_manager.h"
#include "game/server/form.h"
#include "game/server/rpc/rpc_client.h"
#include "platform/platform.h"

namespace velmora {

namespace {

constexpr std::string_view SYMBOLS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int SESSION_KEY_LENGTH = 14;

// clang-format off
constexpr const char* DATA_REQUESTS[] = {
    "billingGetAll", "inventoryGet", "heroGetAll", "titanGetAll", "missionGetAll", "dailyBonusGetInfo",
    "getTime", "teamGetAll", "questGetAll", "questGetEvents", "mailGetAll", "arenaGetAll",
    "socialQuestGetInfo", "trialGetAvailable", "userGetAvailableAvatars", "settingsGetAll",
    "subscriptionGetInfo", "zeppelinGiftGet", "tutorialGetInfo", "offerGetAll", "artifactGetChestLevel",
    "titanGetSummoningCircle", "newYearGetInfo", "clanGetInfo", "personalMerchantGetAll", "towerGetInfo",
    "expeditionGet",
};
// clang-format on

std::string newSessionKey() {
    std::string key;
    for (int i = 0; i < SESSION_KEY_LENGTH; ++i)
        key += SYMBOLS[toUint32(randomUnit() * SYMBOLS.size())];
    return key;
}

Json loginArguments(const std::string& reason) {
    const GameContext& context = *core().context;
    const DeviceData& device = context.deviceData();
    Json args = Json::object({{"language", core().config->locale().localeId()},
                              {"countryCode", textOrNull(device.getCountryCode())},
                              {"deviceId", textOrNull(device.deviceId())},
                              {"adid", textOrNull(AdvertisingId::instance().adId())},
                              {"sessionId", newSessionKey()},
                              {"reason", reason},
                              {"device", device.getDto()}});
    if (Platform::isIos)
        args.set("idfv", device.idfv());
    if (std::string label = context.notificationLabel; !label.empty()) {
        constexpr std::string_view prefix = "LIB_NOTIFICATION_";
        if (const size_t at = label.find(prefix); at != label.npos)
            label.erase(at, prefix.size());
        args.set("gcm.ref", "NOTIFY_" + label);
    }
    return args;
}

/// Appends to the login the calls that fetch what the player model reads.
struct LoginRPCRequest {
    explicit LoginRPCRequest(RpcRequest& rpcRequest) {
        rpcRequest.writeRequest(RpcRequest("splitGetAll"));
        rpcRequest.writeRequest(RpcRequest("userGetInfo"));
        CommandFriendsGet::addFriendsGetToRequest(rpcRequest, *core().context->platformFacade,
                                                  core().context->networkIdent());
        for (const char* name : DATA_REQUESTS)
            rpcRequest.writeRequest(RpcRequest(name));
    }
};

} // namespace

void CommandLogin::setSession(std::string sessionId) {
    core().commandManager->rpcClient().setSession(std::move(sessionId));
}

CommandMobileLogin::CommandMobileLogin(AccountsModel& model, const Delegate<const Json&>& onLoginComplete)
    : CommandLogin("mobileLogin", loginArguments(model._loginReason)),
      _model(&model),
      _onLoginComplete(onLoginComplete),
      _sentAt(Scheduler::instance().now()) {
    LoginRPCRequest{rpcRequest};
    rpcRequest.writeRequest(RpcRequest("getPushdCredentials"));
}

void CommandMobileLogin::successHandler() {
    _model->setCurrent(UserId::valueOf(body()["userId"]));
    setSession(body()["sessionId"].asString());
    CommandLogin::successHandler();
    _onLoginComplete(result().data);
    checkTheClock();
    _model->userChangeComplete.dispatch();
    _model->_loginComplete.setReady();
    SessionDataItem::changeUser(_model->currentUserId());
}

// An answer held while the phone slept tells the time at which it left the server, long ago by now: a clock
// set by it would wait hours for the turn of a day that has come. A healthy answer comes within an attempt's
// time-out; after a longer wait the time is asked again, and a day that has turned meanwhile is reset on the
// next frame. The clock only ever moves on, past the rounding of the server's seconds.
void CommandMobileLogin::checkTheClock() const {
    if (Scheduler::instance().now() - _sentAt <= core().commandManager->rpcClient().requestTimeout())
        return;
    core().commandManager->request("getTime")->onComplete(nullptr, [](RPCCommandBase& command) {
        GameTimer& clock = GameTimer::instance();
        if (const double time = command.body().asNumber(); time > clock.currentServerTimeFrac())
            clock.adjustServerTime(time * 1000, 1);
    });
}

// Not every failure reaches a command: another's critical error may come first, or no answer at all. A login
// that goes again, as the rest of a batch whose other call was refused, is not abandoned.
void CommandMobileLogin::onRpc_responseHandler() {
    Scheduler::instance().post(
        {nullptr, [self = Ref<CommandMobileLogin>(this)] {
             const IExpectant complete = self->completeExpectant();
             if (complete.isDestroyed() ||
                 (!complete.isReady() && !core().commandManager->rpcClient().holds(*self)))
                 self->signal_abandoned.dispatch();
         }});
}

} // namespace velmora
