// Printables: the controls placed on bands that print text: labels, data
// fields, expressions, system data and memos. TQRPrintable is the base of
// every printable control, the shapes and images of Pictures.h included.
#pragma once

#include "reports/Reports.h"

class QPainter;
class TQRCustomBand;

OMB_EVENT(TQRLabelOnPrintEvent, TObject*, std::string& /*Value*/)
OMB_ENUM(TQRSysDataType, qrsTime, qrsDate, qrsDateTime, qrsPageNumber, qrsReportTitle, qrsDetailCount, qrsDetailNo)

class TQRPrintable : public TCustomControl {
  OMB_CLASS(TQRPrintable, TCustomControl)
public:
  explicit TQRPrintable(TComponent* AOwner);
  ~TQRPrintable() override;

  TQRFrame* Frame() const { return FFrame; }
  void SetFrame(TQRFrame* Value) { FFrame->Assign(Value); }
  TQRPrintableSize* Size() const { return FSize; }
  void SetSize(TQRPrintableSize* Value) { FSize->Assign(Value); }
  TCustomQuickRep* ParentReport() const { return FindParentReport(this); }
  // The band the control is placed on, nil when it sits on the report.
  TQRCustomBand* ParentBand() const;

  OMB_FIELD(int, XLColumn, 0)
  OMB_FIELD(TQRXLNumFormat, XLNumFormat, nfGeneral)
  OMB_FIELD(bool, ActiveInPreview, false)
  OMB_FIELD_CHANGED(TAlignment, Alignment, taLeftJustify, Invalidate())
  OMB_FIELD(bool, AlignToBand, false)
  OMB_FIELD(bool, AutoStretch, false)
  OMB_FIELD_CHANGED(bool, Transparent, false, Invalidate())
  OMB_FIELD_CHANGED(bool, WordWrap, true, Invalidate())
  OMB_FIELD(TQRExportAs, ExportAs, exptText)
  OMB_FIELD(TQRWrapStyle, WrapStyle, TQRWrapStyle::BreakOnSpaces)
  OMB_FIELD_CHANGED(TQRVerticalAlignment, VerticalAlignment, tlTop, Invalidate())
  OMB_FIELD(bool, FullJustify, false)
  OMB_FIELD(int, MaxBreakChars, 0)
  OMB_FIELD(std::string, Mask, "")
  OMB_FIELD(TBiDiMode, BiDiMode, bdLeftToRight)
  OMB_FIELD(bool, ParentBiDiMode, true)
  OMB_FIELD(TQRLabelOnPrintEvent, OnPrint, nullptr)

public:
  bool AutoSize() const { return FAutoSize; }
  virtual void SetAutoSize(bool Value);
  bool IsBiDiModeStored() const { return !FParentBiDiMode; }
  // The font size in points, always stored beside the font.
  int FontSize() const { return Font()->Size(); }
  void SetFontSize(int Value);

  // Prints the control while its report runs: OfsX and OfsY are where the
  // band it sits on lies on the page, in pixels at 96 per inch. The report
  // engine calls it for each control of a band it prints; controls made
  // while printing (to print in another's place) may call it too.
  virtual void Print(int OfsX, int OfsY);

  // The look of the control drawn onto any painter, in R (the painter's
  // pixels) at Zoom percent: Paint draws the design look with these, and
  // the report engine prints with them.
  void DrawBackground(QPainter& Painter, const TRect& R) const;
  void DrawFrame(QPainter& Painter, const TRect& R) const;
  // Text broken into the lines a box Width by Height shows. A box one line
  // high keeps its line whole rather than wrap the rest out of sight,
  // unless CanGrow says the box will grow to hold every line.
  std::vector<std::string> TextLines(const std::string& Text, int Width, int Height, int Zoom, bool CanGrow) const;
  // Writes Lines in R in the control's font, colour and alignment.
  void DrawTextLines(QPainter& Painter, const TRect& R, int Zoom, const std::vector<std::string>& Lines) const;
  // Where the control lies on its band, in pixels at zoom 100, from the
  // millimetres it keeps.
  TRect PrintBounds() const;

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void SetParent(TWinControl* AParent) override;
  // Pixels from Size.Values at the report's zoom.
  void ApplySize();

protected:
  void Paint() override;
  // The text the control shows in design (a caption, a field name, ...).
  virtual std::string DesignText() const { return {}; }
  // Draws Text on the control's background in its font, colour and
  // alignment, wrapped as WordWrap says, then the frame; an empty text shows
  // the control's name in grey.
  void PaintText(const std::string& Text);
  // Fills the client area with Color unless the control is transparent.
  void PaintBackground();
  void PaintFrame();
  // Leaves the background to Paint, so that a transparent control shows
  // what lies behind it.
  void ColorChanged() override;
  void SetLeftProp(int Value);
  void SetTopProp(int Value);
  void SetWidthProp(int Value);
  void SetHeightProp(int Value);

  bool FAutoSize = true;

private:
  void ReadSizeValues();
  void ApplySizeKeeping(unsigned Keep);
  void MarkRead(unsigned Bit);

  TQRFrame* FFrame;
  TQRPrintableSize* FSize;
  unsigned FSizeRead = 0;  // bits of Height, Left, Top, Width read from the stream
  bool FApplying = false;
};

// A printable with a caption: the base of labels and system data.
class TQRCustomLabel : public TQRPrintable {
  OMB_CLASS(TQRCustomLabel, TQRPrintable)
public:
  explicit TQRCustomLabel(TComponent* AOwner);

protected:
  std::string DesignText() const override { return Caption(); }
  void TextChanged() override;
};

class TQRLabel : public TQRCustomLabel {
  OMB_CLASS(TQRLabel, TQRCustomLabel)
public:
  explicit TQRLabel(TComponent* AOwner) : TQRCustomLabel(AOwner) {}
};

// Shows a field of a data set's current record.
class TQRDBText : public TQRCustomLabel {
  OMB_CLASS(TQRDBText, TQRCustomLabel)
public:
  explicit TQRDBText(TComponent* AOwner) : TQRCustomLabel(AOwner) {}
  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* Value);
  OMB_FIELD_CHANGED(std::string, DataField, "", Invalidate())

protected:
  std::string DesignText() const override;

private:
  TComponentRef<TDataSet> FDataSet{this, "DataSet"};
};

// Shows the value of an expression.
class TQRExpr : public TQRCustomLabel {
  OMB_CLASS(TQRExpr, TQRCustomLabel)
public:
  explicit TQRExpr(TComponent* AOwner) : TQRCustomLabel(AOwner) {}
  const std::string& Expression() const { return FExpression; }
  void SetExpression(const std::string& Value);
  TComponent* Master() const { return FMaster; }
  void SetMaster(TComponent* Value) { FMaster.Set(Value); }
  OMB_FIELD(bool, ResetAfterPrint, false)

protected:
  std::string DesignText() const override { return FExpression; }

private:
  std::string FExpression;
  TComponentRef<TComponent> FMaster{this, "Master"};
};

// Shows a value of the report itself: page number, date, title, ...
class TQRSysData : public TQRCustomLabel {
  OMB_CLASS(TQRSysData, TQRCustomLabel)
public:
  explicit TQRSysData(TComponent* AOwner) : TQRCustomLabel(AOwner) {}
  OMB_FIELD_CHANGED(TQRSysDataType, Data, qrsTime, Invalidate())
  OMB_FIELD_CHANGED(std::string, Text, "", Invalidate())

protected:
  std::string DesignText() const override;
};

// Several lines of text.
class TQRCustomMemo : public TQRPrintable {
  OMB_CLASS(TQRCustomMemo, TQRPrintable)
public:
  explicit TQRCustomMemo(TComponent* AOwner);
  ~TQRCustomMemo() override;
  TStrings* Lines() const { return FLines; }
  void SetLines(TStrings* Value) { FLines->Assign(Value); }

protected:
  std::string DesignText() const override;

private:
  TStringList* FLines;
};

class TQRMemo : public TQRCustomMemo {
  OMB_CLASS(TQRMemo, TQRCustomMemo)
public:
  explicit TQRMemo(TComponent* AOwner) : TQRCustomMemo(AOwner) {}
};

// A memo whose lines hold {expressions}.
class TQRExprMemo : public TQRCustomMemo {
  OMB_CLASS(TQRExprMemo, TQRCustomMemo)
public:
  explicit TQRExprMemo(TComponent* AOwner) : TQRCustomMemo(AOwner) {}
  OMB_FIELD(bool, RemoveBlankLines, false)
};

// The text a system-data control shows for its kind in design.
std::string SysDataDesignText(TQRSysDataType Data);
// What a data-bound control shows in design: "DataSet.Field", the field
// alone when the data set is missing or unnamed, or nothing.
std::string FieldDesignText(const TDataSet* DataSet, const std::string& DataField);
