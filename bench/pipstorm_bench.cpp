// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// The cost of drawing one frame of the game, ours against SDL's ways and the
// machine's floor, and of one whole frame step, measured side by side in one
// run. Besides Google Benchmark's flags:
//   --pipstorm_report=FILE   also write the results as a Markdown section
// and the summary ratios are printed last, each the median over the
// repetitions of the ratio within one repetition.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "app/frame_step.h"
#include "app/web/web_frame.h"
#include "bench/frame_setup.h"
#include "bench/scene_plan.h"
#include "bench/sdl_scene.h"
#include "render/image_view.h"
#include "render/rgba_expand.h"
#include "render/scene.h"
#include "render/window_size.h"
#include "tests/support/fake_clock.h"

namespace {

// Frames a frame-step run plays before the board is put back: one second of
// game time at 1 ms a frame, too short for a die to finish or one to spawn.
constexpr std::int32_t FRAMES_PER_BOARD = 1000;

struct Fixture {
    SDL_Surface* gameSurface = nullptr;
    BenchGame bench;
    Game board;
    std::vector<SpriteBlit> plan;
    std::unique_ptr<SdlSheetScene> sdlSheet;
    std::unique_ptr<SdlSpriteScene> sdlSprites;
    std::unique_ptr<FloorFrame> floor;
};
Fixture fixture;
// The web edition's canvas pixels, here plain memory.
std::array<std::uint32_t, static_cast<std::size_t>(WINDOW_WIDTH) * WINDOW_HEIGHT> canvasPixels{};

void bindScreen() {
    const SDL_Surface* surface = fixture.gameSurface;
    bindView(screenView, static_cast<std::uint16_t*>(surface->pixels), surface->w, surface->h,
             surface->pitch / 2);
}

void BM_SceneOurs(benchmark::State& state) {
    bindScreen();
    for (auto _ : state) {
        screenView.fill(0);
        drawScene(fixture.board);
        benchmark::ClobberMemory();
    }
}

void BM_SceneSdl(benchmark::State& state) {
    for (auto _ : state) {
        fixture.sdlSheet->draw();
        benchmark::ClobberMemory();
    }
}

void BM_SceneSdlBest(benchmark::State& state) {
    for (auto _ : state) {
        fixture.sdlSprites->draw();
        benchmark::ClobberMemory();
    }
}

void BM_SceneFloor(benchmark::State& state) {
    for (auto _ : state) {
        fixture.floor->draw();
        benchmark::ClobberMemory();
    }
}

// Game step and drawing of the busy board, the clock 1 ms further each frame.
void BM_StepFrame(benchmark::State& state) {
    fixture.bench.put(fixture.board);
    std::int32_t frames = 0;
    for (auto _ : state) {
        if (++frames == FRAMES_PER_BOARD) {
            frames = 0;
            fixture.bench.put(fixture.board);
        }
        ++fixture.bench.clock.ms;
        stepAndDrawFrame(fixture.bench);
        benchmark::ClobberMemory();
    }
    bindScreen();
}

// The web edition's frame after its step, natively: the scene into its 16-bit
// screen, then widened into canvas pixels.
void BM_WebFrame(benchmark::State& state) {
    for (auto _ : state) {
        drawFrameInto(webScreenPixels(), fixture.board);
        expandToRgba(screenView, canvasPixels.data(), WINDOW_WIDTH);
        benchmark::ClobberMemory();
    }
    bindScreen();
}

void BM_ExpandToRgba(benchmark::State& state) {
    bindScreen();
    for (auto _ : state) {
        expandToRgba(screenView, canvasPixels.data(), WINDOW_WIDTH);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_SceneOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneSdl)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneSdlBest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WebFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExpandToRgba)->Unit(benchmark::kMicrosecond);

// Keeps each repetition's time per iteration (in microseconds) by benchmark
// and repetition, and shows only the aggregates when there are repetitions.
class PairingReporter : public benchmark::ConsoleReporter {
  public:
    // Plain text: the output is read back by the scripts.
    PairingReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                times_[run.run_name.function_name][run.repetition_index] =
                    run.GetAdjustedRealTime();
            }
            if (run.run_type == Run::RT_Aggregate || run.repetitions <= 1) {
                shown.push_back(run);
            }
        }
        if (!shown.empty()) {
            ConsoleReporter::ReportRuns(shown);
        }
    }

    const std::map<std::int64_t, double>& timesOf(const std::string& name) { return times_[name]; }

  private:
    std::map<std::string, std::map<std::int64_t, double>> times_;
};

double median(std::vector<double> v) {
    if (v.empty()) {
        return 0;
    }
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::vector<double> valuesOf(const std::map<std::int64_t, double>& times) {
    std::vector<double> v;
    for (const auto& [rep, t] : times) {
        v.push_back(t);
    }
    return v;
}

// The ratio a / b within each repetition that both ran, then the median of those.
double pairedRatio(const std::map<std::int64_t, double>& a,
                   const std::map<std::int64_t, double>& b) {
    std::vector<double> ratios;
    for (const auto& [rep, t] : a) {
        const auto other = b.find(rep);
        if (other != b.end() && other->second > 0) {
            ratios.push_back(t / other->second);
        }
    }
    return median(ratios);
}

std::string fixed(double v, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, v);
    return text;
}

bool sameImage(const SDL_Surface* a, const SDL_Surface* b) {
    return packedPixels(a) == packedPixels(b);
}

void setUp() {
    fixture.gameSurface = createRgb565Surface(WINDOW_WIDTH, WINDOW_HEIGHT);
    fixture.board = setUpGameFrame(fixture.gameSurface, fixture.bench);
    fixture.plan = sceneBlits(fixture.board);
    fixture.sdlSheet = std::make_unique<SdlSheetScene>(fixture.plan);
    fixture.sdlSprites = std::make_unique<SdlSpriteScene>(fixture.plan);
    fixture.floor =
        std::make_unique<FloorFrame>(storedPixels(fixture.plan, WINDOW_WIDTH, WINDOW_HEIGHT));

    // Timed only if all three draw exactly the same frame.
    screenView.fill(0);
    drawScene(fixture.board);
    fixture.sdlSheet->draw();
    fixture.sdlSprites->draw();
    if (!sameImage(fixture.sdlSheet->screen(), fixture.gameSurface) ||
        !sameImage(fixture.sdlSprites->screen(), fixture.gameSurface)) {
        std::fprintf(stderr, "pipstorm_bench: SDL's frame differs from ours\n");
        std::exit(1);
    }
}

struct SceneCounts {
    std::int32_t resting = 0;
    std::int32_t rising = 0;
    std::int32_t sinking = 0;
    std::int32_t tintedBlits = 0;
};

SceneCounts countScene() {
    SceneCounts c;
    for (std::int32_t i = 0; i < fixture.board.diceCount; ++i) {
        const DieState s = fixture.board.dicePool[static_cast<std::size_t>(i)].state;
        c.resting += s == Resting ? 1 : 0;
        c.rising += s == Rising ? 1 : 0;
        c.sinking += s == Sinking ? 1 : 0;
    }
    for (const SpriteBlit& b : fixture.plan) {
        c.tintedBlits += b.tinted ? 1 : 0;
    }
    return c;
}

void writeReport(const std::string& path, PairingReporter& reporter,
                 const std::vector<std::pair<std::string, double>>& ratios) {
    std::ostringstream md;
    const SceneCounts c = countScene();
    md << "## Drawing and frame step\n\n"
       << "The scene: " << fixture.board.diceCount << " dice (" << c.resting << " resting, "
       << c.rising << " rising, " << c.sinking << " sinking), the player on a die and the preview; "
       << fixture.plan.size() << " sprite blits (" << c.tintedBlits << " tinted), "
       << storedPixels(fixture.plan, WINDOW_WIDTH, WINDOW_HEIGHT)
       << " pixels stored by the blitter, "
       << opaquePixels(fixture.plan, WINDOW_WIDTH, WINDOW_HEIGHT)
       << " of them opaque sprite pixels, on a " << WINDOW_WIDTH << " x " << WINDOW_HEIGHT
       << " screen (" << WINDOW_WIDTH * WINDOW_HEIGHT << " pixels).\n\n"
       << "Time per frame over " << reporter.timesOf("BM_SceneOurs").size()
       << " repetitions, interleaved at random:\n\n"
       << "| Benchmark | What it does | median µs | min µs | max µs |\n"
       << "|---|---|---:|---:|---:|\n";
    const std::pair<const char*, const char*> rows[] = {
        {"BM_SceneOurs", "our `fill` and `drawScene`"},
        {"BM_SceneSdl", "SDL's usual way: `SDL_FillRect`, `SDL_BlitSurface` from the keyed sheet"},
        {"BM_SceneSdlBest", "SDL's best: `memset`, one RLE surface per sprite"},
        {"BM_SceneFloor", "the floor: `memset` and `memcpy` of the stored pixels"},
        {"BM_StepFrame", "one frame's game step and drawing (`stepAndDrawFrame`)"},
        {"BM_WebFrame", "the web frame's drawing into its own screen and `expandToRgba`"},
        {"BM_ExpandToRgba", "`expandToRgba` alone: 340 x 200 pixels to RGBA"},
    };
    for (const auto& [name, what] : rows) {
        const std::vector<double> v = valuesOf(reporter.timesOf(name));
        if (v.empty()) {
            continue;
        }
        md << "| " << name << " | " << what << " | " << fixed(median(v), 2) << " | "
           << fixed(*std::min_element(v.begin(), v.end()), 2) << " | "
           << fixed(*std::max_element(v.begin(), v.end()), 2) << " |\n";
    }
    md << "\nRatios, each the median over the repetitions of the ratio within one repetition:\n\n";
    for (const auto& [name, r] : ratios) {
        md << "- `" << name << " = " << fixed(r, 2) << "`\n";
    }
    std::ofstream out(path);
    out << md.str();
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::string reportPath;
    for (int i = 1; i < argc; ++i) {
        const char* flag = "--pipstorm_report=";
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) {
            reportPath = argv[i] + std::strlen(flag);
            argv[i] = argv[--argc]; // out of Google Benchmark's sight
            --i;
        }
    }
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    setUp();

    PairingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto& ours = reporter.timesOf("BM_SceneOurs");
    const std::vector<std::pair<std::string, double>> ratios = {
        {"scene/sdl", pairedRatio(ours, reporter.timesOf("BM_SceneSdl"))},
        {"scene/sdlbest", pairedRatio(ours, reporter.timesOf("BM_SceneSdlBest"))},
        {"scene/floor", pairedRatio(ours, reporter.timesOf("BM_SceneFloor"))},
    };
    if (!reportPath.empty()) {
        writeReport(reportPath, reporter, ratios);
    }
    for (const auto& [name, r] : ratios) {
        std::printf("%s = %s\n", name.c_str(), fixed(r, 2).c_str());
    }
    // The native side of the web edition's figures, which bench/run.sh sets
    // beside the browser's.
    for (const char* name : {"BM_SceneOurs", "BM_ExpandToRgba", "BM_WebFrame"}) {
        std::printf("median_us %s %s\n", name,
                    fixed(median(valuesOf(reporter.timesOf(name))), 2).c_str());
    }
    SDL_FreeSurface(fixture.gameSurface);
    return 0;
}
