#include "driver/sweep_kinds.h"

#include "platform/rounding.h"

namespace dipole::driver {

namespace {

constexpr std::string_view kLengthEntry = "Enter Freq (MHz), Start/Stop Lengths (m), Radius (cm)";
constexpr std::string_view kImpedanceCaption =
    "Ohms    Solid: Resistance (R)    Dashed: Reactance (X)";

constexpr std::array<SweepKindTexts, kSweepKindCount> kTexts = {{
    {"         1 - Admittance vs Length",
     kLengthEntry,
     4,
     "%              G & B vs Length   ",
     " min     ",
     ".6,.8,9,4,1,1,4,4,2,1.25,1.2,1.2,1.2,ON",
     "DIPOLE ABOVE GROUND:  ADMITTANCE vs LENGTH  ",
     "End-to-End Length (meters)",
     "MilliMhos   Solid: Conductance (G)   Dashed: Susceptance (B)",
     "      L         G         B      ",
     3,
     {9, 9, 9, 0}},
    {"         2 - Impedance vs Length",
     kLengthEntry,
     4,
     "%              Z vs Length    ",
     " min       ",
     ".6,.8,9,4,1,1,4,2,2,1.25,1.2,1.2,1.2,ON",
     "DIPOLE ABOVE GROUND:  Zin vs LENGTH  ",
     "End-to-End Length (meters)",
     kImpedanceCaption,
     "      L         R         X      ",
     3,
     {9, 10, 10, 0}},
    {"         3 - Impedance vs Radius",
     "Enter Freq (MHz), Length (m), Start/Stop Radii (cm)",
     4,
     "%              Z vs Radius    ",
     " min     ",
     ".6,.8,9,4,1,1,4,2,2,1.25,1.2,1.2,1.2,ON",
     "DIPOLE ABOVE GROUND:  Zin vs RADIUS  ",
     "Dipole Radius (cm)",
     kImpedanceCaption,
     "    A(cm)         R         X      ",
     3,
     {9, 10, 10, 0}},
    {"         4 - Impedance vs Frequency",
     "Enter Length (m), Start/Stop Frequencies (MHz), Radius (cm)",
     4,
     "%              Z vs Frequency    ",
     " min     ",
     ".6,.8,9,4,1,1,4,2,2,1.25,1.2,1.2,1.2,ON",
     "DIPOLE OVER GROUND: Zin vs FREQ  ",
     "Frequency (MHz)",
     kImpedanceCaption,
     "   F(MHz)         R         X      ",
     3,
     {9, 10, 10, 0}},
    {"         5 - Impedance vs Height Above Ground",
     "Enter Freq (MHz), Dipole Length (m), Start/Stop Heights (m), Radius (cm)",
     5,
     "%              Z vs Height    ",
     " min       ",
     ".6,.8,9,4,1,1,4,2,3,1.25,1.2,1.2,1.2,ON",
     "DIPOLE ABOVE GROUND:  Zin vs HEIGHT  ",
     "Height Above Ground (meters)",
     "OHMS   Solid: Rin   Dashed: Xin   Top Curve: MAG(Zin)",
     "     H(m)         R         X      Mag(Zin)",
     4,
     {9, 10, 10, 10}},
}};

}  // namespace

const SweepKindTexts& TextsOf(SweepKind kind) {
  return kTexts[static_cast<std::size_t>(static_cast<int>(kind) - 1)];
}

std::optional<SweepKind> MenuChoice(Real firstNumber) {
  // Rounding comes before the range test: 0.5 becomes 0 and is refused, 1.5 and 2.5 both choose 2,
  // and 5.5 becomes 6 and is refused.
  const Real rounded = RoundHalfEven(firstNumber);
  // The negated form matters: a NaN fails both comparisons and is refused here, before the cast to
  // an integer.
  if (!(rounded >= 1 && rounded <= kSweepKindCount)) return std::nullopt;
  return static_cast<SweepKind>(static_cast<int16_t>(rounded));
}

}  // namespace dipole::driver
