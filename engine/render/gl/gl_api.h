#pragma once

// The GL entry points: libepoxy's loader on the desktop (OpenGL 3.3 core), the browser's WebGL 2
// as OpenGL ES 3.0. The renderer uses only what both have.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace brindle::render::gl {

// The first line of every shader: the GLSL of the context, and on ES the precision it leaves open.
#ifdef __EMSCRIPTEN__
inline constexpr const char* ShaderVersion = "#version 300 es\nprecision highp float;\n";
#else
inline constexpr const char* ShaderVersion = "#version 330 core\n";
#endif

}  // namespace brindle::render::gl
