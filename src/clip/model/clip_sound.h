#pragma once

#include "base/object.h"

#include <string>

namespace velmora {

class Sound;

/// A named sound of a clip asset.
class ClipSound : public Object {
public:
    ClipSound(std::string name, std::string encoded);

    const std::string& name() const { return _name; }
    /// Decoded on first use. Null, after a logged error, when the data is no sound.
    Sound* sound();

private:
    std::string _name;
    std::string _encoded;
    Ref<Sound> _sound;
};

/// A sound that plays when an animation reaches a frame.
struct ClipSoundEvent {
    int frame = 0;
    Ref<ClipSound> sound;
};

/// Hears the sound events of animations.
class IClipSoundEventHandler {
public:
    virtual void onSoundEvent(const ClipSoundEvent& event) = 0;

protected:
    ~IClipSoundEventHandler() = default;
};

} // namespace velmora
