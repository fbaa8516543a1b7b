#pragma once

#include "base/expectant.h"

#include <functional>
#include <map>
#include <optional>

namespace velmora {

template <class Tag>
class InternedKey;
using OfferType = InternedKey<struct OfferTypeTag>;

/// What a player does to an offer through the server, once: buy an item of its shop, say. The offer service
/// runs one action of a kind at a time.
class SpecialOfferAction : public Object {
public:
    const OfferType* offerType() const { return _offerType; }
    /// Set when the action has completed, well or not.
    IExpectant ready();

    // For the offer service.
    void setOfferType(const OfferType* type) { _offerType = type; }
    virtual void execute() = 0;

protected:
    void complete();

private:
    const OfferType* _offerType = nullptr;
    std::optional<Expectant> _ready;
};

/// The kinds of actions, and the one action of each kind that runs.
class SpecialOfferActions : public Object {
public:
    using Factory = std::function<Ref<SpecialOfferAction>()>;

    void registerActionType(const OfferType* type, Factory factory) { _types[type] = std::move(factory); }
    /// A new action of the kind, not yet started; null for a kind without actions.
    Ref<SpecialOfferAction> getAction(const OfferType* type) const;
    /// False, with nothing done, while an action of the same kind runs.
    bool executeAction(const Ref<SpecialOfferAction>& action);
    /// For another account: the running actions are disposed, and whoever waits on them is never told.
    void reset();

private:
    std::map<const OfferType*, Factory> _types;
    std::map<const OfferType*, Ref<SpecialOfferAction>> _running;
};

} // namespace velmora
