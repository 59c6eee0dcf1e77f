// KorQuickRep: the report being designed. A click on the report, outside
// every band, selects the report itself and tells the inspector; the
// report draws no marks and does not move. It owns every band and
// printable of the design, so repainting the report walks its own list.
#pragma once

#include "components/ombTypes.h"
#include "reports/Reports.h"

class TKorQuickRep : public TQuickRep {
  OMB_CLASS(TKorQuickRep, TQuickRep)
public:
  // Puts InternalOnClick into the inherited click slot; the double-click
  // slot is the editor's, published as it is.
  explicit TKorQuickRep(TComponent* AOwner);

  // The user's click handler: "OnClick" by name.
  TNotifyEvent UserOnClick() const { return FUserOnClick; }
  void SetUserOnClick(TNotifyEvent Value) { FUserOnClick = std::move(Value); }
  // The inspector's window handle; 0 for none.
  int32_t InspectorHandle() const { return FInspectorWnd; }
  void SetInspectorHandle(int32_t Value) { FInspectorWnd = Value; }

  // Selects the report (message to the inspector, focus, repaint), then
  // runs the user's OnClick.
  void InternalOnClick(TObject* Sender);
  // Repaints every control the report owns.
  void ReportRefresh() { InvalidateOwnedControls(this); }

private:
  TNotifyEvent FUserOnClick;
  int32_t FInspectorWnd = 0;
};
