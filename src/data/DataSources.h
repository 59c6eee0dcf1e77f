// DataSources: what connects a data set to those that follow it. A
// TDataSource names a data set; data links (the controls that show it, a
// detail query over its current record) join the source and hear when the
// data set opens, closes or moves.
//
// Lifetimes: a data set freed clears the DataSet of its sources; a source
// freed leaves its links without a source. Neither leaves a dangling
// pointer behind.
#pragma once

#include "data/DB.h"

#include <vector>

class TDataLink;

OMB_EVENT(TDataChangeEvent, TObject* /*Sender*/, TField* /*Field*/)

class TDataSource : public TComponent {
  OMB_CLASS(TDataSource, TComponent)
public:
  explicit TDataSource(TComponent* AOwner);
  ~TDataSource() override;

  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* Value);
  // A disabled source tells its links nothing, as if it had no data set.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  // Whether controls may put the data set into edit mode; kept for data
  // modules written elsewhere (the data sets here are read-only).
  OMB_FIELD(bool, AutoEdit, true)

public:
  // The data set's state; dsInactive without an enabled, open data set.
  TDataSetState State() const;

  // After the data set opened, closed or moved to another record.
  OMB_FIELD(TDataChangeEvent, OnDataChange, nullptr)
  // After the data set's state changed.
  OMB_FIELD(TNotifyEvent, OnStateChange, nullptr)

public:
  // Called by the data set.
  void DataEvent(TDataEvent Event);

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  friend class TDataLink;
  friend class TDataSet;
  void AddLink(TDataLink* Link);
  void RemoveLink(TDataLink* Link);
  void NotifyLinks(TDataEvent Event);

  TDataSet* FDataSet = nullptr;
  bool FEnabled = true;
  std::vector<TDataLink*> FLinks;
};

// One follower of a data source. Descendants override the notices they
// care about.
class TDataLink : public TPersistent {
  OMB_CLASS(TDataLink, TPersistent)
public:
  TDataLink();
  ~TDataLink() override;

  TDataSource* DataSource() const { return FDataSource; }
  void SetDataSource(TDataSource* Value);
  // The source's data set; nil without a source.
  TDataSet* DataSet() const { return FDataSource ? FDataSource->DataSet() : nullptr; }
  // Whether the source is enabled and its data set open.
  bool Active() const { return FActive; }

protected:
  friend class TDataSource;
  // The link became active or inactive.
  virtual void ActiveChanged() {}
  // The data set opened afresh or moved: another record is current.
  virtual void RecordChanged() {}
  virtual void StateChanged() {}
  void DataEvent(TDataEvent Event);

private:
  void UpdateActive();

  TDataSource* FDataSource = nullptr;
  bool FActive = false;
};
