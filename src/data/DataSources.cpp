/*
 * Connects data sets to their followers: a TDataSource registers with its data set, and each
 * TDataLink registers with a source. The data set calls the source's DataEvent. When the source is
 * enabled, it passes the event to the links in its list and then fires its own OnStateChange or
 * OnDataChange handler. A link turns deUpdateState into ActiveChanged or StateChanged, and a
 * change or scroll into RecordChanged. The setters and destructors on both sides unregister before
 * the pointers change or go away.
 */
#include "data/DataSources.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// TDataSource
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TDataSource) {
  C.Prop("AutoEdit", &TDataSource::AutoEdit, &TDataSource::SetAutoEdit).Default(true);
  C.Prop("DataSet", &TDataSource::DataSet, &TDataSource::SetDataSet);
  C.Prop("Enabled", &TDataSource::Enabled, &TDataSource::SetEnabled).Default(true);
  C.Prop("OnDataChange", &TDataSource::OnDataChange, &TDataSource::SetOnDataChange);
  C.Prop("OnStateChange", &TDataSource::OnStateChange, &TDataSource::SetOnStateChange);
}

TDataSource::TDataSource(TComponent* AOwner) : TComponent(AOwner) {}

TDataSource::~TDataSource() {
  // Detaching first lets the links hear deUpdateState while FLinks is still intact, so they go
  // inactive through ActiveChanged before the loop below runs.
  SetDataSet(nullptr);
  // The links outlive their source: they are left without one.
  for (TDataLink* L : FLinks) {
    // Clearing the back pointer keeps the link's destructor from calling RemoveLink on this freed
    // source.
    L->FDataSource = nullptr;
    L->FActive = false;
  }
}

void TDataSource::SetDataSet(TDataSet* Value) {
  if (Value == FDataSet) return;
  if (FDataSet) FDataSet->RemoveDataSource(this);
  SetComponentReference(this, FDataSet, Value);
  if (FDataSet) FDataSet->AddDataSource(this);
  NotifyLinks(deUpdateState);
}

void TDataSource::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  NotifyLinks(deUpdateState);
}

// Enabled with no data set, or disabled with an open one, both give dsInactive, which
// TDataLink::UpdateActive reads as inactive.
TDataSetState TDataSource::State() const { return FEnabled && FDataSet ? FDataSet->State() : dsInactive; }

void TDataSource::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  // The data set has already let go of this source while it was freed.
  if (Operation == opRemove && AComponent == FDataSet) {
    FDataSet = nullptr;
    // With FDataSet now nil, State is dsInactive, so each link goes inactive.
    NotifyLinks(deUpdateState);
  }
}

void TDataSource::DataEvent(TDataEvent Event) {
  // SetEnabled and SetDataSet call NotifyLinks directly, so their own state notices still reach
  // the links when this check would stop them.
  if (!FEnabled) return;
  NotifyLinks(Event);
  // While this source is being destroyed, links still hear the event but the user handlers are
  // skipped.
  if (ComponentState().Contains(csDestroying)) return;
  if (Event == deUpdateState && FOnStateChange) FOnStateChange(this);
  if ((Event == deDataSetChange || Event == deDataSetScroll) && FOnDataChange) FOnDataChange(this, nullptr);
}

// Duplicates are not checked here; SetDataSource returns early for the same source, so one link is
// not added twice.
void TDataSource::AddLink(TDataLink* Link) { FLinks.push_back(Link); }

void TDataSource::RemoveLink(TDataLink* Link) {
  FLinks.erase(std::remove(FLinks.begin(), FLinks.end(), Link), FLinks.end());
}

void TDataSource::NotifyLinks(TDataEvent Event) {
  // A link may leave (or another join) while it hears the notice.
  std::vector<TDataLink*> Links = FLinks;
  // The membership check skips a link that an earlier link's handler removed. A link that joined
  // during the loop is not in the copy and hears nothing this time.
  for (TDataLink* L : Links)
    if (std::find(FLinks.begin(), FLinks.end(), L) != FLinks.end()) L->DataEvent(Event);
}

// ---------------------------------------------------------------------------
// TDataLink
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TDataLink) {}

TDataLink::TDataLink() = default;

TDataLink::~TDataLink() {
  if (FDataSource) FDataSource->RemoveLink(this);
}

void TDataLink::SetDataSource(TDataSource* Value) {
  if (Value == FDataSource) return;
  if (FDataSource) FDataSource->RemoveLink(this);
  FDataSource = Value;
  if (FDataSource) FDataSource->AddLink(this);
  // Moving from one open source to another leaves FActive true, so ActiveChanged does not fire for
  // the switch.
  UpdateActive();
}

void TDataLink::UpdateActive() {
  bool Now = FDataSource && FDataSource->State() != dsInactive;
  if (Now == FActive) return;
  FActive = Now;
  ActiveChanged();
}

void TDataLink::DataEvent(TDataEvent Event) {
  switch (Event) {
    case deUpdateState: {
      bool Was = FActive;
      UpdateActive();
      // A deUpdateState reports through ActiveChanged when activity flipped and through
      // StateChanged otherwise, never both.
      if (Was == FActive) StateChanged();
      break;
    }
    case deDataSetChange:
    case deDataSetScroll:
      // Change and scroll notices are dropped while the link is inactive.
      if (FActive) RecordChanged();
      break;
    default: break;
  }
}
