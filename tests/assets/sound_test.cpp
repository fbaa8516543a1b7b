#include "game/assets/sound_player.h"
#include "game/config/player_settings.h"
#include "platform/audio.h"
#include "platform/platform.h"
#include "support/base/temp_dir.h"
#include "support/clip/clip_builder.h"
#include "support/display/stage_fixture.h"

namespace velmora::test {
namespace {

/// Silent audio that remembers every channel that it starts.
class RecordingAudio : public Audio {
public:
    std::vector<Ref<SoundChannel>> channels;

    Ref<Sound> decode(std::string_view bytes) override {
        return make<Recorded>(*this, _silent->decode(bytes));
    }

private:
    struct Recorded : Sound {
        RecordingAudio& audio;
        Ref<Sound> sound;

        Recorded(RecordingAudio& audio, Ref<Sound> sound) : audio(audio), sound(sound) {}
        double lengthMs() const override { return sound->lengthMs(); }
        Ref<SoundChannel> play(const Playback& playback) override {
            return audio.channels.emplace_back(sound->play(playback));
        }
    };

    Ref<Audio> _silent = makeSilentAudio();
};

class Sounds : public StageTest {
protected:
    Sounds() { platform.audio = audio; }

    TempDir home;
    Platform platform{Directories::under(home.path(), home.path())};
    Ref<RecordingAudio> audio = make<RecordingAudio>();
    Ref<PlayerSettingsData> settings = make<PlayerSettingsData>();
    Ref<GameSoundPlayer> player = make<GameSoundPlayer>(settings);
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
    EXPECT_EQ(audio->channels.size(), 2u);

    settings->playSounds->setValueClientSide(true);
    EXPECT_FALSE(effect->isPlaying()) << "nothing restarts by itself";
    effect->play();
    settings->playMusic->setValueClientSide(false);
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_FALSE(music->isPlaying());
    player->onSoundEvent({0, beep});
    EXPECT_EQ(audio->channels.back()->volume(), 0.3);
}

TEST_F(Sounds, ASourceEndsWithItsSoundAndStopsOnlyItsNewestPlayback) {
    const auto source = make<SoundSource>(beep);
    bool completed = false;
    player->music->play(*source, {nullptr, [&] { completed = true; }});
    source->play();
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(audio->channels[0]->playing());

    source->play();
    wait(1.4);
    EXPECT_TRUE(source->isPlaying());
    wait(0.2);
    EXPECT_TRUE(!source->isPlaying() && completed);

    make<SoundSource>(make<ClipSound>("broken", "no wave"))->play();
    EXPECT_EQ(audio->channels.size(), 3u);
}

TEST_F(Sounds, AFadeReachesTheChannelAndStopsItAtSilence) {
    const auto source = make<SoundSource>(beep, true, 0.5);
    source->volume.setValue(0.4);
    source->play();
    const Ref<SoundChannel> channel = audio->channels.back();
    EXPECT_DOUBLE_EQ(channel->volume(), 0.2);

    source->stopWhenVolumeZero();
    source->volume.tweenTo(0, 1);
    wait(0.5);
    EXPECT_NEAR(channel->volume(), 0.1, 0.01);
    wait(0.6);
    EXPECT_FALSE(channel->playing());
}

} // namespace
} // namespace velmora::test
