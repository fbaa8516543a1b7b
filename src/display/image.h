#pragma once

#include "display/color.h"
#include "display/display_object.h"
#include "display/texture.h"

#include <array>

namespace velmora {

/// A rectangle of one colour, or a gradient between its corners.
class Quad : public DisplayObject {
public:
    enum Corner { TopLeft, TopRight, BottomLeft, BottomRight };

    Quad(double width, double height, Color color = COLOR_WHITE);

    Color color() const { return _colors[TopLeft]; }
    void setColor(Color color) { _colors.fill(color); }
    void setCornerColor(Corner corner, Color color) { _colors[corner] = color; }
    void setCornerAlpha(Corner corner, double alpha) { _alphas[corner] = alpha; }

    /// These resize the rectangle itself, so that a quad made empty can grow.
    void setWidth(double width) override;
    void setHeight(double height) override;

    Rect localBounds() const override { return {0, 0, _width, _height}; }
    void render(Painter& painter) override;

private:
    double _width;
    double _height;
    std::array<Color, 4> _colors;
    std::array<double, 4> _alphas{1, 1, 1, 1};
};

/// What every way of showing a texture shares. With no texture, or a disposed one, it draws nothing.
class ImageBase : public DisplayObject {
public:
    Texture* texture() const { return _texture.get(); }
    /// The tint, which multiplies the texture's colours.
    Color color() const { return _color; }
    void setColor(Color color) { _color = color; }
    Smoothing smoothing() const { return _smoothing; }
    void setSmoothing(Smoothing smoothing) { _smoothing = smoothing; }

    /// Takes the texture's size (with its frame) as the unscaled size.
    void readjustSize();

    Rect localBounds() const override { return {0, 0, _width, _height}; }

protected:
    explicit ImageBase(Ref<Texture> texture);

    Ref<Texture> _texture;
    double _width = 0;
    double _height = 0;
    Color _color = COLOR_WHITE;
    Smoothing _smoothing = Smoothing::Bilinear;
};

/// Shows one texture.
class Image : public ImageBase {
public:
    explicit Image(Ref<Texture> texture = nullptr) : ImageBase(std::move(texture)) {}

    /// Keeps the size (see readjustSize), unless the image has none yet.
    void setTexture(Ref<Texture> texture);
    /// Touches go through pixels whose alpha (0–255) is below this; 0, the default, makes the whole box
    /// solid.
    void setHitAlphaThreshold(int threshold) { _hitAlphaThreshold = threshold; }

    void render(Painter& painter) override;

protected:
    DisplayObject* hitTestContent(Point point) override;

private:
    int _hitAlphaThreshold = 0;
};

/// Shows the part of a texture inside the ellipse that fits its box.
class RoundImage : public Image {
public:
    using Image::Image;

    void render(Painter& painter) override;

protected:
    DisplayObject* hitTestContent(Point point) override;
};

/// An image that fills a size of its own: writing the width or height resizes it and leaves the scale.
class ResizableImage : public ImageBase {
public:
    void setWidth(double width) override;
    void setHeight(double height) override;
    /// Takes the matrix's scale as a size (that many times the texture's) and keeps only its sign as scale.
    void setTransformationMatrix(const Matrix& matrix) override;

protected:
    using ImageBase::ImageBase;
};

/// A bar with two ends and a middle that stretches.
class Scale3Image : public ResizableImage {
public:
    explicit Scale3Image(const Scale3Textures& textures);

    const Scale3Textures& textures() const { return _textures; }
    /// Keeps the size.
    void setTextures(const Scale3Textures& textures);

    void render(Painter& painter) override;

private:
    Scale3Textures _textures;
};

/// A panel whose corners keep their size; they shrink only when the panel is too small for them.
class Scale9Image : public ResizableImage {
public:
    explicit Scale9Image(const Scale9Textures& textures);

    const Scale9Textures& textures() const { return _textures; }
    /// Keeps the size.
    void setTextures(const Scale9Textures& textures);

    void render(Painter& painter) override;

private:
    Scale9Textures _textures;
};

/// Repeats a texture over its size, cutting the last row and column short.
class TiledImage : public ResizableImage {
public:
    explicit TiledImage(Ref<Texture> texture) : ResizableImage(std::move(texture)) {}

    /// Keeps the size.
    void setTexture(Ref<Texture> texture) { _texture = std::move(texture); }

    void render(Painter& painter) override;
};

/// Many small pictures in one display object, such as the glyphs of a text. They may come from any
/// textures and there is no limit to their number; neighbours of one atlas page share a draw call.
class QuadBatch : public DisplayObject {
public:
    /// Adds the texture with the top left of its frame at x, y.
    void add(Texture& texture, double x, double y, double scale = 1, Color color = COLOR_WHITE,
             double alpha = 1);
    void add(Texture& texture, const Matrix& placement, Color color = COLOR_WHITE, double alpha = 1);
    void reset() { _quads.clear(); }

    void setSmoothing(Smoothing smoothing) { _smoothing = smoothing; }
    /// Draws with the origin on a whole pixel, which keeps text crisp.
    void setSnapToPixels(bool snap) { _snapToPixels = snap; }

    struct Entry {
        Ref<Texture> texture;
        Matrix placement;
        Color color;
        double alpha;
    };
    const std::vector<Entry>& quads() const { return _quads; }

    Rect localBounds() const override;
    void render(Painter& painter) override;

private:
    std::vector<Entry> _quads;
    Smoothing _smoothing = Smoothing::Bilinear;
    bool _snapToPixels = false;
};

} // namespace velmora
