#include "font/stroke.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "font/glyphs.h"
#include "platform/rounding.h"

namespace dipole::font {

namespace {

constexpr int kCellUnits = 8;

struct ScreenPoint {
  Real x;
  Real y;
};

// Screen y grows downwards, glyph b upwards. The coordinates stay real: the line
// primitive rounds them to pixels.
ScreenPoint ToScreen(const GlyphPoint& point, int16_t x, int16_t y, Real size) {
  return {x + point.a * size, y - point.b * size};
}

// x of the cell at `offsetCells` cells right of `origin`, rounded half to even; computed
// afresh for each cell so that rounding does not add up along the line.
int16_t CellOrigin(Real origin, std::size_t offsetCells, Real size) {
  return ToInt16(origin + Real(kCellUnits) * static_cast<Real>(offsetCells) * size);
}

bool IsNumberCharacter(char character) {
  return (character >= '0' && character <= '9') || character == '.' || character == '-' ||
         character == 'E';
}

// The note of a text whose cells start at `left`: its characters with a glyph, blanks for
// the rest, and the height its glyphs span.
platform::TextNote NoteOf(std::string text, Real left, int16_t y, Real size) {
  platform::TextNote note;
  note.left = left;
  note.cellWidth = Real(kCellUnits) * size;
  Real high = 0, low = 0;
  for (char& character : text) {
    const Glyph* glyph = FindGlyph(character);
    if (glyph == nullptr) {
      character = ' ';
      continue;
    }
    std::size_t points = 0;
    for (std::size_t s = 0; s < glyph->strokeCount; ++s) points += glyph->strokeLengths[s];
    for (std::size_t k = 0; k < points; ++k) {
      high = std::max(high, glyph->points[k].b);
      low = std::min(low, glyph->points[k].b);
    }
  }
  note.top = y - high * size;
  note.bottom = y - low * size;
  note.text = std::move(text);
  return note;
}

}  // namespace

void DrawGlyph(platform::Graphics& graphics, char character, int16_t x, int16_t y, Real size) {
  const Glyph* glyph = FindGlyph(character);
  if (glyph == nullptr) return;
  std::size_t first = 0;
  for (std::size_t s = 0; s < glyph->strokeCount; ++s) {
    std::size_t length = glyph->strokeLengths[s];
    ScreenPoint start = ToScreen(glyph->points[first], x, y, size);
    // A one-point stroke is a dot: a segment of zero length, one pixel at any size.
    ScreenPoint next = length > 1 ? ToScreen(glyph->points[first + 1], x, y, size) : start;
    graphics.DrawLine(start.x, start.y, next.x, next.y, platform::kStyleSolid);
    for (std::size_t k = 2; k < length; ++k) {
      ScreenPoint point = ToScreen(glyph->points[first + k], x, y, size);
      graphics.DrawLineTo(point.x, point.y, platform::kStyleSolid);
    }
    first += length;
  }
}

void DrawText(platform::Graphics& graphics, std::string_view text, int16_t left, int16_t y,
              Real size, int16_t width) {
  Real drawnWidth = RoundHalfEven(Real(kCellUnits) * static_cast<Real>(text.size()) * size);
  Real firstOrigin = RoundHalfEven(left + (width - drawnWidth) / 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (FindGlyph(text[i]) == nullptr) continue;
    DrawGlyph(graphics, text[i], CellOrigin(firstOrigin, i, size), y, size);
  }
  graphics.NoteText(NoteOf(std::string(text), firstOrigin, y, size));
}

void DrawNumber(platform::Graphics& graphics, Real value, int16_t decimals, int16_t left, int16_t y,
                Real size) {
  std::string text = NumberText(RoundTo(value, decimals), 16);
  std::size_t count = text.size();
  std::size_t point = text.find('.');
  // Cutting an exponent form after its decimals would drop the exponent, so such a text
  // is drawn whole.
  bool exponentForm = text.find('E') != std::string::npos;
  if (point != std::string::npos && !exponentForm) {
    count = std::min(count, point + 1 + static_cast<std::size_t>(decimals));
  }
  for (std::size_t j = 0; j < count; ++j) {
    if (!IsNumberCharacter(text[j])) continue;
    DrawGlyph(graphics, text[j], CellOrigin(left, j, size), y, size);
  }
  std::string drawn = text.substr(0, count);
  for (char& character : drawn) {
    if (!IsNumberCharacter(character)) character = ' ';
  }
  graphics.NoteText(NoteOf(std::move(drawn), left, y, size));
}

}  // namespace dipole::font
