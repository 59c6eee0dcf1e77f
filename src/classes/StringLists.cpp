/*
 * Stores ordered strings, each with an optional object pointer, in an abstract base and in a list
 * backed by a vector. The base builds replace, move, name=value lookup, line and comma text,
 * assignment, streaming and file I/O from a few virtual primitives that the list overrides: Count,
 * Strings, Objects, Insert, Delete, Clear and SetObjects. A list may be kept sorted; Find's binary
 * search then picks insert positions and answers IndexOf, while SetStrings and Insert throw. Each
 * change the list makes is wrapped in Changing and Changed, which stay silent while BeginUpdate's
 * count is above zero.
 */
#include "classes/StringLists.h"

#include "classes/Consts.h"
#include "classes/Filers.h"
#include "classes/Streams.h"

#include <algorithm>

OMB_IMPLEMENT_CLASS(TStrings) {}
OMB_IMPLEMENT_CLASS(TStringList) {}

// ---------------------------------------------------------------------------
// TStrings
// ---------------------------------------------------------------------------

void TStrings::Error(int Index) const { throw EStringListError(Format(SListIndexError, {Index})); }

// The base has no direct setter, so it deletes and reinserts; the object is read first because
// Delete removes it along with the string.
void TStrings::SetStrings(int Index, const std::string& S) {
  TObject* O = Objects(Index);
  Delete(Index);
  InsertObject(Index, S, O);
}

// The base keeps no objects: reads give nullptr and writes are dropped, so a descendant that
// stores objects must override both.
TObject* TStrings::Objects(int) const { return nullptr; }
void TStrings::SetObjects(int, TObject*) {}

int TStrings::Add(const std::string& S) {
  int I = Count();
  Insert(I, S);
  return I;
}

int TStrings::AddObject(const std::string& S, TObject* AObject) {
  int I = Add(S);
  SetObjects(I, AObject);
  return I;
}

void TStrings::AddStrings(const TStrings* Strings) {
  WithinUpdate(*this, [&] {
    for (int I = 0; I < Strings->Count(); ++I) AddObject(Strings->Strings(I), Strings->Objects(I));
  });
}

void TStrings::InsertObject(int Index, const std::string& S, TObject* AObject) {
  Insert(Index, S);
  SetObjects(Index, AObject);
}

void TStrings::Exchange(int Index1, int Index2) {
  std::string S = Strings(Index1);
  TObject* O = Objects(Index1);
  SetStrings(Index1, Strings(Index2));
  SetObjects(Index1, Objects(Index2));
  SetStrings(Index2, S);
  SetObjects(Index2, O);
}

// NewIndex counts after the removal: moving 0 to 2 in A,B,C deletes A to give B,C, then inserts it
// at 2 to give B,C,A.
void TStrings::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  std::string S = Strings(CurIndex);
  TObject* O = Objects(CurIndex);
  Delete(CurIndex);
  InsertObject(NewIndex, S, O);
}

int TStrings::CompareStrings(const std::string& S1, const std::string& S2) const { return AnsiCompareText(S1, S2); }

int TStrings::IndexOf(const std::string& S) const {
  for (int I = 0; I < Count(); ++I)
    if (CompareStrings(Strings(I), S) == 0) return I;
  return -1;
}

int TStrings::IndexOfObject(const TObject* AObject) const {
  for (int I = 0; I < Count(); ++I)
    if (Objects(I) == AObject) return I;
  return -1;
}

int TStrings::IndexOfName(const std::string& Name) const {
  for (int I = 0; I < Count(); ++I) {
    std::string S = Strings(I);
    size_t P = S.find('=');
    if (P != std::string::npos && CompareStrings(S.substr(0, P), Name) == 0) return I;
  }
  return -1;
}

std::string TStrings::Names(int Index) const {
  std::string S = Strings(Index);
  size_t P = S.find('=');
  return P == std::string::npos ? std::string() : S.substr(0, P);
}

// IndexOfName matches only lines holding '=', so the find below cannot miss. The value runs from
// the first '=' to the end, so "a=b=c" gives "b=c" for name "a".
std::string TStrings::Values(const std::string& Name) const {
  int I = IndexOfName(Name);
  if (I < 0) return {};
  std::string S = Strings(I);
  return S.substr(S.find('=') + 1);
}

// An empty Value deletes the line if present and otherwise does nothing. A new name is appended.
// An existing line is rewritten with the caller's spelling of the name, which may differ in case
// from the stored one.
void TStrings::SetValues(const std::string& Name, const std::string& Value) {
  int I = IndexOfName(Name);
  if (Value.empty()) {
    if (I >= 0) Delete(I);
  } else if (I < 0) {
    Add(Name + "=" + Value);
  } else {
    SetStrings(I, Name + "=" + Value);
  }
}

std::string TStrings::Text() const {
  std::string R;
  for (int I = 0; I < Count(); ++I) {
    R += Strings(I);
    R += "\r\n";
  }
  return R;
}

// Clears the list, then reads each line up to a CR or LF. After a line, one CR and then one LF are
// consumed, so CR LF is one break but LF CR is two. "a\r\nb\n\nc" yields a, b, empty, c. The loop
// stops at the last byte, so a trailing break adds no line.
void TStrings::SetText(std::string_view Value) {
  WithinUpdate(*this, [&] {
    Clear();
    size_t I = 0;
    while (I < Value.size()) {
      size_t Start = I;
      while (I < Value.size() && Value[I] != '\r' && Value[I] != '\n') ++I;
      Add(std::string(Value.substr(Start, I - Start)));
      if (I < Value.size() && Value[I] == '\r') ++I;
      if (I < Value.size() && Value[I] == '\n') ++I;
    }
  });
}

// Items are quoted when empty or when they hold a blank, comma, double quote or control byte, and
// inner quotes are doubled: a b and x"y become "a b","x""y".
std::string TStrings::CommaText() const {
  std::string R;
  for (int I = 0; I < Count(); ++I) {
    if (I) R += ',';
    std::string S = Strings(I);
    bool Quote = S.empty() || S.find_first_of(" ,\"") != std::string::npos ||
                 std::any_of(S.begin(), S.end(), [](char C) { return static_cast<unsigned char>(C) < 32; });
    if (Quote) {
      R += '"';
      for (char C : S) {
        if (C == '"') R += '"';
        R += C;
      }
      R += '"';
    } else {
      R += S;
    }
  }
  return R;
}

// A quoted item runs to its closing quote, with each doubled quote kept as one; an unclosed quote
// runs to the end. An unquoted item stops at a comma or at any byte up to space, so "a b" gives
// two items and "a,,b" gives a, empty, b.
void TStrings::SetCommaText(std::string_view Value) {
  WithinUpdate(*this, [&] {
    Clear();
    size_t I = 0;
    auto SkipBlanks = [&] {
      while (I < Value.size() && static_cast<unsigned char>(Value[I]) <= ' ') ++I;
    };
    SkipBlanks();
    while (I < Value.size()) {
      std::string Item;
      if (Value[I] == '"') {
        ++I;
        while (I < Value.size()) {
          if (Value[I] == '"') {
            if (I + 1 < Value.size() && Value[I + 1] == '"') {
              Item += '"';
              I += 2;
              continue;
            }
            ++I;
            break;
          }
          Item += Value[I++];
        }
      } else {
        while (I < Value.size() && Value[I] != ',' && static_cast<unsigned char>(Value[I]) > ' ') Item += Value[I++];
      }
      Add(Item);
      SkipBlanks();
      if (I < Value.size() && Value[I] == ',') {
        ++I;
        SkipBlanks();
        // A comma followed only by blanks ends the text, so it stands for a final empty item: "a,"
        // gives a and an empty string.
        if (I == Value.size()) Add("");
      }
    }
  });
}

bool TStrings::Equals(const TStrings* Strings) const {
  if (Count() != Strings->Count()) return false;
  for (int I = 0; I < Count(); ++I)
    if (this->Strings(I) != Strings->Strings(I)) return false;
  return true;
}

// Assigning from itself would clear the source before copying it, so that case returns early.
// Sources that are not string lists go to the inherited Assign.
void TStrings::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TStrings*>(Source)) {
    if (S == this) return;
    WithinUpdate(*this, [&] {
      Clear();
      AddStrings(S);
    });
    return;
  }
  inherited::Assign(Source);
}

// Registers a single "Strings" property that holds only the strings, not the objects. Reading it
// clears the list first. The last argument passes whether the list has any items.
void TStrings::DefineProperties(TFiler& Filer) {
  inherited::DefineProperties(Filer);
  Filer.DefineProperty(
      "Strings",
      [this](TReader& R) {
        R.ReadListBegin();
        WithinUpdate(*this, [&] {
          Clear();
          while (!R.EndOfList()) Add(R.ReadString());
        });
        R.ReadListEnd();
      },
      [this](TWriter& W) {
        W.WriteListBegin();
        for (int I = 0; I < Count(); ++I) W.WriteString(Strings(I));
        W.WriteListEnd();
      },
      Count() > 0);
}

void TStrings::BeginUpdate() {
  // Only the outermost call reaches SetUpdateState, and the count is already 1 when it runs.
  if (FUpdateCount++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
  // An unmatched EndUpdate is ignored, so the count never goes negative. Only the call that brings
  // it to zero reaches SetUpdateState.
  if (FUpdateCount > 0 && --FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::SetUpdateState(bool) {}

// Reads from the current position to the end, clamping a negative remainder to zero bytes. SetText
// then splits the bytes at line breaks.
void TStrings::LoadFromStream(TStream& Stream) {
  int64_t N = Stream.Size() - Stream.Position();
  std::string Bytes(std::max<int64_t>(N, 0), '\0');
  Stream.ReadBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
  SetText(Bytes);
}

void TStrings::SaveToStream(TStream& Stream) const { Stream.WriteString(Text()); }

void TStrings::LoadFromFile(const std::string& FileName) { SetText(ReadFileBytes(FileName)); }

void TStrings::SaveToFile(const std::string& FileName) const { WriteFileBytes(FileName, Text()); }

// ---------------------------------------------------------------------------
// TStringList
// ---------------------------------------------------------------------------

std::string TStringList::Strings(int Index) const {
  if (Index < 0 || Index >= Count()) Error(Index);
  return FList[Index].S;
}

void TStringList::SetStrings(int Index, const std::string& S) {
  // A new string could break the sort order, so a sorted list refuses before the index is even
  // checked.
  if (FSorted) throw EStringListError(SSortedListError);
  if (Index < 0 || Index >= Count()) Error(Index);
  Changing();
  FList[Index].S = S;
  Changed();
}

TObject* TStringList::Objects(int Index) const {
  if (Index < 0 || Index >= Count()) Error(Index);
  return FList[Index].Object;
}

void TStringList::SetObjects(int Index, TObject* AObject) {
  if (Index < 0 || Index >= Count()) Error(Index);
  Changing();
  FList[Index].Object = AObject;
  Changed();
}

int TStringList::Add(const std::string& S) { return AddObject(S, nullptr); }

// An unsorted list appends. A sorted list takes Find's position. On a match, dupIgnore returns the
// existing index without inserting, dupError throws, and dupAccept inserts at the found index.
int TStringList::AddObject(const std::string& S, TObject* AObject) {
  int Index;
  if (!FSorted) {
    Index = Count();
  } else if (Find(S, Index)) {
    if (FDuplicates == dupIgnore) return Index;
    if (FDuplicates == dupError) throw EStringListError(SDuplicateString);
  }
  InsertItem(Index, S, AObject);
  return Index;
}

void TStringList::InsertItem(int Index, const std::string& S, TObject* AObject) {
  Changing();
  FList.insert(FList.begin() + Index, TItem{S, AObject});
  Changed();
}

void TStringList::Clear() {
  if (FList.empty()) return;
  Changing();
  FList.clear();
  Changed();
}

void TStringList::Delete(int Index) {
  if (Index < 0 || Index >= Count()) Error(Index);
  Changing();
  FList.erase(FList.begin() + Index);
  Changed();
}

void TStringList::Insert(int Index, const std::string& S) { InsertObject(Index, S, nullptr); }

void TStringList::InsertObject(int Index, const std::string& S, TObject* AObject) {
  if (FSorted) throw EStringListError(SSortedListError);
  if (Index < 0 || Index > Count()) Error(Index);
  InsertItem(Index, S, AObject);
}

void TStringList::Exchange(int Index1, int Index2) {
  if (Index1 < 0 || Index1 >= Count()) Error(Index1);
  if (Index2 < 0 || Index2 >= Count()) Error(Index2);
  Changing();
  std::swap(FList[Index1], FList[Index2]);
  Changed();
}

int TStringList::CompareStrings(const std::string& S1, const std::string& S2) const {
  return FCaseSensitive ? CompareStr(S1, S2) : AnsiCompareText(S1, S2);
}

// Needs the list ordered by CompareStrings and does not check Sorted. On a match the upper bound
// moves left; unless dupAccept is set, L is pinned to the match and the loop ends. With dupAccept,
// searching b in a,b,b,c tests index 1, then 0, and ends at 1, the first equal item. Without a
// match, L is the insertion point: b in a,c gives 1.
bool TStringList::Find(const std::string& S, int& Index) const {
  int L = 0, H = Count() - 1;
  bool Found = false;
  while (L <= H) {
    int I = (L + H) / 2;
    int C = CompareStrings(FList[I].S, S);
    if (C < 0) {
      L = I + 1;
    } else {
      H = I - 1;
      if (C == 0) {
        Found = true;
        if (FDuplicates != dupAccept) L = I;
      }
    }
  }
  Index = L;
  return Found;
}

int TStringList::IndexOf(const std::string& S) const {
  if (!FSorted) return inherited::IndexOf(S);
  int Index;
  return Find(S, Index) ? Index : -1;
}

void TStringList::Sort() {
  // A sorted list is already in order. stable_sort keeps equal items in their current order.
  if (FSorted || Count() < 2) return;
  Changing();
  std::stable_sort(FList.begin(), FList.end(),
                   [this](const TItem& A, const TItem& B) { return CompareStrings(A.S, B.S) < 0; });
  Changed();
}

void TStringList::CustomSort(TStringListSortCompare Compare) {
  if (FSorted || Count() < 2) return;
  Changing();
  // Sort an index permutation: the comparison sees the list as it stands.
  std::vector<int> Order(FList.size());
  for (size_t I = 0; I < Order.size(); ++I) Order[I] = static_cast<int>(I);
  std::stable_sort(Order.begin(), Order.end(), [&](int A, int B) { return Compare(this, A, B) < 0; });
  std::vector<TItem> Sorted;
  Sorted.reserve(FList.size());
  for (int I : Order) Sorted.push_back(FList[I]);
  FList = std::move(Sorted);
  Changed();
}

void TStringList::SetSorted(bool Value) {
  if (FSorted == Value) return;
  // Sort returns early once FSorted is set, so it runs while the flag is still false. Clearing the
  // flag leaves the current order as it is.
  if (Value) {
    Sort();
  }
  FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
  if (FCaseSensitive == Value) return;
  FCaseSensitive = Value;
  // Order depends on the comparison, so a sorted list is sorted again, with the flag lowered so
  // Sort does not return early. a, b, B in case-insensitive order becomes B, a, b in byte order.
  if (FSorted) {
    FSorted = false;
    Sort();
    FSorted = true;
  }
}

void TStringList::Changed() {
  if (UpdateCount() == 0) FOnChange(this);
}

void TStringList::Changing() {
  if (UpdateCount() == 0) FOnChanging(this);
}

void TStringList::SetUpdateState(bool Updating) {
  // EndUpdate calls this after the count has dropped to zero, so Changed passes its check and
  // raises one OnChange for the whole batch.
  if (Updating)
    Changing();
  else
    Changed();
}
