/*
 * Checks how raw terminal bytes become key presses: bytes go in through Feed, Next is called until
 * it has no key to give, and Flush settles what is left when nothing more is coming. A key
 * sequence or a multi-byte character counts as one press, even when the decoder has no name for
 * it. Since a read may end in the middle of a sequence, the decoder keeps the unfinished bytes
 * between calls to Feed and reports them through Waiting. Control strings give no key of their
 * own, whether they arrive whole, split or broken off.
 */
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
  // Nothing may be left over: a pending byte here would mean that a complete sequence was taken
  // for an unfinished one.
  EXPECT_FALSE(decoder.Waiting());
}

// A parameterized test's name may hold only letters, digits and underscores, so the raw bytes go
// through CaseName together with the index. The last row gives its length because a plain literal
// would end at the NUL byte.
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
    [](const auto& info) { return dipole::testing::CaseName(info.index, info.param.bytes); });

TEST(KeyDecoderTest, AnUnfinishedSequenceWaitsThenCountsOnceOnFlush) {
  struct Case {
    std::string bytes;
    int flushed;
  };
  // Each row is the start of something longer. An escape byte alone flushes as the Escape key;
  // once a further byte has followed it, the whole remainder counts as one unnamed key, not as its
  // separate characters.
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
  // The two reads join to the sequence of F5. Had the first part been given up early, the 5 and
  // the ~ would come out as typed characters.
  decoder.Feed("\x1b[1");
  EXPECT_FALSE(decoder.Next().has_value());
  decoder.Feed("5~");
  EXPECT_EQ(decoder.Next(), kKeyF5);
  EXPECT_FALSE(decoder.Next().has_value());
}

// Control strings a terminal sends (replies, pastes of escape text): swallowed whole, so
// their bodies never reach an entry line, and what follows them is read as usual.
INSTANTIATE_TEST_SUITE_P(
    ControlStrings, KeyDecoding,
    ::testing::Values(DecodeCase{"\x1b]0;hacked\a1", {'1'}},            // OSC ... BEL
                      DecodeCase{"\x1b]0;hacked\x1b\\2", {'2'}},        // OSC ... ST
                      DecodeCase{"\x1bP1$r0m\x1b\\3", {'3'}},           // DCS ... ST
                      DecodeCase{"\x1b_Gi=1;OK\x1b\\4", {'4'}},         // APC ... ST
                      DecodeCase{"\x1b^private\x1b\\5", {'5'}},         // PM ... ST
                      DecodeCase{"\x1bPq\a#0\x1b\\6", {'6'}},           // BEL ends no DCS
                      DecodeCase{"\x1b]52;c;aGk=\x18x", {'x'}},         // CAN cancels
                      DecodeCase{"\x1b]0;t\x1b[A", {kKeyUp}},           // a key breaks in
                      DecodeCase{"a\x1b]2;\r\n\x7f\ab", {'a', 'b'}}));  // controls inside

TEST(KeyDecoderTest, AControlStringSplitAcrossReadsIsSwallowedWhole) {
  const std::string pasted = "\x1b]0;hacked\x1b\\7";
  // Tries all 12 cuts of the 13 bytes. Cut 1 leaves a lone escape byte, which Next must not hand
  // out as the Escape key, and cut 11 falls between the two bytes that end the string.
  for (std::size_t cut = 1; cut < pasted.size(); ++cut) {
    KeyDecoder decoder;
    std::vector<int> keys;
    decoder.Feed(pasted.substr(0, cut));
    while (auto key = decoder.Next()) keys.push_back(*key);
    decoder.Feed(pasted.substr(cut));
    while (auto key = decoder.Next()) keys.push_back(*key);
    EXPECT_EQ(keys, std::vector<int>{'7'}) << "cut after " << cut;
    EXPECT_FALSE(decoder.Waiting());
  }
}

TEST(KeyDecoderTest, AControlStringBrokenOffIsDroppedOnFlushAndTypingGoesOn) {
  KeyDecoder decoder;
  // The last escape byte could be the first half of the string's end, so the decoder has to wait.
  // Flush then drops everything and returns no key, unlike for an unfinished key sequence.
  decoder.Feed("\x1b]0;never ended\x1b");
  EXPECT_FALSE(decoder.Next().has_value());
  EXPECT_TRUE(decoder.Waiting());
  EXPECT_FALSE(decoder.Flush().has_value());
  EXPECT_FALSE(decoder.Waiting());
  // Both digits must arrive as keys, which shows that Flush also left the state in which bytes are
  // swallowed.
  decoder.Feed("12");
  EXPECT_EQ(decoder.Next(), '1');
  EXPECT_EQ(decoder.Next(), '2');
}

}  // namespace
}  // namespace dipole::platform::terminal
