// Pictures: printables that draw rather than write: shapes, images (fixed
// or from a data field) and rich text.
#pragma once

#include "reports/Printables.h"

OMB_ENUM(TQRShapeType, qrsRectangle, qrsCircle, qrsVertLine, qrsHorLine, qrsTopAndBottom, qrsRightAndLeft)

class TQRShape : public TQRPrintable {
  OMB_CLASS(TQRShape, TQRPrintable)
public:
  explicit TQRShape(TComponent* AOwner);
  ~TQRShape() override;
  TPen* Pen() const { return FPen; }
  void SetPen(TPen* Value) { FPen->Assign(Value); }
  TBrush* Brush() const { return FBrush; }
  void SetBrush(TBrush* Value) { FBrush->Assign(Value); }
  OMB_FIELD_CHANGED(TQRShapeType, Shape, qrsRectangle, Invalidate())
  OMB_FIELD(int, VertAdjust, 0)

public:
  // The shape in R onto any painter, with the pen's pixel rules.
  void DrawShape(QPainter& Painter, const TRect& R) const;

protected:
  void Paint() override;

private:
  TPen* FPen;
  TBrush* FBrush;
};

class TQRImage : public TQRPrintable {
  OMB_CLASS(TQRImage, TQRPrintable)
public:
  explicit TQRImage(TComponent* AOwner);
  ~TQRImage() override;
  TPicture* Picture() const { return FPicture; }
  void SetPicture(TPicture* Value) { FPicture->Assign(Value); }
  OMB_FIELD_CHANGED(bool, Center, false, Invalidate())
  OMB_FIELD_CHANGED(bool, Stretch, false, Invalidate())
  void SetAutoSize(bool Value) override;

protected:
  void Paint() override;

private:
  TPicture* FPicture;
};

// An image from a blob field of a data set's current record.
class TQRDBImage : public TQRPrintable {
  OMB_CLASS(TQRDBImage, TQRPrintable)
public:
  explicit TQRDBImage(TComponent* AOwner);
  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* Value);
  OMB_FIELD_CHANGED(std::string, DataField, "", Invalidate())
  OMB_FIELD_CHANGED(bool, Center, false, Invalidate())
  OMB_FIELD_CHANGED(bool, Stretch, false, Invalidate())

protected:
  void Paint() override;

private:
  TComponentRef<TDataSet> FDataSet{this, "DataSet"};
};

// Formatted text held in Lines.
class TQRCustomRichText : public TQRPrintable {
  OMB_CLASS(TQRCustomRichText, TQRPrintable)
public:
  explicit TQRCustomRichText(TComponent* AOwner);
  ~TQRCustomRichText() override;
  TStrings* Lines() const { return FLines; }
  void SetLines(TStrings* Value) { FLines->Assign(Value); }
  // Another control whose text this one prints instead of Lines.
  TComponent* ParentRichEdit() const { return FParentRichEdit; }
  void SetParentRichEdit(TComponent* Value) { FParentRichEdit.Set(Value); }
  OMB_FIELD(bool, HiresExport, false)
  OMB_FIELD(int, YIncrement, 50)

public:
  // The lines, rich text or plain.
  std::string Text() const;
  // Draws Text (rich text or plain) in R onto any painter at Zoom percent,
  // from SkipY pixels (at zoom 100) down the text: what a page shows of a
  // text that began on the page before.
  void DrawRichText(QPainter& Painter, const TRect& R, int Zoom, const std::string& Text, int SkipY = 0) const;
  // The height Text takes when Width pixels wide, at zoom 100.
  int RichTextHeight(const std::string& Text, int Width) const;

protected:
  void Paint() override;
  std::string DesignText() const override { return Text(); }

private:
  TStringList* FLines;
  TComponentRef<TComponent> FParentRichEdit{this, "ParentRichEdit"};
};

class TQRRichText : public TQRCustomRichText {
  OMB_CLASS(TQRRichText, TQRCustomRichText)
public:
  explicit TQRRichText(TComponent* AOwner) : TQRCustomRichText(AOwner) {}
};

// Rich text from a field of a data set's current record.
class TQRDBRichText : public TQRCustomRichText {
  OMB_CLASS(TQRDBRichText, TQRCustomRichText)
public:
  explicit TQRDBRichText(TComponent* AOwner) : TQRCustomRichText(AOwner) {}
  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* Value);
  OMB_FIELD_CHANGED(std::string, DataField, "", Invalidate())

protected:
  std::string DesignText() const override { return FieldDesignText(FDataSet, FDataField); }

private:
  TComponentRef<TDataSet> FDataSet{this, "DataSet"};
};
