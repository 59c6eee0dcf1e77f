// A registered class hierarchy for streaming tests: a root and nested items
// with one property of every kind a report stores.
#pragma once

#include "TestClasses.h"
#include "classes/Filers.h"

// Floats stored through a defined property, as sizes are.
class TStreamSize : public TPersistent {
  OMB_CLASS(TStreamSize, TPersistent)
public:
  TStreamSize() = default;
  std::vector<double> Values;
  void DefineProperties(TFiler& Filer) override;
  void Assign(TPersistent* Source) override;
};

// Raw bytes stored through a defined binary property, as pictures are.
class TStreamBlob : public TPersistent {
  OMB_CLASS(TStreamBlob, TPersistent)
public:
  TStreamBlob() = default;
  std::string Bytes;
  void DefineProperties(TFiler& Filer) override;
  void Assign(TPersistent* Source) override;
};

class TStreamEntry : public TCollectionItem {
  OMB_CLASS(TStreamEntry, TCollectionItem)
public:
  using TCollectionItem::TCollectionItem;
  std::string FName;
  int FValue = 0;
};

class TStreamItem : public TComponent {
  OMB_CLASS(TStreamItem, TComponent)
public:
  explicit TStreamItem(TComponent* AOwner);
  ~TStreamItem() override;

  TTestFont* Font() const { return FFont; }
  void SetFont(TTestFont* V) { FFont->Assign(V); }
  TStrings* Lines() const { return FLines; }
  void SetLines(TStrings* V) { FLines->Assign(V); }
  TStreamSize* Size() const { return FSize; }
  void SetSize(TStreamSize* V) { FSize->Assign(V); }
  TStreamBlob* Picture() const { return FPicture; }
  void SetPicture(TStreamBlob* V) { FPicture->Assign(V); }
  TCollection* Entries() const { return FEntries; }
  void SetEntries(TCollection* V) { FEntries->Assign(V); }
  TComponent* Link() const { return FLink; }
  void SetLink(TComponent* V) { FLink.Set(V); }

  // Nesting in the stream: items sit in the root or in another item.
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override { return FParent; }
  void SetParentComponent(TComponent* Value) override { FParent = Value; }
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void Loaded() override;

  int FCount = 0;
  TTestShape FShape = tsSquare;
  TTestShapes FShapes;
  bool FVisible = true;
  double FRatio = 0;
  std::string FCaption;
  char FLetter = 'A';
  long FBig = 0;
  bool LoadedCalled = false;
  bool LoadingSeenInLoaded = false;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  TComponentRef<TComponent> FLink{this, "Link"};
  TComponent* FParent = nullptr;
  TTestFont* FFont;
  TStringList* FLines;
  TStreamSize* FSize;
  TStreamBlob* FPicture;
  TCollection* FEntries;
};

class TStreamRoot : public TComponent {
  OMB_CLASS(TStreamRoot, TComponent)
public:
  explicit TStreamRoot(TComponent* AOwner) : TComponent(AOwner) {}
  // Owned items without a parent (or with the root as parent), in creation order.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  std::string FTitle;
  TComponent* Master() const { return FMaster; }
  void SetMaster(TComponent* V) { FMaster.Set(V); }

private:
  TComponentRef<TComponent> FMaster{this, "Master"};
};

// Registers the classes above (once).
void RegisterStreamClasses();
