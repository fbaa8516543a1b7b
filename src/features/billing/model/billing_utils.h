#pragma once

#include <string>

namespace velmora::BillingUtils {

/// The price before a discount: "4,99 USD" at 80 was "24.95 USD", and "1 490 RUB" at 80 "7450 RUB". Digit
/// groups before the currency make one number. A discount of 100 or more has no price before it: "".
std::string calcBasePrice(const std::string& price, int discountValue);

} // namespace velmora::BillingUtils
