#include "features/clan/ui/clan_flag.h"

#include "controls/layout.h"
#include "display/image.h"
#include "display/texture.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/typed_assets.h"
#include "game/data/data_storage.h"
#include "game/ui/images/game_image.h"
#include "game/ui/widgets/clip_layout.h"

namespace velmora {

namespace {

// params[0] and [1]: the two colours.
constexpr const char* FLAG_SHADER = R"(
vec4 shade(vec2 uv, vec2 position) {
    vec4 pattern = texture(source, uv);
    float first = pattern.a > 0.0 ? clamp(pattern.r / pattern.a, 0.0, 1.0) : 0.0;
    return vec4(mix(params[1].rgb, params[0].rgb, first), 1.0) * pattern.a;
})";

std::array<double, 4> toParam(Color color) {
    return {((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0, 1};
}

} // namespace

ClanFlagFilter::ClanFlagFilter() : ShaderFilter(FLAG_SHADER) {}

void ClanFlagFilter::prepare(const DisplayObject&) {
    params[0] = toParam(color1);
    params[1] = toParam(color2);
}

ClanIconClip::ClanIconClip() = default;
ClanIconClip::~ClanIconClip() = default;

void ClanIconClip::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    layout_icon->layoutGroup()->setLayout(Layout::horizontal(0).aligned(HAlign::Center, VAlign::Middle));
    _filter = make<ClanFlagFilter>();
    if (canvas->image())
        canvas->image()->setFilter(_filter);
}

void ClanIconClip::dispose() {
    if (canvas && canvas->image())
        canvas->image()->setFilter(nullptr);
    _filter = nullptr;
    GuiClipNestedContainer::dispose();
}

void ClanIconClip::setupFlag(const ClanIconValueObject& value) {
    setup(value, clanIcons().getFlagColorPatternTexture(value.flagShape));
}

void ClanIconClip::setupSquare(const ClanIconValueObject& value) {
    setup(value, clanIcons().getIconColorPatternTexture(value.flagShape));
}

void ClanIconClip::setup(const ClanIconValueObject& value, Texture* pattern) {
    RsxClanIconsAsset& icons = clanIcons();
    setupCanvas(pattern, icons.getColor(value.flagColor1), icons.getColor(value.flagColor2));
    setupIcon(icons.getIconTexture(value.iconShape), icons.getColor(value.iconColor));
    setupBorder(value.borderId);
}

// The filter needs no size: it colours the pattern pixel by pixel.
void ClanIconClip::setupCanvas(Texture* colorPatternTexture, Color color1, Color color2) {
    _filter->color1 = color1;
    _filter->color2 = color2;
    if (canvas->image() && colorPatternTexture)
        canvas->image()->setTexture(colorPatternTexture);
}

double ClanIconClip::symbolScale(double areaWidth) {
    return areaWidth > 50 ? 1 : areaWidth > 30 ? 0.6 : 0.45;
}

void ClanIconClip::setupIcon(Texture* iconTexture, Color color) {
    if (!iconTexture)
        return;
    if (!_symbol) {
        _symbol = make<Image>(iconTexture);
        layout_icon->layoutGroup()->addChild(_symbol);
    } else {
        _symbol->setTexture(iconTexture);
    }
    const double scale = symbolScale(layout_icon->layoutGroup()->width());
    _symbol->setWidth(iconTexture->frameWidth() * scale);
    _symbol->setHeight(iconTexture->frameHeight() * scale);
    layout_icon->layoutGroup()->validate();
    _symbol->setColor(color);
}

void ClanIconClip::setupBorder(std::optional<ClanBorderId> borderId) {
    setupBorderWithDiscription(borderId ? DataStorage::clanIcon().getBorderById(*borderId) : nullptr);
}

// A border that the static data lacks shows as none.
void ClanIconClip::setupBorderWithDiscription(const ClanBorderDescription* description) {
    if (!border || !border->image())
        return;
    border->image()->setVisible(description && description->icon);
    if (description && description->icon)
        GameImage::from(border->image()).setUsePreloader(false).setImage(description->icon);
}

ClanIconWithFrameClip::ClanIconWithFrameClip() = default;
ClanIconWithFrameClip::~ClanIconWithFrameClip() = default;

RsxClanIconsAsset& clanIcons() {
    return *AssetStorage::rsx().clan_icons();
}

Ref<ClanIconClip> createFlagClip() {
    return clanIcons().create<ClanIconClip>("flag_compose");
}

Ref<ClanIconClip> createIconClip() {
    return clanIcons().create<ClanIconClip>("icon_compose");
}

Ref<ClanIconWithFrameClip> createIconWithFrameClip() {
    return clanIcons().create<ClanIconWithFrameClip>("icon_with_frame");
}

void showIconWithFrame(GuiClipContainer& place, const ClanIconValueObject& value, double size) {
    place.container()->removeChildren(true);
    const Ref<ClanIconWithFrameClip> icon = createIconWithFrameClip();
    icon->setData(value);
    DisplayObject* picture = icon->graphics();
    if (picture->width() > 0)
        picture->setScale(size / picture->width());
    place.container()->addChild(picture);
}

void setupFlag(ClanIconClip& clip, const ClanIconValueObject& value) {
    clip.setupFlag(value);
}

void setupIcon(ClanIconClip& clip, const ClanIconValueObject& value) {
    clip.setupSquare(value);
}

// The clip lives as long as its picture is shown.
Ref<DisplayObject> clanIconPicture(const ClanIconValueObject& value) {
    const Ref<ClanIconClip> clip = createIconClip();
    clip->setupSquare(value);
    return clip->graphics();
}

} // namespace velmora
