/*
 * Gives screens named colours, each built from a fixed hex value. HudBack repeats Navy's value, so
 * the two must be changed together to keep matching. The sprite painters hold their own copies of
 * several of these values and do not follow changes made here.
 */
#pragma once
#include "engine/ui/Widgets.h"

// The game's colours, in one place so screens stay coherent.
namespace content::palette {

inline eng::ui::Color Navy() { return eng::ui::Color::Hex(0x1F2D3D); }
inline eng::ui::Color NavyLight() { return eng::ui::Color::Hex(0x2E4257); }
inline eng::ui::Color Cream() { return eng::ui::Color::Hex(0xFFF4E2); }
inline eng::ui::Color Muted() { return eng::ui::Color::Hex(0xB9C4CF); }
inline eng::ui::Color Orange() { return eng::ui::Color::Hex(0xF4A259); }
inline eng::ui::Color Gold() { return eng::ui::Color::Hex(0xF6C445); }
inline eng::ui::Color Teal() { return eng::ui::Color::Hex(0x3FB8AF); }
inline eng::ui::Color Coral() { return eng::ui::Color::Hex(0xE76F51); }
inline eng::ui::Color HudBack() { return eng::ui::Color::Hex(0x1F2D3D, 0.82f); }
inline eng::ui::Color White() { return eng::ui::Color::Hex(0xFFFFFF); }

}  // namespace content::palette
