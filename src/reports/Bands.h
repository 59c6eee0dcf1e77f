// Bands: the horizontal strips of a report that print once per page,
// record, group or report, and hold the printables placed on them.
#pragma once

#include "reports/Reports.h"

class QPainter;
class TQRCustomBand;

OMB_EVENT(TQRBandBeforePrintEvent, TQRCustomBand*, bool& /*PrintBand*/)
OMB_EVENT(TQRBandAfterPrintEvent, TQRCustomBand*, bool /*BandPrinted*/)

class TQRCustomBand : public TCustomControl {
  OMB_CLASS(TQRCustomBand, TCustomControl)
public:
  explicit TQRCustomBand(TComponent* AOwner);
  ~TQRCustomBand() override;

  TQRFrame* Frame() const { return FFrame; }
  void SetFrame(TQRFrame* Value) { FFrame->Assign(Value); }
  TQRBandSize* Size() const { return FSize; }
  void SetSize(TQRBandSize* Value) { FSize->Assign(Value); }
  // What the band prints for; fixed by the class except for TQRBand.
  TQRBandType BandType() const { return FBandType; }
  void SetBandType(TQRBandType Value);
  TQRCustomBand* LinkBand() const { return FLinkBand; }
  void SetLinkBand(TQRCustomBand* Value) { FLinkBand.Set(Value); }
  TCustomQuickRep* ParentReport() const { return FindParentReport(this); }

  OMB_FIELD(bool, AlignToBottom, false)
  OMB_FIELD(bool, ForceNewColumn, false)
  OMB_FIELD(bool, ForceNewPage, false)
  OMB_FIELD(bool, TransparentBand, false)
  OMB_FIELD(bool, PreCaluculateBandHeight, false)
  OMB_FIELD(bool, KeepOnOnePage, false)
  OMB_FIELD(TQRBandBeforePrintEvent, BeforePrint, nullptr)
  OMB_FIELD(TQRBandAfterPrintEvent, AfterPrint, nullptr)

public:
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void SetParent(TWinControl* AParent) override;
  // Column-wise bands are as wide as a column of a multi-column page.
  bool ColumnWise() const;

  // Pixels from Size.Values at the report's zoom.
  void ApplySize();
  // The band's height at zoom 100, from the millimetres it keeps.
  int PrintHeight() const;
  // What prints of the band itself, onto any painter in R: its colour
  // (unless TransparentBand) and its frame.
  void DrawBand(QPainter& Painter, const TRect& R) const;

protected:
  void Paint() override;
  // Leaves the background to Paint, which fills it unless TransparentBand.
  void ColorChanged() override;
  void SetWidthProp(int Value);
  void SetHeightProp(int Value);

  TQRBandType FBandType = rbTitle;

private:
  void ReadSizeValues();
  void Arrange();

  TQRFrame* FFrame;
  TQRBandSize* FSize;
  TComponentRef<TQRCustomBand> FLinkBand{this, "LinkBand"};
  unsigned FSizeRead = 0;  // bits: 1 width, 2 height read from the stream
  bool FApplying = false;
};

class TQRBand : public TQRCustomBand {
  OMB_CLASS(TQRBand, TQRCustomBand)
public:
  explicit TQRBand(TComponent* AOwner) : TQRCustomBand(AOwner) {}
};

class TQRChildBand : public TQRCustomBand {
  OMB_CLASS(TQRChildBand, TQRCustomBand)
public:
  explicit TQRChildBand(TComponent* AOwner);
  // The band this one follows.
  TQRCustomBand* ParentBand() const { return FParentBand; }
  void SetParentBand(TQRCustomBand* Value);
  OMB_FIELD(TQRChildPrintOrder, PrintOrder, cboAfterParent)

private:
  TComponentRef<TQRCustomBand> FParentBand{this, "ParentBand"};
};

// A band printed per record of a data set, under a master (the report or
// another sub-detail).
class TQRSubDetail : public TQRCustomBand {
  OMB_CLASS(TQRSubDetail, TQRCustomBand)
public:
  explicit TQRSubDetail(TComponent* AOwner);
  TComponent* Master() const { return FMaster; }
  void SetMaster(TComponent* Value) { FMaster.Set(Value); }
  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* Value) { FDataSet.Set(Value); }
  TQRCustomBand* HeaderBand() const { return FHeaderBand; }
  void SetHeaderBand(TQRCustomBand* Value) { FHeaderBand.Set(Value); }
  TQRCustomBand* FooterBand() const { return FFooterBand; }
  void SetFooterBand(TQRCustomBand* Value) { FFooterBand.Set(Value); }
  OMB_FIELD(bool, PrintBefore, false)
  OMB_FIELD(bool, PrintIfEmpty, true)
  OMB_FIELD(TQROnNeedDataEvent, OnNeedData, nullptr)

private:
  TComponentRef<TComponent> FMaster{this, "Master"};
  TComponentRef<TDataSet> FDataSet{this, "DataSet"};
  TComponentRef<TQRCustomBand> FHeaderBand{this, "HeaderBand"};
  TComponentRef<TQRCustomBand> FFooterBand{this, "FooterBand"};
};

// A group header: prints when the value of Expression changes.
class TQRGroup : public TQRCustomBand {
  OMB_CLASS(TQRGroup, TQRCustomBand)
public:
  explicit TQRGroup(TComponent* AOwner);
  TComponent* Master() const { return FMaster; }
  void SetMaster(TComponent* Value) { FMaster.Set(Value); }
  TQRCustomBand* FooterBand() const { return FFooterBand; }
  void SetFooterBand(TQRCustomBand* Value) { FFooterBand.Set(Value); }
  OMB_FIELD_CHANGED(std::string, Expression, "", Invalidate())
  OMB_FIELD(bool, ReprintOnNewPage, false)

private:
  TComponentRef<TComponent> FMaster{this, "Master"};
  TComponentRef<TQRCustomBand> FFooterBand{this, "FooterBand"};
};

// A band printed PrintCount times.
class TQRLoopBand : public TQRCustomBand {
  OMB_CLASS(TQRLoopBand, TQRCustomBand)
public:
  explicit TQRLoopBand(TComponent* AOwner);
  TComponent* Master() const { return FMaster; }
  void SetMaster(TComponent* Value) { FMaster.Set(Value); }
  OMB_FIELD(int, PrintCount, 0)
  OMB_FIELD(bool, PrintBefore, false)

private:
  TComponentRef<TComponent> FMaster{this, "Master"};
};

// A band printed once per line of its Items.
class TQRStringsBand : public TQRCustomBand {
  OMB_CLASS(TQRStringsBand, TQRCustomBand)
public:
  explicit TQRStringsBand(TComponent* AOwner);
  ~TQRStringsBand() override;
  TComponent* Master() const { return FMaster; }
  void SetMaster(TComponent* Value) { FMaster.Set(Value); }
  TStrings* Items() const { return FItems; }
  void SetItems(TStrings* Value) { FItems->Assign(Value); }
  OMB_FIELD(bool, PrintBefore, false)

private:
  TComponentRef<TComponent> FMaster{this, "Master"};
  TStrings* FItems;
};

// The platform's name of a band type ("Detail", "Page header", ...), as
// bands show it in design.
std::string BandTypeName(TQRBandType Type);
