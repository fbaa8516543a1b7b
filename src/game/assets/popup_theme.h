#pragma once

#include "game/assets/rsx_game_asset.h"

namespace velmora {

/// In game/assets/disabled_color_filter.h, which those who put it on include.
class DisabledColorFilter;

/// The art of the common windows, and the library that other packed clip files link to.
/// Its window and widget clips are made by factories declared beside their classes, each one call of
/// `create`: `Ref<PopupSideTab> create_side_dialog_tab()` makes the clip "dialog_side_tab".
class RsxPopupTheme : public RsxGameAsset {
public:
    static constexpr std::string_view IDENT = "dialog_basic";

    explicit RsxPopupTheme(const Json& raw);

    /// Only once the library has been published.
    bool completed() const override { return _published && RsxGameAsset::completed(); }

    Texture* missing_texture() const { return GuiClipUtils::missingTexture(); }
    Texture* friend_texture() const { return getTexture("Friend"); }
    Scale3Textures missingScale3() const { return {missing_texture(), 0, 1}; }
    Scale9Textures missingScale9() const { return {missing_texture(), {2, 2, 2, 2}}; }

    /// A new filter each time.
    static Ref<DisabledColorFilter> filter_disabled();
    /// Never replaces or removes a filter of another kind.
    static void setDisabledFilter(DisplayObject* graphics, bool value);

protected:
    void doComplete() override;

private:
    bool _published = false;
};

/// Throws before the asset section has named the theme.
RsxPopupTheme& popupTheme();

} // namespace velmora
