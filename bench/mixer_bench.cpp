// How much faster than real time the mixer runs: 31 sound effects and one streamed Ogg song,
// all playing at once, mixed at 44.1 kHz stereo. The "x_realtime" counter is seconds of sound
// mixed per second of work.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "core/endian.h"
#include "platform/audio/mixer.h"
#include "platform/audio/wav.h"

namespace {

std::vector<std::uint8_t> ToneWav(double hz, int frames) {
    std::vector<std::uint8_t> v =
        mf::WavHeader(2, 44100, 16, static_cast<std::uint32_t>(frames) * 4);
    for (int i = 0; i < frames; ++i) {
        const int s = static_cast<int>(3000 * std::sin(2 * M_PI * hz * i / 44100.0));
        mf::AppendLe16(v, static_cast<std::uint16_t>(s));
        mf::AppendLe16(v, static_cast<std::uint16_t>(s));
    }
    return v;
}

void BM_MixThirtyTwoVoices(benchmark::State& state) {
    mf::AudioEngine engine(false);
    std::ifstream song(std::string(MF_SOURCE_DIR) + "/data/audio/bgm/title000.ogg",
                       std::ios::binary);
    std::vector<std::uint8_t> ogg((std::istreambuf_iterator<char>(song)), {});
    const int music = engine.Load(ogg);
    if (music < 0) {
        state.SkipWithError("data/audio/bgm/title000.ogg is missing");
        return;
    }
    engine.SetLoopPosition(0, music);
    engine.Play(music);
    std::vector<int> effects;
    for (int i = 0; i < 11; ++i) effects.push_back(engine.Load(ToneWav(200.0 + 50 * i, 44100)));
    int voices = 1;
    for (int h : effects) {
        engine.SetLoopPosition(0, h);  // keep every voice busy for the whole run
        for (int b = 0; b < 3 && voices < 32; ++b, ++voices) engine.Play(h);
    }
    constexpr int kFrames = 1024;
    std::vector<std::int16_t> out(kFrames * 2);
    for (auto _ : state) {
        engine.mixer().Mix(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = voices;
    state.counters["x_realtime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kFrames / 44100.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixThirtyTwoVoices);

}  // namespace
