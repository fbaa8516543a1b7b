#pragma once

#include "base/object.h"
#include "display/color.h"

#include <memory>
#include <optional>
#include <vector>

namespace velmora {

class Bitmap;
struct DrawList;
struct Rect;

/// Where the window's picture lives between frames.
enum class WindowPicture {
    /// Lost at each frame presented: the renderer keeps a frame of its own, which it copies into the window.
    Lost,
    /// Kept in the window as drawn, so that it is drawn into in place.
    Kept,
};

/// Carries out draw lists with OpenGL ES 3, and owns everything that lives on the GPU. A context must be
/// current for as long as it exists. A shader that does not compile throws GraphicsError.
class Renderer {
public:
    Renderer();
    ~Renderer();

    /// Draws the list, only where it differs from the last list, into the window that keeps its picture, or
    /// else into a frame kept for the window, which is then copied into the window when anything changed or
    /// `show` asks for it. Gives the rectangles of the window that are new, rows counted from the top: the
    /// whole window when `show` asks for it or the frame was copied, none when it was left as it was.
    std::vector<Rect> drawToWindow(const DrawList& list, Color background, bool show,
                                   WindowPicture picture = WindowPicture::Lost);
    /// With no background, the ground is transparent.
    Ref<Bitmap> drawToBitmap(const DrawList& list, std::optional<Color> background);

    std::size_t textureBytes() const;

private:
    class Device;
    std::unique_ptr<Device> _device;
};

} // namespace velmora
