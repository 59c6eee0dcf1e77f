/*
 * Makes the report itself selectable: its own click handler selects it through the inspector,
 * repaints on success, then runs the user's handler.
 */
#include "components/KorQuickRep.h"

OMB_IMPLEMENT_CLASS(TKorQuickRep) {
  using T = TKorQuickRep;
  C.Prop("OnClick", &T::UserOnClick, &T::SetUserOnClick);
  PublishInspectorHandle(C);
  C.Publish("OnDblClick");
}

TKorQuickRep::TKorQuickRep(TComponent* AOwner) : TQuickRep(AOwner) {
  SetOnClick(TNotifyEvent(this, &TKorQuickRep::InternalOnClick));
}

void TKorQuickRep::InternalOnClick(TObject* Sender) {
  TClickSelection S = SelectByClick(this, FInspectorWnd);
  // A report freed during selection must not be touched, not even to call the user's handler.
  if (S == TClickSelection::Freed) return;
  if (S == TClickSelection::Selected) ReportRefresh();
  FUserOnClick(Sender);
}
