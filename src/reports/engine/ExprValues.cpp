/*
 * Holds report values as a kind tag plus a number or a string, and turns them, and data set
 * fields, into printed text. Numbers, booleans and dates share FNumber, a date being a day count
 * whose fraction is the time of day, so numbers and dates convert to each other freely while other
 * conversions throw EConvertError. Dates print through picture formats: DateFormats converts the
 * system locale's Qt formats once, and FormatDateTime splits a value into parts with Qt and walks
 * the picture, recursing for codes such as c or ddddd that stand for other pictures. FormatValue
 * and FieldText apply an optional mask according to kind.
 */
#include "reports/engine/ExprValues.h"

#include "classes/Consts.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <cmath>

// ---------------------------------------------------------------------------
// TQRValue
// ---------------------------------------------------------------------------

TQRValue TQRValue::Number(double Value) {
  TQRValue V;
  V.FKind = TQRValueKind::Number;
  // -0 would print as "-0".
  V.FNumber = Value == 0 ? 0 : Value;
  return V;
}

TQRValue TQRValue::String(std::string Value) {
  TQRValue V;
  V.FKind = TQRValueKind::String;
  V.FString = std::move(Value);
  return V;
}

TQRValue TQRValue::Boolean(bool Value) {
  TQRValue V;
  V.FKind = TQRValueKind::Boolean;
  // True and false are kept as 1 and 0 in FNumber, which AsBoolean, Text and == read.
  V.FNumber = Value ? 1 : 0;
  return V;
}

TQRValue TQRValue::Date(TDateTime Value) {
  TQRValue V;
  V.FKind = TQRValueKind::Date;
  V.FNumber = Value;
  return V;
}

const char* TQRValue::KindName(TQRValueKind Kind) {
  switch (Kind) {
    case TQRValueKind::Null: return "null";
    case TQRValueKind::Number: return "number";
    case TQRValueKind::String: return "string";
    case TQRValueKind::Boolean: return "boolean";
    case TQRValueKind::Date: return "date";
  }
  return "value";
}

double TQRValue::AsNumber() const {
  // Dates and numbers convert freely both ways; null, string and boolean values throw, quoting the
  // value's text.
  if (FKind == TQRValueKind::Number || FKind == TQRValueKind::Date) return FNumber;
  throw EConvertError("Cannot use " + std::string(KindName(FKind)) + " '" + Text() + "' as a number");
}

TDateTime TQRValue::AsDate() const {
  if (FKind == TQRValueKind::Date || FKind == TQRValueKind::Number) return FNumber;
  throw EConvertError("Cannot use " + std::string(KindName(FKind)) + " '" + Text() + "' as a date");
}

bool TQRValue::AsBoolean() const {
  if (FKind == TQRValueKind::Boolean) return FNumber != 0;
  throw EConvertError("Cannot use " + std::string(KindName(FKind)) + " '" + Text() + "' as a boolean");
}

// Never throws: non-strings give their Text, so null gives an empty string and true gives "True".
std::string TQRValue::AsString() const { return FKind == TQRValueKind::String ? FString : Text(); }

std::string TQRValue::Text() const {
  switch (FKind) {
    case TQRValueKind::Null: return {};
    case TQRValueKind::Number: return FloatToStr(FNumber);
    case TQRValueKind::String: return FString;
    case TQRValueKind::Boolean: return FNumber != 0 ? "True" : "False";
    case TQRValueKind::Date: {
      // The whole part is the day and the fraction the time: day zero with a fraction prints only
      // the long time, a whole day prints only the short date, and anything else prints both.
      double Days = std::trunc(FNumber);
      bool HasTime = FNumber != Days;
      if (Days == 0 && HasTime) return FormatDateTime(DateFormats().LongTimeFormat, FNumber);
      std::string R = FormatDateTime(DateFormats().ShortDateFormat, FNumber);
      if (HasTime) R += ' ' + FormatDateTime(DateFormats().LongTimeFormat, FNumber);
      return R;
    }
  }
  return {};
}

bool TQRValue::operator==(const TQRValue& Other) const {
  // Kinds must match, so Number 1 and Boolean true differ, and so do a number and a date with the
  // same FNumber.
  if (FKind != Other.FKind) return false;
  if (FKind == TQRValueKind::String) return FString == Other.FString;
  return FNumber == Other.FNumber;
}

// ---------------------------------------------------------------------------
// Date and time text
// ---------------------------------------------------------------------------

namespace {

// Matches the given lowercase letter or its uppercase form, for ASCII letters.
bool IsLetter(char C, char Lower) { return C == Lower || C == Lower - ('a' - 'A'); }

size_t RunLength(std::string_view S, size_t I, char Lower) {
  size_t N = 0;
  while (I + N < S.size() && IsLetter(S[I + N], Lower)) ++N;
  return N;
}

// A Qt date or time format of the locale as a FormatDateTime picture, with
// fixed widths: day, month, hour, minute and second with two digits and
// the year with four, so that columns of dates line up.
std::string PictureOfQtFormat(const QString& Qt) {
  // The am/pm marker is detected once over the whole format and appended at the end, wherever it
  // stood.
  std::string S = Qt.toStdString(), R;
  bool AmPm = Qt.contains(QStringLiteral("AP"), Qt::CaseInsensitive);
  for (size_t I = 0; I < S.size();) {
    char C = S[I];
    // Each step handles a run of one repeated character.
    size_t N = 1;
    while (I + N < S.size() && S[I + N] == C) ++N;
    switch (C) {
      // Qt's M is month and m is minute, which the picture writes as mm and nn; "d/M/yy" becomes
      // "dd/mm/yyyy" and "h:mm AP" becomes "hh:nn ampm".
      case 'd': R += N <= 2 ? "dd" : N == 3 ? "ddd" : "dddd"; break;
      case 'M': R += N <= 2 ? "mm" : N == 3 ? "mmm" : "mmmm"; break;
      case 'y': R += "yyyy"; break;
      case 'h':
      case 'H': R += "hh"; break;
      case 'm': R += "nn"; break;
      case 's': R += "ss"; break;
      case 'z': R += "zzz"; break;
      case 'A':
      case 'a':
      case 'P':
      case 'p': break;  // the am/pm marker is added once below
      case 't': break;  // time zones are not shown
      case '\'': {
        // Quoted text stays quoted.
        size_t End = S.find('\'', I + 1);
        // An unclosed quote runs to the end of the format.
        if (End == std::string::npos) End = S.size() - 1;
        R += S.substr(I, End - I + 1);
        N = End - I + 1;
        break;
      }
      default: R.append(N, C);
    }
    I += N;
  }
  // What held the time zone goes with it: "H:mm:ss (t)".
  for (size_t At; (At = R.find("()")) != std::string::npos;) R.erase(At, 2);
  // Trim drops blanks left at the ends by removed markers.
  R = Trim(R);
  if (AmPm) R += " ampm";
  return R;
}

// Left-pads with zeros up to Width only: Pad(7, 2) is "07", and Pad(123, 2) stays "123".
std::string Pad(int Value, int Width) {
  std::string S = std::to_string(Value);
  if (static_cast<int>(S.size()) < Width) S.insert(0, static_cast<size_t>(Width) - S.size(), '0');
  return S;
}

struct TParts {
  QDate Date;
  int Hour = 0, Minute = 0, Second = 0, Msec = 0;
};

TParts SplitDateTime(TDateTime Value) {
  TParts P;
  QDateTime DT = DateTimeToQDateTime(Value);
  // An invalid result leaves Date invalid, which FormatDateTime treats as not a date.
  if (!DT.isValid()) return P;
  P.Date = DT.date();
  QTime T = DT.time();
  P.Hour = T.hour();
  P.Minute = T.minute();
  P.Second = T.second();
  P.Msec = T.msec();
  return P;
}

bool HasAmPm(std::string_view F) {
  // Any of these markers anywhere in the picture switches every hour in it to the 12-hour clock.
  std::string U = UpperCase(F);
  return U.find("AM/PM") != std::string::npos || U.find("A/P") != std::string::npos ||
         U.find("AMPM") != std::string::npos;
}

void AppendDateTime(std::string& R, std::string_view F, const TParts& P, TDateTime Value, int Depth) {
  QLocale L;
  bool Twelve = HasAmPm(F);
  bool AfterHour = false;  // an m right after h or hh means minutes
  // The picture is read left to right, each letter run taken whole; characters with no meaning are
  // copied.
  for (size_t I = 0; I < F.size();) {
    char C = F[I];
    // Quoted text is copied without its quotes; an unclosed quote takes the rest of the picture.
    if (C == '"' || C == '\'') {
      size_t End = F.find(C, I + 1);
      if (End == std::string_view::npos) End = F.size();
      R.append(F.substr(I + 1, End - I - 1));
      I = End + 1;
      continue;
    }
    std::string_view Rest = F.substr(I);
    auto Starts = [&](std::string_view W) { return Rest.size() >= W.size() && SameText(Rest.substr(0, W.size()), W); };
    if (Starts("am/pm") || Starts("a/p")) {
      bool Full = Starts("am/pm");
      // The mark is taken from the picture itself, keeping its case: at 14:00 "am/pm" gives "pm"
      // and "A/P" gives "P".
      std::string_view Mark = Rest.substr(P.Hour < 12 ? 0 : (Full ? 3 : 2), Full ? 2 : 1);
      R.append(Mark);
      I += Full ? 5 : 3;
      continue;
    }
    if (Starts("ampm")) {
      // ampm uses the locale's own texts instead.
      R += P.Hour < 12 ? L.amText().toStdString() : L.pmText().toStdString();
      I += 4;
      continue;
    }
    if (Depth > 2) {
      // A picture naming itself through c, t or ddddd stops here.
      R += C;
      ++I;
      continue;
    }
    // Midnight and noon are 12 on the 12-hour clock, and 13 is 1.
    int Hour12 = P.Hour % 12 == 0 ? 12 : P.Hour % 12;
    size_t N;
    if ((N = RunLength(F, I, 'd')) > 0) {
      // Runs longer than six are read as six: d and dd give the day, ddd and dddd the short and
      // long day name, ddddd the short date picture, and dddddd the locale's long date.
      N = std::min<size_t>(N, 6);
      int Dow = P.Date.isValid() ? P.Date.dayOfWeek() : 1;
      switch (N) {
        case 1: R += std::to_string(P.Date.day()); break;
        case 2: R += Pad(P.Date.day(), 2); break;
        case 3: R += L.dayName(Dow, QLocale::ShortFormat).toStdString(); break;
        case 4: R += L.dayName(Dow, QLocale::LongFormat).toStdString(); break;
        case 5: AppendDateTime(R, DateFormats().ShortDateFormat, P, Value, Depth + 1); break;
        default: R += L.toString(P.Date, QLocale::LongFormat).toStdString();
      }
      AfterHour = false;
    } else if ((N = RunLength(F, I, 'm')) > 0) {
      N = std::min<size_t>(N, 4);
      // Minutes too when seconds follow ("mm:ss").
      size_t Next = F.find_first_not_of(" :.,-/", I + N);
      // m means minutes right after an hour or before seconds, and the month otherwise: "hh:mm"
      // and "mm:ss" give minutes, while "dd/mm" gives the month. Copied characters do not clear
      // AfterHour, so the colon in "h:mm" keeps it set.
      bool Minutes = AfterHour || (N <= 2 && Next != std::string_view::npos && IsLetter(F[Next], 's'));
      if (Minutes && N <= 2)
        R += N == 1 ? std::to_string(P.Minute) : Pad(P.Minute, 2);
      else if (N == 1)
        R += std::to_string(P.Date.month());
      else if (N == 2)
        R += Pad(P.Date.month(), 2);
      else
        R += L.monthName(P.Date.month(), N == 3 ? QLocale::ShortFormat : QLocale::LongFormat).toStdString();
      AfterHour = false;
    } else if ((N = RunLength(F, I, 'y')) > 0) {
      // One or two y give the last two digits and more give four: 2024 prints as "24" or "2024".
      R += N <= 2 ? Pad(P.Date.year() % 100, 2) : Pad(P.Date.year(), 4);
      AfterHour = false;
    } else if ((N = RunLength(F, I, 'h')) > 0) {
      N = std::min<size_t>(N, 2);
      int H = Twelve ? Hour12 : P.Hour;
      R += N == 1 ? std::to_string(H) : Pad(H, 2);
      AfterHour = true;
    } else if ((N = RunLength(F, I, 'n')) > 0) {
      N = std::min<size_t>(N, 2);
      R += N == 1 ? std::to_string(P.Minute) : Pad(P.Minute, 2);
      AfterHour = false;
    } else if ((N = RunLength(F, I, 's')) > 0) {
      N = std::min<size_t>(N, 2);
      R += N == 1 ? std::to_string(P.Second) : Pad(P.Second, 2);
      AfterHour = false;
    } else if ((N = RunLength(F, I, 'z')) > 0) {
      // Three or more z take three zero-padded digits of milliseconds.
      N = N >= 3 ? 3 : 1;
      R += N == 1 ? std::to_string(P.Msec) : Pad(P.Msec, 3);
      AfterHour = false;
    } else if ((N = RunLength(F, I, 't')) > 0) {
      N = std::min<size_t>(N, 2);
      if (N == 1) {
        // The short time: the long one without its seconds.
        std::string Short = DateFormats().LongTimeFormat;
        // Only the first of these cuts found is removed: "hh:nn:ss" becomes "hh:nn".
        for (const char* Cut : {":ss", ":s", ".ss"}) {
          size_t At = Short.find(Cut);
          if (At != std::string::npos) {
            Short.erase(At, std::string_view(Cut).size());
            break;
          }
        }
        AppendDateTime(R, Short, P, Value, Depth + 1);
      } else {
        AppendDateTime(R, DateFormats().LongTimeFormat, P, Value, Depth + 1);
      }
      AfterHour = false;
    } else if ((N = RunLength(F, I, 'c')) > 0) {
      N = 1;
      AppendDateTime(R, DateFormats().ShortDateFormat, P, Value, Depth + 1);
      // c adds the long time only when the value has a time part.
      if (Value != std::trunc(Value)) {
        R += ' ';
        AppendDateTime(R, DateFormats().LongTimeFormat, P, Value, Depth + 1);
      }
      AfterHour = false;
    } else {
      N = 1;
      R += C;
    }
    I += N;
  }
}

}  // namespace

TQRDateFormats DateFormatsOf(const QLocale& Locale) {
  TQRDateFormats F;
  // Without a locale of its own a Spanish user gets the day first.
  if (Locale.language() == QLocale::C) return F;
  F.ShortDateFormat = PictureOfQtFormat(Locale.dateFormat(QLocale::ShortFormat));
  F.LongTimeFormat = PictureOfQtFormat(Locale.timeFormat(QLocale::LongFormat));
  return F;
}

TQRDateFormats& DateFormats() {
  // Built from the system locale on the first call only; the reference is writable, so callers may
  // replace the pictures for all later formatting.
  static TQRDateFormats Formats = DateFormatsOf(QLocale::system());
  return Formats;
}

std::string FormatDateTime(std::string_view Format, TDateTime Value) {
  TParts P = SplitDateTime(Value);
  // A value Qt cannot turn into a date prints as a plain number.
  if (!P.Date.isValid()) return FloatToStr(Value);
  std::string R;
  AppendDateTime(R, Format, P, Value, 0);
  return R;
}

// ---------------------------------------------------------------------------
// Printed text
// ---------------------------------------------------------------------------

std::string FormatValue(const TQRValue& Value, std::string_view Mask) {
  // With no mask the value's own Text is used; a mask applies only to numbers and dates, and other
  // kinds ignore it.
  if (Mask.empty()) return Value.Text();
  switch (Value.Kind()) {
    case TQRValueKind::Number: return FormatFloat(Mask, Value.AsNumber());
    case TQRValueKind::Date: return FormatDateTime(Mask, Value.AsDate());
    default: return Value.Text();
  }
}

namespace {

bool IsNumericType(TFieldType T) {
  switch (T) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
    case ftFloat:
    case ftCurrency:
    case ftBCD: return true;
    default: return false;
  }
}

bool IsDateType(TFieldType T) { return T == ftDate || T == ftTime || T == ftDateTime; }

}  // namespace

TQRValue FieldValue(const TField* Field) {
  // A missing or null field gives a default-constructed value.
  if (!Field || Field->IsNull()) return {};
  TFieldType T = Field->DataType();
  // The field's type decides the kind; anything not numeric, date or boolean is read as a string.
  if (IsNumericType(T)) return TQRValue::Number(Field->AsFloat());
  if (IsDateType(T)) return TQRValue::Date(Field->AsDateTime());
  if (T == ftBoolean) return TQRValue::Boolean(Field->AsBoolean());
  return TQRValue::String(Field->AsString());
}

std::string FieldText(const TField* Field, std::string_view Mask) {
  if (!Field || Field->IsNull()) return {};
  TFieldType T = Field->DataType();
  try {
    if (IsNumericType(T) || IsDateType(T)) {
      // Numbers without a mask keep the field's own display text, while dates always go through
      // the picture formats.
      if (!Mask.empty() || IsDateType(T)) return FormatValue(FieldValue(Field), Mask);
      return Field->DisplayText();
    }
    if (T == ftMemo || T == ftFmtMemo) return Field->AsString();
    // Other blobs print nothing.
    if (dynamic_cast<const TBlobField*>(Field)) return {};
    return Field->DisplayText();
  } catch (const EConvertError&) {
    // A value its column's type cannot hold prints as stored: nothing lost.
    return Field->Data().toString().toStdString();
  }
}
