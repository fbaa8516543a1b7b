/*
 * Keeps the one installed helper in a global holder that shares its ownership; installing another
 * replaces it, and `instance` lends a plain pointer.
 */
#include "game/device/social_quest_helper.h"

#include "base/global.h"

namespace velmora {

namespace {

struct InstalledHelper {
    Ref<SocialQuestHelper> helper;
};

} // namespace

SocialQuestHelper* SocialQuestHelper::instance() {
    return global<InstalledHelper>().helper.get();
}

void SocialQuestHelper::install(Ref<SocialQuestHelper> helper) {
    global<InstalledHelper>().helper = std::move(helper);
}

} // namespace velmora
