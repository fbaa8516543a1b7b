/*
 * Maps the game's events to named sounds of one packed asset, which `init` must supply before they
 * can be heard. The named methods pass a sound's name, and a volume where the full one is too
 * loud, to `effect`, which looks it up through `find`.
 */
#pragma once

#include "game/assets/sound_player.h"

namespace velmora {

class RsxGameAsset;

/// The game's named sounds. Each call makes a new source, which is silent when the content lacks the sound.
class GameSoundAsset {
public:
    void init(Ref<RsxGameAsset> asset) { _asset = std::move(asset); }

    // The string is the key under which the content lists the sound, so it has to match that key
    // letter for letter.
    Ref<SoundSource> dailyBonus() const { return effect("daily_bonus", 0.35); }
    Ref<SoundSource> evolutionHero() const { return effect("evolution_hero"); }
    Ref<SoundSource> heroUp() const { return effect("hero_up"); }
    Ref<SoundSource> incomeMessage() const { return effect("income"); }
    Ref<SoundSource> lvlUp() const { return effect("lvl_up"); }
    Ref<SoundSource> shopHover() const { return effect("cash_background"); }
    Ref<SoundSource> portalHover() const { return effect("potrtal03", 0.5); }
    Ref<SoundSource> pyramidHover() const { return effect("pyramid2", 0.5); }
    Ref<SoundSource> towerHover() const { return effect("tower_over", 0.5); }
    Ref<SoundSource> arenaHover() const { return effect("arena_back", 0.1); }
    Ref<SoundSource> grandArenaHover() const { return effect("magic_fire_9", 0.4); }
    Ref<SoundSource> buySuccess() const { return effect("cheers_10", 0.2); }
    Ref<SoundSource> battleWin() const { return effect("battle_win"); }
    Ref<SoundSource> alchemyWheel() const { return effect("alchemy_rotation_seq"); }
    Ref<SoundSource> zeppelinHover() const { return effect("zeppelin_atmo2", 0.9); }
    Ref<MusicSource> battleMusic() const;

private:
    ClipSound* find(std::string_view name) const;
    Ref<SoundSource> effect(std::string_view name, double volume = 1) const;

    // Null until `init`, which `find` allows for.
    Ref<RsxGameAsset> _asset;
};

} // namespace velmora
