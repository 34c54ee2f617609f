// sdl_gl.h -- the OpenGL 3.3 core functions the SDL backend uses, loaded through
// SDL_GL_GetProcAddress once a context exists. Call them as gl.Name(...). Built with
// MIRRORFALL_GLES (the browser's WebGL 2), the same functions of OpenGL ES 3.0.
#pragma once

#if defined(MIRRORFALL_GLES)
#include <GLES3/gl3.h>
#else
#if defined(_WIN32) && !defined(APIENTRY)
// glcorearb.h would include all of windows.h just for this; its macros (the VK_ key codes
// among them) would then clash with the engine's own names.
#define APIENTRY __stdcall
#endif
#include <GL/glcorearb.h>
#endif

// X-macro list of the functions both builds need: each entry pairs the header's function-pointer
// type with the function's name minus its gl prefix. The same list declares the members of
// GlFunctions and drives LoadGlFunctions, so a function added here gets its pointer and its
// loading step together. Every entry must exist in both OpenGL 3.3 core and OpenGL ES 3.0, since
// both builds load the whole list and one name the context cannot supply makes LoadGlFunctions
// fail.
#define MIRRORFALL_GL_FUNCTIONS(X)                                          \
    X(PFNGLGETSTRINGPROC, GetString)                                        \
    X(PFNGLGETERRORPROC, GetError)                                          \
    X(PFNGLVIEWPORTPROC, Viewport)                                          \
    X(PFNGLSCISSORPROC, Scissor)                                            \
    X(PFNGLENABLEPROC, Enable)                                              \
    X(PFNGLDISABLEPROC, Disable)                                            \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                        \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                      \
    X(PFNGLCLEARPROC, Clear)                                                \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                  \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                      \
    X(PFNGLREADBUFFERPROC, ReadBuffer)                                      \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                    \
    X(PFNGLFINISHPROC, Finish)                                              \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                      \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                      \
    X(PFNGLBUFFERDATAPROC, BufferData)                                      \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                            \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                            \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                      \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)            \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                    \
    X(PFNGLCREATESHADERPROC, CreateShader)                                  \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                  \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                    \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                          \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                  \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                  \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                      \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                    \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                  \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                        \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                      \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                      \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                        \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                        \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                    \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                    \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                      \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                              \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                            \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                            \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                  \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)              \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                      \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                            \
    X(PFNGLGENSAMPLERSPROC, GenSamplers)                                    \
    X(PFNGLDELETESAMPLERSPROC, DeleteSamplers)                              \
    X(PFNGLBINDSAMPLERPROC, BindSampler)                                    \
    X(PFNGLSAMPLERPARAMETERIPROC, SamplerParameteri)

// Desktop OpenGL's own, which OpenGL ES does not have.
#if defined(MIRRORFALL_GLES)
#define MIRRORFALL_GL_DESKTOP_FUNCTIONS(X)
#else
// GetTexImage exists only in desktop OpenGL, so it sits in its own list; a MIRRORFALL_GLES build
// then has no gl.GetTexImage member at all, and any code that calls it must be compiled only when
// MIRRORFALL_GLES is not defined.
#define MIRRORFALL_GL_DESKTOP_FUNCTIONS(X) X(PFNGLGETTEXIMAGEPROC, GetTexImage)
#endif

// One function pointer per entry of the two lists, named as in the list so that a call reads
// gl.Viewport(...) instead of glViewport(...). The struct holds no context of its own: the
// pointers come from whichever context was current when LoadGlFunctions ran.
struct GlFunctions {
// Each member is a typed pointer that starts as nullptr, so a function that has not been loaded
// reads as null rather than as an arbitrary address.
#define MIRRORFALL_GL_MEMBER(type, name) type name = nullptr;
    // Members follow the list's order, which is also the order LoadGlFunctions fills them in; when
    // loading stops at a missing function on the first call, every member after it is still
    // nullptr.
    MIRRORFALL_GL_FUNCTIONS(MIRRORFALL_GL_MEMBER)
    MIRRORFALL_GL_DESKTOP_FUNCTIONS(MIRRORFALL_GL_MEMBER)
#undef MIRRORFALL_GL_MEMBER
};

// The loaded functions; valid after LoadGlFunctions returned true.
extern GlFunctions gl;

// Loads every function from the current context. False (with the first missing name in
// *missing) when one cannot be found.
bool LoadGlFunctions(const char** missing);
