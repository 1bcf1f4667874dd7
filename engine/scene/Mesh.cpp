/*
 * Builds and checks meshes kept as parallel per-vertex lists with triangle indices into them.
 * Append bakes in another mesh through a transform, filling gaps so the lists stay equal in
 * length, then refreshes the bounds. Valid tests those same rules. Code that edits positions
 * directly has to call RecalculateBounds itself.
 */
#include "engine/scene/Mesh.h"

namespace eng {

Bounds Bounds::Transformed(const Mat4& m) const {
  Bounds out;
  if (empty()) return out;
  // A rotation can make any corner the outermost, so all eight are taken. The result may be looser
  // than the shape: a box of half size 1 turned 45 degrees about one axis reaches 1.41 along the
  // other two.
  for (int i = 0; i < 8; ++i) {
    const Vec3 c{(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
    out.Encapsulate(Vec3(m * Vec4(c, 1.f)));
  }
  return out;
}

void Mesh::RecalculateBounds() {
  bounds = Bounds{};
  for (const Vec3& p : positions) bounds.Encapsulate(p);
}

void Mesh::SetColor(const Vec4& c) { colors.assign(positions.size(), c); }

void Mesh::Append(const Mesh& other, const Mat4& m, const Vec4& tint) {
  // Taken before any vertex is added: with 4 vertices present, the other mesh's index 2 becomes 6.
  const auto base = static_cast<std::uint32_t>(positions.size());
  const bool hadUvs = !uvs.empty() || positions.empty();
  const bool hadColors = !colors.empty();
  // Keep the optional lists either empty or complete.
  if (!other.uvs.empty() && !hadUvs) uvs.assign(positions.size(), Vec2(0.f));
  // A tint other than white needs colours even when neither mesh has them; the existing vertices
  // are then filled with white, which leaves their look alone.
  const bool needColors = hadColors || !other.colors.empty() || tint != Vec4(1.f);
  if (needColors && !hadColors) colors.assign(positions.size(), Vec4(1.f));

  // Normals use the inverse transpose, so that non-uniform scales keep them perpendicular.
  const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
  const bool mirrored = glm::determinant(glm::mat3(m)) < 0.f;
  for (std::size_t i = 0; i < other.positions.size(); ++i) {
    positions.push_back(Vec3(m * Vec4(other.positions[i], 1.f)));
    const Vec3 n = i < other.normals.size() ? nm * other.normals[i] : Vec3(0.f, 1.f, 0.f);
    // A zero normal cannot be normalised, so it becomes straight up, as a missing one does.
    const float len = glm::length(n);
    normals.push_back(len > 0.f ? n / len : Vec3(0.f, 1.f, 0.f));
    if (!uvs.empty() || !other.uvs.empty())
      uvs.push_back(i < other.uvs.size() ? other.uvs[i] : Vec2(0.f));
    if (needColors)
      colors.push_back((i < other.colors.size() ? other.colors[i] : Vec4(1.f)) * tint);
  }
  for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
    // A mirroring transform flips the winding; swap to keep the front faces outside.
    indices.push_back(base + other.indices[i]);
    indices.push_back(base + other.indices[mirrored ? i + 2 : i + 1]);
    indices.push_back(base + other.indices[mirrored ? i + 1 : i + 2]);
  }
  RecalculateBounds();
}

bool Mesh::Valid() const {
  const std::size_t n = positions.size();
  if (normals.size() != n) return false;
  if (!uvs.empty() && uvs.size() != n) return false;
  if (!colors.empty() && colors.size() != n) return false;
  if (indices.size() % 3 != 0) return false;
  for (std::uint32_t i : indices)
    if (i >= n) return false;
  return true;
}

}  // namespace eng
