#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_names.h"

namespace dipole::platform::terminal {
namespace {

struct DecodeCase {
  std::string bytes;
  std::vector<int> keys;  // what the bytes give without waiting for more
};

class KeyDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(KeyDecoding, EachKeyIsOnePress) {
  KeyDecoder decoder;
  decoder.Feed(GetParam().bytes);
  std::vector<int> keys;
  while (auto key = decoder.Next()) keys.push_back(*key);
  EXPECT_EQ(keys, GetParam().keys);
  EXPECT_FALSE(decoder.Waiting());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyDecoding,
    ::testing::Values(DecodeCase{"ab\r", {'a', 'b', '\r'}},
                      DecodeCase{"\x1b[A\x1b[B\x1b[C\x1b[D",
                                 {kKeyUp, kKeyDown, kKeyRight, kKeyLeft}},
                      DecodeCase{"\x1bOA\x1bOP", {kKeyUp, kKeyF1}},
                      DecodeCase{"\x1b[15~\x1b[24~\x1b[3~", {kKeyF5, kKeyF12, kKeyDelete}},
                      DecodeCase{"\x1b[[A", {kKeyF1}},             // Linux console
                      DecodeCase{"\x1b[1;5C", {kKeyOther}},        // Ctrl+Right
                      DecodeCase{"\x1b[200~x", {kKeyOther, 'x'}},  // unknown, still one
                      DecodeCase{"\x1bx", {kKeyAltBase + 'x'}},    // Alt+x
                      DecodeCase{"\x1b\x1b[A", {kKeyEscape, kKeyUp}},
                      DecodeCase{"\xc3\xa9z", {kKeyCharacter, 'z'}},  // é
                      DecodeCase{"\xe2\x82\xac", {kKeyCharacter}},    // €
                      DecodeCase{"\x80q", {kKeyCharacter, 'q'}},      // a stray byte
                      DecodeCase{std::string("\0\x7f", 2), {0, 0x7f}}),
    [](const auto& testCase) {
      return dipole::testing::CaseName(testCase.index, testCase.param.bytes);
    });

TEST(KeyDecoderTest, AnUnfinishedSequenceWaitsThenCountsOnceOnFlush) {
  struct Case {
    std::string bytes;
    int flushed;
  };
  for (const Case& c :
       {Case{"\x1b", kKeyEscape}, Case{"\x1b[", kKeyOther}, Case{"\x1b[1;5", kKeyOther},
        Case{"\x1bO", kKeyOther}, Case{"\xc3", kKeyCharacter}}) {
    KeyDecoder decoder;
    decoder.Feed(c.bytes);
    EXPECT_FALSE(decoder.Next().has_value());
    EXPECT_TRUE(decoder.Waiting());
    EXPECT_EQ(decoder.Flush(), c.flushed);
    EXPECT_FALSE(decoder.Waiting());
  }
}

TEST(KeyDecoderTest, ASequenceSplitAcrossReadsIsStillOnePress) {
  KeyDecoder decoder;
  decoder.Feed("\x1b[1");
  EXPECT_FALSE(decoder.Next().has_value());
  decoder.Feed("5~");
  EXPECT_EQ(decoder.Next(), kKeyF5);
  EXPECT_FALSE(decoder.Next().has_value());
}

}  // namespace
}  // namespace dipole::platform::terminal
