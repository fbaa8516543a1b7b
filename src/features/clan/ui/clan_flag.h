#pragma once

#include "clip/gui/gui_elements.h"
#include "display/filters.h"
#include "features/clan/model/clan_icon.h"

namespace velmora {

class GuiClipContainer;
class GuiClipLayoutContainer;
class Image;
class RsxClanIconsAsset;
class Texture;

/// Paints a pattern in two colours: where its red channel is full the first colour shows, where it is
/// empty the second. Its alpha is the flag's shape.
class ClanFlagFilter : public ShaderFilter {
public:
    Color color1 = COLOR_WHITE;
    Color color2 = COLOR_BLACK;

    ClanFlagFilter();

protected:
    void prepare(const DisplayObject& object) override;
};

/// A flag or a square icon, put together from the clan icons asset: a pattern in two colours, a symbol in a
/// third, and a border.
class ClanIconClip : public GuiClipNestedContainer {
public:
    OptionalChild<ClipSprite> back{this, "back"};
    OptionalChild<ClipSprite> front{this, "front"};
    Child<GuiClipImage> canvas{this, "canvas"};
    /// A clip may have none.
    OptionalChild<GuiClipImage> border{this, "border"};
    Child<GuiClipLayoutContainer> layout_icon{this, "layout_icon"};

    ClanIconClip();
    ~ClanIconClip() override;

    void setNode(const Node& node) override;
    void dispose() override;

    /// With the flag's pattern; `ClanIconWithFrameClip` and the square icon use `setupSquare`.
    void setupFlag(const ClanIconValueObject& value);
    void setupSquare(const ClanIconValueObject& value);
    void setupCanvas(Texture* colorPatternTexture, Color color1, Color color2);
    void setupIcon(Texture* iconTexture, Color color);
    /// Hides the border for none.
    void setupBorder(std::optional<ClanBorderId> borderId);
    void setupBorderWithDiscription(const ClanBorderDescription* description);

    /// The symbol's scale for a symbol area of that width.
    static double symbolScale(double areaWidth);

private:
    void setup(const ClanIconValueObject& value, Texture* pattern);

    Ref<ClanFlagFilter> _filter;
    Ref<Image> _symbol;
};

/// A square clan icon on a round frame, as lists and chat show a clan beside a name.
class ClanIconWithFrameClip : public GuiClipNestedContainer {
public:
    Child<ClanIconClip> icon{this, "icon"};

    ClanIconWithFrameClip();
    ~ClanIconWithFrameClip() override;

    void setData(const ClanIconValueObject& value) { icon->setupSquare(value); }
};

// The clan icons asset's parts, which `game/` cannot name.

/// The asset, loaded with the game's mandatory assets.
RsxClanIconsAsset& clanIcons();
Ref<ClanIconClip> createFlagClip();
Ref<ClanIconClip> createIconClip();
Ref<ClanIconWithFrameClip> createIconWithFrameClip();
/// Puts a clan's framed icon, `size` wide, in place of whatever the container held.
void showIconWithFrame(GuiClipContainer& place, const ClanIconValueObject& value, double size);
void setupFlag(ClanIconClip& clip, const ClanIconValueObject& value);
/// A square icon drawn once, for a place that keeps only its picture.
Ref<DisplayObject> clanIconPicture(const ClanIconValueObject& value);
void setupIcon(ClanIconClip& clip, const ClanIconValueObject& value);

} // namespace velmora
