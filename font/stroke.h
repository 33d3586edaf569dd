// The stroke font: glyphs made of line segments, text and number drawing.
#pragma once

#include <cstdint>
#include <string_view>

#include "font/number_text.h"
#include "platform/graphics.h"
#include "platform/real.h"

namespace dipole::font {

// One character's glyph with its cell origin (x, baseline y); nothing for a character
// outside the 71 glyphs. Strokes are solid; DrawLine for a stroke's first segment,
// DrawLineTo for the rest.
void DrawGlyph(platform::Graphics& graphics, char character, int16_t x, int16_t y, Real size);

// `text` centred in the span left..left+width, 8*size pixels per character cell.
void DrawText(platform::Graphics& graphics, std::string_view text, int16_t left, int16_t y,
              Real size, int16_t width);

// RoundTo(value, decimals), its NumberText (16 digits), drawn left-aligned from the sign cell
// at `left`, at most `decimals` characters after the point. decimals outside 0..18: error 5.
void DrawNumber(platform::Graphics& graphics, Real value, int16_t decimals, int16_t left, int16_t y,
                Real size);

}  // namespace dipole::font
