#include "features/heroes/model/unit_value_object.h"

#include "base/translate.h"

namespace velmora {

std::string UnitEntryValueObject::descText() const {
    return name() + "\n" + Translate::translateArgs("UI_COMMON_LEVEL", level());
}

} // namespace velmora
