// The component text notation: parsing, writing, and the real report files.
#include "StreamClasses.h"

#include "classes/ObjectText.h"
#include "support/RealReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cmath>
#include <sstream>

namespace {

// Parses the text into binary, then writes that binary back as text. The rewind to position 0 is
// needed because writing leaves the memory stream's position at its end. Without it the reader
// would start past the data. Each test below goes through this one path, so a failure can come
// from either direction.
std::string TextToBinaryToText(const std::string& Text) {
  TStringStream In(Text);
  TMemoryStream Binary;
  ObjectTextToBinary(In, Binary);
  Binary.SetPosition(0);
  TStringStream Out;
  ObjectBinaryToText(Binary, Out);
  return Out.DataString();
}

// Puts a '\r' before each '\n' that lacks one, so expected text written with plain '\n' can be
// compared with the writer's CRLF line ends. For example "a\nb\r\n" becomes "a\r\nb\r\n", and the
// pair that is already there is not doubled.
std::string Crlf(std::string_view S) {
  std::string R;
  for (size_t I = 0; I < S.size(); ++I) {
    // The I == 0 test stops S[I - 1] from reading before the start when the text begins with '\n'.
    if (S[I] == '\n' && (I == 0 || S[I - 1] != '\r')) R += '\r';
    R += S[I];
  }
  return R;
}

// One object holds one property of each value kind: negative, 64-bit and float numbers, float
// suffixes s and c, empty, quoted and #-coded strings, booleans, nil, dotted references, sets,
// binary, collections, inherited and inline children, and a child with no name.
TEST(ObjectText, ValuesOfEveryKindSurviveTextToBinaryToText) {
  const char* Text =
      "object Form1: TForm\n"
      "  Left = -208\n"
      "  Big = 9000000000\n"
      "  Hex = 255\n"
      "  Ratio = 1899.70833333333\n"
      "  Tiny = 1E-5\n"
      "  S = 1.5s\n"
      "  C = 125000c\n"
      "  Empty = ''\n"
      "  Quote = 'a'#39'b'\n"
      "  Codes = #13#10\n"
      "  Flag = True\n"
      "  Nothing = nil\n"
      "  Ref = dmDatabase.qrPrnDocLines\n"
      "  Set = [fsBold, fsItalic]\n"
      "  NoSet = []\n"
      "  Small = {0A0B}\n"
      "  Params = <>\n"
      "  Data = <\n"
      "    item [2]\n"
      "      Name = 'x'\n"
      "    end>\n"
      "  inherited Band: TQRBand [3]\n"
      "  end\n"
      "  inline Frame1: TFrame1\n"
      "  end\n"
      "  object TNoName\n"
      "  end\n"
      "end\n";
  // Equality with Crlf(Text) means every line must come back byte for byte, apart from the line
  // ends.
  EXPECT_EQ(TextToBinaryToText(Text), Crlf(Text));
}

// Numbers come back in one style: 15 significant digits with no trailing zeros. So
// 1899.708333333333000000 becomes 1899.70833333333, and -2.645833333333333000 becomes
// -2.64583333333333. Hex is read as a value and written in decimal, so $FF becomes 255.
TEST(ObjectText, NumbersInEitherStyleAndHexReadAsValues) {
  std::string Out = TextToBinaryToText(
      "object A: T\n"
      "  V = (\n"
      "    100.000000000000000000\n"
      "    1899.708333333333000000\n"
      "    -2.645833333333333000\n"
      "    0\n"
      "    $FF)\n"
      "end\n");
  EXPECT_EQ(Out,
            Crlf("object A: T\n  V = (\n    100\n    1899.70833333333\n    -2.64583333333333\n    0\n    255)\nend\n"));
}

// A string longer than 64 characters is written as 64-character quoted chunks joined by " +". The
// chunks start on a new line, indented one level deeper. In a list, the item's first line is left
// empty. A #-coded character counts as one of the 64: 63 'a' plus #233 fill one chunk, so 'b'
// starts the next.
TEST(ObjectText, LongStringsAreCutIn64CharacterChunks) {
  std::string Chunk(64, 'x');
  std::string Text = "object A: T\n  Caption = '" + Chunk + Chunk + "y'\n  L = (\n    '" + Chunk + "z'\n    '" + Chunk +
                     "')\n  Codes = '" + std::string(63, 'a') + "'#233'b'\nend\n";
  std::string Expected =
      "object A: T\n"
      "  Caption = \n"
      "    '" +
      Chunk +
      "' +\n"
      "    '" +
      Chunk +
      "' +\n"
      "    'y'\n"
      "  L = (\n"
      "    \n"
      "      '" +
      Chunk +
      "' +\n"
      "      'z'\n"
      "    '" +
      Chunk +
      "')\n"
      "  Codes = \n"
      "    '" +
      std::string(63, 'a') +
      "'#233 +\n"
      "    'b'\n"
      "end\n";
  EXPECT_EQ(TextToBinaryToText(Text), Crlf(Expected));
}

// Seventy "AB" pairs give 140 hex digits, written as lines of 64, 64 and 12.
TEST(ObjectText, BinaryDataIs64HexDigitsALine) {
  std::string Hex;
  for (int I = 0; I < 70; ++I) Hex += "AB";
  std::string Out = TextToBinaryToText("object A: T\n  Picture.Data = {" + Hex + "}\nend\n");
  EXPECT_EQ(Out, Crlf("object A: T\n  Picture.Data = {\n    " + Hex.substr(0, 64) + "\n    " + Hex.substr(64, 64) +
                      "\n    " + Hex.substr(128) + "}\nend\n"));
}

TEST(ObjectText, ParserErrorsNameTheLineAndColumn) {
  const struct {
    const char* Text;
    const char* Message;
  } Cases[] = {
      {"object A: T\n  Title 'x'\nend\n", "'=' expected on line 2, column 9"},
      {"object A: T\n  Title = 'x\nend\n", "Invalid string constant on line 2, column 11"},
      {"objekt A: T\nend\n", "OBJECT expected on line 1, column 1"},
      {"object A: T\n  Title = 'x'\n", "END expected on line 3, column 1"},
      {"object A: T\n  Data = {0G}\nend\n", "Invalid binary value on line 2, column 12"},
      {"object A: T\n  Data = {ABC}\nend\n", "Invalid binary value on line 2, column 10"},
      {"object A: T\n  Title = ,\nend\n", "Invalid property value on line 2, column 11"},
      {"object A: T\n  L = (\n    'a'\n", "')' expected on line 4, column 1"},
      {"object A: T\n  S = [a b]\nend\n", "',' expected on line 2, column 10"},
      {"object A: T\n  S = #70000\nend\n", "Invalid string constant on line 2, column 7"},
      {"object A: T\nend\nend\n", "End of text expected on line 3, column 1"},
      {"", "OBJECT expected on line 1, column 1"},
  };
  // ADD_FAILURE marks a case that parsed without error but lets the loop go on to the remaining
  // cases.
  for (const auto& C : Cases) {
    TStringStream In(C.Text);
    TMemoryStream Out;
    try {
      ObjectTextToBinary(In, Out);
      ADD_FAILURE() << C.Text;
    } catch (const EParserError& E) {
      EXPECT_EQ(E.Message(), C.Message) << C.Text;
    }
  }
}

// One hundred thousand nested '(' must end in EParserError instead of a crash.
TEST(ObjectText, DeepNestingIsRefusedRatherThanOverflowingTheStack) {
  std::string Text = "object A: T\n  L = " + std::string(100000, '(') + "\nend\n";
  TStringStream In(Text);
  TMemoryStream Out;
  EXPECT_THROW(ObjectTextToBinary(In, Out), EParserError);
}

// Numbers compare as values: the files use two number styles, this writer one.
void ExpectSameApartFromNumberStyle(const std::string& Expected, const std::string& Actual, const std::string& File) {
  // The two texts are read line by line. ASSERT_EQ on whether each still has a line stops at the
  // first length mismatch, leaving only this helper. When both end together, the helper returns.
  // Each pair of lines is judged by SameApartFromNumberStyle, so 18-decimal numbers match their
  // 15-digit form.
  std::istringstream A(Expected), B(Actual);
  std::string LA, LB;
  for (int Line = 1;; ++Line) {
    bool MoreA = static_cast<bool>(std::getline(A, LA)), MoreB = static_cast<bool>(std::getline(B, LB));
    ASSERT_EQ(MoreA, MoreB) << File << ": length differs at line " << Line;
    if (!MoreA) return;
    EXPECT_TRUE(SameApartFromNumberStyle(LA, LB)) << File << " line " << Line << ":\n" << LA << "\n" << LB;
  }
}

// The test parameter is a report file name, turned into a path by RealReportPath.
class RealReports : public ::testing::TestWithParam<std::string> {};

TEST_P(RealReports, ConvertTextToBinaryToTextWithoutChange) {
  std::string Path = RealReportPath(GetParam());
  // Skipped rather than failed where the report files are not present.
  if (!FileExists(Path)) GTEST_SKIP() << "real report files are not here";
  // Crlf lets a file stored with LF line ends be compared with the writer's CRLF output.
  std::string Original = Crlf(ReadFileBytes(Path));
  std::string Converted = TextToBinaryToText(Original);
  // A15 is true when no number ends in ".000000000000000000". Only then is an exact byte-for-byte
  // match required; otherwise lines are compared number by number.
  bool A15 = Original.find(".000000000000000000") == std::string::npos;
  if (A15)
    EXPECT_EQ(Converted, Original) << "a file in this writer's number style comes back byte for byte";
  else
    ExpectSameApartFromNumberStyle(Original, Converted, GetParam());
}

// Makes one test per name from RealReportFileNames, each named by TRealReportName.
INSTANTIATE_TEST_SUITE_P(Files, RealReports, ::testing::ValuesIn(RealReportFileNames()), TRealReportName());

}  // namespace
