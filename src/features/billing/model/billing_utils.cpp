#include "features/billing/model/billing_utils.h"

#include "base/numbers.h"
#include "base/strings.h"

#include <cmath>

namespace velmora::BillingUtils {

std::string calcBasePrice(const std::string& price, int discountValue) {
    const std::vector<std::string> pieces = split(price, " ");
    const double base = parseNumber(replaceAll(pieces.front(), ",", ".")) * 100 / (100 - discountValue);
    return concat(base == std::floor(base) ? toText(base) : toFixed(base, 2), " ",
                  pieces.size() > 1 ? pieces[1] : "");
}

} // namespace velmora::BillingUtils
