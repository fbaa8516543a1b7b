#pragma once

namespace velmora {

class RateUsModel;
class RequirementsUtils;

/// The requirement types by which the rule "rateUs" names moments of play, and its own cooldown.
void registerRateUsRequirements(RequirementsUtils& requirements, RateUsModel& model);

} // namespace velmora
