// KorQRDBRichText: the designable rich text from a data field. Built on
// the generic printable with a data set and field of its own; it starts
// 100 by 100 pixels and always shows a dashed black outline. In design it
// shows the field it prints ("DataSet.Field").
//
// TKorQRRichText is the plain rich-text control that stands in for it
// when it prints; it is never placed on a report and not registered.
#pragma once

#include "components/ombTypes.h"
#include "reports/Pictures.h"

class TKorQRDBRichText : public TKorDesignControl<TQRPrintable, dtOutlined> {
  OMB_CLASS(TKorQRDBRichText, TQRPrintable)
public:
  explicit TKorQRDBRichText(TComponent* AOwner);

  // The data set whose current record supplies the text; cleared when the
  // data set is freed, wherever it lives.
  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* Value);
  // The field of DataSet that holds the rich text.
  const std::string& DataField() const { return FDataField; }
  void SetDataField(const std::string& Value);

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  std::string DesignText() const override { return FieldDesignText(FDataSet, FDataField); }

private:
  TDataSet* FDataSet = nullptr;
  std::string FDataField;
};

class TKorQRRichText : public TQRRichText {
  OMB_CLASS(TKorQRRichText, TQRRichText)
public:
  explicit TKorQRRichText(TComponent* AOwner) : TQRRichText(AOwner) {}
};
