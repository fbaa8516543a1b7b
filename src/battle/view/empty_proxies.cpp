#include "battle/view/empty_proxies.h"

namespace velmora::battle {

// None of these changes after it is made, so all battles share them.

EmptyEffectProxy& EmptyEffectProxy::instance() {
    static EmptyEffectProxy proxy;
    return proxy;
}

EmptyProjectileProxy& EmptyProjectileProxy::instance() {
    static EmptyProjectileProxy proxy;
    return proxy;
}

IHeroProxy& EmptyHeroProxy::instance() {
    static EmptyHeroProxy proxy;
    return proxy;
}

EmptySceneProxy& EmptySceneProxy::instance() {
    static EmptySceneProxy proxy;
    return proxy;
}

} // namespace velmora::battle
