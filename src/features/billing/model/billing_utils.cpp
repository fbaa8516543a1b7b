/*
 * Recovers the price before a discount from a displayed price text, and writes it out with the
 * same currency.
 */
#include "features/billing/model/billing_utils.h"

#include "base/numbers.h"
#include "base/strings.h"

#include <cmath>

namespace velmora::BillingUtils {

std::string calcBasePrice(const std::string& price, int discountValue) {
    // Keeps the divisor below above zero.
    if (discountValue >= 100)
        return {};
    std::vector<std::string> pieces = split(price, " ");
    const std::string currency = pieces.size() > 1 ? pieces.back() : "";
    if (pieces.size() > 1)
        pieces.pop_back();
    std::string number = join(pieces, "");
    if (const size_t comma = number.find(','); comma != std::string::npos)
        number[comma] = '.';
    // A discount of 80 leaves 20 percent, so 4.99 * 100 / 20 gives 24.95.
    const double base = parseNumber(number) * 100 / (100 - discountValue);
    return concat(base == std::floor(base) ? toText(base) : toFixed(base, 2), " ", currency);
}

} // namespace velmora::BillingUtils
