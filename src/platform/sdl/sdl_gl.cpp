// sdl_gl.cpp -- loading the OpenGL functions of the SDL backend.
#include "platform/sdl/sdl_gl.h"

#include <SDL.h>

GlFunctions gl;

bool LoadGlFunctions(const char** missing) {
// Each expansion looks the function up by its name with the gl prefix put back ("gl" #name turns
// GetString into "glGetString") and returns false at the first one SDL cannot supply, so later
// members keep whatever they held before.
#define MIRRORFALL_GL_LOAD(type, name)                                            \
    gl.name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));          \
    if (gl.name == nullptr) {                                                     \
        if (missing != nullptr) *missing = "gl" #name;                            \
        return false;                                                             \
    }
    // The shared list loads first, then the desktop-only one, which is empty in a MIRRORFALL_GLES
    // build.
    MIRRORFALL_GL_FUNCTIONS(MIRRORFALL_GL_LOAD)
    MIRRORFALL_GL_DESKTOP_FUNCTIONS(MIRRORFALL_GL_LOAD)
#undef MIRRORFALL_GL_LOAD
    return true;
}
