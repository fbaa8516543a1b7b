#include "base/global.h"

#include <vector>

namespace velmora {
namespace {

std::vector<void (*)()>& destroyers() {
    static std::vector<void (*)()> list;
    return list;
}

} // namespace

void detail::destroyOnReset(void (*destroy)()) {
    destroyers().push_back(destroy);
}

void resetGlobals() {
    Object::freeUnreferenced();
    // A destructor may bring a global back; that one is then destroyed in its turn.
    while (!destroyers().empty()) {
        auto destroy = destroyers().back();
        destroyers().pop_back();
        destroy();
    }
}

} // namespace velmora
