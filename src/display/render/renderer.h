#pragma once

#include "base/object.h"
#include "display/color.h"

#include <memory>
#include <optional>

namespace velmora {

class Bitmap;
struct DrawList;

/// Carries out draw lists with OpenGL ES 3, and owns everything that lives on the GPU. A context must be
/// current for as long as it exists. A shader that does not compile throws GraphicsError.
class Renderer {
public:
    Renderer();
    ~Renderer();

    /// Draws the list into a frame kept for the window, only where it differs from the last list, then copies
    /// that frame into the window when anything changed or `show` asks for it. False when the window was left
    /// as it was: there is nothing new to present.
    bool drawToWindow(const DrawList& list, Color background, bool show);
    /// With no background, the ground is transparent.
    Ref<Bitmap> drawToBitmap(const DrawList& list, std::optional<Color> background);

    std::size_t textureBytes() const;

private:
    class Device;
    std::unique_ptr<Device> _device;
};

} // namespace velmora
