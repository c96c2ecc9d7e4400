/*
 * Keeps one list of GL functions and expands it wherever the pointers are declared, defined or
 * loaded, so the three uses cannot drift apart. Here it yields the declarations, and gl_api.cpp
 * expands it again for the definitions and for Load. The names drop the gl prefix, so a call reads
 * gl::BindBuffer(...) and goes through a pointer. Load has to succeed with a context current
 * before drawing code calls any of them, because the pointers start out null. GpuCache::Release
 * relies on that null start to tell whether there is a GL to call.
 */
#pragma once
// The OpenGL 3.3 core entry points the desktop front end uses, loaded once a context exists.
#include <GL/glcorearb.h>

namespace engine::desktop::gl {

// X is the name of a macro taking a pointer type and a function name; it is applied to each row
// with nothing in between, so it must bring its own semicolon or form whole statements. To add a
// function, add one row with its type from glcorearb.h and its name without gl. For example,
// X(PFNGLFINISHPROC, Finish) becomes an extern pointer here, and a null definition and a lookup of
// "glFinish" in gl_api.cpp. Every row is mandatory, since Load fails on the first null lookup.
// Each row but the last needs its trailing backslash, or the list ends early.
#define ENGINE_DESKTOP_GL_FUNCTIONS(X)                                          \
  X(PFNGLGETSTRINGPROC, GetString)                                              \
  X(PFNGLGETERRORPROC, GetError)                                                \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                                          \
  X(PFNGLENABLEPROC, Enable)                                                    \
  X(PFNGLDISABLEPROC, Disable)                                                  \
  X(PFNGLBLENDFUNCPROC, BlendFunc)                                              \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                              \
  X(PFNGLDEPTHMASKPROC, DepthMask)                                              \
  X(PFNGLDEPTHFUNCPROC, DepthFunc)                                              \
  X(PFNGLCOLORMASKPROC, ColorMask)                                              \
  X(PFNGLVIEWPORTPROC, Viewport)                                                \
  X(PFNGLSCISSORPROC, Scissor)                                                  \
  X(PFNGLCLEARCOLORPROC, ClearColor)                                            \
  X(PFNGLCLEARDEPTHPROC, ClearDepth)                                            \
  X(PFNGLCLEARPROC, Clear)                                                      \
  X(PFNGLREADPIXELSPROC, ReadPixels)                                            \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                                          \
  X(PFNGLFINISHPROC, Finish)                                                    \
  X(PFNGLCREATESHADERPROC, CreateShader)                                        \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                                        \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                                      \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                                          \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                \
  X(PFNGLDELETESHADERPROC, DeleteShader)                                        \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                      \
  X(PFNGLATTACHSHADERPROC, AttachShader)                                        \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                            \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                                          \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                        \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                              \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                      \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                                            \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                            \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                              \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                                              \
  X(PFNGLUNIFORM1IVPROC, Uniform1iv)                                            \
  X(PFNGLUNIFORM3FVPROC, Uniform3fv)                                            \
  X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                            \
  X(PFNGLUNIFORM4FPROC, Uniform4f)                                              \
  X(PFNGLUNIFORM2FPROC, Uniform2f)                                              \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                                            \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                      \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                                            \
  X(PFNGLBUFFERDATAPROC, BufferData)                                            \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                  \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                            \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                  \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                  \
  X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)                \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                          \
  X(PFNGLVERTEXATTRIB3FPROC, VertexAttrib3f)                                    \
  X(PFNGLVERTEXATTRIB2FPROC, VertexAttrib2f)                                    \
  X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                                    \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)                                            \
  X(PFNGLDRAWELEMENTSPROC, DrawElements)                                        \
  X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)                      \
  X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                          \
  X(PFNGLGENTEXTURESPROC, GenTextures)                                          \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                    \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                                          \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                      \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                            \
  X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                      \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                      \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                  \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                            \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                  \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                        \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                    \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                                \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                          \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                                \
  X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                          \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                  \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)

// The extern matters: without it every file including this header would define its own set of
// pointers, and the link would fail on duplicates. A row gives, for instance, "extern
// PFNGLCLEARPROC Clear;", matched by the single definition in gl_api.cpp. The namespace keeps
// short names such as Enable, Clear and Finish from clashing with other code. This helper macro is
// undefined straight after use so that it does not leak into includers, while the list macro has
// to stay defined because gl_api.cpp expands it twice more.
#define ENGINE_DESKTOP_GL_DECLARE(type, name) extern type name;
ENGINE_DESKTOP_GL_FUNCTIONS(ENGINE_DESKTOP_GL_DECLARE)
#undef ENGINE_DESKTOP_GL_DECLARE

// Loads every entry point through the current context; false (with the missing name) on failure.
bool Load(const char** missing);

}  // namespace engine::desktop::gl
