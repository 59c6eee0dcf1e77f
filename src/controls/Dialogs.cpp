/*
 * Implements the file and colour dialogs on Qt's non-native dialogs. Each Execute first asks a
 * process-wide hook for its dialog kind, and builds a Qt dialog only when no hook is set.
 * TOpenDialog turns its Filter into Qt name filters and maps Options onto Qt file modes. On
 * confirmation it writes FileName, Files and FilterIndex back. TSaveDialog reuses all of this and
 * differs only through IsSave. A dialog is put on top whenever a stay-on-top window is shown.
 */
#include "controls/Dialogs.h"

#include "controls/Controls_p.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// Constructed on first call, so setting or reading the hook never depends on static initialisation
// order; open and save dialogs share this one hook.
TOpenDialog::TExecuteHook& FileHook() {
  static TOpenDialog::TExecuteHook H;
  return H;
}

TColorDialog::TExecuteHook& ColorHook() {
  static TColorDialog::TExecuteHook H;
  return H;
}

}  // namespace

OMB_IMPLEMENT_CLASS(TCommonDialog) {}

OMB_IMPLEMENT_CLASS(TOpenDialog) {
  C.Prop("DefaultExt", &TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt);
  C.Prop("FileName", &TOpenDialog::FileName, &TOpenDialog::SetFileName);
  C.Prop("Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter);
  C.Prop("FilterIndex", &TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex).Default(1);
  C.Prop("InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir);
  C.Prop("Options", &TOpenDialog::Options, &TOpenDialog::SetOptions).Default(TOpenOptions{ofHideReadOnly});
  C.Prop("Title", &TOpenDialog::Title, &TOpenDialog::SetTitle);
}
OMB_IMPLEMENT_CLASS(TSaveDialog) {}

TOpenDialog::TOpenDialog(TComponent* AOwner) : TCommonDialog(AOwner), FFiles(new TStringList) {}
TOpenDialog::~TOpenDialog() { FFiles->Free(); }

// Replaces the hook for every open and save dialog; an empty function brings back the real Qt
// dialog, since Execute tests the hook for emptiness.
void TOpenDialog::SetExecuteHook(TExecuteHook Hook) { FileHook() = std::move(Hook); }

// Splits on every '|': "Text|*.txt;*.log|All|*" gives four parts, paired into "Text (*.txt *.log)"
// and "All (*)"; a last text without its mask is dropped by the pair loop.
std::vector<std::string> TOpenDialog::NameFilters() const {
  std::vector<std::string> Parts;
  std::string_view S = FFilter;
  while (!S.empty()) {
    size_t Bar = S.find('|');
    Parts.emplace_back(S.substr(0, Bar));
    S = Bar == std::string_view::npos ? std::string_view() : S.substr(Bar + 1);
  }
  std::vector<std::string> R;
  for (size_t I = 0; I + 1 < Parts.size(); I += 2) {
    std::string Masks = StringReplace(Parts[I + 1], ";", " ", rfReplaceAll);
    R.push_back(Parts[I] + " (" + Masks + ")");
  }
  return R;
}

bool TOpenDialog::Execute() {
  // Files is cleared first, so a cancelled dialog leaves it empty.
  FFiles->Clear();
  if (FileHook()) {
    bool Ok = FileHook()(*this);
    // A hook that confirms but only set FileName still leaves that one name in Files, so callers
    // can read either.
    if (Ok && FFiles->Count() == 0 && !FFileName.empty()) FFiles->Add(FFileName);
    return Ok;
  }
  QFileDialog D(QApplication::activeWindow(), QString::fromStdString(FTitle), QString::fromStdString(FInitialDir));
  D.setObjectName(IsSave() ? "SaveDialog" : "OpenDialog");
  if (StayOnTopWindowShown(nullptr)) D.setWindowFlag(Qt::WindowStaysOnTopHint);
  D.setOption(QFileDialog::DontUseNativeDialog);
  D.setAcceptMode(IsSave() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Save dialogs accept any name; multi-select requires existing files whether or not
  // ofFileMustExist is set.
  if (IsSave())
    D.setFileMode(QFileDialog::AnyFile);
  else if (FOptions.Contains(ofAllowMultiSelect))
    D.setFileMode(QFileDialog::ExistingFiles);
  else
    D.setFileMode(FOptions.Contains(ofFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  // Qt confirms overwrites unless told not to, so the option is inverted.
  D.setOption(QFileDialog::DontConfirmOverwrite, !FOptions.Contains(ofOverwritePrompt));
  if (!FDefaultExt.empty()) D.setDefaultSuffix(QString::fromStdString(FDefaultExt));
  QStringList Filters;
  for (const std::string& F : NameFilters()) Filters << QString::fromStdString(F);
  if (!Filters.isEmpty()) {
    D.setNameFilters(Filters);
    // FilterIndex is 1-based; an index outside the list leaves Qt's own choice of filter.
    if (FFilterIndex >= 1 && FFilterIndex <= Filters.size()) D.selectNameFilter(Filters[FFilterIndex - 1]);
  }
  if (!FFileName.empty()) D.selectFile(QString::fromStdString(FFileName));
  for (;;) {
    // A cancel, or a confirmation with no file, ends Execute with false and leaves FileName
    // unchanged.
    if (D.exec() != QDialog::Accepted || D.selectedFiles().isEmpty()) return false;
    QString First = D.selectedFiles().first();
    // Qt lets a typed name through whose folder does not exist.
    if (FOptions.Contains(ofPathMustExist) && !QFileInfo(First).absoluteDir().exists()) continue;
    FFileName = First.toStdString();
    for (const QString& F : D.selectedFiles()) FFiles->Add(F.toStdString());
    // indexOf gives -1 when the chosen filter is not in the list, so FilterIndex becomes 0;
    // otherwise it is the 1-based position.
    FFilterIndex = static_cast<int>(Filters.indexOf(D.selectedNameFilter())) + 1;
    return true;
  }
}

OMB_IMPLEMENT_CLASS(TColorDialog) { C.Prop("Color", &TColorDialog::Color, &TColorDialog::SetColor).Default(clBlack); }

void TColorDialog::SetExecuteHook(TExecuteHook Hook) { ColorHook() = std::move(Hook); }

bool TColorDialog::Execute() {
  // The hook replaces the dialog entirely; it sets Color itself if it wants one.
  if (ColorHook()) return ColorHook()(*this);
  QColorDialog D(ColorToQColor(FColor), QApplication::activeWindow());
  D.setObjectName("ColorDialog");
  if (StayOnTopWindowShown(nullptr)) D.setWindowFlag(Qt::WindowStaysOnTopHint);
  D.setOption(QColorDialog::DontUseNativeDialog);
  if (D.exec() != QDialog::Accepted) return false;
  FColor = QColorToColor(D.selectedColor());
  return true;
}
