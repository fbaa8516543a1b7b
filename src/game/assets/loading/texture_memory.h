#pragma once

#include "base/object.h"

#include <cstddef>
#include <string>
#include <vector>

namespace velmora {

class Texture;

/// Accounts for the memory that textures hold. It keeps none of them alive.
class TextureMemoryManager {
public:
    struct Entry {
        std::string label;
        std::size_t bytes = 0;
    };

    static void add(Texture& texture, std::string label);
    /// The textures that still have pixels, largest first.
    static std::vector<Entry> report();
};

} // namespace velmora
