/*
 * Redeems promo codes with the server and remembers the redeemed ones for a time. execute sends a
 * command; when the answer comes, the command asks the manager for the executor of its kind, lets
 * it parse the payload and then sets its latch. The latch leads to onAnswer, which tells the
 * listeners and stores the code. The remembered codes live in _received and are mirrored as JSON
 * text in a player setting, which is read once the game model is ready.
 */
#include "features/promo_codes/model/promo_codes.h"

#include "base/game_timer.h"
#include "base/interned.h"
#include "game/config/player_settings.h"
#include "game/core/game_core.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"

#include <memory>

namespace velmora {

namespace {

class GiftExecutor : public IPromoCodeExecutor {
public:
    // The result travels as std::any, so a reader has to cast it to exactly PromoCodePayloadGift.
    std::any parsePayload(const Json& payload) const override {
        return PromoCodePayloadGift{RewardData(payload["reward"])};
    }
};

} // namespace

const PromoCodeType* PromoCodeType::valueOf(std::string_view alias) {
    return interned<PromoCodeType>(alias);
}

const PromoCodeType* const PromoCodeType::ERROR = valueOf("error");
// Filled in during static initialization. A manager must be constructed after that, since its
// constructor uses this pointer as a key and would otherwise find null.
const PromoCodeType* const PromoCodePayloadGift::CODE_TYPE = PromoCodeType::valueOf("gift");

std::unique_ptr<IPromoCodeExecutor> PromoCodePayloadGift::getExecutor() {
    return std::make_unique<GiftExecutor>();
}

// The base is initialized before the members, so the request copies the code before it is moved
// away.
RPCCommandGetPromoCode::RPCCommandGetPromoCode(std::string code, PromoCodesManager& manager)
    : CostCommand("freebieCheck", Json::object({{"giftId", code}})),
      code(std::move(code)),
      _manager(manager) {}

void RPCCommandGetPromoCode::clientExecute(Player& player) {
    // The reward at the top of the answer stands for an error or an unknown kind; a kind with an
    // executor replaces it with the one in its payload.
    _reward = RewardData(body());
    _codeType = PromoCodeType::valueOf(body()["type"].asString());
    const Json payload = body()["payload"];
    if (_codeType == PromoCodeType::ERROR) {
        _errorCode = payload["code"].asString();
        _errorMessage = payload["message"].asString();
    } else if (const IPromoCodeExecutor* executor = _manager.getExecutor(_codeType)) {
        _payload = executor->parsePayload(payload);
        _reward = RewardData(payload["reward"]);
    } else {
        // The kind stays as received and does not become ERROR, so this case is told by the error
        // code.
        _errorCode = _errorMessage = std::string(PromoCodesManager::UNDEFINED_TYPE);
    }
    // The reward is settled before the base runs, and the latch comes last, so whoever waits on it
    // finds every field filled.
    CostCommand::clientExecute(player);
    _ready.setReady();
}

PromoCodesManager::PromoCodesManager() {
    registerExecutor(PromoCodePayloadGift::CODE_TYPE, PromoCodePayloadGift::getExecutor());
}

void PromoCodesManager::init(const Json&) {
    // The codes are kept in the player's settings, so reading them waits for the model.
    GameModel::instance().ready().isReady(this, &PromoCodesManager::loadReceivedCodes);
}

Ref<RPCCommandGetPromoCode> PromoCodesManager::execute(std::string code) {
    const auto command = sendCommand<RPCCommandGetPromoCode>(std::move(code), *this);
    // The command's own latch must not hold the command: a code that the server refuses never sets it, and
    // the command would keep itself for ever. The latch calls back only while its command lives.
    command->ready().isReady(this, [this, raw = command.get()] { onAnswer(*raw); });
    return command;
}

// A second executor for the same type destroys the first, and with it the validity of a pointer
// got from getExecutor.
void PromoCodesManager::registerExecutor(const PromoCodeType* type,
                                         std::unique_ptr<IPromoCodeExecutor> executor) {
    _executors[type] = std::move(executor);
}

const IPromoCodeExecutor* PromoCodesManager::getExecutor(const PromoCodeType* type) const {
    const auto found = _executors.find(type);
    return found != _executors.end() ? found->second.get() : nullptr;
}

std::vector<std::string> PromoCodesManager::receivedCodes() const {
    std::vector<std::string> codes;
    for (const auto& [code, expiry] : _received)
        codes.push_back(code);
    return codes;
}

// A stored text that is not an object of codes reads as none; the next redemption writes it anew.
void PromoCodesManager::loadReceivedCodes() {
    _received.clear();
    Json stored;
    try {
        stored = Json::parse(GameModel::player().settings->receivedBonusCodes->getValue());
    } catch (const JsonError&) {
        // Read as no codes.
    }
    if (!stored.isObject())
        return;
    bool dropped = false;
    for (const auto& [code, expiry] : stored.members()) {
        // A code is gone in the very second of its expiry: one that expires at 1000 is kept at 999
        // and dropped at 1000.
        if (serverNow() < expiry.asInt64())
            _received[code] = expiry.asInt64();
        else
            dropped = true;
    }
    // Written back only if something expired, so an ordinary load leaves the setting alone.
    if (dropped)
        saveReceivedCodes();
}

void PromoCodesManager::saveReceivedCodes() {
    Json codes = Json::object();
    for (const auto& [code, expiry] : _received)
        codes.set(code, expiry);
    GameModel::player().settings->receivedBonusCodes->setValue(codes.dump());
}

void PromoCodesManager::onAnswer(RPCCommandGetPromoCode& command) {
    // Listeners come first and hear of errors too; during the dispatch a newly redeemed code is
    // not yet among the received ones.
    giftGetSignal.dispatch(command);
    if (command.codeType() == PromoCodeType::ERROR)
        return;
    // Counted from the answer: at server time 1000 the expiry is 260200. Redeeming the same code
    // again overwrites it and starts the time anew.
    _received[command.code] = serverNow() + REMEMBERED_SECONDS;
    saveReceivedCodes();
}

} // namespace velmora
