// ExprValues: the values of report expressions, and the text a printable
// shows of a value or a field: under its Mask, in the field's own
// DisplayFormat, or plain.
//
// A value is null, a number, a string, a boolean or a date. Numbers are
// doubles (integers up to 2^53 are exact); dates are TDateTime day numbers,
// the time of day as the fraction, so a date with no fraction is a date
// alone and one with no whole part is a time alone.
#pragma once

#include "data/DB.h"

#include <cstdint>
#include <string>
#include <string_view>

class QLocale;

enum class TQRValueKind : uint8_t { Null, Number, String, Boolean, Date };

class TQRValue {
public:
  // Null.
  TQRValue() = default;
  static TQRValue Null() { return {}; }
  static TQRValue Number(double Value);
  static TQRValue String(std::string Value);
  static TQRValue Boolean(bool Value);
  static TQRValue Date(TDateTime Value);

  TQRValueKind Kind() const { return FKind; }
  bool IsNull() const { return FKind == TQRValueKind::Null; }
  bool IsNumber() const { return FKind == TQRValueKind::Number; }
  bool IsString() const { return FKind == TQRValueKind::String; }
  bool IsBoolean() const { return FKind == TQRValueKind::Boolean; }
  bool IsDate() const { return FKind == TQRValueKind::Date; }

  // The value as its own kind; a date reads as a number too (its day
  // number). Any other kind raises EConvertError naming the value.
  double AsNumber() const;
  TDateTime AsDate() const;
  bool AsBoolean() const;
  // Strings as they are; every other kind as Text().
  std::string AsString() const;

  // The text a printable shows of the value with no mask: numbers with up
  // to 15 significant digits in the user's decimal separator ("12.5", "3"),
  // dates in DateFormats() (the time only when there is one, a time alone
  // without its date), booleans "True"/"False", null empty.
  std::string Text() const;

  // Same kind and same value (numbers exactly, strings byte for byte). Two
  // nulls are equal. Group bands compare their expressions with it.
  bool operator==(const TQRValue& Other) const;

  // The name of the kind in messages: "null", "number", "string", ...
  static const char* KindName(TQRValueKind Kind);

private:
  TQRValueKind FKind = TQRValueKind::Null;
  double FNumber = 0;  // numbers, dates, and booleans as 0 or 1
  std::string FString;
};

// How dates and times read as text, in the platform's FormatDateTime
// pictures. Read once from the user's locale (day and month with two
// digits, the year with four), and settable, as tests do.
struct TQRDateFormats {
  std::string ShortDateFormat = "dd/mm/yyyy";
  std::string LongTimeFormat = "hh:nn:ss";
};
TQRDateFormats& DateFormats();
// The pictures of a locale's short date and long time, so widened; the
// defaults above for the C locale.
TQRDateFormats DateFormatsOf(const QLocale& Locale);

// The platform's FormatDateTime: d dd ddd dddd (day, names), ddddd (short
// date), m mm mmm mmmm (month, names; minutes right after h or before s),
// yy yyyy, h hh, n nn, s ss, z zzz, t (short time) tt (long time),
// am/pm a/p ampm (12-hour clock), c (date and time), / and : as they are,
// text in "..." or '...' as it is. Names are the user's locale's.
std::string FormatDateTime(std::string_view Format, TDateTime Value);

// The text of Value under a printable's Mask. Numbers go through
// FormatFloat ("#,##0.00", "0.00;(0.00);Zero"), dates through
// FormatDateTime ("dd/mm/yyyy"); strings, booleans and null ignore the
// mask. An empty mask gives Value.Text().
std::string FormatValue(const TQRValue& Value, std::string_view Mask);

// The value of Field at its data set's current record: Null when null (or
// when the data set is closed), numbers for numeric fields, booleans,
// dates for date and time fields, strings for text, memos and other blobs.
TQRValue FieldValue(const TField* Field);

// What a data-bound printable shows of Field: the value under Mask when
// there is one, otherwise as the field displays it (its DisplayFormat, a
// boolean's DisplayValues, money with its sign), dates in DateFormats(),
// memos as their text and other blobs as nothing. Null gives empty text.
std::string FieldText(const TField* Field, std::string_view Mask = {});
