/*
 * Judges an option's value by its first character alone, so a negative number such as -5 is
 * refused too.
 */
#include "base/command_line.h"

#include "base/strings.h"

namespace velmora {

std::string optionValueFault(std::string_view value) {
    if (value.empty())
        return "needs a value, not an empty one";
    if (value.starts_with('-'))
        return concat("needs a value, not the option ", value, " (write a path that begins with a dash as ./",
                      value, ")");
    return {};
}

} // namespace velmora
