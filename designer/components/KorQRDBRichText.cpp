/*
 * Publishes the rich-text control's events, data binding and inspector handle. It also clears its
 * data-set pointer when that set is removed, so DesignText and printing never read a freed set.
 */
#include "components/KorQRDBRichText.h"

OMB_IMPLEMENT_CLASS(TKorQRDBRichText) {
  using T = TKorQRDBRichText;
  PublishDesignEvents(C);
  C.Prop("DataSet", &T::DataSet, &T::SetDataSet);
  C.Prop("DataField", &T::DataField, &T::SetDataField);
  PublishInspectorHandle(C);
}

TKorQRDBRichText::TKorQRDBRichText(TComponent* AOwner) : TKorDesignControl(AOwner) {
  // Keeps the position the base gave and only sets the size to 100 by 100.
  SetBounds(Left(), Top(), 100, 100);
}

void TKorQRDBRichText::SetDataSet(TDataSet* Value) {
  // Asks for the data set's end, so that a freed one is never printed from.
  SetComponentReference(this, FDataSet, Value);
  Invalidate();
}

void TKorQRDBRichText::SetDataField(const std::string& Value) {
  // Setting the same name skips the repaint.
  if (FDataField == Value) return;
  FDataField = Value;
  Invalidate();
}

void TKorQRDBRichText::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  // Runs after the base's own handling. It drops only the watched data set, leaving other removals
  // alone.
  if (Operation == opRemove && AComponent == FDataSet) FDataSet = nullptr;
}

OMB_IMPLEMENT_CLASS(TKorQRRichText) {}
