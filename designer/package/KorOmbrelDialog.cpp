/*
 * A non-visual component that holds a report through a self-clearing reference and opens the
 * report editor modally. RunEditor creates, shows and frees the editor's global form.
 */
#include "package/KorOmbrelDialog.h"

#include "components/KorQuickRep.h"
#include "editor/ombMainU.h"
#include "package/Ombrel.h"

OMB_IMPLEMENT_CLASS(TKorOmbrelDialog) {}

TKorOmbrelDialog::TKorOmbrelDialog(TComponent* AOwner) : TComponent(AOwner) {}

TKorOmbrelDialog::~TKorOmbrelDialog() {
  if (FReport) FReport->Free();  // its removal notice clears FReport
}

void TKorOmbrelDialog::SetReport(TKorQuickRep* Value) { FReport.Set(Value); }

void TKorOmbrelDialog::RunEditor(const std::string& FileName) {
  // The inspector and the dialogs reach the editor through its one global.
  if (ombfrmMainU) throw EInvalidOperation("El editor de reports ya está abierto");
  OmbrelInitialize();
  Application->CreateForm<TombfrmMainU>(ombfrmMainU);
  try {
    ombfrmMainU->SetInitialFileName(FileName);
    ombfrmMainU->ShowModal();
  } catch (...) {
    FreeAndNil(ombfrmMainU);
    throw;
  }
  // The global is freed and set to nil on both paths, so the next RunEditor passes the open-editor
  // check.
  FreeAndNil(ombfrmMainU);
}

void Register() { RegisterComponents("Ombrel", {TKorOmbrelDialog::StaticClass()}); }
