// ObjectText: the component text notation of forms and reports, and its
// conversion to and from the binary component stream.
//
//   object QuickRep1: TQuickRep
//     Left = 0
//     Font.Name = 'Arial'
//     Functions.DATA = (
//       '0'
//       #39#39)
//     object Band1: TQRBand
//       ...
//     end
//   end
//
// Strings are quoted runs of printable ASCII with every other character as
// '#' and its decimal code, cut into chunks of 64 characters joined by " +".
// Lines end with CR LF; LF alone is accepted when reading.
#pragma once

#include "classes/Filers.h"

#include <string>
#include <vector>

class TParser : public TObject {
  OMB_CLASS(TParser, TObject)
public:
  // Token kinds besides single characters, as the platform numbers them.
  static constexpr char toEOF = 0;
  static constexpr char toSymbol = 1;
  static constexpr char toString = 2;
  static constexpr char toInteger = 3;
  static constexpr char toFloat = 4;
  static constexpr char toWString = 5;

  explicit TParser(std::string_view Text);

  char Token() const { return FToken; }
  char NextToken();
  // The token's text: an identifier, a number, or a string's 8-bit bytes.
  const std::string& TokenString() const { return FTokenString; }
  std::u16string TokenWideString() const { return FTokenWide; }
  int64_t TokenInt() const;
  long double TokenFloat() const;
  // 's', 'c', 'd' after a number (single, currency, date), else 0.
  char FloatType() const { return FFloatType; }
  // An identifier with dotted parts (Module.Component).
  std::string TokenComponentIdent();
  bool TokenSymbolIs(std::string_view S) const { return FToken == toSymbol && SameText(FTokenString, S); }
  void CheckToken(char T) const;
  void CheckTokenSymbol(std::string_view S) const;
  // Hex digits up to '}' as bytes; the token after the '}' is then current.
  std::string HexToBinary();

  int SourceLine() const { return FTokenLine; }
  int SourceColumn() const { return FTokenColumn; }
  // Raises EParserError with the message, line and column.
  [[noreturn]] void Error(const std::string& Message) const;

private:
  void SkipBlanks();

  std::string_view FText;
  size_t FPos = 0;
  int FLine = 1;
  size_t FLineStart = 0;
  char FToken = toEOF;
  std::string FTokenString;
  std::u16string FTokenWide;
  char FFloatType = 0;
  int FTokenLine = 1;
  int FTokenColumn = 1;
};

// Where each object header and property of a converted text went in the
// binary stream, so that errors found while reading the stream name the
// text's line.
struct TLineMap {
  struct TEntry {
    int64_t Offset;
    int Line;
  };
  std::vector<TEntry> Entries;
  // The line of the header or property starting at or before Offset; 0 if none.
  int LineOf(int64_t Offset) const;
};

// Text to binary. Raises EParserError naming the line and column.
void ObjectTextToBinary(TStream& Input, TStream& Output, TLineMap* Map = nullptr);
// Binary to text. Raises EReadError for a damaged stream.
void ObjectBinaryToText(TStream& Input, TStream& Output);

// The notation's forms of values, shared by the text converter and the
// text of published properties (PropText.h):
// a number in the 15-digit style with '.' ("1899.70833333333", "1E-5");
std::string FloatText(long double Value);
// characters as quoted runs of printable ASCII and #codes: 8-bit bytes
// (those above 127 as they are, in the file's code page) or wide
// characters (all non-ASCII ones as #codes), on one line;
std::string QuotedText(std::string_view Bytes);
std::string QuotedText(std::u16string_view Wide);
// a set as its elements in brackets, "[fsBold, fsItalic]".
std::string SetElementsText(const std::vector<std::string>& Elements);

// Component text of Root and everything it writes.
std::string ComponentToText(TComponent* Root);
// Reads component text into Root (which takes the stored name and
// properties). Reading errors name the text's line. OnError, when set,
// may skip what cannot be read (see TReader::SetOnError).
void TextToComponent(std::string_view Text, TComponent* Root, TReaderError OnError = nullptr);
