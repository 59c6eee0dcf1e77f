// A small registered class hierarchy with one property of every kind the
// streaming and the inspector deal with.
#pragma once

#include "classes/Classes.h"
#include "classes/StringLists.h"

OMB_ENUM(TTestShape, tsCircle, tsSquare, tsTriangle)
OMB_SET(TTestShapes, TTestShape)
OMB_ENUM_SUBRANGE(TTestRound, TTestShape, tsCircle, tsSquare)
OMB_INTEGER_TYPE(TTestColor, int)

class TTestFont : public TPersistent {
  OMB_CLASS(TTestFont, TPersistent)
public:
  TTestFont() = default;
  int Size() const { return FSize; }
  void SetSize(int Value) { FSize = Value; }
  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  void Assign(TPersistent* Source) override;

private:
  int FSize = 10;
  std::string FName = "Arial";
};

// Counts live instances, so tests see what an owner frees.
class TTestBase : public TComponent {
  OMB_CLASS(TTestBase, TComponent)
public:
  explicit TTestBase(TComponent* AOwner);
  ~TTestBase() override;
  static int Alive;

  int Count() const { return FCount; }
  void SetCount(int Value) { FCount = Value; }
  TTestShape Shape() const { return FShape; }
  void SetShape(TTestShape Value) { FShape = Value; }
  TTestFont* Font() const { return FFont; }
  void SetFont(TTestFont* Value) { FFont->Assign(Value); }
  bool IsFontStored() const { return FFont->Size() != 10; }

  // Every notice received, for tests of notifications.
  std::vector<std::pair<std::string, TOperation>> Notices;
  void Clicked(TObject* Sender);
  int Clicks = 0;

  int FHidden = 0;
  bool FVisible = true;
  double FRatio = 0;
  std::string FCaption;
  char FLetter = 'A';
  TTestShapes FShapes;
  TComponent* FLink = nullptr;
  TNotifyEvent FOnChange;
  long FBig = 0;
  Variant FValue;
  TTestColor FColor = TTestColor(0);
  TTestShape FRound = tsCircle;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  int FCount = 0;
  TTestShape FShape = tsSquare;
  TTestFont* FFont;
};

// Two references of one holder, which may point at the same component.
class TTestLinks : public TComponent {
  OMB_CLASS(TTestLinks, TComponent)
public:
  explicit TTestLinks(TComponent* AOwner) : TComponent(AOwner) {}
  TComponent* First() const { return FFirst; }
  void SetFirst(TComponent* Value) { FFirst.Set(Value); }
  TComponent* Second() const { return FSecond; }
  void SetSecond(TComponent* Value) { FSecond.Set(Value); }

private:
  TComponentRef<TComponent> FFirst{this, "First"};
  TComponentRef<TComponent> FSecond{this, "Second"};
};

class TTestDerived : public TTestBase {
  OMB_CLASS(TTestDerived, TTestBase)
public:
  using TTestBase::TTestBase;
};
