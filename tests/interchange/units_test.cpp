#include "interchange/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace dipole::interchange {
namespace {

Real Typed(const char* text) {
  return std::strtold(text, nullptr);
}

struct Spelling {
  const char* text;
  ValueOption (*option)(std::string);
  const char* sameAs;  // the bare number it must equal exactly, in the option's unit
};

// Each spelling must give exactly the value of typing the converted number, so a unit
// costs no precision (the classic model computes in 80 bits).
TEST(UnitsTest, SpellingsGiveTheConvertedNumberExactly) {
  const Spelling cases[] = {
      {"10", LengthOption, "10"},
      {"-2.5e-1", LengthOption, "-0.25"},
      {"10m", LengthOption, "10"},
      {"10M", LengthOption, "10"},  // M is the metre too, never mega
      {"10 m", LengthOption, "10"},
      {"33ft", LengthOption, "10.0584"},
      {"33FT", LengthOption, "10.0584"},
      {"33 feet", LengthOption, "10.0584"},
      {"2.5in", LengthOption, "0.0635"},
      {"1.6mm", LengthOption, "0.0016"},
      {"25cm", LengthOption, "0.25"},
      {"1e3mm", LengthOption, "1"},
      {".5m", LengthOption, "0.5"},
      {"14.2MHz", FrequencyOption, "14.2"},
      {"14.2mhz", FrequencyOption, "14.2"},
      {"14.2", FrequencyOption, "14.2"},
      {"7100kHz", FrequencyOption, "7.1"},
      {"7.1e6Hz", FrequencyOption, "7.1"},
      {"0.0071GHz", FrequencyOption, "7.1"},
      {"1.6mm", RadiusOption, "0.16"},
      {"0.5in", RadiusOption, "1.27"},
      {"0.2", RadiusOption, "0.2"},
      {"2mm", DiameterOption, "0.1"},
      {"1in", DiameterOption, "1.27"},
  };
  for (const Spelling& c : cases) {
    EXPECT_EQ(ParseValue(c.text, c.option("--x")), Typed(c.sameAs)) << c.text;
  }
}

// The AWG formula at its defining points (36 AWG = 0.127 mm, 0000 AWG = 0.46 in) and at
// sizes every ham knows (ASTM B258 table: 12 AWG 2.053 mm, 14 AWG 1.628 mm).
TEST(UnitsTest, WireGaugesGiveTheTabulatedDiameters) {
  EXPECT_NEAR(static_cast<double>(AwgDiameterMillimetres(36)), 0.127, 1e-15);
  EXPECT_NEAR(static_cast<double>(AwgDiameterMillimetres(-3)), 11.684, 1e-12);  // 0.46 in
  EXPECT_NEAR(static_cast<double>(AwgDiameterMillimetres(12)), 2.053, 5e-4);
  EXPECT_NEAR(static_cast<double>(AwgDiameterMillimetres(14)), 1.628, 5e-4);
  EXPECT_NEAR(static_cast<double>(AwgDiameterMillimetres(10)), 2.588, 5e-4);
  EXPECT_NEAR(static_cast<double>(AwgDiameterMillimetres(40)), 0.0799, 5e-5);

  struct Gauge {
    const char* text;
    int gauge;
  };
  const Gauge gauges[] = {{"12awg", 12},  {"12AWG", 12},   {"12 awg", 12}, {"0awg", 0},
                          {"1/0awg", 0},  {"00awg", -1},   {"2/0awg", -1}, {"000awg", -2},
                          {"4/0awg", -3}, {"0000awg", -3}, {"40awg", 40}};
  for (const Gauge& g : gauges) {
    const Real radiusCm = AwgDiameterMillimetres(g.gauge) / 20;
    EXPECT_EQ(ParseValue(g.text, RadiusOption("--radius")), radiusCm) << g.text;
    // A gauge names a diameter: --diameter 12awg is the same wire as --radius 12awg.
    EXPECT_EQ(ParseValue(g.text, DiameterOption("--diameter")), radiusCm) << g.text;
  }
}

struct Refusal {
  const char* text;
  ValueOption (*option)(std::string);
  const char* says;  // a piece the message must contain
};

TEST(UnitsTest, RefusalsSayWhatTheOptionTakes) {
  const Refusal cases[] = {
      {"", LengthOption, "--x needs a value"},
      {"ft", LengthOption, "needs a number, got 'ft'"},
      {"abc", LengthOption, "needs a number"},
      {"5 ", LengthOption, "needs a number"},
      {"0x10", LengthOption, "unknown unit 'x10'"},
      {"3yd", LengthOption, "unknown unit 'yd' in '3yd'; it takes a length (m, cm, mm, ft, in)"},
      {"14MHz", LengthOption, "--x takes a length (m, cm, mm, ft, in), not a frequency"},
      {"10m", FrequencyOption, "not a length ('10m'); m is the metre"},
      {"12awg", LengthOption, "not a wire gauge"},
      {"12awg", FrequencyOption, "not a wire gauge"},
      {"14MHz", RadiusOption, "a length (m, cm, mm, ft, in) or a wire gauge (12awg)"},
      {"12.5awg", RadiusOption, "'12.5' is not a wire gauge from 0000 (4/0) to 40"},
      {"41awg", RadiusOption, "not a wire gauge"},
      {"00000awg", RadiusOption, "not a wire gauge"},
      {"5/0awg", RadiusOption, "not a wire gauge"},
      {"012awg", RadiusOption, "not a wire gauge"},
      {"awg", RadiusOption, "needs a number"},
      {"2", DiameterOption, "--x needs a unit"},
      {"nan", LengthOption, "needs a number"},
      {"inf", FrequencyOption, "needs a number"},
      {"infm", LengthOption, "needs a number"},
      {"1e99999", LengthOption, "too large"},
      {"1e5000m", LengthOption, "too large"},
      {"1e4932km", LengthOption, "unknown unit"},
      {"1e4932GHz", FrequencyOption, "too large"},  // finite in GHz, not in MHz
      {"1e4933ft", LengthOption, "too large"},
  };
  for (const Refusal& c : cases) {
    try {
      ParseValue(c.text, c.option("--x"));
      ADD_FAILURE() << "'" << c.text << "' was taken";
    } catch (const UnitError& error) {
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos)
          << "'" << c.text << "': " << error.what();
    }
  }
}

TEST(UnitsTest, UnitListsForHelp) {
  EXPECT_EQ(UnitList(Quantity::kLength), "m, cm, mm, ft, in");
  EXPECT_EQ(UnitList(Quantity::kFrequency), "Hz, kHz, MHz, GHz");
}

}  // namespace
}  // namespace dipole::interchange
