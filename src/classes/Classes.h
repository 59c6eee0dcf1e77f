// Classes: persistent objects, components with owners, names and
// notifications, the class registry, and the filer interface through which
// objects store data of their own.
#pragma once

#include "classes/System.h"
#include "classes/TypInfo.h"

#include <functional>
#include <string>
#include <vector>

class TComponent;
class TComponentRefBase;
class TPersistent;
class TFiler;
class TReader;
class TWriter;
class TStream;

OMB_ENUM(TOperation, opInsert, opRemove)
OMB_ENUM(TComponentStateElement, csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor, csUpdating,
         csFixups, csFreeNotification, csInline, csDesignInstance)
OMB_SET(TComponentState, TComponentStateElement)
OMB_ENUM(TComponentStyleElement, csInheritable, csCheckPropAvail, csSubComponent, csTransient)
OMB_SET(TComponentStyle, TComponentStyleElement)

// ---------------------------------------------------------------------------
// TFiler: what an object sees of the reader or writer in DefineProperties
// ---------------------------------------------------------------------------

using TReaderProc = std::function<void(TReader& Reader)>;
using TWriterProc = std::function<void(TWriter& Writer)>;
using TStreamProc = std::function<void(TStream& Stream)>;

class TFiler : public TObject {
  OMB_CLASS(TFiler, TObject)
public:
  // The object being compared against when only differences are written
  // (nil when everything is written).
  TPersistent* Ancestor() const { return FAncestor; }
  void SetAncestor(TPersistent* Value) { FAncestor = Value; }
  TComponent* Root() const { return FRoot; }

  // A property the object reads and writes itself; written only when HasData.
  virtual void DefineProperty(const std::string& Name, TReaderProc ReadData, TWriterProc WriteData, bool HasData) = 0;
  // The same with raw bytes, written as binary data.
  virtual void DefineBinaryProperty(const std::string& Name, TStreamProc ReadData, TStreamProc WriteData,
                                    bool HasData) = 0;

protected:
  TFiler() = default;
  TComponent* FRoot = nullptr;
  TPersistent* FAncestor = nullptr;
};

// ---------------------------------------------------------------------------
// TPersistent
// ---------------------------------------------------------------------------

class TPersistent : public TObject {
  OMB_CLASS(TPersistent, TObject)
public:
  // Copies Source into this object. Raises EConvertError "Cannot assign a
  // X to a Y" when neither side knows how.
  virtual void Assign(TPersistent* Source);
  // The dotted path of the object for messages: owner's path, then class name.
  virtual std::string GetNamePath() const;
  // Streaming asks each object for the data it stores beyond its published
  // properties.
  virtual void DefineProperties(TFiler& Filer);

protected:
  virtual void AssignTo(TPersistent* Dest);
  virtual TPersistent* GetOwner() const { return nullptr; }
  [[noreturn]] void AssignError(TPersistent* Source);
};

// ---------------------------------------------------------------------------
// TComponent
// ---------------------------------------------------------------------------

using TGetChildProc = std::function<void(TComponent* Child)>;

class TComponent : public TPersistent {
  OMB_CLASS(TComponent, TPersistent)
public:
  // What a factory passes to the constructor when streaming creates the class.
  using TCreateArg = TComponent;

  // The new component is inserted into AOwner's list (AOwner may be nil).
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  void BeforeDestruction() override;

  TComponent* Owner() const { return FOwner; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  // Raises EListError for an index out of range.
  TComponent* Components(int Index) const;
  // Position in the owner's list, -1 without owner; setting it moves the component.
  int ComponentIndex() const;
  void SetComponentIndex(int Value);

  const std::string& Name() const { return FName; }
  // A valid identifier, unique among the owner's components ignoring case,
  // or empty. Raises EComponentError and keeps the old name otherwise.
  void SetName(const std::string& NewName);
  int32_t Tag() const { return FTag; }
  void SetTag(int32_t Value) { FTag = Value; }
  TComponentState ComponentState() const { return FComponentState; }
  TComponentStyle ComponentStyle() const { return FComponentStyle; }
  // The icon position of a non-visual component on a design surface:
  // Left in the low and Top in the high 16 bits.
  int32_t DesignInfo() const { return FDesignInfo; }
  void SetDesignInfo(int32_t Value) { FDesignInfo = Value; }

  // The owned component of that name, ignoring case; nil when there is none.
  TComponent* FindComponent(std::string_view AName) const;
  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  // Frees every owned component, last first.
  void DestroyComponents();
  // Marks this component and its owned components as being destroyed.
  void Destroying();

  // Asks AComponent to tell this one (through Notification) when it is
  // freed, even when they have different owners. Works both ways.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  // Sets or clears csDesigning here and on every owned component.
  void SetDesigning(bool Value, bool SetChildren = true);

  std::string GetNamePath() const override;

  // Streaming hooks.
  virtual void GetChildren(const TGetChildProc& Proc, TComponent* Root);
  virtual TComponent* GetChildOwner() { return nullptr; }
  // The parent given to components nested in this one in a stream.
  virtual TComponent* GetChildParent() { return this; }
  virtual void SetChildOrder(TComponent* Child, int Order);
  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent* Value);
  virtual void ReadState(TReader& Reader);
  virtual void WriteState(TWriter& Writer);
  void DefineProperties(TFiler& Filer) override;
  // Called after the component and its whole stream have been read.
  virtual void Loaded();

  void SetComponentState(TComponentStateElement Element, bool On);

protected:
  // Tells this component that AComponent was inserted into or removed from
  // its owner (the owner passes every notice on to all it owns), or that a
  // component it asked about is being freed.
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  virtual void ValidateRename(TComponent* AComponent, const std::string& CurName, const std::string& NewName);
  virtual void ValidateContainer(TComponent* AComponent);
  virtual void ValidateInsert(TComponent* AComponent);
  virtual void ChangeName(const std::string& NewName) { FName = NewName; }

  TComponentStyle FComponentStyle;

private:
  friend class TComponentRefBase;
  void Insert(TComponent* AComponent);
  void Remove(TComponent* AComponent);
  void RemoveNotification(TComponent* AComponent);
  void Teardown();

  TComponent* FOwner = nullptr;
  std::string FName;
  int32_t FTag = 0;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;
  std::vector<TComponentRefBase*> FReferences;  // this component's, cleared by Notification
  TComponentState FComponentState;
  int32_t FDesignInfo = 0;
};

// Runs Body between Object.BeginUpdate() and Object.EndUpdate(), ending the
// update also when Body raises. (Not a guard object: EndUpdate announces
// the change, and a handler of it may raise too.)
template <class T, class F>
void WithinUpdate(T& Object, F&& Body) {
  Object.BeginUpdate();
  try {
    Body();
  } catch (...) {
    Object.EndUpdate();
    throw;
  }
  Object.EndUpdate();
}

// ---------------------------------------------------------------------------
// References from one component to another
// ---------------------------------------------------------------------------

// What every TComponentRef shares; see there.
class TComponentRefBase {
public:
  TComponentRefBase(const TComponentRefBase&) = delete;
  TComponentRefBase& operator=(const TComponentRefBase&) = delete;

  TComponent* Holder() const { return FHolder; }
  const char* PropName() const { return FPropName; }
  // The target as a component, for comparisons also while it is being
  // freed (when it is no longer of its own class).
  TComponent* Target() const { return FTarget; }

protected:
  TComponentRefBase(TComponent* Holder, const char* PropName);
  ~TComponentRefBase();
  // Typed is Value as the holder's type of it, kept as it was when the
  // target was whole.
  void Assign(TComponent* Value, void* Typed);

  TComponent* FTarget = nullptr;
  void* FTyped = nullptr;

private:
  friend class TComponent;
  TComponent* FHolder;
  const char* FPropName;
};

// A component's published property that points at another component (a
// report's data set, a band's footer band), as a member of the holder:
//
//   TComponentRef<TDataSet> FDataSet{this, "DataSet"};
//   TDataSet* DataSet() const { return FDataSet; }
//   void SetDataSet(TDataSet* Value) { FDataSet.Set(Value); }
//
// It asks its target to tell the holder when it is freed, and clears
// itself then (and when the target leaves the holder's owner), so it never
// dangles. Setting it, to a component or to nothing, drops the name a
// stream left pending for the property (a data module that did not exist
// when the report was read): the property holds what was set.
template <class T>
class TComponentRef : public TComponentRefBase {
public:
  TComponentRef(TComponent* Holder, const char* PropName) : TComponentRefBase(Holder, PropName) {}

  T* Get() const { return static_cast<T*>(FTyped); }
  operator T*() const { return Get(); }
  T* operator->() const { return Get(); }
  void Set(T* Value) { Assign(Value, Value); }
};

// ---------------------------------------------------------------------------
// Collections: owned lists of items of one class, streamed as <item ... end>
// ---------------------------------------------------------------------------

class TCollection;

class TCollectionItem : public TPersistent {
  OMB_CLASS(TCollectionItem, TPersistent)
public:
  using TCreateArg = TCollection;
  // Joins Collection (may be nil).
  explicit TCollectionItem(TCollection* Collection);
  ~TCollectionItem() override;

  TCollection* Collection() const { return FCollection; }
  void SetCollection(TCollection* Value);
  int ID() const { return FID; }
  int Index() const;
  void SetIndex(int Value);
  virtual std::string DisplayName() const { return ClassName(); }
  std::string GetNamePath() const override;

protected:
  TPersistent* GetOwner() const override;
  // Tells the collection the item changed (AllItems: more than this item).
  void Changed(bool AllItems);

private:
  friend class TCollection;
  TCollection* FCollection = nullptr;
  int FID = 0;
};

class TCollection : public TPersistent {
  OMB_CLASS(TCollection, TPersistent)
public:
  using TCreateArg = TPersistent;  // the owner, as TOwnedCollection takes it
  // Items are made of ItemClass, which must descend from TCollectionItem.
  explicit TCollection(TClass ItemClass, TPersistent* Owner = nullptr);
  explicit TCollection(TPersistent* Owner) : TCollection(TCollectionItem::StaticClass(), Owner) {}
  ~TCollection() override;

  TClass ItemClass() const { return FItemClass; }
  int Count() const { return static_cast<int>(FItems.size()); }
  // Raises EListError for an index out of range.
  TCollectionItem* Items(int Index) const;
  TCollectionItem* Add();
  TCollectionItem* Insert(int Index);
  void Delete(int Index);
  void Clear();
  TCollectionItem* FindItemID(int ID) const;
  void BeginUpdate();
  void EndUpdate();
  void Assign(TPersistent* Source) override;
  std::string GetNamePath() const override;
  TPersistent* Owner() const { return FOwner; }

protected:
  TPersistent* GetOwner() const override { return FOwner; }
  // Called after a change (Item nil: more than one item).
  virtual void Update(TCollectionItem* Item);
  void Changed();

private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* Item);
  void RemoveItem(TCollectionItem* Item);

  TClass FItemClass;
  TPersistent* FOwner;
  std::vector<TCollectionItem*> FItems;
  int FUpdateCount = 0;
  int FNextID = 0;
};

// ---------------------------------------------------------------------------
// The class registry: classes that streaming may create by name
// ---------------------------------------------------------------------------

// Registers the class and its ancestors up to TPersistent. Raises
// EFilerError when another class of the same name is registered.
void RegisterClass(TClass AClass);
void RegisterClasses(std::initializer_list<TClass> Classes);
// A second name for a registered class (for renamed classes).
void RegisterClassAlias(TClass AClass, const std::string& Alias);
void UnRegisterClass(TClass AClass);
// Ignoring case; nil when absent.
TClass GetClass(std::string_view ClassName);
// Raises EClassNotFound "Class X not found" when absent.
TClass FindClass(std::string_view ClassName);

// Components offered on a design palette page.
void RegisterComponents(const std::string& Page, std::initializer_list<TClass> Classes);
std::vector<TClass> GetPaletteClasses(const std::string& Page);

// Components found by name from any root: the live data modules and forms.
// The GUI layer registers a finder over its screen.
using TFindGlobalComponent = TComponent* (*)(std::string_view Name);
void RegisterFindGlobalComponentProc(TFindGlobalComponent Proc);
void UnregisterFindGlobalComponentProc(TFindGlobalComponent Proc);
TComponent* FindGlobalComponent(std::string_view Name);
// References to components that a stream named but that did not exist when
// it was read (a data module created later). They are kept by name, written
// back unchanged, and resolved by GlobalFixupReferences; a component's
// pending references go with it when it is freed.
void AddPendingReference(TComponent* Component, const std::string& PropPath, const std::string& Name);
// The name still pending for the property, or empty.
std::string PendingReference(const TComponent* Component, std::string_view PropPath);
void RemovePendingReference(const TComponent* Component, std::string_view PropPath);
// The component a reference names ("Name", "Module.Name", "Owner"), found
// from Component's root, then among the global components; nil if none.
TComponent* ResolveReference(TComponent* Component, std::string_view Name);
// How a stream of LookupRoot names Component: "Name" for a component
// LookupRoot owns, "Owner" for LookupRoot itself, "Module.Name" for a
// component of another named owner, "Name.Owner" for another root; empty
// for a component without a name.
std::string ReferenceName(const TComponent* Component, const TComponent* LookupRoot);
// Sets the property to the component Name stands for ("Name", "Module.Name",
// "Owner"), searched from Component's root, then globally. False when none.
bool ResolvePendingReference(TComponent* Component, const std::string& PropPath, const std::string& Name);
// Resolves pending references whose component now exists. Call when a
// global component (data module, form) has been created and named.
void GlobalFixupReferences();

// Named integer constants for an integer type (colours, cursors, character
// sets), used by streaming and by the inspector.
using TIdentToInt = bool (*)(std::string_view Ident, int32_t& Int);
using TIntToIdent = bool (*)(int32_t Int, std::string& Ident);
void RegisterIntegerConsts(PTypeInfo IntegerType, TIdentToInt IdentToInt, TIntToIdent IntToIdent);
TIdentToInt FindIdentToInt(PTypeInfo IntegerType);
TIntToIdent FindIntToIdent(PTypeInfo IntegerType);

// A table of identifier/value pairs for IdentToInt and IntToIdent.
struct TIdentMapEntry {
  int32_t Value;
  const char* Name;
};
bool IdentToInt(std::string_view Ident, int32_t& Int, const TIdentMapEntry* Map, size_t Count);
bool IntToIdent(int32_t Int, std::string& Ident, const TIdentMapEntry* Map, size_t Count);

// The identifier a stream and the inspector give an ordinal value: an
// enumeration's name, or the name an integer type's constants give it
// (clRed); false when it has none.
bool OrdinalToIdent(PTypeInfo TypeInfo, int64_t Value, std::string& Ident);
// The value of such an identifier, ignoring case; false when it names none.
bool IdentToOrdinal(PTypeInfo TypeInfo, std::string_view Ident, int64_t& Value);

// ---------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------

// Nothing of the libraries runs before a program starts them: it calls the
// start of its top layer once (InitReportsLayer for a report host), which
// starts the layers below it first. Each layer's start registers its
// classes and identifiers and makes its global objects; calling it again
// does nothing. This one reads the user's number format.
void InitClassesLayer();
// Forgets what one test leaves for the next (the test main calls it, with
// the other layers' resets, after every test): references pending by name.
void ResetClassesLayer();
