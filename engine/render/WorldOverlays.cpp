// Texts, sprites and outlines: the things drawn over the lit scene.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/World.h"
#include "engine/render/RendererImpl.h"
#include "engine/scene/Outline.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/TextMesh.h"

namespace eng {

namespace {

// The range is tested first because shifting by a negative count or by 32 and more is undefined. A
// layer outside 0 to 31 matches no mask.
bool OnLayer(std::uint32_t mask, int layer) {
  return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
}

// Two triangles of a rectangle given by its corner, its reader-right and reader-up edges.
void PushRect(std::vector<QuadVertex>& out, const Vec3& origin, const Vec3& right, const Vec3& up,
              Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, const Vec4& color) {
  // Corners run counter-clockwise for a reader whose right and up are the given edges. Back-face
  // culling depends on this: seen from behind, the rectangle disappears.
  const Vec3 c[4] = {origin + right * p0.x + up * p0.y, origin + right * p1.x + up * p0.y,
                     origin + right * p1.x + up * p1.y, origin + right * p0.x + up * p1.y};
  const Vec2 t[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
  for (int k : {0, 1, 2, 0, 2, 3})
    out.push_back(
        {{c[k].x, c[k].y, c[k].z}, {t[k].x, t[k].y}, {color.r, color.g, color.b, color.a}});
}

}  // namespace

bool Renderer::Impl::EnsureFont() {
  if (fontTried) return fontOk;
  // Set before loading, so a missing font is reported once and not looked for again in each frame.
  fontTried = true;
  std::string error;
  if (!font.Load(settings.fontPath, &error)) {
    std::fprintf(stderr, "renderer: world texts are not drawn: %s\n", error.c_str());
    return false;
  }
  glGenTextures(1, &fontTex);
  glBindTexture(GL_TEXTURE_2D, fontTex);
  // The atlas has one byte per texel; with the default alignment of 4, a width that is no multiple
  // of 4 would be read skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.width(), font.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
               font.pixels().data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  fontOk = true;
  return true;
}

void Renderer::Impl::UploadQuads() {
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
  // Grows by half more than needed, to at least 1024 vertices, and does not shrink: 2000 vertices
  // reserve 3000.
  if (quadVerts.size() > quadCapacity)
    quadCapacity = std::max<std::size_t>(quadVerts.size() * 3 / 2, 1024);
  // Passing no data gives the buffer fresh storage, so the driver need not wait for draws that
  // still read the old contents.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadCapacity * sizeof(QuadVertex)), nullptr,
               GL_STREAM_DRAW);
  if (!quadVerts.empty())
    glBufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(quadVerts.size() * sizeof(QuadVertex)),
                    quadVerts.data());
}

void Renderer::Impl::DrawTextsAndSprites(World& world) {
  // Sprites and texts share one vertex array: sprites first, one range per picture, then the
  // texts, which share the font atlas and go out in a single call.
  quadVerts.clear();
  spriteDraws.clear();

  for (const SpriteRenderer* s : SpriteRenderer::Enabled()) {
    const GameObject* g = s->gameObject();
    if (!s->visible || g->world() != &world || !OnLayer(cullMask, g->layer())) continue;
    const Mat4 m = g->localToWorld();
    const Vec3 origin(m[3]);
    const Vec2 h = s->size * 0.5f;
    Vec3 sx(m[0]), sy(m[1]);
    if (s->billboard) {
      // A billboard takes the camera's directions but keeps the lengths of the object's axes, and
      // thus its scale.
      sx = camRight * glm::length(sx);
      sy = camUp * glm::length(sy);
    }
    // The sum of the half extents is at least the half diagonal, so the sphere encloses the
    // rectangle: extents of 3 and 4 give 7, where 5 would do.
    const float reach = glm::length(sx) * h.x + glm::length(sy) * h.y;
    if (!frustum.IntersectsSphere(origin, reach) || rooms.Hidden(origin, Vec3(reach))) continue;
    const GLuint tex = TextureOf(world, s->picture, s->pictureRef);
    const auto first = static_cast<std::uint32_t>(quadVerts.size());
    // A billboard faces the camera: its reader's right is the camera's right.
    const bool front = s->billboard || s->facing != TextFacing::Back;
    // A facing that is neither Back nor Forward gives both rectangles, so a sprite has 6 or 12
    // vertices. That is why each draw stores its first vertex and ends where the next begins.
    const bool back = !s->billboard && s->facing != TextFacing::Forward;
    if (front)
      PushRect(quadVerts, origin, s->billboard ? sx : -sx, sy, -h, h, {0, 1}, {1, 0}, s->color);
    if (back) PushRect(quadVerts, origin, sx, sy, -h, h, {0, 1}, {1, 0}, s->color);
    spriteDraws.push_back({tex, first});
    ++stats.sprites;
  }
  const std::size_t spriteEnd = quadVerts.size();

  const bool haveTexts = !TextMesh::Enabled().empty() && EnsureFont();
  if (haveTexts)
    for (const TextMesh* t : TextMesh::Enabled()) {
      const GameObject* g = t->gameObject();
      if (!t->visible || t->text.empty() || g->world() != &world || !OnLayer(cullMask, g->layer()))
        continue;
      // The cache is keyed by address. Comparing the life token keeps a new text at a reused
      // address from inheriting the old one's layout. Colour and facing are not compared, as they
      // are applied when the quads are pushed.
      TextEntry& e = textCache[t];
      if (e.life.lock() != t->life() || e.text != t->text || e.fontSize != t->fontSize ||
          e.align != t->alignment || e.maxWidth != t->maxWidth) {
        e.life = t->life();
        e.text = t->text;
        e.fontSize = t->fontSize;
        e.maxWidth = t->maxWidth;
        e.align = t->alignment;
        e.quads.clear();
        font.Layout(e.text, e.fontSize, e.align, e.quads, e.lo, e.hi);
        // Too wide for its board: the whole block shrinks about the object's origin.
        const float wide = e.hi.x - e.lo.x;
        if (e.maxWidth > 0.f && wide > e.maxWidth) {
          // A block 2.5 wide with a maxWidth of 2 is scaled by 0.8, in height as well, so the
          // letters keep their proportions.
          const float k = e.maxWidth / wide;
          for (GlyphQuad& q : e.quads) {
            q.p0 *= k;
            q.p1 *= k;
          }
          e.lo *= k;
          e.hi *= k;
        }
      }
      // Stamped before the culling below, so a text out of view still counts as used in this
      // frame.
      e.lastUsed = frame;
      const Mat4 m = g->localToWorld();
      // Symmetric about the origin because the front side is mirrored: a text from 0 to 3 covers
      // -3 to 0 when read from the front.
      const float halfW = std::max(std::abs(e.lo.x), std::abs(e.hi.x));
      Bounds local;
      local.Encapsulate(Vec3(-halfW, e.lo.y, 0.f));
      local.Encapsulate(Vec3(halfW, e.hi.y, 0.f));
      const Vec3 c(m * Vec4(local.center(), 1.f));
      const float reach = glm::length(Vec3(m * Vec4(local.size() * 0.5f, 0.f)));
      if (!frustum.IntersectsSphere(c, reach) || rooms.Hidden(c, Vec3(reach))) continue;
      const Vec3 origin(m[3]), x(m[0]), y(m[1]);
      for (int side = 0; side < 2; ++side) {
        // Forward: the reader stands in front, so their right is the object's -X.
        if (side == 0 && t->facing == TextFacing::Back) continue;
        if (side == 1 && t->facing == TextFacing::Forward) continue;
        const Vec3 right = side == 0 ? -x : x;
        for (const GlyphQuad& q : e.quads)
          PushRect(quadVerts, origin, right, y, q.p0, q.p1, q.uv0, q.uv1, t->color);
      }
      ++stats.texts;
    }
  if (quadVerts.empty()) return;
  UploadQuads();

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Depth is tested but not written, so the see-through parts of a quad do not hide what is drawn
  // after it.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_CULL_FACE);
  // Two-sided texts and sprites have two rectangles in the same plane; culling leaves the one that
  // reads correctly from the camera's side.
  glCullFace(GL_BACK);
  // Labels usually lie on a surface; pull them in front of it.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.f, -4.f);
  quad.Use();
  glUniformMatrix4fv(uQuad.viewProj, 1, GL_FALSE, &viewProj[0][0]);
  glUniform1i(uQuad.tex, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(quadVao);
  if (!spriteDraws.empty()) {
    glUniform1i(uQuad.distanceField, 0);
    for (std::size_t i = 0; i < spriteDraws.size(); ++i) {
      // The last sprite ends at spriteEnd, not at the end of the array, where the texts follow.
      const std::uint32_t end = i + 1 < spriteDraws.size() ? spriteDraws[i + 1].first
                                                           : static_cast<std::uint32_t>(spriteEnd);
      glBindTexture(GL_TEXTURE_2D, spriteDraws[i].tex);
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(spriteDraws[i].first),
                   static_cast<GLsizei>(end - spriteDraws[i].first));
      ++stats.drawCalls;
    }
  }
  if (quadVerts.size() > spriteEnd) {
    glUniform1i(uQuad.distanceField, 1);
    glBindTexture(GL_TEXTURE_2D, fontTex);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(spriteEnd),
                 static_cast<GLsizei>(quadVerts.size() - spriteEnd));
    ++stats.drawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

void Renderer::Impl::DrawOutlines(World& world, int width, int height) {
  bool any = false;
  int ref = 0;
  for (const Outline* o : Outline::Enabled()) {
    const GameObject* root = o->gameObject();
    if (root->world() != &world || o->width <= 0.f || o->color.a <= 0.f) continue;
    outlineParts.clear();
    root->GetComponentsInChildren<MeshRenderer>(outlineParts);
    std::erase_if(outlineParts, [&](const MeshRenderer* r) {
      return !r->enabled() || !r->visible || !r->mesh || r->mesh->indices.empty() ||
             !OnLayer(cullMask, r->gameObject()->layer());
    });
    if (outlineParts.empty()) continue;
    // State is set up at the first outline that has something to draw, and `any` later decides
    // whether it has to be restored.
    if (!any) {
      any = true;
      outline.Use();
      glUniformMatrix4fv(uOutline.viewProj, 1, GL_FALSE, &viewProj[0][0]);
      glUniform2f(uOutline.viewport, static_cast<float>(width), static_cast<float>(height));
      glEnable(GL_STENCIL_TEST);
      glDisable(GL_CULL_FACE);
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    if (++ref > 255) {  // each outline marks its own stencil value; start over when they run out
      // The previous outline left the stencil mask at 0, and glClear obeys the mask, so it must be
      // opened first.
      glStencilMask(0xFF);
      glClear(GL_STENCIL_BUFFER_BIT);
      ref = 1;
    }
    const bool onlyHidden = o->mode == OutlineMode::OutlineHidden;
    // Both passes use the same depth rule. For OutlineHidden, GL_GREATER lets through just the
    // pixels that lie behind what is already in the depth buffer.
    auto depthFor = [&] {
      if (o->mode == OutlineMode::OutlineAll) {
        glDisable(GL_DEPTH_TEST);
      } else {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(onlyHidden ? GL_GREATER : GL_LEQUAL);
      }
    };
    auto drawParts = [&](float widthPx) {
      glUniform1f(uOutline.width, widthPx);
      for (MeshRenderer* r : outlineParts) {
        GpuMesh* gm = meshes.Get(r->mesh, frame);
        const GLuint vao = meshes.OutlineVao(*gm);
        if (!vao) continue;
        const Mat4 m = r->gameObject()->localToWorld();
        // The inverse transpose keeps normals perpendicular to the surface when the object is
        // scaled unevenly.
        const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
        glUniformMatrix4fv(uOutline.model, 1, GL_FALSE, &m[0][0]);
        glUniformMatrix3fv(uOutline.normalMat, 1, GL_FALSE, &nm[0][0]);
        glBindVertexArray(vao);
        glDrawElements(GL_TRIANGLES, gm->indexCount, gm->indexType, nullptr);
        ++stats.drawCalls;
      }
    };
    // Mark the object's own pixels, then draw the widened shell everywhere else.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilMask(0xFF);
    glStencilFunc(GL_ALWAYS, ref, 0xFF);
    // The mark is written only where the depth test passes.
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    depthFor();
    // All parts are marked before the first shell is drawn, so no outline appears between the
    // parts of one object.
    drawParts(0.f);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0x00);
    // Only this object's own mark blocks its shell; it may be drawn over objects marked by other
    // outlines.
    glStencilFunc(GL_NOTEQUAL, ref, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glUniform4fv(uOutline.color, 1, &o->color[0]);
    // Widths are given for a view 720 pixels high: 3 becomes 4.5 at a height of 1080, so the
    // outline keeps its share of the picture.
    drawParts(o->width * static_cast<float>(height) / 720.f);
    ++stats.outlines;
  }
  if (!any) return;
  // Left at 0, the mask would make later stencil clears do nothing.
  glStencilMask(0xFF);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
}

}  // namespace eng
