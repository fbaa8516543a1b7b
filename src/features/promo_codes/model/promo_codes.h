#pragma once

#include "game/core/core_manager.h"
#include "game/server/cost_command.h"

#include <any>
#include <map>

namespace velmora {

class PromoCodesManager;

/// The kind of an answer to a code. There is one instance per alias, so kinds compare by address.
class PromoCodeType {
public:
    static const PromoCodeType* const ERROR;

    static const PromoCodeType* valueOf(std::string_view alias);

    explicit PromoCodeType(std::string alias) : alias(std::move(alias)) {}

    const std::string alias;
    const std::string& toString() const { return alias; }
};

/// Turns the payload of one kind of answer into that kind's own object.
class IPromoCodeExecutor {
public:
    virtual ~IPromoCodeExecutor() = default;
    virtual std::any parsePayload(const Json& payload) const = 0;
};

/// What a "gift" brings.
struct PromoCodePayloadGift {
    static const PromoCodeType* const CODE_TYPE;
    static std::unique_ptr<IPromoCodeExecutor> getExecutor();

    RewardData reward;
};

/// One redemption of a code.
class RPCCommandGetPromoCode : public CostCommand {
public:
    RPCCommandGetPromoCode(std::string code, PromoCodesManager& manager);

    void clientExecute(Player& player) override;

    const std::string code;
    /// Set once the answer has been applied; a failed request never sets it.
    IExpectant ready() const { return _ready; }
    /// A `PromoCodePayloadGift` for a gift; empty for an error and for a kind that has no executor.
    const std::any& payload() const { return _payload; }
    const PromoCodeType* codeType() const { return _codeType; }
    const std::string& errorCode() const { return _errorCode; }
    const std::string& errorMessage() const { return _errorMessage; }

private:
    PromoCodesManager& _manager;
    Expectant _ready;
    std::any _payload;
    const PromoCodeType* _codeType = nullptr;
    std::string _errorCode;
    std::string _errorMessage;
};

/// Redeems codes with "freebieCheck", and remembers for three days the codes that gave something.
class PromoCodesManager : public CoreManager {
public:
    static constexpr int64_t REMEMBERED_SECONDS = 259200;
    static constexpr std::string_view UNDEFINED_TYPE = "UNDEFINED_TYPE";

    /// Every applied answer, errors included.
    Signal<RPCCommandGetPromoCode&> giftGetSignal;

    PromoCodesManager();

    Ref<RPCCommandGetPromoCode> execute(std::string code);
    void registerExecutor(const PromoCodeType* type, std::unique_ptr<IPromoCodeExecutor> executor);
    /// Null for a kind without one.
    const IPromoCodeExecutor* getExecutor(const PromoCodeType* type) const;
    std::vector<std::string> receivedCodes() const;

protected:
    void init(const Json& libData) override;

private:
    void loadReceivedCodes();
    void saveReceivedCodes();
    void onAnswer(RPCCommandGetPromoCode& command);

    std::map<const PromoCodeType*, std::unique_ptr<IPromoCodeExecutor>> _executors;
    /// Code to expiry, in seconds of server time.
    std::map<std::string, int64_t> _received;
};

} // namespace velmora
