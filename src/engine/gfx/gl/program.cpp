/*
 * Holds the one shader of the renderer and compiles its variants on demand. A variant is chosen by
 * texture count, lighting and skinning, which reach both stages as macros in a common header.
 * `Program::Use` finds or builds it and makes it current, and the caller then writes uniforms at
 * the locations it returns. Lighting is worked out per vertex and travels in `shade`, whose colour
 * is multiplied by its alpha last; the fragment stage multiplies it with the texture, which is
 * premultiplied as well.
 */
#include "engine/gfx/gl/program.h"

#include <array>
#include <string>

#include <GLES3/gl3.h>
#include <fmt/format.h>

#include "engine/base/exception.h"
#include "engine/gfx/draw_list.h"

namespace engine::gl {
namespace {

// The locations are the values of `Attribute`.
constexpr const char* VertexSource = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 tint;
layout(location = 3) in vec3 normal;
layout(location = 4) in float textureSlot;
layout(location = 5) in vec2 uv2;

#if SKINNED
layout(location = 6) in vec4 boneIndices;
layout(location = 7) in vec4 boneWeights;
// The rows of each bone's matrix, which takes the mesh from its bind pose to where the bones are now.
uniform vec4 Bones[BONES * 3];

mat4 Bone(float index) {
    int row = int(index) * 3;
    return transpose(mat4(Bones[row], Bones[row + 1], Bones[row + 2], vec4(0.0, 0.0, 0.0, 1.0)));
}

mat4 Skin() {
    return Bone(boneIndices.x) * boneWeights.x + Bone(boneIndices.y) * boneWeights.y +
           Bone(boneIndices.z) * boneWeights.z + Bone(boneIndices.w) * boneWeights.w;
}

vec3 SkinnedPosition() { return (Skin() * vec4(position, 1.0)).xyz; }
vec3 SkinnedNormal() { return mat3(Skin()) * normal; }

// From here on the shader sees the deformed mesh.
#define position SkinnedPosition()
#define normal SkinnedNormal()
#endif

uniform mat4 ToClip;
uniform vec4 Tint;
uniform vec4 Tiling;

out vec2 local;
out vec2 coordinates;
out vec4 shade;
flat out float slot;

#if LIT
// With a lightmap the baked light takes the place of the ambient light and the lights.
uniform vec4 LightmapScaleOffset;
uniform float UseLightmap;
out vec2 lightmapCoordinates;

uniform mat4 ToWorld;
// What a surface facing up, sideways and down receives besides the lights.
uniform vec3 AmbientSky;
uniform vec3 AmbientEquator;
uniform vec3 AmbientGround;
// The direction towards a directional light with w = 0, or the position of a point light with its range in w.
uniform vec4 LightPlaces[LIGHTS];
uniform vec3 LightColors[LIGHTS];
// The camera's position with w = 1, or with w = 0 the direction towards an orthographic one.
uniform vec4 Viewer;
// The flash of a hit: the inner colour where the surface faces the camera, the outer one at its outline.
uniform vec3 HitInner;
uniform vec3 HitOuter;
uniform float HitFade;

vec3 Ambient(vec3 facing) {
    return facing.y >= 0.0 ? mix(AmbientEquator, AmbientSky, facing.y) : mix(AmbientEquator, AmbientGround, -facing.y);
}

vec3 Lighting(vec3 place, vec3 facing) {
    vec3 sum = Ambient(facing);
    for (int i = 0; i < LIGHTS; ++i) {
        vec3 towards = LightPlaces[i].xyz;
        float strength = 1.0;
        if (LightPlaces[i].w > 0.0) {
            towards -= place;
            float distance = max(length(towards), 0.0001);
            strength = max(1.0 - distance / LightPlaces[i].w, 0.0);
            towards /= distance;
        }
        sum += LightColors[i] * strength * strength * max(dot(facing, towards), 0.0);
    }
    return sum;
}

vec3 HitRim(vec3 place, vec3 facing) {
    vec3 towardsViewer = normalize(Viewer.xyz - place * Viewer.w);
    float edge = 1.0 - abs(dot(facing, towardsViewer));
    return mix(HitInner, HitOuter, edge * edge) * HitFade;
}
#endif

void main() {
    gl_Position = ToClip * vec4(position, 1.0);
    local = position.xy;
    coordinates = uv * Tiling.xy + Tiling.zw;
    slot = textureSlot;
    shade = tint * Tint;
    shade.a = clamp(shade.a, 0.0, 1.0);
#if LIT
    vec3 place = (ToWorld * vec4(position, 1.0)).xyz;
    vec3 facing = normalize(transpose(inverse(mat3(ToWorld))) * normal);
    vec3 received = UseLightmap > 0.5 ? vec3(1.0) : Lighting(place, facing);
    shade.rgb = shade.rgb * received + HitRim(place, facing);
    lightmapCoordinates = uv2 * LightmapScaleOffset.xy + LightmapScaleOffset.zw;
#endif
    shade.rgb *= shade.a;
}
)";

// GLSL ES 3.00 allows only constant indices into a sampler array, so the textures are sampled in
// turn and the slot picks one by steps: slot 2 passes 0.5 and 1.5 but not 2.5, which leaves
// texture 2. The cutoff looks at the texture's alpha before the tint, so a faded mask still masks.
// Emission is weighed by alpha to stay premultiplied. The alpha floor comes last, after the grey
// tint, so that nothing lowers it again. Blurring exists just in the variant with one texture.
constexpr const char* FragmentSource = R"(
uniform sampler2D Textures[TEXTURES];
uniform vec3 Emission;
uniform float Desaturate;
uniform vec4 GreyTint;
uniform vec4 ClipRect;
uniform float AlphaCutoff;
uniform float AlphaFloor;
uniform vec2 BlurStep;

in vec2 local;
in vec2 coordinates;
in vec4 shade;
flat in float slot;
#if LIT
uniform sampler2D Lightmap;
uniform float UseLightmap;
in vec2 lightmapCoordinates;
#endif

out vec4 result;

// Leans towards the larger level, which keeps slightly shrunken text sharp.
#define SAMPLE(index) texture(Textures[index], coordinates, -0.4)

void main() {
    vec4 color = SAMPLE(0);
#if TEXTURES == 1
    if (BlurStep != vec2(0.0)) {
        color = (texture(Textures[0], coordinates - 1.5 * BlurStep) + texture(Textures[0], coordinates - 0.5 * BlurStep) +
                 texture(Textures[0], coordinates + 0.5 * BlurStep) + texture(Textures[0], coordinates + 1.5 * BlurStep)) *
                0.25;
    }
#endif
#if TEXTURES > 1
    color = mix(color, SAMPLE(1), step(0.5, slot));
#endif
#if TEXTURES > 2
    color = mix(color, SAMPLE(2), step(1.5, slot));
#endif
#if TEXTURES > 3
    color = mix(color, SAMPLE(3), step(2.5, slot));
#endif
    if (color.a < AlphaCutoff || any(lessThan(local, ClipRect.xy)) || any(greaterThan(local, ClipRect.zw))) discard;
    color *= shade;
#if LIT
    if (UseLightmap > 0.5) color.rgb *= texture(Lightmap, lightmapCoordinates).rgb;
#endif
    color.rgb += Emission * color.a;
    color.rgb = mix(color.rgb, vec3(dot(color.rgb, vec3(0.299, 0.587, 0.114))), Desaturate);
    color *= GreyTint;
    result = vec4(color.rgb, max(color.a, AlphaFloor));
}
)";

// Compiles one stage and attaches it. Throws when the driver rejects the source.
void Attach(GLuint program, GLenum stage, const std::string& header, const char* body) {
    const GLuint shader = glCreateShader(stage);
    // GL joins the two strings into one source. The header must come first, because `#version` has
    // to precede everything else and the body starts with a line break.
    const std::array sources{header.c_str(), body};
    glShaderSource(shader, static_cast<GLsizei>(sources.size()), sources.data(), nullptr);
    glCompileShader(shader);

    // Compiling reports failure through this status and not through a return value.
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        // A longer log is cut to 1023 characters and a terminator. The zeros keep the text valid
        // if the driver writes nothing.
        std::array<char, 1024> log{};
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        throw NotSupportedException(fmt::format("The GPU's driver cannot compile the shader: {}", log.data()));
    }
    glAttachShader(program, shader);
    // Just marks the shader: GL keeps it for as long as it is attached to the program.
    glDeleteShader(shader);
}

// Both stages get the same header, so the outputs of the vertex stage match the inputs of the
// fragment stage in each variant.
GLuint Link(int textureCount, bool lit, bool skinned) {
    // The `d` format writes a bool as 0 or 1, which `#if` can evaluate; plain formatting would
    // write `true` or `false`.
    const std::string header = fmt::format(
        "#version 300 es\nprecision highp float;\n#define TEXTURES {}\n#define LIT {:d}\n#define LIGHTS {}\n"
        "#define SKINNED {:d}\n#define BONES {}\n",
        textureCount, lit, Program::MaxLights, skinned, Program::MaxBones);
    const GLuint program = glCreateProgram();
    Attach(program, GL_VERTEX_SHADER, header, VertexSource);
    Attach(program, GL_FRAGMENT_SHADER, header, FragmentSource);
    glLinkProgram(program);

    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) throw NotSupportedException("The GPU's driver cannot link the shader");
    return program;
}

// Links a variant, assigns its samplers and collects its uniform locations, which are known only
// after linking and hold for this program alone.
Program Build(int textureCount, bool lit, bool skinned) {
    const GLuint name = Link(textureCount, lit, skinned);
    // Gives -1 for a uniform that the variant lacks, such as `ToWorld` without lighting. GL
    // ignores writes to -1, so callers need not ask which variant they have.
    const auto uniform = [name](const char* uniformName) { return glGetUniformLocation(name, uniformName); };
    // Texture i reads from unit i, the unit that the painter binds it to. A larger `MaxTextures`
    // needs more entries here, or the new samplers would read unit 0, and also more steps in the
    // fragment shader and a higher `LightmapUnit`.
    constexpr GLint units[DrawBatch::MaxTextures] = {0, 1, 2, 3};
    // Uniform writes go to the current program. Sampler units stay with it, so setting them once
    // is enough.
    glUseProgram(name);
    glUniform1iv(uniform("Textures"), textureCount, units);
    if (lit) glUniform1i(uniform("Lightmap"), Program::LightmapUnit);
    // For an array such as `Bones` or `LightPlaces`, the location is that of its first element,
    // from which the painter fills the rest in one call.
    return {.Name = name,
            .ToClip = uniform("ToClip"),
            .ToWorld = uniform("ToWorld"),
            .Bones = uniform("Bones"),
            .Tint = uniform("Tint"),
            .Emission = uniform("Emission"),
            .Tiling = uniform("Tiling"),
            .Desaturate = uniform("Desaturate"),
            .GreyTint = uniform("GreyTint"),
            .ClipRect = uniform("ClipRect"),
            .AlphaCutoff = uniform("AlphaCutoff"),
            .AlphaFloor = uniform("AlphaFloor"),
            .AmbientSky = uniform("AmbientSky"),
            .AmbientEquator = uniform("AmbientEquator"),
            .AmbientGround = uniform("AmbientGround"),
            .LightPlaces = uniform("LightPlaces"),
            .LightColors = uniform("LightColors"),
            .Viewer = uniform("Viewer"),
            .HitInner = uniform("HitInner"),
            .HitOuter = uniform("HitOuter"),
            .HitFade = uniform("HitFade"),
            .BlurStep = uniform("BlurStep"),
            .UseLightmap = uniform("UseLightmap"),
            .LightmapScaleOffset = uniform("LightmapScaleOffset")};
}

} // namespace

const Program& Program::Use(int textureCount, bool lit, bool skinned) {
    // One slot per variant, shared by all callers and kept until the process ends, so the names
    // rely on the GL context lasting as long. The returned references stay valid because the array
    // does not move.
    static std::array<std::array<std::array<Program, DrawBatch::MaxTextures>, 2>, 2> programs;
    // Counts start at 1 and slots at 0: three textures, unlit and rigid, are `programs[0][0][2]`.
    // A count of 0 wraps to a huge index, and `at` throws for it as it does for one above
    // `MaxTextures`.
    Program& program = programs[skinned][lit].at(static_cast<size_t>(textureCount - 1));
    // GL gives no program the name 0, so 0 marks a slot that is not built yet. If `Build` throws,
    // the slot stays empty and the next call tries again.
    if (program.Name == 0) program = Build(textureCount, lit, skinned);
    // Needed on cached variants too, since another one may have become current in between.
    glUseProgram(program.Name);
    return program;
}

} // namespace engine::gl
