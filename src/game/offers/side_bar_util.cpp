/*
 * Reads the rule data afresh on each call and keeps no copy itself.
 */
#include "game/offers/side_bar_util.h"

#include "game/data/data_storage.h"
#include "game/data/rule_storage.h"

namespace velmora {

int SideBarUtil::getPriority(std::string_view type) const {
    return DataStorage::rule().getValue("sideBarPriority")[type].asInt();
}

} // namespace velmora
