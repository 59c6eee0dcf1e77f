/*
 * Implements the inspector window. Its drop-down stores bare component names and draws each one as
 * "Name : Class", looking the name up in the editor's current report at draw time. Choices in the
 * drop-down and WM_COMPONENT_SELECTED messages both go through ComponentClick, and a nil component
 * closes the window and clears the editor's selection. The editor and the inspector reach each
 * other only through the globals ombfrmMainU and ombfrmObjectViewU.
 */
#include "inspector/ombObjectViewU.h"

#include "common/ombCommonU.h"
#include "components/KorQuickRep.h"
#include "editor/ombMainU.h"

TombfrmObjectViewU* ombfrmObjectViewU = nullptr;

// This routes WM_COMPONENT_SELECTED to WM_ComponentSelected.
OMB_IMPLEMENT_CLASS(TombfrmObjectViewU) { C.Message(WM_COMPONENT_SELECTED, &TombfrmObjectViewU::WM_ComponentSelected); }

// The window as laid out at design time.
TombfrmObjectViewU::TombfrmObjectViewU(TComponent* AOwner) : TForm(AOwner) {
  SetName("ombfrmObjectViewU");
  SetBorderIcons({biSystemMenu});
  SetFormStyle(fsStayOnTop);
  SetKeyPreview(true);
  SetScaled(false);
  Font()->SetName("MS Sans Serif");
  Font()->SetHeight(-11);
  SetCaption("Inspector");
  SetBounds(581, 67, 191, 248);

  cbComponents = new TComboBox(this);
  cbComponents->SetName("cbComponents");
  cbComponents->SetParent(this);
  cbComponents->SetStyle(csOwnerDrawFixed);
  cbComponents->SetItemHeight(13);
  cbComponents->SetBounds(0, 1, 180, 19);
  cbComponents->SetAnchors({akLeft, akTop, akRight});
  cbComponents->SetOnChange(TNotifyEvent(this, &TombfrmObjectViewU::cbComponentsChange));
  cbComponents->SetOnDrawItem(TDrawItemEvent(this, &TombfrmObjectViewU::cbComponentsDrawItem));

  Panel1 = new TPanel(this);
  Panel1->SetName("Panel1");
  Panel1->SetParent(this);
  Panel1->SetBounds(1, 25, 180, 193);
  Panel1->SetAnchors({akLeft, akTop, akRight, akBottom});
  Panel1->SetBevelInner(bvRaised);
  Panel1->SetBevelOuter(bvLowered);
  Panel1->SetCaption("");

  grdComponents = new TStringGrid(this);
  grdComponents->SetName("grdComponents");
  grdComponents->SetParent(Panel1);
  grdComponents->SetAlign(alClient);
  grdComponents->SetColCount(2);
  grdComponents->SetRowCount(2);
  grdComponents->SetFixedCols(0);
  grdComponents->SetFixedRows(1);
  grdComponents->SetDefaultRowHeight(19);
  grdComponents->SetColWidths(0, 83);
  grdComponents->SetColWidths(1, 70);
  grdComponents->SetOptions(
      {goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goColSizing, goAlwaysShowEditor});
  grdComponents->SetOnDrawCell(TDrawCellEvent(this, &TombfrmObjectViewU::grdComponentsDrawCell));
  grdComponents->SetOnSelectCell(TSelectCellEvent(this, &TombfrmObjectViewU::grdComponentsSelectCell));

  SetOnCreate(TNotifyEvent(this, &TombfrmObjectViewU::FormCreate));
}

TombfrmObjectViewU::~TombfrmObjectViewU() {
  // As in the editor, the global is cleared only when it still refers to this window.
  if (ombfrmObjectViewU == this) ombfrmObjectViewU = nullptr;
}

void TombfrmObjectViewU::FormCreate(TObject*) {
  // This is the same colour value the editor gives its own window.
  SetColor(TColor(0x00E3D3CA));
  grdComponents->SetFixedColor(TColor(0x00E3D3CA));
  grdComponents->SetCells(0, 0, OmbText(TOmbText::PROPERTY_GRID_TITLE));
  grdComponents->SetCells(1, 0, OmbText(TOmbText::PROPERTY_VALUE_GRID_TITLE));
  // The list starts empty; the editor adds the report's name after creating the inspector.
  cbComponents->Items()->Clear();
}

TComponent* TombfrmObjectViewU::ComponentNamed(const std::string& Name) {
  // Without an editor or a report, every name resolves to nil.
  TKorQuickRep* Report = ombfrmMainU ? ombfrmMainU->Report() : nullptr;
  if (!Report) return nullptr;
  if (Name == Report->Name()) return Report;
  return Name.empty() ? nullptr : Report->FindComponent(Name);
}

std::string TombfrmObjectViewU::ItemText(const std::string& Name) {
  TComponent* C = ComponentNamed(Name);
  // A name that no longer resolves, such as a freed component, draws as an empty item.
  if (!C || C->Name().empty()) return "";
  return C->Name() + " : " + C->ClassName();
}

void TombfrmObjectViewU::cbComponentsDrawItem(TWinControl*, int Index, TRect Rect, TOwnerDrawState) {
  std::string Text;
  // An out-of-range index draws empty text, which still paints the item's rectangle.
  if (Index >= 0 && Index < cbComponents->Items()->Count()) Text = ItemText(cbComponents->Items()->Strings(Index));
  cbComponents->Canvas()->TextRect(Rect, Rect.Left, Rect.Top, Text);
}

void TombfrmObjectViewU::cbComponentsChange(TObject*) {
  int I = cbComponents->ItemIndex();
  // -1 means no item is chosen, and it is ignored.
  if (I < 0) return;
  ComponentClick(ComponentNamed(cbComponents->Items()->Strings(I)));
}

void TombfrmObjectViewU::grdComponentsDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  // The title row is left to the grid's default drawing.
  if (ARow < 1) return;
  TCanvas* C = grdComponents->Canvas();
  // The name column uses the window colour; a selected value cell is yellow, and others are white.
  C->Brush()->SetColor(ACol == 0 ? Color() : State.Contains(gdSelected) ? clYellow : clWhite);
  C->Font()->SetColor(clBlack);
  C->FillRect(Rect);
  C->TextRect(Rect, Rect.Left + 1, Rect.Top + 1, grdComponents->Cells(ACol, ARow));
}

void TombfrmObjectViewU::grdComponentsSelectCell(TObject*, int ACol, int, bool& CanSelect) {
  // Only the value column can take the cell cursor.
  if (ACol == 0) CanSelect = false;
}

void TombfrmObjectViewU::ComponentClick(TComponent* Component) {
  if (!Component) {
    if (ombfrmMainU) ombfrmMainU->SetSelectedControl(nullptr);
    Close();
    return;
  }
  // An already shown inspector is left as it is.
  if (!Showing()) Show();
}

void TombfrmObjectViewU::WM_ComponentSelected(TMessage& Message) {
  if (!ombfrmMainU) return;
  int Index = 0;
  // A palette button down asks for a new component instead; the editor
  // creates it once it knows how.
  if (ombfrmMainU->ButtonBarPressed(Index)) return;
  // The component is resolved from the message against the editor's report; anything it does not
  // resolve returns nil and is ignored.
  TComponent* C = SelectedComponent(Message, ombfrmMainU->Report());
  if (!C) return;
  // For a component that is not a control, the cast gives nil, which clears the editor's
  // selection.
  ombfrmMainU->SetSelectedControl(dynamic_cast<TControl*>(C));
  // A name missing from the list gives -1, leaving no entry chosen.
  cbComponents->SetItemIndex(cbComponents->Items()->IndexOf(C->Name()));
  ComponentClick(C);
  if (!Visible()) Show();
}
