/*
 * Compiles report expressions and "{...}" templates, then evaluates them against a context that
 * supplies data sets, variables, page numbers and the clock. TQRExpression::Compile has Parse
 * build a node tree, note the data set names it could not resolve and count the aggregate slots.
 * Evaluate walks that tree with a short-lived TEvaluator. RecordPrinted adds each printed record
 * to the aggregates, and Reset clears them. An expression with any missing data set evaluates to
 * null and accumulates nothing. TQRExprTemplate splits text into literal and expression parts and
 * joins their texts.
 */
#include "reports/engine/Expressions.h"

#include "reports/ReportTypes.h"
#include "reports/engine/Expressions_p.h"

#include <QCoreApplication>
#include <QDateTime>

#include <chrono>
#include <cmath>

using namespace ExprDetail;

// ---------------------------------------------------------------------------
// EQRExprError
// ---------------------------------------------------------------------------

namespace {

// A position of zero or less leaves out the position clause. For example, ("A+", 3, "x") gives
// "Error in expression 'A+' at position 3: x".
std::string ErrorMessage(const std::string& Expression, int Position, const std::string& Reason) {
  std::string R = "Error in expression '" + Expression + "'";
  if (Position > 0) R += " at position " + std::to_string(Position);
  return R + ": " + Reason;
}

}  // namespace

// Keeps the expression, position and reason apart from the composed message so callers can read
// each one.
EQRExprError::EQRExprError(std::string Expression, int Position, std::string Reason)
    : Exception(ErrorMessage(Expression, Position, Reason)),
      FExpression(std::move(Expression)),
      FPosition(Position),
      FReason(std::move(Reason)) {}

// ---------------------------------------------------------------------------
// Contexts
// ---------------------------------------------------------------------------

namespace {

TDateTime CurrentDateTime() { return QDateTimeToDateTime(QDateTime::currentDateTime()); }

// Taken when the program is loaded, as close to its start as a library
// gets; by the clock alone, as other units may not be ready yet.
const std::chrono::system_clock::time_point ProgramStart = std::chrono::system_clock::now();

}  // namespace

// The base context has no data sets or variables, page and column 0 and an empty title. Among its
// members, only Now, AppStartTime and AppName read the running system.
TDataSet* TQRExprContext::FindDataSet(std::string_view) const { return nullptr; }
std::vector<TDataSet*> TQRExprContext::DefaultDataSets() const { return {}; }
std::string TQRExprContext::MissingDefaultDataSet() const { return {}; }
bool TQRExprContext::FindVariable(std::string_view, TQRValue&) const { return false; }
int TQRExprContext::PageNumber() const { return 0; }
int TQRExprContext::ColumnNumber() const { return 0; }
std::string TQRExprContext::ReportTitle() const { return {}; }
TDateTime TQRExprContext::Now() const { return CurrentDateTime(); }
// ProgramStart is turned into milliseconds since the epoch and then into a QDateTime, so it
// converts to a local day number the same way Now does.
TDateTime TQRExprContext::AppStartTime() const {
  auto Ms = std::chrono::duration_cast<std::chrono::milliseconds>(ProgramStart.time_since_epoch()).count();
  return QDateTimeToDateTime(QDateTime::fromMSecsSinceEpoch(Ms));
}

std::string TQRExprContext::AppName() const {
  std::string Name = QCoreApplication::applicationName().toStdString();
  // Falls back to the executable's file name when no application name is set.
  return Name.empty() ? ExtractFileName(ParamStr(0)) : Name;
}

void TQRSimpleExprContext::AddDataSet(const std::string& Name, TDataSet* DataSet) {
  // Names are upper-cased so lookup ignores case. Adding a name a second time replaces the earlier
  // data set.
  FDataSets[UpperCase(Name)] = DataSet;
}

TDataSet* TQRSimpleExprContext::FindDataSet(std::string_view Name) const {
  auto It = FDataSets.find(UpperCase(Name));
  return It == FDataSets.end() ? nullptr : It->second;
}

void TQRSimpleExprContext::SetVariable(const std::string& Name, TQRValue Value) {
  // Variables are keyed the same way as data sets, and a later value replaces an earlier one.
  FVariables[UpperCase(Name)] = std::move(Value);
}

bool TQRSimpleExprContext::FindVariable(std::string_view Name, TQRValue& Value) const {
  auto It = FVariables.find(UpperCase(Name));
  if (It == FVariables.end()) return false;
  Value = It->second;
  return true;
}

// Each Data entry is compiled and evaluated in an empty context, so it sees no data sets or
// variables. An error from one entry ends the loop and leaves the earlier names already set.
void TQRSimpleExprContext::AddFunctions(const TQRFunctions& Functions) {
  TStrings* Names = Functions.Names();
  TStrings* Data = Functions.Data();
  TQRSimpleExprContext Nothing;
  for (int I = 0; I < Names->Count(); ++I) {
    // A name with no matching Data entry gets the empty text.
    std::string Literal = I < Data->Count() ? Data->Strings(I) : std::string();
    // An empty entry is an empty text, as the report library writes it.
    TQRValue Value = TQRValue::String({});
    if (!Trim(Literal).empty()) Value = TQRExpression::Compile(Literal, Nothing).Evaluate(Nothing);
    SetVariable(Names->Strings(I), Value);
  }
}

// Pins the clock that DATE and TIME read. Until this is called, Now falls through to the real
// time.
void TQRSimpleExprContext::SetNow(TDateTime Value) {
  FNow = Value;
  FHasNow = true;
}

TDateTime TQRSimpleExprContext::Now() const { return FHasNow ? FNow : TQRExprContext::Now(); }

// ---------------------------------------------------------------------------
// Evaluation
// ---------------------------------------------------------------------------

namespace {

size_t Utf8Length(std::string_view S) {
  size_t N = 0;
  // Counts every byte except UTF-8 continuation bytes (10xxxxxx), so "é" (two bytes) counts as 1.
  for (char C : S) N += (static_cast<unsigned char>(C) & 0xC0) != 0x80;
  return N;
}

// Byte offset of character Index (0-based), or the size past the end.
size_t Utf8Offset(std::string_view S, size_t Index) {
  size_t I = 0;
  for (; I < S.size(); ++I)
    if ((static_cast<unsigned char>(S[I]) & 0xC0) != 0x80 && Index-- == 0) return I;
  return S.size();
}

// The value a null takes when it is compared with a value of Kind. Null and number kinds both give
// 0.
TQRValue EmptyOf(TQRValueKind Kind) {
  switch (Kind) {
    case TQRValueKind::String: return TQRValue::String({});
    case TQRValueKind::Boolean: return TQRValue::Boolean(false);
    case TQRValueKind::Date: return TQRValue::Date(0);
    default: return TQRValue::Number(0);
  }
}

// Dates count as numeric for arithmetic and comparison, through their day number.
bool IsNumeric(const TQRValue& V) { return V.IsNumber() || V.IsDate(); }

// Holds references to the expression text, used for error positions, and to the context. It lives
// only for one Eval or Accumulate call.
class TEvaluator {
public:
  TEvaluator(const std::string& Text, const TQRExprContext& Context) : FText(Text), FContext(Context) {}

  // Aggregate nodes return their accumulated totals, not the current record. Most operators pass a
  // null through or treat it as false.
  TQRValue Eval(const TNode& N, const std::vector<TAggregate>& Aggregates) const {
    switch (N.Op) {
      case TOp::Literal: return N.Value;
      case TOp::Field: return Field(N);
      case TOp::Variable: {
        TQRValue V;
        // An unknown variable reads as null rather than failing.
        return FContext.FindVariable(N.Name, V) ? V : TQRValue();
      }
      case TOp::Missing: return {};
      case TOp::PageNumber: return TQRValue::Number(FContext.PageNumber());
      case TOp::ColumnNumber: return TQRValue::Number(FContext.ColumnNumber());
      case TOp::ReportTitle: return TQRValue::String(FContext.ReportTitle());
      // DATE keeps the whole day of Now, and TIME keeps only its fraction.
      case TOp::Date: return TQRValue::Date(std::trunc(FContext.Now()));
      case TOp::Time: return TimeOf(FContext.Now());
      case TOp::AppStartDate: return TQRValue::Date(std::trunc(FContext.AppStartTime()));
      case TOp::AppStartTime: return TimeOf(FContext.AppStartTime());
      case TOp::AppName: return TQRValue::String(FContext.AppName());
      case TOp::Negate: {
        TQRValue V = Eval(*N.Args[0], Aggregates);
        // The negation of null stays null. Number accepts only numbers, so negating a date fails.
        if (V.IsNull()) return V;
        return TQRValue::Number(-Number(N, V, "-"));
      }
      // A null operand counts as false, so NOT null is true.
      case TOp::Not: return TQRValue::Boolean(!Condition(*N.Args[0], Aggregates, "NOT"));
      case TOp::And:
        // The right side is not evaluated when the left decides the result, so errors in it do not
        // surface then.
        return TQRValue::Boolean(Condition(*N.Args[0], Aggregates, "AND") && Condition(*N.Args[1], Aggregates, "AND"));
      case TOp::Or:
        return TQRValue::Boolean(Condition(*N.Args[0], Aggregates, "OR") || Condition(*N.Args[1], Aggregates, "OR"));
      case TOp::Add:
      case TOp::Subtract:
      case TOp::Multiply:
      case TOp::Divide: return Arithmetic(N, Eval(*N.Args[0], Aggregates), Eval(*N.Args[1], Aggregates));
      case TOp::Equal: return TQRValue::Boolean(Compare(N, Aggregates) == 0);
      case TOp::NotEqual: return TQRValue::Boolean(Compare(N, Aggregates) != 0);
      case TOp::Less: return TQRValue::Boolean(Compare(N, Aggregates) < 0);
      case TOp::Greater: return TQRValue::Boolean(Compare(N, Aggregates) > 0);
      case TOp::LessEqual: return TQRValue::Boolean(Compare(N, Aggregates) <= 0);
      case TOp::GreaterEqual: return TQRValue::Boolean(Compare(N, Aggregates) >= 0);
      // Only the chosen branch is evaluated. A null condition picks the else branch.
      case TOp::If: return Eval(*N.Args[Condition(*N.Args[0], Aggregates, "IF") ? 1 : 2], Aggregates);
      case TOp::Sum:
      case TOp::Count:
      case TOp::Max:
      case TOp::Min:
      // Slot indexes the Aggregates vector that Compile sized from Parse's slot count.
      case TOp::Average: return AggregateValue(N, Aggregates[static_cast<size_t>(N.Slot)]);
      default: return Function(N, Aggregates);
    }
  }

  // Adds the current records to every aggregate of the tree.
  void Accumulate(const TNode& N, std::vector<TAggregate>& Aggregates) const {
    // Nodes that are not aggregates only pass the walk down to their arguments.
    if (!IsAggregate(N.Op)) {
      for (const auto& A : N.Args) Accumulate(*A, Aggregates);
      return;
    }
    TAggregate& A = Aggregates[static_cast<size_t>(N.Slot)];
    // Records counts every call, even when the argument is null. COUNT with no argument reports
    // it.
    ++A.Records;
    if (N.Args.empty()) return;
    TQRValue V = Eval(*N.Args[0], Aggregates);
    // A null argument counts in Records but not in Values. For 2, null, 4, AVERAGE divides 6 by 2
    // and gives 3.
    if (V.IsNull()) return;
    switch (N.Op) {
      case TOp::Sum:
      case TOp::Average: {
        // IsNumber excludes dates, so SUM and AVERAGE of dates fail.
        if (!V.IsNumber()) Fail(N, Name(N.Op) + " needs numbers, not " + Kind(V));
        // Neumaier: a hundred thousand amounts still add up to the cent.
        double X = V.AsNumber(), T = A.Sum + X;
        // The low-order part lost by the larger-magnitude addend goes into Compensation, and the
        // total is read as Sum + Compensation. Adding 1 to 1e16 gives T = 1e16, and (1e16 - 1e16)
        // + 1 = 1 is kept.
        A.Compensation += std::fabs(A.Sum) >= std::fabs(X) ? (A.Sum - T) + X : (X - T) + A.Sum;
        A.Sum = T;
        break;
      }
      case TOp::Max:
        // The first non-null value starts the extreme. Order fails on values of kinds that cannot
        // be compared, such as a string after a number.
        if (A.Max.IsNull() || Order(N, V, A.Max) > 0) A.Max = V;
        break;
      case TOp::Min:
        if (A.Min.IsNull() || Order(N, V, A.Min) < 0) A.Min = V;
        break;
      default: break;
    }
    ++A.Values;
  }

private:
  // Error positions are character positions, converted from the node's byte offset by
  // CharPosition.
  [[noreturn]] void Fail(const TNode& N, const std::string& Reason) const {
    throw EQRExprError(FText, CharPosition(FText, N.Offset), Reason);
  }

  static std::string Kind(const TQRValue& V) { return TQRValue::KindName(V.Kind()); }

  static std::string Name(TOp Op) {
    switch (Op) {
      case TOp::Sum: return "SUM";
      case TOp::Average: return "AVERAGE";
      case TOp::Str: return "STR";
      case TOp::Upper: return "UPPER";
      case TOp::Lower: return "LOWER";
      case TOp::Pretty: return "PRETTY";
      case TOp::Copy: return "COPY";
      case TOp::FormatNumeric: return "FORMATNUMERIC";
      case TOp::Int: return "INT";
      case TOp::Frac: return "FRAC";
      case TOp::Sqrt: return "SQRT";
      case TOp::Max: return "MAX";
      case TOp::Min: return "MIN";
      default: return "COUNT";
    }
  }

  static TQRValue TimeOf(TDateTime Moment) {
    // fabs makes the fraction positive for negative day numbers: -1.25 gives -0.25 and then 0.25.
    double Time = std::fabs(Moment - std::trunc(Moment));
    return TQRValue::Date(Time);
  }

  TQRValue Field(const TNode& N) const {
    // Tries the data set and field index found last time. The name is checked again because the
    // data set's fields may differ by now.
    if (N.CachedSet >= 0) {
      TDataSet* DS = N.DataSets[static_cast<size_t>(N.CachedSet)];
      if (DS->Active() && N.CachedIndex < DS->FieldCount()) {
        TField* F = DS->Fields()->Fields(N.CachedIndex);
        if (SameText(F->FieldName(), N.Name)) return Read(N, F);
      }
    }
    bool AnyClosed = false;
    for (size_t I = 0; I < N.DataSets.size(); ++I) {
      TDataSet* DS = N.DataSets[I];
      // Closed data sets are skipped, but they turn a miss into a null instead of an error.
      if (!DS->Active()) {
        AnyClosed = true;
        continue;
      }
      if (TField* F = DS->FindField(N.Name)) {
        // Remembers where the field was found. The cache is written through a const node.
        N.CachedSet = static_cast<int>(I);
        N.CachedIndex = DS->Fields()->IndexOf(F);
        return Read(N, F);
      }
    }
    // A closed data set has no record to read, so no field to miss either.
    if (AnyClosed) return {};
    std::string Reason = "unknown field " + N.Name;
    // The data set is named in the message only when there is exactly one and it has a name.
    if (N.DataSets.size() == 1 && !N.DataSets[0]->Name().empty()) Reason += " in data set " + N.DataSets[0]->Name();
    Fail(N, Reason);
  }

  // Turns a failure in FieldValue into an expression error at the field's position.
  TQRValue Read(const TNode& N, const TField* F) const {
    try {
      return FieldValue(F);
    } catch (const Exception& E) {
      Fail(N, "field " + N.Name + ": " + E.Message());
    }
  }

  double Number(const TNode& N, const TQRValue& V, const std::string& What) const {
    // Only the number kind passes; a date fails here even though it has a day number.
    if (!V.IsNumber()) Fail(N, What + " needs a number, not " + Kind(V) + " " + Quoted(V));
    return V.AsNumber();
  }

  // Strings are quoted in messages so that empty or spaced values stay visible.
  static std::string Quoted(const TQRValue& V) { return V.IsString() ? QuotedStr(V.AsString()) : V.Text(); }

  bool Condition(const TNode& N, const std::vector<TAggregate>& Aggregates, const char* What) const {
    TQRValue V = Eval(N, Aggregates);
    // Null counts as false; any other kind that is not a boolean fails.
    if (V.IsNull()) return false;
    if (!V.IsBoolean())
      Fail(N, std::string(What) + " needs a condition (true or false), not " + Kind(V) + " " + Quoted(V));
    return V.AsBoolean();
  }

  TQRValue Arithmetic(const TNode& N, TQRValue L, TQRValue R) const {
    bool Add = N.Op == TOp::Add;
    // Adding with a string concatenates. A null side returns the other side as it is ('a' + null
    // gives 'a'), and any other mix, such as 'a' + 1, fails.
    if (Add && (L.IsString() || R.IsString())) {
      if (L.IsNull()) return R;
      if (R.IsNull()) return L;
      if (!L.IsString() || !R.IsString())
        Fail(N, "cannot add " + Kind(L) + " and " + Kind(R) + " (STR makes a string of a value)");
      return TQRValue::String(L.AsString() + R.AsString());
    }
    // Apart from the string case, null on either side gives null.
    if (L.IsNull() || R.IsNull()) return {};
    const char* Sign = Add ? "+" : N.Op == TOp::Subtract ? "-" : N.Op == TOp::Multiply ? "*" : "/";
    auto Mismatch = [&]() { Fail(N, std::string("cannot use ") + Sign + " on " + Kind(L) + " and " + Kind(R)); };
    if (!IsNumeric(L) || !IsNumeric(R)) Mismatch();
    double A = L.AsNumber(), B = R.AsNumber();
    // A number plus a date gives a date, and a date minus a number gives a date. A date minus a
    // date gives days, so 45000.5 - 44999.5 gives the number 1. Every other use of a date fails.
    if (L.IsDate() || R.IsDate()) {
      // Days added to or taken from a date, or the days between two dates.
      if (Add && !(L.IsDate() && R.IsDate())) return TQRValue::Date(A + B);
      if (N.Op == TOp::Subtract && L.IsDate()) return R.IsDate() ? TQRValue::Number(A - B) : TQRValue::Date(A - B);
      Mismatch();
    }
    switch (N.Op) {
      case TOp::Add: return TQRValue::Number(A + B);
      case TOp::Subtract: return TQRValue::Number(A - B);
      case TOp::Multiply: return TQRValue::Number(A * B);
      default:
        // Only an exact zero fails; a tiny divisor still divides.
        if (B == 0) Fail(N, "division by zero");
        return TQRValue::Number(A / B);
    }
  }

  // <0, 0, >0; null stands for the other side's empty value.
  int Order(const TNode& N, TQRValue L, TQRValue R) const {
    if (L.IsNull() && R.IsNull()) return 0;
    if (L.IsNull()) L = EmptyOf(R.Kind());
    if (R.IsNull()) R = EmptyOf(L.Kind());
    if (L.IsString() && R.IsString()) {
      int C = CompareStr(L.AsString(), R.AsString());
      return (C > 0) - (C < 0);
    }
    bool Comparable = (IsNumeric(L) && IsNumeric(R)) || (L.IsBoolean() && R.IsBoolean());
    if (!Comparable) Fail(N, "cannot compare " + Kind(L) + " " + Quoted(L) + " and " + Kind(R) + " " + Quoted(R));
    double A = L.IsBoolean() ? L.AsBoolean() : L.AsNumber();
    double B = R.IsBoolean() ? R.AsBoolean() : R.AsNumber();
    return (A > B) - (A < B);
  }

  int Compare(const TNode& N, const std::vector<TAggregate>& Aggregates) const {
    return Order(N, Eval(*N.Args[0], Aggregates), Eval(*N.Args[1], Aggregates));
  }

  TQRValue AggregateValue(const TNode& N, const TAggregate& A) const {
    switch (N.Op) {
      // COUNT() counts records, and COUNT(x) counts non-null values of x.
      case TOp::Count: return TQRValue::Number(static_cast<double>(N.Args.empty() ? A.Records : A.Values));
      case TOp::Sum: return TQRValue::Number(A.Sum + A.Compensation);
      case TOp::Average:
        // Sum starts at 0, but AVERAGE of no values is null. MAX and MIN stay null until a value
        // arrives.
        if (A.Values == 0) return {};
        return TQRValue::Number((A.Sum + A.Compensation) / static_cast<double>(A.Values));
      case TOp::Max: return A.Max;
      default: return A.Min;
    }
  }

  TQRValue Function(const TNode& N, const std::vector<TAggregate>& Aggregates) const {
    std::vector<TQRValue> Args;
    Args.reserve(N.Args.size());
    // Every argument is evaluated first, left to right, before any null check.
    for (const auto& A : N.Args) Args.push_back(Eval(*A, Aggregates));
    const TQRValue& X = Args[0];
    // STR of null gives the empty text, not null.
    if (N.Op == TOp::Str) return TQRValue::String(X.Text());
    if (N.Op == TOp::FormatNumeric) {
      // A null number gives null, and the mask must be a string.
      if (Args[1].IsNull()) return {};
      if (!X.IsString()) Fail(*N.Args[0], "FORMATNUMERIC needs a mask string first, not " + Kind(X));
      return TQRValue::String(FormatFloat(X.AsString(), Number(*N.Args[1], Args[1], "FORMATNUMERIC")));
    }
    // The remaining functions return null for a null first argument.
    if (X.IsNull()) return {};
    switch (N.Op) {
      case TOp::Upper: return TQRValue::String(AnsiUpperCase(X.AsString()));
      case TOp::Lower: return TQRValue::String(AnsiLowerCase(X.AsString()));
      case TOp::Pretty: {
        // The first character is measured in bytes through Utf8Offset, so a multibyte first letter
        // is upper-cased whole.
        std::string S = X.AsString();
        size_t Second = Utf8Offset(S, 1);
        return TQRValue::String(AnsiUpperCase(S.substr(0, Second)) + AnsiLowerCase(S.substr(Second)));
      }
      case TOp::Copy: {
        std::string S = X.AsString();
        if (Args[1].IsNull() || Args[2].IsNull()) return {};
        // Start is 1-based and clamped at 0. COPY('abcdef', 0, 3) gives 'abc', and COPY('abc', 2,
        // 10) runs past the end and gives 'bc'.
        double Start = std::trunc(Number(*N.Args[1], Args[1], "COPY")) - 1;
        double Count = std::trunc(Number(*N.Args[2], Args[2], "COPY"));
        if (Start < 0) Start = 0;
        double Length = static_cast<double>(Utf8Length(S));
        // A count of zero or less, or a start past the last character, gives the empty text.
        if (Count <= 0 || Start >= Length) return TQRValue::String({});
        size_t From = Utf8Offset(S, static_cast<size_t>(Start));
        size_t To = Start + Count >= Length ? S.size() : Utf8Offset(S, static_cast<size_t>(Start + Count));
        return TQRValue::String(S.substr(From, To - From));
      }
      // Truncates toward zero: INT(-2.7) is -2, and FRAC keeps the sign, so FRAC(-2.7) is about
      // -0.7.
      case TOp::Int: return TQRValue::Number(std::trunc(Number(N, X, "INT")));
      case TOp::Frac: {
        double V = Number(N, X, "FRAC");
        return TQRValue::Number(V - std::trunc(V));
      }
      case TOp::Sqrt: {
        double V = Number(N, X, "SQRT");
        if (V < 0) Fail(N, "SQRT of a negative number (" + X.Text() + ")");
        return TQRValue::Number(std::sqrt(V));
      }
      default: Fail(N, "not a function");
    }
  }

  // References only: the text and context must outlive the evaluator.
  const std::string& FText;
  const TQRExprContext& FContext;
};

}  // namespace

// ---------------------------------------------------------------------------
// TQRExpression
// ---------------------------------------------------------------------------

struct TQRExpression::TData {
  std::string Text;
  std::unique_ptr<TNode> Root;
  // Names of data sets Parse could not resolve; while any are listed, Evaluate and RecordPrinted
  // do nothing.
  std::vector<std::string> Missing;
  // One aggregate per slot that Parse numbered, indexed by each aggregate node's Slot.
  std::vector<TAggregate> Aggregates;
};

// A moved-from expression has a null D, which every accessor checks.
TQRExpression::TQRExpression() : D(std::make_unique<TData>()) {}
TQRExpression::~TQRExpression() = default;
TQRExpression::TQRExpression(TQRExpression&&) noexcept = default;
TQRExpression& TQRExpression::operator=(TQRExpression&&) noexcept = default;

TQRExpression TQRExpression::Compile(std::string_view Text, const TQRExprContext& Context) {
  TQRExpression E;
  E.D->Text = std::string(Text);
  // Blank text leaves Root null, so the expression evaluates to null.
  if (Trim(Text).empty()) return E;
  int Slots = 0;
  E.D->Root = Parse(E.D->Text, Context, E.D->Missing, Slots);
  E.D->Aggregates.resize(static_cast<size_t>(Slots));
  return E;
}

const std::string& TQRExpression::Text() const {
  static const std::string None;
  // The static empty text stands in when D is null after a move.
  return D ? D->Text : None;
}

const std::vector<std::string>& TQRExpression::MissingDataSets() const {
  static const std::vector<std::string> None;
  return D ? D->Missing : None;
}

bool TQRExpression::HasAggregates() const { return D && !D->Aggregates.empty(); }

TQRValue TQRExpression::Evaluate(const TQRExprContext& Context) const {
  // Missing data sets give null without an error.
  if (!D || !D->Root || !D->Missing.empty()) return {};
  return TEvaluator(D->Text, Context).Eval(*D->Root, D->Aggregates);
}

// Meant to be called once per printed record, so the aggregates count each record once.
void TQRExpression::RecordPrinted(const TQRExprContext& Context) {
  if (!HasAggregates() || !D->Missing.empty()) return;
  TEvaluator(D->Text, Context).Accumulate(*D->Root, D->Aggregates);
}

void TQRExpression::Reset() {
  // Each slot goes back to a default TAggregate, so sums, counts and extremes start over.
  if (D)
    for (TAggregate& A : D->Aggregates) A = TAggregate();
}

// ---------------------------------------------------------------------------
// TQRExprTemplate
// ---------------------------------------------------------------------------

struct TQRExprTemplate::TPart {
  // Literal is used only when IsExpression is false.
  std::string Literal;
  TQRExpression Expression;
  bool IsExpression = false;
};

TQRExprTemplate::TQRExprTemplate() = default;
TQRExprTemplate::~TQRExprTemplate() = default;
TQRExprTemplate::TQRExprTemplate(TQRExprTemplate&&) noexcept = default;
TQRExprTemplate& TQRExprTemplate::operator=(TQRExprTemplate&&) noexcept = default;

namespace {

// The "}" that closes the placeholder opened at Open, past string literals
// and bracketed names; npos when there is none.
size_t PlaceholderEnd(std::string_view S, size_t Open) {
  for (size_t I = Open + 1; I < S.size(); ++I) {
    char C = S[I];
    if (C == '}') return I;
    // A "}" inside quotes or brackets does not close the placeholder, so "{'a}b'}" closes at the
    // last brace. An unclosed quote or bracket means there is no end.
    if (C == '\'' || C == '[') {
      size_t End = S.find(C == '\'' ? '\'' : ']', I + 1);
      if (End == std::string_view::npos) return std::string_view::npos;
      I = End;
    }
  }
  return std::string_view::npos;
}

}  // namespace

// "Total: {A} kg" gives the literal "Total: ", the expression A and the literal " kg". An unclosed
// "{" and everything after it stay literal, and "{}" compiles blank and shows nothing.
TQRExprTemplate TQRExprTemplate::Compile(std::string_view Text, const TQRExprContext& Context) {
  TQRExprTemplate T;
  std::string Literal;
  size_t I = 0;
  while (I < Text.size()) {
    size_t Open = Text.find('{', I);
    size_t Close = Open == std::string_view::npos ? Open : PlaceholderEnd(Text, Open);
    if (Close == std::string_view::npos) {
      Literal.append(Text.substr(I));
      break;
    }
    Literal.append(Text.substr(I, Open - I));
    // Text gathered since the last placeholder becomes one literal part before the expression
    // part.
    if (!Literal.empty()) {
      T.FParts.push_back(TPart{std::move(Literal), TQRExpression(), false});
      Literal.clear();
    }
    T.FParts.push_back(TPart{{}, TQRExpression::Compile(Text.substr(Open + 1, Close - Open - 1), Context), true});
    I = Close + 1;
  }
  if (!Literal.empty()) T.FParts.push_back(TPart{std::move(Literal), TQRExpression(), false});
  return T;
}

std::vector<std::string> TQRExprTemplate::MissingDataSets() const {
  std::vector<std::string> R;
  for (const TPart& P : FParts)
    for (const std::string& M : P.Expression.MissingDataSets()) {
      bool Known = false;
      for (const std::string& K : R) Known = Known || SameText(K, M);
      if (!Known) R.push_back(M);
    }
  return R;
}

std::string TQRExprTemplate::Evaluate(const TQRExprContext& Context) const {
  std::string R;
  // Values show as Text with no mask, so a null placeholder adds nothing.
  for (const TPart& P : FParts) R += P.IsExpression ? P.Expression.Evaluate(Context).Text() : P.Literal;
  return R;
}

void TQRExprTemplate::RecordPrinted(const TQRExprContext& Context) {
  // Literal parts hold an empty expression with no aggregates, so the call returns at once for
  // them.
  for (TPart& P : FParts) P.Expression.RecordPrinted(Context);
}

void TQRExprTemplate::Reset() {
  for (TPart& P : FParts) P.Expression.Reset();
}
