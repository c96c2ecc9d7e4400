/*
 * Holds the GL function pointers, null until Load fills them in list order through SDL, stopping
 * at the first one not found.
 */
#include "engine/desktop/gl_api.h"

#include <SDL.h>

namespace engine::desktop::gl {

#define ENGINE_DESKTOP_GL_DEFINE(type, name) type name = nullptr;
ENGINE_DESKTOP_GL_FUNCTIONS(ENGINE_DESKTOP_GL_DEFINE)
#undef ENGINE_DESKTOP_GL_DEFINE

bool Load(const char** missing) {
// Pasting "gl" before the stringised name gives the lookup key: BindBuffer asks for
// "glBindBuffer".
#define ENGINE_DESKTOP_GL_LOAD(type, name)                                      \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));            \
  if (!name) {                                                                  \
    if (missing) *missing = "gl" #name;                                         \
    return false;                                                               \
  }
  ENGINE_DESKTOP_GL_FUNCTIONS(ENGINE_DESKTOP_GL_LOAD)
#undef ENGINE_DESKTOP_GL_LOAD
  return true;
}

}  // namespace engine::desktop::gl
