#pragma once

#include <string>

namespace velmora::BillingUtils {

/// The price before a discount of less than 100 percent: "4,99 USD" at 80 was "24.95 USD".
std::string calcBasePrice(const std::string& price, int discountValue);

} // namespace velmora::BillingUtils
