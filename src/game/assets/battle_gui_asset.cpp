#include "game/assets/battle_gui_asset.h"

#include "game/assets/asset_storage.h"
#include "game/assets/font_storage.h"
#include "game/ui/popups/preloader_clip.h"

#include <algorithm>

namespace velmora {

// The sample interface carries no glyph pages of its own: its numbers are those of the font storage, which
// completes before the clip assets.
void BattleFonts::completeRsx(const ClipAsset&) {
    constexpr int PLAIN_SIZE = 25;
    const FontAssetStorage& storage = AssetStorage::font();
    _plain = storage.getBitmapFont(PLAIN_SIZE);
    _numbers = storage.numbersLarge() ? storage.numbersLarge() : _plain;
}

BitmapFont* BattleFonts::forText(std::string_view text) const {
    const bool isAscii = std::ranges::all_of(text, [](unsigned char each) { return each < 0x80; });
    return isAscii ? _numbers : _plain;
}

void BattleGUIAsset::prepare(AssetProvider& provider) {
    RsxGameAsset::prepare(provider);
    provider.request(*fonts, {});
}

void BattleGUIAsset::doComplete() {
    RsxGameAsset::doComplete();
    fonts->completeRsx(loaded());
    _completed = true;
}

Ref<BattlePreloaderPopupClip> BattleGUIAsset::create_preloaderPopup() const {
    return create<BattlePreloaderPopupClip>("popup_preloader");
}

} // namespace velmora
