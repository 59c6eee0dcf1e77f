// The run-time library: Format, number conversions, strings and files.
#include "classes/SysUtils.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <filesystem>

namespace {

// %5s pads on the left and %-5s on the right. %.3d pads with zeros. %x writes uppercase hex. "%1:s
// %0:s %s" gives "b a b" because a plain %s takes the argument after the last one used. A string
// for %d, or too few arguments, raises EConvertError.
TEST(Format, SpecifiersWidthsPrecisionsAndIndexes) {
  EXPECT_EQ(Format("%s=%d", {"Tag", 3}), "Tag=3");
  EXPECT_EQ(Format("[%5s|%-5s]", {"ab", "cd"}), "[   ab|cd   ]");
  EXPECT_EQ(Format("%.3d %x %.4x", {7, 255, 255}), "007 FF 00FF");
  EXPECT_EQ(Format("%1:s %0:s %s", {"a", "b"}), "b a b");
  EXPECT_EQ(Format("100%%", {}), "100%");
  EXPECT_EQ(Format("No se encuentra el fichero %s", {"C:\\R\\x.rpt"}), "No se encuentra el fichero C:\\R\\x.rpt");
  EXPECT_EQ(Format("%d", {int64_t(-9000000000)}), "-9000000000");
  EXPECT_THROW(Format("%d", {"text"}), EConvertError);
  EXPECT_THROW(Format("%s %s", {"one"}), EConvertError);
}

// 2.345 becomes "2,35" with the comma separator, and %n groups thousands with '.'. The saved
// settings are put back at the end, which EXPECT failures do not skip.
TEST(Format, FloatSpecifiersUseTheDecimalSeparator) {
  TFormatSettings Saved = FormatSettings();
  FormatSettings().DecimalSeparator = ',';
  FormatSettings().ThousandSeparator = '.';
  EXPECT_EQ(Format("%.2f", {2.345}), "2,35");
  EXPECT_EQ(Format("%n", {1234567.5}), "1.234.567,50");
  FormatSettings() = Saved;
}

// Values round to 15 significant digits: 718 * 254 / 96 = 1899.7083333... becomes
// 1899.70833333333. An exponent appears only from 1E15 upward and below 0.0001, so 0.0001 stays
// plain and 0.00001 is 1E-5.
TEST(FloatToStr, FifteenSignificantDigitsAndExponentOnlyWhereNeeded) {
  const std::pair<double, const char*> Cases[] = {
      {0, "0"},
      {100, "100"},
      {0.1, "0.1"},
      {63.5, "63.5"},
      {718 * 254.0 / 96, "1899.70833333333"},
      {17 * 254.0 / 96, "44.9791666666667"},
      {-2 * 254.0 / 96, "-5.29166666666667"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},
      {0.0001, "0.0001"},
      {0.00001, "1E-5"},
      {1.5e-7, "1.5E-7"},
      {0.125, "0.125"},
      {2.5, "2.5"},
  };
  for (const auto& [V, Text] : Cases) EXPECT_EQ(FloatToStr(V, InvariantFormatSettings()), Text) << V;
}

// -0.004 rounds to zero and loses its sign. ';' splits the pattern into positive, negative and
// zero sections. Quoted text is copied as it stands, and an empty pattern gives the general form.
TEST(FormatFloat, PicturePatterns) {
  const struct {
    const char* Pattern;
    double Value;
    const char* Text;
  } Cases[] = {
      {"##0.00", 1234.5, "1234.50"},
      {"##0.00", 0.5, "0.50"},
      {"##0.00", -0.004, "0.00"},
      {"##0.00", -12.345, "-12.35"},
      {"#,##0.00", 1234567.891, "1,234,567.89"},
      {"0.##", 1.0, "1"},
      {"0.##", 2.5, "2.5"},
      {"0", 2.5, "3"},  // halves round away from zero
      {"0", -2.5, "-3"},
      {"0.00;(0.00)", -3.14159, "(3.14)"},
      {"0.00;(0.00);'zero'", 0.0, "zero"},
      {"0.00E+00", 12345, "1.23E+04"},
      {"'Total: '0.00", 5, "Total: 5.00"},
      {"000", 7, "007"},
      {"", 1.5, "1.5"},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(FormatFloat(C.Pattern, C.Value, InvariantFormatSettings()), C.Text) << C.Pattern;
  TFormatSettings Comma;
  Comma.DecimalSeparator = ',';
  Comma.ThousandSeparator = '.';
  EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, Comma), "1.234,50");
}

// A leading space is accepted but a trailing one is not. "$FFFFFFFF" wraps to -1 in 32 bits.
// 99999999999 does not fit and is refused, as is "$" alone. StrToFloat accepts only the separator
// it is given, refuses overflow such as 1e999, and StrToBool refuses "yes".
TEST(Conversions, IntegersAndFloatsNameTheTextTheyReject) {
  EXPECT_EQ(StrToInt("42"), 42);
  EXPECT_EQ(StrToInt(" -42"), -42);
  EXPECT_EQ(StrToInt("$FF"), 255);
  EXPECT_EQ(StrToInt("$FFFFFFFF"), -1);
  EXPECT_EQ(StrToInt64("-9223372036854775808"), INT64_MIN);
  for (const char* Bad : {"", "12 ", "1.5", "abc", "99999999999", "$"}) {
    try {
      StrToInt(Bad);
      ADD_FAILURE() << Bad;
    } catch (const EConvertError& E) {
      EXPECT_EQ(E.Message(), std::string("'") + Bad + "' is not a valid integer value");
    }
  }
  TFormatSettings Comma;
  Comma.DecimalSeparator = ',';
  EXPECT_DOUBLE_EQ(StrToFloat("1,5", Comma), 1.5);
  EXPECT_DOUBLE_EQ(StrToFloat(" -2.5E3 ", InvariantFormatSettings()), -2500);
  try {
    StrToFloat("1.5", Comma);
    FAIL();
  } catch (const EConvertError& E) {
    EXPECT_EQ(E.Message(), "'1.5' is not a valid floating point value");
  }
  EXPECT_THROW(StrToFloat("1e999", InvariantFormatSettings()), EConvertError);
  EXPECT_TRUE(StrToBool("true"));
  EXPECT_THROW(StrToBool("yes"), EConvertError);
}

TEST(Strings, CaseTrimmingAndIdentifiers) {
  EXPECT_EQ(Trim("\t a b \r\n"), "a b");
  // UpperCase and SameText change or fold only ASCII letters. The Ansi forms also map é to É.
  EXPECT_EQ(UpperCase("abc\xc3\xa9"), "ABC\xc3\xa9");  // ASCII letters only
  EXPECT_EQ(AnsiUpperCase("abc\xc3\xa9"), "ABC\xc3\x89");
  EXPECT_LT(CompareText("Height", "left"), 0);
  EXPECT_TRUE(SameText("TQRLabel", "tqrlabel"));
  EXPECT_FALSE(SameText("\xc3\xa9", "\xc3\x89"));
  EXPECT_TRUE(AnsiSameText("\xc3\xa9", "\xc3\x89"));
  EXPECT_TRUE(IsValidIdent("_a1"));
  EXPECT_FALSE(IsValidIdent("1a"));
  EXPECT_EQ(QuotedStr("it's"), "'it''s'");
  EXPECT_EQ(StringReplace("aXbxc", "x", "-", rfReplaceAll | rfIgnoreCase), "a-b-c");
}

// The unpaired 0xD800 must survive UTF-16 to UTF-8 and back while the result still passes IsUtf8.
// The emoji tests a surrogate pair. A lone "\x95" is not valid UTF-8.
TEST(Strings, Utf16RoundTripKeepsUnpairedSurrogates) {
  std::u16string W = u"a\u00e9\u4e2d";
  W += char16_t(0xD800);  // unpaired
  W += u"\U0001F600";
  std::string U = Utf16ToUtf8(W);
  EXPECT_TRUE(IsUtf8(U));
  EXPECT_EQ(Utf8ToUtf16(U), W);
  EXPECT_FALSE(IsUtf8("\x95"));
  EXPECT_FALSE(IsUtf8("\xCA\xFD\xBE\xDD"));  // GBK bytes
}

// Both '/' and '\' count as delimiters, and the path keeps its trailing one. ExtractFileExt looks
// only after the last delimiter, so the dot in "/a.b/" gives no extension.
TEST(FileNames, PathsKeepTheirDelimiter) {
  EXPECT_EQ(ExtractFilePath("/usr/bin/ombrel"), "/usr/bin/");
  EXPECT_EQ(ExtractFilePath("C:\\R\\x.rpt"), "C:\\R\\");
  EXPECT_EQ(ExtractFilePath("x.rpt"), "");
  EXPECT_EQ(ExtractFileName("/a/b.rpt"), "b.rpt");
  EXPECT_EQ(ExtractFileExt("/a.b/c"), "");
  EXPECT_EQ(ExtractFileExt("c.RPT"), ".RPT");
  EXPECT_EQ(ChangeFileExt("/a/c.rpt", ".pdf"), "/a/c.pdf");
  EXPECT_EQ(ExtractFilePath(ParamStr(0)),
            IncludeTrailingPathDelimiter(std::filesystem::path(ParamStr(0)).parent_path().string()));
}

// Each test gets a folder named with the process id, removed in TearDown. Entries counts what is
// in it.
class FilesTest : public ::testing::Test {
protected:
  void SetUp() override {
    Dir = std::filesystem::temp_directory_path() / ("omb_sysutils_" + std::to_string(::getpid()));
    std::filesystem::create_directories(Dir);
  }
  void TearDown() override { std::filesystem::remove_all(Dir); }
  size_t Entries() const {
    return static_cast<size_t>(
        std::distance(std::filesystem::directory_iterator(Dir), std::filesystem::directory_iterator()));
  }
  std::filesystem::path Dir;
};

// The second write replaces "first" with 12 bytes that include a NUL. One entry afterwards shows
// that no extra file was left beside it.
TEST_F(FilesTest, WritesAreWholeAndLeaveNoTemporaries) {
  std::string F = (Dir / "a.rpt").string();
  WriteFileBytes(F, "first");
  WriteFileBytes(F, std::string("second\0bytes", 12));
  EXPECT_EQ(ReadFileBytes(F), std::string("second\0bytes", 12));
  EXPECT_EQ(Entries(), 1u);
  EXPECT_TRUE(FileExists(F));
  EXPECT_FALSE(FileExists(Dir.string())) << "a folder is not a file";
}

// A write into a missing folder raises EFCreateError, and a read raises EFOpenError with "No such
// file". Both messages name the path, and no entry is left in the folder afterwards.
TEST_F(FilesTest, ErrorsNameTheFile) {
  std::string Missing = (Dir / "nope" / "a.rpt").string();
  try {
    WriteFileBytes(Missing, "x");
    FAIL();
  } catch (const EFCreateError& E) {
    EXPECT_NE(E.Message().find(Missing), std::string::npos) << E.Message();
  }
  try {
    ReadFileBytes(Missing);
    FAIL();
  } catch (const EFOpenError& E) {
    EXPECT_NE(E.Message().find(Missing), std::string::npos);
    EXPECT_NE(E.Message().find("No such file"), std::string::npos) << E.Message();
  }
  EXPECT_EQ(Entries(), 0u);
}

}  // namespace
