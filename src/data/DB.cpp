/*
 * Implements the fields and the read-only cursor declared in DB.h, and the conversions between
 * source values (QVariant), text and TDateTime that the fields use. When a data set opens, it asks
 * its descendant for column definitions, creates one field per column, and buffers records in
 * FRecords as navigation first reaches them. Each field reads its value through Data(), which asks
 * its data set for the current record's column FieldNo, then converts it according to the field
 * class. Fields and TFields point at each other, and the data set's destructor and Close free or
 * unbind fields before the source is closed. Data sources get deUpdateState and deDataSetScroll
 * after the matching events fire.
 */
#include "data/DB.h"

#include "classes/Consts.h"
#include "classes/Streams.h"
#include "data/DBConsts.h"
#include "data/DataSources.h"

#include <algorithm>
#include <cmath>

namespace {

// The invalid QVariant that Data and FieldData return by reference when there is no value; being
// static, the reference stays valid after the call returns.
const QVariant NullData;
const QDate Epoch(1899, 12, 30);
constexpr double MsPerDay = 86400000.0;
// Julian day number of the epoch's midnight.
constexpr double JulianEpoch = 2415018.5;

// Both an invalid variant (no value at all) and a typed null from the source count as null.
bool IsNullData(const QVariant& V) { return !V.isValid() || V.isNull(); }

// An invalid date or time contributes 0. Before the epoch the fraction is subtracted so that it
// still counts forwards: 29 Dec 1899 06:00 gives daysTo = -1 and Frac = 0.25, so -1 - 0.25 =
// -1.25.
TDateTime FromParts(const QDate& D, const QTime& T) {
  double Days = D.isValid() ? static_cast<double>(Epoch.daysTo(D)) : 0;
  double Frac = T.isValid() ? T.msecsSinceStartOfDay() / MsPerDay : 0;
  return Days < 0 ? Days - Frac : Days + Frac;
}

// Sources may hand text either as QString or as raw bytes; both are treated as text by the field
// conversions.
bool IsTextData(const QVariant& V) { return V.typeId() == QMetaType::QString || V.typeId() == QMetaType::QByteArray; }

// Byte arrays are copied with their explicit size, so embedded zero bytes survive; strings are
// converted through toStdString.
std::string Bytes(const QVariant& V) {
  if (V.typeId() == QMetaType::QByteArray) {
    QByteArray B = V.toByteArray();
    return std::string(B.constData(), static_cast<size_t>(B.size()));
  }
  return V.toString().toStdString();
}

// A date-time at exactly midnight is printed as a date only, e.g. 2024-03-05 00:00 gives
// "2024-03-05".
std::string IsoText(const QDateTime& DT, TFieldType Type) {
  if (Type == ftDate) return DT.date().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
  if (Type == ftTime) return DT.time().toString(QStringLiteral("HH:mm:ss")).toStdString();
  if (DT.time().msecsSinceStartOfDay() == 0) return DT.date().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
  return DT.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}

// Any value as text: what a string field shows of whatever the source holds.
std::string AnyText(const QVariant& V) {
  // Null reads as the empty string; booleans give "True"/"False" rather than the platform's own
  // QVariant text.
  if (IsNullData(V)) return {};
  switch (V.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray: return Bytes(V);
    case QMetaType::Double:
    case QMetaType::Float: return FloatToStr(V.toDouble());
    case QMetaType::Bool: return V.toBool() ? "True" : "False";
    case QMetaType::QDate: return IsoText(V.toDateTime(), ftDate);
    // A bare time is put on the epoch date only to build a QDateTime; ftTime prints just the time
    // part.
    case QMetaType::QTime: return IsoText(QDateTime(Epoch, V.toTime()), ftTime);
    case QMetaType::QDateTime: return IsoText(V.toDateTime(), ftDateTime);
    default: return V.toString().toStdString();
  }
}

// Floats are rounded to the nearest integer before the range check. The bounds are the int64_t
// range, and a NaN fails both comparisons and so also throws.
int64_t DataInt64(const QVariant& V) {
  switch (V.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
      double D = std::round(V.toDouble());
      if (!(D >= -9.2233720368547758e18 && D < 9.2233720368547758e18))
        throw EConvertError(Format(SInvalidInteger, {AnyText(V)}));
      return static_cast<int64_t>(D);
    }
    case QMetaType::QString:
    // Text is trimmed first, so " 42 " converts to 42.
    case QMetaType::QByteArray: return StrToInt64(Trim(Bytes(V)));
    default: {
      bool Ok = false;
      // Other types rely on QVariant's own conversion; its Ok flag turns failure into
      // EConvertError naming the value as text.
      qlonglong I = V.toLongLong(&Ok);
      if (!Ok) throw EConvertError(Format(SInvalidInteger, {AnyText(V)}));
      return I;
    }
  }
}

// Text in the source is stored with '.', text typed by a user may have the
// user's separator: both are accepted.
double TextFloat(const std::string& S) {
  // The invariant settings are tried first, so "1.5" parses the same whatever the user's locale.
  double D;
  if (TryStrToFloat(S, D, InvariantFormatSettings()) || TryStrToFloat(S, D)) return D;
  throw EConvertError(Format(SInvalidFloat, {S}));
}

// Three shapes are tried in order: "2024-03-05" (exactly 10 characters) as that date at midnight,
// then a date and time, then a bare time such as "10:30", which gives 10.5/24 = 0.4375 with no
// date part.
TDateTime TextDateTime(const std::string& S) {
  QString T = QString::fromStdString(S).trimmed();
  QDate D = QDate::fromString(T, Qt::ISODate);
  if (D.isValid() && T.size() == 10) return FromParts(D, QTime(0, 0));
  // A space after the date is turned into ISO's 'T', so "2024-03-05 10:30:00" parses as a
  // date-time.
  if (T.size() > 10 && T[10] == u' ') T[10] = u'T';
  QDateTime DT = QDateTime::fromString(T, Qt::ISODateWithMs);
  if (DT.isValid()) return FromParts(DT.date(), DT.time());
  QTime Tm = QTime::fromString(T, Qt::ISODateWithMs);
  if (Tm.isValid()) return FromParts(QDate(), Tm);
  throw EConvertError(Format(SInvalidDateTime, {S}));
}

// Date and time types go through FromParts; text is parsed by TextDateTime; anything else is read
// as a number.
TDateTime DataDateTime(const QVariant& V) {
  switch (V.typeId()) {
    case QMetaType::QDate: return FromParts(V.toDate(), QTime(0, 0));
    case QMetaType::QTime: return FromParts(QDate(), V.toTime());
    case QMetaType::QDateTime: {
      QDateTime DT = V.toDateTime();
      return FromParts(DT.date(), DT.time());
    }
    case QMetaType::QString:
    case QMetaType::QByteArray: return TextDateTime(Bytes(V));
    default: {
      // SQLite's numeric dates are Julian day numbers.
      bool Ok = false;
      double D = V.toDouble(&Ok);
      if (!Ok) throw EConvertError(Format(SInvalidDateTime, {AnyText(V)}));
      // For example Julian day 2415019.0 gives 0.5, noon of the epoch day.
      return D - JulianEpoch;
    }
  }
}

// Only the first character decides the common words: "Yes", "true", "no" and "False" all resolve
// without TryStrToBool. Blank text is false rather than an error.
bool TextBoolean(const std::string& S) {
  std::string T = Trim(S);
  if (T.empty()) return false;
  switch (T[0]) {
    case 'T':
    case 't':
    case 'Y':
    case 'y': return true;
    case 'F':
    case 'f':
    case 'N':
    case 'n': return false;
  }
  bool B;
  // Text starting with another character falls back to TryStrToBool, and anything it rejects
  // raises EConvertError naming the original, untrimmed text.
  if (TryStrToBool(T, B)) return B;
  throw EConvertError(Format(SInvalidBoolean, {S}));
}

}  // namespace

// Day and time of day are taken as they stand; the QDateTime's time zone is not consulted.
TDateTime QDateTimeToDateTime(const QDateTime& Value) { return FromParts(Value.date(), Value.time()); }

QDateTime DateTimeToQDateTime(TDateTime Value) {
  // Past 31 Dec 9999 on either side no calendar of the platform goes.
  if (!std::isfinite(Value) || std::fabs(Value) > 2958466.0) return {};
  // Days is truncated toward zero and the fraction's magnitude is used, matching FromParts: -1.25
  // gives Days = -1 and Ms = 21600000 (06:00) on 29 Dec 1899.
  double Days = std::trunc(Value);
  auto Ms = static_cast<qint64>(std::llround(std::fabs(Value - Days) * MsPerDay));
  // Rounding may reach midnight of the next day.
  if (Ms >= static_cast<qint64>(MsPerDay)) {
    Ms -= static_cast<qint64>(MsPerDay);
    Days += 1;
  }
  // UTC: a local time could fall in a daylight-saving gap and move.
  return QDateTime(Epoch.addDays(static_cast<qint64>(Days)), QTime::fromMSecsSinceStartOfDay(static_cast<int>(Ms)),
                   Qt::UTC);
}

// ---------------------------------------------------------------------------
// TField
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TField) {
  // DisplayLabel is streamed only when it differs from the field name, since the setter stores an
  // empty string for that case.
  C.Prop("DisplayLabel", &TField::DisplayLabel, &TField::SetDisplayLabel).Stored(&TField::IsDisplayLabelStored);
  C.Prop("FieldName", &TField::FieldName, &TField::SetFieldName);
  C.Prop("Visible", &TField::Visible, &TField::SetVisible).Default(true);
}

TField::TField(TComponent* AOwner) : TComponent(AOwner) {}

TField::~TField() {
  // Takes the field out of its data set's list so TFields never holds a pointer to a freed field.
  if (FDataSet) FDataSet->Fields()->Remove(this);
}

// Re-setting the same data set does nothing; TFields::Add also ignores a field already listed.
void TField::SetDataSet(TDataSet* Value) {
  if (Value == FDataSet) return;
  if (FDataSet) FDataSet->Fields()->Remove(this);
  FDataSet = Value;
  if (FDataSet) FDataSet->Fields()->Add(this);
}

// An unbound field (no data set, or FieldNo 0) reads as null.
const QVariant& TField::Data() const { return FDataSet && FFieldNo > 0 ? FDataSet->FieldData(FFieldNo) : NullData; }

bool TField::IsNull() const { return IsNullData(Data()); }

std::string TField::AsString() const { return AnyText(Data()); }
// The base class gives only text; typed access raises EDatabaseError until a subclass overrides
// it.
int32_t TField::AsInteger() const { AccessError("Integer"); }
double TField::AsFloat() const { AccessError("Float"); }
TDateTime TField::AsDateTime() const { AccessError("DateTime"); }
bool TField::AsBoolean() const { AccessError("Boolean"); }

// The base Value is the text form; typed subclasses return their own type.
Variant TField::Value() const { return IsNull() ? Variant::Null() : Variant(AsString()); }

std::string TField::GetText(bool) const { return AsString(); }

// Any other destination is passed on to the inherited AssignTo.
void TField::AssignTo(TPersistent* Dest) {
  if (auto* Lines = dynamic_cast<TStrings*>(Dest)) {
    Lines->SetText(AsString());
    return;
  }
  inherited::AssignTo(Dest);
}

void TField::AccessError(const char* TypeName) const {
  throw EDatabaseError(Format(SFieldAccessError, {DisplayLabel(), TypeName}));
}

// ---------------------------------------------------------------------------
// Typed fields
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TStringField) { C.Prop("Size", &TField::Size, &TField::SetSize); }

// 20 is the default declared size; CreateFields replaces it with the column's size.
TStringField::TStringField(TComponent* AOwner) : TField(AOwner) {
  SetDataType(ftString);
  SetSize(20);
}

std::string TStringField::AsString() const { return AnyText(Data()); }

// A null value reads as 0; non-numeric text raises through StrToInt.
int32_t TStringField::AsInteger() const { return IsNull() ? 0 : StrToInt(Trim(AsString())); }

double TStringField::AsFloat() const { return IsNull() ? 0 : TextFloat(AsString()); }

// Uses the full DataDateTime conversion, so text, date values and Julian numbers are all accepted.
TDateTime TStringField::AsDateTime() const { return IsNull() ? 0 : DataDateTime(Data()); }

// Goes through AnyText, so a numeric source value such as 1 is judged by its text rather than by
// being nonzero.
bool TStringField::AsBoolean() const { return IsNull() ? false : TextBoolean(AsString()); }

Variant TStringField::Value() const { return IsNull() ? Variant::Null() : Variant(AsString()); }

OMB_IMPLEMENT_CLASS(TNumericField) {
  C.Prop("DisplayFormat", &TNumericField::DisplayFormat, &TNumericField::SetDisplayFormat);
}

TNumericField::TNumericField(TComponent* AOwner) : TField(AOwner) {}

OMB_IMPLEMENT_CLASS(TIntegerField) {}

TIntegerField::TIntegerField(TComponent* AOwner) : TNumericField(AOwner) { SetDataType(ftInteger); }

// Every integer accessor goes through this one conversion; null is 0.
int64_t TIntegerField::AsLargeInt() const { return IsNull() ? 0 : DataInt64(Data()); }

int32_t TIntegerField::AsInteger() const {
  int64_t V = AsLargeInt();
  // The 64-bit value is checked before narrowing; 3000000000 raises ERangeError naming the number
  // and the field's label.
  if (V < INT32_MIN || V > INT32_MAX) throw ERangeError(Format(SFieldOutOfRange, {IntToStr(V), DisplayLabel()}));
  return static_cast<int32_t>(V);
}

std::string TIntegerField::AsString() const { return IsNull() ? std::string() : IntToStr(AsLargeInt()); }

double TIntegerField::AsFloat() const { return static_cast<double>(AsLargeInt()); }

// The variant is an int when the value fits 32 bits and a long long otherwise, so callers see the
// narrower type where possible.
Variant TIntegerField::Value() const {
  if (IsNull()) return Variant::Null();
  int64_t V = AsLargeInt();
  if (V >= INT32_MIN && V <= INT32_MAX) return static_cast<int>(V);
  return static_cast<long long>(V);
}

// The picture applies only to display text; editing text stays plain digits.
std::string TIntegerField::GetText(bool ForDisplay) const {
  if (ForDisplay && !IsNull() && !DisplayFormat().empty())
    return FormatFloat(DisplayFormat(), static_cast<double>(AsLargeInt()));
  return AsString();
}

OMB_IMPLEMENT_CLASS(TSmallintField) {}
TSmallintField::TSmallintField(TComponent* AOwner) : TIntegerField(AOwner) { SetDataType(ftSmallint); }
OMB_IMPLEMENT_CLASS(TWordField) {}
TWordField::TWordField(TComponent* AOwner) : TIntegerField(AOwner) { SetDataType(ftWord); }
OMB_IMPLEMENT_CLASS(TAutoIncField) {}
TAutoIncField::TAutoIncField(TComponent* AOwner) : TIntegerField(AOwner) { SetDataType(ftAutoInc); }
OMB_IMPLEMENT_CLASS(TLargeintField) {}
TLargeintField::TLargeintField(TComponent* AOwner) : TIntegerField(AOwner) { SetDataType(ftLargeint); }

OMB_IMPLEMENT_CLASS(TFloatField) {
  C.Prop("Currency", &TFloatField::Currency, &TFloatField::SetCurrency).Default(false);
  C.Prop("Precision", &TFloatField::Precision, &TFloatField::SetPrecision).Default(15);
}

TFloatField::TFloatField(TComponent* AOwner) : TNumericField(AOwner) { SetDataType(ftFloat); }

double TFloatField::AsFloat() const {
  const QVariant& V = Data();
  if (IsNullData(V)) return 0;
  if (IsTextData(V)) return TextFloat(Bytes(V));
  if (V.typeId() == QMetaType::QDate || V.typeId() == QMetaType::QDateTime) return DataDateTime(V);
  return V.toDouble();
}

// Rounds half away from zero (2.5 gives 3, -2.5 gives -3); a NaN or an out-of-range value raises
// ERangeError.
int32_t TFloatField::AsInteger() const {
  double R = std::round(AsFloat());
  if (!(R >= INT32_MIN && R <= INT32_MAX)) throw ERangeError(Format(SFieldOutOfRange, {AsString(), DisplayLabel()}));
  return static_cast<int32_t>(R);
}

std::string TFloatField::AsString() const { return GetText(false); }

Variant TFloatField::Value() const { return IsNull() ? Variant::Null() : Variant(AsFloat()); }

// Order of precedence: null gives '', a display picture wins for display, then currency, then
// general format with Precision significant digits.
std::string TFloatField::GetText(bool ForDisplay) const {
  if (IsNull()) return {};
  double V = AsFloat();
  if (ForDisplay && !DisplayFormat().empty()) return FormatFloat(DisplayFormat(), V);
  if (FCurrency)
    return FloatToStrF(V, ForDisplay ? ffCurrency : ffFixed, FPrecision, FormatSettings().CurrencyDecimals);
  return FloatToStrF(V, ffGeneral, FPrecision, 0);
}

// TCurrencyField's constructor turns Currency on, so its streamed default is true rather than
// false.
OMB_IMPLEMENT_CLASS(TCurrencyField) { C.Publish("Currency").Default(true); }

TCurrencyField::TCurrencyField(TComponent* AOwner) : TFloatField(AOwner) {
  SetDataType(ftCurrency);
  SetCurrency(true);
}

OMB_IMPLEMENT_CLASS(TBooleanField) {
  C.Prop("DisplayValues", &TBooleanField::DisplayValues, &TBooleanField::SetDisplayValues)
      .Stored(&TBooleanField::IsDisplayValuesStored);
}

TBooleanField::TBooleanField(TComponent* AOwner) : TField(AOwner) { SetDataType(ftBoolean); }

// Numbers other than Bool count as true when nonzero, as SQLite stores booleans as 0/1. Values
// that convert neither way raise EConvertError.
bool TBooleanField::AsBoolean() const {
  const QVariant& V = Data();
  if (IsNullData(V)) return false;
  if (IsTextData(V)) return TextBoolean(Bytes(V));
  if (V.typeId() == QMetaType::Bool) return V.toBool();
  bool Ok = false;
  double D = V.toDouble(&Ok);
  if (!Ok) throw EConvertError(Format(SInvalidBoolean, {AnyText(V)}));
  return D != 0;
}

// DisplayValues is split at the first ';': "Yes;No" gives "Yes" or "No"; a value without ';' gives
// that text for true and '' for false.
std::string TBooleanField::AsString() const {
  if (IsNull()) return {};
  size_t Semi = FDisplayValues.find(';');
  std::string TrueText = FDisplayValues.substr(0, Semi);
  std::string FalseText = Semi == std::string::npos ? std::string() : FDisplayValues.substr(Semi + 1);
  return AsBoolean() ? TrueText : FalseText;
}

Variant TBooleanField::Value() const { return IsNull() ? Variant::Null() : Variant(AsBoolean()); }

OMB_IMPLEMENT_CLASS(TDateTimeField) {}

TDateTimeField::TDateTimeField(TComponent* AOwner) : TField(AOwner) { SetDataType(ftDateTime); }

TDateTime TDateTimeField::AsDateTime() const { return IsNull() ? 0 : DataDateTime(Data()); }

// A date's float is its TDateTime number, so arithmetic on days works directly.
double TDateTimeField::AsFloat() const { return AsDateTime(); }

std::string TDateTimeField::AsString() const {
  if (IsNull()) return {};
  // The field's DataType picks the format, so date, time and date-time fields share this one
  // method.
  return IsoText(DateTimeToQDateTime(AsDateTime()), DataType());
}

Variant TDateTimeField::Value() const { return IsNull() ? Variant::Null() : Variant(AsDateTime()); }

OMB_IMPLEMENT_CLASS(TDateField) {}
TDateField::TDateField(TComponent* AOwner) : TDateTimeField(AOwner) { SetDataType(ftDate); }
OMB_IMPLEMENT_CLASS(TTimeField) {}
TTimeField::TTimeField(TComponent* AOwner) : TDateTimeField(AOwner) { SetDataType(ftTime); }

OMB_IMPLEMENT_CLASS(TBlobField) {}

TBlobField::TBlobField(TComponent* AOwner) : TField(AOwner) { SetDataType(ftBlob); }

// Text content is returned as its UTF-8 bytes through Bytes.
std::string TBlobField::AsBytes() const { return IsNull() ? std::string() : Bytes(Data()); }

void TBlobField::SaveToStream(TStream& Stream) const { Stream.WriteString(AsBytes()); }

void TBlobField::SaveToFile(const std::string& FileName) const { WriteFileBytes(FileName, AsBytes()); }

std::string TBlobField::AsString() const { return AsBytes(); }

Variant TBlobField::Value() const { return IsNull() ? Variant::Null() : Variant(AsBytes()); }

// Editing text is the raw content. Display text is a placeholder, upper case when a value is
// present: "(BLOB)" versus "(blob)".
std::string TBlobField::GetText(bool ForDisplay) const {
  if (!ForDisplay) return AsString();
  std::string Name = BlobTypeName();
  return "(" + (IsNull() ? Name : UpperCase(Name)) + ")";
}

OMB_IMPLEMENT_CLASS(TMemoField) {}
TMemoField::TMemoField(TComponent* AOwner) : TBlobField(AOwner) { SetDataType(ftMemo); }
OMB_IMPLEMENT_CLASS(TGraphicField) {}
TGraphicField::TGraphicField(TComponent* AOwner) : TBlobField(AOwner) { SetDataType(ftGraphic); }

// Type ordinals without their own class, such as ftFixedChar or ftGuid, read through TStringField.
TFieldClass DefaultFieldClass(TFieldType DataType) {
  switch (DataType) {
    case ftSmallint: return TSmallintField::StaticClass();
    case ftInteger: return TIntegerField::StaticClass();
    case ftWord: return TWordField::StaticClass();
    case ftAutoInc: return TAutoIncField::StaticClass();
    case ftLargeint: return TLargeintField::StaticClass();
    case ftBoolean: return TBooleanField::StaticClass();
    case ftFloat:
    // BCD values are read as doubles through TFloatField.
    case ftBCD: return TFloatField::StaticClass();
    case ftCurrency: return TCurrencyField::StaticClass();
    case ftDate: return TDateField::StaticClass();
    case ftTime: return TTimeField::StaticClass();
    case ftDateTime: return TDateTimeField::StaticClass();
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftTypedBinary:
    case ftOraBlob: return TBlobField::StaticClass();
    case ftMemo:
    case ftFmtMemo:
    case ftOraClob: return TMemoField::StaticClass();
    case ftGraphic: return TGraphicField::StaticClass();
    default: return TStringField::StaticClass();
  }
}

// ---------------------------------------------------------------------------
// TFields
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TFields) {}

TField* TFields::Fields(int Index) const {
  // The check runs before the size_t cast, so a negative index raises instead of wrapping.
  if (Index < 0 || Index >= Count()) throw EListError(Format(SListIndexError, {Index}));
  return FList[static_cast<size_t>(Index)];
}

// A linear, case-insensitive search that returns the first match; CreateFields keeps names unique,
// so there is at most one.
TField* TFields::FindField(std::string_view FieldName) const {
  for (TField* F : FList)
    if (AnsiSameText(F->FieldName(), FieldName)) return F;
  return nullptr;
}

TField* TFields::FieldByName(std::string_view FieldName) const {
  if (TField* F = FindField(FieldName)) return F;
  // With a data set, its DatabaseError raises the message prefixed with the data set's name and
  // does not return; the plain throw covers a list without one.
  if (FDataSet) FDataSet->DatabaseError(Format(SFieldNotFound, {FieldName}));
  throw EDatabaseError(Format(SFieldNotFound, {FieldName}));
}

TField* TFields::FieldByNumber(int FieldNo) const {
  for (TField* F : FList)
    if (F->FieldNo() == FieldNo) return F;
  return nullptr;
}

// Returns -1 for a field not listed.
int TFields::IndexOf(const TField* Field) const {
  auto It = std::find(FList.begin(), FList.end(), Field);
  return It == FList.end() ? -1 : static_cast<int>(It - FList.begin());
}

void TFields::Add(TField* Field) {
  if (IndexOf(Field) < 0) FList.push_back(Field);
}

void TFields::Remove(TField* Field) {
  auto It = std::find(FList.begin(), FList.end(), Field);
  if (It != FList.end()) FList.erase(It);
}

// ---------------------------------------------------------------------------
// TDataSet
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TDataSet) {
  C.Declare("Active", &TDataSet::Active, &TDataSet::SetActive).Default(false);
  C.Declare("UniDirectional", &TDataSet::UniDirectional, &TDataSet::SetUniDirectional).Default(false);
  C.Declare("BeforeOpen", &TDataSet::BeforeOpen, &TDataSet::SetBeforeOpen);
  C.Declare("AfterOpen", &TDataSet::AfterOpen, &TDataSet::SetAfterOpen);
  C.Declare("BeforeClose", &TDataSet::BeforeClose, &TDataSet::SetBeforeClose);
  C.Declare("AfterClose", &TDataSet::AfterClose, &TDataSet::SetAfterClose);
  C.Declare("BeforeScroll", &TDataSet::BeforeScroll, &TDataSet::SetBeforeScroll);
  C.Declare("AfterScroll", &TDataSet::AfterScroll, &TDataSet::SetAfterScroll);
}

// The field list is created here and freed in the destructor with Free.
TDataSet::TDataSet(TComponent* AOwner) : TComponent(AOwner), FFields(new TFields(this)) {}

// Descendants close in their own destructors (closing needs their
// InternalClose); what is left here are the fields.
TDataSet::~TDataSet() {
  // Sources pointing here point nowhere from now on.
  std::vector<TDataSource*> Sources = FDataSources;
  // Iterates a copy so that changes to FDataSources during the calls cannot disturb the loop.
  for (TDataSource* S : Sources) S->SetDataSet(nullptr);
  DestroyFields();
  FFields->Free();
}

void TDataSet::SetUniDirectional(bool Value) {
  if (Value == FUniDirectional) return;
  // Switching mode while open raises, because records already dropped could not be restored;
  // during streaming the value is simply stored.
  if (FActive && !ComponentState().Contains(csLoading)) DatabaseError(SUniDirectionalActive);
  FUniDirectional = Value;
}

void TDataSet::AddDataSource(TDataSource* Source) { FDataSources.push_back(Source); }

void TDataSet::RemoveDataSource(TDataSource* Source) {
  FDataSources.erase(std::remove(FDataSources.begin(), FDataSources.end(), Source), FDataSources.end());
}

void TDataSet::DataEvent(TDataEvent Event) {
  // A copy is walked, and each source is checked against the live list, so a handler that removes
  // a source does not receive a stale event.
  std::vector<TDataSource*> Sources = FDataSources;
  for (TDataSource* S : Sources)
    if (std::find(FDataSources.begin(), FDataSources.end(), S) != FDataSources.end()) S->DataEvent(Event);
}

void TDataSet::SetActive(bool Value) {
  // While loading, only the wanted state is stored; Loaded opens once every other property has
  // been read, so the source is fully set up first.
  if (ComponentState().Contains(csLoading)) {
    FStreamedActive = Value;
    return;
  }
  if (Value)
    Open();
  else
    Close();
}

void TDataSet::Loaded() {
  inherited::Loaded();
  if (FStreamedActive) {
    FStreamedActive = false;
    Open();
  }
}

// Opening an open data set does nothing.
void TDataSet::Open() {
  if (FActive) return;
  DoEvent(FBeforeOpen);
  try {
    // State is reset before InternalOpen so a reopen never mixes records of the previous result.
    FRecords.clear();
    FFirstKept = 0;
    FAllFetched = false;
    FCurrent = 0;
    InternalOpen();
    // CreateFields needs the FieldDefs that InternalOpen has just set.
    CreateFields();
    FActive = true;
    // The first record is fetched eagerly so that Eof tells at once whether the result is empty.
    FetchTo(0);
  } catch (...) {
    // Everything opened so far is undone in reverse order before the exception goes on, so a
    // failed Open leaves the data set closed.
    FActive = false;
    DestroyFields();
    FRecords.clear();
    InternalClose();
    throw;
  }
  // After-events fire only once the cursor state is final: Bof, and Eof on an empty result.
  FBof = true;
  FEof = FRecords.empty();
  DoEvent(FAfterOpen);
  DoEvent(FAfterScroll);
  DataEvent(deUpdateState);
}

void TDataSet::Close() {
  // Closing a closed data set does nothing, and no events fire.
  if (!FActive) return;
  DoEvent(FBeforeClose);
  FActive = false;
  DestroyFields();
  // Swapping with an empty deque releases the buffered records' memory, which clear would not
  // guarantee.
  std::deque<std::vector<QVariant>>().swap(FRecords);
  FFirstKept = 0;
  // Fields are gone before the source closes, so no field can read a record of a closed source.
  InternalClose();
  FBof = FEof = true;
  FCurrent = 0;
  DoEvent(FAfterClose);
  DataEvent(deUpdateState);
}

void TDataSet::CreateFields() {
  for (size_t I = 0; I < FFieldDefs.size(); ++I) {
    const TFieldDef& Def = FFieldDefs[I];
    auto* F = static_cast<TField*>(DefaultFieldClass(Def.DataType)->Create(this));
    // Two columns of one name (a join) stay apart as NAME and NAME_1.
    std::string Name = Def.Name;
    // For a join with three ID columns the names are ID, ID_1 and ID_2; the loop skips any suffix
    // already taken.
    for (int N = 1; FindField(Name); ++N) Name = Def.Name + "_" + IntToStr(N);
    F->SetFieldName(Name);
    F->SetDataType(Def.DataType);
    F->SetSize(Def.Size);
    // FieldNo is the 1-based column position that FieldData indexes by.
    F->SetFieldNo(static_cast<int>(I) + 1);
    F->SetDataSet(this);
  }
}

void TDataSet::DestroyFields() {
  // Walks backwards because freeing a field removes it from FFields through its destructor, which
  // would shift later indices.
  for (int I = FFields->Count() - 1; I >= 0; --I) {
    TField* F = FFields->Fields(I);
    // Fields owned elsewhere are only unbound; their owner frees them.
    if (F->Owner() == this)
      F->Free();
    else
      F->SetDataSet(nullptr);
  }
}

bool TDataSet::FetchTo(int Index) {
  // Index is absolute (0-based, counting dropped records too). FetchAll passes INT32_MAX, so the
  // loop runs until the source reports its end.
  while (FetchedCount() <= Index && !FAllFetched) {
    std::vector<QVariant> Values;
    Values.reserve(FFieldDefs.size());
    bool Got;
    try {
      // Values is reserved for one value per column and filled by the descendant.
      Got = FetchRecord(Values);
    } catch (...) {
      // What was read stays readable; the broken source is not asked again.
      FAllFetched = true;
      throw;
    }
    if (!Got) {
      FAllFetched = true;
      break;
    }
    // Pads a short record with invalid (null) values, or cuts a long one, so each row has exactly
    // one value per column def.
    Values.resize(FFieldDefs.size());
    FRecords.push_back(std::move(Values));
  }
  return Index < FetchedCount();
}

void TDataSet::DropPassed() {
  if (!FUniDirectional) return;
  // Keeps only the records FCurrent-1 and FCurrent: at FCurrent 5 with FFirstKept 0, records 0 to
  // 3 are popped and FFirstKept becomes 4.
  while (FFirstKept < FCurrent - 1) {
    FRecords.pop_front();
    ++FFirstKept;
  }
}

void TDataSet::CheckCanReach(int Index) const {
  // Reaching a record that DropPassed already released raises instead of reading a missing row.
  if (Index < FFirstKept) DatabaseError(SUniDirectional);
}

void TDataSet::DoEvent(const TDataSetNotifyEvent& Event) {
  // Handlers are not called while the component is being destroyed.
  if (Event && !ComponentState().Contains(csDestroying)) Event(this);
}

void TDataSet::CheckActive() const {
  if (!FActive) DatabaseError(SDataSetClosed);
}

void TDataSet::First() {
  CheckActive();
  // In UniDirectional mode this raises once record 0 has been dropped; it is checked before
  // BeforeScroll so a refused move fires nothing.
  CheckCanReach(0);
  DoEvent(FBeforeScroll);
  FCurrent = 0;
  FBof = true;
  FEof = FRecords.empty();
  DoEvent(FAfterScroll);
  DataEvent(deDataSetScroll);
}

void TDataSet::Last() {
  CheckActive();
  DoEvent(FBeforeScroll);
  if (FUniDirectional) {
    // Steps one record at a time so DropPassed keeps memory flat; FetchAll would buffer the whole
    // result.
    while (FetchTo(FCurrent + 1)) {
      ++FCurrent;
      DropPassed();
    }
  } else {
    FetchAll();
    // On an empty result FCurrent stays 0 rather than becoming -1.
    FCurrent = std::max(0, FetchedCount() - 1);
  }
  FEof = true;
  FBof = FetchedCount() == 0;
  DoEvent(FAfterScroll);
  DataEvent(deDataSetScroll);
}

void TDataSet::Next() { MoveBy(1); }
void TDataSet::Prior() { MoveBy(-1); }

int TDataSet::MoveBy(int Distance) {
  CheckActive();
  // No move, and no events, at the bound it is heading for.
  if (Distance == 0 || (Distance > 0 && FEof) || (Distance < 0 && FBof)) return 0;
  // The reach check for a backward move happens before any event or state change.
  if (Distance < 0) CheckCanReach(std::max(0, FCurrent + Distance));
  DoEvent(FBeforeScroll);
  // Flags are cleared and set again only if the move hits a bound.
  FBof = FEof = false;
  int Moved = 0;
  while (Moved < Distance) {
    // Each step fetches on demand. With 3 records and the cursor on the second, MoveBy(5) moves 1,
    // then finds no record 3, sets Eof and returns 1.
    if (!FetchTo(FCurrent + 1)) {
      FEof = true;
      break;
    }
    ++FCurrent;
    ++Moved;
    DropPassed();
  }
  while (Moved > Distance) {
    // Moving back stops at record 0 with Bof set; the return value is negative, e.g. -2.
    if (FCurrent == 0) {
      FBof = true;
      break;
    }
    --FCurrent;
    --Moved;
  }
  DoEvent(FAfterScroll);
  DataEvent(deDataSetScroll);
  return Moved;
}

int TDataSet::RecordCount() {
  if (!FActive) return 0;
  // A UniDirectional data set cannot fetch everything without losing its position, so the count
  // comes from the descendant.
  if (FUniDirectional) return InternalRecordCount();
  FetchAll();
  return FetchedCount();
}

// The base class cannot count without reading, so it raises.
int TDataSet::InternalRecordCount() { DatabaseError(SRecordCountUnknown); }

void TDataSet::SetRecNo(int Value) {
  CheckActive();
  // An empty or not-yet-read result ignores the request.
  if (FetchedCount() == 0) return;
  // Read forward only as far as needed.
  if (!FUniDirectional) FetchTo(Value - 1);
  int Target = std::max(Value - 1, 0);
  // Out-of-range numbers clamp: RecNo 10 of 4 records goes to record 4, and 0 or below goes to the
  // first. A UniDirectional data set is not clamped; MoveBy stops at the end with Eof.
  if (!FUniDirectional) Target = std::min(Target, FetchedCount() - 1);
  if (Target == FCurrent) return;
  CheckCanReach(Target);
  // Flags are cleared so MoveBy does not return early because the cursor sat at Bof or Eof.
  FBof = FEof = false;
  MoveBy(Target - FCurrent);
}

const QVariant& TDataSet::FieldData(int FieldNo) const {
  if (!FActive || FRecords.empty()) return NullData;
  // Record maps the absolute index FCurrent onto the deque, offset by FFirstKept.
  const auto& Values = Record(FCurrent);
  // Column numbers outside the record, including 0 for an unbound field, read as null.
  if (FieldNo < 1 || FieldNo > static_cast<int>(Values.size())) return NullData;
  return Values[static_cast<size_t>(FieldNo - 1)];
}

TField* TDataSet::FieldByName(std::string_view FieldName) const { return FFields->FieldByName(FieldName); }

void TDataSet::InternalInitFieldDefs() {
  // Opening the source fills FFieldDefs through SetFieldDefs; the source is closed again without
  // creating fields or reading records.
  InternalOpen();
  InternalClose();
}

void TDataSet::UpdateFieldDefs() {
  // An open data set already holds its FieldDefs from Open.
  if (!FActive) InternalInitFieldDefs();
}

void TDataSet::GetFieldNames(TStrings* List) {
  List->BeginUpdate();
  try {
    List->Clear();
    if (FActive) {
      for (int I = 0; I < FFields->Count(); ++I) List->Add(FFields->Fields(I)->FieldName());
    } else {
      // May open and close the source through InternalInitFieldDefs, and may raise while doing so.
      UpdateFieldDefs();
      for (const TFieldDef& Def : FFieldDefs) List->Add(Def.Name);
    }
  } catch (...) {
    // EndUpdate runs on both paths so BeginUpdate and EndUpdate stay balanced even when reading
    // the source fails.
    List->EndUpdate();
    throw;
  }
  List->EndUpdate();
}

void TDataSet::DatabaseError(const std::string& Message) const {
  // Unnamed data sets raise the bare message; named ones prefix it, e.g. "Query1: " followed by
  // the message.
  if (Name().empty()) throw EDatabaseError(Message);
  throw EDatabaseError(Name() + ": " + Message);
}
