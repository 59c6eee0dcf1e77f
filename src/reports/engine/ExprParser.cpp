// The parser of report expressions: text to a tree whose names are bound
// to the run's data sets, once per run.
#include "reports/engine/Expressions_p.h"

#include <QChar>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ExprDetail {

// Turns a byte offset into a 1-based character position by counting the bytes before it that are
// not UTF-8 continuation bytes (10xxxxxx); for "ñ=1" at offset 2, the two bytes of "ñ" count once,
// giving 2.
int CharPosition(const std::string& Text, size_t Offset) {
  int N = 1;
  for (size_t I = 0; I < Offset && I < Text.size(); ++I)
    if ((static_cast<unsigned char>(Text[I]) & 0xC0) != 0x80) ++N;
  return N;
}

namespace {

enum class TToken : uint8_t { End, Number, String, Name, Dot, Open, Close, Comma, Operator };

struct TLexeme {
  TToken Kind = TToken::End;
  size_t Offset = 0;
  std::string Text;  // names without their brackets, strings without quotes, operators
  // Set for a name written as [..]; such a name is never taken as a keyword, as TRUE or FALSE, as
  // a system name or as a function.
  bool Bracketed = false;
  double Number = 0;
};

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// The length in bytes of the letter (any script's: field names may be
// "Descripción") or underscore at I; 0 when there is none.
size_t LetterAt(const std::string& S, size_t I) {
  unsigned char C = static_cast<unsigned char>(S[I]);
  // ASCII letters and the underscore give 1, the bool's value; any other ASCII byte gives 0.
  if (C < 0x80) return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_';
  size_t N = C >= 0xF0 ? 4 : C >= 0xE0 ? 3 : C >= 0xC0 ? 2 : 1;
  // A sequence cut off by the end of the text is not a letter.
  if (I + N > S.size()) return 0;
  std::u16string U = Utf8ToUtf16(std::string_view(S).substr(I, N));
  // Two UTF-16 units are a surrogate pair, and they are joined into one code point before
  // QChar::isLetter is asked.
  char32_t Code = U.size() == 2 ? QChar::surrogateToUcs4(U[0], U[1]) : U.empty() ? 0 : U[0];
  return QChar::isLetter(Code) ? N : 0;
}

// Digits may continue a name but cannot start one, since Next tests for a number first: "Total2"
// is one name, while "2Total" is refused as a number followed by a letter.
size_t NameCharAt(const std::string& S, size_t I) { return IsDigit(S[I]) ? 1 : LetterAt(S, I); }

struct TFunction {
  const char* Name;
  TOp Op;
  int MinArgs, MaxArgs;
};

// Names that call without parentheses too (DATE, TIME, COUNT) take none.
const TFunction Functions[] = {
    {"IF", TOp::If, 3, 3},
    {"STR", TOp::Str, 1, 1},
    {"UPPER", TOp::Upper, 1, 1},
    {"LOWER", TOp::Lower, 1, 1},
    {"PRETTY", TOp::Pretty, 1, 1},
    {"COPY", TOp::Copy, 3, 3},
    {"FORMATNUMERIC", TOp::FormatNumeric, 2, 2},
    {"INT", TOp::Int, 1, 1},
    {"FRAC", TOp::Frac, 1, 1},
    {"SQRT", TOp::Sqrt, 1, 1},
    {"DATE", TOp::Date, 0, 0},
    {"TIME", TOp::Time, 0, 0},
    {"SUM", TOp::Sum, 1, 1},
    {"COUNT", TOp::Count, 0, 1},
    {"MAX", TOp::Max, 1, 1},
    {"MIN", TOp::Min, 1, 1},
    {"AVERAGE", TOp::Average, 1, 1},
};

struct TSystemName {
  const char* Name;
  TOp Op;
};

// Names that are values by themselves, looked up only for unbracketed names without '('. DATE,
// TIME and COUNT appear both here and among the functions, and a following parenthesis decides
// which table applies.
const TSystemName SystemNames[] = {
    {"PAGENUMBER", TOp::PageNumber},
    {"COLUMNNUMBER", TOp::ColumnNumber},
    {"REPORTTITLE", TOp::ReportTitle},
    {"DATE", TOp::Date},
    {"TIME", TOp::Time},
    {"APPSTARTDATE", TOp::AppStartDate},
    {"APPSTARTTIME", TOp::AppStartTime},
    {"APPNAME", TOp::AppName},
    {"COUNT", TOp::Count},
};

const TFunction* FindFunction(std::string_view Name) {
  for (const TFunction& F : Functions)
    if (SameText(F.Name, Name)) return &F;
  return nullptr;
}

// A recursive-descent parser with one token of lookahead in FTok. Next advances FPos and replaces
// FTok, and each Parse method leaves FTok at the first token it did not use. Any error throws
// EQRExprError and ends the parse.
class TParser {
public:
  // Missing and Slots belong to the caller and keep growing across parses; the constructor reads
  // the first token, so an error in that token throws from here.
  TParser(const std::string& Text, const TQRExprContext& Context, std::vector<std::string>& Missing, int& Slots)
      : FText(Text), FContext(Context), FMissing(Missing), FSlots(Slots) {
    Next();
  }

  std::unique_ptr<TNode> ParseAll() {
    auto Root = ParseOr();
    if (FTok.Kind != TToken::End) Fail(FTok.Offset, "unexpected " + Describe(FTok));
    return Root;
  }

private:
  [[noreturn]] void Fail(size_t Offset, const std::string& Reason) const {
    // The offset is in bytes; the error reports the character position that CharPosition derives
    // from it.
    throw EQRExprError(FText, CharPosition(FText, Offset), Reason);
  }

  static std::string Describe(const TLexeme& T) {
    switch (T.Kind) {
      case TToken::End: return "end of expression";
      case TToken::Number: return "number " + T.Text;
      case TToken::String: return "string '" + T.Text + "'";
      case TToken::Name: return "name " + T.Text;
      default: return "'" + T.Text + "'";
    }
  }

  // --- Lexer ---

  void Next() {
    const std::string& S = FText;
    size_t& I = FPos;
    while (I < S.size() && static_cast<unsigned char>(S[I]) <= ' ') ++I;
    FTok = TLexeme();
    FTok.Offset = I;
    if (I >= S.size()) return;
    char C = S[I];
    // A number may start with a point when a digit follows, so ".5" is a number and "." alone is a
    // Dot.
    if (IsDigit(C) || (C == '.' && I + 1 < S.size() && IsDigit(S[I + 1]))) {
      size_t Start = I;
      while (I < S.size() && IsDigit(S[I])) ++I;
      if (I < S.size() && S[I] == '.') {
        ++I;
        while (I < S.size() && IsDigit(S[I])) ++I;
      }
      // The exponent is taken only with digits after it: "2e+3" reads as 2000, while in "2e" the e
      // is left over and refused by the letter check below.
      if (I < S.size() && (S[I] == 'e' || S[I] == 'E')) {
        size_t E = I + 1;
        if (E < S.size() && (S[E] == '+' || S[E] == '-')) ++E;
        if (E < S.size() && IsDigit(S[E])) {
          I = E;
          while (I < S.size() && IsDigit(S[I])) ++I;
        }
      }
      // A letter right after a number, as in "12abc", is refused rather than read as a number
      // followed by a name.
      if (I < S.size() && LetterAt(S, I))
        Fail(I, "unexpected character '" + S.substr(I, LetterAt(S, I)) + "' in number");
      FTok.Kind = TToken::Number;
      FTok.Text = S.substr(Start, I - Start);
      // Always with a point, whatever the user's separator.
      FTok.Number = std::strtod(FTok.Text.c_str(), nullptr);
      // An overflowing literal such as "1e999" reads as infinity and is refused.
      if (!std::isfinite(FTok.Number)) Fail(Start, "number " + FTok.Text + " is too large");
      return;
    }
    if (C == '\'') {
      FTok.Kind = TToken::String;
      for (++I;; ++I) {
        if (I >= S.size()) Fail(FTok.Offset, "string not closed");
        if (S[I] == '\'') {
          // Two quotes in a row stand for one quote in the text: 'it''s' reads as it's.
          if (I + 1 < S.size() && S[I + 1] == '\'') {
            FTok.Text += '\'';
            ++I;
            continue;
          }
          ++I;
          break;
        }
        FTok.Text += S[I];
      }
      return;
    }
    if (C == '[') {
      // The name runs to the first ']', so a bracketed name cannot contain one; its text keeps
      // inner blanks but must not be blank only.
      size_t End = S.find(']', I + 1);
      if (End == std::string::npos) Fail(I, "']' missing");
      FTok.Kind = TToken::Name;
      FTok.Bracketed = true;
      FTok.Text = S.substr(I + 1, End - I - 1);
      if (Trim(FTok.Text).empty()) Fail(I, "empty name in brackets");
      I = End + 1;
      return;
    }
    if (LetterAt(S, I)) {
      size_t Start = I;
      // Letters, digits and underscores, each possibly several bytes long, are taken for as long
      // as they continue.
      for (size_t N; I < S.size() && (N = NameCharAt(S, I)) > 0;) I += N;
      FTok.Kind = TToken::Name;
      FTok.Text = S.substr(Start, I - Start);
      return;
    }
    ++I;
    switch (C) {
      case '.': FTok.Kind = TToken::Dot; break;
      case '(': FTok.Kind = TToken::Open; break;
      case ')': FTok.Kind = TToken::Close; break;
      case ',': FTok.Kind = TToken::Comma; break;
      case '+':
      case '-':
      case '*':
      case '/':
      case '=': FTok.Kind = TToken::Operator; break;
      case '<':
        FTok.Kind = TToken::Operator;
        if (I < S.size() && (S[I] == '>' || S[I] == '=')) ++I;
        break;
      case '>':
        FTok.Kind = TToken::Operator;
        if (I < S.size() && S[I] == '=') ++I;
        break;
      default: {
        // The whole character, not a byte of it.
        size_t End = I;
        while (End < S.size() && (static_cast<unsigned char>(S[End]) & 0xC0) == 0x80) ++End;
        Fail(FTok.Offset, "unexpected character '" + S.substr(FTok.Offset, End - FTok.Offset) + "'");
      }
    }
    FTok.Text = S.substr(FTok.Offset, I - FTok.Offset);
  }

  bool IsOperator(const char* Op) const { return FTok.Kind == TToken::Operator && FTok.Text == Op; }
  // Only unbracketed names are keywords, so [AND] names a field.
  bool IsKeyword(const char* Word) const {
    return FTok.Kind == TToken::Name && !FTok.Bracketed && SameText(FTok.Text, Word);
  }

  void Expect(TToken Kind, const char* What) {
    if (FTok.Kind != Kind) Fail(FTok.Offset, std::string(What) + " expected, not " + Describe(FTok));
    Next();
  }

  static std::unique_ptr<TNode> Make(TOp Op, size_t Offset) {
    auto N = std::make_unique<TNode>();
    N->Op = Op;
    N->Offset = Offset;
    return N;
  }

  // Evaluation recurses as deep as the tree, and parsing as deep as the
  // brackets: text nested beyond any real expression is refused rather
  // than allowed to exhaust the stack.
  static constexpr int MaxDepth = 1000;
  static constexpr int MaxNesting = 200;

  void Adopt(TNode& Parent, std::unique_ptr<TNode> Child) {
    // A node's Depth is one more than that of its deepest child, checked at every adoption. Binary
    // operators chain to the left, so each '+' in "1+1+...+1" adds a level, and a long enough flat
    // sum is refused even without brackets.
    Parent.Depth = std::max(Parent.Depth, Child->Depth + 1);
    if (Parent.Depth > MaxDepth) Fail(Parent.Offset, "expression too long or nested too deeply");
    Parent.Args.push_back(std::move(Child));
  }

  // Counts recursion through brackets, NOT, signs and calls; once constructed, the guard's
  // destructor undoes the count on return and also when an exception leaves its scope.
  struct TNested {
    explicit TNested(TParser& P) : Parser(P) {
      if (++Parser.FNesting > MaxNesting) Parser.Fail(Parser.FTok.Offset, "expression nested too deeply");
    }
    ~TNested() { --Parser.FNesting; }
    TParser& Parser;
  };

  std::unique_ptr<TNode> Binary(TOp Op, size_t Offset, std::unique_ptr<TNode> L, std::unique_ptr<TNode> R) {
    auto N = Make(Op, Offset);
    Adopt(*N, std::move(L));
    Adopt(*N, std::move(R));
    return N;
  }

  // --- Grammar, loosest first ---

  std::unique_ptr<TNode> ParseOr() {
    auto L = ParseAnd();
    // OR binds loosest and groups to the left: "a OR b AND c" is a OR (b AND c).
    while (IsKeyword("OR")) {
      size_t At = FTok.Offset;
      Next();
      L = Binary(TOp::Or, At, std::move(L), ParseAnd());
    }
    return L;
  }

  std::unique_ptr<TNode> ParseAnd() {
    auto L = ParseNot();
    while (IsKeyword("AND")) {
      size_t At = FTok.Offset;
      Next();
      L = Binary(TOp::And, At, std::move(L), ParseNot());
    }
    return L;
  }

  std::unique_ptr<TNode> ParseNot() {
    // NOT binds looser than comparisons, so "NOT a = b" negates the whole comparison; "NOT NOT x"
    // recurses under the nesting guard.
    if (!IsKeyword("NOT")) return ParseComparison();
    TNested Guard(*this);
    auto N = Make(TOp::Not, FTok.Offset);
    Next();
    Adopt(*N, ParseNot());
    return N;
  }

  std::unique_ptr<TNode> ParseComparison() {
    auto L = ParseAdditive();
    // Each operator text matches at most one entry, because IsOperator compares the whole token;
    // comparisons chain to the left, so "a < b = c" is (a < b) = c.
    static const std::pair<const char*, TOp> Ops[] = {{"=", TOp::Equal},      {"<>", TOp::NotEqual},
                                                      {"<", TOp::Less},       {">", TOp::Greater},
                                                      {"<=", TOp::LessEqual}, {">=", TOp::GreaterEqual}};
    for (;;) {
      const std::pair<const char*, TOp>* Found = nullptr;
      for (const auto& Op : Ops)
        if (IsOperator(Op.first)) Found = &Op;
      if (!Found) return L;
      size_t At = FTok.Offset;
      Next();
      L = Binary(Found->second, At, std::move(L), ParseAdditive());
    }
  }

  std::unique_ptr<TNode> ParseAdditive() {
    auto L = ParseMultiplicative();
    while (IsOperator("+") || IsOperator("-")) {
      TOp Op = FTok.Text == "+" ? TOp::Add : TOp::Subtract;
      size_t At = FTok.Offset;
      Next();
      L = Binary(Op, At, std::move(L), ParseMultiplicative());
    }
    return L;
  }

  std::unique_ptr<TNode> ParseMultiplicative() {
    auto L = ParseUnary();
    while (IsOperator("*") || IsOperator("/")) {
      TOp Op = FTok.Text == "*" ? TOp::Multiply : TOp::Divide;
      size_t At = FTok.Offset;
      Next();
      L = Binary(Op, At, std::move(L), ParseUnary());
    }
    return L;
  }

  std::unique_ptr<TNode> ParseUnary() {
    // Signs bind tighter than '*': "-2*3" is (-2)*3, and a leading '+' makes no node at all.
    if (IsOperator("-")) {
      TNested Guard(*this);
      auto N = Make(TOp::Negate, FTok.Offset);
      Next();
      Adopt(*N, ParseUnary());
      return N;
    }
    if (IsOperator("+")) {
      TNested Guard(*this);
      Next();
      return ParseUnary();
    }
    return ParsePrimary();
  }

  std::unique_ptr<TNode> ParsePrimary() {
    size_t At = FTok.Offset;
    switch (FTok.Kind) {
      case TToken::Number: {
        auto N = Make(TOp::Literal, At);
        N->Value = TQRValue::Number(FTok.Number);
        Next();
        return N;
      }
      case TToken::String: {
        auto N = Make(TOp::Literal, At);
        N->Value = TQRValue::String(FTok.Text);
        Next();
        return N;
      }
      // Brackets make no node of their own; they only group and count toward the nesting limit.
      case TToken::Open: {
        TNested Guard(*this);
        Next();
        auto N = ParseOr();
        Expect(TToken::Close, "')'");
        return N;
      }
      case TToken::Name: return ParseName();
      default: Fail(At, "value expected, not " + Describe(FTok));
    }
  }

  std::unique_ptr<TNode> ParseName() {
    TLexeme First = FTok;
    Next();
    // Only an unbracketed name directly followed by '(' is a call.
    if (FTok.Kind == TToken::Open && !First.Bracketed) return ParseCall(First);
    std::vector<TLexeme> Parts{First};
    while (FTok.Kind == TToken::Dot) {
      Next();
      if (FTok.Kind != TToken::Name) Fail(FTok.Offset, "field name expected after '.', not " + Describe(FTok));
      Parts.push_back(FTok);
      Next();
    }
    if (FTok.Kind == TToken::Open) Fail(FTok.Offset, "a field cannot be called: '(' after " + Parts.back().Text);
    if (Parts.size() == 1) return Unqualified(First);
    std::string Set;
    // All parts but the last name the data set, joined with dots: "Orders.Lines.Total" looks up
    // set "Orders.Lines" and field "Total".
    for (size_t I = 0; I + 1 < Parts.size(); ++I) Set += (I ? "." : "") + Parts[I].Text;
    return Qualified(First.Offset, Set, Parts.back());
  }

  std::unique_ptr<TNode> ParseCall(const TLexeme& Name) {
    const TFunction* F = FindFunction(Name.Text);
    if (!F) Fail(Name.Offset, "unknown function " + UpperCase(Name.Text));
    auto N = Make(F->Op, Name.Offset);
    Next();  // '('
    bool Aggregate = IsAggregate(F->Op);
    // FInAggregate counts the aggregates whose arguments are being parsed, so an aggregate inside
    // another's arguments is refused.
    if (Aggregate && FInAggregate) Fail(Name.Offset, UpperCase(Name.Text) + " inside an aggregate");
    FInAggregate += Aggregate;
    TNested Guard(*this);
    // Empty brackets give no arguments; otherwise arguments are separated by commas, and a
    // trailing comma fails because ')' is not a value.
    if (FTok.Kind != TToken::Close) {
      for (;;) {
        Adopt(*N, ParseOr());
        if (FTok.Kind != TToken::Comma) break;
        Next();
      }
    }
    FInAggregate -= Aggregate;
    Expect(TToken::Close, "')'");
    int Count = static_cast<int>(N->Args.size());
    if (Count < F->MinArgs || Count > F->MaxArgs) {
      // The message names the allowed count: COPY with two arguments fails with "COPY takes 3
      // arguments, not 2", and COUNT with two fails with "COUNT takes 0 or 1 arguments, not 2".
      std::string Takes = F->MinArgs == F->MaxArgs ? std::to_string(F->MinArgs)
                                                   : std::to_string(F->MinArgs) + " or " + std::to_string(F->MaxArgs);
      Fail(Name.Offset, std::string(F->Name) + " takes " + Takes + (Takes == "1" ? " argument" : " arguments") +
                            ", not " + std::to_string(Count));
    }
    // Only a fully parsed aggregate takes the next number from the caller's counter, so slots stay
    // unique across all expressions that share it.
    if (Aggregate) N->Slot = FSlots++;
    return N;
  }

  // An unknown data set is not an error at parse time: its name is recorded once, ignoring case,
  // and a Missing node takes the place of the value in the tree.
  std::unique_ptr<TNode> MissingNode(size_t Offset, const std::string& DataSetName) {
    bool Known = false;
    for (const std::string& M : FMissing) Known = Known || SameText(M, DataSetName);
    if (!Known) FMissing.push_back(DataSetName);
    return Make(TOp::Missing, Offset);
  }

  // The field Name of one of Sets, checked now where a set is open.
  std::unique_ptr<TNode> FieldNode(size_t Offset, const TLexeme& Name, std::vector<TDataSet*> Sets) {
    // A field's existence is checked only when every set is open; if any set is closed, the field
    // is taken as written, and only open sets can count as supplying it.
    bool AllOpen = true, Found = false;
    for (TDataSet* S : Sets) {
      AllOpen = AllOpen && S->Active();
      Found = Found || (S->Active() && S->FindField(Name.Text));
    }
    if (AllOpen && !Found) Fail(Offset, UnknownField(Name.Text, Sets));
    auto N = Make(TOp::Field, Offset);
    N->Name = Name.Text;
    N->DataSets = std::move(Sets);
    return N;
  }

  static std::string UnknownField(const std::string& Name, const std::vector<TDataSet*>& Sets) {
    std::string R = "unknown field " + Name;
    if (Sets.size() == 1 && !Sets[0]->Name().empty()) R += " in data set " + Sets[0]->Name();
    return R;
  }

  std::unique_ptr<TNode> Qualified(size_t Offset, const std::string& Set, const TLexeme& Field) {
    TDataSet* DS = FContext.FindDataSet(Set);
    // An unknown set in a dotted name goes to MissingNode rather than failing.
    if (!DS) return MissingNode(Offset, Set);
    return FieldNode(Offset, Field, {DS});
  }

  // Resolves a lone name in this order: TRUE or FALSE, a system name, a function written without
  // '(', a variable, a field of the default data sets, then a missing default set. A bracketed
  // name skips the first three, so [DATE] is looked up as a variable or field. A variable shadows
  // a field of the same name.
  std::unique_ptr<TNode> Unqualified(const TLexeme& Name) {
    size_t At = Name.Offset;
    if (!Name.Bracketed) {
      if (SameText(Name.Text, "TRUE") || SameText(Name.Text, "FALSE")) {
        auto N = Make(TOp::Literal, At);
        N->Value = TQRValue::Boolean(SameText(Name.Text, "TRUE"));
        return N;
      }
      for (const TSystemName& S : SystemNames)
        if (SameText(S.Name, Name.Text)) {
          auto N = Make(S.Op, At);
          if (S.Op == TOp::Count) {
            if (FInAggregate) Fail(At, "COUNT inside an aggregate");
            // COUNT without brackets is an aggregate too, and it takes a slot in the same way.
            N->Slot = FSlots++;
          }
          return N;
        }
      if (const TFunction* F = FindFunction(Name.Text))
        Fail(FTok.Offset, "'(' expected after " + std::string(F->Name) + ", not " + Describe(FTok));
    }
    TQRValue Ignored;
    if (FContext.FindVariable(Name.Text, Ignored)) {
      auto N = Make(TOp::Variable, At);
      N->Name = Name.Text;
      return N;
    }
    std::vector<TDataSet*> Sets = FContext.DefaultDataSets();
    if (!Sets.empty()) return FieldNode(At, Name, std::move(Sets));
    // With no default sets, a default set name that the context reports as missing is recorded
    // rather than failing.
    std::string Missing = FContext.MissingDefaultDataSet();
    if (!Missing.empty()) return MissingNode(At, Missing);
    Fail(At, "unknown name " + Name.Text);
  }

  const std::string& FText;
  const TQRExprContext& FContext;
  std::vector<std::string>& FMissing;
  int& FSlots;
  size_t FPos = 0;
  TLexeme FTok;
  int FInAggregate = 0;
  int FNesting = 0;
};

}  // namespace

// Each call parses the whole text with a new parser; Missing and Slots carry over to the caller.
std::unique_ptr<TNode> Parse(const std::string& Text, const TQRExprContext& Context, std::vector<std::string>& Missing,
                             int& Slots) {
  return TParser(Text, Context, Missing, Slots).ParseAll();
}

}  // namespace ExprDetail
