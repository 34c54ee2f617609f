// timedemo.h -- `mirrorfall --timedemo REPLAY_FILE`: a replay played in the real window as fast
// as frames can be drawn (no frame limiter, no sound, no input), timed frame by frame. It prints
// one line,
//   timedemo: frames=%d seconds=%.3f fps=%.1f worst_ms=%.2f p99_ms=%.2f result=%d score=%lld
// where result and score are the game's end as `mirrorfall-sim verify` reckons it, and it writes
// nothing the game keeps: no score, replay or settings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/playback.h"

struct TimedemoOptions {
    std::string replayFile;
    bool immortal = false;  // no life is ever lost, as with `mirrorfall-sim --immortal`
    std::string csvFile;    // when set: every frame's time, one line each
};

// Reads the game's command line (without the program name). False when it asks for nothing
// (the game starts as usual); true when it asks for a timedemo, with *error set when it is not
// understood.
bool ParseTimedemoArgs(const std::vector<std::string>& args, TimedemoOptions* options,
                       std::string* error);

// The frame times' summary, in seconds.
struct FrameTimeSummary {
    double total = 0;  // all frames together
    double worst = 0;
    double p99 = 0;    // the 99th percentile (nearest rank)
};
FrameTimeSummary SummariseFrameTimes(const std::vector<double>& seconds);

// What the timedemo needs of the windowed engine beyond the Engine interface.
struct TimedemoEngine {
    void (*setTimedemo)(bool on);      // frames unlimited, input ignored, always in front
    bool (*runFrame)(double* seconds);  // one frame; false when the window was closed
    // Calls `frames` until it returns false: a plain loop, or the host's own (a browser's
    // animation frames), which may return only when the page closes.
    void (*runLoop)(bool (*frames)());
};

// The timedemo one frame at a time, for a host that hands out frames one by one (a browser's
// animation frames); RunTimedemo runs one to its end.
class Timedemo {
public:
    // Loads the replay and starts the engine. False when it cannot, with the exit status.
    bool Begin(const TimedemoOptions& options, const TimedemoEngine& engine, int* status);
    // Runs and times the next frame. False when the replay is over, this frame included.
    bool Frame();
    // Prints the timedemo's line (and writes the frame file); returns the exit status.
    int Finish();

    struct FrameRow {
        double seconds;
        int32_t frameCounter;
        int32_t replayFrame;
        int32_t attack;  // 0 before the boss arrives
    };

private:
    TimedemoOptions options_;
    TimedemoEngine engine_{};
    std::optional<PlaybackSteps> steps_;
    std::vector<FrameRow> rows_;
    const char* shots_ = nullptr;
    long shotEvery_ = 500;
};

// Runs the timedemo on the engine hgeCreate hands out. Returns the process's exit status: 0
// when the replay played to its end, 1 when the window could not be opened or was closed
// first (or the frame file could not be written), 2 when the replay cannot be read.
// In a host that runs the frames itself, the line is printed when they are over, after this
// returned (or never returns).
int RunTimedemo(const TimedemoOptions& options, const TimedemoEngine& engine);
