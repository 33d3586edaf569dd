#include "app/options.h"

#include <gtest/gtest.h>

namespace dipole::app {
namespace {

TEST(ParseNumberArgument, AcceptsPlainDecimalsOnly) {
  struct Case {
    const char* text;
    bool ok;
    Real value;
  };
  const Case cases[] = {
      {"14.2", true, 14.2L}, {"-3", true, -3},     {".5", true, 0.5L}, {"1e-3", true, 1e-3L},
      {"1E+2", true, 100},   {"1e-5000", true, 0}, {"", false, 0},     {"abc", false, 0},
      {"1,2", false, 0},     {"nan", false, 0},    {"inf", false, 0},  {"0x10", false, 0},
      {"1e5000", false, 0},  {"12abc", false, 0},  {" 1", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.ok) {
      EXPECT_EQ(ParseNumberArgument(c.text, "--x"), c.value);
    } else {
      EXPECT_THROW(ParseNumberArgument(c.text, "--x"), UsageError);
    }
  }
}

TEST(Options, ReadsValuesFlagsAndLists) {
  Options options({"--frequency", "14.2", "--ground=0.005,13", "--json"}, {"frequency", "ground"},
                  {"json"});
  EXPECT_EQ(options.Number("frequency"), 14.2L);
  EXPECT_TRUE(options.Has("json"));
  auto ground = options.NumberList("ground", 2, 2);
  ASSERT_EQ(ground.size(), 2u);
  EXPECT_EQ(ground[1], 13);
  EXPECT_FALSE(options.OptionalNumber("height").has_value());
}

TEST(Options, RefusesWhatItDoesNotKnow) {
  const std::set<std::string> valued = {"frequency", "ground"};
  const std::set<std::string> flags = {"json"};
  using Args = std::vector<std::string>;
  EXPECT_THROW(Options(Args{"--bogus", "1"}, valued, flags), UsageError);
  EXPECT_THROW(Options(Args{"--frequency"}, valued, flags), UsageError);
  EXPECT_THROW(Options(Args{"--frequency", "1", "--frequency", "2"}, valued, flags), UsageError);
  EXPECT_THROW(Options(Args{"stray"}, valued, flags), UsageError);
  EXPECT_THROW(Options(Args{"--json=1"}, valued, flags), UsageError);
  Options options(Args{"--ground", "1,2,3"}, valued, flags);
  EXPECT_THROW(options.NumberList("ground", 2, 2), UsageError);
  EXPECT_THROW(options.Number("frequency"), UsageError);
}

}  // namespace
}  // namespace dipole::app
