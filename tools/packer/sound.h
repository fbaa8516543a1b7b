#pragma once

#include "packer/element.h"

namespace velmora::packer {

/// The WAV file of a `<sound>`: the sum of its tones.
Bytes synthesize(const Element& sound);

} // namespace velmora::packer
