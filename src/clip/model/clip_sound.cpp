/*
 * Keeps a sound's encoded bytes until the first request, then trades them for the decoded sound.
 */
#include "clip/model/clip_sound.h"

#include "base/logger.h"
#include "platform/audio.h"
#include "platform/platform.h"

#include <utility>

namespace velmora {

ClipSound::ClipSound(std::string name, std::string encoded)
    : _name(std::move(name)), _encoded(std::move(encoded)) {}

Sound* ClipSound::sound() {
    if (!_encoded.empty()) {
        try {
            // Emptied before decoding starts, so a failure is logged once and later calls return
            // null.
            _sound = Platform::instance().audio->decode(std::exchange(_encoded, {}));
        } catch (const AudioError& error) {
            Logger("AssetLoadError").error(_name, ":", error.what());
        }
    }
    return _sound.get();
}

} // namespace velmora
