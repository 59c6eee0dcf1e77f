// KorOmbrelDialog: the one class a host uses directly, a non-visual
// component on the palette page "Ombrel". RunEditor opens the report
// editor modally and returns when the user closes it.
#pragma once

#include "classes/Classes.h"

#include <string>

class TKorQuickRep;

class TKorOmbrelDialog : public TComponent {
  OMB_CLASS(TKorOmbrelDialog, TComponent)
public:
  explicit TKorOmbrelDialog(TComponent* AOwner);
  // Frees the report the component holds.
  ~TKorOmbrelDialog() override;

  // The report the component holds, nil until one is given or loaded. The
  // component frees it when it is freed itself; a host that frees the
  // report first leaves nil here. Setting another one lets go of the old
  // one without freeing it.
  TKorQuickRep* Report() const { return FReport; }
  void SetReport(TKorQuickRep* Value);

  // Shows the editor modally; a non-empty FileName is the report file the
  // editor loads at start and saves back to. The editor does not share the
  // component's report. Raises EInvalidOperation while an editor is open.
  void RunEditor(const std::string& FileName);

private:
  TComponentRef<TKorQuickRep> FReport{this, "Report"};
};

// Puts TKorOmbrelDialog on the palette page "Ombrel" (for development
// environments that list palette classes).
void Register();
