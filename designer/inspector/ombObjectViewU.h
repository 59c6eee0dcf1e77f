// ombObjectViewU: the inspector, a small always-on-top window beside the
// editor. Its drop-down lists the report and every component the report
// owns ("Name : Class"); its grid shows the chosen component's properties.
// It follows the selection: a clicked designable component sends it
// WM_COMPONENT_SELECTED.
//
// So far the inspector lists, draws and follows the selection; its grid
// shows the titles only (the property rows, their editing and creating
// components from the palette are still to come).
#pragma once

#include "components/ombTypes.h"
#include "controls/ExtCtrls.h"
#include "controls/Forms.h"
#include "controls/Grids.h"
#include "controls/StdCtrls.h"

class TombfrmObjectViewU : public TForm {
  OMB_CLASS(TombfrmObjectViewU, TForm)
public:
  explicit TombfrmObjectViewU(TComponent* AOwner);
  ~TombfrmObjectViewU() override;

  TComboBox* cbComponents;
  TPanel* Panel1;
  TStringGrid* grdComponents;

  // Shows Component (the report or one of its components): the inspector
  // opens when closed. Nil closes the inspector and clears the editor's
  // selection.
  void ComponentClick(TComponent* Component);

  // Event handlers of the window's controls.
  void FormCreate(TObject* Sender);
  void cbComponentsDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);
  void cbComponentsChange(TObject* Sender);
  void grdComponentsDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
  void grdComponentsSelectCell(TObject* Sender, int ACol, int ARow, bool& CanSelect);

  // A designable component was clicked: WParam is the component. Anything
  // that is not the editor's report or a component it owns is ignored.
  void WM_ComponentSelected(TMessage& Message);

  // The item text of the drop-down for a name: "Name : Class", or empty
  // when no component of the report bears it.
  static std::string ItemText(const std::string& Name);

private:
  // The report's own entry or its component of that name, or nil.
  static TComponent* ComponentNamed(const std::string& Name);
};

// The inspector while it exists; the editor makes one with every report.
extern TombfrmObjectViewU* ombfrmObjectViewU;
