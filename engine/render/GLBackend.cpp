// The OpenGL 3.3 core backend. Everything GL stays in this file.
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Shared by all material shader kinds; Link puts the version line and the defines in front. The
// locations must match EnsureMesh: 0 to 3 and 9 advance per vertex, 4 to 8 per instance. A mat4
// takes four locations, so iModel fills 4 to 7 and iColor starts at 8. Normals use the inverse
// transpose, which keeps them perpendicular to the surface under uneven scale. The bone index
// arrives as a float, so 0.5 is added before truncation to round it.
const char* kVertexSource = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec4 iColor;
uniform mat4 uViewProj;
#ifdef SKINNED
layout(location = 9) in float aBone;
uniform mat4 uBones[32];
#endif
uniform vec4 uMainTexST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
void main() {
#ifdef SKINNED
    mat4 model = iModel * uBones[clamp(int(aBone + 0.5), 0, 31)];
#else
    mat4 model = iModel;
#endif
    vec4 w = model * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = transpose(inverse(mat3(model))) * aNormal;
    vUV = aUV * uMainTexST.xy + uMainTexST.zw;
    vColor = aColor * iColor;
    gl_Position = uViewProj * w;
}
)";

// One source for all material kinds, cut down by the defines from DefinesFor. Order matters:
// decals and hair tint change the base colour before lighting, and fog blends in after it. A point
// light fades with the square of 1 - distance / range, so halfway out it gives 0.5 * 0.5 = 0.25.
// Fog factor 1 keeps the colour and 0 is pure fog: with start 10 and end 30, distance 20 gives (30
// - 20) / 20 = 0.5.
const char* kFragmentSource = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uMainTex;
uniform sampler2D uDecalTex;
uniform vec3 uCamPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform int uPointCount;
uniform vec4 uPointPos[4];
uniform vec3 uPointColor[4];
uniform vec4 uDecalP;
uniform vec4 uDecalS;
uniform float uHue;
uniform float uSat;
uniform float uBright;
uniform float uMetallic;
uniform float uGloss;
uniform vec3 uEmission;

vec3 RgbToHsv(vec3 c) {
    vec4 K = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);
    vec4 p = mix(vec4(c.bg, K.wz), vec4(c.gb, K.xy), step(c.b, c.g));
    vec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));
    float d = q.x - min(q.w, q.y);
    return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + 1e-10)), d / (q.x + 1e-10), q.x);
}
vec3 HsvToRgb(vec3 c) {
    vec3 p = abs(fract(c.xxx + vec3(1.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0);
    return c.z * mix(vec3(1.0), clamp(p - 1.0, 0.0, 1.0), c.y);
}

void main() {
    vec4 base = texture(uMainTex, vUV) * vColor;
#ifdef ALPHACLIP
    // A mask's shape is its sprite's visible part: see-through texels write no stencil.
    if (base.a < 0.004) discard;
#endif
#ifdef VEHICLE
    vec4 m = texture(uDecalTex, vUV);
    base.rgb = mix(base.rgb, uDecalP.rgb, m.r * uDecalP.a);
    base.rgb = mix(base.rgb, uDecalS.rgb, m.g * uDecalS.a);
#endif
#ifdef HAIR
    vec3 hsv = RgbToHsv(base.rgb);
    hsv.x = fract(hsv.x + uHue);
    hsv.y = clamp(hsv.y * uSat, 0.0, 1.0);
    hsv.z = hsv.z * uBright;
    base.rgb = HsvToRgb(hsv);
#endif
    vec3 col = base.rgb;
#ifdef LIT
    vec3 n = normalize(vNormal);
    vec3 l = -normalize(uLightDir);
    float diff = max(dot(n, l), 0.0);
    vec3 v = normalize(uCamPos - vWorld);
    vec3 h = normalize(l + v);
    float highlight = pow(max(dot(n, h), 0.0), mix(8.0, 128.0, uGloss)) * uGloss * 0.5 * step(0.0001, diff);
    vec3 diffuseCol = col * (1.0 - 0.7 * uMetallic);
    vec3 specCol = mix(vec3(0.04), col, uMetallic);
    vec3 lighting = col * uAmbient + (diffuseCol * diff + specCol * highlight) * uLightColor;
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPos[i].xyz - vWorld;
        float dist = length(d);
        float att = clamp(1.0 - dist / max(uPointPos[i].w, 1e-4), 0.0, 1.0);
        lighting += diffuseCol * max(dot(n, d / max(dist, 1e-4)), 0.0) * uPointColor[i] * att * att;
    }
    col = lighting + uEmission;
#endif
#ifdef FOG
    if (uFogParams.z > 0.5) {
        float d = distance(uCamPos, vWorld);
        float f = clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
        col = mix(uFogColor, col, f);
    }
#endif
#ifdef OPAQUE
    fragColor = vec4(col, 1.0);
#else
    fragColor = vec4(col, base.a);
#endif
}
)";

// Builds one triangle from gl_VertexID, so no vertex buffer is needed. Ids 0, 1 and 2 give p =
// (0,0), (2,0) and (0,2), which become clip positions (-1,-1), (3,-1) and (-1,3). That covers the
// whole viewport, and vUV runs from 0 to 1 across the visible part.
const char* kFullscreenVertex = R"(
out vec2 vUV;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec2 vUV;
out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
void main() {
    vec4 p = uInvViewProj * vec4(vUV * 2.0 - 1.0, 1.0, 1.0);
    vec3 dir = normalize(p.xyz / p.w - uCamPos);
    vec3 c = dir.y >= 0.0 ? mix(uSkyHorizon, uSkyTop, sqrt(dir.y)) : mix(uSkyHorizon, uSkyBottom, sqrt(-dir.y));
    fragColor = vec4(c, 1.0);
}
)";

// Used by Blit when it gets no material; alpha is copied along with the colour.
const char* kBlitFragment = R"(
in vec2 vUV;
out vec4 fragColor;
uniform sampler2D uMainTex;
void main() { fragColor = texture(uMainTex, vUV); }
)";

// These values index Program::loc. They must keep the order of kUniformNames, because Link fills
// loc[i] from kUniformNames[i], and kUniformCount must stay last because it sizes both arrays.
enum Uniform {
    uViewProj,
    uMainTexST,
    uMainTex,
    uDecalTex,
    uCamPos,
    uLightDir,
    uLightColor,
    uAmbient,
    uFogColor,
    uFogParams,
    uPointCount,
    uPointPos,
    uPointColor,
    uDecalP,
    uDecalS,
    uHue,
    uSat,
    uBright,
    uMetallic,
    uGloss,
    uEmission,
    uInvViewProj,
    uSkyTop,
    uSkyHorizon,
    uSkyBottom,
    uBones,
    kUniformCount
};
// A name left out at the end would still compile and leave a null pointer for
// glGetUniformLocation, so add the name and its enumerator together.
const char* kUniformNames[kUniformCount] = {
    "uViewProj",    "uMainTexST", "uMainTex",    "uDecalTex",   "uCamPos",   "uLightDir",   "uLightColor",
    "uAmbient",     "uFogColor",  "uFogParams",  "uPointCount", "uPointPos", "uPointColor", "uDecalP",
    "uDecalS",      "uHue",       "uSat",        "uBright",     "uMetallic", "uGloss",      "uEmission",
    "uInvViewProj", "uSkyTop",    "uSkyHorizon", "uSkyBottom", "uBones"};

// A linked program with its uniform locations looked up once. A location of -1 means this variant
// does not use the uniform, and the view and material setters skip it.
struct Program {
    GLuint id = 0;
    GLint loc[kUniformCount];
    // The view whose uniforms this program last received. The backend's counter starts at 1, so 0
    // means none yet.
    uint64_t viewSerial = 0;
};

// Position, normal, UV, colour and the bone a skinned vertex follows.
constexpr int kVertexFloats = 13;

// GPU copy of one Mesh. version is the Mesh::Version() last uploaded; a mismatch makes EnsureMesh
// send the data again.
struct GLMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    uint64_t version = 0;
};

// Serves plain textures, which use only tex, and render targets, which add fbo and perhaps a depth
// buffer. A zero name means that part does not exist, and DeleteTex relies on it.
struct GLTex {
    GLuint tex = 0, fbo = 0, depth = 0;
    // A multisampled target draws here and is resolved into tex before it is sampled or read.
    GLuint msFbo = 0, msColor = 0, msDepth = 0;
    // Set when the multisampled buffer is bound for drawing and cleared by Resolve, so sampling
    // the texture many times copies it once.
    bool unresolved = false;
    // samples holds the count that was asked for, not the one the driver granted. Otherwise a
    // request that was lowered would never match and EnsureTarget would rebuild the target at each
    // use.
    int width = 0, height = 0, samples = 1;
    uint64_t version = 0;
};

// Returns 0 on failure, with the driver's log in error; otherwise the caller must delete the
// shader.
GLuint Compile(GLenum type, const std::string& src, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Fills out only on success, so a failed build leaves its id as it was. On success the new program
// stays current, so a caller must select the program it wants before drawing.
bool Link(const std::string& defines, const char* vs, const char* fs, Program& out, std::string& error) {
    // GLSL wants the version line ahead of all other code, so the defines follow it and the
    // sources do not carry one themselves.
    const std::string head = "#version 330 core\n" + defines;
    GLuint v = Compile(GL_VERTEX_SHADER, head + vs, error);
    if (!v) return false;
    GLuint f = Compile(GL_FRAGMENT_SHADER, head + fs, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // An attached shader is only marked for deletion and lives as long as the program does.
    // Deleting here, before the status check, covers both the success and the failure path.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = log;
        glDeleteProgram(p);
        return false;
    }
    out.id = p;
    for (int i = 0; i < kUniformCount; ++i) out.loc[i] = glGetUniformLocation(p, kUniformNames[i]);
    // glUniform calls act on the current program. The sampler units are stored in it, so setting
    // them once is enough: unit 0 for the main texture and unit 1 for the decal mask, as
    // SetMaterialUniforms binds them.
    glUseProgram(p);
    if (out.loc[uMainTex] >= 0) glUniform1i(out.loc[uMainTex], 0);
    if (out.loc[uDecalTex] >= 0) glUniform1i(out.loc[uDecalTex], 1);
    return true;
}

// Picks the blocks of the fragment shader that a kind uses. Without OPAQUE the shader outputs the
// base alpha, which the blended kinds need; without LIT, normals and lights have no effect. A new
// kind needs a case here and a slot in the program arrays.
std::string DefinesFor(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Lit:
            return "#define LIT\n#define FOG\n#define OPAQUE\n";
        case ShaderKind::Unlit:
            return "#define FOG\n#define OPAQUE\n";
        case ShaderKind::Transparent:
            return "#define LIT\n#define FOG\n";
        case ShaderKind::VehicleBody:
            return "#define LIT\n#define FOG\n#define OPAQUE\n#define VEHICLE\n";
        case ShaderKind::HairTint:
            return "#define LIT\n#define FOG\n#define OPAQUE\n#define HAIR\n";
        case ShaderKind::Sprite:
            return "#define ALPHACLIP\n";
        case ShaderKind::Particle:
            return "";
        case ShaderKind::Line:
            return "#define FOG\n";
        case ShaderKind::Blit:
            return "#define OPAQUE\n";
    }
    return "";
}

// Owns the GL objects and uploads meshes and textures at first use or after a version change.
// BeginFrame prepares the offscreen screen_, BeginView selects and clears a camera's target, the
// draw calls follow, and Present copies screen_ to the window. Each of these, and the destructor,
// needs the GL context to be current. Cache entries go by address, so a mesh or texture must be
// released before its address is used again, or the new object could match a stale version.
class GLBackend final : public RenderBackend {
public:
    bool Init(std::string& error) {
        glGenBuffers(1, &instanceVbo_);
        // The core profile refuses to draw without a vertex array object, even when the vertices
        // come from gl_VertexID alone.
        glGenVertexArrays(1, &emptyVao_);
        if (!Link("", kFullscreenVertex, kSkyFragment, sky_, error)) return false;
        if (!Link("", kFullscreenVertex, kBlitFragment, blit_, error)) return false;
        // Lit is built up front so that a driver that cannot compile the shared sources fails at
        // start. The other kinds wait for their first draw. EnsureProgram logs the details; error
        // gets only the summary.
        if (!EnsureProgram(ShaderKind::Lit)) {
            error = "the lit shader does not compile";
            return false;
        }
        // One white texel stands in for a missing texture: the shader multiplies by it, which
        // leaves the vertex and instance colours unchanged.
        unsigned char white[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        // The default minifying filter expects mip levels. With only level 0 the texture would be
        // incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        description_ = std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
                       " (" + (renderer ? renderer : "?") + ")";
        return true;
    }

    ~GLBackend() override {
        for (auto& [m, g] : meshes_) DeleteMesh(g);
        for (auto& [t, g] : textures_) DeleteTex(g);
        DeleteTex(screen_);
        for (auto& p : programs_)
            if (p.id) glDeleteProgram(p.id);
        for (auto& p : skinnedPrograms_)
            if (p.id) glDeleteProgram(p.id);
        if (sky_.id) glDeleteProgram(sky_.id);
        if (blit_.id) glDeleteProgram(blit_.id);
        glDeleteBuffers(1, &instanceVbo_);
        glDeleteVertexArrays(1, &emptyVao_);
        glDeleteTextures(1, &white_);
    }

    bool IsNull() const override { return false; }
    std::string Describe() const override { return description_; }

    void BeginFrame(int width, int height) override {
        // Frames go to an offscreen target, so ReadPixels can read them and Present can scale
        // them. It is rebuilt only when the size changes.
        EnsureTarget(screen_, width, height, 24);
        glBindFramebuffer(GL_FRAMEBUFFER, screen_.fbo);
        glViewport(0, 0, width, height);
        // glClear obeys the scissor, the depth mask, the colour mask and the stencil mask. State
        // left by the previous frame's draws would keep parts of the target from being cleared, so
        // all are reset first.
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        ResetStencil();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }

    void BeginView(const ViewState& view) override {
        view_ = view;
        // Makes the view uniforms in all programs stale at once; each program gets the new ones at
        // its first draw in this view.
        ++viewSerial_;
        viewProj_ = view.projection * view.view;
        BindTarget(view.target);
        glViewport(view.x, view.y, view.width, view.height);
        // The viewport does not limit glClear, but the scissor does. With it, a view on the left
        // half of a target clears only that half; it is switched off again once the clear is done.
        glScissor(view.x, view.y, view.width, view.height);
        glEnable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        ResetStencil();
        switch (view.clearFlags) {
            case CameraClearFlags::SolidColor:
                glClearColor(view.background.r, view.background.g, view.background.b, view.background.a);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
                break;
            case CameraClearFlags::Skybox:
                // Colour needs no clear because the sky triangle covers the whole view. DrawSky
                // reads viewProj_, so that must be set before this point.
                glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
                DrawSky();
                break;
            case CameraClearFlags::Depth:
                glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
                break;
            // Depth stays too, so this view's objects are tested against what earlier views drew
            // into the target.
            case CameraClearFlags::Nothing:
                break;
        }
        glDisable(GL_SCISSOR_TEST);
    }

    void UploadMesh(const Mesh& mesh) override {
        // Lets a caller pay for the upload ahead of the first draw; a mesh without submeshes has
        // nothing to draw.
        if (mesh.SubMeshCount() > 0) EnsureMesh(mesh);
    }

    // Draws neighbouring submeshes that share a material in as few instanced calls as their
    // indices allow. The range is first cut to the submeshes that exist. With index ranges 0 to
    // 29, 30 to 41 and 60 to 65, the first two merge into one call of 42 indices and the third
    // gets its own.
    void DrawSubMeshes(const Mesh& mesh, int firstSubMesh, int subMeshCount, const Material& material,
                       const MaterialPropertyBlock* block, const InstanceData* instances,
                       int count) override {
        if (count <= 0 || firstSubMesh < 0 || subMeshCount <= 0 || firstSubMesh >= mesh.SubMeshCount())
            return;
        const int end = std::min(firstSubMesh + subMeshCount, mesh.SubMeshCount());
        const auto& subs = mesh.SubMeshes();
        SubMesh range = subs[firstSubMesh];
        for (int s = firstSubMesh + 1; s < end; ++s) {
            // s lies strictly between firstSubMesh and end, so both parts are shorter than the
            // request and the recursion ends. The first part is known to be contiguous and does
            // not split again.
            if (subs[s].indexStart != range.indexStart + range.indexCount) {
                // Not back to back: draw what is contiguous so far, then go on from here.
                DrawSubMeshes(mesh, firstSubMesh, s - firstSubMesh, material, block, instances, count);
                DrawSubMeshes(mesh, s, end - s, material, block, instances, count);
                return;
            }
            range.indexCount += subs[s].indexCount;
        }
        if (range.indexCount == 0) return;
        const Shader* shader = material.GetShader();
        Program* prog = EnsureProgram(shader->Kind());
        if (!prog) return;
        GLMesh& gm = EnsureMesh(mesh);
        glUseProgram(prog->id);
        // View uniforms stay in the program between draws, so they are sent once per program and
        // view. Material uniforms may differ at each draw and are always sent.
        if (prog->viewSerial != viewSerial_) SetViewUniforms(*prog);
        SetMaterialUniforms(*prog, material, block);
        SetRenderState(*shader);
        SetStencilState(material.Stencil());
        glBindVertexArray(gm.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // New storage for each draw means the driver need not wait for an earlier draw that still
        // reads the old data. The vertex arrays refer to the buffer by name, so their pointers
        // stay valid.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(InstanceData) * count), instances,
                     GL_STREAM_DRAW);
        // indexStart counts indices, while GL wants a byte offset into the element buffer. Indices
        // take 4 bytes, so a start of 30 becomes 120.
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(static_cast<uintptr_t>(range.indexStart) * 4),
                                count);
        // Unbinding keeps a later element buffer binding from being recorded in this mesh's vertex
        // array.
        glBindVertexArray(0);
    }

    // Draws one submesh for one instance, because the bone matrices are uniforms and so are shared
    // by the whole draw call. Apart from the bones it follows the same steps as DrawSubMeshes.
    void DrawSkinned(const Mesh& mesh, int subMesh, const Material& material, const MaterialPropertyBlock* block,
                     const InstanceData& instance, const glm::mat4* bones, int boneCount) override {
        if (subMesh < 0 || subMesh >= mesh.SubMeshCount() || boneCount <= 0) return;
        const SubMesh range = mesh.SubMeshes()[subMesh];
        if (range.indexCount == 0) return;
        const Shader* shader = material.GetShader();
        Program* prog = EnsureProgram(shader->Kind(), true);
        if (!prog) return;
        GLMesh& gm = EnsureMesh(mesh);
        glUseProgram(prog->id);
        if (prog->viewSerial != viewSerial_) SetViewUniforms(*prog);
        SetMaterialUniforms(*prog, material, block);
        SetRenderState(*shader);
        SetStencilState(material.Stencil());
        // uBones holds 32 matrices, so bones beyond that are not sent, and the vertex shader
        // clamps bone indices to 31.
        if (prog->loc[uBones] >= 0)
            glUniformMatrix4fv(prog->loc[uBones], std::min(boneCount, 32), GL_FALSE, glm::value_ptr(bones[0]));
        glBindVertexArray(gm.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(InstanceData)), &instance, GL_STREAM_DRAW);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(static_cast<uintptr_t>(range.indexStart) * 4), 1);
        glBindVertexArray(0);
    }

    void Present(int windowWidth, int windowHeight) override {
        // Until the first BeginFrame there is no screen target and so nothing to show.
        if (!screen_.fbo) return;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        ResetStencil();
        glViewport(0, 0, windowWidth, windowHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // Equal sizes are copied texel for texel. Otherwise the image is stretched to fill the
        // window, with smoothing and without keeping its aspect ratio.
        const bool same = windowWidth == screen_.width && windowHeight == screen_.height;
        glBlitFramebuffer(0, 0, screen_.width, screen_.height, 0, 0, windowWidth, windowHeight,
                          GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // Reads the screen when source is null. Rows come bottom row first, as glReadPixels delivers
    // them, and out is resized to width * height.
    bool ReadPixels(const RenderTexture* source, int& width, int& height,
                    std::vector<Color32>& out) override {
        GLTex* t = &screen_;
        if (source) {
            auto it = textures_.find(source);
            if (it == textures_.end() || !it->second.fbo) {
                // Never drawn into: make it so it reads back as cleared.
                t = &EnsureRenderTexture(*source);
            } else {
                t = &it->second;
            }
        }
        if (!t->fbo) return false;
        // t->fbo holds the single-sample texture, so pending multisampled drawing must be copied
        // into it before the read.
        Resolve(*t);
        width = t->width;
        height = t->height;
        out.resize(static_cast<size_t>(width) * height);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, t->fbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        return glGetError() == GL_NO_ERROR;
    }

    // Draws src, or plain white when it is null, over the whole of dst, or of screen_ when dst is
    // null.
    void Blit(const Texture* src, RenderTexture* dst, const Material* material) override {
        BindTarget(dst);
        // BindTarget has just made or refreshed the entry for dst, so its size is current here.
        const GLTex& target = dst ? textures_[dst] : screen_;
        glViewport(0, 0, target.width, target.height);
        ResetStencil();
        // With depth test, culling, blending and depth writes off, the copy touches colour alone.
        // The material path keeps this state as well, so the shader's own blend mode plays no part
        // in a blit.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, src ? TextureId(*src) : white_);
        if (!material) {
            glUseProgram(blit_.id);
            glBindVertexArray(emptyVao_);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            glBindVertexArray(0);
            return;
        }
        // Through a material: its shader over a screen-filling quad, src as _MainTex.
        Program* prog = EnsureProgram(material->GetShader()->Kind());
        if (!prog) return;
        static std::shared_ptr<Mesh> quad = Mesh::CreatePrimitive(PrimitiveType::Quad);
        GLMesh& gm = EnsureMesh(*quad);
        glUseProgram(prog->id);
        ViewState saved = view_;
        // A temporary view replaces the camera: an identity matrix, a black directional light and
        // white ambient light. The lit formula then adds nothing from the directional light and
        // takes col * 1 from the ambient one.
        view_ = ViewState{};
        view_.lightColor = glm::vec3(0);
        view_.ambient = Color::White();
        viewProj_ = glm::mat4(1);
        ++viewSerial_;
        SetViewUniforms(*prog);
        SetMaterialUniforms(*prog, *material, nullptr);
        // SetMaterialUniforms has just bound the material's own main texture to unit 0. src has to
        // replace it, so this must come after that call.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, src ? TextureId(*src) : white_);
        // Scaling by 2 turns a quad from -0.5 to 0.5 into one from -1 to 1, which is the whole
        // clip range under the identity matrix.
        InstanceData inst{glm::scale(glm::mat4(1), glm::vec3(2, 2, 1)),
                          material->GetVector(ShaderIds::Color)};
        glBindVertexArray(gm.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        glBufferData(GL_ARRAY_BUFFER, sizeof inst, &inst, GL_STREAM_DRAW);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(quad->Indices().size()), GL_UNSIGNED_INT,
                                nullptr, 1);
        glBindVertexArray(0);
        view_ = saved;
        viewProj_ = view_.projection * view_.view;
        // This program now carries the temporary view's uniforms and serial. One more step makes
        // its next draw send the restored camera again.
        ++viewSerial_;
    }

    // A mesh that was never uploaded has no entry, and the call does nothing.
    void ReleaseMesh(const Mesh* mesh) override {
        auto it = meshes_.find(mesh);
        if (it == meshes_.end()) return;
        DeleteMesh(it->second);
        meshes_.erase(it);
    }

    // Covers render textures too, as they share the map with plain textures; their framebuffers go
    // with the entry.
    void ReleaseTexture(const Texture* texture) override {
        auto it = textures_.find(texture);
        if (it == textures_.end()) return;
        DeleteTex(it->second);
        textures_.erase(it);
    }

private:
    static void DeleteMesh(GLMesh& g) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ebo);
    }
    static void DeleteTex(GLTex& g) {
        if (g.tex) glDeleteTextures(1, &g.tex);
        if (g.fbo) glDeleteFramebuffers(1, &g.fbo);
        if (g.depth) glDeleteRenderbuffers(1, &g.depth);
        if (g.msFbo) glDeleteFramebuffers(1, &g.msFbo);
        if (g.msColor) glDeleteRenderbuffers(1, &g.msColor);
        if (g.msDepth) glDeleteRenderbuffers(1, &g.msDepth);
        // Back to all zeros, so EnsureTarget can rebuild in the same entry and a second delete
        // does nothing.
        g = {};
    }

    // Builds a variant at its first use and then answers from the cache. Null means the build
    // failed, and callers skip the draw. The kind's value is the array index.
    Program* EnsureProgram(ShaderKind kind, bool skinned = false) {
        auto i = static_cast<size_t>(kind);
        auto& programs = skinned ? skinnedPrograms_ : programs_;
        auto& failed = skinned ? skinnedFailed_ : failed_;
        if (programs[i].id) return &programs[i];
        if (failed[i]) return nullptr;
        std::string error;
        const std::string defines = (skinned ? "#define SKINNED\n" : "") + DefinesFor(kind);
        if (!Link(defines, kVertexSource, kFragmentSource, programs[i], error)) {
            // Remembered so that a broken shader is logged once and not compiled again at each
            // draw.
            failed[i] = true;
            GT_LOG_ERROR("render: shader " << Shader::Get(kind)->Name() << (skinned ? " (skinned)" : "")
                                           << " failed to build: " << error);
            return nullptr;
        }
        return &programs[i];
    }

    // Makes t fit the given size and sample count; a rebuild loses its contents. It changes the
    // bound framebuffer, so a target meant for drawing must be bound afterwards, as BeginFrame and
    // BindTarget do.
    void EnsureTarget(GLTex& t, int width, int height, int depthBits, int samples = 1) {
        if (t.fbo && t.width == width && t.height == height && t.samples == samples) return;
        DeleteTex(t);
        t.width = width;
        t.height = height;
        t.samples = samples;
        glGenTextures(1, &t.tex);
        glBindTexture(GL_TEXTURE_2D, t.tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Clamping keeps linear filtering at an edge from mixing in texels from the opposite side.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.tex, 0);
        // depthBits only decides whether there is a buffer: 16 and 24 both get 24 bits of depth
        // and 8 of stencil.
        if (depthBits > 0) {
            glGenRenderbuffers(1, &t.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
            // With stencil bits, for the UI's stencil masks.
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            GT_LOG_ERROR("render: a " << width << "x" << height << " render target is incomplete");
        // The storage was allocated without data and its contents are undefined, hence the clear
        // to transparent black.
        glClearColor(0, 0, 0, 0);
        glStencilMask(0xFF);
        glClear(GL_COLOR_BUFFER_BIT | (depthBits > 0 ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0));
        if (samples > 1) EnsureMultisample(t, depthBits);
    }

    // Adds a multisampled drawing buffer beside the texture. Failure is not fatal: msFbo stays 0,
    // and BindTarget then draws straight into the texture's framebuffer.
    void EnsureMultisample(GLTex& t, int depthBits) {
        GLint maxSamples = 1;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        // With 8 samples asked for and 4 supported, n is 4. If the result is 1, the plain
        // framebuffer already does the job.
        const GLsizei n = std::clamp(t.samples, 1, std::max(1, static_cast<int>(maxSamples)));
        if (n <= 1) return;
        glGenFramebuffers(1, &t.msFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.msFbo);
        glGenRenderbuffers(1, &t.msColor);
        glBindRenderbuffer(GL_RENDERBUFFER, t.msColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_RGBA8, t.width, t.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.msColor);
        if (depthBits > 0) {
            glGenRenderbuffers(1, &t.msDepth);
            glBindRenderbuffer(GL_RENDERBUFFER, t.msDepth);
            // Depth must use the same sample count n as colour, or the framebuffer is incomplete.
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_DEPTH24_STENCIL8, t.width, t.height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.msDepth);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            GT_LOG_ERROR("render: a " << n << "-sample " << t.width << "x" << t.height
                                      << " target is incomplete; drawing without anti-aliasing");
            glDeleteFramebuffers(1, &t.msFbo);
            glDeleteRenderbuffers(1, &t.msColor);
            if (t.msDepth) glDeleteRenderbuffers(1, &t.msDepth);
            t.msFbo = t.msColor = t.msDepth = 0;
            return;
        }
        glClearColor(0, 0, 0, 0);
        glStencilMask(0xFF);
        glClear(GL_COLOR_BUFFER_BIT | (depthBits > 0 ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0));
    }

    // Copies what was drawn into a multisampled target to its texture, once per batch of draws.
    void Resolve(GLTex& t) {
        if (!t.msFbo || !t.unresolved) return;
        // A resolve can come in the middle of a view, when a material samples another target. The
        // framebuffer being drawn into is noted here and bound again below.
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, t.msFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.fbo);
        // The scissor clips blits too, and would leave part of the texture with its old contents.
        glDisable(GL_SCISSOR_TEST);
        // Source and destination have the same size because GL does not scale while it resolves
        // samples.
        glBlitFramebuffer(0, 0, t.width, t.height, 0, 0, t.width, t.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        t.unresolved = false;
    }

    GLTex& EnsureRenderTexture(const RenderTexture& rt) {
        // References into an unordered_map survive the insertion of other entries, so callers may
        // hold this one until the entry is released.
        GLTex& t = textures_[&rt];
        if (t.version != rt.Version() || !t.fbo) {
            EnsureTarget(t, rt.Width(), rt.Height(), rt.DepthBits(), rt.antiAliasing);
            // Stored after EnsureTarget, because a rebuild there resets the whole entry, version
            // included.
            t.version = rt.Version();
        }
        return t;
    }

    void BindTarget(const RenderTexture* target) {
        if (target) {
            GLTex& t = EnsureRenderTexture(*target);
            // Marked at binding time, as drawing is expected to follow; the next sampling or read
            // then resolves it. Without a multisampled buffer there is nothing to resolve.
            t.unresolved = t.msFbo != 0;
            glBindFramebuffer(GL_FRAMEBUFFER, t.msFbo ? t.msFbo : t.fbo);
        } else
            glBindFramebuffer(GL_FRAMEBUFFER, screen_.fbo);
    }

    // Returns a texture name ready for sampling. A render texture is resolved first, a Texture2D
    // is uploaded if its version changed, and an empty or other texture yields white_. Uploading
    // binds to the active texture unit, so callers select their unit beforehand and bind the
    // result themselves.
    GLuint TextureId(const Texture& tex) {
        if (auto* rt = dynamic_cast<const RenderTexture*>(&tex)) {
            GLTex& t = EnsureRenderTexture(*rt);
            Resolve(t);
            return t.tex;
        }
        auto* t2 = dynamic_cast<const Texture2D*>(&tex);
        if (!t2 || t2->Width() == 0 || t2->Height() == 0) return white_;
        GLTex& g = textures_[&tex];
        if (!g.tex) glGenTextures(1, &g.tex);
        glBindTexture(GL_TEXTURE_2D, g.tex);
        if (g.version != tex.Version()) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t2->Width(), t2->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         t2->GetPixels32().data());
            if (tex.filterMode == FilterMode::Trilinear) glGenerateMipmap(GL_TEXTURE_2D);
            g.width = t2->Width();
            g.height = t2->Height();
            g.version = tex.Version();
        }
        // Set at each use, outside the version check, so a changed wrapMode works without a new
        // upload. Magnifying never uses mip levels, so trilinear filtering falls back to linear
        // there.
        const GLint mag = tex.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        const GLint min = tex.filterMode == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : mag;
        const GLint wrap = tex.wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        return g.tex;
    }

    // Sets up the attribute layout once per mesh and sends the vertices and indices again when the
    // version changes. A cached mesh returns without touching any binding, while an upload ends
    // with no vertex array bound, so callers always bind the vao themselves.
    GLMesh& EnsureMesh(const Mesh& mesh) {
        GLMesh& g = meshes_[&mesh];
        if (g.vao && g.version == mesh.Version()) return g;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ebo);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            // The offsets below count floats within a vertex: position at 0, normal at 3, UV at 6,
            // colour at 8 and bone at 12, which makes 13.
            const GLsizei stride = kVertexFloats * sizeof(float);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(3 * sizeof(float)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(6 * sizeof(float)));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(8 * sizeof(float)));
            // Enabled for all meshes, so one vertex array serves both variants; the unskinned
            // program has no input at location 9 and ignores it.
            glEnableVertexAttribArray(9);
            glVertexAttribPointer(9, 1, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(12 * sizeof(float)));
            // glVertexAttribPointer records the buffer bound at that moment, so attributes 4 to 8
            // will read from instanceVbo_. The draw calls can then refill that buffer without
            // touching the vertex array.
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
            // The matrix goes in as four vec4 columns at byte offsets 0, 16, 32 and 48, so it must
            // stay the first member of InstanceData. A divisor of 1 advances once per instance
            // rather than per vertex.
            for (int c = 0; c < 4; ++c) {
                glEnableVertexAttribArray(4 + c);
                glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                      reinterpret_cast<void*>(sizeof(glm::vec4) * c));
                glVertexAttribDivisor(4 + c, 1);
            }
            glEnableVertexAttribArray(8);
            glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                  reinterpret_cast<void*>(offsetof(InstanceData, color)));
            glVertexAttribDivisor(8, 1);
            // The element buffer binding belongs to the vertex array, so it has to be made while
            // g.vao is bound.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        }
        const auto& v = mesh.Vertices();
        std::vector<float> data(v.size() * kVertexFloats);
        const auto& boneIdx = mesh.BoneIndices();
        for (size_t i = 0; i < v.size(); ++i) {
            float* d = &data[i * kVertexFloats];
            // Attribute arrays may be shorter than the positions. Vertices past their end get an
            // upward normal, a zero UV, white, and bone 0.
            glm::vec3 n = i < mesh.Normals().size() ? mesh.Normals()[i] : glm::vec3(0, 1, 0);
            glm::vec2 uv = i < mesh.UVs().size() ? mesh.UVs()[i] : glm::vec2(0);
            glm::vec4 c = i < mesh.Colors().size() ? mesh.Colors()[i] : glm::vec4(1);
            const float bone = i < boneIdx.size() ? static_cast<float>(boneIdx[i]) : 0.0f;
            // The order must match the attribute offsets set above.
            const float vals[kVertexFloats] = {v[i].x, v[i].y, v[i].z, n.x, n.y, n.z, uv.x,
                                               uv.y,   c.x,    c.y,    c.z, c.w, bone};
            std::memcpy(d, vals, sizeof vals);
        }
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                     GL_STATIC_DRAW);
        // Indices past the vertices would read outside the buffer: drop those triangles.
        std::vector<uint32_t> idx = mesh.Indices();
        // A dropped triangle becomes three equal indices, which has no area and draws nothing.
        // Removing it instead would shift the submesh ranges. With 4 vertices, triangle (1, 2, 4)
        // becomes (0, 0, 0).
        for (size_t i = 0; i + 2 < idx.size(); i += 3)
            if (idx[i] >= v.size() || idx[i + 1] >= v.size() || idx[i + 2] >= v.size())
                idx[i] = idx[i + 1] = idx[i + 2] = 0;
        if (v.empty()) std::fill(idx.begin(), idx.end(), 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
                     idx.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        g.version = mesh.Version();
        return g;
    }

    // p must be the current program, as glUniform calls act on that one. Stamping the serial lets
    // later draws in the same view skip this work.
    void SetViewUniforms(Program& p) {
        p.viewSerial = viewSerial_;
        auto vec3 = [&](Uniform u, const glm::vec3& v) {
            if (p.loc[u] >= 0) glUniform3f(p.loc[u], v.x, v.y, v.z);
        };
        auto col3 = [&](Uniform u, const Color& c) { vec3(u, {c.r, c.g, c.b}); };
        if (p.loc[uViewProj] >= 0)
            glUniformMatrix4fv(p.loc[uViewProj], 1, GL_FALSE, glm::value_ptr(viewProj_));
        vec3(uCamPos, view_.cameraPosition);
        vec3(uLightDir, view_.lightDirection);
        vec3(uLightColor, view_.lightColor);
        col3(uAmbient, view_.ambient);
        col3(uFogColor, view_.fogColor);
        // Fog start, fog end and an on/off flag share one vec3; the shader tests the flag against
        // 0.5.
        vec3(uFogParams, {view_.fogStart, view_.fogEnd, view_.fog ? 1.0f : 0.0f});
        // The shader arrays hold four lights, so only the first four in the list take effect.
        const int n = static_cast<int>(std::min<size_t>(view_.pointLights.size(), 4));
        if (p.loc[uPointCount] >= 0) glUniform1i(p.loc[uPointCount], n);
        if (n > 0) {
            glm::vec4 pos[4];
            glm::vec3 col[4];
            for (int i = 0; i < n; ++i) {
                // The range travels in w, where the shader reads it for the falloff.
                pos[i] = glm::vec4(view_.pointLights[i].position, view_.pointLights[i].range);
                col[i] = view_.pointLights[i].color;
            }
            if (p.loc[uPointPos] >= 0) glUniform4fv(p.loc[uPointPos], n, glm::value_ptr(pos[0]));
            if (p.loc[uPointColor] >= 0) glUniform3fv(p.loc[uPointColor], n, glm::value_ptr(col[0]));
        }
    }

    // Values come from the block where it has them and from the material otherwise, one property
    // at a time. A block can thus change just the hue and keep the rest of the material. p must be
    // the current program.
    void SetMaterialUniforms(Program& p, const Material& m, const MaterialPropertyBlock* block) {
        auto vec = [&](int id) {
            glm::vec4 v;
            if (block && block->Properties().GetVector(id, v)) return v;
            return m.GetVector(id);
        };
        auto tex = [&](int id) {
            std::shared_ptr<Texture> t = block ? block->GetTexture(id) : nullptr;
            return t ? t : m.GetTexture(id);
        };
        auto set4 = [&](Uniform u, int id) {
            // Many variants lack these uniforms; testing the location first saves the property
            // lookup.
            if (p.loc[u] >= 0) {
                glm::vec4 v = vec(id);
                glUniform4f(p.loc[u], v.x, v.y, v.z, v.w);
            }
        };
        auto set1 = [&](Uniform u, int id) {
            if (p.loc[u] >= 0) glUniform1f(p.loc[u], vec(id).x);
        };
        set4(uMainTexST, ShaderIds::MainTexST);
        set4(uDecalP, ShaderIds::DecalPColor);
        set4(uDecalS, ShaderIds::DecalSColor);
        set1(uHue, ShaderIds::HueShift);
        set1(uSat, ShaderIds::Saturation);
        set1(uBright, ShaderIds::Brightness);
        set1(uMetallic, ShaderIds::Metallic);
        set1(uGloss, ShaderIds::Glossiness);
        if (p.loc[uEmission] >= 0) {
            glm::vec4 e = vec(ShaderIds::EmissionColor);
            glUniform3f(p.loc[uEmission], e.x, e.y, e.z);
        }
        auto main = tex(ShaderIds::MainTex);
        // Selected before TextureId runs, since an upload there binds to whichever unit is active.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, main ? TextureId(*main) : white_);
        if (p.loc[uDecalTex] >= 0) {
            auto decal = tex(ShaderIds::DecalTex);
            glActiveTexture(GL_TEXTURE1);
            // Without a mask no decal shows.
            glBindTexture(GL_TEXTURE_2D, decal ? TextureId(*decal) : BlackTexture());
            // Back to unit 0, so that later uploads do not replace the decal mask on unit 1.
            glActiveTexture(GL_TEXTURE0);
        }
    }

    // Made at first need. Its red and green are 0, so both decal mixes in the shader return the
    // base colour unchanged.
    GLuint BlackTexture() {
        if (!black_) {
            unsigned char px[4] = {0, 0, 0, 0};
            glGenTextures(1, &black_);
            glBindTexture(GL_TEXTURE_2D, black_);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        return black_;
    }

    // Clears and blits write every channel, untested.
    static void ResetStencil() {
        // A material may have masked out colour channels, and glClear obeys that mask: after a
        // draw with colorMask 0, a clear would leave the colours as they were.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisable(GL_STENCIL_TEST);
        glStencilMask(0xFF);
    }

    // comp indexes kFuncs, and 0 or a value out of range turns the test off. With comp 3 the
    // function is GL_EQUAL, so a pixel is drawn only where the stored value equals ref.
    static void SetStencilState(const StencilState& st) {
        static const GLenum kFuncs[] = {GL_ALWAYS, GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                        GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
        // Keep, zero, replace, increment and decrement (saturating), as materials number them.
        static const GLenum kOps[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR};
        const int m = st.colorMask;
        // Bit 8 is red, 4 green, 2 blue and 1 alpha, so 15 writes all channels and 14 all but
        // alpha. This comes before the early return because it applies without a stencil test too.
        glColorMask((m & 8) != 0, (m & 4) != 0, (m & 2) != 0, (m & 1) != 0);
        if (st.comp <= 0 || st.comp > 8) {
            glDisable(GL_STENCIL_TEST);
            return;
        }
        glEnable(GL_STENCIL_TEST);
        glStencilMask(0xFF);
        glStencilFunc(kFuncs[st.comp], st.ref, 0xFF);
        // The operation applies only where both the stencil and the depth test pass; otherwise the
        // stored value stays. An op outside 0 to 4 acts as keep.
        glStencilOp(GL_KEEP, GL_KEEP, kOps[st.op >= 0 && st.op <= 4 ? st.op : 0]);
    }

    void SetRenderState(const Shader& s) {
        glEnable(GL_DEPTH_TEST);
        // Less-or-equal lets a surface drawn again at exactly the same depth show over the first
        // one.
        glDepthFunc(GL_LEQUAL);
        // A negative scale reverses the winding, so culling would make a mirrored sprite vanish;
        // these kinds are drawn from both sides.
        const bool twoSided = s.Kind() == ShaderKind::Sprite || s.Kind() == ShaderKind::Particle ||
                              s.Kind() == ShaderKind::Line || s.Kind() == ShaderKind::Blit;
        if (twoSided) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            // Our triangles wind clockwise seen from the front, as Unity's do.
            glFrontFace(GL_CW);
        }
        switch (s.Blend()) {
            case BlendMode::Opaque:
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
                break;
            case BlendMode::Alpha:
                glEnable(GL_BLEND);
                // Alpha uses a source factor of one so that coverage adds up: 0.5 over 0.5 gives
                // 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                // Blended surfaces are still hidden by nearer opaque ones, but do not themselves
                // hide what is drawn behind them later.
                glDepthMask(GL_FALSE);
                break;
            case BlendMode::Additive:
                glEnable(GL_BLEND);
                // Adds the colour scaled by its alpha and leaves the target's alpha as it was.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                glDepthMask(GL_FALSE);
                break;
        }
    }

    // Runs inside BeginView, after viewProj_ is set and while the scissor still limits drawing to
    // the view. It neither tests nor writes depth, so whatever is drawn later lands in front of
    // the sky.
    void DrawSky() {
        glUseProgram(sky_.id);
        glm::mat4 inv = glm::inverse(viewProj_);
        glUniformMatrix4fv(sky_.loc[uInvViewProj], 1, GL_FALSE, glm::value_ptr(inv));
        glUniform3f(sky_.loc[uCamPos], view_.cameraPosition.x, view_.cameraPosition.y,
                    view_.cameraPosition.z);
        glUniform3f(sky_.loc[uSkyTop], view_.skyTop.r, view_.skyTop.g, view_.skyTop.b);
        glUniform3f(sky_.loc[uSkyHorizon], view_.skyHorizon.r, view_.skyHorizon.g, view_.skyHorizon.b);
        glUniform3f(sky_.loc[uSkyBottom], view_.skyBottom.r, view_.skyBottom.g, view_.skyBottom.b);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        // Depth clears obey this mask, so it must not stay off.
        glDepthMask(GL_TRUE);
    }

    std::string description_;
    // One slot for each of the nine shader kinds, indexed by the kind's value. A new kind means
    // enlarging this and the three arrays below.
    std::array<Program, 9> programs_{};
    std::array<bool, 9> failed_{};
    std::array<Program, 9> skinnedPrograms_{};
    std::array<bool, 9> skinnedFailed_{};
    Program sky_{}, blit_{};
    // The vertex arrays of all meshes point at instanceVbo_, so it must exist before the first
    // EnsureMesh and keep its name as long as they live.
    GLuint instanceVbo_ = 0, emptyVao_ = 0, white_ = 0, black_ = 0;
    // The pointers serve only as keys and are not followed, so an entry may outlive its mesh until
    // ReleaseMesh is called.
    std::unordered_map<const Mesh*, GLMesh> meshes_;
    std::unordered_map<const Texture*, GLTex> textures_;
    GLTex screen_;
    ViewState view_;
    glm::mat4 viewProj_{1};
    uint64_t viewSerial_ = 1;
};

}  // namespace

// Returns null with the reason in error when the context is missing or too old, or a startup
// shader fails to build. On success the caller owns the backend and must destroy it while the
// context is still current.
std::unique_ptr<RenderBackend> CreateGLBackend(std::string& error) {
    int version = 0;
    // epoxy answers 0 (or aborts on some builds) without a current context; ask it only once
    // a context exists, which the caller guarantees.
    version = epoxy_gl_version();
    // epoxy reports ten times the major version plus the minor one, so 3.3 is 33, and 21 is
    // printed as 2.1.
    if (version < 33) {
        error = version == 0 ? "no current OpenGL context"
                             : "OpenGL " + std::to_string(version / 10) + "." + std::to_string(version % 10) +
                                   " is too old (3.3 core needed)";
        return nullptr;
    }
    auto b = std::make_unique<GLBackend>();
    if (!b->Init(error)) return nullptr;
    return b;
}

}  // namespace engine
