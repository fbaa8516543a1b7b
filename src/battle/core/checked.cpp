/*
 * Reports the use of an absent battle value as an ArgumentError.
 */
#include "battle/core/checked.h"

#include "battle/core/exception.h"

namespace velmora::battle {

void throwMissingValue(const char* what) {
    throw Exception(ExceptionType::ArgumentError, what);
}

} // namespace velmora::battle
