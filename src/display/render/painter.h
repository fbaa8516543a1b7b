#pragma once

#include "display/render/draw_list.h"

#include <optional>

namespace velmora {

class DisplayObject;
class Stage;

/// Walks the display list and batches what it finds into a DrawList. It uses no OpenGL, and once its
/// buffers have grown it allocates nothing.
class Painter {
    struct State {
        Matrix matrix;
        double alpha = 1;
        /// Multiplies the vertex colours, which takes no draw call of its own as a colour matrix does.
        Color tint = COLOR_WHITE;
        DrawState draw;
    };

public:
    using LayerId = int;

    /// Restores the painter's transform, clip, colour and effect when it ends.
    class Scope {
    public:
        explicit Scope(Painter& painter) : _painter(painter), _saved(painter._state) {}
        ~Scope() { _painter._state = _saved; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Painter& _painter;
        State _saved;
    };

    /// The whole stage, at the size of its viewport.
    const DrawList& paint(Stage& stage);
    /// The object's content and filter, whatever its own placement, in a frame of that size.
    const DrawList& paint(DisplayObject& object, int width, int height, const Matrix& toPixels);

    // For DisplayObject::render. Coordinates are those of the object being drawn.

    void drawObject(DisplayObject& child);
    /// Stretches the texture's frame over the rectangle.
    void drawTexture(const Texture& texture, const Rect& target, Color tint, Smoothing smoothing);
    /// Stretches a part of the texture's frame over the rectangle.
    void drawRegion(const Texture& texture, const Rect& source, const Rect& target, Color tint,
                    Smoothing smoothing);
    void drawPlaced(const Texture& texture, const Matrix& placement, Color tint, double alpha,
                    Smoothing smoothing);
    void fillRect(const Rect& rect, const std::array<Color, 4>& colors, const std::array<double, 4>& alphas);

    /// Narrows the clip; false when nothing is left of it.
    bool clipTo(const Rect& rect);
    /// Moves the origin to the nearest whole pixel.
    void snapToPixels();
    void applyColorMatrix(const ColorMatrix& matrix);
    void setEffect(Effect effect);

    /// Whether an opaque picture drawn now stays opaque: at full alpha, blended normally, through no colour
    /// matrix or effect.
    bool keepsOpacity() const;
    /// How many pixels a unit of the object being drawn covers.
    double pixelsPerUnit() const;
    double pixelsPerStageUnit() const { return _pixelsPerStageUnit; }

    // For filters. Distances are pixels.

    /// Draws the object's content aside, with room around it, at a share of the frame's resolution. Nothing
    /// when none of it can be seen. With `held`, a quad of the same picture and colours that lies within its
    /// reach of where it was last drawn is drawn there again.
    std::optional<LayerId> renderToLayer(DisplayObject& object, double padding, double resolution = 1,
                                         HeldQuads* held = nullptr);
    /// Draws the object's content in as few calls as reordering allows.
    void drawRegrouped(DisplayObject& object);
    /// A new layer: the old one drawn through an effect.
    LayerId processLayer(LayerId source, const Effect& effect, double resolution);
    void drawLayer(LayerId layer, Point offset = {});
    Rect layerArea(LayerId layer) const { return _list.layers[layer].area; }

private:
    void drawContent(DisplayObject& object);
    /// Puts the matrix, followed by the tint and the present matrix, into the draw state.
    void pushColorMatrix(const ColorMatrix& matrix);
    /// Null when the quad lies outside the clip.
    Vertex* addQuad(const Matrix& matrix, const Rect& rect, const Rect& uv, Color color, double alpha);
    void addTexturedQuad(const Texture& texture, const Matrix& matrix, const Rect& rect, const Rect& uv,
                         Color tint, double alpha, Smoothing smoothing);
    /// Puts the last quad into the current draw call if it fits there, else into a new one.
    void batchLastQuad(const Texture* texture, int sourceLayer, Smoothing smoothing);
    Rect drawnBounds(LayerId layer, std::size_t firstCall) const;
    void holdQuads(LayerId layer, std::size_t firstCall, HeldQuads& held);

    DrawList _list;
    State _state;
    double _pixelsPerStageUnit = 1;
};

} // namespace velmora
