#pragma once

#include "base/expectant.h"
#include "base/signal.h"
#include "game/offers/offer_library.h"

namespace velmora {

/// The server's state of one offer: when it starts and ends for this player, and whether it is over.
class SpecialOfferModel : public Object {
public:
    Signal<> update;

    SpecialOfferModel(int id, Ref<OfferLibItem> desc) : _id(id), _desc(std::move(desc)) {}

    int id() const { return _id; }
    const OfferLibItem& desc() const { return *_desc; }
    /// Once set by the server or by time, it stays.
    bool completed() const;
    int timeToStart() const;
    int timeLeft() const;
    /// Server time in seconds; 0 for none.
    int64_t endTime() const { return _endTime; }
    IExpectant ready() const { return _ready; }

    void setCompleted();
    void setup(int64_t startTime, int64_t endTime);
    /// Fires `update` when the times changed since the last call.
    void setReady();

private:
    int _id;
    Ref<OfferLibItem> _desc;
    bool _completed = false;
    bool _changed = true;
    int64_t _startTime = 0;
    int64_t _endTime = 0;
    Expectant _ready;
};

/// The offers of one group, ordered by the start of their descriptions.
class SpecialOfferGroupModel : public Object {
public:
    Signal<> update;

    explicit SpecialOfferGroupModel(const OfferGroupType* groupType) : _groupType(groupType) {}

    const OfferGroupType* groupType() const { return _groupType; }
    const std::vector<Ref<SpecialOfferModel>>& getOfferModels() const { return _sorted; }
    const std::vector<Ref<SpecialOfferModel>>& getActiveModels() const { return _active; }
    /// The first of the active ones, or null.
    SpecialOfferModel* getCurrentOffer() const { return _active.empty() ? nullptr : _active.front().get(); }
    int timeToStart() const;
    int timeLeft() const;
    IExpectant ready() const { return _ready; }

    void addOffer(const Ref<SpecialOfferModel>& model);
    void setReady() { _ready.setReady(); }

private:
    void refresh();

    const OfferGroupType* _groupType;
    std::map<int, Ref<SpecialOfferModel>> _members;
    std::vector<Ref<SpecialOfferModel>> _sorted;
    std::vector<Ref<SpecialOfferModel>> _active;
    int64_t _startTime = 0;
    int64_t _endTime = 0;
    Expectant _ready;
};

/// Every offer and group that the server has mentioned for this account.
class SpecialOffersModel : public Object {
public:
    /// Repeats the update of every offer.
    Signal<> update;

    explicit SpecialOffersModel(SpecialOffersLib& lib) : _lib(lib) {}

    const std::vector<Ref<SpecialOfferModel>>& getAll() const { return _all; }
    SpecialOfferModel& byId(int id);
    /// The model of that id, or null when none was made.
    SpecialOfferModel* find(int id) const;
    SpecialOfferGroupModel& byGroup(const OfferGroupType* group);
    IExpectant ready() const { return _ready; }

    /// Puts the model in its group and lets it announce its new times.
    void complete(SpecialOfferModel& model);
    void setReady();
    /// The account is changing.
    void reset();

private:
    SpecialOffersLib& _lib;
    std::map<int, Ref<SpecialOfferModel>> _byId;
    std::vector<Ref<SpecialOfferModel>> _all;
    std::vector<Ref<SpecialOfferGroupModel>> _groups;
    Expectant _ready;
};

} // namespace velmora
