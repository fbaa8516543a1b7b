/*
 * Checks when game sounds start, stop and fade, and at what volume, without making a noise. A
 * recording audio backend wraps the silent one and is put into the platform, so that a sound
 * started by a source or the player leaves an entry with its playback options and channel. The
 * tests then read those entries, or wait for playback to run on, and compare. The first group uses
 * one synthetic wave and flips the player's settings; the second loads the real asset files first,
 * because its sounds are looked up there by name.
 */
#include "game/assets/game_sounds.h"
#include "game/assets/loading/asset_file.h"
#include "game/assets/loading/asset_index.h"
#include "game/assets/loading/asset_loader.h"
#include "game/assets/popup_theme.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/sound_player.h"
#include "game/config/player_settings.h"
#include "game/core/app_activity.h"
#include "game/core/game_core.h"
#include "platform/audio.h"
#include "platform/platform.h"
#include "support/base/temp_dir.h"
#include "support/clip/clip_builder.h"
#include "support/display/stage_fixture.h"
#include "support/paths.h"

namespace velmora::test {
namespace {

/// Silent audio that remembers every channel that it starts, with the sound and how it was played.
class RecordingAudio : public Audio {
public:
    // `sound` points at the `Recorded` wrapper, not the silent sound inside it, so it can be
    // compared by identity with what a clip's `sound()` returns.
    struct Played {
        const Sound* sound;
        Playback playback;
    };

    // Grows by one for each playback that reaches the audio, so an unchanged size proves that a
    // `play` was refused. The references also let a test query a channel after its source has
    // stopped.
    std::vector<Ref<SoundChannel>> channels;
    std::vector<Played> played;

    Ref<Sound> decode(std::string_view bytes) override {
        return make<Recorded>(*this, _silent->decode(bytes));
    }

private:
    // Notes the playback, then passes it on to the silent sound, whose channel it returns. It
    // holds the audio by plain reference, so the audio must outlive its sounds.
    struct Recorded : Sound {
        RecordingAudio& audio;
        Ref<Sound> sound;

        Recorded(RecordingAudio& audio, Ref<Sound> sound) : audio(audio), sound(sound) {}
        double lengthMs() const override { return sound->lengthMs(); }
        Ref<SoundChannel> play(const Playback& playback) override {
            audio.played.push_back({this, playback});
            return audio.channels.emplace_back(sound->play(playback));
        }
    };

    Ref<Audio> _silent = makeSilentAudio();
};

class Sounds : public StageTest {
protected:
    // The members are already built when this body runs, so `audio` is set here even though it is
    // declared after `platform`.
    Sounds() { platform.audio = audio; }

    // Declared before `platform`, which takes its path, and so destroyed after it.
    TempDir home;
    Platform platform{Directories::under(home.path(), home.path())};
    Ref<RecordingAudio> audio = make<RecordingAudio>();
    Ref<PlayerSettingsData> settings = make<PlayerSettingsData>();
    Ref<GameSoundPlayer> player = make<GameSoundPlayer>(settings);
    // A wave of 1500 ms: long enough to be still playing after 1.4 s and over after 1.6 s.
    Ref<ClipSound> beep = make<ClipSound>("beep", silentWave(1500));
};

TEST_F(Sounds, EachSettingGovernsItsOwnKind) {
    const auto effect = make<SoundSource>(beep, true);
    const auto music = make<MusicSource>(beep, true);
    effect->play();
    music->play();
    wait(5);
    settings->playSounds->setValueClientSide(false);
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_TRUE(music->isPlaying());
    effect->play();
    player->onSoundEvent({0, beep});
    // The two channels are the first plays of `effect` and `music`; with sounds off, neither the
    // second `play` nor the sound event opened a third.
    EXPECT_EQ(audio->channels.size(), 2u);

    settings->playSounds->setValueClientSide(true);
    EXPECT_FALSE(effect->isPlaying()) << "nothing restarts by itself";
    effect->play();
    settings->playMusic->setValueClientSide(false);
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_FALSE(music->isPlaying());
    // Turning music off leaves sound events working: this one opens a new channel, at volume 0.3.
    player->onSoundEvent({0, beep});
    EXPECT_EQ(audio->channels.back()->volume(), 0.3);
}

TEST_F(Sounds, ASourceEndsWithItsSoundAndStopsOnlyItsNewestPlayback) {
    const auto source = make<SoundSource>(beep);
    bool completed = false;
    // Starts the source through the player rather than by its own `play`, giving `channels[0]`.
    // The `play` below gives `channels[1]`, the one that `stop` ends.
    player->music->play(*source, {nullptr, [&] { completed = true; }});
    source->play();
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(audio->channels[0]->playing());

    source->play();
    // 1.4 s falls short of the 1.5 s wave; the next 0.2 s carries it to 1.6 s, past the end.
    wait(1.4);
    EXPECT_TRUE(source->isPlaying());
    wait(0.2);
    EXPECT_TRUE(!source->isPlaying() && completed);

    // Bytes that are no wave must fail quietly: the count stays at the three channels opened
    // above.
    make<SoundSource>(make<ClipSound>("broken", "no wave"))->play();
    EXPECT_EQ(audio->channels.size(), 3u);
}

TEST_F(Sounds, AFadeReachesTheChannelAndStopsItAtSilence) {
    const auto source = make<SoundSource>(beep, true, 0.5);
    source->volume.setValue(0.4);
    source->play();
    const Ref<SoundChannel> channel = audio->channels.back();
    // The channel gets the product of the source's base volume and its current one: 0.5 * 0.4 =
    // 0.2.
    EXPECT_DOUBLE_EQ(channel->volume(), 0.2);

    source->stopWhenVolumeZero();
    // Halfway through the one-second fade the channel is at 0.2 * 0.5 = 0.1. By 1.1 s it has
    // reached zero and stopped, well before the 1.5 s wave could have ended by itself.
    source->volume.tweenTo(0, 1);
    wait(0.5);
    EXPECT_NEAR(channel->volume(), 0.1, 0.01);
    wait(0.6);
    EXPECT_FALSE(channel->playing());
}

TEST_F(Sounds, NothingIsHeardWhileTheGameIsMinimised) {
    const auto effect = make<SoundSource>(beep);
    const auto music = make<MusicSource>(beep, true);
    music->play();

    // As the settings announce it, keeping their values.
    settings->playSounds->onChanged.dispatch(false);
    // Dispatching the signal directly leaves the stored value alone, so sources must obey what was
    // announced and not only the setting's value.
    settings->playMusic->onChanged.dispatch(false);
    EXPECT_FALSE(music->isPlaying());
    effect->play();
    // The one channel is the music's; the effect was refused while sounds were announced as off.
    EXPECT_EQ(audio->channels.size(), 1u);

    settings->playSounds->onChanged.dispatch(true);
    settings->playMusic->onChanged.dispatch(true);
    EXPECT_FALSE(music->isPlaying()) << "nothing restarts by itself";
    effect->play();
    EXPECT_TRUE(effect->isPlaying());
}

/// The game's sounds and the popup theme, read from the build's content.
class ContentSounds : public Sounds {
protected:
    void SetUp() override {
        core().activity = make<AppActivity>();
        const auto index = make<AssetIndex>();
        for (const std::string name : {"dialog_basic", "game_sound"})
            index->registerFile(
                AssetFile::create({.fileName = name + ".rsx",
                                   .relativeURL = contentDir() + "/static/assets/me/gui/" + name + ".rsx",
                                   .assetPath = AssetPath::LOCAL_PATH}));
        AssetStorage& assets = AssetStorage::instance();
        // The index goes in before the data, which names the two files that it registers.
        assets.setIndex(index);
        assets.initData(Json::parse(R"({"rsx": {
            "dialog_basic": {"ident": "dialog_basic", "asset": "dialog_basic.rsx"},
            "game_sound": {"ident": "game_sound", "asset": "game_sound.rsx"}}})"));
        RsxGameAsset* sounds = AssetStorage::rsx().game_sound();
        assets.globalLoader->requestAsset(popupTheme());
        assets.globalLoader->requestAsset(*sounds);
        wait(1);
        // A failed assertion here ends `SetUp`, and the test body is then skipped, so no test runs
        // on half-loaded content.
        ASSERT_TRUE(popupTheme().completed() && sounds->completed());
        AssetStorage::sound().init(sounds);
    }

    /// How `play` played the content's sound of that name, once; a volume of -1 when it did not.
    Playback playedOnce(RsxGameAsset& asset, std::string_view name, const std::function<void()>& play) {
        // Clears only `played`, so that the count below covers this one call; `channels` keeps
        // growing.
        audio->played.clear();
        play();
        ClipSound* expected = asset.getSound(name);
        EXPECT_TRUE(expected && expected->sound()) << name << " is missing from the content";
        EXPECT_EQ(audio->played.size(), 1u) << name;
        // The expectations above do not stop the function, so this guard keeps `played[0]` from
        // being read when empty. The impossible volume makes the caller's check fail too.
        if (audio->played.size() != 1 || !expected || audio->played[0].sound != expected->sound())
            return {.volume = -1};
        return audio->played[0].playback;
    }
};

TEST_F(ContentSounds, EachEventStartsItsSoundAtItsVolume) {
    struct Case {
        const char* event;
        // A pointer to the getter, so that one loop can call a different one for each row and
        // check the sound and volume it yields.
        Ref<SoundSource> (GameSoundAsset::*source)() const;
        const char* sound;
        double volume;
    };
    const Case effects[] = {
        {"a daily or holiday reward", &GameSoundAsset::dailyBonus, "daily_bonus", 0.35},
        {"a hero's evolution", &GameSoundAsset::evolutionHero, "evolution_hero", 1},
        {"a new hero, or a chest opened", &GameSoundAsset::heroUp, "hero_up", 1},
        {"a new team level", &GameSoundAsset::lvlUp, "lvl_up", 1},
        {"a purchase", &GameSoundAsset::buySuccess, "cheers_10", 0.2},
        {"a battle won", &GameSoundAsset::battleWin, "battle_win", 1},
        {"the alchemy wheel", &GameSoundAsset::alchemyWheel, "alchemy_rotation_seq", 1},
        {"the shop open or hovered", &GameSoundAsset::shopHover, "cash_background", 1},
        {"the campaign's portal hovered", &GameSoundAsset::portalHover, "potrtal03", 0.5},
        {"the tower hovered", &GameSoundAsset::towerHover, "tower_over", 0.5},
        {"the arena hovered", &GameSoundAsset::arenaHover, "arena_back", 0.1},
        {"the airship hovered", &GameSoundAsset::zeppelinHover, "zeppelin_atmo2", 0.9},
    };
    RsxGameAsset& sounds = *AssetStorage::rsx().game_sound();
    for (const Case& each : effects) {
        SCOPED_TRACE(each.event);
        const Ref<SoundSource> source = (AssetStorage::sound().*each.source)();
        const Playback playback = playedOnce(sounds, each.sound, [&] { source->play(); });
        EXPECT_DOUBLE_EQ(playback.volume, each.volume);
        EXPECT_FALSE(playback.looping || source->isMusic());
    }

    const Ref<MusicSource> music = AssetStorage::sound().battleMusic();
    const Playback battle = playedOnce(sounds, "music_battle", [&] { music->play(); });
    EXPECT_TRUE(battle.looping && battle.volume == 1) << "a battle without a soundtrack of its own";

    const Playback click =
        playedOnce(popupTheme(), "click_v5_2ch_21db", [&] { player->playDefaultClickSound(); });
    // The click skips the first 30 ms of its clip, while the clip played by name below starts at 0
    // with volume 0.3.
    EXPECT_TRUE(click.startMs == 30 && click.volume == 1) << "a button tapped";
    const Playback craft = playedOnce(popupTheme(), "hammer_med2_x2_fast",
                                      [&] { player->playClipSound("hammer_med2_x2_fast"); });
    EXPECT_TRUE(craft.startMs == 0 && craft.volume == 0.3) << "an item crafted";
    audio->played.clear();
    // An unknown name must be ignored without starting anything.
    player->playClipSound("no_such_sound");
    EXPECT_TRUE(audio->played.empty());
}

} // namespace
} // namespace velmora::test
