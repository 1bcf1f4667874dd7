#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/scene/Listed.h"

namespace eng {

enum class TextAlignment { Left, Center, Right };

// Which side of its object a flat world thing (text, sprite) shows. Forward: its face points
// along the object's forward (-Z), so it is read by someone standing in front of the object,
// like a sign or a price ticket facing the aisle. Back: read from behind, looking the same way
// as the object. Both: readable from either side.
enum class TextFacing { Forward, Back, Both };

// World-space text in the object's XY plane, centred on the object vertically; `alignment`
// places the lines about the object's origin. Drawn with a bold sans font.
class TextMesh : public ComponentT<TextMesh>, public Listed<TextMesh> {
 public:
  static constexpr const char* kTypeName = "TextMesh";
  std::string text;                   // UTF-8; '\n' starts a new line
  float fontSize = 0.1f;              // world units: the distance from one line to the next
  Vec4 color{0.1f, 0.1f, 0.1f, 1.f};  // sRGB
  TextAlignment alignment = TextAlignment::Center;
  TextFacing facing = TextFacing::Forward;
  bool visible = true;
  // Above 0, text wider than this (world units) is drawn smaller, so that it keeps to its board.
  float maxWidth = 0.f;

  void OnEnable() override { Join(); }
  void OnDisable() override { Leave(); }
};

}  // namespace eng
