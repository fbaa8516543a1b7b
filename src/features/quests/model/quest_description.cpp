/*
 * Builds the static data of quests and special quest events from Json tables and answers lookups
 * on it. Quests and chains find their functions and chains through the global
 * `DataStorage::quest()` while they are being built, so `QuestDescriptionStorage::init` must read
 * functions, then chains, then quests, and link chains back to quests last. The pointers they keep
 * stay good because a `std::map` does not move its elements. The special event part stands apart:
 * it keeps the chains sorted and works out weekly windows from server time.
 */
#include "features/quests/model/quest_description.h"

#include "base/collections.h"
#include "features/quests/model/task_texts.h"
#include "game/data/data_storage.h"
#include "game/data/mechanic_storage.h"

#include <algorithm>

namespace velmora {

namespace {

// A repeated `ident` overwrites the earlier function in place, so the last row wins.
void readFunctions(const Json& table, std::map<std::string, QuestConditionFunction>& functions) {
    for (const Json& row : tableRows(table))
        functions.insert_or_assign(row["ident"].asString(), QuestConditionFunction(row));
}

} // namespace

// Looks its mechanic up at once, so the mechanic storage must be filled before the quests are
// read.
QuestConditionFunction::QuestConditionFunction(const Json& data)
    : ident(data["ident"].asString()),
      argNames(data["argNames"].asStrings()),
      mechanic(DataStorage::mechanic().getByType(data["mechanic"].asString())),
      mechanicHelper(data["mechanicHelper"].asString()),
      icon(ImageData::data(data["icon"])) {}

QuestConditionDescription::QuestConditionDescription(const Json& data) : amount(data["amount"].asInt()) {
    // A state function wins when the row has both. With neither, or with an unknown name,
    // `stateFunc` stays null.
    if (const Json state = data["stateFunc"]) {
        stateFunc = DataStorage::quest().getStateFunction(state["name"].asString());
        functionArgs = state["args"];
    } else if (const Json event = data["eventFunc"]) {
        stateFunc = DataStorage::quest().getEventFunction(event["name"].asString());
        functionArgs = event["args"];
    }
}

// `type` is not known yet: `initWithData` sets it after construction, so no quest constructor may
// rely on it.
QuestDescription::QuestDescription(const Json& data)
    : farmCondition(data["farmCondition"]),
      reward(data["reward"]),
      translationMethod(data["translationMethod"].asString()),
      hidden(data["hidden"].asBool()),
      icon(ImageData::data(data["icon"])) {
    id = data["id"].asInt();
    if (data["cost"])
        cost.emplace(data["cost"]);
    // `farmCondition` is already built here, so its function's icon can stand in for a missing
    // one.
    if (!icon && farmCondition.stateFunc)
        icon = farmCondition.stateFunc->icon;
}

// The text is kept after the first call, so a later change of locale does not alter it.
const std::string& QuestDescription::localeTaskDescription() const {
    if (!_task)
        _task = QuestDescriptionTaskTranslation::translateTask(*this);
    return *_task;
}

QuestNormalDescription::QuestNormalDescription(const Json& data)
    : QuestDescription(data),
      chain(DataStorage::quest().getChain(data["chain"].asInt())),
      chainOrder(data["chainOrder"].asInt()) {}

QuestDailyDescription::QuestDailyDescription(const Json& data) : QuestDescription(data) {
    if (data["startCondition"])
        startCondition.emplace(data["startCondition"]);
}

QuestSpecialDescription::QuestSpecialDescription(const Json& data)
    : QuestDescription(data),
      eventChainId(data["eventChainId"].asInt()),
      daily(data["daily"].asBool()),
      chainOrder(data["chainOrder"].asInt()) {}

void QuestDescriptionStorage::init(const Json& data) {
    readFunctions(data["stateFunc"], _stateFunctions);
    readFunctions(data["eventFunc"], _eventFunctions);
    for (const Json& row : tableRows(data["chain"])) {
        const int id = row["id"].asInt();
        // The chain starts with no quests; `fillChains` adds them once the normal quests exist.
        _chains.insert_or_assign(id,
                                 QuestChainDescription{id, QuestConditionDescription(row["startCondition"])});
    }
    initWithData<QuestNormalDescription>(data["normal"], QuestType::NORMAL);
    initWithData<QuestDailyDescription>(data["daily"], QuestType::DAILY);
    initWithData<QuestSpecialDescription>(data["special"], QuestType::SPECIAL);
    fillChains();
}

void QuestDescriptionStorage::fillChains() {
    // A quest's chain pointer is const, so the chain is fetched again by id to be changed. `at`
    // finds it, as the pointer came from this same map.
    for (const QuestDescription* quest : getList())
        if (const auto* normal = quest->as<QuestNormalDescription>(); normal && normal->chain)
            _chains.at(normal->chain->id).quests.push_back(normal);
    for (auto& [id, chain] : _chains)
        std::stable_sort(chain.quests.begin(), chain.quests.end(),
                         [](auto* a, auto* b) { return a->chainOrder < b->chainOrder; });
}

std::vector<const QuestDescription*> QuestDescriptionStorage::byType(QuestType kind) const {
    return filter([&](const QuestDescription& quest) { return quest.type == kind; });
}

const QuestChainDescription* QuestDescriptionStorage::getChain(int id) const {
    return findValue(_chains, id);
}

// The first visible quest found answers for the whole chain. False also when the chain is unknown
// or has only hidden quests.
bool QuestDescriptionStorage::getEventChainDailyFlagById(int eventChainId) const {
    for (const QuestDescription* quest : getList())
        if (const auto* special = quest->as<QuestSpecialDescription>();
            special && !special->hidden && special->eventChainId == eventChainId)
            return special->daily;
    return false;
}

const QuestConditionFunction* QuestDescriptionStorage::getStateFunction(const std::string& name) const {
    return findValue(_stateFunctions, name);
}

const QuestConditionFunction* QuestDescriptionStorage::getEventFunction(const std::string& name) const {
    return findValue(_eventFunctions, name);
}

SpecialQuestEventChainElementDescription::SpecialQuestEventChainElementDescription(const Json& data)
    : id(data["id"].asInt()),
      eventId(data["eventId"].asInt()),
      sortOrder(data["sortOrder"].asInt()),
      localeKey(data["localeKey"].asString()),
      repeatable(data["repeatData"]["enable"].asInt() > 0) {
    // The price is read even when repeating is not enabled, so its presence does not mean that the
    // chain can be repeated.
    if (const Json price = data["repeatData"]["cost"])
        repeatCost.emplace(price);
}

// The start belongs to the window and the end does not. Time 605800 is second 1000 of its week: a
// window of 500 to 1000 has just closed, one of 1000 to 2000 has just opened.
bool SpecialQuestEventTypeData::runsAt(int64_t time) const {
    const int64_t second = time % WEEK;
    return getEnable() && getStartTime() <= second && second < getEndTime();
}

std::optional<int64_t> SpecialQuestEventTypeData::nextChangeAfter(int64_t time) const {
    // A window cannot reach past the week's turn.
    const int64_t end = std::min(getEndTime(), WEEK);
    if (!getEnable() || !hasTime() || getStartTime() >= end)
        return std::nullopt;
    const int64_t week = time / WEEK * WEEK;
    // The edges come in ascending order, so the first one past `time` is the nearest. With a
    // window of 100 to 200, time 604950 gives the closing at 605000; asked again at 605000, it
    // gives next week's opening at 1209700, since an edge equal to `time` is passed over.
    for (const int64_t turn : {week, week + WEEK})
        for (const int64_t edge : {turn + getStartTime(), turn + end})
            if (edge > time)
                return edge;
    // Not reached in practice: next week's opening is later than any `time` in this week.
    return std::nullopt;
}

void SpecialQuestEventStorage::init(const Json& section) {
    _chain = mapped(tableRows(section["chain"]), [](const Json& row) { return ChainElement(row); });
    // Sorted once here, so `getChainByEventId` keeps the order just by walking the list.
    std::stable_sort(_chain.begin(), _chain.end(),
                     [](const ChainElement& a, const ChainElement& b) { return a.sortOrder < b.sortOrder; });
    // Rows are only added or overwritten by id below, so types from an earlier `init` would
    // otherwise remain.
    _types.clear();
    for (const Json& row : tableRows(section["type"]))
        _types[row["id"].asInt()] = {row["id"].asInt(), row["sortOrder"].asInt(), row["requirement"]};
}

// The pointers lead into `_chain` and hold only until the next `init` replaces it.
std::vector<const SpecialQuestEventStorage::ChainElement*>
SpecialQuestEventStorage::getChainByEventId(int eventId) const {
    std::vector<const ChainElement*> found;
    for (const ChainElement& element : _chain)
        if (element.eventId == eventId)
            found.push_back(&element);
    return found;
}

const SpecialQuestEventStorage::ChainElement* SpecialQuestEventStorage::getChainById(int chainId) const {
    for (const ChainElement& element : _chain)
        if (element.id == chainId)
            return &element;
    return nullptr;
}

} // namespace velmora
