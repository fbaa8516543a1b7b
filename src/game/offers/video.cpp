#include "game/offers/video.h"

#include "base/global.h"

namespace velmora {

namespace {

struct VideoService {
    Ref<OffersVideo> service = make<OffersVideo>();
};

} // namespace

Ref<AdVideoStatus> OffersVideo::prepareVideo() {
    const Ref<AdVideoStatus> none = make<AdVideoStatus>();
    none->available.setReady();
    none->limits.setReady();
    none->completed.setReady();
    return none;
}

OffersVideo& offersVideo() {
    return *global<VideoService>().service;
}

void setOffersVideo(Ref<OffersVideo> service) {
    global<VideoService>().service = std::move(service);
}

} // namespace velmora
