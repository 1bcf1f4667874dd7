/*
 * Copies the bound framebuffer into a Picture and writes a Picture to disk as a PNG. Both
 * functions return false on failure and fill the message if the caller gave one.
 */
#include "engine/render/Screenshot.h"

#include <GLES3/gl3.h>
#include <stb_image_write.h>

#include <algorithm>
#include <vector>

namespace eng {

bool ReadFramebuffer(int width, int height, Picture& out, std::string* error) {
  if (width <= 0 || height <= 0) {
    if (error) *error = "empty framebuffer";
    return false;
  }
  out = Picture(width, height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  if (glGetError() != GL_NO_ERROR) {
    if (error) *error = "glReadPixels failed";
    return false;
  }
  // GL reads from the bottom row up.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> tmp(row);
  // Swaps mirrored rows through one spare row. With height 5, y takes 0 and 1, and row 2 stays
  // where it is.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = out.rgba.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* b = out.rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
    std::copy_n(a, row, tmp.data());
    std::copy_n(b, row, a);
    std::copy_n(tmp.data(), row, b);
  }
  // Blending can leave alpha below 255 in the framebuffer, which would make the saved image
  // see-through.
  for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return true;
}

bool SavePng(const Picture& p, const std::string& path, std::string* error) {
  if (!stbi_write_png(path.c_str(), p.width, p.height, 4, p.rgba.data(), p.width * 4)) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace eng
