#pragma once
// GPU copies of meshes and pictures, made on first use and kept while their owners live.
#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/core/Picture.h"
#include "engine/scene/Mesh.h"

namespace eng {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLuint outlineVao = 0, smoothVbo = 0;  // made when the mesh is first outlined
  GLenum indexType = GL_UNSIGNED_SHORT;
  GLsizei indexCount = 0;
  std::uint32_t id = 0;  // small, stable number for sorting
  std::weak_ptr<const Mesh> owner;
  std::uint64_t lastUsed = 0;
  // Coarser copies for drawing far away (see MeshCache::Coarse), made on first use.
  static constexpr int kCoarseLevels = 2;
  std::array<std::unique_ptr<GpuMesh>, kCoarseLevels> coarse;
  std::uint8_t coarseTried = 0;  // a bit per level
};

class MeshCache {
 public:
  MeshCache() = default;
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  GpuMesh* Get(const std::shared_ptr<const Mesh>& mesh, std::uint64_t frame);
  // `gm` with corners merged within kCoarseCell[level - 1] (MeshKit::Clustered), for a mesh
  // seen so small that the difference is under a pixel; the next finer level where that saves
  // too little. Level 0 is `gm` itself.
  static constexpr std::array<float, GpuMesh::kCoarseLevels> kCoarseCell{0.012f, 0.03f};
  GpuMesh* Coarse(GpuMesh& gm, int level);
  // The vertex array with smoothed normals at attribute 1, for drawing outlines.
  GLuint OutlineVao(GpuMesh& gm);
  // Frees the copies of meshes that are gone or unused for `maxAge` frames.
  void Sweep(std::uint64_t frame, std::uint64_t maxAge);
  std::size_t size() const { return map_.size(); }

 private:
  void Free(GpuMesh& gm);
  void Upload(GpuMesh& gm, const Mesh& m);
  std::unordered_map<const Mesh*, GpuMesh> map_;
  std::uint32_t nextId_ = 1;
};

struct GpuTexture {
  GLuint tex = 0;
  int width = 0, height = 0;
  const void* pixels = nullptr;  // a new picture at a reused address brings new pixel storage
  std::uint64_t lastUsed = 0;
};

class TextureCache {
 public:
  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Mipmapped, repeating, sRGB bytes as they are (the shaders decode); `nullptr`: a white texel.
  GLuint Get(const Picture* p, std::uint64_t frame);
  void Invalidate(const Picture* p);
  void Sweep(std::uint64_t frame, std::uint64_t maxAge);
  GLuint white();
  std::size_t size() const { return map_.size(); }
  // Trilinear filtering; without it the nearest mip level is used, which software
  // rasterizers sample about twice as fast.
  bool trilinear = true;

 private:
  std::unordered_map<const Picture*, GpuTexture> map_;
  GLuint white_ = 0;
};

// The vertex layout shared by meshes and instances, and the instance attribute set-up.
struct InstanceData {
  float model[16];
  float color[4];     // linear (gamma 2)
  float emission[4];  // linear rgb; a: 1 unlit + 2 receives no shadows
};
void BindInstanceAttributes(GLuint instanceBuffer, std::size_t firstInstance);

}  // namespace eng
