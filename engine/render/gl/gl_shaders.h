/*
 * Supplies the GLSL text for two programs, one for instanced meshes and one for pre-built stream
 * vertices. None of the strings has a version line, so it must be prepended, with any defines
 * after it, before compiling. Attribute locations are fixed and vertex array setup must match
 * them: the mat4 at location 4 fills slots 4 to 7, which is why the instance colour starts at 8.
 */
#pragma once

namespace brindle::render::gl {

// GLSL 330 core, or 300 es in the browser (gl_api.h gives the first line). The mesh shader is compiled once
// per shader kind with LIT / TEXTURED defines; the stream shader draws sprites, lines, text and the canvas
// from one dynamic buffer.
inline constexpr const char* MeshVertexShader = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in mat4 a_model;
layout(location = 8) in vec4 a_instanceColor;
layout(location = 9) in float a_highlight;
uniform mat4 u_viewProjection;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out float v_highlight;
void main() {
    gl_Position = u_viewProjection * (a_model * vec4(a_position, 1.0));
    v_normal = transpose(inverse(mat3(a_model))) * a_normal;
    v_uv = a_uv;
    v_color = a_color * a_instanceColor;
    v_highlight = a_highlight;
}
)";

// BLEND wins if TEXTURED is also defined. The light direction points away from the light and must
// be unit length. A surface facing the light gets factor 1, one side-on gets 0.5 squared = 0.25,
// and one facing away gets ambient alone. Highlight is mixed in after lighting so that 1 gives
// pure white even in shadow.
inline constexpr const char* MeshFragmentShader = R"(
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in float v_highlight;
uniform vec4 _Color;
uniform sampler2D _MainTex;
#ifdef BLEND
uniform sampler2D _MainTex2;
uniform float _Fading;
#endif
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform float u_alphaCutoff;
out vec4 fragColor;
void main() {
    vec4 color = v_color * _Color;
#if defined(BLEND)
    color *= mix(texture(_MainTex, v_uv), texture(_MainTex2, v_uv), clamp(_Fading, 0.0, 1.0));
#elif defined(TEXTURED)
    color *= texture(_MainTex, v_uv);
#endif
#ifdef LIT
    // Half-Lambert keeps the unlit sides soft instead of black.
    float facing = dot(normalize(v_normal), -u_lightDirection) * 0.5 + 0.5;
    color.rgb *= min(u_ambient + u_lightColor * facing * facing, vec3(1.0));
#endif
    color.rgb = mix(color.rgb, vec3(1.0), clamp(v_highlight, 0.0, 1.0));
    if (color.a < u_alphaCutoff) discard;
    fragColor = color;
}
)";

// Has no model matrix, so positions must already be in the space u_viewProjection expects.
inline constexpr const char* StreamVertexShader = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_color;
void main() {
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)";

// Always samples, so untextured shapes need a white texture bound. Discarded fragments write no
// depth or stencil either; a cutoff of 0 keeps even fully transparent ones.
inline constexpr const char* StreamFragmentShader = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform float u_alphaCutoff;
out vec4 fragColor;
void main() {
    vec4 color = v_color * texture(_MainTex, v_uv);
    if (color.a < u_alphaCutoff) discard;
    fragColor = color;
}
)";

}  // namespace brindle::render::gl
