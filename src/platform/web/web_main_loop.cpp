// web_main_loop.cpp -- the browser's frame loop. A page shows nothing until its script returns,
// so the game cannot loop by itself: the browser calls it at every animation frame (as often as
// the display refreshes) and it runs the game's frames that are due by then, at the game's own
// rate whatever the display's. It also tells the page how many frames a second run and when the
// game has ended.
#include "platform/web/web_main_loop.h"

#include <emscripten.h>

#include "platform/engine_base.h"
#include "platform/sdl/sdl_engine.h"

namespace {

SdlFrames gFrames = nullptr;
int gShownFps = -1;

void AnimationFrame() {
    if (gFrames()) {
        // The rate the engine measured over the last whole second, for the page (and its tests).
        const int fps = CurrentEngine() != nullptr ? CurrentEngine()->Timer_GetFPS() : 0;
        if (fps != gShownFps) {
            gShownFps = fps;
            // clang-format off
            EM_ASM({ Module.framesPerSecond = $0; }, fps);
            // clang-format on
        }
        return;
    }
    emscripten_cancel_main_loop();
    // On the desktop the process ends here, and the sound stops with it; a page lives on.
    SdlEngine_EndOfProgram();
    // clang-format off
    EM_ASM({ if (Module.onGameEnded) Module.onGameEnded(); });
    // clang-format on
}

void BrowserFrameLoop(SdlFrames frames) {
    gFrames = frames;
    // The browser's animation frames (0), and main() does not go on: everything happens in the
    // frames from now on.
    emscripten_set_main_loop(AnimationFrame, 0, 1);
}

}  // namespace

void WebUseAnimationFrames() { SdlEngine_SetFrameLoop(BrowserFrameLoop); }
