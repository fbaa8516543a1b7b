/*
 * Keeps the server's offers as models by id and gathers them into groups, whose order, time span
 * and active list are rebuilt when a member fires its update. New times only mark an offer as
 * changed; its setReady() then announces them, which refreshes the group and repeats the signal on
 * the whole collection. A group takes its span from the descriptions but judges activity by the
 * models' own times.
 */
#include "game/offers/offer_models.h"

#include "base/game_timer.h"

#include <algorithm>
#include <cstdint>

namespace velmora {

bool SpecialOfferModel::completed() const {
    // An end of 0 stands for none, so time alone never completes such an offer.
    return _completed || (_endTime > 0 && timeLeft() == 0);
}

int SpecialOfferModel::timeToStart() const {
    return secondsUntil(_startTime);
}

int SpecialOfferModel::timeLeft() const {
    return secondsUntil(_endTime);
}

void SpecialOfferModel::setCompleted() {
    if (_completed)
        return;
    _completed = true;
    update.dispatch();
}

void SpecialOfferModel::setup(int64_t startTime, int64_t endTime) {
    if (startTime != _startTime || endTime != _endTime)
        _changed = true;
    _startTime = startTime;
    _endTime = endTime;
}

void SpecialOfferModel::setReady() {
    // The mark starts out true, so the first call fires even if setup() brought only zeros.
    if (_changed) {
        _changed = false;
        update.dispatch();
    }
    _ready.setReady();
}

int SpecialOfferGroupModel::timeToStart() const {
    return secondsUntil(_startTime);
}

int SpecialOfferGroupModel::timeLeft() const {
    return secondsUntil(_endTime);
}

void SpecialOfferGroupModel::addOffer(const Ref<SpecialOfferModel>& model) {
    _members[model->id()] = model;
    // Removed before it is added, so that adding the same model again leaves one subscription.
    model->update.remove({this, &SpecialOfferGroupModel::refresh});
    model->update.add(this, &SpecialOfferGroupModel::refresh);
    // A new member counts at once, or its group would stay empty until the member next changed.
    refresh();
    if (!model->ready().isReady())
        model->ready().isReady(this, [this] { refresh(); });
}

void SpecialOfferGroupModel::refresh() {
    _sorted.clear();
    for (const auto& [id, model] : _members)
        _sorted.push_back(model);
    // Equal starts are ordered by id: starts 100, 100 and 50 of ids 7, 3 and 9 give 9, 3, 7.
    std::stable_sort(_sorted.begin(), _sorted.end(), [](const auto& a, const auto& b) {
        return std::pair(a->desc().startTime(), a->id()) < std::pair(b->desc().startTime(), b->id());
    });
    // A group without offers keeps the largest 32-bit start, which its readers know as never.
    _startTime = _sorted.empty() ? INT32_MAX : _sorted.front()->desc().startTime();
    _endTime = 0;
    _active.clear();
    for (const auto& model : _sorted) {
        _endTime = std::max(_endTime, model->desc().endTime());
        if (!model->completed() && model->timeLeft() > 0 && model->timeToStart() == 0)
            _active.push_back(model);
    }
    update.dispatch();
}

SpecialOfferModel& SpecialOffersModel::byId(int id) {
    Ref<SpecialOfferModel>& model = _byId[id];
    if (!model) {
        model = make<SpecialOfferModel>(id, _lib.getOrCreate(id));
        model->update.add(this, [this] { update.dispatch(); });
        _all.push_back(model);
    }
    return *model;
}

SpecialOfferModel* SpecialOffersModel::find(int id) const {
    const auto found = _byId.find(id);
    return found == _byId.end() ? nullptr : found->second.get();
}

SpecialOfferGroupModel& SpecialOffersModel::byGroup(const OfferGroupType* group) {
    for (const auto& model : _groups)
        if (model->groupType() == group)
            return *model;
    auto& model = _groups.emplace_back(make<SpecialOfferGroupModel>(group));
    for (const auto& desc : _lib.getByGroup(group)) {
        // Creates the model if need be; at() on the next line would throw for an id that is not in
        // the map.
        byId(desc->id());
        model->addOffer(_byId.at(desc->id()));
    }
    return *model;
}

void SpecialOffersModel::complete(SpecialOfferModel& model) {
    // The model joins its group first, so that the update which setReady() may fire already
    // reaches that group.
    if (const OfferGroupType* group = model.desc().group())
        byGroup(group).addOffer(_byId.at(model.id()));
    model.setReady();
}

void SpecialOffersModel::setReady() {
    for (const auto& group : _groups)
        group->setReady();
    _ready.setReady();
}

void SpecialOffersModel::reset() {
    _byId.clear();
    _all.clear();
    _groups.clear();
    // One that has already fired is replaced, so that the next account can be waited for anew; one
    // still pending stays, with those who wait on it.
    if (_ready.isReady()) {
        _ready.destroy();
        _ready = Expectant();
    }
    update.dispatch();
}

} // namespace velmora
