// The 71 glyphs of the stroke font as constant data. Coordinates are glyph units: a to the
// right and b up from the left end of the baseline; the cell is 8 units wide.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "platform/real.h"

namespace dipole::font {

struct GlyphPoint {
  Real a = 0;
  Real b = 0;
};

// The strokes of one glyph, in drawing order, their points one after the other. A stroke
// is a chain p1 p2 ... pn; a one-point stroke is a dot.
struct Glyph {
  static constexpr std::size_t kMaxStrokes = 3;
  static constexpr std::size_t kMaxPoints = 17;
  char character = 0;
  std::size_t strokeCount = 0;
  std::array<std::size_t, kMaxStrokes> strokeLengths{};
  std::array<GlyphPoint, kMaxPoints> points{};
};

constexpr Glyph MakeGlyph(char character,
                          std::initializer_list<std::initializer_list<GlyphPoint>> strokes) {
  Glyph glyph;
  glyph.character = character;
  std::size_t count = 0;
  for (const auto& stroke : strokes) {
    glyph.strokeLengths[glyph.strokeCount++] = stroke.size();
    for (const GlyphPoint& point : stroke) glyph.points[count++] = point;
  }
  return glyph;
}

// The same chains with every b divided by `divisor`.
constexpr Glyph ShrunkGlyph(char character, Glyph glyph, Real divisor) {
  glyph.character = character;
  for (GlyphPoint& point : glyph.points) point.b = point.b / divisor;
  return glyph;
}

// The upper arch of "a" and the height of "s" come from single-precision factors.
constexpr Real kArchFactor = Real(0.85f);
constexpr Real kSmallSDivisor = Real(1.6f);

constexpr Glyph kCapitalS = MakeGlyph('S', {{{0, 1},
                                             {1, 0},
                                             {3, 0},
                                             {4, 1},
                                             {4, 3},
                                             {3, 4},
                                             {1, 4},
                                             {0, 5},
                                             {0, 7},
                                             {1, 8},
                                             {3, 8},
                                             {4, 7}}});

constexpr std::array<Glyph, 71> kGlyphs = {
    MakeGlyph('0', {{{1, 0}, {3, 0}, {4, 1}, {4, 7}, {3, 8}, {1, 8}, {0, 7}, {0, 1}, {1, 0}}}),
    MakeGlyph('1', {{{0, 0}, {4, 0}}, {{2, 0}, {2, 8}, {0.5, 7}}}),
    MakeGlyph('2',
              {{{4, 1}, {4, 0}, {0, 0}, {0, 1}, {4, 5}, {4, 7}, {3, 8}, {1, 8}, {0, 7}, {0, 6}}}),
    MakeGlyph(
        '3',
        {{{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 3}, {3, 4}, {4, 5}, {4, 7}, {3, 8}, {1, 8}, {0, 7}},
         {{1, 4}, {3, 4}}}),
    MakeGlyph('4', {{{3, 0}, {3, 8}}, {{4, 4}, {0, 4}, {0, 8}}}),
    MakeGlyph('5', {{{0, 0}, {3, 0}, {4, 1}, {4, 3}, {3, 4}, {0, 4}, {0, 8}, {4, 8}}}),
    MakeGlyph('6', {{{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 3}, {3, 4}, {0, 4}},
                    {{0, 1}, {0, 7}, {1, 8}, {2, 8}}}),
    MakeGlyph('7', {{{0, 0}, {4, 8}, {0, 8}}}),
    MakeGlyph('8', {{{1, 0},
                     {3, 0},
                     {4, 1},
                     {4, 3},
                     {3, 4},
                     {4, 5},
                     {4, 7},
                     {3, 8},
                     {1, 8},
                     {0, 7},
                     {0, 5},
                     {1, 4},
                     {0, 3},
                     {0, 1},
                     {1, 0}},
                    {{1, 4}, {3, 4}}}),
    MakeGlyph('9',
              {{{2, 0}, {3, 0}, {4, 1}, {4, 7}, {3, 8}, {1, 8}, {0, 7}, {0, 5}, {1, 4}, {4, 4}}}),
    MakeGlyph('.', {{{2, 0}}, {{2, 1}}}),
    MakeGlyph('-', {{{0, 4}, {4, 4}}}),
    MakeGlyph('+', {{{2.5, 0}, {2.5, 5}}, {{0, 2.5}, {5, 2.5}}}),
    MakeGlyph('=', {{{0, 5}, {4, 5}}, {{0, 3}, {4, 3}}}),
    MakeGlyph(',', {{{1, 0}, {1, 1}, {3, 1}, {3, 0}, {1, 0}}, {{3, 0}, {3, -1}, {2, -2}}}),
    MakeGlyph('/', {{{1, 1}, {3, 7}}}),
    MakeGlyph(':', {{{2, 4}}, {{2, 2}}}),
    MakeGlyph('(', {{{2, 0}, {1, 1}, {1, 7}, {2, 8}}}),
    MakeGlyph(')', {{{2, 8}, {3, 7}, {3, 1}, {2, 0}}}),
    MakeGlyph('A', {{{0, 0}, {0, 5}, {2, 8}, {4, 5}, {4, 0}}, {{0, 4}, {4, 4}}}),
    MakeGlyph(
        'B',
        {{{0, 0}, {0, 8}, {3, 8}, {4, 7}, {4, 5}, {3, 4}, {4, 3}, {4, 2}, {4, 1}, {3, 0}, {0, 0}},
         {{0, 4}, {3, 4}}}),
    MakeGlyph('C',
              {{{4, 2}, {4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 7}, {1, 8}, {3, 8}, {4, 7}, {4, 6}}}),
    MakeGlyph('D', {{{4, 6}, {4, 1}, {3, 0}, {0, 0}, {0, 8}, {3, 8}, {4, 7}, {4, 6}}}),
    MakeGlyph('E', {{{4, 0}, {0, 0}, {0, 8}, {4, 8}}, {{0, 4}, {3, 4}}}),
    MakeGlyph('F', {{{0, 0}, {0, 8}, {4, 8}}, {{0, 4}, {3, 4}}}),
    MakeGlyph(
        'G',
        {{{2, 4}, {4, 4}, {4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 7}, {1, 8}, {3, 8}, {4, 7}, {4, 6}}}),
    MakeGlyph('H', {{{0, 0}, {0, 8}}, {{4, 0}, {4, 8}}, {{0, 4}, {4, 4}}}),
    MakeGlyph('I', {{{2, 0}, {2, 8}}, {{1, 8}, {3, 8}}, {{1, 0}, {3, 0}}}),
    MakeGlyph('J', {{{4, 8}, {2, 8}}, {{3, 8}, {3, 1}, {2, 0}, {1, 0}, {0, 1}, {0, 2}}}),
    MakeGlyph('K', {{{0, 0}, {0, 8}}, {{0, 3}, {4, 8}}, {{0, 3}, {4, 0}}}),
    MakeGlyph('L', {{{4, 1}, {4, 0}, {0, 0}, {0, 8}}}),
    MakeGlyph('M', {{{0, 0}, {0, 8}, {2, 4}, {4, 8}, {4, 0}}}),
    MakeGlyph('N', {{{0, 0}, {0, 8}, {4, 0}, {4, 8}}}),
    MakeGlyph('O',
              {{{4, 6}, {4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 7}, {1, 8}, {3, 8}, {4, 7}, {4, 6}}}),
    MakeGlyph('P', {{{0, 0}, {0, 8}, {3, 8}, {4, 7}, {4, 5}, {3, 4}, {0, 4}}}),
    MakeGlyph('Q',
              {{{4, 6}, {4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 7}, {1, 8}, {3, 8}, {4, 7}, {4, 6}},
               {{3, 1}, {5, -1}}}),
    MakeGlyph('R', {{{0, 0}, {0, 8}, {3, 8}, {4, 7}, {4, 5}, {3, 4}, {0, 4}}, {{2, 4}, {4, 0}}}),
    kCapitalS,
    MakeGlyph('T', {{{0, 7}, {0, 8}, {4, 8}, {4, 7}}, {{2, 8}, {2, 0}}}),
    MakeGlyph('U', {{{0, 8}, {0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 8}}}),
    MakeGlyph('V', {{{0, 8}, {2, 0}, {4, 8}}}),
    MakeGlyph('W', {{{0, 8}, {1, 0}, {2, 4}, {3, 0}, {4, 8}}}),
    MakeGlyph('X', {{{0, 0}, {4, 8}}, {{0, 8}, {4, 0}}}),
    MakeGlyph('Y', {{{0, 8}, {2, 4}, {4, 8}}, {{2, 4}, {2, 0}}}),
    MakeGlyph('Z', {{{0, 7}, {0, 8}, {4, 8}, {0, 0}, {4, 0}, {4, 1}}}),
    MakeGlyph(
        'a',
        {{{1, 0}, {3, 0}, {4, 1}, {4, 5 * kArchFactor}, {3, 6 * kArchFactor}, {1, 6 * kArchFactor}},
         {{4, 3}, {3, 4}, {1, 4}, {0, 3}, {0, 1}, {1, 0}},
         {{4, 1}, {5, 0}}}),
    MakeGlyph('b', {{{1, 0}, {3, 0}, {4, 1}, {4, 4}, {3, 5}, {1, 5}, {0, 4}},
                    {{0, 8}, {0, 0}},
                    {{0, 1}, {1, 0}}}),
    MakeGlyph('c', {{{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 4}, {1, 5}, {3, 5}, {4, 4}}}),
    MakeGlyph('d', {{{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 8}},
                    {{4, 0}, {4, 1}},
                    {{4, 4}, {3, 5}, {1, 5}, {0, 4}, {0, 1}, {1, 0}}}),
    MakeGlyph('e',
              {{{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 4}, {1, 5}, {3, 5}, {4, 4}, {4, 3}, {0, 3}}}),
    MakeGlyph('f', {{{0, 0}, {0, 7}, {1, 8}, {3, 8}, {4, 7}, {4, 6}}, {{-1, 3}, {2, 3}}}),
    MakeGlyph('g', {{{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 4}, {1, 5}, {3, 5}, {4, 4}},
                    {{4, 5}, {4, -2}, {3, -3}, {1, -3}, {0, -2}}}),
    MakeGlyph('h', {{{0, 0}, {0, 8}}, {{0, 4}, {1, 5}, {3, 5}, {4, 4}, {4, 0}}}),
    MakeGlyph('i', {{{2, 0}, {2, 5}}, {{2, 7}}}),
    MakeGlyph('j', {{{4, 6}}, {{4, 5}, {4, -2}, {3, -3}, {2, -3}, {1, -2}}}),
    MakeGlyph('k', {{{0, 0}, {0, 8}}, {{0, 2}, {4, 4}}, {{0, 2}, {4, 0}}}),
    MakeGlyph('l', {{{2, 0}, {2, 8}}, {{1, 0}, {3, 0}}, {{2, 8}, {1, 8}}}),
    MakeGlyph('m', {{{0, 0}, {0, 4}, {1, 5}, {2, 4}, {2, 2}, {2, 4}, {3, 5}, {4, 4}, {4, 0}}}),
    MakeGlyph('n', {{{0, 0}, {0, 5}}, {{0, 4}, {1, 5}, {3, 5}, {4, 4}, {4, 0}}}),
    MakeGlyph('o', {{{0, 1}, {0, 4}, {1, 5}, {3, 5}, {4, 4}, {4, 1}, {3, 0}, {1, 0}, {0, 1}}}),
    MakeGlyph('p', {{{0, 1}, {0, 4}, {1, 5}, {3, 5}, {4, 4}, {4, 1}, {3, 0}, {1, 0}, {0, 1}},
                    {{0, 5}, {0, -3}}}),
    MakeGlyph('q', {{{0, 1}, {0, 4}, {1, 5}, {3, 5}, {4, 4}, {4, 1}, {3, 0}, {1, 0}, {0, 1}},
                    {{4, 1}, {4, -3}, {5, -4}, {6, -4}, {7, -3}}}),
    MakeGlyph('r', {{{0, 0}, {0, 5}, {0, 4}, {1, 5}, {3, 5}, {4, 4}, {4, 3}}}),
    ShrunkGlyph('s', kCapitalS, kSmallSDivisor),
    MakeGlyph('t', {{{0, 8}, {0, 1}, {1, 0}, {2, 0}, {3, 1}}, {{-1, 5}, {2, 5}}}),
    MakeGlyph('u', {{{0, 5}, {0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 5}}}),
    MakeGlyph('v', {{{0, 5}, {2, 0}, {4, 5}}}),
    MakeGlyph('w', {{{0, 5}, {1, 0}, {2, 4}, {3, 0}, {4, 5}}}),
    MakeGlyph('x', {{{0, 5}, {4, 0}}, {{0, 0}, {4, 5}}}),
    MakeGlyph('y', {{{0, 5}, {2, 0}}, {{4, 5}, {1, -3}}}),
    MakeGlyph('z', {{{0, 5}, {4, 5}, {0, 0}, {4, 0}}}),
};

// The glyph of a character, or nullptr for one of the 185 byte values without a glyph.
const Glyph* FindGlyph(char character);

}  // namespace dipole::font
