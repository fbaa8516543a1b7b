/*
 * Owns an SDL_Surface through a unique_ptr without needing SDL's own headers.
 */
#pragma once

#include <memory>

struct SDL_Surface;

namespace velmora {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

} // namespace velmora
