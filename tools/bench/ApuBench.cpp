// The game's sound chip at 44.1 kHz with every voice busy, one second of audio an iteration
// (goal: under 1 % of one core, 10 ms an iteration or 227 ns a sample). Cues arrive every 16 ms
// game frame as busy play would send them.

#include "apu/BimsyApu.h"
#include "apu/SoundCues.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

namespace
{
class AlwaysGate : public morva::game::CueGate
{
public:
    bool isSoundAllowed() const override { return true; }
    bool canPlayJingle() const override { return true; }
    bool isMusicOn() const override { return true; }
    bool isTickerOn() const override { return false; }
    bool isFeverRunning() const override { return false; }
    double getGameClock() const override { return clock; }
    double clock = 0.0;
};

void playFrame (morva::game::SoundCues& cues, int frame)
{
    static constexpr std::array<double, 6> gulps { 0.0, 0.05, 0.1, 0.15, 0.2, 0.25 };
    cues.playArpeggioNoteSe (float (frame * 37 % 320));
    switch (frame % 6)
    {
        case 0: cues.playChainSe (3); break;
        case 1: cues.playDrumRollSe(); break;
        case 2: cues.playSuccessSe(); break;
        case 3: cues.playCascadeSe (gulps, 0.4); break;
        case 4: cues.playPosSe(); break;
        default: cues.playSweepSe(); break;
    }
}

/** One second of audio per iteration, in 512-sample blocks, a frame of cues every 16 ms. */
void renderBusyChip (benchmark::State& state, bool song)
{
    constexpr double fs = 44100.0;
    constexpr int block = 512;
    morva::BimsyApu chip;
    AlwaysGate gate;
    morva::game::SoundCues cues (chip, gate);
    chip.setBeatLoop (true);
    chip.setBeatLayers (3);
    chip.setBeatFever (true);
    if (song)
        chip.startBgm (0.0);
    chip.queueSustainedTone (0, 300.0, 0.0, 1.0e6, 0.01f, 0.25f); // keeps voice 0 busy throughout

    std::vector<float> left (block), right (block);
    float* outputs[] = { left.data(), right.data() };
    int frame = 0;
    double nextFrame = 0.0;
    for (auto _ : state)
    {
        for (int done = 0; done < int (fs); done += block)
        {
            const double now = chip.getClock();
            while (nextFrame <= now)
            {
                gate.clock = nextFrame;
                playFrame (cues, frame++);
                chip.setTickerTone (800.0 + frame % 12 * 50.0);
                nextFrame += 0.016;
            }
            chip.renderBlock (outputs, 2, block);
            benchmark::DoNotOptimize (left.data());
        }
    }
    // Time per iteration is the cost of one second of audio: 10 ms is 1 % of a core, and
    // 1e9 / items_per_second the ns per sample.
    state.SetItemsProcessed (state.iterations() * std::int64_t (fs));
}

void Apu_SongWithCues (benchmark::State& state) { renderBusyChip (state, true); }
void Apu_BeatLoopWithCues (benchmark::State& state) { renderBusyChip (state, false); }
} // namespace

BENCHMARK (Apu_SongWithCues)->Unit (benchmark::kMillisecond);
BENCHMARK (Apu_BeatLoopWithCues)->Unit (benchmark::kMillisecond);
