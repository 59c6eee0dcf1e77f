/*
 * Converts between the text notation of components (object … end blocks holding name = value
 * lines) and the binary filer stream. TParser splits the text into tokens. TTextToBinary walks
 * those tokens recursively and emits the stream through TWriter, optionally recording a TLineMap
 * from output offsets to source lines. TBinaryToText walks a stream through TReader and builds
 * indented CRLF text. ComponentToText and TextToComponent chain these through memory streams, and
 * TextToComponent uses the line map to tag reader errors with their source line.
 */
#include "classes/ObjectText.h"

#include "classes/Consts.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>

OMB_IMPLEMENT_CLASS(TParser) {}

namespace {

// Caps the recursion of both converters, counting objects and values alike. Going past it throws
// instead of exhausting the stack.
constexpr int MaxDepth = 200;
// Chunk length used when AppendQuoted wraps long text.
constexpr int LineLength = 64;
// Bytes per row of hex in ConvertBinary: 32 bytes make 64 digits.
constexpr int BytesPerLine = 32;

bool IsIdentStart(char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_'; }
bool IsIdentChar(char C) { return IsIdentStart(C) || (C >= '0' && C <= '9'); }
bool IsHex(char C) { return (C >= '0' && C <= '9') || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F'); }
// Only valid after IsHex; OR-ing 0x20 lowercases letters, so 'F' becomes 'f' and gives 15.
int HexValue(char C) { return C <= '9' ? C - '0' : (C | 0x20) - 'a' + 10; }

}  // namespace

// ---------------------------------------------------------------------------
// TParser
// ---------------------------------------------------------------------------

TParser::TParser(std::string_view Text) : FText(Text) { NextToken(); }

// Reports the start of the current token, not the scan position FPos.
void TParser::Error(const std::string& Message) const {
  throw EParserError(Format("%s on line %d, column %d", {Message, FTokenLine, FTokenColumn}));
}

// Every byte at or below space counts as blank, control characters included. Only '\n' bumps the
// line count, so "\r\n" counts once, and FLineStart is the base for columns.
void TParser::SkipBlanks() {
  while (FPos < FText.size() && static_cast<unsigned char>(FText[FPos]) <= ' ') {
    if (FText[FPos] == '\n') {
      ++FLine;
      FLineStart = FPos + 1;
    }
    ++FPos;
  }
}

// Records where the token starts before scanning it, and returns its kind: either a to* constant
// or the punctuation character itself.
char TParser::NextToken() {
  SkipBlanks();
  FTokenLine = FLine;
  FTokenColumn = static_cast<int>(FPos - FLineStart) + 1;
  FTokenString.clear();
  FTokenWide.clear();
  FFloatType = 0;
  // At end of text it keeps returning toEOF.
  if (FPos >= FText.size()) return FToken = toEOF;
  char C = FText[FPos];
  size_t Start = FPos;
  if (IsIdentStart(C)) {
    while (FPos < FText.size() && IsIdentChar(FText[FPos])) ++FPos;
    FTokenString = std::string(FText.substr(Start, FPos - Start));
    return FToken = toSymbol;
  }
  // A string token is a run of '#codes' and quoted parts with no blanks between them, so
  // 'ab'#13#10'c' is one token. FTokenString keeps each code's low byte and FTokenWide keeps the
  // full code.
  if (C == '#' || C == '\'') {
    bool Wide = false;
    while (FPos < FText.size()) {
      if (FText[FPos] == '#') {
        ++FPos;
        uint32_t Code = 0;
        bool Hex = FPos < FText.size() && FText[FPos] == '$';
        if (Hex) ++FPos;
        size_t Digits = FPos;
        while (FPos < FText.size() && (Hex ? IsHex(FText[FPos]) : (FText[FPos] >= '0' && FText[FPos] <= '9'))) {
          Code = Code * (Hex ? 16 : 10) + (Hex ? HexValue(FText[FPos]) : FText[FPos] - '0');
          // Checking after each digit keeps Code within 16 bits, so the uint32 can never overflow.
          if (Code > 0xFFFF) Error(SInvalidString);
          ++FPos;
        }
        // A '#' or '#$' with no digits after it is rejected.
        if (FPos == Digits) Error(SInvalidString);
        if (Code >= 128) Wide = true;
        FTokenString += static_cast<char>(Code & 0xFF);
        FTokenWide += static_cast<char16_t>(Code);
      } else if (FText[FPos] == '\'') {
        ++FPos;
        while (true) {
          // A quoted part may not run past the end of its line.
          if (FPos >= FText.size() || FText[FPos] == '\n' || FText[FPos] == '\r') Error(SInvalidString);
          if (FText[FPos] == '\'') {
            ++FPos;
            // a doubled quote inside a quoted run is a quote
            if (FPos >= FText.size() || FText[FPos] != '\'') break;
          }
          FTokenString += FText[FPos];
          FTokenWide += static_cast<char16_t>(static_cast<unsigned char>(FText[FPos]));
          ++FPos;
        }
      } else {
        // The first character that is neither '#' nor a quote ends the token; joining pieces with
        // '+' is left to ConvertString.
        break;
      }
    }
    return FToken = Wide ? toWString : toString;
  }
  // The '$' stays in the token text for TokenInt; a lone "$" is an error.
  if (C == '$') {
    ++FPos;
    while (FPos < FText.size() && IsHex(FText[FPos])) ++FPos;
    FTokenString = std::string(FText.substr(Start, FPos - Start));
    if (FTokenString.size() == 1) Error(SNumberExpected);
    return FToken = toInteger;
  }
  // The scan is loose: after the leading digits, any of "0123456789.eE+-" turns the token into
  // toFloat, and TokenInt or TokenFloat validate it later. A c/d/s suffix is lowercased into
  // FFloatType and left out of the text, so "1.5s" becomes toFloat, type 's', text "1.5".
  if (C == '-' || (C >= '0' && C <= '9')) {
    ++FPos;
    while (FPos < FText.size() && FText[FPos] >= '0' && FText[FPos] <= '9') ++FPos;
    FToken = toInteger;
    while (FPos < FText.size() && std::string_view("0123456789.eE+-").find(FText[FPos]) != std::string_view::npos) {
      ++FPos;
      FToken = toFloat;
    }
    if (FPos < FText.size() && std::string_view("cCdDsS").find(FText[FPos]) != std::string_view::npos) {
      FToken = toFloat;
      FFloatType = static_cast<char>(FText[FPos] | 0x20);
      ++FPos;
    }
    FTokenString = std::string(FText.substr(Start, FPos - Start - (FFloatType ? 1 : 0)));
    // A minus sign with no digits after it is not a number.
    if (FTokenString == "-") Error(SNumberExpected);
    return FToken;
  }
  // Any other character is a token on its own, and its kind is the character code.
  ++FPos;
  FTokenString = std::string(1, C);
  return FToken = C;
}

int64_t TParser::TokenInt() const {
  int64_t V;
  if (!TryStrToInt64(FTokenString, V)) Error(Format(SInvalidInteger, {FTokenString}));
  return V;
}

// The whole token must parse and the result must be finite. For example, "1.2.3" stops early and
// is rejected.
long double TParser::TokenFloat() const {
  char* End = nullptr;
  long double V = std::strtold(FTokenString.c_str(), &End);
  if (FTokenString.empty() || End != FTokenString.c_str() + FTokenString.size() || std::isinf(V))
    Error(Format(SInvalidFloat, {FTokenString}));
  return V;
}

// Looks at the raw text just past the current symbol, so only directly adjacent parts are joined:
// "Form1.Button1" becomes one identifier, while "Form1 .Button1" does not. The token stays
// toSymbol, and the next NextToken resumes after the last part.
std::string TParser::TokenComponentIdent() {
  CheckToken(toSymbol);
  std::string R = FTokenString;
  // Look ahead for ".Ident" without consuming anything else.
  while (FPos + 1 < FText.size() && FText[FPos] == '.' && IsIdentStart(FText[FPos + 1])) {
    size_t Start = ++FPos;
    while (FPos < FText.size() && IsIdentChar(FText[FPos])) ++FPos;
    R += "." + std::string(FText.substr(Start, FPos - Start));
  }
  FTokenString = R;
  return R;
}

void TParser::CheckToken(char T) const {
  if (FToken == T) return;
  // Each Error call throws, so the cases never fall through at run time.
  switch (T) {
    case toSymbol: Error(SIdentifierExpected);
    case toString:
    case toWString: Error(SStringExpected);
    case toInteger:
    case toFloat: Error(SNumberExpected);
    default: Error(Format(SCharExpected, {std::string(1, T)}));
  }
}

void TParser::CheckTokenSymbol(std::string_view S) const {
  if (!TokenSymbolIs(S)) Error(Format(SSymbolExpected, {UpperCase(S)}));
}

// Reads the raw text rather than tokens, because runs of digits like "0A1B" would otherwise split
// into numbers and symbols. Nibbles pair high first, and an odd count is rejected. After the '}'
// the next token is loaded.
std::string TParser::HexToBinary() {
  // The '{' is the current token; digits follow, blanks and line breaks between them.
  std::string R;
  int Nibble = -1;
  while (true) {
    SkipBlanks();
    if (FPos >= FText.size()) Error(Format(SCharExpected, {"}"}));
    char C = FText[FPos];
    if (C == '}') break;
    if (!IsHex(C)) {
      // Points the error at the offending character rather than at the '{'.
      FTokenLine = FLine;
      FTokenColumn = static_cast<int>(FPos - FLineStart) + 1;
      Error(SInvalidBinary);
    }
    ++FPos;
    if (Nibble < 0) {
      Nibble = HexValue(C);
    } else {
      R += static_cast<char>((Nibble << 4) | HexValue(C));
      Nibble = -1;
    }
  }
  if (Nibble >= 0) Error(SInvalidBinary);
  ++FPos;  // past the '}'
  NextToken();
  return R;
}

// Entries must be sorted by Offset, which holds because Mark appends them as output grows. The
// result is the line of the last entry at or before Offset, or 0 if none. With entries {0,1} and
// {12,3}: offset 5 gives 1, and offset 12 gives 3.
int TLineMap::LineOf(int64_t Offset) const {
  auto It =
      std::upper_bound(Entries.begin(), Entries.end(), Offset, [](int64_t O, const TEntry& E) { return O < E.Offset; });
  return It == Entries.begin() ? 0 : std::prev(It)->Line;
}

// ---------------------------------------------------------------------------
// The notation's forms of values
// ---------------------------------------------------------------------------
namespace {

// Appends S as quoted runs of printable ASCII and #codes; 8-bit bytes above
// 127 go into the runs as they are, wide characters above 127 as codes.
// With a NewLine, a text longer than a chunk of 64 characters starts on a
// new line and is cut into such chunks joined by " +" and NewLine; without
// one it stays on one line.
template <class TChar>
void AppendQuoted(std::string& Out, std::basic_string_view<TChar> S, const std::function<void()>& NewLine = nullptr) {
  const int L = static_cast<int>(S.size());
  if (L == 0) {
    Out += "''";
    return;
  }
  constexpr bool RawHighBytes = sizeof(TChar) == 1;
  // Without NewLine the chunk is unbounded, so no wrapping happens and the null NewLine is never
  // called.
  const int Chunk = NewLine ? LineLength : INT32_MAX;
  auto Plain = [&](int I) {
    // Made unsigned so that bytes above 127 compare as large rather than negative.
    uint32_t C = static_cast<std::make_unsigned_t<TChar>>(S[I]);
    // A quote is never plain, so it is always written as #39.
    return C >= ' ' && C != '\'' && (RawHighBytes || C <= 127);
  };
  // Text longer than one chunk, such as 100 characters, starts on a new line.
  if (L > Chunk) NewLine();
  // K is where the current output line began in S; I - K counts the characters consumed on that
  // line, each #code counting as one.
  int I = 0, K = 0;
  while (I < L) {
    bool LineBreak = false;
    if (Plain(I)) {
      int J = I;
      do ++I;
      while (I < L && Plain(I) && I - K < Chunk);
      // The run stopped because the chunk filled. For example, 150 plain characters become runs of
      // 64, 64 and 22.
      if (I - K >= Chunk) LineBreak = true;
      Out += '\'';
      for (; J < I; ++J) Out += static_cast<char>(S[J]);
      Out += '\'';
    } else {
      Out += '#';
      Out += IntToStr(static_cast<std::make_unsigned_t<TChar>>(S[I]));
      ++I;
      if (I - K >= Chunk) LineBreak = true;
    }
    // No " +" follows the last piece.
    if (LineBreak && I < L) {
      Out += " +";
      NewLine();
      K = I;
    }
  }
}

}  // namespace

// Goes through double, so long double precision beyond double is dropped.
std::string FloatText(long double Value) { return FloatToStr(static_cast<double>(Value), InvariantFormatSettings()); }

std::string QuotedText(std::string_view Bytes) {
  std::string R;
  AppendQuoted(R, Bytes);
  return R;
}

std::string QuotedText(std::u16string_view Wide) {
  std::string R;
  AppendQuoted(R, Wide);
  return R;
}

// {"a","b"} gives "[a, b]"; an empty list gives "[]".
std::string SetElementsText(const std::vector<std::string>& Elements) {
  std::string R = "[";
  for (size_t I = 0; I < Elements.size(); ++I) {
    if (I > 0) R += ", ";
    R += Elements[I];
  }
  return R + "]";
}

// ---------------------------------------------------------------------------
// Text to binary
// ---------------------------------------------------------------------------
namespace {

// Meant for one use: the TParser constructor already loads the first token, and Run writes the
// signature, converts exactly one root object and then requires end of text.
class TTextToBinary {
public:
  TTextToBinary(std::string_view Text, TStream& Output, TLineMap* Map)
      : FParser(Text), FOutput(Output), FWriter(Output), FMap(Map), FBase(Output.Position()) {}

  void Run() {
    FWriter.WriteSignature();
    ConvertObject();
    if (FParser.Token() != TParser::toEOF) FParser.Error("End of text expected");
  }

private:
  // Records the output offset at which each object and each property begins, tied to its source
  // line.
  void Mark() {
    if (FMap) FMap->Entries.push_back({FOutput.Position() - FBase, FParser.SourceLine()});
  }

  // Callers decrement FDepth on their normal exits; after an error the exception ends the
  // conversion, so the count no longer matters.
  void Enter() {
    if (++FDepth > MaxDepth) FParser.Error("Nesting too deep");
  }

  // "object Name: TClass [3]" gives ObjectName "Name", ClassName "TClass" and ffChildPos with
  // position 3. "object TClass" leaves the name empty. The prefix, class and name are written in
  // that order.
  void ConvertHeader(bool IsInherited, bool IsInline) {
    FParser.CheckToken(TParser::toSymbol);
    std::string ClassName = FParser.TokenString(), ObjectName;
    if (FParser.NextToken() == ':') {
      FParser.NextToken();
      FParser.CheckToken(TParser::toSymbol);
      ObjectName = ClassName;
      ClassName = FParser.TokenString();
      FParser.NextToken();
    }
    TFilerFlags Flags;
    int Position = -1;
    if (IsInherited) Flags.Include(ffInherited);
    if (IsInline) Flags.Include(ffInline);
    if (FParser.Token() == '[') {
      FParser.NextToken();
      FParser.CheckToken(TParser::toInteger);
      Position = static_cast<int>(FParser.TokenInt());
      FParser.NextToken();
      FParser.CheckToken(']');
      FParser.NextToken();
      Flags.Include(ffChildPos);
    }
    FWriter.WritePrefix(Flags, Position);
    FWriter.WriteStr(ClassName);
    FWriter.WriteStr(ObjectName);
  }

  bool AtObjectKeyword() const {
    return FParser.TokenSymbolIs("object") || FParser.TokenSymbolIs("inherited") || FParser.TokenSymbolIs("inline");
  }

  // All properties come before any child object, since once a child begins only further objects or
  // "end" are accepted. Each of the two parts is closed with a list end.
  void ConvertObject() {
    Enter();
    Mark();
    bool IsInherited = FParser.TokenSymbolIs("inherited");
    bool IsInline = FParser.TokenSymbolIs("inline");
    if (!IsInherited && !IsInline) FParser.CheckTokenSymbol("object");
    FParser.NextToken();
    ConvertHeader(IsInherited, IsInline);
    while (!FParser.TokenSymbolIs("end") && !AtObjectKeyword()) {
      // Turns a missing "end" into an "END expected" error rather than one about the property.
      if (FParser.Token() == TParser::toEOF) FParser.CheckTokenSymbol("end");
      ConvertProperty();
    }
    FWriter.WriteListEnd();
    while (!FParser.TokenSymbolIs("end")) {
      if (!AtObjectKeyword()) FParser.CheckTokenSymbol("end");
      ConvertObject();
    }
    FWriter.WriteListEnd();
    FParser.NextToken();
    --FDepth;
  }

  // Dots here are separate tokens, so blanks may surround them, as in "Font . Size". The joined
  // name is written before the value.
  void ConvertProperty() {
    Mark();
    FParser.CheckToken(TParser::toSymbol);
    std::string Name = FParser.TokenString();
    FParser.NextToken();
    while (FParser.Token() == '.') {
      FParser.NextToken();
      FParser.CheckToken(TParser::toSymbol);
      Name += "." + FParser.TokenString();
      FParser.NextToken();
    }
    FWriter.WriteStr(Name);
    FParser.CheckToken('=');
    FParser.NextToken();
    ConvertValue();
  }

  void ConvertString() {
    // Quoted runs and codes joined by '+'; one code of 128 or more makes the
    // whole value a wide string.
    bool Wide = FParser.Token() == TParser::toWString;
    std::string Bytes = FParser.TokenString();
    std::u16string W = FParser.TokenWideString();
    // This loop leaves the parser past the whole string, which is why ConvertValue returns early
    // for strings instead of calling NextToken again.
    while (FParser.NextToken() == '+') {
      FParser.NextToken();
      if (FParser.Token() != TParser::toString && FParser.Token() != TParser::toWString)
        FParser.CheckToken(TParser::toString);
      Wide = Wide || FParser.Token() == TParser::toWString;
      Bytes += FParser.TokenString();
      W += FParser.TokenWideString();
    }
    if (Wide)
      FWriter.WriteWideString(W);
    else
      FWriter.WriteBytes(Bytes);
  }

  // Each branch leaves the last token of its value as the current one, and the shared NextToken at
  // the end steps past it. The string and binary branches are already past their value, so they
  // return early.
  void ConvertValue() {
    Enter();
    switch (FParser.Token()) {
      case TParser::toString:
      case TParser::toWString:
        ConvertString();
        --FDepth;
        return;
      case TParser::toSymbol: FWriter.WriteIdent(FParser.TokenComponentIdent()); break;
      case TParser::toInteger: FWriter.WriteInteger(FParser.TokenInt()); break;
      case TParser::toFloat:
        switch (FParser.FloatType()) {
          case 's': FWriter.WriteSingle(static_cast<float>(FParser.TokenFloat())); break;
          // The text number is ten thousand times the value passed to WriteCurrency: "12345c"
          // writes 1.2345. TBinaryToText multiplies back.
          case 'c': FWriter.WriteCurrency(static_cast<double>(FParser.TokenFloat() / 10000)); break;
          case 'd': FWriter.WriteDate(static_cast<double>(FParser.TokenFloat())); break;
          default: FWriter.WriteFloat(FParser.TokenFloat());
        }
        break;
      // Elements are symbols or integers separated by commas, and the set ends with an empty
      // string. So "[]" writes only the tag and that empty string.
      case '[':
        FParser.NextToken();
        FWriter.WriteValue(vaSet);
        if (FParser.Token() != ']') {
          while (true) {
            if (FParser.Token() != TParser::toInteger) FParser.CheckToken(TParser::toSymbol);
            FWriter.WriteStr(FParser.TokenString());
            if (FParser.NextToken() == ']') break;
            FParser.CheckToken(',');
            FParser.NextToken();
          }
        }
        FWriter.WriteStr("");
        break;
      // List values are separated only by blanks, with no commas.
      case '(':
        FParser.NextToken();
        FWriter.WriteListBegin();
        while (FParser.Token() != ')') {
          if (FParser.Token() == TParser::toEOF) FParser.CheckToken(')');
          ConvertValue();
        }
        FWriter.WriteListEnd();
        break;
      case '{':
        FWriter.WriteBinary(FParser.HexToBinary());
        --FDepth;
        return;
      // Each "item [n] … end" writes the optional index as an integer, then the item's properties
      // as a list.
      case '<':
        FParser.NextToken();
        FWriter.WriteValue(vaCollection);
        while (FParser.Token() != '>') {
          FParser.CheckTokenSymbol("item");
          FParser.NextToken();
          if (FParser.Token() == '[') {
            FParser.NextToken();
            FParser.CheckToken(TParser::toInteger);
            FWriter.WriteInteger(FParser.TokenInt());
            FParser.NextToken();
            FParser.CheckToken(']');
            FParser.NextToken();
          }
          FWriter.WriteListBegin();
          while (!FParser.TokenSymbolIs("end")) {
            if (FParser.Token() == TParser::toEOF) FParser.CheckTokenSymbol("end");
            ConvertProperty();
          }
          FWriter.WriteListEnd();
          FParser.NextToken();
        }
        FWriter.WriteListEnd();
        break;
      default: FParser.Error(SInvalidPropertyValue);
    }
    FParser.NextToken();
    --FDepth;
  }

  TParser FParser;
  TStream& FOutput;
  // FWriter writes into the same stream that FOutput reads positions from.
  TWriter FWriter;
  TLineMap* FMap;
  int64_t FBase;
  int FDepth = 0;
};

// ---------------------------------------------------------------------------
// Binary to text
// ---------------------------------------------------------------------------

class TBinaryToText {
public:
  // Meant for one use: Run moves the text out of FOut.
  explicit TBinaryToText(TStream& Input) : FReader(Input) {}

  std::string Run() {
    FReader.ReadSignature();
    ConvertObject();
    return std::move(FOut);
  }

private:
  // Two spaces per nesting level.
  void WriteIndent() { FOut.append(static_cast<size_t>(FNesting) * 2, ' '); }
  void WriteEOL() { FOut += "\r\n"; }
  void NewLine() {
    WriteEOL();
    WriteIndent();
  }

  // Names the most recently read object and property, to give the error context.
  [[noreturn]] void Fail(const std::string& Message) const {
    throw EReadError(Format("Error reading %s.%s: %s", {FObjectName, FPropName, Message}));
  }

  // Mirrors TTextToBinary::ConvertObject: prefix, class, name, the property list, then the child
  // list. The header comes out as, for example, "inherited Button1: TButton [2]".
  void ConvertObject() {
    if (++FDepth > MaxDepth) throw EReadError(SInvalidImage);
    TFilerFlags Flags;
    int Position = 0;
    FReader.ReadPrefix(Flags, Position);
    std::string ClassName = FReader.ReadStr();
    FObjectName = FReader.ReadStr();
    WriteIndent();
    if (Flags.Contains(ffInherited))
      FOut += "inherited ";
    else if (Flags.Contains(ffInline))
      FOut += "inline ";
    else
      FOut += "object ";
    if (!FObjectName.empty()) FOut += FObjectName + ": ";
    FOut += ClassName;
    if (Flags.Contains(ffChildPos)) FOut += " [" + IntToStr(Position) + "]";
    WriteEOL();
    ++FNesting;
    while (!FReader.EndOfList()) ConvertProperty();
    FReader.ReadListEnd();
    while (!FReader.EndOfList()) ConvertObject();
    FReader.ReadListEnd();
    --FNesting;
    WriteIndent();
    FOut += "end";
    WriteEOL();
    --FDepth;
  }

  void ConvertProperty() {
    WriteIndent();
    FPropName = FReader.ReadStr();
    FOut += FPropName + " = ";
    ConvertValue();
    WriteEOL();
  }

  // A long text starts on a line of its own and goes on in chunks of 64
  // characters, one a line, joined by " +".
  template <class TChar>
  void ConvertChars(const std::basic_string<TChar>& S) {
    // Raising the nesting makes the continuation lines of a long text indent one level deeper than
    // the property.
    ++FNesting;
    AppendQuoted(FOut, std::basic_string_view<TChar>(S), [this] { NewLine(); });
    --FNesting;
  }

  // Fewer than 32 bytes stay on the "{" line; 32 or more put each row on its own indented line.
  // For example, 40 bytes give rows of 64 and 16 digits, and an empty value gives "{}".
  void ConvertBinary() {
    std::string Bytes = FReader.ReadBinary();
    static const char Hex[] = "0123456789ABCDEF";
    FOut += '{';
    ++FNesting;
    bool MultiLine = Bytes.size() >= BytesPerLine;
    for (size_t I = 0; I < Bytes.size(); I += BytesPerLine) {
      if (MultiLine) NewLine();
      for (size_t J = I; J < std::min(Bytes.size(), I + BytesPerLine); ++J) {
        unsigned char B = static_cast<unsigned char>(Bytes[J]);
        FOut += Hex[B >> 4];
        FOut += Hex[B & 15];
      }
    }
    --FNesting;
    FOut += '}';
  }

  void ConvertValue() {
    if (++FDepth > MaxDepth) throw EReadError(SInvalidImage);
    // The tag is only peeked here. List, set and collection consume it with ReadValue, while the
    // other cases leave it to their typed read.
    switch (FReader.NextValue()) {
      case vaList:
        FReader.ReadValue();
        FOut += '(';
        ++FNesting;
        while (!FReader.EndOfList()) {
          NewLine();
          ConvertValue();
        }
        FReader.ReadListEnd();
        --FNesting;
        FOut += ')';
        break;
      case vaInt8:
      case vaInt16:
      case vaInt32:
      // Every integer width is printed through int64.
      case vaInt64: FOut += IntToStr(FReader.ReadInt64()); break;
      case vaExtended:
      case vaDouble: FOut += FloatText(FReader.ReadFloat()); break;
      // The s, c and d suffixes are the ones TParser accepts back as float types.
      case vaSingle: FOut += FloatText(FReader.ReadSingle()) + "s"; break;
      case vaCurrency: FOut += FloatText(FReader.ReadCurrency() * 10000) + "c"; break;
      case vaDate: FOut += FloatText(FReader.ReadDate()) + "d"; break;
      case vaWString:
      // UTF-8 text is read as wide, so characters above 127 come out as #codes.
      case vaUTF8String: ConvertChars(FReader.ReadWideString()); break;
      case vaString:
      case vaLString: ConvertChars(FReader.ReadString()); break;
      case vaIdent:
      case vaFalse:
      case vaTrue:
      case vaNil:
      // The text for these tags comes from ReadIdent.
      case vaNull: FOut += FReader.ReadIdent(); break;
      case vaBinary: ConvertBinary(); break;
      case vaSet: {
        FReader.ReadValue();
        std::vector<std::string> Elements;
        // Elements are read until the empty string that ends the set.
        for (std::string S = FReader.ReadStr(); !S.empty(); S = FReader.ReadStr()) Elements.push_back(std::move(S));
        FOut += SetElementsText(Elements);
        break;
      }
      case vaCollection:
        FReader.ReadValue();
        FOut += '<';
        ++FNesting;
        while (!FReader.EndOfList()) {
          NewLine();
          FOut += "item";
          TValueType N = FReader.NextValue();
          if (N == vaInt8 || N == vaInt16 || N == vaInt32) FOut += " [" + IntToStr(FReader.ReadInteger()) + "]";
          WriteEOL();
          FReader.ReadListBegin();
          ++FNesting;
          while (!FReader.EndOfList()) ConvertProperty();
          FReader.ReadListEnd();
          --FNesting;
          // Each item opens on its own line and closes with "end" at the item's indent.
          WriteIndent();
          FOut += "end";
        }
        FReader.ReadListEnd();
        --FNesting;
        FOut += '>';
        break;
      default: Fail(SInvalidImage);
    }
    --FDepth;
  }

  TReader FReader;
  std::string FOut;
  std::string FObjectName;
  std::string FPropName;
  int FNesting = 0;
  int FDepth = 0;
};

}  // namespace

// Reads everything from the current position to the end of Input; a negative remainder is treated
// as zero.
void ObjectTextToBinary(TStream& Input, TStream& Output, TLineMap* Map) {
  int64_t N = Input.Size() - Input.Position();
  std::string Text(static_cast<size_t>(std::max<int64_t>(N, 0)), '\0');
  Input.ReadBuffer(Text.data(), static_cast<int64_t>(Text.size()));
  TTextToBinary(Text, Output, Map).Run();
}

void ObjectBinaryToText(TStream& Input, TStream& Output) {
  std::string Text = TBinaryToText(Input).Run();
  Output.WriteString(Text);
}

// The binary stream must be rewound before it is read back as text.
std::string ComponentToText(TComponent* Root) {
  TMemoryStream Binary;
  Binary.WriteComponent(Root);
  Binary.SetPosition(0);
  TStringStream Text;
  ObjectBinaryToText(Binary, Text);
  return Text.DataString();
}

// Errors from the text-to-binary step come from TParser and already carry a line and column, since
// they are thrown before the try. Reader errors get a line from the map instead.
void TextToComponent(std::string_view Text, TComponent* Root, TReaderError OnError) {
  TStringStream Input{std::string(Text)};
  TMemoryStream Binary;
  TLineMap Map;
  ObjectTextToBinary(Input, Binary, &Map);
  Binary.SetPosition(0);
  TReader Reader(Binary);
  // Errors and skipped parts are reported with the line they come from.
  auto WithLine = [&](const std::string& Message) {
    int Line = Map.LineOf(Reader.PropertyStart());
    return Line > 0 ? Format("%s on line %d", {Message, Line}) : Message;
  };
  // The handler is wrapped only when one is given.
  if (OnError)
    Reader.SetOnError(
        [&](TReader* R, const std::string& Message, bool& Handled) { OnError(R, WithLine(Message), Handled); });
  try {
    Reader.ReadRootComponent(Root);
  } catch (Exception& E) {
    // The same exception object is rethrown with its amended message, so its type is kept.
    E.SetMessage(WithLine(E.Message()));
    throw;
  }
}
