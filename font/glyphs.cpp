#include "font/glyphs.h"

namespace dipole::font {

namespace {

using GlyphIndex = std::array<const Glyph*, 256>;

constexpr GlyphIndex MakeIndex() {
  GlyphIndex index{};
  for (const Glyph& glyph : kGlyphs) index[static_cast<unsigned char>(glyph.character)] = &glyph;
  return index;
}

constexpr GlyphIndex kIndex = MakeIndex();

}  // namespace

const Glyph* FindGlyph(char character) {
  return kIndex[static_cast<unsigned char>(character)];
}

}  // namespace dipole::font
