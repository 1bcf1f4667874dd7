/*
 * Uploads meshes and pictures to OpenGL on first request and keeps the results in maps keyed by
 * the source's address. Each Get stamps its entry with the frame number, and Sweep frees entries
 * that have gone unused for too long. A mesh entry is matched by its shared owner, a texture entry
 * by its size and pixel pointer. Vertex arrays hold per-vertex data at locations 0 to 3 and expect
 * BindInstanceAttributes to supply the per-instance ones before a draw.
 */
#include "engine/render/GpuCache.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/scene/MeshKit.h"

namespace eng {

namespace {

struct Vertex {
  float pos[3];
  float normal[3];
  float uv[2];
  std::uint8_t color[4];
};
// The struct is copied to the GPU as it stands, so it must hold no padding: 12 + 12 + 8 + 4 bytes.
static_assert(sizeof(Vertex) == 36);

// While a buffer is bound, GL reads the attribute pointer argument as a byte offset into it.
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Clamping comes first because a value outside 0 to 1 would wrap in the byte; 0.5 becomes 128.
std::uint8_t ToByte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

// Normals averaged over every vertex at the same place, so that an outline pushed out along
// them stays closed at the corners of flat-shaded meshes.
std::vector<Vec3> SmoothNormals(const Mesh& m) {
  struct KeyHash {
    std::size_t operator()(const glm::ivec3& k) const {
      return static_cast<std::size_t>(k.x) * 73856093u ^ static_cast<std::size_t>(k.y) * 19349663u ^
             static_cast<std::size_t>(k.z) * 83492791u;
    }
  };
  const float q = 1e4f;  // a tenth of a millimetre welds
  std::unordered_map<glm::ivec3, Vec3, KeyHash> sum;
  // Rounding to a grid makes nearly equal positions share a key: 0.12341 and 0.12344 both become
  // 1234.
  auto key = [&](const Vec3& p) { return glm::ivec3(glm::round(p * q)); };
  for (std::size_t i = 0; i < m.positions.size(); ++i) sum[key(m.positions[i])] += m.normals[i];
  std::vector<Vec3> out(m.positions.size());
  for (std::size_t i = 0; i < m.positions.size(); ++i) {
    const Vec3 s = sum[key(m.positions[i])];
    const float l = glm::length(s);
    // Opposite normals, as on the two sides of a thin sheet, can cancel out; such a vertex keeps
    // its own normal instead of dividing by almost zero.
    out[i] = l > 1e-6f ? s / l : m.normals[i];
  }
  return out;
}

}  // namespace

// Points the instance attributes of the currently bound vertex array at `buffer`, so bind the
// mesh's array first. OpenGL ES 3.0 has no draw call with a base instance, so a batch that starts
// at `first` is reached by shifting the offsets.
void BindInstanceAttributes(GLuint buffer, std::size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
  const std::size_t base = first * sizeof(InstanceData);
  // A matrix attribute takes four consecutive locations, here 4 to 7, with 16 bytes each.
  for (GLuint i = 0; i < 4; ++i)
    glVertexAttribPointer(
        4 + i, 4, GL_FLOAT, GL_FALSE, stride,
        Offset(base + offsetof(InstanceData, model) + static_cast<std::size_t>(i) * 16));
  glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride,
                        Offset(base + offsetof(InstanceData, color)));
  glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, stride,
                        Offset(base + offsetof(InstanceData, emission)));
}

MeshCache::~MeshCache() {
  for (auto& [k, gm] : map_) Free(gm);
}

// Coarse levels are freed first, since the reset at the end destroys their structs without
// deleting their GL objects. glDeleteBuffers ignores zero names, so a half-filled or empty entry
// is fine, and the reset makes a second call harmless.
void MeshCache::Free(GpuMesh& gm) {
  for (auto& c : gm.coarse)
    if (c) Free(*c);
  if (gm.vao) glDeleteVertexArrays(1, &gm.vao);
  if (gm.outlineVao) glDeleteVertexArrays(1, &gm.outlineVao);
  GLuint bufs[3] = {gm.vbo, gm.ibo, gm.smoothVbo};
  glDeleteBuffers(3, bufs);
  gm = GpuMesh{};
}

// `mesh` must not be null. A new entry has no vertex array and so counts as different, which sends
// it through the same path as a reused address. An unchanged owner means no new upload, so edits
// made in place to a mesh do not reach the GPU.
GpuMesh* MeshCache::Get(const std::shared_ptr<const Mesh>& mesh, std::uint64_t frame) {
  GpuMesh& gm = map_[mesh.get()];
  // The same address may now hold another mesh; the control block tells them apart.
  const bool same =
      gm.vao && !gm.owner.owner_before(mesh) && !mesh.owner_before(gm.owner) && !gm.owner.expired();
  if (!same) {
    Free(gm);
    gm.owner = mesh;
    gm.id = nextId_++;
    Upload(gm, *mesh);
  }
  gm.lastUsed = frame;
  return &gm;
}

// Returns the requested level of detail, or the nearest finer one that exists, ending at the full
// mesh for level 0. Each level is built at most once per upload: its bit in coarseTried is set
// before the attempt, so a level found not worth keeping is not clustered again on every call.
GpuMesh* MeshCache::Coarse(GpuMesh& gm, int level) {
  if (level <= 0 || level > GpuMesh::kCoarseLevels) return &gm;
  const auto bit = static_cast<std::uint8_t>(1u << (level - 1));
  auto& slot = gm.coarse[static_cast<std::size_t>(level - 1)];
  if (!(gm.coarseTried & bit)) {
    gm.coarseTried |= bit;
    if (const auto mesh = gm.owner.lock()) {
      const Mesh c = MeshKit::Clustered(*mesh, kCoarseCell[static_cast<std::size_t>(level - 1)]);
      // Worth a copy only when it saves a good part of the triangles.
      const GpuMesh* finer = Coarse(gm, level - 1);
      // The copy must have under three quarters of the finer level's indices: against 1200, 897 is
      // kept and 900 is not.
      if (!c.indices.empty() &&
          c.indices.size() * 4 < static_cast<std::size_t>(finer->indexCount) * 3) {
        slot = std::make_unique<GpuMesh>();
        // The coarse mesh gets no owner, so OutlineVao returns 0 for it.
        slot->id = nextId_++;
        Upload(*slot, c);
      }
    }
  }
  return slot ? slot.get() : Coarse(gm, level - 1);
}

// Expects an entry without GL objects, as the new names overwrite the old; Get calls Free first
// for that reason. Attributes the mesh lacks are filled in: normals point up, texture coordinates
// are zero and colours are white.
void MeshCache::Upload(GpuMesh& gm, const Mesh& m) {
  std::vector<Vertex> verts(m.positions.size());
  for (std::size_t i = 0; i < verts.size(); ++i) {
    Vertex& v = verts[i];
    std::memcpy(v.pos, &m.positions[i], sizeof v.pos);
    const Vec3 n = i < m.normals.size() ? m.normals[i] : kUp;
    std::memcpy(v.normal, &n, sizeof v.normal);
    const Vec2 uv = i < m.uvs.size() ? m.uvs[i] : Vec2(0.f);
    std::memcpy(v.uv, &uv, sizeof v.uv);
    const Vec4 c = i < m.colors.size() ? m.colors[i] : Vec4(1.f);
    for (int k = 0; k < 4; ++k) v.color[k] = ToByte(c[k]);
  }
  glGenVertexArrays(1, &gm.vao);
  glBindVertexArray(gm.vao);
  glGenBuffers(1, &gm.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, gm.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)),
               verts.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(Vertex, color)));
  // These advance once per instance. Here they are just enabled; BindInstanceAttributes sets their
  // source.
  for (GLuint a : {4u, 5u, 6u, 7u, 11u, 12u}) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glGenBuffers(1, &gm.ibo);
  // The index buffer binding is part of the vertex array's state, so it has to be made while that
  // array is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm.ibo);
  // With 65535 vertices the highest index is 65534, which still fits 16 bits and halves the index
  // buffer.
  if (m.positions.size() <= 0xFFFF) {
    std::vector<std::uint16_t> idx(m.indices.begin(), m.indices.end());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 2), idx.data(),
                 GL_STATIC_DRAW);
    gm.indexType = GL_UNSIGNED_SHORT;
  } else {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * 4),
                 m.indices.data(), GL_STATIC_DRAW);
    gm.indexType = GL_UNSIGNED_INT;
  }
  gm.indexCount = static_cast<GLsizei>(m.indices.size());
  glBindVertexArray(0);
}

// Built on first use. It shares the positions and indices of the main mesh and adds only a buffer
// of smoothed normals at location 1. Smoothing needs the CPU mesh, so the result is 0 once that is
// gone.
GLuint MeshCache::OutlineVao(GpuMesh& gm) {
  if (gm.outlineVao) return gm.outlineVao;
  auto mesh = gm.owner.lock();
  if (!mesh) return 0;
  const std::vector<Vec3> smooth = SmoothNormals(*mesh);
  glGenVertexArrays(1, &gm.outlineVao);
  glBindVertexArray(gm.outlineVao);
  glBindBuffer(GL_ARRAY_BUFFER, gm.vbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, pos)));
  glGenBuffers(1, &gm.smoothVbo);
  glBindBuffer(GL_ARRAY_BUFFER, gm.smoothVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(smooth.size() * sizeof(Vec3)),
               smooth.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), Offset(0));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm.ibo);
  glBindVertexArray(0);
  return gm.outlineVao;
}

// Frees a mesh at once when its owner has died, otherwise by age: with maxAge 120 at frame 1000,
// last use at 879 is freed and at 880 kept. `frame` must not run backwards, as the unsigned
// difference would wrap to a huge age.
void MeshCache::Sweep(std::uint64_t frame, std::uint64_t maxAge) {
  for (auto it = map_.begin(); it != map_.end();) {
    if (it->second.owner.expired() || frame - it->second.lastUsed > maxAge) {
      Free(it->second);
      it = map_.erase(it);
    } else {
      ++it;
    }
  }
}

TextureCache::~TextureCache() {
  for (auto& [k, t] : map_) glDeleteTextures(1, &t.tex);
  if (white_) glDeleteTextures(1, &white_);
}

GLuint TextureCache::white() {
  if (!white_) {
    const std::uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // The default minifying filter needs mipmaps, and without them this texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  return white_;
}

// A null picture, an empty size or too few bytes for the size gives the white texture, so the
// upload never reads past the pixels.
GLuint TextureCache::Get(const Picture* p, std::uint64_t frame) {
  if (!p || p->width <= 0 || p->height <= 0 ||
      p->rgba.size() < static_cast<std::size_t>(p->width) * static_cast<std::size_t>(p->height) * 4)
    return white();
  GpuTexture& t = map_[p];
  t.lastUsed = frame;
  // Pixels changed in place keep the same pointer and size and are not noticed here; call
  // Invalidate to have them uploaded again.
  if (t.tex && t.width == p->width && t.height == p->height && t.pixels == p->rgba.data())
    return t.tex;
  if (!t.tex) glGenTextures(1, &t.tex);
  glBindTexture(GL_TEXTURE_2D, t.tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p->width, p->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               p->rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  // `trilinear` is read at upload, so changing it affects later uploads and not textures already
  // cached.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  t.width = p->width;
  t.height = p->height;
  t.pixels = p->rgba.data();
  return t.tex;
}

void TextureCache::Invalidate(const Picture* p) {
  auto it = map_.find(p);
  if (it == map_.end()) return;
  glDeleteTextures(1, &it->second.tex);
  map_.erase(it);
}

// Goes by age alone. The picture pointer serves just as a key and is not followed, so the picture
// may already be gone.
void TextureCache::Sweep(std::uint64_t frame, std::uint64_t maxAge) {
  for (auto it = map_.begin(); it != map_.end();) {
    if (frame - it->second.lastUsed > maxAge) {
      glDeleteTextures(1, &it->second.tex);
      it = map_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace eng
