// timedemo.cpp -- a replay played flat out in the real window, timed frame by frame.
#include "app/timedemo.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "app/callbacks.h"
#include "app/loading.h"
#include "app/playback.h"
#include "assets/catalogue.h"
#include "core/state.h"
#include "game/boss.h"
#include "replay/replay.h"

bool ParseTimedemoArgs(const std::vector<std::string>& args, TimedemoOptions* options,
                       std::string* error) {
    // With no arguments the game starts as usual. Any argument at all makes this a timedemo
    // request, so a stray word becomes an error instead of being ignored.
    if (args.empty()) return false;
    bool named = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool valued = arg == "--timedemo" || arg == "--timedemo-csv";
        // The bounds check stops the value from being read past the end. For example,
        // ["--timedemo"] alone, or followed by an empty string, gives "--timedemo needs a file
        // name".
        if (valued && (i + 1 >= args.size() || args[i + 1].empty())) {
            *error = arg + " needs a file name";
            return true;
        }
        if (arg == "--timedemo") {
            // The ++i consumes the value so the loop does not read it again as an option. A
            // repeated --timedemo keeps the last file.
            options->replayFile = args[++i];
            named = true;
        } else if (arg == "--timedemo-csv") {
            options->csvFile = args[++i];
        } else if (arg == "--immortal") {
            options->immortal = true;
        } else {
            *error = "unknown option " + arg;
            return true;
        }
    }
    // Still returns true: "--immortal" without "--timedemo" is a timedemo request that was not
    // understood.
    if (!named) *error = "--immortal and --timedemo-csv go with --timedemo REPLAY_FILE";
    return true;
}

FrameTimeSummary SummariseFrameTimes(const std::vector<double>& seconds) {
    FrameTimeSummary s;
    if (seconds.empty()) return s;
    std::vector<double> sorted = seconds;
    std::sort(sorted.begin(), sorted.end());
    for (double t : seconds) s.total += t;
    s.worst = sorted.back();
    // ceil(0.99 n) in whole numbers: game code keeps out of the C maths library.
    size_t rank = (sorted.size() * 99 + 99) / 100;
    s.p99 = sorted[std::max<size_t>(rank, 1) - 1];
    return s;
}

namespace {

bool WriteFrameFile(const std::string& path, const std::vector<Timedemo::FrameRow>& rows) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) return false;
    std::fprintf(f, "frame,frame_counter,replay_frame,attack,ms\n");
    for (size_t i = 0; i < rows.size(); ++i) {
        const Timedemo::FrameRow& r = rows[i];
        // The frame column is 1-based. Seconds are written as milliseconds to three decimals.
        std::fprintf(f, "%zu,%d,%d,%d,%.3f\n", i + 1, int(r.frameCounter), int(r.replayFrame),
                     int(r.attack), r.seconds * 1000.0);
    }
    // fclose flushes the buffered lines, so a failed write can show up only here.
    return std::fclose(f) == 0;
}

}  // namespace

bool Timedemo::Begin(const TimedemoOptions& options, const TimedemoEngine& engine, int* status) {
    options_ = options;
    engine_ = engine;
    const char* file = options.replayFile.c_str();
    ReplaySummary summary;
    // A non-null return is the reason the replay could not be read. On success, summary.end later
    // sizes rows_.
    if (const char* why = LoadNamedReplayFile(file, &summary)) {
        std::fprintf(stderr, "timedemo: %s: %s\n", file, why);
        *status = 2;
        return false;
    }
    // The same engine as a game, without sound; the settings file is neither read nor written.
    hge = hgeCreate(HGE_VERSION);
    ConfigureEngine();
    // Sound is switched off before System_Initiate, since the state is set ahead of starting the
    // engine.
    hge->System_SetState(HGE_USESOUND, false);
    if (!hge->System_Initiate()) {
        std::fprintf(stderr, "timedemo: the window could not be opened (mirrorfall.log says why)\n");
        // hge was created above, so it is released even though the window never opened.
        hge->Release();
        *status = 1;
        return false;
    }
    LoadStartupFiles();
    CreateStartupSprites();
    TitleLoadingFrame();
    // Finish switches this back off before releasing the engine.
    engine.setTimedemo(true);

    // MIRRORFALL_TIMEDEMO_SHOTS=DIR: a snapshot of every 500th frame (every Nth with
    // MIRRORFALL_TIMEDEMO_SHOT_EVERY=N), to compare pictures.
    shots_ = std::getenv("MIRRORFALL_TIMEDEMO_SHOTS");
    const char* every = std::getenv("MIRRORFALL_TIMEDEMO_SHOT_EVERY");
    // atol gives 0 for a non-number, and 0 or a negative falls back to 500. This keeps the modulo
    // in Frame from dividing by zero.
    shotEvery_ = every != nullptr ? std::atol(every) : 0;
    if (shotEvery_ <= 0) shotEvery_ = 500;
    rows_.clear();
    // Room for the replay's frames plus headroom, so that push_back in Frame seldom reallocates
    // while frames are being timed.
    rows_.reserve(size_t(summary.end) + 1024);
    // Constructing PlaybackSteps starts the recorded game, which needs the engine and startup
    // files loaded above.
    steps_.emplace(options.immortal);
    return true;
}

bool Timedemo::Frame() {
    double frameSeconds = 0;
    // frameSeconds stays 0 when Step returns at once because playback is already over.
    const bool more = steps_->Step([&] { return engine_.runFrame(&frameSeconds); });
    rows_.push_back({frameSeconds, run.frameCounter, record.replayFrame,
                     bossActive != 0 ? int32_t(boss.attack) : 0});
    // rows_.size() counts frames from 1. With the default of 500, shots are taken at frame500.png,
    // frame1000.png and so on.
    if (shots_ != nullptr && long(rows_.size()) % shotEvery_ == 0) {
        std::string shot = std::string(shots_) + "/frame" + std::to_string(rows_.size()) + ".png";
        hge->System_Snapshot(shot.c_str());
    }
    return more;
}

int Timedemo::Finish() {
    engine_.setTimedemo(false);
    const PlaybackEnd& end = steps_->End();
    int status = 0;
    // A closed window still prints the line and writes the CSV, but the exit status becomes 1.
    if (end.stopped) {
        std::fprintf(stderr, "timedemo: the window was closed after %ld frames\n", end.framesRun);
        status = 1;
    }
    std::vector<double> times;
    times.reserve(rows_.size());
    for (const FrameRow& r : rows_) times.push_back(r.seconds);
    FrameTimeSummary s = SummariseFrameTimes(times);
    // fps is frames over total seconds: 3000 frames in 12.5 s prints 240.0. A zero total prints 0
    // instead of dividing.
    std::printf("timedemo: frames=%d seconds=%.3f fps=%.1f worst_ms=%.2f p99_ms=%.2f result=%d "
                "score=%lld\n",
                int(rows_.size()), s.total, s.total > 0 ? double(rows_.size()) / s.total : 0.0,
                s.worst * 1000.0, s.p99 * 1000.0, int(end.result),
                static_cast<long long>(end.score));
    std::fflush(stdout);
    if (!options_.csvFile.empty() && !WriteFrameFile(options_.csvFile, rows_)) {
        std::fprintf(stderr, "timedemo: cannot write %s\n", options_.csvFile.c_str());
        status = 1;
    }
    hge->Release();
    return status;
}

int RunTimedemo(const TimedemoOptions& options, const TimedemoEngine& engine) {
    // Kept for the host's frame loop, which may run it after this returned.
    static Timedemo timedemo;
    static int status = 0;
    if (!timedemo.Begin(options, engine, &status)) return status;
    engine.runLoop([] {
        // Frames flat out, handed back to the host every sixtieth of a second or so, so that a
        // browser can show them.
        const auto start = std::chrono::steady_clock::now();
        // The do-while runs at least one frame per call before the 15 ms check.
        do {
            if (!timedemo.Frame()) {
                // Finish runs once, on the frame that ends playback. Returning false then ends the
                // host's loop.
                status = timedemo.Finish();
                return false;
            }
        } while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(15));
        return true;
    });
    // In a plain loop this is Finish's status. A host that returns before the frames are over
    // leaves it at 0.
    return status;
}
