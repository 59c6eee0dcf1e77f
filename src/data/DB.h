// DB: data sets and their fields. A data set is a cursor over the records of
// a source (an SQL query, for TQuery in SqlDataSets); its fields read the
// columns of the current record with the platform's conversions.
//
// Ownership: a data set creates one field per column when it opens, with
// itself as the fields' owner, and frees them when it closes (and so when
// it is freed). A TField* is therefore valid only while its data set stays
// open; look fields up again (FindField) after reopening.
//
// Data sets here read: records are fetched from the source as the cursor
// first reaches them and kept, so moving back costs nothing, and
// RecordCount fetches the rest. A UniDirectional data set keeps only the
// current record and the one before it: a large result is read forward
// once, in little memory.
#pragma once

#include "classes/Classes.h"
#include "classes/StringLists.h"
#include "classes/SysUtils.h"

#include <QDateTime>
#include <QVariant>

#include <climits>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

class TDataSet;
class TDataSource;
class TField;
class TStream;

OMB_EXCEPTION(EDatabaseError, Exception)

// Days since 1899-12-30, the time of day as the fraction; before that day
// the fraction still counts forwards (-1.25 is 29 Dec 1899, 06:00).
using TDateTime = double;

TDateTime QDateTimeToDateTime(const QDateTime& Value);
// Local time without a time zone; an out-of-range value gives an invalid QDateTime.
QDateTime DateTimeToQDateTime(TDateTime Value);

// The platform's ordinals, in the platform's order.
OMB_ENUM(TFieldType, ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD, ftDate,
         ftTime, ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic, ftFmtMemo, ftParadoxOle,
         ftDBaseOle, ftTypedBinary, ftCursor, ftFixedChar, ftWideString, ftLargeint, ftADT, ftArray, ftReference,
         ftDataSet, ftOraBlob, ftOraClob, ftVariant, ftInterface, ftIDispatch, ftGuid)

OMB_ENUM(TDataSetState, dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter, dsNewValue,
         dsOldValue, dsCurValue, dsBlockRead, dsInternalCalc)

OMB_EVENT(TDataSetNotifyEvent, TDataSet*)

// What a data set tells its data sources (DataSources.h).
OMB_ENUM(TDataEvent, deFieldChange, deRecordChange, deDataSetChange, deDataSetScroll, deLayoutChange, deUpdateRecord,
         deUpdateState, deCheckBrowseMode, dePropertyChange, deFieldListChange, deFocusControl)

// ---------------------------------------------------------------------------
// Fields
// ---------------------------------------------------------------------------

// One column of a data set, read at the data set's current record. A null
// value reads as '', 0, 0.0 or false; text that does not convert to the
// type asked for raises EConvertError naming the text; a type the field
// cannot give at all raises EDatabaseError "Cannot access field 'X' as type Y".
class TField : public TComponent {
  OMB_CLASS(TField, TComponent)
public:
  explicit TField(TComponent* AOwner);
  ~TField() override;

  // Setting it moves the field into that data set's Fields.
  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* Value);
  const std::string& FieldName() const { return FFieldName; }
  void SetFieldName(const std::string& Value) { FFieldName = Value; }
  // The caption for the column; the field name unless set.
  std::string DisplayLabel() const { return FDisplayLabel.empty() ? FFieldName : FDisplayLabel; }
  void SetDisplayLabel(const std::string& Value) { FDisplayLabel = Value == FFieldName ? std::string() : Value; }
  bool IsDisplayLabelStored() const { return !FDisplayLabel.empty(); }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }
  TFieldType DataType() const { return FDataType; }
  // Declared size: characters for strings, 0 when the source does not say.
  int Size() const { return FSize; }
  void SetSize(int Value) { FSize = Value; }
  // 1-based position of the column in the data set's records; 0 when unbound.
  int FieldNo() const { return FFieldNo; }
  void SetFieldNo(int Value) { FFieldNo = Value; }

  bool IsNull() const;
  virtual std::string AsString() const;
  virtual int32_t AsInteger() const;
  virtual double AsFloat() const;
  virtual TDateTime AsDateTime() const;
  virtual bool AsBoolean() const;
  // The value as a variant: Null when null; dates as their TDateTime number,
  // blobs as their bytes.
  virtual Variant Value() const;
  // The text for display (formatted, placeholders for blobs), and the text
  // for editing.
  std::string DisplayText() const { return GetText(true); }
  std::string Text() const { return GetText(false); }

  // The value of the current record as the source gave it; an invalid
  // QVariant when the data set is closed or has no records.
  const QVariant& Data() const;

protected:
  // Assigning a field to a string list copies its text, line by line.
  void AssignTo(TPersistent* Dest) override;
  virtual std::string GetText(bool ForDisplay) const;
  [[noreturn]] void AccessError(const char* TypeName) const;
  void SetDataType(TFieldType Value) { FDataType = Value; }

private:
  // A data set gives the fields it creates the column's exact type.
  friend class TDataSet;

  TDataSet* FDataSet = nullptr;
  std::string FFieldName;
  std::string FDisplayLabel;
  bool FVisible = true;
  TFieldType FDataType = ftUnknown;
  int FSize = 0;
  int FFieldNo = 0;
};

using TFieldClass = TClass;

class TStringField : public TField {
  OMB_CLASS(TStringField, TField)
public:
  explicit TStringField(TComponent* AOwner);
  std::string AsString() const override;
  // Text converts: "12" to 12, "T"/"Y"/"F"/"N" (any case, any word) to a boolean.
  int32_t AsInteger() const override;
  double AsFloat() const override;
  TDateTime AsDateTime() const override;
  bool AsBoolean() const override;
  Variant Value() const override;
};

// Integers and floats.
class TNumericField : public TField {
  OMB_CLASS(TNumericField, TField)
public:
  explicit TNumericField(TComponent* AOwner);
  // A picture for DisplayText ("#,##0.00"); none by default.
  const std::string& DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const std::string& Value) { FDisplayFormat = Value; }

private:
  std::string FDisplayFormat;
};

class TIntegerField : public TNumericField {
  OMB_CLASS(TIntegerField, TNumericField)
public:
  explicit TIntegerField(TComponent* AOwner);
  // Raises ERangeError naming the value when it does not fit 32 bits.
  int32_t AsInteger() const override;
  int64_t AsLargeInt() const;
  std::string AsString() const override;
  double AsFloat() const override;
  Variant Value() const override;

protected:
  std::string GetText(bool ForDisplay) const override;
};

class TSmallintField : public TIntegerField {
  OMB_CLASS(TSmallintField, TIntegerField)
public:
  explicit TSmallintField(TComponent* AOwner);
};

class TWordField : public TIntegerField {
  OMB_CLASS(TWordField, TIntegerField)
public:
  explicit TWordField(TComponent* AOwner);
};

class TAutoIncField : public TIntegerField {
  OMB_CLASS(TAutoIncField, TIntegerField)
public:
  explicit TAutoIncField(TComponent* AOwner);
};

class TLargeintField : public TIntegerField {
  OMB_CLASS(TLargeintField, TIntegerField)
public:
  explicit TLargeintField(TComponent* AOwner);
};

class TFloatField : public TNumericField {
  OMB_CLASS(TFloatField, TNumericField)
public:
  explicit TFloatField(TComponent* AOwner);
  // Money: text with CurrencyDecimals digits, shown with the currency sign.
  bool Currency() const { return FCurrency; }
  void SetCurrency(bool Value) { FCurrency = Value; }
  // Significant digits of the text.
  int Precision() const { return FPrecision; }
  void SetPrecision(int Value) { FPrecision = Value < 2 ? 2 : (Value > 15 ? 15 : Value); }

  // Rounded to the nearest integer.
  int32_t AsInteger() const override;
  double AsFloat() const override;
  std::string AsString() const override;
  Variant Value() const override;

protected:
  std::string GetText(bool ForDisplay) const override;

private:
  bool FCurrency = false;
  int FPrecision = 15;
};

class TCurrencyField : public TFloatField {
  OMB_CLASS(TCurrencyField, TFloatField)
public:
  explicit TCurrencyField(TComponent* AOwner);
};

class TBooleanField : public TField {
  OMB_CLASS(TBooleanField, TField)
public:
  explicit TBooleanField(TComponent* AOwner);
  // "True;False": the texts for true and for false.
  const std::string& DisplayValues() const { return FDisplayValues; }
  void SetDisplayValues(const std::string& Value) { FDisplayValues = Value; }
  bool IsDisplayValuesStored() const { return FDisplayValues != "True;False"; }

  bool AsBoolean() const override;
  std::string AsString() const override;
  Variant Value() const override;

private:
  std::string FDisplayValues = "True;False";
};

// Dates and times. The source may give a date-time value, ISO 8601 text
// ("2024-03-05", "2024-03-05 10:30:00", "10:30") or a Julian day number
// (SQLite's own numeric dates).
class TDateTimeField : public TField {
  OMB_CLASS(TDateTimeField, TField)
public:
  explicit TDateTimeField(TComponent* AOwner);
  TDateTime AsDateTime() const override;
  double AsFloat() const override;
  // ISO 8601: "2024-03-05", "10:30:00", "2024-03-05 10:30:00" (the time left
  // out at midnight), whatever the user's locale.
  std::string AsString() const override;
  Variant Value() const override;
};

class TDateField : public TDateTimeField {
  OMB_CLASS(TDateField, TDateTimeField)
public:
  explicit TDateField(TComponent* AOwner);
};

class TTimeField : public TDateTimeField {
  OMB_CLASS(TTimeField, TDateTimeField)
public:
  explicit TTimeField(TComponent* AOwner);
};

// Bytes of any length: binary data, long text, rich text, pictures.
class TBlobField : public TField {
  OMB_CLASS(TBlobField, TField)
public:
  explicit TBlobField(TComponent* AOwner);
  // The content byte for byte (text as UTF-8).
  std::string AsBytes() const;
  int BlobSize() const { return static_cast<int>(AsBytes().size()); }
  void SaveToStream(TStream& Stream) const;
  void SaveToFile(const std::string& FileName) const;

  std::string AsString() const override;
  Variant Value() const override;

protected:
  // "(BLOB)" with content, "(blob)" without; memo and graphic fields name
  // their own type.
  std::string GetText(bool ForDisplay) const override;
  virtual const char* BlobTypeName() const { return "blob"; }
};

// Long text; ftFmtMemo for rich text.
class TMemoField : public TBlobField {
  OMB_CLASS(TMemoField, TBlobField)
public:
  explicit TMemoField(TComponent* AOwner);

protected:
  const char* BlobTypeName() const override { return DataType() == ftFmtMemo ? "fmtmemo" : "memo"; }
};

// A picture in one of the image file formats (PNG, JPEG, BMP).
class TGraphicField : public TBlobField {
  OMB_CLASS(TGraphicField, TBlobField)
public:
  explicit TGraphicField(TComponent* AOwner);

protected:
  const char* BlobTypeName() const override { return "graphic"; }
};

// The field class a data set creates for a column type; TStringField for
// types without a class of their own.
TFieldClass DefaultFieldClass(TFieldType DataType);

// ---------------------------------------------------------------------------
// TFields: the fields of a data set, in column order
// ---------------------------------------------------------------------------

// Lists fields without owning them (their owner frees them).
class TFields : public TObject {
  OMB_CLASS(TFields, TObject)
public:
  explicit TFields(TDataSet* ADataSet) : FDataSet(ADataSet) {}

  TDataSet* DataSet() const { return FDataSet; }
  int Count() const { return static_cast<int>(FList.size()); }
  // Raises EListError for an index out of range.
  TField* Fields(int Index) const;
  TField* operator[](int Index) const { return Fields(Index); }
  // Without regard to case; nil when absent.
  TField* FindField(std::string_view FieldName) const;
  // Raises EDatabaseError "Field 'X' not found".
  TField* FieldByName(std::string_view FieldName) const;
  // By 1-based column number; nil when absent.
  TField* FieldByNumber(int FieldNo) const;
  int IndexOf(const TField* Field) const;

  void Add(TField* Field);
  void Remove(TField* Field);
  void Clear() { FList.clear(); }

private:
  TDataSet* FDataSet;
  std::vector<TField*> FList;
};

// ---------------------------------------------------------------------------
// TDataSet
// ---------------------------------------------------------------------------

// What a source says of one of its columns.
struct TFieldDef {
  std::string Name;
  TFieldType DataType = ftUnknown;
  int Size = 0;
};

// A cursor over records. Descendants supply the records (InternalOpen,
// FetchRecord, InternalClose); the cursor, the fields and the events are
// handled here.
class TDataSet : public TComponent {
  OMB_CLASS(TDataSet, TComponent)
public:
  explicit TDataSet(TComponent* AOwner);
  ~TDataSet() override;

  // While the component is being read from a stream, Active is kept and
  // applied in Loaded, once every other property is there.
  bool Active() const { return FActive; }
  void SetActive(bool Value);
  // Raises EDatabaseError (the source's message) and stays closed on failure.
  void Open();
  void Close();
  TDataSetState State() const { return FActive ? dsBrowse : dsInactive; }

  // Navigation. Next at the last record sets Eof and stays there; Prior at
  // the first sets Bof. Each fires BeforeScroll and AfterScroll.
  void First();
  void Next();
  void Prior();
  void Last();
  // Moves by Distance records within bounds; returns how far it moved.
  int MoveBy(int Distance);
  bool Bof() const { return FBof; }
  bool Eof() const { return FEof; }
  bool IsEmpty() const { return FRecords.empty(); }
  // Every record of the data set: fetched to the end, or for a
  // UniDirectional data set counted by the source without moving.
  int RecordCount();
  // 1-based number of the current record; 0 when closed or empty.
  int RecNo() const { return FActive && !FRecords.empty() ? FCurrent + 1 : 0; }
  void SetRecNo(int Value);

  TFields* Fields() const { return FFields; }
  int FieldCount() const { return FFields->Count(); }
  // Without regard to case; nil when absent, never raises.
  TField* FindField(std::string_view FieldName) const { return FFields->FindField(FieldName); }
  // Raises EDatabaseError "Field 'X' not found", prefixed with the data set's name.
  TField* FieldByName(std::string_view FieldName) const;
  // The columns the source gives; filled when the data set opens, or by
  // UpdateFieldDefs without opening it.
  const std::vector<TFieldDef>& FieldDefs() const { return FFieldDefs; }
  void UpdateFieldDefs();
  // The field names, or when closed the column names of the source.
  void GetFieldNames(TStrings* List);

  // Reading forward only: each record is fetched once and dropped when the
  // cursor is two records past it. Moving further back, or to the first
  // record once it is gone, raises EDatabaseError. Changed while closed
  // only (or while the component is being read).
  bool UniDirectional() const { return FUniDirectional; }
  void SetUniDirectional(bool Value);

  // Calls nest; controls showing the data set stop following it while any
  // call is pending.
  void DisableControls() { ++FDisableCount; }
  void EnableControls() {
    if (FDisableCount > 0) --FDisableCount;
  }
  bool ControlsDisabled() const { return FDisableCount > 0; }

  TDataSetNotifyEvent BeforeOpen() const { return FBeforeOpen; }
  void SetBeforeOpen(TDataSetNotifyEvent Value) { FBeforeOpen = std::move(Value); }
  TDataSetNotifyEvent AfterOpen() const { return FAfterOpen; }
  void SetAfterOpen(TDataSetNotifyEvent Value) { FAfterOpen = std::move(Value); }
  TDataSetNotifyEvent BeforeClose() const { return FBeforeClose; }
  void SetBeforeClose(TDataSetNotifyEvent Value) { FBeforeClose = std::move(Value); }
  TDataSetNotifyEvent AfterClose() const { return FAfterClose; }
  void SetAfterClose(TDataSetNotifyEvent Value) { FAfterClose = std::move(Value); }
  TDataSetNotifyEvent BeforeScroll() const { return FBeforeScroll; }
  void SetBeforeScroll(TDataSetNotifyEvent Value) { FBeforeScroll = std::move(Value); }
  TDataSetNotifyEvent AfterScroll() const { return FAfterScroll; }
  void SetAfterScroll(TDataSetNotifyEvent Value) { FAfterScroll = std::move(Value); }

  void Loaded() override;

  // The current record's value of column FieldNo (1-based); an invalid
  // QVariant when there is none.
  const QVariant& FieldData(int FieldNo) const;

  // Raises EDatabaseError with the message, prefixed "Name: " when named.
  [[noreturn]] void DatabaseError(const std::string& Message) const;

protected:
  // Starts the source and describes its columns with SetFieldDefs.
  virtual void InternalOpen() = 0;
  virtual void InternalClose() = 0;
  // The next record of the source, one value per column; false at the end.
  virtual bool FetchRecord(std::vector<QVariant>& Values) = 0;
  // Describes the columns without opening; by default opens and closes.
  virtual void InternalInitFieldDefs();
  // The number of records of a UniDirectional data set, without reading
  // them; by default the data set cannot tell and raises.
  virtual int InternalRecordCount();
  void SetFieldDefs(std::vector<TFieldDef> Defs) { FFieldDefs = std::move(Defs); }
  void CheckActive() const;

private:
  friend class TDataSource;
  void CreateFields();
  void DestroyFields();
  // Fetches up to and including record Index; false when there is none.
  bool FetchTo(int Index);
  void FetchAll() { FetchTo(INT32_MAX); }
  // Records held: those from FFirstKept on.
  int FetchedCount() const { return FFirstKept + static_cast<int>(FRecords.size()); }
  const std::vector<QVariant>& Record(int Index) const { return FRecords[static_cast<size_t>(Index - FFirstKept)]; }
  // A UniDirectional data set lets go of what lies behind the record before the current one.
  void DropPassed();
  void CheckCanReach(int Index) const;
  void DoEvent(const TDataSetNotifyEvent& Event);
  // Tells the data sources.
  void DataEvent(TDataEvent Event);
  void AddDataSource(TDataSource* Source);
  void RemoveDataSource(TDataSource* Source);

  TFields* FFields;
  std::vector<TFieldDef> FFieldDefs;
  std::deque<std::vector<QVariant>> FRecords;
  int FFirstKept = 0;  // the number of the first record held, 0-based
  int FCurrent = 0;
  bool FActive = false;
  bool FUniDirectional = false;
  std::vector<TDataSource*> FDataSources;
  bool FStreamedActive = false;
  bool FAllFetched = false;
  bool FBof = true;
  bool FEof = true;
  int FDisableCount = 0;
  TDataSetNotifyEvent FBeforeOpen, FAfterOpen, FBeforeClose, FAfterClose, FBeforeScroll, FAfterScroll;
};
