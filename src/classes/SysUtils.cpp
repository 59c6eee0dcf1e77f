/*
 * Provides string, number, formatting, file and command-line helpers. Float text comes from a
 * private routine that prints a double to 40 significant digits and rounds half away from zero.
 * FloatToStrF, the picture renderer behind FormatFloat and Format's float specifiers all build on
 * it, along with SplitFixed and Group. FormatSettings reads the system locale through Qt once, on
 * first use; every overload without a settings argument shares that mutable object. Files are
 * saved through a temporary file renamed over the target, and arguments are read once from
 * /proc/self/cmdline.
 */
#include "classes/SysUtils.h"

#include "classes/Consts.h"

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void Abort() { throw EAbort("Operation aborted"); }

// ---------------------------------------------------------------------------
// Decimal digits of a double, rounded half away from zero as the platform
// rounds (not to even, as printf does).
// ---------------------------------------------------------------------------
namespace {

// For example, 123.45 is held as Digits "12345" with Exponent 3, and -0.05 as Negative, "5" and
// -1.
struct TDecimal {
  bool Negative = false;
  std::string Digits;  // significant digits, no trailing zeros; empty for zero
  int Exponent = 0;    // value = 0.Digits x 10^Exponent
};

// Rounds to at most Precision significant digits and, when Decimals >= 0, to
// at most Decimals digits after the decimal point.
TDecimal ToDecimal(double Value, int Precision, int Decimals) {
  TDecimal R;
  R.Negative = std::signbit(Value);
  double A = std::fabs(Value);
  if (A == 0) return R;
  // 40 significant digits decide every tie of a double correctly.
  char Buf[64];
  // "%.39e" prints one digit, a point, 39 digits and an exponent. The loop collects the digits
  // without the point, and the exponent after 'e' is raised by one to fit the 0.Digits form:
  // 1.2345e2 gives Exponent 3.
  std::snprintf(Buf, sizeof Buf, "%.39e", A);
  std::string Digits;
  const char* P = Buf;
  for (; *P && *P != 'e'; ++P)
    if (*P >= '0' && *P <= '9') Digits += *P;
  int Exp10 = std::atoi(P + 1);
  R.Exponent = Exp10 + 1;
  int Keep = Precision;
  // Decimals caps how many digits are kept, counted from the point. For 0.006 with Decimals 2:
  // Exponent is -2, so Keep is 0. The first digit '6' forces a round up from empty digits, giving
  // "1" at Exponent -1, which is 0.01.
  if (Decimals >= 0) Keep = std::min(Keep, R.Exponent + Decimals);
  // The value is below a tenth of the last allowed place, so it rounds to zero. The sign is kept
  // and the digits are left empty.
  if (Keep < 0) {
    R.Digits.clear();
    R.Exponent = 0;
    return R;
  }
  // Looking at the single next digit gives half away from zero, because the 40 printed digits
  // decide ties: 2.5 rounds to 3, where printf would give 2.
  bool RoundUp = Keep < static_cast<int>(Digits.size()) && Digits[Keep] >= '5';
  Digits.resize(std::min<size_t>(Keep, Digits.size()));
  if (RoundUp) {
    int I = static_cast<int>(Digits.size()) - 1;
    while (I >= 0 && Digits[I] == '9') Digits[I--] = '0';
    if (I >= 0)
      ++Digits[I];
    else {
      Digits.insert(Digits.begin(), '1');
      ++R.Exponent;
      // When Keep is 0 the digits were emptied, and the lone inserted '1' must stay, as in the
      // 0.006 case.
      if (static_cast<int>(Digits.size()) > Keep && Keep > 0) Digits.pop_back();
    }
  }
  while (!Digits.empty() && Digits.back() == '0') Digits.pop_back();
  R.Digits = Digits;
  if (R.Digits.empty()) R.Exponent = 0;
  return R;
}

// Zero or negative counts give an empty string, so callers may pass unchecked differences.
std::string Repeat(char C, int N) { return N > 0 ? std::string(N, C) : std::string(); }

// Integer part and fraction digits of a decimal for fixed notation.
void SplitFixed(const TDecimal& D, std::string& Int, std::string& Frac) {
  Int.clear();
  Frac.clear();
  if (D.Digits.empty()) return;
  // Digits "12345" splits to "123" and "45" at Exponent 3. Exponent -1 gives fraction "012345",
  // and Exponent 7 gives integer "1234500". The fraction never ends in a zero.
  if (D.Exponent <= 0) {
    Frac = Repeat('0', -D.Exponent) + D.Digits;
  } else if (D.Exponent >= static_cast<int>(D.Digits.size())) {
    Int = D.Digits + Repeat('0', D.Exponent - static_cast<int>(D.Digits.size()));
  } else {
    Int = D.Digits.substr(0, D.Exponent);
    Frac = D.Digits.substr(D.Exponent);
  }
}

// A separator follows a digit whenever the digits left are a positive multiple of three: "1234567"
// becomes "1,234,567". A zero Sep disables grouping.
std::string Group(const std::string& Int, char Sep) {
  std::string R;
  int N = static_cast<int>(Int.size());
  for (int I = 0; I < N; ++I) {
    R += Int[I];
    int Left = N - 1 - I;
    if (Left > 0 && Left % 3 == 0 && Sep) R += Sep;
  }
  return R;
}

// An empty result means the value is finite.
std::string SpecialFloat(double Value) {
  if (std::isnan(Value)) return "NAN";
  if (std::isinf(Value)) return Value < 0 ? "-INF" : "INF";
  return {};
}

}  // namespace

// ---------------------------------------------------------------------------
// Formatting settings
// ---------------------------------------------------------------------------

TFormatSettings& FormatSettings() {
  // Runs once, on the first call. Only a single ASCII separator is taken from the locale;
  // otherwise the defaults of TFormatSettings stay. If both separators come out equal, grouping
  // switches to whichever of '.' and ',' is not the decimal point. Callers get a mutable
  // reference, so any change affects every later call that uses the default settings.
  static TFormatSettings S = [] {
    TFormatSettings R;
    QLocale L = QLocale::system();
    QString Dp = L.decimalPoint();
    QString Gs = L.groupSeparator();
    if (Dp.size() == 1 && Dp[0].unicode() < 128) R.DecimalSeparator = static_cast<char>(Dp[0].unicode());
    if (Gs.size() == 1 && Gs[0].unicode() < 128) R.ThousandSeparator = static_cast<char>(Gs[0].unicode());
    if (R.ThousandSeparator == R.DecimalSeparator) R.ThousandSeparator = R.DecimalSeparator == '.' ? ',' : '.';
    return R;
  }();
  return S;
}

const TFormatSettings& InvariantFormatSettings() {
  static const TFormatSettings S;
  return S;
}

// ---------------------------------------------------------------------------
// Strings
// ---------------------------------------------------------------------------

std::string TrimLeft(std::string_view S) {
  // Every byte up to space is removed, control characters included; bytes of 0x80 and above stay
  // because of the unsigned cast.
  size_t I = 0;
  while (I < S.size() && static_cast<unsigned char>(S[I]) <= ' ') ++I;
  return std::string(S.substr(I));
}

std::string TrimRight(std::string_view S) {
  size_t N = S.size();
  while (N > 0 && static_cast<unsigned char>(S[N - 1]) <= ' ') --N;
  return std::string(S.substr(0, N));
}

std::string Trim(std::string_view S) { return TrimLeft(TrimRight(S)); }

// Only ASCII letters change, so UTF-8 multibyte text passes unchanged; the Ansi variants go
// through Qt for full case mapping.
std::string UpperCase(std::string_view S) {
  std::string R(S);
  for (char& C : R)
    if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 32);
  return R;
}

std::string LowerCase(std::string_view S) {
  std::string R(S);
  for (char& C : R)
    if (C >= 'A' && C <= 'Z') C = static_cast<char>(C + 32);
  return R;
}

static QString ToQ(std::string_view S) { return QString::fromUtf8(S.data(), static_cast<qsizetype>(S.size())); }
static std::string FromQ(const QString& S) { return S.toUtf8().toStdString(); }

std::string AnsiUpperCase(std::string_view S) { return FromQ(ToQ(S).toUpper()); }
std::string AnsiLowerCase(std::string_view S) { return FromQ(ToQ(S).toLower()); }

int CompareStr(std::string_view S1, std::string_view S2) {
  int C = S1.compare(S2);
  return C < 0 ? -1 : (C > 0 ? 1 : 0);
}

// Folds ASCII lowercase to uppercase before comparing, so '_' (95) sorts after all letters: "a_"
// against "AB" gives 1. When one string is a prefix of the other, the shorter sorts first.
int CompareText(std::string_view S1, std::string_view S2) {
  size_t N = std::min(S1.size(), S2.size());
  for (size_t I = 0; I < N; ++I) {
    unsigned char A = static_cast<unsigned char>(S1[I]), B = static_cast<unsigned char>(S2[I]);
    if (A >= 'a' && A <= 'z') A -= 32;
    if (B >= 'a' && B <= 'z') B -= 32;
    if (A != B) return A < B ? -1 : 1;
  }
  return S1.size() == S2.size() ? 0 : (S1.size() < S2.size() ? -1 : 1);
}

bool SameText(std::string_view S1, std::string_view S2) { return S1.size() == S2.size() && CompareText(S1, S2) == 0; }

// ASCII pairs take the bytewise path. Other text is decoded as UTF-8 and compared by Qt without
// regard to case, with the result reduced to -1, 0 or 1.
int AnsiCompareText(std::string_view S1, std::string_view S2) {
  if (IsAscii(S1) && IsAscii(S2)) return CompareText(S1, S2);
  int C = QString::compare(ToQ(S1), ToQ(S2), Qt::CaseInsensitive);
  return C < 0 ? -1 : (C > 0 ? 1 : 0);
}

bool AnsiSameText(std::string_view S1, std::string_view S2) { return AnsiCompareText(S1, S2) == 0; }

// The first character must be an ASCII letter or '_', and later ones may also be digits: "_a1"
// passes, "1a" and "" fail.
bool IsValidIdent(std::string_view Ident) {
  if (Ident.empty()) return false;
  auto Alpha = [](char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_'; };
  if (!Alpha(Ident[0])) return false;
  for (char C : Ident.substr(1))
    if (!Alpha(C) && !(C >= '0' && C <= '9')) return false;
  return true;
}

// Apostrophes are doubled inside the quotes: it's becomes 'it''s'.
std::string QuotedStr(std::string_view S) {
  std::string R = "'";
  for (char C : S) {
    R += C;
    if (C == '\'') R += C;
  }
  return R + "'";
}

std::string StringReplace(std::string_view S, std::string_view OldPattern, std::string_view NewPattern, int Flags) {
  // Without this guard an empty pattern would match at every position without moving Pos.
  if (OldPattern.empty()) return std::string(S);
  // With rfIgnoreCase the search runs on uppercased copies, while text is copied from the original
  // S. This works because UpperCase keeps every byte position. "aXbxc" with "x"→"-", ignoring case
  // and replacing all, gives "a-b-c".
  std::string Hay = (Flags & rfIgnoreCase) ? UpperCase(S) : std::string(S);
  std::string Needle = (Flags & rfIgnoreCase) ? UpperCase(OldPattern) : std::string(OldPattern);
  std::string R;
  size_t Pos = 0;
  while (true) {
    size_t Found = Hay.find(Needle, Pos);
    if (Found == std::string::npos) break;
    R.append(S.substr(Pos, Found - Pos));
    R.append(NewPattern);
    Pos = Found + Needle.size();
    if (!(Flags & rfReplaceAll)) break;
  }
  R.append(S.substr(Pos));
  return R;
}

bool IsAscii(std::string_view S) {
  for (char C : S)
    if (static_cast<unsigned char>(C) >= 0x80) return false;
  return true;
}

// Rejects overlong two-byte leads (C0, C1), leads above F4, truncated sequences, bad continuation
// bytes, overlong longer forms (via Min) and code points above 0x10FFFF.
bool IsUtf8(std::string_view S) {
  size_t I = 0, N = S.size();
  while (I < N) {
    unsigned char C = static_cast<unsigned char>(S[I]);
    int More;
    uint32_t Min;
    if (C < 0x80) {
      ++I;
      continue;
    } else if (C >= 0xC2 && C <= 0xDF) {
      More = 1;
      Min = 0x80;
    } else if (C >= 0xE0 && C <= 0xEF) {
      More = 2;
      Min = 0x800;
    } else if (C >= 0xF0 && C <= 0xF4) {
      More = 3;
      Min = 0x10000;
    } else {
      return false;
    }
    if (I + static_cast<size_t>(More) >= N) return false;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07. For C3 A9, Cp is 0x03,
    // then (0x03<<6)|0x29 = 0xE9.
    uint32_t Cp = C & (0x3F >> More);
    for (int K = 1; K <= More; ++K) {
      unsigned char D = static_cast<unsigned char>(S[I + K]);
      if ((D & 0xC0) != 0x80) return false;
      Cp = (Cp << 6) | (D & 0x3F);
    }
    if (Cp < Min || Cp > 0x10FFFF) return false;
    I += More + 1;
  }
  return true;
}

std::string Utf16ToUtf8(std::u16string_view S) {
  std::string R;
  R.reserve(S.size());
  for (size_t I = 0; I < S.size(); ++I) {
    uint32_t Cp = S[I];
    // A high surrogate followed by a low one is combined: D83D DE00 gives 0x10000 + (0x3D<<10) +
    // 0x200 = 0x1F600. A lone surrogate is encoded as its own three-byte value.
    if (Cp >= 0xD800 && Cp <= 0xDBFF && I + 1 < S.size() && S[I + 1] >= 0xDC00 && S[I + 1] <= 0xDFFF) {
      Cp = 0x10000 + ((Cp - 0xD800) << 10) + (S[I + 1] - 0xDC00);
      ++I;
    }
    if (Cp < 0x80) {
      R += static_cast<char>(Cp);
    } else if (Cp < 0x800) {
      R += static_cast<char>(0xC0 | (Cp >> 6));
      R += static_cast<char>(0x80 | (Cp & 0x3F));
    } else if (Cp < 0x10000) {
      R += static_cast<char>(0xE0 | (Cp >> 12));
      R += static_cast<char>(0x80 | ((Cp >> 6) & 0x3F));
      R += static_cast<char>(0x80 | (Cp & 0x3F));
    } else {
      R += static_cast<char>(0xF0 | (Cp >> 18));
      R += static_cast<char>(0x80 | ((Cp >> 12) & 0x3F));
      R += static_cast<char>(0x80 | ((Cp >> 6) & 0x3F));
      R += static_cast<char>(0x80 | (Cp & 0x3F));
    }
  }
  return R;
}

std::u16string Utf8ToUtf16(std::string_view S) {
  std::u16string R;
  R.reserve(S.size());
  size_t I = 0, N = S.size();
  while (I < N) {
    unsigned char C = static_cast<unsigned char>(S[I]);
    uint32_t Cp;
    int More = C >= 0xF0 ? 3 : C >= 0xE0 ? 2 : C >= 0xC0 ? 1 : 0;
    if (C < 0xC0 || I + static_cast<size_t>(More) >= N) {
      // ASCII, or a stray byte that is not UTF-8: kept as its Latin-1 code.
      R += static_cast<char16_t>(C);
      ++I;
      continue;
    }
    Cp = C & (0x3F >> More);
    bool Ok = true;
    for (int K = 1; K <= More; ++K) {
      unsigned char D = static_cast<unsigned char>(S[I + K]);
      if ((D & 0xC0) != 0x80) {
        Ok = false;
        break;
      }
      Cp = (Cp << 6) | (D & 0x3F);
    }
    // On a bad continuation byte only the lead byte is emitted, as its Latin-1 code. Decoding
    // resumes at the next byte, so the remaining bytes are also taken one at a time.
    if (!Ok) {
      R += static_cast<char16_t>(C);
      ++I;
      continue;
    }
    // Code points above the BMP become a surrogate pair: 0x1F600 gives D83D DE00.
    if (Cp >= 0x10000) {
      Cp -= 0x10000;
      R += static_cast<char16_t>(0xD800 + (Cp >> 10));
      R += static_cast<char16_t>(0xDC00 + (Cp & 0x3FF));
    } else {
      R += static_cast<char16_t>(Cp);
    }
    I += More + 1;
  }
  return R;
}

// ---------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------

std::string IntToStr(int64_t Value) { return std::to_string(Value); }

std::string IntToHex(int64_t Value, int Digits) {
  char Buf[32];
  // Negative values print as 64-bit two's complement: -1 gives sixteen F digits. Digits pads with
  // zeros but never truncates.
  std::snprintf(Buf, sizeof Buf, "%llX", static_cast<unsigned long long>(Value));
  std::string R = Buf;
  if (static_cast<int>(R.size()) < Digits) R.insert(0, Digits - R.size(), '0');
  return R;
}

bool TryStrToInt64(std::string_view S, int64_t& Value) {
  // Accepts leading spaces only, then an optional sign, then an optional '$' or 0x prefix for
  // hexadecimal. Trailing spaces or any other stray byte fail.
  size_t I = 0, N = S.size();
  while (I < N && S[I] == ' ') ++I;
  bool Neg = false;
  if (I < N && (S[I] == '-' || S[I] == '+')) Neg = S[I++] == '-';
  int Base = 10;
  if (I < N && S[I] == '$') {
    Base = 16;
    ++I;
  } else if (I + 1 < N && S[I] == '0' && (S[I + 1] == 'x' || S[I + 1] == 'X')) {
    Base = 16;
    I += 2;
  }
  if (I >= N) return false;
  uint64_t Acc = 0;
  for (; I < N; ++I) {
    int D;
    char C = S[I];
    if (C >= '0' && C <= '9')
      D = C - '0';
    else if (Base == 16 && C >= 'a' && C <= 'f')
      D = C - 'a' + 10;
    else if (Base == 16 && C >= 'A' && C <= 'F')
      D = C - 'A' + 10;
    else
      return false;
    // Tests before multiplying, so Acc*Base+D can never wrap.
    if (Acc > (UINT64_MAX - D) / Base) return false;
    Acc = Acc * Base + D;
  }
  // Positive hexadecimal may use all 64 bits, so "$FFFFFFFFFFFFFFFF" gives -1. Negative
  // hexadecimal goes through the signed range check below: "-$10" gives -16.
  if (Base == 16 && !Neg) {
    Value = static_cast<int64_t>(Acc);  // hexadecimal may fill all 64 bits
    return true;
  }
  // A negative magnitude may reach INT64_MAX+1. The subtraction is done in unsigned arithmetic so
  // that INT64_MIN results without signed overflow.
  if (Neg ? Acc > uint64_t(INT64_MAX) + 1 : Acc > uint64_t(INT64_MAX)) return false;
  Value = Neg ? static_cast<int64_t>(0 - Acc) : static_cast<int64_t>(Acc);
  return true;
}

bool TryStrToInt(std::string_view S, int32_t& Value) {
  int64_t V;
  if (!TryStrToInt64(S, V)) return false;
  // hexadecimal up to $FFFFFFFF wraps as on the platform
  bool Hex = S.find('$') != std::string_view::npos || S.find("0x") != std::string_view::npos ||
             S.find("0X") != std::string_view::npos;
  // "$FFFFFFFF" parses to 4294967295 and is stored as -1, while the decimal "4294967295" fails the
  // range check below.
  if (Hex && V >= 0 && V <= int64_t(UINT32_MAX)) {
    Value = static_cast<int32_t>(static_cast<uint32_t>(V));
    return true;
  }
  if (V < INT32_MIN || V > INT32_MAX) return false;
  Value = static_cast<int32_t>(V);
  return true;
}

int32_t StrToInt(std::string_view S) {
  int32_t V;
  if (!TryStrToInt(S, V)) throw EConvertError(Format(SInvalidInteger, {S}));
  return V;
}

int64_t StrToInt64(std::string_view S) {
  int64_t V;
  if (!TryStrToInt64(S, V)) throw EConvertError(Format(SInvalidInteger, {S}));
  return V;
}

int32_t StrToIntDef(std::string_view S, int32_t Default) {
  int32_t V;
  return TryStrToInt(S, V) ? V : Default;
}

// Trims first, then rebuilds the number with '.' in place of the settings' separator before
// calling strtod. A second separator, a grouping character or any trailing text fails. At least
// one mantissa digit is needed, so ".5" passes but "." does not. With ',' as the separator,
// "1,5e3" gives 1500 but "1.5" fails.
bool TryStrToFloat(std::string_view S, double& Value, const TFormatSettings& Settings) {
  std::string T = Trim(S);
  if (T.empty()) return false;
  // Only the separator of the settings counts as a decimal point.
  std::string C;
  C.reserve(T.size());
  size_t I = 0;
  if (T[I] == '+' || T[I] == '-') C += T[I++];
  bool Digits = false, Point = false;
  for (; I < T.size() && ((T[I] >= '0' && T[I] <= '9') || (T[I] == Settings.DecimalSeparator && !Point)); ++I) {
    if (T[I] == Settings.DecimalSeparator) {
      Point = true;
      C += '.';
    } else {
      Digits = true;
      C += T[I];
    }
  }
  if (!Digits) return false;
  if (I < T.size() && (T[I] == 'e' || T[I] == 'E')) {
    C += 'e';
    ++I;
    if (I < T.size() && (T[I] == '+' || T[I] == '-')) C += T[I++];
    bool ExpDigits = false;
    for (; I < T.size() && T[I] >= '0' && T[I] <= '9'; ++I) {
      C += T[I];
      ExpDigits = true;
    }
    if (!ExpDigits) return false;
  }
  if (I != T.size()) return false;
  errno = 0;
  char* End = nullptr;
  double V = std::strtod(C.c_str(), &End);
  // Rejects values whose magnitude is too large for a double, such as "1e400".
  if (End != C.c_str() + C.size() || std::isinf(V)) return false;
  Value = V;
  return true;
}

bool TryStrToFloat(std::string_view S, double& Value) { return TryStrToFloat(S, Value, FormatSettings()); }

double StrToFloat(std::string_view S, const TFormatSettings& Settings) {
  double V;
  if (!TryStrToFloat(S, V, Settings)) throw EConvertError(Format(SInvalidFloat, {S}));
  return V;
}

double StrToFloat(std::string_view S) { return StrToFloat(S, FormatSettings()); }

double StrToFloatDef(std::string_view S, double Default) {
  double V;
  return TryStrToFloat(S, V) ? V : Default;
}

std::string FloatToStrF(double Value, TFloatFormat Fmt, int Precision, int Digits, const TFormatSettings& Settings) {
  std::string Special = SpecialFloat(Value);
  if (!Special.empty()) return Special;
  // Precision is clamped to 1..18 digits, and NaN and infinities have already returned as text.
  Precision = std::clamp(Precision, 1, 18);
  const char Dp = Settings.DecimalSeparator;
  auto Exponent = [&](const TDecimal& D, bool ForceSign, int MinDigits) {
    // The exponent is one less than the 0.Digits exponent because a mantissa shows one digit
    // before the point. MinDigits pads with zeros.
    int E = D.Digits.empty() ? 0 : D.Exponent - 1;
    std::string R = "E";
    if (E < 0)
      R += '-';
    else if (ForceSign)
      R += '+';
    std::string N = std::to_string(std::abs(E));
    return R + Repeat('0', MinDigits - static_cast<int>(N.size())) + N;
  };
  switch (Fmt) {
    case ffGeneral: {
      TDecimal D = ToDecimal(Value, Precision, -1);
      if (D.Digits.empty()) return "0";
      std::string Sign = D.Negative ? "-" : "";
      // Switches to scientific notation when the exponent exceeds Precision or falls below -3.
      // With Precision 3, 1234567 gives "1.23E6"; 0.0001 stays "0.0001" but 0.00001 gives "1E-5".
      // Zero, including -0, prints as "0".
      if (D.Exponent > Precision || D.Exponent < -3) {
        std::string M(1, D.Digits[0]);
        if (D.Digits.size() > 1) M += Dp + D.Digits.substr(1);
        return Sign + M + Exponent(D, false, Digits);
      }
      std::string Int, Frac;
      SplitFixed(D, Int, Frac);
      if (Int.empty()) Int = "0";
      return Sign + Int + (Frac.empty() ? "" : std::string(1, Dp) + Frac);
    }
    case ffExponent: {
      TDecimal D = ToDecimal(Value, Precision, -1);
      std::string Mant = D.Digits;
      // The mantissa is padded to exactly Precision digits, and the exponent always carries a
      // sign. 1234.5 with Precision 4 and Digits 2 rounds to "1235" and gives "1.235E+03"; zero
      // gives unsigned zeros.
      Mant.resize(Precision, '0');
      std::string R = D.Negative && !D.Digits.empty() ? "-" : "";
      R += Mant[0];
      if (Precision > 1) R += Dp + Mant.substr(1);
      return R + Exponent(D, true, std::clamp(Digits, 0, 4));
    }
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
      Digits = std::clamp(Digits, 0, 18);
      // Currency ignores the Digits argument and uses the settings' CurrencyDecimals.
      if (Fmt == ffCurrency) Digits = Settings.CurrencyDecimals;
      TDecimal D = ToDecimal(Value, 18, Digits);
      // Magnitudes of 1e18 and above fall back to general notation, except for currency.
      if (std::fabs(Value) >= 1e18 && Fmt != ffCurrency) return FloatToStrF(Value, ffGeneral, Precision, 0, Settings);
      std::string Int, Frac;
      SplitFixed(D, Int, Frac);
      if (Int.empty()) Int = "0";
      Frac.resize(Digits, '0');
      // ffNumber with 1234567.891 and two digits gives "1,234,567.89". A negative value that
      // rounds to zero prints without a sign: -0.004 gives "0.00".
      if (Fmt != ffFixed) Int = Group(Int, Settings.ThousandSeparator);
      std::string Body = Int + (Digits > 0 ? std::string(1, Dp) + Frac : "");
      bool Neg = D.Negative && !D.Digits.empty();
      // The currency string goes straight before the digits and after any minus sign, with no
      // space between.
      if (Fmt == ffCurrency) Body = Settings.CurrencyString + Body;
      return (Neg ? "-" : "") + Body;
    }
  }
  return {};
}

std::string FloatToStrF(double Value, TFloatFormat Fmt, int Precision, int Digits) {
  return FloatToStrF(Value, Fmt, Precision, Digits, FormatSettings());
}

std::string FloatToStr(double Value, const TFormatSettings& Settings) {
  // 15 significant digits: 1/3 gives "0.333333333333333", and 0.1 gives "0.1".
  return FloatToStrF(Value, ffGeneral, 15, 0, Settings);
}

std::string FloatToStr(double Value) { return FloatToStr(Value, FormatSettings()); }

namespace {

// One section of a picture format, analysed.
struct TPicture {
  std::string Text;
  int IntPlaces = 0;   // '0' and '#' before the decimal point
  int FirstZero = -1;  // index among IntPlaces of the first '0'
  int FracZeros = 0;   // '0' after the point up to the last '0'
  int FracPlaces = 0;  // '0' and '#' after the point
  bool Thousands = false;
  bool Scientific = false;
  bool ExpSign = false;  // "E+" shows the sign of positive exponents too
  int ExpDigits = 0;
};

// Counts digit places and notes grouping and exponent marks; quoted literals are skipped.
// "#,##0.0#" gives 4 integer places, FirstZero 3, 2 fraction places, FracZeros 1 and grouping on.
// A ',' anywhere in the section turns grouping on.
TPicture Analyse(std::string_view Section) {
  TPicture P;
  P.Text = std::string(Section);
  bool AfterPoint = false;
  for (size_t I = 0; I < Section.size(); ++I) {
    char C = Section[I];
    if (C == '\'' || C == '"') {
      size_t E = Section.find(C, I + 1);
      I = E == std::string_view::npos ? Section.size() : E;
    } else if (C == '0' || C == '#') {
      if (AfterPoint) {
        ++P.FracPlaces;
        if (C == '0') P.FracZeros = P.FracPlaces;
      } else {
        if (C == '0' && P.FirstZero < 0) P.FirstZero = P.IntPlaces;
        ++P.IntPlaces;
      }
    } else if (C == '.') {
      AfterPoint = true;
    } else if (C == ',') {
      P.Thousands = true;
    } else if ((C == 'E' || C == 'e') && I + 1 < Section.size() && (Section[I + 1] == '+' || Section[I + 1] == '-')) {
      P.Scientific = true;
      P.ExpSign = Section[I + 1] == '+';
      I += 2;
      while (I < Section.size() && Section[I] == '0') {
        ++P.ExpDigits;
        ++I;
      }
      // Steps back one byte because the for loop advances past the last exponent zero.
      --I;
      AfterPoint = true;  // nothing after the exponent counts as a digit place
    }
  }
  return P;
}

// Works in two passes. First the integer, fraction and exponent digits are computed. Then the
// picture is walked, emitting literals as they stand, the whole integer part at the first integer
// place, and one fraction digit per fraction place.
std::string Render(const TPicture& P, double Value, bool WithSign, const TFormatSettings& S) {
  std::string Int, Frac, Exp;
  bool Neg = false;
  if (P.Scientific) {
    // Every digit place counts as significant, and the exponent leaves IntDigits digits before the
    // point. With "0.00E+00", 1234.5 rounds to "123", giving E 3 and "1.23E+03".
    int Sig = std::max(1, P.IntPlaces + P.FracPlaces);
    TDecimal D = ToDecimal(Value, std::min(Sig, 18), -1);
    Neg = D.Negative && !D.Digits.empty();
    int IntDigits = std::max(1, P.IntPlaces);
    int E = D.Digits.empty() ? 0 : D.Exponent - IntDigits;
    std::string Digits = D.Digits;
    // Short digit strings are padded: with "00E+0", 5 becomes "50" with exponent -1.
    Digits.resize(std::max<size_t>(Digits.size(), IntDigits), '0');
    Int = Digits.substr(0, IntDigits);
    Frac = Digits.substr(IntDigits);
    std::string N = std::to_string(std::abs(E));
    Exp = std::string(E < 0 ? "-" : (P.ExpSign ? "+" : "")) + Repeat('0', P.ExpDigits - static_cast<int>(N.size())) + N;
  } else {
    TDecimal D = ToDecimal(Value, 18, P.FracPlaces);
    Neg = D.Negative && !D.Digits.empty();
    SplitFixed(D, Int, Frac);
  }
  // Fraction: '0' places always, '#' places only up to the last non-zero digit.
  Frac.resize(P.FracPlaces, '0');
  int FracShown = P.FracPlaces;
  while (FracShown > P.FracZeros && Frac[FracShown - 1] == '0') --FracShown;
  Frac.resize(FracShown);
  // Integer: at least as many digits as '0' places from the first '0'.
  int MinInt = P.FirstZero < 0 ? 0 : P.IntPlaces - P.FirstZero;
  if (static_cast<int>(Int.size()) < MinInt) Int.insert(0, MinInt - Int.size(), '0');
  std::string IntText = P.Thousands ? Group(Int, S.ThousandSeparator) : Int;

  std::string R = WithSign && Neg ? "-" : "";
  bool IntDone = false, AfterPoint = false;
  size_t FracPos = 0;
  const std::string& T = P.Text;
  for (size_t I = 0; I < T.size(); ++I) {
    char C = T[I];
    if (C == '\'' || C == '"') {
      size_t E = T.find(C, I + 1);
      if (E == std::string::npos) E = T.size();
      R.append(T, I + 1, E - I - 1);
      I = E;
    } else if (C == '0' || C == '#') {
      if (!AfterPoint) {
        // The whole integer text, already grouped, is printed at the first integer place; later
        // integer places and ',' print nothing.
        if (!IntDone) {
          R += IntText;
          IntDone = true;
        }
      } else if (FracPos < Frac.size()) {
        R += Frac[FracPos++];
      }
    } else if (C == '.') {
      if (!IntDone) {
        R += IntText;
        IntDone = true;
      }
      AfterPoint = true;
      // The separator is printed only when fraction digits remain, so "0.##" on 3 gives "3".
      if (!Frac.empty()) R += S.DecimalSeparator;
    } else if (C == ',') {
      // grouping is applied to the whole integer part above
    } else if ((C == 'E' || C == 'e') && P.Scientific && I + 1 < T.size() && (T[I + 1] == '+' || T[I + 1] == '-')) {
      if (!IntDone) {
        R += IntText;
        IntDone = true;
      }
      R += C;
      R += Exp;
      I += 2;
      while (I < T.size() && T[I] == '0') ++I;
      --I;
      AfterPoint = true;
      // Digit places after the exponent print nothing, because the fraction counts as used up.
      FracPos = Frac.size();
    } else {
      R += C;
    }
  }
  return R;
}

// Splits at ';' outside quotes. Quoted runs are kept with their quotes so that Render can strip
// them, and an unclosed quote takes the rest of the text.
std::vector<std::string> SplitSections(std::string_view Fmt) {
  std::vector<std::string> R(1);
  for (size_t I = 0; I < Fmt.size(); ++I) {
    char C = Fmt[I];
    if (C == '\'' || C == '"') {
      size_t E = Fmt.find(C, I + 1);
      if (E == std::string_view::npos) E = Fmt.size() - 1;
      R.back().append(Fmt.substr(I, E - I + 1));
      I = E;
    } else if (C == ';') {
      R.emplace_back();
    } else {
      R.back() += C;
    }
  }
  return R;
}

}  // namespace

// A negative value uses a non-empty second section, given the magnitude without a sign; this check
// runs first. Otherwise the third section applies when the first shows no non-zero digit. With
// "0.00;(0.00);'zero'", -1.5 gives "(1.50)", 0.001 gives "zero" and -0.001 gives "(0.00)".
std::string FormatFloat(std::string_view Fmt, double Value, const TFormatSettings& Settings) {
  std::string Special = SpecialFloat(Value);
  if (!Special.empty()) return Special;
  std::vector<std::string> Sections = SplitSections(Fmt);
  // An empty format or a magnitude of 1e18 and above falls back to general notation with 15
  // digits.
  if (Fmt.empty() || std::fabs(Value) >= 1e18) return FloatToStrF(Value, ffGeneral, 15, 0, Settings);
  TPicture Positive = Analyse(Sections[0]);
  if (Value < 0 && Sections.size() > 1 && !Sections[1].empty())
    return Render(Analyse(Sections[1]), -Value, false, Settings);
  if (Sections.size() > 2 && !Sections[2].empty()) {
    // the zero section applies to what shows as zero in the first section
    std::string First = Render(Positive, std::fabs(Value), false, Settings);
    if (First.find_first_of("123456789") == std::string::npos) return Render(Analyse(Sections[2]), 0, false, Settings);
  }
  // With a single section, Render adds the minus sign only when the rounded result is non-zero.
  return Render(Positive, Value, true, Settings);
}

std::string FormatFloat(std::string_view Fmt, double Value) { return FormatFloat(Fmt, Value, FormatSettings()); }

std::string BoolToStr(bool B, bool UseBoolStrs) {
  if (UseBoolStrs) return B ? "True" : "False";
  // The numeric forms are "-1" for true and "0" for false.
  return B ? "-1" : "0";
}

// "True" and "False" match without regard to case after trimming. Otherwise any number in the
// current settings counts, with non-zero meaning true: "0.0" gives false and "2" gives true.
bool TryStrToBool(std::string_view S, bool& Value) {
  std::string T = Trim(S);
  if (SameText(T, "True")) {
    Value = true;
    return true;
  }
  if (SameText(T, "False")) {
    Value = false;
    return true;
  }
  double D;
  if (TryStrToFloat(T, D)) {
    Value = D != 0;
    return true;
  }
  return false;
}

bool StrToBool(std::string_view S) {
  bool B;
  if (!TryStrToBool(S, B)) throw EConvertError(Format(SInvalidBoolean, {S}));
  return B;
}

// ---------------------------------------------------------------------------
// Format
// ---------------------------------------------------------------------------

std::string Format(std::string_view Fmt, std::initializer_list<TVarRec> Args) {
  return Format(Fmt, std::vector<TVarRec>(Args));
}

std::string Format(std::string_view Fmt, const std::vector<TVarRec>& Args) {
  std::string R;
  size_t ArgIndex = 0;
  const TFormatSettings& S = FormatSettings();
  // Specs take the form %[index:][-][width][.prec]type, where '*' takes the width or precision
  // from the next integer argument. "%%" prints a single percent sign.
  for (size_t I = 0; I < Fmt.size(); ++I) {
    if (Fmt[I] != '%') {
      R += Fmt[I];
      continue;
    }
    size_t Start = I++;
    if (I < Fmt.size() && Fmt[I] == '%') {
      R += '%';
      continue;
    }
    // The text from '%' through the current byte, used in error messages.
    auto Spec = [&] { return std::string(Fmt.substr(Start, std::min(I + 1, Fmt.size()) - Start)); };
    auto Invalid = [&]() -> EConvertError { return EConvertError(Format(SInvalidFormat, {Spec()})); };
    auto NextArg = [&]() -> const TVarRec& {
      if (ArgIndex >= Args.size()) throw EConvertError(Format(SArgumentMissing, {Spec()}));
      return Args[ArgIndex++];
    };
    auto ReadNumber = [&](int& N) {
      if (I < Fmt.size() && Fmt[I] == '*') {
        const TVarRec& A = NextArg();
        if (A.Kind() != TVarRec::vtInteger && A.Kind() != TVarRec::vtInt64) throw Invalid();
        N = static_cast<int>(A.AsInt());
        ++I;
        return true;
      }
      bool Any = false;
      N = 0;
      while (I < Fmt.size() && Fmt[I] >= '0' && Fmt[I] <= '9') {
        N = N * 10 + (Fmt[I++] - '0');
        Any = true;
      }
      return Any;
    };
    int N = 0, Width = -1, Prec = -1;
    bool Left = false;
    // "%2:s" picks the argument by index; the numbering then goes on from there.
    size_t Digits = I;
    while (Digits < Fmt.size() && Fmt[Digits] >= '0' && Fmt[Digits] <= '9') ++Digits;
    if (Digits > I && Digits < Fmt.size() && Fmt[Digits] == ':') {
      // An explicit index moves the argument cursor, so later specs go on from there: "%1:s %s"
      // with a, b, c gives "b c".
      ArgIndex = std::stoul(std::string(Fmt.substr(I, Digits - I)));
      I = Digits + 1;
    }
    if (I < Fmt.size() && Fmt[I] == '-') {
      Left = true;
      ++I;
    }
    if (ReadNumber(N)) Width = N;
    if (I < Fmt.size() && Fmt[I] == '.') {
      ++I;
      if (ReadNumber(N)) Prec = N;
    }
    // A format ending inside a spec throws.
    if (I >= Fmt.size()) throw Invalid();
    // OR-ing 0x20 lowercases the type letter, so 'D' and 'd' are treated the same.
    char Type = static_cast<char>(Fmt[I] | 0x20);
    const TVarRec& A = NextArg();
    bool IsInt = A.Kind() == TVarRec::vtInteger || A.Kind() == TVarRec::vtInt64;
    std::string Text;
    switch (Type) {
      case 'd':
      case 'u': {
        if (!IsInt) throw Invalid();
        int64_t V = A.AsInt();
        // 'u' on a 32-bit argument reads it as unsigned: -1 gives 4294967295.
        if (Type == 'u' && A.Kind() == TVarRec::vtInteger) V = static_cast<uint32_t>(V);
        // The magnitude is computed as -(V+1)+1 in unsigned arithmetic so that INT64_MIN does not
        // overflow. The precision sets the minimum number of digits: "%.4d" with -42 gives
        // "-0042".
        std::string Digits = std::to_string(V < 0 ? -(V + 1) + uint64_t(1) : static_cast<uint64_t>(V));
        if (Prec > static_cast<int>(Digits.size())) Digits.insert(0, Prec - Digits.size(), '0');
        Text = (V < 0 ? "-" : "") + Digits;
        break;
      }
      case 'x': {
        if (!IsInt) throw Invalid();
        int64_t V = A.AsInt();
        // A 32-bit argument prints at most eight hex digits: -1 gives FFFFFFFF.
        if (A.Kind() == TVarRec::vtInteger) V = static_cast<uint32_t>(V);
        Text = IntToHex(V, Prec < 0 ? 0 : Prec);
        break;
      }
      case 'p':
        if (A.Kind() != TVarRec::vtPointer) throw Invalid();
        Text = IntToHex(A.AsInt(), 16);
        break;
      case 'e':
      case 'f':
      case 'g':
      case 'n':
      case 'm': {
        if (A.Kind() != TVarRec::vtExtended && !IsInt) throw Invalid();
        double V = A.Kind() == TVarRec::vtExtended ? A.AsFloat() : static_cast<double>(A.AsInt());
        // Without a precision, 'e' and 'g' use 15 digits and 'f' and 'n' use 2 decimals; 'm'
        // ignores the precision. 'e' pads the exponent to three digits. "%.1f" with 2.25 gives
        // "2.3", rounding half away from zero.
        if (Type == 'e')
          Text = FloatToStrF(V, ffExponent, Prec < 0 ? 15 : Prec, 3, S);
        else if (Type == 'f')
          Text = FloatToStrF(V, ffFixed, 18, Prec < 0 ? 2 : Prec, S);
        else if (Type == 'g')
          Text = FloatToStrF(V, ffGeneral, Prec < 0 ? 15 : Prec, 3, S);
        else if (Type == 'n')
          Text = FloatToStrF(V, ffNumber, 18, Prec < 0 ? 2 : Prec, S);
        else
          Text = FloatToStrF(V, ffCurrency, 18, 0, S);
        break;
      }
      case 's':
        if (A.Kind() != TVarRec::vtString && A.Kind() != TVarRec::vtChar) throw Invalid();
        Text = A.AsString();
        // For strings, the precision truncates: "%.3s" with "abcdef" gives "abc".
        if (Prec >= 0 && static_cast<int>(Text.size()) > Prec) Text.resize(Prec);
        break;
      default: throw Invalid();
    }
    // Width pads with spaces, on the left unless '-' is given, and never truncates: "%5d" with 42
    // gives "   42".
    if (Width > static_cast<int>(Text.size())) {
      std::string Pad(Width - Text.size(), ' ');
      Text = Left ? Text + Pad : Pad + Text;
    }
    R += Text;
  }
  return R;
}

// ---------------------------------------------------------------------------
// Files and the command line
// ---------------------------------------------------------------------------

bool FileExists(const std::string& FileName) {
  struct stat St;
  // stat follows symbolic links, so a link to a regular file counts and a directory does not.
  return !FileName.empty() && ::stat(FileName.c_str(), &St) == 0 && S_ISREG(St.st_mode);
}

bool DirectoryExists(const std::string& Directory) {
  struct stat St;
  return !Directory.empty() && ::stat(Directory.c_str(), &St) == 0 && S_ISDIR(St.st_mode);
}

bool DeleteFile(const std::string& FileName) { return ::unlink(FileName.c_str()) == 0; }

// Both '/' and '\\' count as delimiters.
static size_t LastDelimiter(std::string_view FileName) { return FileName.find_last_of("/\\"); }

std::string ExtractFilePath(std::string_view FileName) {
  size_t P = LastDelimiter(FileName);
  // Keeps the delimiter: "a/b.txt" gives "a/".
  return P == std::string_view::npos ? std::string() : std::string(FileName.substr(0, P + 1));
}

std::string ExtractFileName(std::string_view FileName) {
  size_t P = LastDelimiter(FileName);
  return std::string(P == std::string_view::npos ? FileName : FileName.substr(P + 1));
}

std::string ExtractFileExt(std::string_view FileName) {
  // Searching for delimiters as well means a dot in a directory name is not taken: "dir.v/file"
  // gives "" and "a.tar.gz" gives ".gz", dot included.
  size_t P = FileName.find_last_of("./\\");
  if (P == std::string_view::npos || FileName[P] != '.') return {};
  return std::string(FileName.substr(P));
}

std::string ChangeFileExt(std::string_view FileName, std::string_view Extension) {
  size_t P = FileName.find_last_of("./\\");
  // Extension is appended as given, so it should carry its dot: "a.txt" with ".bak" gives "a.bak",
  // and a name without an extension just gains one.
  std::string_view Stem = (P != std::string_view::npos && FileName[P] == '.') ? FileName.substr(0, P) : FileName;
  return std::string(Stem) + std::string(Extension);
}

std::string IncludeTrailingPathDelimiter(std::string_view S) {
  std::string R(S);
  // An empty input becomes PathDelim alone.
  if (R.empty() || (R.back() != '/' && R.back() != '\\')) R += PathDelim;
  return R;
}

std::string ReadFileBytes(const std::string& FileName) {
  std::ifstream In(FileName, std::ios::binary);
  // A directory is rejected explicitly and reported with the EISDIR message.
  if (!In || DirectoryExists(FileName))
    throw EFOpenError(Format(SFOpenErrorEx, {FileName, std::strerror(DirectoryExists(FileName) ? EISDIR : errno)}));
  std::ostringstream Buf;
  Buf << In.rdbuf();
  if (In.bad()) throw EFOpenError(Format(SFOpenErrorEx, {FileName, std::strerror(errno)}));
  return std::move(Buf).str();
}

void WriteFileBytes(const std::string& FileName, std::string_view Bytes) {
  std::string Dir = ExtractFilePath(FileName);
  // The temporary file is hidden and sits in the target's own directory, so the final rename stays
  // within one file system.
  std::string Template = (Dir.empty() ? std::string("./") : Dir) + "." + ExtractFileName(FileName) + ".XXXXXX";
  std::vector<char> Tmp(Template.begin(), Template.end());
  Tmp.push_back('\0');
  int Fd = ::mkstemp(Tmp.data());
  if (Fd < 0) throw EFCreateError(Format(SFCreateErrorEx, {FileName, std::strerror(errno)}));
  auto Fail = [&](int Err) {
    ::close(Fd);
    ::unlink(Tmp.data());
    throw EFCreateError(Format(SFCreateErrorEx, {FileName, std::strerror(Err)}));
  };
  size_t Done = 0;
  // write may store fewer bytes than asked, so the loop continues from Done and retries after
  // EINTR.
  while (Done < Bytes.size()) {
    ssize_t W = ::write(Fd, Bytes.data() + Done, Bytes.size() - Done);
    if (W < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    Done += static_cast<size_t>(W);
  }
  // Keep the mode of a file being replaced; a new file gets the usual mode.
  struct stat St;
  // A new file gets 0666 minus the umask. umask can only be read by setting it, so the old mask is
  // restored at once.
  mode_t Mode = 0666;
  if (::stat(FileName.c_str(), &St) == 0) {
    Mode = St.st_mode & 07777;
  } else {
    mode_t Mask = ::umask(0);
    ::umask(Mask);
    Mode &= ~Mask;
  }
  ::fchmod(Fd, Mode);
  // Flushing to disk before the rename means the target is never replaced by a file whose contents
  // are not yet written.
  if (::fsync(Fd) != 0) Fail(errno);
  if (::close(Fd) != 0) {
    int Err = errno;
    ::unlink(Tmp.data());
    throw EFCreateError(Format(SFCreateErrorEx, {FileName, std::strerror(Err)}));
  }
  // rename replaces the target in one step. On any failure the temporary file is removed and the
  // target is left as it was.
  if (::rename(Tmp.data(), FileName.c_str()) != 0) {
    int Err = errno;
    ::unlink(Tmp.data());
    throw EFCreateError(Format(SFCreateErrorEx, {FileName, std::strerror(Err)}));
  }
}

static const std::vector<std::string>& CommandLine() {
  // Read once. Arguments are separated by NUL bytes, and entry 0 is the program as it was invoked.
  static const std::vector<std::string> Args = [] {
    std::vector<std::string> R;
    std::ifstream In("/proc/self/cmdline", std::ios::binary);
    std::string Arg;
    while (std::getline(In, Arg, '\0')) R.push_back(Arg);
    return R;
  }();
  return Args;
}

std::string ParamStr(int Index) {
  // Index 0 prefers the resolved path of the running executable and falls back to the recorded
  // first argument.
  if (Index == 0) {
    std::error_code Ec;
    auto P = std::filesystem::read_symlink("/proc/self/exe", Ec);
    if (!Ec) return P.string();
  }
  const auto& Args = CommandLine();
  // An out-of-range index gives an empty string.
  return Index >= 0 && Index < static_cast<int>(Args.size()) ? Args[Index] : std::string();
}

// Excludes the program itself; gives 0 when the argument list could not be read.
int ParamCount() { return std::max(0, static_cast<int>(CommandLine().size()) - 1); }
