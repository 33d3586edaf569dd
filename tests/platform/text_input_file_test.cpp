/*
 * Checks how TextInputFile splits a file into number and text items, and which error it raises
 * when it cannot. Most tests write exact bytes to a fresh directory and read them back through the
 * class; failures are turned into an error number and a message that can be compared. Reading
 * moves forward through one file, so the order of calls within a test is part of what it checks.
 * Malformed numbers are run from a table, and the last test reads a data file from the data
 * directory.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/runtime_error.h"
#include "platform/text_file.h"
#include "support/paths.h"
#include "support/test_names.h"

namespace dipole::platform {
namespace {

std::filesystem::path WriteFixture(const std::string& bytes) {
  auto path = testing::FreshTempDir() / "items.txt";
  // Binary mode keeps every CR and LF as given. The unnamed stream closes at the end of the
  // statement, so the bytes are on file before the path is returned.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// The error number of `action`, or -1 when it does not throw.
template <typename Action>
int ErrorOf(Action action, std::string* message = nullptr) {
  try {
    action();
  } catch (const RunTimeError& error) {
    // The message is written only on a throw; otherwise the caller's string keeps its old content.
    // Exceptions of other types pass through and fail the test.
    if (message) *message = error.what();
    return error.number();
  }
  return -1;
}

TEST(TextInputFileTest, NumberItemsEndAtBlanksCommasAndEveryKindOfLineEnd) {
  // Covers a comma, CR LF, a blank, LF, a blank followed by a comma as one separator, a lone CR,
  // and an empty line that number reading skips. Blanks and a line end after the last item do not
  // count as more data, so AtEnd is true there.
  TextInputFile file(WriteFixture("  1.5,2\r\n3 4\n 5 ,\r6\r\n\r\n  -7.25e1  \n"));
  for (Real expected : {1.5L, 2.0L, 3.0L, 4.0L, 5.0L, 6.0L, -72.5L}) {
    EXPECT_FALSE(file.AtEnd());
    EXPECT_EQ(file.ReadNumber(), expected);
  }
  EXPECT_TRUE(file.AtEnd());
}

TEST(TextInputFileTest, ReadsTheLayoutLineAndCaptionsAsTheResultsFileHoldsThem) {
  TextInputFile file(
      WriteFixture(".6,.8,9,4,1,1,4,2,2,1.25,1.2,1.2,1.2,ON\r\n"
                   "DIPOLE ABOVE GROUND:  Zin vs LENGTH   3 MODES\r\n"
                   "      L         R         X      \r\n"
                   "   1.0000   73.1235   -0.2500\r\n"
                   "%10000.0000 %123456.0000 -1.0000\r\n"));
  // The comma after the thirteenth number is used up with it, so ReadText goes on in the same line
  // and finds "ON".
  for (int i = 0; i < 13; ++i) file.ReadNumber();
  EXPECT_EQ(file.ReadText(), "ON");
  EXPECT_EQ(file.ReadText(), "DIPOLE ABOVE GROUND:  Zin vs LENGTH   3 MODES");
  EXPECT_EQ(file.ReadText(), "L         R         X      ");  // trailing blanks kept
  // With true, a "%" in front of the number is accepted, as in "%10000.0000". Without the argument
  // it is a type mismatch, which the "%5" case below checks.
  EXPECT_EQ(file.ReadNumber(true), 1);
  EXPECT_EQ(file.ReadNumber(true), 73.1235L);
  EXPECT_EQ(file.ReadNumber(true), -0.25L);
  EXPECT_EQ(file.ReadNumber(true), 10000);
  EXPECT_EQ(file.ReadNumber(true), 123456);
  EXPECT_EQ(file.ReadNumber(true), -1);
  EXPECT_TRUE(file.AtEnd());
}

TEST(TextInputFileTest, TextItemsStopAtACommaAndAnEmptyLineIsAnEmptyItem) {
  // Blanks before an item are dropped, those inside it or before the comma are kept: "  a b , c"
  // gives "a b " and "c". Unlike number items, a text item may be an empty line.
  TextInputFile file(WriteFixture("  a b , c\r\n\r\nlast"));
  EXPECT_EQ(file.ReadText(), "a b ");
  EXPECT_EQ(file.ReadText(), "c");
  EXPECT_EQ(file.ReadText(), "");
  EXPECT_FALSE(file.AtEnd());
  EXPECT_EQ(file.ReadText(), "last");
  EXPECT_TRUE(file.AtEnd());
}

TEST(TextInputFileTest, AtEndLeavesAnEmptyLineBeforeATextItemInPlace) {
  TextInputFile file(WriteFixture("1\r\n\r\ntext"));
  EXPECT_EQ(file.ReadNumber(), 1);
  // The CR LF after the 1 ends that item and the next one is an empty line. AtEnd has to look past
  // it to find "text", but must not consume it, or the next ReadText would return "text".
  EXPECT_FALSE(file.AtEnd());
  EXPECT_EQ(file.ReadText(), "");  // the empty line is still there
}

// The bytes are a std::string so that a case can hold a NUL; inMessage is a fragment the error
// text must contain.
struct BadItem {
  std::string bytes;
  int number;
  std::string inMessage;
};

class BadNumberItem : public ::testing::TestWithParam<BadItem> {};

TEST_P(BadNumberItem, IsReportedWithTheFileTheItemAndTheText) {
  const auto& c = GetParam();
  auto path = WriteFixture(c.bytes);
  TextInputFile file(path);
  std::string message;
  EXPECT_EQ(ErrorOf([&] { file.ReadNumber(); }, &message), c.number);
  EXPECT_NE(message.find(path.string()), std::string::npos) << message;
  // Items count from 1, and the one that fails is included, even when the file is empty.
  EXPECT_NE(message.find("item 1"), std::string::npos) << message;
  EXPECT_NE(message.find(c.inMessage), std::string::npos) << message;
}

// "nan", "inf" and "0x1p3" are forms the C library's strtod accepts, so they need refusing on
// purpose. The 300 ones are all digits and fail for their length alone. "1e5000" is well formed
// but beyond even an extended long double, which ends near 1e4932, hence overflow instead of
// mismatch. The explicit length 3 keeps the NUL inside its string.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadNumberItem,
    ::testing::Values(BadItem{"", RunTimeError::kInputPastEnd, "end of file"},
                      BadItem{" \r\n \n", RunTimeError::kInputPastEnd, "end of file"},
                      BadItem{"abc", RunTimeError::kTypeMismatch, "\"abc\""},
                      BadItem{"1e", RunTimeError::kTypeMismatch, "\"1e\""},
                      BadItem{"nan", RunTimeError::kTypeMismatch, "\"nan\""},
                      BadItem{"inf", RunTimeError::kTypeMismatch, "\"inf\""},
                      BadItem{"0x1p3", RunTimeError::kTypeMismatch, "\"0x1p3\""},
                      BadItem{"%5", RunTimeError::kTypeMismatch, "\"%5\""},
                      BadItem{",2", RunTimeError::kTypeMismatch, "empty item"},
                      BadItem{std::string("1\0002", 3), RunTimeError::kTypeMismatch, "\\x00"},
                      BadItem{std::string(300, '1'), RunTimeError::kTypeMismatch, "longer"},
                      BadItem{std::string(100000, 'x'), RunTimeError::kTypeMismatch, "longer"},
                      BadItem{"1e5000", RunTimeError::kOverflow, "1e5000"}),
    [](const auto& testCase) {
      // GoogleTest takes only unique names of letters, digits and underscores, which raw bytes
      // such as ",2" are not.
      return dipole::testing::CaseName(testCase.index, testCase.param.bytes);
    });

TEST(TextInputFileTest, ItemNumbersCountOnAcrossItems) {
  auto path = WriteFixture("1,2,x");
  TextInputFile file(path);
  file.ReadNumber();
  file.ReadNumber();
  std::string message;
  EXPECT_EQ(ErrorOf([&] { file.ReadNumber(); }, &message), RunTimeError::kTypeMismatch);
  // The two good reads before it must have been counted for the message to say 3.
  EXPECT_NE(message.find("item 3"), std::string::npos) << message;
}

TEST(TextInputFileTest, TextPastTheEndIsInputPastEnd) {
  TextInputFile file(WriteFixture("only"));
  EXPECT_EQ(file.ReadText(), "only");
  EXPECT_EQ(ErrorOf([&] { file.ReadText(); }), RunTimeError::kInputPastEnd);
}

TEST(TextInputFileTest, AHugeTextLineIsRefusedWithoutCrashing) {
  TextInputFile file(WriteFixture(std::string(100000, 'a') + "\r\n"));
  EXPECT_EQ(ErrorOf([&] { file.ReadText(); }), RunTimeError::kTypeMismatch);
}

TEST(TextInputFileTest, OpeningFailuresNameThePath) {
  auto dir = testing::FreshTempDir();
  std::string message;
  EXPECT_EQ(ErrorOf([&] { TextInputFile file(dir / "missing.dat"); }, &message),
            RunTimeError::kFileNotFound);
  EXPECT_NE(message.find("missing.dat"), std::string::npos) << message;
  // On Linux a directory can be opened for reading and fails only when read, yet the error is
  // expected from the constructor.
  EXPECT_EQ(ErrorOf([&] { TextInputFile file(dir); }, &message),
            RunTimeError::kPathFileAccessError);
  EXPECT_NE(message.find(dir.string()), std::string::npos) << message;
}

TEST(TextInputFileTest, ReadingAfterCloseIsAnErrorNotACrash) {
  TextInputFile file(WriteFixture("1"));
  file.Close();
  // A second Close must do nothing, not throw.
  file.Close();
  EXPECT_EQ(ErrorOf([&] { file.ReadNumber(); }), RunTimeError::kPathFileAccessError);
}

TEST(TextInputFileTest, ReadsTheShippedRuleFile) {
  TextInputFile file(testing::DataDir() / "GAUSS32.DAT");
  Real weights = 0;
  // Sixteen pairs, each a point between 0 and 1 followed by its weight, so the two reads in the
  // loop must keep this order.
  for (int m = 0; m < 16; ++m) {
    Real x = file.ReadNumber();
    EXPECT_GT(x, 0);
    EXPECT_LT(x, 1);
    weights += file.ReadNumber();
  }
  EXPECT_NEAR(static_cast<double>(weights), 1.0, 1e-15);  // half of the weights' sum of 2
}

}  // namespace
}  // namespace dipole::platform
