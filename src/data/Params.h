// Params: the parameters of an SQL statement, written :Name in its text
// ("SELECT * FROM order_lines WHERE order_id = :id"), with typed values.
//
// A parameter is unbound until it is given a value (or cleared to null);
// a statement does not run with an unbound parameter.
#pragma once

#include "data/DB.h"

#include <string>
#include <string_view>
#include <vector>

OMB_ENUM(TParamType, ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult)

class TParam : public TCollectionItem {
  OMB_CLASS(TParam, TCollectionItem)
public:
  explicit TParam(TCollection* Collection);

  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  // The type the value is given to the database as; the typed setters set
  // it, a value of another kind is converted to it.
  TFieldType DataType() const { return FDataType; }
  void SetDataType(TFieldType Value) { FDataType = Value; }
  TParamType ParamType() const { return FParamType; }
  void SetParamType(TParamType Value) { FParamType = Value; }
  // Empty while unbound, Null when cleared. Dates are TDateTime numbers.
  const Variant& Value() const { return FValue; }
  // Binds the value; without a DataType yet, the value's kind gives one.
  void SetValue(const Variant& Value);
  bool Bound() const { return FBound; }
  // Unbinding forgets the value.
  void SetBound(bool Value);
  // Null or unbound.
  bool IsNull() const { return FValue.IsNull() || FValue.IsEmpty(); }
  // Binds null, keeping the type.
  void Clear();

  std::string AsString() const { return VarToStr(FValue); }
  void SetAsString(const std::string& Value) { SetTyped(ftString, Value); }
  int32_t AsInteger() const { return IsNull() ? 0 : FValue.AsInteger(); }
  void SetAsInteger(int32_t Value) { SetTyped(ftInteger, Value); }
  int64_t AsLargeInt() const { return IsNull() ? 0 : FValue.AsInt64(); }
  void SetAsLargeInt(int64_t Value) { SetTyped(ftLargeint, static_cast<long long>(Value)); }
  double AsFloat() const { return IsNull() ? 0 : FValue.AsDouble(); }
  void SetAsFloat(double Value) { SetTyped(ftFloat, Value); }
  void SetAsCurrency(double Value) { SetTyped(ftCurrency, Value); }
  bool AsBoolean() const { return IsNull() ? false : FValue.AsBoolean(); }
  void SetAsBoolean(bool Value) { SetTyped(ftBoolean, Value); }
  TDateTime AsDateTime() const { return AsFloat(); }
  void SetAsDate(TDateTime Value) { SetTyped(ftDate, Value); }
  void SetAsTime(TDateTime Value) { SetTyped(ftTime, Value); }
  void SetAsDateTime(TDateTime Value) { SetTyped(ftDateTime, Value); }
  // Takes the type and the current value of Field (null when its data set
  // has no record): how a detail query takes its master's key.
  void AssignField(const TField* Field);

  void Assign(TPersistent* Source) override;
  std::string DisplayName() const override { return FName.empty() ? ClassName() : FName; }

private:
  void SetTyped(TFieldType Type, const Variant& Value);

  std::string FName;
  TFieldType FDataType = ftUnknown;
  TParamType FParamType = ptUnknown;
  Variant FValue;
  bool FBound = false;
};

class TParams : public TCollection {
  OMB_CLASS(TParams, TCollection)
public:
  explicit TParams(TPersistent* Owner = nullptr);

  TParam* Items(int Index) const { return static_cast<TParam*>(TCollection::Items(Index)); }
  TParam* Add() { return static_cast<TParam*>(TCollection::Add()); }
  // Without regard to case; nil when absent.
  TParam* FindParam(std::string_view Name) const;
  // Raises EDatabaseError "Parameter 'X' not found".
  TParam* ParamByName(std::string_view Name) const;
  TParam* CreateParam(TFieldType DataType, const std::string& Name, TParamType ParamType);
  // Makes the list hold Names, each once, in order of first appearance; a
  // parameter of a name already there keeps its type and value.
  void Rebuild(const std::vector<std::string>& Names);
};

// The statement with each :Name replaced by "?", the driver's positional
// marker, and in Names the name for each marker in order (a name used
// twice is listed twice). :"Any Name" quotes a name; text in quotes and
// comments, "::" (a type cast) and a colon before anything but a name are
// left as they are.
std::string ParseSQLParams(std::string_view SQL, std::vector<std::string>& Names);
