// StringLists: lists of strings with attached objects. Text splits on
// CR LF, LF or CR and joins with CR LF, as the platform's lists do, so
// files saved from a list end every line with CR LF.
#pragma once

#include "classes/Classes.h"

#include <string>
#include <vector>

class TStream;

OMB_ENUM(TDuplicates, dupIgnore, dupAccept, dupError)

class TStrings : public TPersistent {
  OMB_CLASS(TStrings, TPersistent)
public:
  virtual int Count() const = 0;
  // Raise EStringListError "List index out of bounds (n)" when out of range.
  virtual std::string Strings(int Index) const = 0;
  virtual void SetStrings(int Index, const std::string& S);
  virtual TObject* Objects(int Index) const;
  virtual void SetObjects(int Index, TObject* AObject);

  // Returns the index of the new string.
  virtual int Add(const std::string& S);
  virtual int AddObject(const std::string& S, TObject* AObject);
  void Append(const std::string& S) { Add(S); }
  virtual void AddStrings(const TStrings* Strings);
  virtual void Clear() = 0;
  virtual void Delete(int Index) = 0;
  virtual void Insert(int Index, const std::string& S) = 0;
  virtual void InsertObject(int Index, const std::string& S, TObject* AObject);
  virtual void Exchange(int Index1, int Index2);
  virtual void Move(int CurIndex, int NewIndex);

  // Without regard to case; -1 when absent.
  virtual int IndexOf(const std::string& S) const;
  int IndexOfObject(const TObject* AObject) const;
  // "Name=Value" lines.
  int IndexOfName(const std::string& Name) const;
  std::string Names(int Index) const;
  std::string Values(const std::string& Name) const;
  void SetValues(const std::string& Name, const std::string& Value);

  // Lines each followed by CR LF.
  virtual std::string Text() const;
  // Splits on CR LF, LF or CR; a final line break adds no empty line.
  virtual void SetText(std::string_view Value);
  // Comma-separated, quoting items that hold blanks, commas or quotes.
  std::string CommaText() const;
  void SetCommaText(std::string_view Value);

  bool Equals(const TStrings* Strings) const;
  void Assign(TPersistent* Source) override;
  void DefineProperties(TFiler& Filer) override;

  // Changes between BeginUpdate and EndUpdate are announced once.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream) const;
  // Raises EFOpenError naming the file and the reason.
  void LoadFromFile(const std::string& FileName);
  // Written whole or not at all; raises EFCreateError.
  void SaveToFile(const std::string& FileName) const;

protected:
  TStrings() = default;
  virtual void SetUpdateState(bool Updating);
  virtual int CompareStrings(const std::string& S1, const std::string& S2) const;
  [[noreturn]] void Error(int Index) const;

private:
  int FUpdateCount = 0;
};

using TStringListSortCompare = int (*)(class TStringList* List, int Index1, int Index2);

class TStringList : public TStrings {
  OMB_CLASS(TStringList, TStrings)
public:
  TStringList() = default;

  int Count() const override { return static_cast<int>(FList.size()); }
  std::string Strings(int Index) const override;
  void SetStrings(int Index, const std::string& S) override;
  TObject* Objects(int Index) const override;
  void SetObjects(int Index, TObject* AObject) override;

  int Add(const std::string& S) override;
  int AddObject(const std::string& S, TObject* AObject) override;
  void Clear() override;
  void Delete(int Index) override;
  // Raises EStringListError on a sorted list.
  void Insert(int Index, const std::string& S) override;
  void InsertObject(int Index, const std::string& S, TObject* AObject) override;
  void Exchange(int Index1, int Index2) override;
  int IndexOf(const std::string& S) const override;

  // Binary search of a sorted list: the index of S, or where it would go.
  virtual bool Find(const std::string& S, int& Index) const;
  virtual void Sort();
  void CustomSort(TStringListSortCompare Compare);

  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value);

  TNotifyEvent OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
  TNotifyEvent OnChanging() const { return FOnChanging; }
  void SetOnChanging(TNotifyEvent Value) { FOnChanging = std::move(Value); }

protected:
  virtual void Changed();
  virtual void Changing();
  void SetUpdateState(bool Updating) override;
  int CompareStrings(const std::string& S1, const std::string& S2) const override;

private:
  struct TItem {
    std::string S;
    TObject* Object = nullptr;
  };
  void InsertItem(int Index, const std::string& S, TObject* AObject);

  std::vector<TItem> FList;
  bool FSorted = false;
  bool FCaseSensitive = false;
  TDuplicates FDuplicates = dupIgnore;
  TNotifyEvent FOnChange;
  TNotifyEvent FOnChanging;
};
