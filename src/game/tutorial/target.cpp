#include "game/tutorial/target.h"

#include "base/collections.h"
#include "features/gear/model/gear_description.h"
#include "game/data/item_storages.h"

namespace velmora {

void TutorialTarget::setKeysWithVector(std::vector<TutorialKey> keys) {
    std::erase(keys, TutorialKey());
    _validKeys = std::move(keys);
}

bool TutorialTarget::resolves(const TutorialKey& key) const {
    return !key || !_validKeys || contains(*_validKeys, key);
}

const GearItemDescription* TutorialTarget::gear() const {
    return get<GearItemDescription>();
}

const ConsumableDescription* TutorialTarget::consumable() const {
    return get<ConsumableDescription>();
}

} // namespace velmora
