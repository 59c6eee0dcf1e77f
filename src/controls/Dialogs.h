// Dialogs: the file and colour dialogs, on Qt's dialogs. Each kind has a
// hook through which a test answers it instead of a user.
#pragma once

#include "classes/StringLists.h"
#include "controls/Graphics.h"

#include <functional>

OMB_ENUM(TOpenOption, ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate,
         ofAllowMultiSelect, ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt, ofShareAware,
         ofNoReadOnlyReturn, ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, ofOldStyleDialog,
         ofNoDereferenceLinks, ofEnableIncludeNotify, ofEnableSizing)
OMB_SET(TOpenOptions, TOpenOption)

class TCommonDialog : public TComponent {
  OMB_CLASS(TCommonDialog, TComponent)
public:
  using TComponent::TComponent;
  // Shows the dialog; true when the user confirmed it.
  virtual bool Execute() = 0;
};

class TOpenDialog : public TCommonDialog {
  OMB_CLASS(TOpenDialog, TCommonDialog)
public:
  explicit TOpenDialog(TComponent* AOwner);
  ~TOpenDialog() override;

  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& Value) { FFileName = Value; }
  TStrings* Files() const { return FFiles; }
  const std::string& InitialDir() const { return FInitialDir; }
  void SetInitialDir(const std::string& Value) { FInitialDir = Value; }
  // "Text|mask;mask|Text|mask", as on the platform.
  const std::string& Filter() const { return FFilter; }
  void SetFilter(const std::string& Value) { FFilter = Value; }
  // 1-based.
  int FilterIndex() const { return FFilterIndex; }
  void SetFilterIndex(int Value) { FFilterIndex = Value; }
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& Value) { FTitle = Value; }
  // Added to a chosen name without extension (without its dot).
  const std::string& DefaultExt() const { return FDefaultExt; }
  void SetDefaultExt(const std::string& Value) { FDefaultExt = Value; }
  TOpenOptions Options() const { return FOptions; }
  void SetOptions(TOpenOptions Value) { FOptions = Value; }

  bool Execute() override;
  // The filter as Qt's name filters: "Text (mask mask)".
  std::vector<std::string> NameFilters() const;

  // Answers Execute instead of a user: it may set FileName (and the rest)
  // and returns whether the dialog was confirmed.
  using TExecuteHook = std::function<bool(TOpenDialog& Dialog)>;
  static void SetExecuteHook(TExecuteHook Hook);

protected:
  virtual bool IsSave() const { return false; }

private:
  std::string FFileName, FInitialDir, FFilter, FTitle, FDefaultExt;
  int FFilterIndex = 1;
  TOpenOptions FOptions = {ofHideReadOnly};
  TStrings* FFiles;
};

class TSaveDialog : public TOpenDialog {
  OMB_CLASS(TSaveDialog, TOpenDialog)
public:
  using TOpenDialog::TOpenDialog;

protected:
  bool IsSave() const override { return true; }
};

class TColorDialog : public TCommonDialog {
  OMB_CLASS(TColorDialog, TCommonDialog)
public:
  explicit TColorDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  bool Execute() override;

  using TExecuteHook = std::function<bool(TColorDialog& Dialog)>;
  static void SetExecuteHook(TExecuteHook Hook);

private:
  TColor FColor = clBlack;
};
