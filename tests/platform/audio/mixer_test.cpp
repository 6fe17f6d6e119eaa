#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/wav.h"
#include "testkit/testkit.h"

namespace mf {
namespace {

// A sound whose every sample is the same value.
std::vector<std::uint8_t> Constant(float value, int frames) {
    return test::MakeWav(std::vector<float>(static_cast<std::size_t>(frames) * 2, value), 2,
                         kMixRate);
}

// A ramp that tells sample positions apart: sample i holds i * step.
std::vector<std::uint8_t> Ramp(int frames, float step) {
    std::vector<float> s(static_cast<std::size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i)
        s[static_cast<std::size_t>(i) * 2] = s[static_cast<std::size_t>(i) * 2 + 1] = i * step;
    return test::MakeWav(s, 2, kMixRate);
}

std::vector<std::int16_t> MixFrames(AudioEngine& engine, int frames) {
    std::vector<std::int16_t> out;
    engine.Pump(frames, &out);
    return out;
}

float Left(const std::vector<std::int16_t>& out, int frame) {
    return out[static_cast<std::size_t>(frame) * 2] / 32767.0f;
}

float Peak(const std::vector<std::int16_t>& out) {
    float peak = 0.0f;
    for (std::int16_t v : out) peak = std::max(peak, std::fabs(v / 32767.0f));
    return peak;
}

TEST(MixerTest, ATestToneFollowsTheVolumeCurve) {
    AudioEngine engine(false);
    const int h =
        engine.Load(test::MakeWav(test::SineWave(441.0, 0.5, 44100, kMixRate, 1), 1, kMixRate));
    ASSERT_GT(h, 0);
    engine.Play(h);
    const float full = Peak(MixFrames(engine, 4410));
    EXPECT_NEAR(full, 0.5f, 0.01f);
    engine.SetVolume(128, h);
    const float half = Peak(MixFrames(engine, 4410));
    EXPECT_NEAR(half, 0.5f * (128.0f / 255.0f) * (128.0f / 255.0f), 0.005f);
    engine.SetVolume(0, h);
    EXPECT_EQ(Peak(MixFrames(engine, 4410)), 0.0f);
}

TEST(MixerTest, ThreeBuffersOverlapAndAFourthPlayRestartsTheOldest) {
    AudioEngine engine(false);
    const int h = engine.Load(Constant(0.1f, 1000));
    std::vector<std::int16_t> out;
    for (int i = 0; i < 4; ++i) {  // plays at frames 0, 100, 200 and 300
        engine.Play(h);
        engine.Pump(100, &out);
    }
    engine.Pump(1100, &out);
    EXPECT_NEAR(Left(out, 50), 0.1f, 0.002f);
    EXPECT_NEAR(Left(out, 150), 0.2f, 0.002f);
    EXPECT_NEAR(Left(out, 250), 0.3f, 0.002f);
    EXPECT_NEAR(Left(out, 350), 0.3f, 0.002f);   // still three: the fourth took the first's buffer
    EXPECT_NEAR(Left(out, 1050), 0.3f, 0.002f);  // the first play would have ended at 1000
    EXPECT_NEAR(Left(out, 1150), 0.2f, 0.002f);
    EXPECT_NEAR(Left(out, 1250), 0.1f, 0.002f);
    EXPECT_EQ(Left(out, 1350), 0.0f);
}

TEST(MixerTest, ALoopResumesAtItsLoopStart) {
    AudioEngine engine(false);
    const float step = 0.5f / 1000.0f;
    const int h = engine.Load(Ramp(1000, step));
    engine.SetLoopPosition(10, h);  // 441 frames
    engine.Play(h);
    const auto out = MixFrames(engine, 2200);
    EXPECT_NEAR(Left(out, 999), 999 * step, 0.0005f);
    EXPECT_NEAR(Left(out, 1000), 441 * step, 0.0005f);
    EXPECT_NEAR(Left(out, 1000 + 559), 441 * step, 0.0005f);  // second time round
    EXPECT_EQ(engine.IsPlaying(h), 1);
}

TEST(MixerTest, WithoutALoopStartASoundPlaysOnce) {
    AudioEngine engine(false);
    const int h = engine.Load(Constant(0.1f, 500));
    engine.SetLoopPosition(-1, h);
    engine.Play(h);
    EXPECT_EQ(engine.IsPlaying(h), 1);  // answered before the mixer has run
    const auto out = MixFrames(engine, 600);
    EXPECT_EQ(Left(out, 550), 0.0f);
    EXPECT_EQ(engine.IsPlaying(h), 0);
}

TEST(MixerTest, AStopInMidPlaySilencesAtOnce) {
    AudioEngine engine(false);
    const int h = engine.Load(Constant(0.1f, 10000));
    engine.Play(h);
    engine.Play(h);
    auto out = MixFrames(engine, 100);
    EXPECT_NEAR(Left(out, 50), 0.2f, 0.002f);
    engine.Stop(h);
    EXPECT_EQ(engine.IsPlaying(h), 0);
    out = MixFrames(engine, 100);
    EXPECT_EQ(Peak(out), 0.0f);
    EXPECT_EQ(engine.IsPlaying(h), 0);
}

TEST(MixerTest, LoudMixesAreBentNotWrapped) {
    AudioEngine engine(false);
    const int h = engine.Load(Constant(0.9f, 1000));
    for (int i = 0; i < 3; ++i) engine.Play(h);
    const auto out = MixFrames(engine, 100);
    EXPECT_GT(Left(out, 50), 0.9f);
    EXPECT_LE(Left(out, 50), 1.0f);
    EXPECT_EQ(SoftClip(0.5f), 0.5f);
    EXPECT_LE(SoftClip(10.0f), 1.0f);
    EXPECT_GT(SoftClip(0.95f), 0.85f);  // still rising: the knee is smooth
    EXPECT_GE(SoftClip(-10.0f), -1.0f);
}

TEST(MixerTest, DeletedAndUnknownHandlesAreRefused) {
    AudioEngine engine(false);
    const int h = engine.Load(Constant(0.1f, 100));
    EXPECT_EQ(engine.Delete(h), 0);
    EXPECT_EQ(engine.Play(h), -1);
    EXPECT_EQ(engine.IsPlaying(h), -1);
    EXPECT_EQ(engine.Delete(h), -1);
    EXPECT_EQ(engine.Play(12345), -1);
    // The slot is reused by the next load with a fresh handle.
    const int again = engine.Load(Constant(0.1f, 100));
    EXPECT_NE(again, h);
    EXPECT_EQ(engine.LiveCount(), 1);
    engine.DeleteAll();
    EXPECT_EQ(engine.LiveCount(), 0);
}

TEST(MixerTest, StreamedMusicLoopsAndIsResampled) {
    AudioEngine engine(false);
    // One second of a 1 kHz tone at 22.05 kHz, looping from half a second.
    const int h =
        engine.Load(test::MakeOgg(test::SineWave(1000.0, 0.4, 22050, 22050, 2), 2, 22050));
    ASSERT_GT(h, 0);
    engine.SetLoopPosition(500, h);
    engine.Play(h);
    const auto out = MixFrames(engine, 44100 * 2);
    // Sound all the way through, including past the end of the file.
    for (int second = 0; second < 4; ++second) {
        std::vector<std::int16_t> part(out.begin() + second * 44100,
                                       out.begin() + (second + 1) * 44100);
        EXPECT_GT(Peak(part), 0.3f) << "half-second " << second;
    }
    // About 1000 rising zero crossings per second of output.
    int crossings = 0;
    for (int i = 1; i < 44100; ++i) {
        if (Left(out, 1000 + i - 1) < 0.0f && Left(out, 1000 + i) >= 0.0f) ++crossings;
    }
    EXPECT_NEAR(crossings, 1000, 15);
    EXPECT_EQ(engine.IsPlaying(h), 1);
}

TEST(MixerTest, BrokenFilesDoNotLoad) {
    AudioEngine engine(false);
    const auto wav = Constant(0.1f, 100);
    const auto ogg = test::MakeOgg(test::SineWave(500.0, 0.3, 4410, 44100, 1), 1, 44100);
    const std::vector<std::vector<std::uint8_t>> broken = {
        {},
        {'R', 'I', 'F', 'F'},
        std::vector<std::uint8_t>(wav.begin(), wav.begin() + 30),  // cut inside the format chunk
        std::vector<std::uint8_t>(ogg.begin(), ogg.begin() + 40),  // cut inside the headers
        {'O', 'g', 'g', 'S', 0, 0, 0, 0, 1, 2, 3},
        std::vector<std::uint8_t>(500, 0xAB),
    };
    for (const auto& bytes : broken) EXPECT_EQ(engine.Load(bytes), -1);
    EXPECT_EQ(engine.LiveCount(), 0);
}

TEST(WavTest, DecodesEightAndSixteenBitAtAnyRate) {
    struct Case {
        int channels, rate, bits;
    };
    for (const Case c :
         {Case{1, 22050, 8}, Case{2, 44100, 16}, Case{1, 8000, 16}, Case{2, 48000, 8}}) {
        SCOPED_TRACE(c.rate);
        const auto bytes =
            test::MakeWav(test::SineWave(200.0, 0.5, c.rate / 10, c.rate, c.channels), c.channels,
                          c.rate, c.bits);
        PcmSound pcm;
        ASSERT_TRUE(DecodeWav(bytes.data(), bytes.size(), pcm));
        EXPECT_EQ(pcm.rate, c.rate);
        EXPECT_EQ(pcm.channels, c.channels);
        const auto device = ToDeviceStereo(pcm, kMixRate);
        EXPECT_NEAR(static_cast<double>(device.size() / 2), 4410.0, 6.0);  // a tenth of a second
    }
}

// The mixer's own path (straight to stereo when the file is at the mixer's rate) gives exactly
// the samples of the general one: decode, then resample. Full scale both ways checks the clamp.
TEST(WavTest, TheDirectPathGivesTheResamplersSamples) {
    struct Case {
        int channels, rate, bits;
    };
    for (const Case c : {Case{1, kMixRate, 8}, Case{2, kMixRate, 8}, Case{1, kMixRate, 16},
                         Case{2, kMixRate, 16}, Case{1, 22050, 16}, Case{2, 48000, 8}}) {
        SCOPED_TRACE(testing::Message() << c.channels << " " << c.rate << " " << c.bits);
        auto wave = test::SineWave(300.0, 1.0, c.rate / 20, c.rate, c.channels);
        wave.push_back(-1.0f);
        wave.push_back(1.0f);
        if (c.channels == 2) wave.resize(wave.size() & ~std::size_t{1});
        const auto bytes = test::MakeWav(wave, c.channels, c.rate, c.bits);
        PcmSound pcm;
        ASSERT_TRUE(DecodeWav(bytes.data(), bytes.size(), pcm));
        std::vector<std::int16_t> direct;
        int sourceRate = 0;
        ASSERT_TRUE(DecodeWavForDevice(bytes.data(), bytes.size(), kMixRate, direct, sourceRate));
        EXPECT_EQ(sourceRate, c.rate);
        EXPECT_EQ(direct, ToDeviceStereo(pcm, kMixRate));
    }
    std::vector<std::int16_t> out;
    int rate = 0;
    const std::uint8_t junk[] = {'R', 'I', 'F', 'F', 0, 0, 0, 0};
    EXPECT_FALSE(DecodeWavForDevice(junk, sizeof junk, kMixRate, out, rate));
}

// Ten minutes at most, counted at the file's own rate: eleven minutes at 1 kHz would otherwise be
// kept whole, and a longer file at that rate would become gigabytes at the mixer's rate.
TEST(WavTest, ASoundLongerThanTenMinutesIsCutThere) {
    const int rate = 1000;
    const std::vector<float> silence(static_cast<std::size_t>(rate) * 60 * 11, 0.0f);
    const auto bytes = test::MakeWav(silence, 1, rate, 8);
    PcmSound pcm;
    ASSERT_TRUE(DecodeWav(bytes.data(), bytes.size(), pcm));
    EXPECT_EQ(pcm.samples.size(), static_cast<std::size_t>(rate) * 60 * 10);
}

TEST(WavTest, ADataChunkLongerThanTheFileKeepsWhatIsThere) {
    auto bytes = Constant(0.25f, 100);
    bytes.resize(bytes.size() - 200);  // 50 frames are missing, the header still says 100
    PcmSound pcm;
    ASSERT_TRUE(DecodeWav(bytes.data(), bytes.size(), pcm));
    EXPECT_EQ(pcm.samples.size(), 100u);
}

}  // namespace
}  // namespace mf
