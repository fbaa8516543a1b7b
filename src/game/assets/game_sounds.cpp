/*
 * Wraps a named clip sound in a new source; before `init`, or for a name not found, the source is
 * built on null.
 */
#include "game/assets/game_sounds.h"

#include "game/assets/rsx_game_asset.h"

namespace velmora {

ClipSound* GameSoundAsset::find(std::string_view name) const {
    return _asset ? _asset->getSound(name) : nullptr;
}

Ref<SoundSource> GameSoundAsset::effect(std::string_view name, double volume) const {
    return make<SoundSource>(find(name), false, volume);
}

Ref<MusicSource> GameSoundAsset::battleMusic() const {
    return make<MusicSource>(find("music_battle"), true);
}

} // namespace velmora
