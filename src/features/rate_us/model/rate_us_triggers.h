#pragma once

#include "base/object.h"

#include <vector>

namespace velmora {

class Json;
class RateUsModel;
class RateUsService;

/// The five triggers of the flows "stars" and "sidebarAndroid", in the order mail, daily quest, starmoney,
/// stamina and tower, each set up from the rule's `clientData`.
std::vector<Ref<Object>> makeRateUsTriggers(RateUsService& service, const Json& clientData);

/// The flow "sidebar": once the first cooldown is in and the rule's `requirement` is met, the first of its
/// `events` to be met asks for the side bar's entry.
Ref<Object> makeRateUsController(RateUsService& service, const RateUsModel& model, const Json& clientData);

} // namespace velmora
