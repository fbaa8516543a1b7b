#pragma once

#include "controls/label.h"

namespace velmora {

class QuadBatch;
class Texture;

/// Draws a text in a bitmap font with its colour, icon and shift markup.
class SpecialTextRenderer : public TextRenderer {
public:
    /// Gives the picture of an icon marker, or null.
    using IconSource = Ref<Texture> (*)(const std::string& name);

    /// Between the tops of two lines, at the font's own size; UNSET is the font's line height.
    double lineHeight = UNSET;
    /// Ends a single line that is too long.
    std::string truncationText = "...";

    explicit SpecialTextRenderer(IconSource icons = nullptr);

    Point layOut(const std::string& text, const TextFormat& format, const TextBox& box) override;
    double baseline() const override { return _baseline; }
    bool isTruncated() const override { return _isTruncated; }
    const QuadBatch& quads() const { return *_batch; }

protected:
    virtual void addTextureToBatch(Texture& texture, double x, double y, double scale, Color color);

    Ref<QuadBatch> _batch;

private:
    IconSource _icons;
    double _baseline = 0;
    bool _isTruncated = false;
};

/// The markup renderer with a black shadow under every glyph and icon.
class ShadowedSpecialTextRenderer : public SpecialTextRenderer {
public:
    Color shadowColor = COLOR_BLACK;
    Point offset{0, 2};
    double shadowAlpha = 0.5;

    using SpecialTextRenderer::SpecialTextRenderer;

protected:
    void addTextureToBatch(Texture& texture, double x, double y, double scale, Color color) override;
};

} // namespace velmora
