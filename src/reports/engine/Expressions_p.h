// Not public API: the compiled form of an expression, shared by the parser
// (ExprParser.cpp) and the evaluator (Expressions.cpp).
#pragma once

#include "reports/engine/Expressions.h"

#include <memory>
#include <string>
#include <vector>

namespace ExprDetail {

enum class TOp : uint8_t {
  // Leaves
  Literal,
  Field,     // a field of a data set, or of the first default data set that has it
  Variable,  // a named value of the report
  Missing,   // a name of a data set the run does not have
  PageNumber,
  ColumnNumber,
  ReportTitle,
  Date,
  Time,
  AppStartDate,
  AppStartTime,
  AppName,
  // Operators
  Negate,
  Not,
  And,
  Or,
  Add,
  Subtract,
  Multiply,
  Divide,
  Equal,
  NotEqual,
  Less,
  Greater,
  LessEqual,
  GreaterEqual,
  // Functions
  If,
  Str,
  Upper,
  Lower,
  Pretty,
  Copy,
  FormatNumeric,
  Int,
  Frac,
  Sqrt,
  // Aggregates
  Sum,
  Count,
  Max,
  Min,
  Average,
};

inline bool IsAggregate(TOp Op) { return Op >= TOp::Sum; }

struct TNode {
  TOp Op = TOp::Literal;
  // Byte offset of the node's token in the expression, for messages.
  size_t Offset = 0;
  // Levels of the tree from here down: evaluation recurses that deep.
  int Depth = 1;
  std::vector<std::unique_ptr<TNode>> Args;
  TQRValue Value;  // Literal

  // Field and Variable: the name as written. Field: the data sets to look
  // in (one for a qualified name), and where the field was found last,
  // checked again on each use (a data set reopened has new fields).
  std::string Name;
  std::vector<TDataSet*> DataSets;
  mutable int CachedSet = -1;
  mutable int CachedIndex = -1;

  // Aggregates: the slot of their running values.
  int Slot = -1;
};

// The running values of one aggregate.
struct TAggregate {
  double Sum = 0, Compensation = 0;  // Neumaier's compensated sum
  int64_t Records = 0;               // records seen
  int64_t Values = 0;                // non-null values among them
  TQRValue Max, Min;
};

// Parses Text into a tree, binding names through Context. Fills Missing
// with the absent data sets and counts the aggregate slots. Raises
// EQRExprError.
std::unique_ptr<TNode> Parse(const std::string& Text, const TQRExprContext& Context, std::vector<std::string>& Missing,
                             int& Slots);

// 1-based character position of a byte offset in Text.
int CharPosition(const std::string& Text, size_t Offset);

}  // namespace ExprDetail
