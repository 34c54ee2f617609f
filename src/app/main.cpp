// main.cpp -- the game: the engine's SDL backend and the program's start-up; with
// --timedemo, a replay played flat out and timed instead; with --export-video, a replay made
// into a video file.
#include <cstdio>
#include <string>
#include <vector>

#include "app/callbacks.h"
#include "app/timedemo.h"
#include "app/video_export.h"
#include "platform/sdl/sdl_engine.h"
#include "platform/video_file.h"
#if defined(__EMSCRIPTEN__)
#include "platform/web/web_main_loop.h"
#endif

namespace {

constexpr const char* kUsage =
    "usage: mirrorfall [--timedemo REPLAY_FILE [--immortal] [--timedemo-csv FILE]]\n"
    "       mirrorfall --export-video REPLAY_FILE OUT.mp4|OUT.webm [--immortal] [--scale N]\n";

}  // namespace

int main(int argc, char** argv) {
    // The SDL backend is chosen before anything creates the engine, so the export, the timedemo
    // and the plain game all run on it.
    Engine_UseBackend(CreateSdlEngine);
#if defined(__EMSCRIPTEN__)
    WebUseAnimationFrames();
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    VideoExportOptions exportOptions;
    // Any return of true is taken as a request for an export, and the export branch is checked
    // first; a non-empty error then means its arguments were not understood.
    if (ParseVideoExportArgs(args, &exportOptions, &error)) {
        if (!error.empty()) {
            std::fprintf(stderr, "export: %s\n", error.c_str());
            return kExportBadInput;
        }
        SdlUseLogFile(kVideoExportLog);
        return RunVideoExport(exportOptions,
                              {SdlSetTimedemo, SdlSetCapture, SdlCaptureReady, SdlRunFrame,
                               SdlSetSoundClock, SdlTakeSound, SdlReadFrame, OpenVideoFile});
    }
    TimedemoOptions options;
    // A false return means no timedemo was asked for. Any argument makes it return true, so an
    // unknown option ends here with the usage and status 2 rather than starting the game.
    if (!ParseTimedemoArgs(args, &options, &error)) return RunGame();
    if (!error.empty()) {
        std::fprintf(stderr, "mirrorfall: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    return RunTimedemo(options, {SdlSetTimedemo, SdlRunFrame, SdlRunFrameLoop});
}
