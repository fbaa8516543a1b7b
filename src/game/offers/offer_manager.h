#pragma once

#include "base/scheduler.h"
#include "game/core/core_manager.h"
#include "game/offers/offer_actions.h"
#include "game/offers/offer_models.h"
#include "game/server/command.h"

namespace velmora {

class PlayerSpecialOfferWithTimer;

/// Asks the server for the player's whole list of offers, and runs what the player does to an offer.
class SpecialOffersService : public SpecialOfferActions {
public:
    explicit SpecialOffersService(SpecialOffersModel& model) : _model(model) {}

    /// The executors take the answer first, then the player's offers.
    void getAll();
    /// Marks the offer completed.
    void drop(int id) { _model.byId(id).setCompleted(); }
    /// A call on an offer that ends at that server time; when it comes too late the offers are asked again.
    CommandDeadline deadline(int64_t endTime, std::string notice);

private:
    SpecialOffersModel& _model;
};

/// Wakes the client when the nearest running offer ends and when the nearest scheduled offer starts.
class SpecialOfferController : public Object {
public:
    /// A platform timer waits at most this long; then the waits are computed again.
    static constexpr int MAX_DELAY_SECONDS = 3600;

    SpecialOfferController(SpecialOffersLib& lib, SpecialOffersModel& model, SpecialOffersService& service);

    void refresh();
    /// The milliseconds that each timer waits for; 0 when it is not armed.
    int64_t endWaitMs() const { return _endWaitMs; }
    int64_t startWaitMs() const { return _startWaitMs; }

private:
    /// Completes the offers that have run out and arms the end timer for the running one that ends first.
    void watchRunning();
    /// Arms the start timer for the first to start of the library's offers that the player has not got, to
    /// wait a random part of its delay more.
    void watchScheduled();
    void onEndTimer();
    void onStartTimer();
    /// The nearest offer has run out: it is completed and the lists are asked for again, once.
    void expire(SpecialOfferModel& model);
    void requestLists();
    bool playerHas(int id) const;
    int timeToStart(const OfferLibItem& desc) const;

    SpecialOffersLib& _lib;
    SpecialOffersModel& _model;
    SpecialOffersService& _service;
    WeakRef<SpecialOfferModel> _nearestRunning;
    WeakRef<OfferLibItem> _nearestScheduled;
    Timer _endTimer;
    Timer _startTimer;
    int64_t _endWaitMs = 0;
    int64_t _startWaitMs = 0;
    bool _scanning = false;
};

/// The command acts on the running offer and ends with it; see `deadline`. A window may outlive its offer, so
/// with no offer running the command is past its end already, and told so unsent.
void endWithOffer(RPCCommandBase& command, const PlayerSpecialOfferWithTimer* offer, std::string notice);
/// A purchase at a sale's price goes no later than the sale ends: one still unsent by then is not sent, and
/// the player is told. What reaches the server after the end is charged its price there, which the answer
/// names. A regular price (offer 0) has no end.
void endWithSale(RPCCommandBase& command, int offerId);

/// The offers: their descriptions, the server's state of each, and the road by which they arrive.
class SpecialOfferManager : public Object {
public:
    SpecialOfferManager();

    void init(const Json& libData);

    SpecialOffersLib& lib() const { return *_lib; }
    SpecialOffersModel& model() const { return *_model; }
    SpecialOffersService& service() const { return *_service; }
    SpecialOfferController& controller() const { return *_controller; }

    /// Lets the library and the models take records that the player's offers are about to read, so that
    /// each entry finds its description when it starts.
    void acceptRecords(const Json& records);

private:
    void applyRecord(const Json& record);
    void onGetAll(const Json& records);
    void onUpdate(RPCCommandBase& command, const Json& records);
    void onEnd(RPCCommandBase& command, const Json& ids);

    Ref<SpecialOffersLib> _lib;
    Ref<SpecialOffersModel> _model;
    Ref<SpecialOffersService> _service;
    Ref<SpecialOfferController> _controller;
};

/// The timed events of the game.
class EventsManager : public CoreManager {
public:
    EventsManager();

    Ref<SpecialOfferManager> specialOffer = make<SpecialOfferManager>();
    Ref<class AdventuresManager> adventure;

protected:
    void init(const Json& libData) override { specialOffer->init(libData); }
};

} // namespace velmora
