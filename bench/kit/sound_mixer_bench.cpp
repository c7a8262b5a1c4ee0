// The mixer's cost for one second of 48 kHz stereo output with streamed music,
// a voice, an effect and four looping effects playing, as the audio device
// asks for it (1024 frames a call), against a memcpy of the same output bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "kit/sound_mixer.h"
#include "bench_support.h"

namespace {

constexpr size_t kDeviceFrames = 1024;

using bench::fastest;

std::vector<int16_t> sine(size_t frames, int channels, double hz, int rate) {
    std::vector<int16_t> s(frames * size_t(channels));
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) s[i * size_t(channels) + size_t(c)] = int16_t(8000 * std::sin(2 * M_PI * hz * double(i) / rate));
    return s;
}

struct Scene {
    std::unique_ptr<kit::Mixer> mixer = std::make_unique<kit::Mixer>();
    std::vector<int16_t> ring = sine(4 * 44100, 2, 220, 44100);   // the music ring: four seconds at 44.1 kHz
    std::vector<int16_t> voice = sine(10 * 48000, 2, 440, 48000);
    std::vector<int16_t> effect = sine(10 * 48000, 2, 880, 48000);
    std::vector<int16_t> loop = sine(48000, 2, 330, 48000);

    Scene() {
        kit::MixerCommand music;
        music.op = kit::MixerCommand::PlayStream;
        music.samples = ring.data();
        music.frames = 4 * 44100;
        music.rate = 44100;
        music.gain = 0.8f;
        music.loop = true;
        kit::pushCommand(mixer->commands, music);
        play(0, voice, false);
        play(1, effect, false);
        for (int i = 0; i < 4; ++i) play(2 + i, loop, true);
    }
    void play(int index, const std::vector<int16_t>& pcm, bool loops) {
        kit::MixerCommand c;
        c.op = kit::MixerCommand::PlaySound;
        c.index = int16_t(index);
        c.samples = pcm.data();
        c.frames = uint32_t(pcm.size() / 2);
        c.loop = loops;
        c.gain = 0.5f;
        c.serial = 1;
        kit::pushCommand(mixer->commands, c);
    }
    // One second of output, device-sized calls; the voice and effect restart so all keep playing.
    void second(std::vector<int16_t>& out) {
        for (size_t at = 0; at < size_t(kit::kMixRate); at += kDeviceFrames) {
            size_t n = std::min(kDeviceFrames, size_t(kit::kMixRate) - at);
            kit::mixerRender(*mixer, out.data() + 2 * at, n);
        }
        play(0, voice, false);
        play(1, effect, false);
    }
};

void BM_MixOneSecond(benchmark::State& state) {
    Scene scene;
    std::vector<int16_t> out(2 * size_t(kit::kMixRate));
    for (auto _ : state) {
        scene.second(out);
        benchmark::DoNotOptimize(out.data());
    }
    size_t bytes = out.size() * 2;
    std::vector<int16_t> from(out.size(), 1), to(out.size());
    double copy = fastest(50, [&] {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    });
    double mix = fastest(20, [&] { scene.second(out); });
    state.counters["x_memcpy"] = mix / copy;
    state.counters["real_time_factor"] = 1.0 / mix;
    state.counters["cpu_percent_of_one_core"] = mix * 100.0;
    state.SetLabel("music stream + voice + effect + 4 loops, 1 s of 48 kHz stereo");
}
BENCHMARK(BM_MixOneSecond)->Unit(benchmark::kMillisecond);

}  // namespace
