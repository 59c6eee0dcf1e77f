// Expressions: the language of TQRExpr.Expression, TQRGroup.Expression and
// the {...} placeholders of expression memos.
//
//   Literals    12  3.5  1e3  'text' ('it''s' for a quote)  TRUE  FALSE
//   Names       Field  DataSet.Field  [Field Name]  DataSet.[Field Name]
//               Module.DataSet.Field; the report's named values (its
//               Functions, loop and strings bands); the system names
//               PAGENUMBER COLUMNNUMBER REPORTTITLE DATE TIME APPSTARTDATE
//               APPSTARTTIME APPNAME. Names ignore case; system names come
//               first, so a field called Date is written [Date].
//   Operators   from the loosest: OR; AND; NOT; = <> < > <= >=; + -; * /;
//               unary - and +. + joins strings; date + days is a date and
//               date - date a number of days.
//   Functions   IF(c, a, b) (only the branch taken is evaluated), STR(x)
//               (the value's text; '' for null),
//               UPPER(s), LOWER(s), PRETTY(s) (first letter capital, the
//               rest small), COPY(s, start, count) (1-based, in
//               characters), FORMATNUMERIC(mask, x), INT(x) (towards zero),
//               FRAC(x), SQRT(x).
//   Aggregates  SUM(x) COUNT MAX(x) MIN(x) AVERAGE(x), over the records
//               printed since the last reset (see RecordPrinted, Reset).
//               Nulls are left out of them: COUNT counts every record,
//               COUNT(x) those where x is not null.
//
// Null, what an empty field gives: arithmetic and functions of null give
// null (printed empty), joining a string with null gives the string, a
// comparison with null compares the other side's empty value ('', 0,
// FALSE), and IF takes a null condition as false.
//
// An expression is compiled once per run against a context that names the
// run's data sets, and then evaluated for each record. A data set that the
// expression names but the run does not have is no error: the compiled
// expression lists it (MissingDataSets), evaluates to null, and the engine
// prints the printable empty and warns once. Every other fault raises
// EQRExprError naming the expression, the position and what is wrong.
#pragma once

#include "reports/engine/ExprValues.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TQRFunctions;

// A fault of an expression: syntax, an unknown function or name, a field
// the data set does not have, a value of the wrong type, a division by zero.
// Message(): "Error in expression 'SUM(Qty' at position 8: ')' expected".
class EQRExprError : public Exception {
public:
  EQRExprError(std::string Expression, int Position, std::string Reason);
  const char* ClassName() const override { return "EQRExprError"; }
  // The expression as written.
  const std::string& Expression() const { return FExpression; }
  // 1-based, in characters of the expression; 0 when the fault is the
  // expression's as a whole.
  int Position() const { return FPosition; }
  // What is wrong, without the expression: "unknown field X in data set Y".
  const std::string& Reason() const { return FReason; }

private:
  std::string FExpression;
  int FPosition;
  std::string FReason;
};

// What an expression sees of the run. The engine gives one to Compile (for
// the names) and to Evaluate and RecordPrinted (for the values); the data
// sets named at compile time must stay alive until the expression is gone.
class TQRExprContext {
public:
  virtual ~TQRExprContext() = default;

  // The data set that Name stands for in "Name.Field" (as written, possibly
  // "Module.DataSet"; compare without regard to case), or nil when the run
  // has none of that name.
  virtual TDataSet* FindDataSet(std::string_view Name) const;
  // Where a field name without a data set is looked for, in order: the
  // data set of the band the printable sits on, then its masters', then
  // the report's.
  virtual std::vector<TDataSet*> DefaultDataSets() const;
  // The name of the data set that unqualified names would read when the
  // run does not have it (for the warning); empty when none is missing. An
  // unqualified name that is no function, named value or field then counts
  // as missing data instead of an error.
  virtual std::string MissingDefaultDataSet() const;
  // A named value of the report (a Functions entry, a loop band's count, a
  // strings band's current item); false when there is none of that name.
  // Asked when compiling, to know the name, and when evaluating, for the
  // value of the moment.
  virtual bool FindVariable(std::string_view Name, TQRValue& Value) const;

  // System values at the moment of evaluation.
  virtual int PageNumber() const;
  virtual int ColumnNumber() const;
  virtual std::string ReportTitle() const;
  // DATE and TIME: by default the clock; an engine may give the run's
  // start, so that every page shows the same moment.
  virtual TDateTime Now() const;
  // APPSTARTDATE and APPSTARTTIME: when the program started.
  virtual TDateTime AppStartTime() const;
  // APPNAME: the application's name, or the program's file name.
  virtual std::string AppName() const;
};

// A context of settable values: for tests, for evaluating outside a run,
// and as a base for the engine's own.
class TQRSimpleExprContext : public TQRExprContext {
public:
  // Data sets found by Name, and those searched for unqualified names.
  void AddDataSet(const std::string& Name, TDataSet* DataSet);
  void SetDefaultDataSets(std::vector<TDataSet*> Value) { FDefaultDataSets = std::move(Value); }
  void SetMissingDefaultDataSet(std::string Value) { FMissingDefault = std::move(Value); }
  // A named value; names ignore case.
  void SetVariable(const std::string& Name, TQRValue Value);
  // Takes the report's named values, each an expression literal ("0",
  // "''", "'text'"); an entry whose value is no literal raises EQRExprError.
  void AddFunctions(const TQRFunctions& Functions);
  void SetPageNumber(int Value) { FPageNumber = Value; }
  void SetColumnNumber(int Value) { FColumnNumber = Value; }
  void SetReportTitle(std::string Value) { FReportTitle = std::move(Value); }
  // A fixed moment for DATE and TIME; the clock while unset.
  void SetNow(TDateTime Value);

  TDataSet* FindDataSet(std::string_view Name) const override;
  std::vector<TDataSet*> DefaultDataSets() const override { return FDefaultDataSets; }
  std::string MissingDefaultDataSet() const override { return FMissingDefault; }
  bool FindVariable(std::string_view Name, TQRValue& Value) const override;
  int PageNumber() const override { return FPageNumber; }
  int ColumnNumber() const override { return FColumnNumber; }
  std::string ReportTitle() const override { return FReportTitle; }
  TDateTime Now() const override;

private:
  std::unordered_map<std::string, TDataSet*> FDataSets;  // by upper-case name
  std::unordered_map<std::string, TQRValue> FVariables;  // by upper-case name
  std::vector<TDataSet*> FDefaultDataSets;
  std::string FMissingDefault;
  int FPageNumber = 0;
  int FColumnNumber = 0;
  std::string FReportTitle;
  TDateTime FNow = 0;
  bool FHasNow = false;
};

// An expression compiled for a run. Move-only; the aggregates it holds
// are its own.
class TQRExpression {
public:
  // The empty expression: evaluates to null.
  TQRExpression();
  ~TQRExpression();
  TQRExpression(TQRExpression&&) noexcept;
  TQRExpression& operator=(TQRExpression&&) noexcept;

  // Parses Text and binds its names through Context. Raises EQRExprError
  // for a syntax error, an unknown function or name, a wrong number of
  // arguments, an aggregate inside an aggregate, and a field that an open
  // data set does not have. Blank text gives the empty expression.
  static TQRExpression Compile(std::string_view Text, const TQRExprContext& Context);

  const std::string& Text() const;
  // The data sets named but absent from the run, each once, as written.
  const std::vector<std::string>& MissingDataSets() const;
  bool HasAggregates() const;

  // The value at the current records. Null while any data set is missing.
  // Raises EQRExprError for what only the data shows: a field the data set
  // does not have, values of the wrong type, a division by zero, the root
  // of a negative number.
  TQRValue Evaluate(const TQRExprContext& Context) const;
  // Adds the current records to the aggregates: call once for each record
  // printed by the band the expression counts (its Master). Raises as
  // Evaluate does; does nothing without aggregates or while data is missing.
  void RecordPrinted(const TQRExprContext& Context);
  // Starts the aggregates afresh: after printing with ResetAfterPrint, and
  // where a group begins.
  void Reset();

private:
  struct TData;
  std::unique_ptr<TData> D;
};

// Text with {expression} placeholders: the lines of an expression memo.
// Braces inside a placeholder's string literals do not end it; a "{"
// without its "}" is kept as text.
class TQRExprTemplate {
public:
  TQRExprTemplate();
  ~TQRExprTemplate();
  TQRExprTemplate(TQRExprTemplate&&) noexcept;
  TQRExprTemplate& operator=(TQRExprTemplate&&) noexcept;

  // Compiles each placeholder; raises EQRExprError for the first that
  // fails, naming the placeholder's expression and the position in it.
  static TQRExprTemplate Compile(std::string_view Text, const TQRExprContext& Context);

  // The data sets that placeholders name and the run does not have; those
  // placeholders print empty, the rest of the text as usual.
  std::vector<std::string> MissingDataSets() const;
  // The text with each placeholder replaced by its value's Text().
  std::string Evaluate(const TQRExprContext& Context) const;
  void RecordPrinted(const TQRExprContext& Context);
  void Reset();

private:
  struct TPart;
  std::vector<TPart> FParts;
};
