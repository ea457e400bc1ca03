/*
 * Draws a finished FrameData with OpenGL into whichever framebuffer is bound when Submit is
 * called. Submit draws the cameras below the UI, then the UI, then the cameras above it; for each
 * camera, DrawCamera uploads the mesh instances once, and DrawBatch finds its share of them by
 * offset. Meshes, face textures and the shadow map are created on first use and kept in caches
 * until they are outdated or the renderer is destroyed. The passes share OpenGL state such as the
 * depth mask, blending and texture units, so the order of the calls and the state each one leaves
 * behind matter. The constructor, the drawing and the destructor all need the same OpenGL context
 * to be current.
 */
#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <string>

#include "engine/mesh/PrimitiveMesh.h"
#include "engine/particles/TextureLibrary.h"

namespace engine {

namespace {

// Locations 0 and 1 advance per vertex and 2 to 9 per instance, so they must match what Upload
// enables and DrawBatch points. The outline offset is worked out in pixels and turned back into
// clip space: the screen spans 2 units, so 4 pixels on a width of 1080 are 2 * 4 / 1080 = 0.0074.
// Multiplying by clip.w cancels the later perspective divide, so the outline keeps its width at
// any distance. The test on d avoids normalising a zero vector at the centre.
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 i_model0;
layout(location = 3) in vec4 i_model1;
layout(location = 4) in vec4 i_model2;
layout(location = 5) in vec4 i_model3;
layout(location = 6) in vec3 i_normal0;
layout(location = 7) in vec3 i_normal1;
layout(location = 8) in vec3 i_normal2;
layout(location = 9) in vec4 i_color;
uniform mat4 u_viewProjection;
uniform vec2 u_viewport;
uniform float u_outline;
out vec3 v_normal;
out vec3 v_world;
out vec4 v_color;
void main() {
  mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
  vec4 world = model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = mat3(i_normal0, i_normal1, i_normal2) * a_normal;
  v_color = i_color;
  vec4 clip = u_viewProjection * world;
  if (u_outline > 0.0) {
    // Push the silhouette outwards from the solid's centre by u_outline pixels on the screen.
    vec4 centre = u_viewProjection * model * vec4(0.0, 0.0, 0.0, 1.0);
    vec2 d = (clip.xy / clip.w - centre.xy / centre.w) * u_viewport;
    if (dot(d, d) > 1e-8) clip.xy += normalize(d) / u_viewport * 2.0 * u_outline * clip.w;
  }
  gl_Position = clip;
}
)";

// Lit compares the point's depth with the shadow map, and points outside the map count as lit. The
// bias grows from 1.5 texels where the surface faces the light to 4 at a grazing angle, where one
// texel covers a greater range of depth. Soft shadows average nine comparisons: with three of them
// lit and a strength of 0.9, the result is 1 - 0.9 * (1 - 3/9) = 0.4. Shading uses the normal
// turned to the viewer, but Lit gets the unturned one. With u_flat set, the plain colour is
// returned before any lighting.
const char* kMeshFragment = R"(#version 330 core
in vec3 v_normal;
in vec3 v_world;
in vec4 v_color;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform vec3 u_cameraPosition;
uniform vec3 u_cameraForward;
uniform int u_orthographic;
uniform int u_flat;
uniform int u_shadows;  // 0 none, 1 hard, 2 soft
uniform float u_shadowStrength;
uniform mat4 u_shadowViewProjection;
uniform sampler2DShadow u_shadowMap;
uniform float u_shadowTexel;
out vec4 o_color;
// How much of the light reaches this point: 1 lit, 0 in full shadow.
float Lit(vec3 n, vec3 l) {
  if (u_shadows == 0) return 1.0;
  vec4 p = u_shadowViewProjection * vec4(v_world, 1.0);
  vec3 s = p.xyz / p.w * 0.5 + 0.5;
  if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
  float bias = u_shadowTexel * (1.5 + 2.5 * (1.0 - max(dot(n, l), 0.0)));
  float z = s.z - bias;
  float seen;
  if (u_shadows == 2) {
    seen = 0.0;
    for (int y = -1; y <= 1; ++y)
      for (int x = -1; x <= 1; ++x) seen += texture(u_shadowMap, vec3(s.xy + vec2(x, y) * u_shadowTexel, z));
    seen /= 9.0;
  } else {
    seen = texture(u_shadowMap, vec3(s.xy, z));
  }
  return 1.0 - u_shadowStrength * (1.0 - seen);
}
void main() {
  if (u_flat != 0) { o_color = v_color; return; }
  vec3 n = normalize(v_normal);
  vec3 l = normalize(u_lightDirection);
  vec3 v = u_orthographic != 0 ? -normalize(u_cameraForward) : normalize(u_cameraPosition - v_world);
  // The inside of an open mesh faces the viewer too.
  if (dot(n, v) < 0.0) n = -n;
  float lit = Lit(normalize(v_normal), l);
  float diffuse = max(dot(n, l), 0.0) * lit;
  vec3 ambient = mix(vec3(0.34, 0.33, 0.40), vec3(0.56, 0.57, 0.62), 0.5 + 0.5 * n.y);
  vec3 h = normalize(l + v);
  float specular = pow(max(dot(n, h), 0.0), 40.0) * 0.28 * lit;
  float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.12;
  vec3 color = v_color.rgb * (ambient + u_lightColor * 0.62 * diffuse) + vec3(specular + rim);
  o_color = vec4(color, v_color.a);
}
)";

// The shadow map: depth only, seen from the light.
const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 i_model0;
layout(location = 3) in vec4 i_model1;
layout(location = 4) in vec4 i_model2;
layout(location = 5) in vec4 i_model3;
uniform mat4 u_viewProjection;
void main() {
  gl_Position = u_viewProjection * mat4(i_model0, i_model1, i_model2, i_model3) * vec4(a_position, 1.0);
}
)";

// Empty on purpose: the depth is written without any help from the shader, and the shadow
// framebuffer has no colour to write.
const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// Spreads the quad along the camera's right and up axes, so a particle faces the camera however it
// turns. The corners lie at plus and minus 0.5, so the size is the full width: size 2 puts the
// edges 1 unit from the centre.
const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 i_positionSize;
layout(location = 2) in vec4 i_color;
uniform mat4 u_viewProjection;
uniform vec3 u_right;
uniform vec3 u_up;
out vec2 v_corner;
out vec4 v_color;
void main() {
  vec3 world = i_positionSize.xyz + (u_right * a_corner.x + u_up * a_corner.y) * i_positionSize.w;
  v_corner = a_corner;
  v_color = i_color;
  gl_Position = u_viewProjection * vec4(world, 1.0);
}
)";

// Makes a soft disc out of the square. r is 1 at the middle of an edge and about 1.41 at a corner;
// the alpha is full up to 0.55 and gone at 1, so the corners are dropped.
const char* kParticleFragment = R"(#version 330 core
in vec2 v_corner;
in vec4 v_color;
out vec4 o_color;
void main() {
  float r = length(v_corner) * 2.0;
  float a = v_color.a * (1.0 - smoothstep(0.55, 1.0, r));
  if (a <= 0.002) discard;
  o_color = vec4(v_color.rgb, a);
}
)";

// Maps pixels with the origin at the bottom left to clip space: x 540 on a width of 1080 becomes
// 0, the middle. The params are passed flat because they hold a mode and a code, which must reach
// the fragment shader without interpolation.
const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_local;
layout(location = 2) in vec2 a_size;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in vec4 a_color;
layout(location = 5) in vec4 a_params;
layout(location = 6) in vec2 a_faceUv;
uniform vec2 u_viewport;
out vec2 v_faceUv;
out vec2 v_local;
out vec2 v_size;
out vec2 v_uv;
out vec4 v_color;
flat out vec4 v_params;
void main() {
  v_local = a_local;
  v_size = a_size;
  v_uv = a_uv;
  v_color = a_color;
  v_params = a_params;
  v_faceUv = a_faceUv;
  gl_Position = vec4(a_position / u_viewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kUiFragment = R"(#version 330 core
in vec2 v_local;
in vec2 v_size;
in vec2 v_uv;
in vec4 v_color;
flat in vec4 v_params;
in vec2 v_faceUv;
uniform sampler2D u_atlas;
uniform sampler2D u_face;
out vec4 o_color;
const float PI = 3.14159265;
// Whether the point lies in the filled part (fill amount a, fill code = method * 16 + origin * 2 +
// clockwise; methods: 0 horizontal, 1 vertical, 2 radial 90, 3 radial 180, 4 radial 360).
bool Filled(vec2 p, vec2 size, float a, int code) {
  if (code < 0 || a >= 1.0) return true;
  if (a <= 0.0) return false;
  int method = code / 16;
  int origin = (code / 2) % 8;
  bool clockwise = (code % 2) == 1;
  vec2 uv = p / max(size, vec2(1e-4));
  if (method == 0) return origin == 0 ? uv.x <= a : uv.x >= 1.0 - a;
  if (method == 1) return origin == 0 ? uv.y <= a : uv.y >= 1.0 - a;
  vec2 centre;
  float start;  // the angle the fill starts from
  float span;
  if (method == 2) {
    vec2 corners[4] = vec2[](vec2(0, 0), vec2(0, 1), vec2(1, 1), vec2(1, 0));
    centre = corners[origin % 4];
    float starts[4] = float[](0.5 * PI, 0.0, -0.5 * PI, PI);
    start = starts[origin % 4];
    span = 0.5 * PI;
  } else if (method == 3) {
    vec2 edges[4] = vec2[](vec2(0.5, 0), vec2(0, 0.5), vec2(0.5, 1), vec2(1, 0.5));
    centre = edges[origin % 4];
    float starts[4] = float[](PI, 0.5 * PI, 0.0, -0.5 * PI);
    start = starts[origin % 4];
    span = PI;
  } else {
    centre = vec2(0.5);
    float starts[4] = float[](-0.5 * PI, PI, 0.5 * PI, 0.0);
    start = starts[origin % 4];
    span = 2.0 * PI;
  }
  vec2 d = (uv - centre) * size;
  float angle = atan(d.y, d.x);
  float turned = clockwise ? start - angle : angle - start;
  turned = mod(turned + 4.0 * PI, 2.0 * PI);
  if (method != 4 && turned > span + 1e-3) turned -= 2.0 * PI;
  return turned >= 0.0 && turned <= a * span;
}
void main() {
  float alpha;
  vec3 rgb = v_color.rgb;
  if (v_params.x > 1.5) {
    alpha = texture(u_atlas, v_uv).r;
    rgb *= texture(u_face, v_faceUv).rgb;
  } else if (v_params.x > 0.5) {
    alpha = texture(u_atlas, v_uv).r;
  } else {
    vec2 half_size = v_size * 0.5;
    float r = min(v_params.y, min(half_size.x, half_size.y));
    vec2 q = abs(v_local - half_size) - (half_size - vec2(r));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    alpha = clamp(0.5 - d, 0.0, 1.0);
    if (!Filled(v_local, v_size, v_params.z, int(v_params.w))) alpha = 0.0;
  }
  alpha *= v_color.a;
  if (alpha <= 0.002) discard;
  o_color = vec4(rgb, alpha);
}
)";

// Returns a shader the caller has to delete. On failure the log is read before the shader is
// deleted, since it goes with it, and is thrown as part of the message, cut to the size of the
// buffer.
unsigned Compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw std::runtime_error(std::string("OpenGL shader does not compile: ") + log);
  }
  return shader;
}

// Both shaders can be deleted straight after linking: while attached they are only marked, and
// OpenGL frees them together with the program. On failure the program is deleted and the linker's
// log is thrown.
unsigned Link(const char* vertex, const char* fragment) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    glDeleteProgram(program);
    throw std::runtime_error(std::string("OpenGL program does not link: ") + log);
  }
  return program;
}

// Gives -1 for a name the linked program does not use, and OpenGL ignores values set at location
// -1. A misspelt name therefore raises no error; the value just never arrives.
GLint Uniform(unsigned program, const char* name) { return glGetUniformLocation(program, name); }

}  // namespace

// Throws if a shader fails to compile or link. The instance buffer is created here because Upload
// binds it for each mesh, and DrawCamera later gives it storage.
GlRenderer::GlRenderer() {
  meshProgram_ = Link(kMeshVertex, kMeshFragment);
  shadowProgram_ = Link(kShadowVertex, kShadowFragment);
  particleProgram_ = Link(kParticleVertex, kParticleFragment);
  uiProgram_ = Link(kUiVertex, kUiFragment);
  glGenBuffers(1, &instanceBuffer_);

  // Two triangles that form a unit square around the origin, shared by the particles as the corner
  // attribute.
  const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
  glGenVertexArrays(1, &particleVao_);
  glBindVertexArray(particleVao_);
  glGenBuffers(1, &particleQuad_);
  glBindBuffer(GL_ARRAY_BUFFER, particleQuad_);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glGenBuffers(1, &particleBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  constexpr GLsizei pstride = sizeof(ParticleInstance);
  glEnableVertexAttribArray(1);
  // Reads four floats from the position on, so the size arrives as the fourth component. This
  // relies on size following position directly in ParticleInstance.
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, pstride,
                        reinterpret_cast<void*>(offsetof(ParticleInstance, position)));
  // A divisor of 1 moves the attribute on once per particle, while the corner at location 0 moves
  // on with each vertex.
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, pstride, reinterpret_cast<void*>(offsetof(ParticleInstance, color)));
  glVertexAttribDivisor(2, 1);

  glGenVertexArrays(1, &uiVao_);
  glBindVertexArray(uiVao_);
  glGenBuffers(1, &uiBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
  constexpr GLsizei ustride = sizeof(UiVertex);
  // glVertexAttribPointer records the buffer bound at that moment in the vertex array. uiBuffer_
  // must therefore be bound already, and DrawUi later only has to refill it. The locations match
  // those of the UI vertex shader.
  auto attrib = [](GLuint index, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, ustride, reinterpret_cast<void*>(offset));
  };
  attrib(0, 2, offsetof(UiVertex, position));
  attrib(1, 2, offsetof(UiVertex, local));
  attrib(2, 2, offsetof(UiVertex, size));
  attrib(3, 2, offsetof(UiVertex, uv));
  attrib(4, 4, offsetof(UiVertex, color));
  attrib(5, 4, offsetof(UiVertex, params));
  attrib(6, 2, offsetof(UiVertex, faceUv));
  glBindVertexArray(0);

  glGenTextures(1, &atlasTexture_);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Reserves storage only; UploadAtlas fills in the rows as glyphs are added. The single red
  // channel holds the coverage, which the UI shader reads as alpha.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::kSize, GlyphAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter expects mipmaps, and without them the texture would be
  // incomplete, so a plain linear filter is set.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
}

// The context must still be current here, as the deletions go to OpenGL. The loops take references
// because the delete calls need the address of each name and Release also resets the entry.
GlRenderer::~GlRenderer() {
  for (auto& [name, face] : faceTextures_) glDeleteTextures(1, &face.texture);
  ReleaseShadowMap();
  glDeleteProgram(shadowProgram_);
  for (auto& [key, mesh] : solids_) Release(mesh);
  for (auto& [key, mesh] : ownMeshes_) Release(mesh);
  glDeleteTextures(1, &atlasTexture_);
  glDeleteBuffers(1, &uiBuffer_);
  glDeleteVertexArrays(1, &uiVao_);
  glDeleteBuffers(1, &particleBuffer_);
  glDeleteBuffers(1, &particleQuad_);
  glDeleteVertexArrays(1, &particleVao_);
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteProgram(uiProgram_);
  glDeleteProgram(particleProgram_);
  glDeleteProgram(meshProgram_);
}

// Interleaves position and normal, six floats per vertex, and returns a vertex array that
// remembers both buffers and the attribute layout. The per-instance attributes are enabled here
// but get their offsets at each draw. The caller owns the result and frees it with Release.
GlRenderer::GpuMesh GlRenderer::Upload(const Mesh& mesh) {
  GpuMesh gpu;
  glGenVertexArrays(1, &gpu.vao);
  glBindVertexArray(gpu.vao);
  std::vector<float> vertices;
  vertices.reserve(mesh.vertices.size() * 6);
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vec3& p = mesh.vertices[i];
    // A mesh with fewer normals than vertices gets an upward normal for the rest, so the arrays
    // are never read past their end.
    const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
    vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
  }
  glGenBuffers(1, &gpu.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glGenBuffers(1, &gpu.ebo);
  // The element buffer binding belongs to the bound vertex array, so this has to happen while
  // gpu.vao is bound; a draw then needs only the vertex array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
  std::vector<std::uint32_t> indices;
  indices.reserve(mesh.indices.size());
  // An index past the last vertex is replaced by 0, so the GPU does not read outside the vertex
  // buffer: with 24 vertices, index 30 becomes 0. The triangle is distorted but the index count
  // stays the same.
  for (std::uint32_t i : mesh.indices) indices.push_back(i < mesh.vertices.size() ? i : 0);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  gpu.indexCount = static_cast<int>(indices.size());
  // The per-instance attributes read the shared instance buffer; DrawBatch points them.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Eight locations: four columns of the model matrix, three of the normal matrix and the colour.
  for (GLuint a = 2; a <= 9; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  // Unbinding keeps a later element buffer binding from changing this vertex array.
  glBindVertexArray(0);
  return gpu;
}

// Resets the entry after deleting, so no old names are left behind; OpenGL ignores the deletion of
// name 0.
void GlRenderer::Release(GpuMesh& mesh) {
  glDeleteBuffers(1, &mesh.ebo);
  glDeleteBuffers(1, &mesh.vbo);
  glDeleteVertexArrays(1, &mesh.vao);
  mesh = GpuMesh{};
}

// Finds or creates the unit mesh for a solid. The key holds the shape and its subdivision but not
// its size, because the instance's matrix does the scaling: boxes 0.2 and 0.69 wide use the same
// buffers. Spheres with different segment counts get separate entries, since their geometry
// differs.
GlRenderer::GpuMesh& GlRenderer::SharedSolid(const PrimitiveSource& solid) {
  const auto key = std::make_tuple(static_cast<int>(solid.type), solid.segments, solid.rings);
  auto it = solids_.find(key);
  if (it != solids_.end()) return it->second;
  Mesh mesh;
  switch (solid.type) {
    case PrimitiveType::Box: mesh = PrimitiveMesh::Box(Vec3(1)); break;
    case PrimitiveType::Sphere: mesh = PrimitiveMesh::Sphere(1, solid.segments, solid.rings); break;
    case PrimitiveType::Cylinder: mesh = PrimitiveMesh::Cylinder(1, 1, solid.segments); break;
    case PrimitiveType::Capsule: mesh = PrimitiveMesh::Capsule(1, 1, solid.segments, solid.rings); break;
    case PrimitiveType::Cone: mesh = PrimitiveMesh::Cone(1, 1, solid.segments); break;
  }
  return solids_.emplace(key, Upload(mesh)).first->second;
}

// Caches by the mesh's address, so a mesh is uploaded once, and content changed in place would not
// be uploaded again. Dropping the expired entries must come before the lookup: a new mesh may be
// given the address of a destroyed one and would otherwise be drawn with the old buffers.
GlRenderer::GpuMesh& GlRenderer::OwnMesh(const std::shared_ptr<const Mesh>& mesh) {
  // Meshes nobody holds any more give their buffers back.
  for (auto it = ownMeshes_.begin(); it != ownMeshes_.end();) {
    if (it->second.source.expired()) {
      Release(it->second);
      // erase returns the next entry, so the iterator moves forward only in the other branch.
      it = ownMeshes_.erase(it);
    } else {
      ++it;
    }
  }
  auto it = ownMeshes_.find(mesh.get());
  if (it != ownMeshes_.end()) return it->second;
  GpuMesh gpu = Upload(*mesh);
  // Keeps a weak reference, enough to notice when the mesh is gone without keeping it alive.
  gpu.source = mesh;
  return ownMeshes_.emplace(mesh.get(), gpu).first->second;
}

// Draws all instances of a batch with the program that is current, so the shadow, solid and
// outline passes can share it. instanceOffset counts instances, not bytes, from the start of the
// data DrawCamera uploaded. The attributes are pointed anew for each draw because OpenGL 3.3 has
// no instanced draw call that takes a first instance.
void GlRenderer::DrawBatch(const MeshBatch& batch, std::size_t instanceOffset) {
  // The lookup may upload a mesh, which changes the bound vertex array and buffer, so the bindings
  // have to come after it.
  GpuMesh& gpu = batch.shared ? SharedSolid(batch.solid) : OwnMesh(batch.mesh);
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  constexpr GLsizei stride = sizeof(MeshInstance);
  const std::size_t base = instanceOffset * sizeof(MeshInstance);
  auto pointer = [&](GLuint index, GLint size, std::size_t offset) {
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offset));
  };
  // A matrix attribute takes four locations, one per column. Column 2 goes to location 4 and
  // starts two Vec4, 32 bytes, into the model.
  for (GLuint k = 0; k < 4; ++k) pointer(2 + k, 4, offsetof(MeshInstance, model) + k * sizeof(Vec4));
  pointer(6, 3, offsetof(MeshInstance, normal0));
  pointer(7, 3, offsetof(MeshInstance, normal1));
  pointer(8, 3, offsetof(MeshInstance, normal2));
  pointer(9, 4, offsetof(MeshInstance, color));
  glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(batch.instances.size()));
  ++stats_.drawCalls;
}

// Can be called with nothing allocated. Setting the resolution to 0 makes the next EnsureShadowMap
// build a new map.
void GlRenderer::ReleaseShadowMap() {
  if (shadowFramebuffer_ != 0) glDeleteFramebuffers(1, &shadowFramebuffer_);
  if (shadowTexture_ != 0) glDeleteTextures(1, &shadowTexture_);
  shadowFramebuffer_ = 0;
  shadowTexture_ = 0;
  shadowResolution_ = 0;
}

// Rebuilds the map only when the resolution changes, so frames with steady settings reuse it.
// Expects a resolution above zero, which DrawCamera checks before it draws shadows.
void GlRenderer::EnsureShadowMap(int resolution) {
  if (resolution == shadowResolution_) return;
  ReleaseShadowMap();
  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  // With the compare mode below, linear filtering lets OpenGL blend the results of neighbouring
  // comparisons instead of the depths themselves.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Needed for the sampler2DShadow in the mesh shader: a lookup returns whether the given depth is
  // less than or equal to the stored one, so 1 means lit.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &shadowFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  // There is no colour attachment, so drawing to and reading from colour are switched off;
  // otherwise the framebuffer would not count as complete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  // Asked while the shadow framebuffer is still bound, as the check applies to the bound one. The
  // target is bound again before a failure is thrown.
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer_);
  if (!complete) {
    ReleaseShadowMap();
    throw std::runtime_error("OpenGL shadow map framebuffer is not complete");
  }
  // Set only after success, so after a failure the resolution stays 0 and the next call tries
  // again.
  shadowResolution_ = resolution;
}

// Fills the depth map with the camera's opaque batches seen from the light. It reads the instances
// DrawCamera has already uploaded, so it must run after that upload. It leaves the viewport at the
// size of the map, and the caller has to set it back.
void GlRenderer::DrawShadowMap(const CameraPass& pass, const LightPass& light) {
  EnsureShadowMap(light.shadowResolution);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glViewport(0, 0, light.shadowResolution, light.shadowResolution);
  // glClear respects the depth mask, so writing has to be on before the clear or the old depths
  // would remain.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths slightly away from the light, more on steep slopes. Together with the
  // bias in the mesh shader this keeps surfaces from shadowing themselves.
  glPolygonOffset(1.5f, 2.0f);
  glUseProgram(shadowProgram_);
  glUniformMatrix4fv(Uniform(shadowProgram_, "u_viewProjection"), 1, GL_FALSE,
                     glm::value_ptr(light.shadowViewProjection));
  std::size_t offset = 0;
  for (const MeshBatch& b : pass.batches) {
    if (!b.transparent) DrawBatch(b, offset);
    // The offset also moves past batches that are not drawn, because their instances are in the
    // buffer too. With batches of 50, 1 (transparent) and 52, the third starts at 51.
    offset += b.instances.size();
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer_);
}

// Draws one camera in a fixed order: instance upload, shadow map, clear, opaque solids,
// transparent solids, outlines, particles. It ends with depth writing on and blending off. The
// next camera that clears its colour depends on the first, since it does not set the depth mask
// before its clear.
void GlRenderer::DrawCamera(const CameraPass& pass, const LightPass& light, int width, int height) {
  // Every instance of every batch of this camera, in one upload.
  staging_.clear();
  // The order in this array defines the offsets used below: the batches first, then the outlines,
  // each in list order. A change here has to be matched in the drawing loops and in DrawShadowMap.
  for (const MeshBatch& b : pass.batches) staging_.insert(staging_.end(), b.instances.begin(), b.instances.end());
  for (const MeshBatch& b : pass.outlines) staging_.insert(staging_.end(), b.instances.begin(), b.instances.end());
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const std::size_t bytes = staging_.size() * sizeof(MeshInstance);
  if (bytes > instanceCapacity_) {
    // Grows to at least twice the old capacity, so a slowly growing scene does not reallocate each
    // frame. With 1000 bytes, a need for 1200 gives 2000 and a need for 5000 gives 5000. The data
    // is written separately, after this.
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  }
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), staging_.data());
  // Outline instances are counted along with those of the batches. Drawing the shadow map adds
  // draw calls but no instances.
  stats_.meshInstances += staging_.size();

  const bool shadows = pass.castsShadows && light.shadowResolution > 0;
  if (shadows) {
    // Comes before the clear and the solids, since the mesh shader reads the finished map. It
    // binds the target framebuffer again but not the viewport, hence the next line.
    DrawShadowMap(pass, light);
    glViewport(0, 0, width, height);
  }
  if (pass.clearColor) {
    glClearColor(pass.background.r, pass.background.g, pass.background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  } else {
    // A later camera keeps the colours but starts with empty depth, so its solids cover those of
    // earlier cameras. The stencil is cleared as well, because outline marks left by an earlier
    // camera would cut holes in this one's outlines.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }

  glUseProgram(meshProgram_);
  glUniformMatrix4fv(Uniform(meshProgram_, "u_viewProjection"), 1, GL_FALSE, glm::value_ptr(pass.viewProjection));
  glUniform3fv(Uniform(meshProgram_, "u_lightDirection"), 1, glm::value_ptr(light.directionToLight));
  glUniform3fv(Uniform(meshProgram_, "u_lightColor"), 1, glm::value_ptr(light.color));
  glUniform1i(Uniform(meshProgram_, "u_shadows"), shadows ? (light.softShadows ? 2 : 1) : 0);
  // The shadow map has texture unit 1. DrawUi uses the same unit for face textures, so the map is
  // bound again for each camera. Without shadows, u_shadows is 0 and the shader returns before it
  // samples anything.
  glUniform1i(Uniform(meshProgram_, "u_shadowMap"), 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadows ? shadowTexture_ : 0);
  glActiveTexture(GL_TEXTURE0);
  if (shadows) {
    glUniform1f(Uniform(meshProgram_, "u_shadowStrength"), light.shadowStrength);
    glUniformMatrix4fv(Uniform(meshProgram_, "u_shadowViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(light.shadowViewProjection));
    // The size of one texel in texture coordinates, 1 / 2048 for a map of 2048. It sets both the
    // spacing of the soft samples and the depth bias.
    glUniform1f(Uniform(meshProgram_, "u_shadowTexel"), 1.0f / static_cast<float>(light.shadowResolution));
  }
  glUniform3fv(Uniform(meshProgram_, "u_cameraPosition"), 1, glm::value_ptr(pass.position));
  glUniform3fv(Uniform(meshProgram_, "u_cameraForward"), 1, glm::value_ptr(pass.forward));
  glUniform1i(Uniform(meshProgram_, "u_orthographic"), pass.orthographic ? 1 : 0);
  glUniform2f(Uniform(meshProgram_, "u_viewport"), static_cast<float>(width), static_cast<float>(height));
  // Uniforms keep their values between draws, so the outline width and flat mode left by an
  // earlier camera's outlines have to be reset here.
  glUniform1f(Uniform(meshProgram_, "u_outline"), 0.0f);
  glUniform1i(Uniform(meshProgram_, "u_flat"), 0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  std::size_t offset = 0;
  for (const MeshBatch& b : pass.batches) {
    if (!b.transparent) DrawBatch(b, offset);
    offset += b.instances.size();
  }
  glEnable(GL_BLEND);
  // Colour is mixed by the source alpha, but alpha has its own factors: 0.5 over an opaque target
  // gives 0.5 + 1 * 0.5 = 1, so a see-through solid does not make the target itself transparent.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Transparent solids are still tested against the opaque ones but write no depth, so they don't
  // hide each other or the particles drawn later.
  glDepthMask(GL_FALSE);
  offset = 0;
  for (const MeshBatch& b : pass.batches) {
    if (b.transparent) DrawBatch(b, offset);
    offset += b.instances.size();
  }

  // Outlines: mark the outlined solids in the stencil, then draw them pushed outwards where the
  // mark is not, on top of everything.
  if (!pass.outlines.empty()) {
    // With the depth test off, parts of an outlined solid that are behind others are marked too,
    // so the outline follows its whole silhouette.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_STENCIL_TEST);
    glUniform1i(Uniform(meshProgram_, "u_flat"), 1);
    // The loop above went through all batches, so the offset now stands at the first outline
    // instance. It is kept because the outlines are drawn twice.
    std::size_t first = offset;
    // The first round leaves the colours alone and writes 1 into the stencil wherever an outlined
    // solid covers a pixel.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_ALWAYS, 1, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    for (const MeshBatch& b : pass.outlines) {
      DrawBatch(b, offset);
      offset += b.instances.size();
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The second round draws the enlarged solids only where the mark is missing, which leaves just
    // the ring around them. All marks are set before this begins, so one solid's outline does not
    // run across another outlined solid.
    glStencilFunc(GL_NOTEQUAL, 1, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    offset = first;
    for (const MeshBatch& b : pass.outlines) {
      glUniform1f(Uniform(meshProgram_, "u_outline"), b.outlineWidth);
      DrawBatch(b, offset);
      offset += b.instances.size();
    }
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
  }

  // The depth test is on again and depth writing still off, so solids hide particles but particles
  // don't hide one another.
  if (!pass.particles.empty()) {
    glUseProgram(particleProgram_);
    glUniformMatrix4fv(Uniform(particleProgram_, "u_viewProjection"), 1, GL_FALSE, glm::value_ptr(pass.viewProjection));
    glUniform3fv(Uniform(particleProgram_, "u_right"), 1, glm::value_ptr(pass.right));
    glUniform3fv(Uniform(particleProgram_, "u_up"), 1, glm::value_ptr(pass.up));
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    for (const ParticleBatch& b : pass.particles) {
      // Gives the buffer new contents for each batch; draws already issued still use the data they
      // were given.
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.instances.size() * sizeof(ParticleInstance)),
                   b.instances.data(), GL_STREAM_DRAW);
      // Additive particles only brighten: a red of 1 at alpha 0.5 over 0.4 gives 0.9. Their alpha
      // factors keep the target's alpha as it was.
      if (b.additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(b.instances.size()));
      ++stats_.drawCalls;
    }
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Sends only the rows changed since the last upload, from the first dirty row up to but not
// including the end row. For rows 10 to 26 that is 16 rows, starting 10 * kSize bytes into the
// pixels, as a pixel is one byte. The atlas texture is left bound even when nothing changed.
void GlRenderer::UploadAtlas(GlyphAtlas& atlas) {
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  // Rows are packed without padding, while OpenGL by default expects each to start at a multiple
  // of four bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (atlas.DirtyEndRow() > atlas.DirtyFirstRow()) {
    const int first = atlas.DirtyFirstRow();
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, GlyphAtlas::kSize, atlas.DirtyEndRow() - first, GL_RED,
                    GL_UNSIGNED_BYTE, atlas.Pixels().data() + static_cast<std::size_t>(first) * GlyphAtlas::kSize);
    atlas.MarkUploaded();
  }
}

// Returns the texture for a library name, or 0 if the library has none. It uploads on first use
// and again when the library's version differs from the stored one. An upload binds the texture on
// whichever unit is active, so the caller has to restore its own bindings.
unsigned GlRenderer::FaceTexture(const std::string& name) {
  const Texture2D* texture = TextureLibrary::Find(name);
  if (texture == nullptr) return 0;
  FaceTextureGpu& gpu = faceTextures_[name];
  if (gpu.texture != 0 && gpu.version == texture->version) return gpu.texture;
  if (gpu.texture == 0) glGenTextures(1, &gpu.texture);
  glBindTexture(GL_TEXTURE_2D, gpu.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture->rgba.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Repeating lets face coordinates beyond 0 to 1 tile the texture.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  gpu.version = texture->version;
  return gpu.texture;
}

// Draws the UI in one upload of vertices and one draw call per command. With no vertices it
// returns before touching the atlas, so changed rows wait until there is some UI to draw. The
// depth test is off, so the order of the commands alone decides what is on top.
void GlRenderer::DrawUi(const FrameData& frame, GlyphAtlas& atlas) {
  if (frame.uiVertices.empty()) return;
  UploadAtlas(atlas);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(uiProgram_);
  glUniform2f(Uniform(uiProgram_, "u_viewport"), static_cast<float>(frame.width), static_cast<float>(frame.height));
  glUniform1i(Uniform(uiProgram_, "u_atlas"), 0);
  glUniform1i(Uniform(uiProgram_, "u_face"), 1);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.uiVertices.size() * sizeof(UiVertex)),
               frame.uiVertices.data(), GL_STREAM_DRAW);
  for (const UiCommand& c : frame.uiCommands) {
    if (c.scissor) {
      glEnable(GL_SCISSOR_TEST);
      // The command's rectangle already has the bottom-left origin glScissor expects. Negative
      // sizes are raised to 0, because glScissor rejects them with an error and would keep the
      // previous rectangle.
      glScissor(c.x, c.y, std::max(0, c.width), std::max(0, c.height));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    // A command without a face leaves unit 1 as it is, since shapes and plain glyphs do not sample
    // it. FaceTexture may have bound its texture on unit 0 during an upload, so the atlas is bound
    // there again.
    if (!c.faceTexture.empty()) {
      const unsigned face = FaceTexture(c.faceTexture);
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, face);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(c.firstVertex), static_cast<GLsizei>(c.vertexCount));
    ++stats_.drawCalls;
  }
  // The scissor also limits glClear, so leaving it on would confine the clears of the cameras
  // drawn over the UI to the last rectangle.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  stats_.uiVertices = frame.uiVertices.size();
}

// Draws a whole frame and starts the statistics afresh. The cameras are gone through twice, before
// and after the UI, and keep their list order within each round.
void GlRenderer::Submit(const FrameData& frame, GlyphAtlas& atlas) {
  stats_ = RenderStats{};
  GLint bound = 0;
  // Remembers the caller's framebuffer, which need not be the window's, so that drawing can return
  // to it after the shadow map.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
  targetFramebuffer_ = static_cast<unsigned>(bound);
  glViewport(0, 0, frame.width, frame.height);
  // Both sides of a triangle are drawn, because open meshes show their inside; the mesh shader
  // turns the normal to the viewer for them.
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  const bool cleared =
      std::any_of(frame.cameras.begin(), frame.cameras.end(), [](const CameraPass& pass) { return pass.clearColor; });
  // If no camera clears, or there are no cameras at all, the target is cleared to black here, so
  // the UI is not drawn over an earlier frame.
  if (!cleared) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  for (const CameraPass& pass : frame.cameras) {
    if (!pass.overUi) DrawCamera(pass, frame.light, frame.width, frame.height);
  }
  DrawUi(frame, atlas);
  for (const CameraPass& pass : frame.cameras) {
    if (pass.overUi) DrawCamera(pass, frame.light, frame.width, frame.height);
  }
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace engine
