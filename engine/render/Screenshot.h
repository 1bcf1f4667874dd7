#pragma once
// Reading back what was drawn, for tests, benchmarks and screenshots.
#include <string>

#include "engine/core/Picture.h"

namespace eng {

// The bound framebuffer's colours, rows from the top, opaque.
bool ReadFramebuffer(int width, int height, Picture& out, std::string* error = nullptr);
bool SavePng(const Picture& picture, const std::string& path, std::string* error = nullptr);

}  // namespace eng
