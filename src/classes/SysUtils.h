// SysUtils: the run-time library. Exceptions with formatted messages,
// Format, string and number conversions with the user's decimal separator,
// and file-name helpers.
//
// Strings are std::string holding UTF-8. Case-insensitive comparisons named
// like the platform's (CompareText, SameText, UpperCase) look at ASCII
// letters only, as there; the Ansi... variants fold all of Unicode.
#pragma once

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// ---------------------------------------------------------------------------
// Exceptions
// ---------------------------------------------------------------------------

// The platform's plain exception: a message, shown as it is by the
// application's default error display.
class Exception : public std::exception {
public:
  explicit Exception(std::string Message) : FMessage(std::move(Message)) {}
  const std::string& Message() const { return FMessage; }
  void SetMessage(std::string Value) { FMessage = std::move(Value); }
  const char* what() const noexcept override { return FMessage.c_str(); }
  virtual const char* ClassName() const { return "Exception"; }

private:
  std::string FMessage;
};

#define OMB_EXCEPTION(TName, TParent)                         \
  class TName : public TParent {                              \
  public:                                                     \
    using TParent::TParent;                                   \
    const char* ClassName() const override { return #TName; } \
  };

// Raised to unwind silently: the default error display shows nothing.
OMB_EXCEPTION(EAbort, Exception)
OMB_EXCEPTION(EConvertError, Exception)
OMB_EXCEPTION(EInvalidCast, Exception)
OMB_EXCEPTION(EInvalidOperation, Exception)
OMB_EXCEPTION(EInvalidPointer, Exception)
OMB_EXCEPTION(EOutOfResources, Exception)
OMB_EXCEPTION(ERangeError, Exception)
OMB_EXCEPTION(EInOutError, Exception)
OMB_EXCEPTION(EListError, Exception)
OMB_EXCEPTION(EStringListError, EListError)
OMB_EXCEPTION(EComponentError, Exception)
OMB_EXCEPTION(EStreamError, Exception)
OMB_EXCEPTION(EFCreateError, EStreamError)
OMB_EXCEPTION(EFOpenError, EStreamError)
OMB_EXCEPTION(EFilerError, EStreamError)
OMB_EXCEPTION(EReadError, EFilerError)
OMB_EXCEPTION(EWriteError, EFilerError)
OMB_EXCEPTION(EClassNotFound, EFilerError)
OMB_EXCEPTION(EMethodNotFound, EFilerError)
OMB_EXCEPTION(EInvalidImage, EFilerError)
OMB_EXCEPTION(EParserError, Exception)
OMB_EXCEPTION(EVariantError, Exception)
OMB_EXCEPTION(EPropertyError, Exception)
// Text that does not convert to a property's type. A conversion error, so
// callers catching EConvertError see it too.
OMB_EXCEPTION(EPropertyConvertError, EConvertError)

// Raises EAbort.
[[noreturn]] void Abort();

// ---------------------------------------------------------------------------
// Format
// ---------------------------------------------------------------------------

// One argument of Format: integer, floating point, string, character,
// boolean or pointer, as the platform's array of const.
class TVarRec {
public:
  enum TKind { vtInteger, vtInt64, vtExtended, vtString, vtChar, vtBoolean, vtPointer };
  TVarRec(int V) : FKind(vtInteger), FInt(V) {}
  TVarRec(long V) : FKind(vtInt64), FInt(V) {}
  TVarRec(long long V) : FKind(vtInt64), FInt(V) {}
  TVarRec(unsigned V) : FKind(vtInt64), FInt(V) {}
  TVarRec(unsigned long V) : FKind(vtInt64), FInt(static_cast<int64_t>(V)) {}
  TVarRec(double V) : FKind(vtExtended), FFloat(V) {}
  TVarRec(const std::string& V) : FKind(vtString), FStr(V) {}
  TVarRec(std::string_view V) : FKind(vtString), FStr(V) {}
  TVarRec(const char* V) : FKind(vtString), FStr(V ? V : "") {}
  TVarRec(char V) : FKind(vtChar), FStr(1, V) {}
  TVarRec(bool V) : FKind(vtBoolean), FInt(V) {}
  TVarRec(const void* V) : FKind(vtPointer), FInt(reinterpret_cast<intptr_t>(V)) {}

  TKind Kind() const { return FKind; }
  int64_t AsInt() const { return FInt; }
  double AsFloat() const { return FFloat; }
  const std::string& AsString() const { return FStr; }

private:
  TKind FKind;
  int64_t FInt = 0;
  double FFloat = 0;
  std::string FStr;
};

// The platform's Format: "%[index:][-][width][.precision]type" with the
// types d, u, x, e, f, g, n, m, p and s; "%%" is a percent sign. A
// specifier that does not fit its argument raises EConvertError.
std::string Format(std::string_view Fmt, std::initializer_list<TVarRec> Args);
std::string Format(std::string_view Fmt, const std::vector<TVarRec>& Args);

// ---------------------------------------------------------------------------
// Formatting settings
// ---------------------------------------------------------------------------

struct TFormatSettings {
  char DecimalSeparator = '.';
  char ThousandSeparator = ',';
  std::string CurrencyString = "$";
  uint8_t CurrencyDecimals = 2;
};

// The user's settings, read from the system locale at start-up.
TFormatSettings& FormatSettings();
// The settings the component streams use: '.' and no grouping.
const TFormatSettings& InvariantFormatSettings();

// ---------------------------------------------------------------------------
// Strings
// ---------------------------------------------------------------------------

// Removes blanks and control characters (code 32 and below).
std::string Trim(std::string_view S);
std::string TrimLeft(std::string_view S);
std::string TrimRight(std::string_view S);
// ASCII letters only.
std::string UpperCase(std::string_view S);
std::string LowerCase(std::string_view S);
// All of Unicode.
std::string AnsiUpperCase(std::string_view S);
std::string AnsiLowerCase(std::string_view S);
// <0, 0, >0; CompareText ignores the case of ASCII letters.
int CompareStr(std::string_view S1, std::string_view S2);
int CompareText(std::string_view S1, std::string_view S2);
bool SameText(std::string_view S1, std::string_view S2);
// Unicode-aware, ignoring case.
int AnsiCompareText(std::string_view S1, std::string_view S2);
bool AnsiSameText(std::string_view S1, std::string_view S2);
// A letter or underscore, then letters, digits and underscores (ASCII).
bool IsValidIdent(std::string_view Ident);
// 'text' with inner quotes doubled.
std::string QuotedStr(std::string_view S);

enum TReplaceFlag { rfReplaceAll = 1, rfIgnoreCase = 2 };
std::string StringReplace(std::string_view S, std::string_view OldPattern, std::string_view NewPattern, int Flags);

// Whether S is well-formed UTF-8 (surrogate code points allowed, so that any
// UTF-16 text converts and comes back).
bool IsUtf8(std::string_view S);
bool IsAscii(std::string_view S);
// UTF-16 <-> UTF-8. Unpaired surrogates survive both ways.
std::string Utf16ToUtf8(std::u16string_view S);
std::u16string Utf8ToUtf16(std::string_view S);

// ---------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------

std::string IntToStr(int64_t Value);
std::string IntToHex(int64_t Value, int Digits);
// Decimal with an optional sign, or hexadecimal after '$' or "0x".
// Raises EConvertError "'S' is not a valid integer value".
int32_t StrToInt(std::string_view S);
int64_t StrToInt64(std::string_view S);
int32_t StrToIntDef(std::string_view S, int32_t Default);
bool TryStrToInt(std::string_view S, int32_t& Value);
bool TryStrToInt64(std::string_view S, int64_t& Value);

// Text with the decimal separator of Settings (the user's by default), an
// optional exponent; blanks around it allowed. Raises EConvertError
// "'S' is not a valid floating point value".
double StrToFloat(std::string_view S);
double StrToFloat(std::string_view S, const TFormatSettings& Settings);
double StrToFloatDef(std::string_view S, double Default);
bool TryStrToFloat(std::string_view S, double& Value);
bool TryStrToFloat(std::string_view S, double& Value, const TFormatSettings& Settings);

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };
// The platform's FloatToStrF. ffGeneral gives the shortest text with at most
// Precision significant digits, switching to exponent form only when the
// exponent is above Precision or below -4.
std::string FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits);
std::string FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits, const TFormatSettings& Settings);
// FloatToStrF(Value, ffGeneral, 15, 0).
std::string FloatToStr(double Value);
std::string FloatToStr(double Value, const TFormatSettings& Settings);
// Picture formats such as "##0.00", "#,##0.00;(#,##0.00);Zero", "0.00E+00".
std::string FormatFloat(std::string_view Format, double Value);
std::string FormatFloat(std::string_view Format, double Value, const TFormatSettings& Settings);

// "True"/"False", or "-1"/"0" when UseBoolStrs is false.
std::string BoolToStr(bool B, bool UseBoolStrs = false);
// "True"/"False" in any case, or a number (non-zero is true).
bool StrToBool(std::string_view S);
bool TryStrToBool(std::string_view S, bool& Value);

// ---------------------------------------------------------------------------
// Files and the command line
// ---------------------------------------------------------------------------

constexpr char PathDelim = '/';

bool FileExists(const std::string& FileName);
bool DirectoryExists(const std::string& Directory);
bool DeleteFile(const std::string& FileName);
// The path up to and including the last delimiter ('/' or '\').
std::string ExtractFilePath(std::string_view FileName);
std::string ExtractFileName(std::string_view FileName);
// The extension with its dot, or empty.
std::string ExtractFileExt(std::string_view FileName);
std::string ChangeFileExt(std::string_view FileName, std::string_view Extension);
std::string IncludeTrailingPathDelimiter(std::string_view S);

// Reads a whole file. Raises EFOpenError naming the file and the reason.
std::string ReadFileBytes(const std::string& FileName);
// Writes a whole file through a temporary in the same folder, renamed over
// the target only when complete: a failure never leaves a half-written
// file. Raises EFCreateError naming the file and the reason.
void WriteFileBytes(const std::string& FileName, std::string_view Bytes);

// ParamStr(0) is the full path of the running program.
std::string ParamStr(int Index);
int ParamCount();
