#include "game/offers/video.h"

namespace velmora {

Ref<AdVideoStatus> OffersVideo::prepareVideo() {
    const Ref<AdVideoStatus> none = make<AdVideoStatus>();
    none->available.setReady();
    none->limits.setReady();
    none->completed.setReady();
    return none;
}

} // namespace velmora
