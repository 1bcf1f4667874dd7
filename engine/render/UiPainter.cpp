/*
 * Walks the canvas trees of a world and records them as shapes, glyphs and textured quads in
 * ImGui's background draw list. Draw refreshes the fonts, takes the frame's list, and for each
 * canvas sets the scale that turns design sizes into pixels. Node then paints one object, its
 * graphics before its input field or slider, and recurses into the children with a by-value Style
 * and the group alpha. Pictures are GL textures kept by name in Impl, either registered beforehand
 * or uploaded from the source when first drawn. Only uploads touch GL directly, so a texture must
 * outlive the rendering of the list that names it.
 */
#include "engine/render/UiPainter.h"

#include <GLES3/gl3.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Picture.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace eng {

using ui::Color;
using ui::Rect;

namespace {

constexpr float kPi = 3.14159265358979f;
const Color kAccent = Color::Hex(0x2EC4B6);

// Disabled components are passed over rather than ending the search: a disabled one followed by an
// enabled one yields the second. Null when none is enabled.
template <class T>
T* FirstEnabled(const GameObject& g) {
  for (T* c : g.GetComponents<T>())
    if (c->enabled()) return c;
  return nullptr;
}

// Each channel is clamped before it is rounded, so a tint above 1 or below 0 cannot spill into the
// neighbouring byte of the packed colour. A channel of 0.5 gives lround(127.5) = 128.
ImU32 U32(const Color& c, float alpha = 1.f) {
  auto ch = [](float v) {
    return static_cast<unsigned>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
  };
  return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a * alpha));
}

float Luma(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

Color Scaled(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Greyed out and faded: how a control that takes no input looks.
Color Greyed(const Color& c) {
  // The target grey is squeezed into 0.1 to 0.95 before the 70% blend towards it, so neither end
  // of the scale keeps full contrast: white comes out at 0.965 and black at 0.07.
  const float l = Luma(c) * 0.85f + 0.1f;
  const float t = 0.7f;
  return {c.r + (l - c.r) * t, c.g + (l - c.g) * t, c.b + (l - c.b) * t, c.a * 0.75f};
}

ImVec2 Min(const Rect& r) { return {r.x, r.y}; }
ImVec2 Max(const Rect& r) { return {r.x + r.w, r.y + r.h}; }
Rect Inflate(const Rect& r, float e) { return {r.x - e, r.y - e, r.w + 2 * e, r.h + 2 * e}; }

// Inherited down the tree while drawing.
struct Style {
  float dy = 0.f;         // pressed buttons push their content down
  bool disabled = false;  // inside a control that takes no input
};

}  // namespace

struct UiPainter::Impl {
  struct Sprite {
    GLuint tex = 0;
    int w = 0, h = 0;
  };
  // Entries are replaced in place and not erased, and an unordered_map keeps its elements'
  // addresses when it grows, so a Sprite pointer from FindSprite survives later uploads.
  std::unordered_map<std::string, Sprite> sprites;
  SpriteSource source;
  std::unordered_set<std::string> refused;  // given by the source but not uploaded: not retried
  std::vector<ImFont*> regular, bold;       // by size, smallest first
  // Belongs to ImGui and holds for the current frame. Draw sets it before the first Node; the
  // helpers below use it unchecked.
  ImDrawList* dl = nullptr;
  float scale = 1.f;

  ~Impl() {
    // Without the window's context there is nothing left to free the textures in.
    if (!ImGui::GetCurrentContext()) return;
    for (auto& [name, s] : sprites) glDeleteTextures(1, &s.tex);
  }

  // Rebuilds both lists from the atlas at the start of Draw and DrawCornerNote, so font pointers
  // of an earlier call are not used again.
  void FindFonts() {
    regular.clear();
    bold.clear();
    for (ImFont* f : ImGui::GetIO().Fonts->Fonts) {
      // Fonts are told apart by the prefix of their config name, so what follows the prefix is
      // free. A font without config data counts as nameless and can still serve as the fallback.
      const char* name = f->ConfigData ? f->ConfigData->Name : "";
      if (std::strncmp(name, "st-regular", 10) == 0) regular.push_back(f);
      if (std::strncmp(name, "st-bold", 7) == 0) bold.push_back(f);
    }
    auto bySize = [](const ImFont* a, const ImFont* b) { return a->FontSize < b->FontSize; };
    std::sort(regular.begin(), regular.end(), bySize);
    std::sort(bold.begin(), bold.end(), bySize);
    // This fallback has to come before the one for bold, which copies the regular list. Afterwards
    // the lists are either both filled or both empty, and testing `regular` is enough for the
    // callers.
    if (regular.empty() && !ImGui::GetIO().Fonts->Fonts.empty())
      regular.push_back(ImGui::GetIO().Fonts->Fonts[0]);
    if (bold.empty()) bold = regular;
  }

  // The loaded size nearest above `px` (slightly smaller is fine), so glyphs are rarely magnified.
  ImFont* Pick(bool isBold, float px) const {
    // Needs a non-empty list because of back(). With sizes 16, 24 and 48, a request for 26 accepts
    // anything from 23.4 up and gets 24; a request for 60 finds nothing and gets 48, magnified.
    const auto& list = isBold ? bold : regular;
    for (ImFont* f : list)
      if (f->FontSize >= px * 0.9f) return f;
    return list.back();
  }

  const Sprite* FindSprite(const std::string& name) const {
    if (name.empty()) return nullptr;
    auto it = sprites.find(name);
    return it == sprites.end() ? nullptr : &it->second;
  }

  // A registered sprite, or the source's picture uploaded now.
  const Sprite* SpriteFor(const std::string& name) {
    if (const Sprite* sp = FindSprite(name)) return sp;
    if (name.empty() || !source || refused.count(name)) return nullptr;
    // The source's picture is read within this call only; GL copies the pixels during the upload.
    const Picture* pic = source(name);
    if (!pic) return nullptr;
    if (!Upload(name, pic->rgba.data(), pic->width, pic->height, nullptr)) {
      refused.insert(name);
      return nullptr;
    }
    return FindSprite(name);
  }

  // Replaces a sprite only once the new texture is complete: on each failing path an existing
  // sprite of that name stays as it was. `error` may be null.
  bool Upload(const std::string& name, const std::uint8_t* rgbaPixels, int w, int h,
              std::string* error) {
    if (!ImGui::GetCurrentContext()) {
      if (error) *error = "sprite '" + name + "': no window to upload it to";
      return false;
    }
    if (!rgbaPixels || w <= 0 || h <= 0) {
      if (error) *error = "sprite '" + name + "': no pixels";
      return false;
    }
    // Errors left by earlier GL calls are drained first, otherwise the check after the upload
    // would blame this sprite for them.
    while (glGetError() != GL_NO_ERROR) {
    }
    // An upload can happen in the middle of Draw, so the texture binding found here is put back
    // afterwards. The unpack alignment stays at 1.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgbaPixels);
    glGenerateMipmap(GL_TEXTURE_2D);  // icons are often drawn smaller than they were made
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
      glDeleteTextures(1, &tex);
      if (error)
        *error = "sprite '" + name + "': upload failed (GL error " + std::to_string(e) + ")";
      return false;
    }
    // A new name gets a slot whose tex is 0, which means there is no old texture to delete.
    auto& slot = sprites[name];
    if (slot.tex) glDeleteTextures(1, &slot.tex);
    slot = {tex, w, h};
    return true;
  }

  // `col` tints the sprite, or is the plain fill when `sp` is null. Empty and negative rects are
  // dropped here, so callers may pass what is left after subtracting borders.
  void Fill(const Rect& r, float radius, ImU32 col, const Sprite* sp, ImDrawFlags flags = 0) {
    if (r.w <= 0.f || r.h <= 0.f) return;
    if (sp) {
      dl->AddImageRounded(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(sp->tex)),
                          Min(r), Max(r), {0, 0}, {1, 1}, col, radius, flags);
    } else {
      dl->AddRectFilled(Min(r), Max(r), col, radius, flags);
    }
  }

  // Stacked translucent rounded rects: a cheap blur-like falloff below a panel.
  void SoftShadow(const Rect& r, float radius, float strength, float spread, float drop) {
    // The layers shrink from the full spread inwards: a spread of 9 gives margins of 9, 7.5, 6,
    // 4.5, 3 and 1.5. At strength 1 each has an alpha of 12 of 255; where all six overlap they add
    // up to about 25% darkness, and the outermost rim has just one layer.
    const int layers = 6;
    for (int i = 0; i < layers; ++i) {
      const float e = spread * (1.f - static_cast<float>(i) / layers);
      Rect s = Inflate(r, e);
      s.y += drop;
      dl->AddRectFilled(Min(s), Max(s),
                        IM_COL32(10, 14, 28, static_cast<int>(255.f * 0.05f * strength)),
                        radius + e);
    }
  }

  void Pie(const ImVec2& c, float radius, float fill, ImU32 col, const Sprite* sp, const Rect& r) {
    // Starts at twelve o'clock. Screen y grows downwards, so growing angles run clockwise.
    const float a0 = -kPi * 0.5f;
    const float total = std::clamp(fill, 0.f, 1.f) * 2.f * kPi;
    if (!sp) {
      // Convex halves: PathFillConvex needs convex shapes.
      for (float start = 0.f; start < total; start += kPi) {
        // For a fill of 0.75 the first round covers a half turn with about 48 segments and the
        // second the remaining quarter turn with about 24. A fill of 0 draws nothing.
        const float end = std::min(start + kPi, total);
        dl->PathLineTo(c);
        dl->PathArcTo(c, radius, a0 + start, a0 + end,
                      std::max(4, static_cast<int>(48 * (end - start) / kPi)));
        dl->PathFillConvex(col);
      }
      return;
    }
    // A textured fan; UVs follow the position inside the image's rect.
    const int n = std::max(3, static_cast<int>(96 * fill));
    dl->PushTextureID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(sp->tex)));
    // The reservation must match the writes below exactly: the centre plus n + 1 rim points make n
    // + 2 vertices, and each of the n triangles takes three indices.
    dl->PrimReserve(n * 3, n + 2);
    // Read after PrimReserve, which may restart the vertex numbering when 16-bit indices would run
    // out.
    const auto base = static_cast<ImDrawIdx>(dl->_VtxCurrentIdx);
    auto uv = [&](ImVec2 p) { return ImVec2((p.x - r.x) / r.w, (p.y - r.y) / r.h); };
    dl->PrimWriteVtx(c, uv(c), col);
    for (int i = 0; i <= n; ++i) {
      const float a = a0 + total * static_cast<float>(i) / n;
      const ImVec2 p{c.x + std::cos(a) * radius, c.y + std::sin(a) * radius};
      dl->PrimWriteVtx(p, uv(p), col);
    }
    for (int i = 0; i < n; ++i) {
      dl->PrimWriteIdx(base);
      dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + i));
      dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + 2 + i));
    }
    dl->PopTextureID();
  }

  // Returns the height of the raised edge drawn under a button face (0: flat).
  float DrawImage(const ui::Image& img, const Rect& r, float alpha, const Style& st,
                  const ui::Button* btn) {
    const Color c = st.disabled ? Greyed(img.color) : img.color;
    // Limited to half the shorter side: a radius of 20 on a 100 by 24 box becomes 12, which makes
    // a pill.
    const float radius = std::min(img.cornerRadius * scale, std::min(r.w, r.h) * 0.5f);
    const Sprite* sp = SpriteFor(img.sprite);
    Rect area = r;
    if (sp && img.preserveAspect && sp->w > 0 && sp->h > 0) {
      // The smaller ratio fits the whole sprite in and the rest is split evenly: a 64 by 32 sprite
      // in a 100 by 100 box is scaled by 1.5625 to 100 by 50, with 25 free above and below.
      const float k = std::min(r.w / sp->w, r.h / sp->h);
      area = {r.x + (r.w - sp->w * k) * 0.5f, r.y + (r.h - sp->h * k) * 0.5f, sp->w * k, sp->h * k};
    }
    // Alpha enters twice, so the shadow fades faster than the image: at half alpha it has a
    // quarter of its strength.
    if (img.shadow) SoftShadow(area, radius, alpha * c.a * c.a, 9.f * scale, 5.f * scale);

    if (btn && !sp && !img.filled) {
      // A raised, tactile button: a darker lip below the face; pressing sinks the face.
      const float lip = std::round(std::min(5.f * scale, r.h * 0.12f));
      const bool down = btn->pressed();
      const float sink = down ? std::round(lip * 0.7f) : 0.f;
      const Rect under{r.x, r.y + lip, r.w, r.h - lip};
      const Rect face{r.x, r.y + sink, r.w, r.h - lip};
      if (!img.shadow) SoftShadow(under, radius, 0.6f * alpha * c.a, 3.f * scale, 2.f * scale);
      Fill(under, radius, U32(Scaled(c, 0.72f), alpha), nullptr);
      Fill(face, radius, U32(down ? Scaled(c, 0.92f) : c, alpha), nullptr);
      return lip;
    }

    const ImU32 col = U32(c, alpha);
    if (!img.filled) {
      Fill(area, radius, col, sp);
      return 0.f;
    }
    const float f = std::clamp(img.fillAmount, 0.f, 1.f);
    // Nothing is filled, but a shadow drawn above stays visible.
    if (f <= 0.f) return 0.f;
    // A plain bar keeps its rounded end at the fill line; a picture is cut there.
    switch (img.fillMethod) {
      case ui::FillMethod::Horizontal: {
        // The plain bar is at least two radii wide so that its caps keep their shape. With a width
        // of 200, a radius of 10 and f = 0.05 the rect is 20 wide and the clip shows its first 10.
        const float fw = area.w * f;
        dl->PushClipRect(Min(area), {area.x + fw, area.y + area.h}, true);
        Fill(sp ? area : Rect{area.x, area.y, std::max(fw, 2.f * radius), area.h}, radius, col, sp);
        dl->PopClipRect();
        break;
      }
      case ui::FillMethod::Vertical: {
        // Fills from the bottom up. As y grows downwards, it is the top edge of the clip and of
        // the bar that moves.
        const float fh = area.h * f;
        dl->PushClipRect({area.x, area.y + area.h - fh}, Max(area), true);
        const float h = std::max(fh, 2.f * radius);
        Fill(sp ? area : Rect{area.x, area.y + area.h - h, area.w, h}, radius, col, sp);
        dl->PopClipRect();
        break;
      }
      case ui::FillMethod::Radial360: {
        const ImVec2 center{area.x + area.w * 0.5f, area.y + area.h * 0.5f};
        const float half = std::min(area.w, area.h) * 0.5f;
        // A full image takes the ordinary path and so gets its rounded corners. The half-pixel
        // tolerance below lets a radius that is circular up to rounding count as round.
        if (f >= 1.f) {
          Fill(area, radius, col, sp);
        } else if (radius >= half - 0.5f) {
          Pie(center, half, f, col, sp, area);  // a round image: the pie is the image
        } else {
          dl->PushClipRect(Min(area), Max(area), true);
          // Half the diagonal reaches the corners of the box, and one more pixel covers the flat
          // segments of the arc. The clip rect cuts off what sticks out.
          Pie(center, std::hypot(area.w, area.h) * 0.5f + 1.f, f, col, sp, area);
          dl->PopClipRect();
        }
        break;
      }
    }
    return 0.f;
  }

  // Lines of `text` as they are laid out in a box `width` wide (no wrapping when width <= 0).
  static std::vector<std::pair<const char*, const char*>> Lines(ImFont* font, float px,
                                                                const std::string& text,
                                                                float width) {
    // The pairs point into `text`, which has to stay alive and unchanged while they are used.
    std::vector<std::pair<const char*, const char*>> out;
    const char* p = text.data();
    const char* end = p + text.size();
    // The test is <= so that text ending in a newline still gets its last, empty line: "a\n" makes
    // two. The result therefore has at least one line, which TextBox relies on when it computes
    // size() - 1.
    while (p <= end) {
      const char* nl = std::find(p, end, '\n');
      if (width <= 0.f) {
        out.emplace_back(p, nl);
      } else {
        const char* q = p;
        do {
          const char* e = font->CalcWordWrapPositionA(px / font->FontSize, q, nl, width);
          if (e <= q) {  // one glyph wider than the box: take it anyway
            // Steps over one whole UTF-8 character, whose further bytes have the form 10xxxxxx. It
            // also guarantees progress; without it a very narrow box would loop forever.
            e = q + 1;
            while (e < nl && (static_cast<unsigned char>(*e) & 0xC0) == 0x80) ++e;
          }
          // Blanks at a wrap are cut from the end of this line and skipped before the next one, so
          // they do not shift centred or right-aligned lines.
          const char* le = e;
          while (le > q && (le[-1] == ' ' || le[-1] == '\t')) --le;
          out.emplace_back(q, le);
          q = e;
          while (q < nl && (*q == ' ' || *q == '\t')) ++q;
        } while (q < nl);
      }
      if (nl == end) break;
      p = nl + 1;
    }
    return out;
  }

  void TextBox(const Rect& r, const std::string& text, float px, bool isBold, ui::TextAlign align,
               bool wrap, const Color& c, float alpha) {
    if (text.empty() || px <= 0.f) return;
    ImFont* font = Pick(isBold, px);
    const auto lines = Lines(font, px, text, wrap ? r.w : 0.f);
    const float lineH = px * 1.12f;
    // The last line counts with its glyph height instead of the line pitch: three lines at 20
    // pixels take 2 * 22.4 + 20 = 64.8.
    const float total = lineH * static_cast<float>(lines.size() - 1) + px;
    // Glyph boxes carry the descender below: nudge down so capitals look centred.
    float y = r.y + (r.h - total) * 0.5f + px * 0.04f;
    const ImU32 col = U32(c, alpha);
    // Light text over colour reads better with a faint shadow.
    const bool shadow = Luma(c) > 0.72f;
    const ImU32 shadowCol = IM_COL32(0, 0, 0, static_cast<int>(255.f * 0.30f * c.a * alpha));
    const float off = std::max(1.f, std::round(px / 20.f));
    for (auto [b, e] : lines) {
      const float w = font->CalcTextSizeA(px, FLT_MAX, 0.f, b, e).x;
      float x = r.x;
      if (align == ui::TextAlign::Center) x = r.x + (r.w - w) * 0.5f;
      if (align == ui::TextAlign::Right) x = r.x + r.w - w;
      // Whole pixels keep the glyphs sharp. Only the drawn position is rounded; y itself keeps its
      // fraction, so the errors do not add up over many lines.
      const ImVec2 at{std::round(x), std::round(y)};
      if (shadow) dl->AddText(font, px, {at.x, at.y + off}, shadowCol, b, e);
      dl->AddText(font, px, at, col, b, e);
      y += lineH;
    }
  }

  void DrawInput(const ui::TextInput& in, const Rect& r, float alpha, const Style& st,
                 bool hasBackground) {
    const float radius = std::min(12.f * scale, r.h * 0.5f);
    const Color accent = st.disabled ? Greyed(kAccent) : kAccent;
    // True when the object has an enabled Graphic, which Node has painted by now. Without one the
    // field supplies its own white box and shadow.
    if (!hasBackground) {
      SoftShadow(r, radius, 0.5f * alpha, 3.f * scale, 2.f * scale);
      Fill(r, radius, U32(st.disabled ? Greyed(Color::Hex(0xFFFFFF)) : Color::Hex(0xFFFFFF), alpha),
           nullptr);
      if (!in.focused)
        dl->AddRect(Min(r), Max(r), U32(Color::Hex(0xC9D1DC), alpha), radius, 0,
                    std::max(1.f, 2.f * scale));
    }
    if (in.focused)
      dl->AddRect(Min(r), Max(r), U32(accent, alpha), radius, 0, std::max(2.f, 3.f * scale));

    // A tall field keeps its text as far from the edge as from the top and bottom, about.
    const float pad = std::max(16.f * scale, r.h * 0.22f);
    const Rect inner{r.x + pad, r.y, r.w - 2.f * pad, r.h};
    if (inner.w <= 0.f) return;
    const float px = in.fontSize * scale;
    ImFont* font = Pick(false, px);
    const bool empty = in.text.empty();
    const std::string& shown = empty ? in.placeholder : in.text;
    Color tc = st.disabled ? Greyed(in.textColor) : in.textColor;
    if (empty) tc.a *= 0.45f;
    const float w = shown.empty() ? 0.f : font->CalcTextSizeA(px, FLT_MAX, 0.f, shown.c_str()).x;
    // A placeholder counts as zero wide: the caret stands at its start and it does not scroll.
    const float textW = empty ? 0.f : w;
    // While typing, the end of a long text stays in view.
    float x = inner.x;
    // In a field 200 wide, text 250 wide at scale 1 starts at -52, which puts the caret at exactly
    // 200. The clip rect reaches 3 scaled pixels further so that the caret is not cut.
    if (in.focused && textW + 2.f * scale > inner.w) x = inner.x + inner.w - textW - 2.f * scale;
    const float y = std::round(r.y + (r.h - px) * 0.5f + px * 0.04f);
    dl->PushClipRect({inner.x - 1.f, r.y}, {inner.x + inner.w + 3.f * scale, r.y + r.h}, true);
    if (!shown.empty()) dl->AddText(font, px, {std::round(x), y}, U32(tc, alpha), shown.c_str());
    // The caret blinks in a 1.1 second cycle, shown for the first 0.65 seconds.
    if (in.focused && std::fmod(ImGui::GetTime(), 1.1) < 0.65) {
      const float cx = std::round(x + textW + (empty ? 0.f : 2.f * scale));
      dl->AddRectFilled({cx, y + px * 0.02f}, {cx + std::max(2.f, 2.5f * scale), y + px * 1.02f},
                        U32(accent, alpha), 1.f * scale);
    }
    dl->PopClipRect();
  }

  void DrawSlider(const ui::Slider& s, const Rect& r, float alpha, const Style& st) {
    auto tint = [&](const Color& c) { return st.disabled ? Greyed(c) : c; };
    const float t = s.normalizedValue();
    const float thick = std::clamp(r.h * 0.32f, 4.f * scale, 16.f * scale);
    const float cy = r.y + r.h * 0.5f;
    const Rect track{r.x, cy - thick * 0.5f, r.w, thick};
    Fill(track, thick * 0.5f, U32(tint(s.trackColor), alpha), nullptr);
    // At least as wide as it is thick, so a small value shows a round dot instead of a squeezed
    // one; at 0 nothing is drawn.
    if (t > 0.f)
      Fill({r.x, track.y, std::max(thick, r.w * t), thick}, thick * 0.5f,
           U32(tint(s.fillColor), alpha), nullptr);
    // The knob's centre travels the full width, so at either end half of the knob lies outside the
    // rect.
    const ImVec2 knob{r.x + r.w * t, cy};
    const float rad = std::max(r.h * 0.5f, thick * 1.2f);
    dl->AddCircleFilled({knob.x, knob.y + 2.f * scale}, rad + 1.f * scale,
                        IM_COL32(10, 14, 28, static_cast<int>(60 * alpha)));
    dl->AddCircleFilled(knob, rad, U32(tint(s.knobColor), alpha));
    dl->AddCircleFilled(knob, rad * 0.36f, U32(tint(s.fillColor), alpha));
  }

  void Node(GameObject& g, const Rect& parentRect, const ui::GroupState& groups, bool isRoot,
            Style st) {
    // Returning here drops the whole subtree, so the ancestors' active state needs no second look
    // on the way down.
    if (!g.activeSelf()) return;
    if (!isRoot && ui::IsCanvasRoot(g)) return;  // drawn in its own sort order
    const Rect r =
        isRoot ? parentRect
               : ui::RectTransform::Resolve(parentRect, g.GetComponent<ui::RectTransform>(), scale);
    const ui::GroupState gs = groups.Under(g);
    if (gs.alpha <= 0.f) return;
    // Only the drawing is shifted; children are laid out from the unshifted `r`. The inherited dy
    // already holds the whole shift, and starting from `dr` would count it again at each level.
    Rect dr = r;
    dr.y += st.dy;
    const ui::Selectable* sel = FirstEnabled<ui::Selectable>(g);
    // Set but not cleared further down: an interactable control inside a disabled one is still
    // drawn grey.
    if (sel && !sel->IsInteractable()) st.disabled = true;
    const auto* btn = dynamic_cast<const ui::Button*>(sel);
    float lip = 0.f;
    // Components are painted in their stored order, later ones over earlier ones.
    for (auto& c : g.components()) {
      if (!c->enabled()) continue;
      if (auto* img = dynamic_cast<const ui::Image*>(c.get()))
        lip = std::max(lip, DrawImage(*img, dr, gs.alpha, st, btn));
      if (auto* tx = dynamic_cast<const ui::Text*>(c.get()))
        TextBox(dr, tx->text, tx->fontSize * scale, tx->bold, tx->align, tx->wrap,
                st.disabled ? Greyed(tx->color) : tx->color, gs.alpha);
    }
    if (auto* in = dynamic_cast<const ui::TextInput*>(sel))
      DrawInput(*in, dr, gs.alpha, st, FirstEnabled<ui::Graphic>(g));
    if (auto* sl = dynamic_cast<const ui::Slider*>(sel)) DrawSlider(*sl, dr, gs.alpha, st);
    // A raised button's content centres on its face and sinks with it.
    if (lip > 0.f) st.dy += btn->pressed() ? std::round(lip * 0.7f) - lip * 0.5f : -lip * 0.5f;
    // Here `btn` was non-null whenever `lip` is above 0. With a lip of 4 the content moves up 2 at
    // rest, to the middle of the face, and down 1 when pressed: a travel of 3, the same as the
    // face.
    for (auto& ch : g.children()) Node(*ch, r, gs, false, st);
  }
};

UiPainter::UiPainter() : impl_(std::make_unique<Impl>()) {}
UiPainter::~UiPainter() = default;

bool UiPainter::RegisterSprite(const std::string& name, const std::uint8_t* rgbaPixels, int w,
                               int h, std::string* error) {
  // Forgotten even if this upload fails, so the source may be asked for the name again.
  impl_->refused.erase(name);
  return impl_->Upload(name, rgbaPixels, w, h, error);
}

bool UiPainter::HasSprite(const std::string& name) const {
  return impl_->FindSprite(name) != nullptr;
}

void UiPainter::SetSpriteSource(SpriteSource source) {
  impl_->source = std::move(source);
  // A new source may have usable pictures for the names refused before. Sprites that are already
  // uploaded stay.
  impl_->refused.clear();
}

void UiPainter::Draw(const World& world, const ui::UiSystem& ui) {
  if (!ImGui::GetCurrentContext()) return;
  impl_->FindFonts();
  // Pick takes the last font of its list and must not be reached with an empty one.
  if (impl_->regular.empty()) return;
  impl_->dl = ImGui::GetBackgroundDrawList();
  const Vec2 screen = ui.screenSize();
  for (ui::Canvas* c : ui::CanvasesInDrawOrder(world)) {
    GameObject* root = c->gameObject();
    impl_->scale = c->scaleFactor > 0.f ? c->scaleFactor : 1.f;
    // The parent's walk stops at a nested canvas, so the groups above it are gathered here. The
    // Style starts afresh: a press offset or greying from above does not reach a nested canvas.
    const ui::GroupState above =
        root->parent() ? ui::GroupState::Of(*root->parent()) : ui::GroupState{};
    impl_->Node(*root, Rect{0.f, 0.f, screen.x, screen.y}, above, true, Style{});
  }
}

void UiPainter::DrawCornerNote(const std::string& text, float px, const ui::UiSystem& ui) {
  if (!ImGui::GetCurrentContext() || text.empty()) return;
  impl_->FindFonts();
  if (impl_->regular.empty()) return;
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  ImFont* font = impl_->Pick(false, px);
  const ImVec2 size = font->CalcTextSizeA(px, FLT_MAX, 0.f, text.c_str());
  // For px = 16 both pad and margin are 4 and the plate is 24 high, so its top lies 28 pixels
  // above the bottom of the screen.
  const float pad = std::round(px * 0.25f);
  const float margin = std::round(px * 0.25f);
  const float h = std::round(px + 2.f * pad);
  const ImVec2 min{margin, ui.screenSize().y - margin - h};
  const ImVec2 max{min.x + std::round(size.x) + 2.f * pad, min.y + h};
  dl->AddRectFilled(min, max, IM_COL32(10, 14, 28, 170), pad);
  dl->AddText(font, px, {min.x + pad, min.y + pad}, IM_COL32(255, 255, 255, 240), text.c_str());
}

}  // namespace eng
