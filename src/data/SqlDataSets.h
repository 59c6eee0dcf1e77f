// SqlDataSets: data sets over Qt SQL. SQLite by default (a file or
// ":memory:"), any other installed Qt SQL driver by name.
//
// Connections: data sets with the same DriverName and DatabaseName share one
// Qt SQL connection, counted by reference. A data set takes its share when it
// first needs the database (Open, ExecSQL, GetFieldNames) and keeps it after
// Close, so that a ":memory:" database survives between statements; it gives
// it back when it is freed or its DatabaseName or DriverName changes. The
// last one to give it back closes the connection.
#pragma once

#include "data/DB.h"

#include <memory>

// The field type a declared column type stands for ("VARCHAR(40)", "DATE",
// "MONEY", "IMAGE"), with SQLite's rules of type affinity for names it does
// not know; Size gets a string's declared length (0 when none). ftUnknown
// when the name tells nothing (an expression's column).
TFieldType FieldTypeOfSqlType(std::string_view DeclaredType, int& Size);

class TQuery : public TDataSet {
  OMB_CLASS(TQuery, TDataSet)
public:
  explicit TQuery(TComponent* AOwner);
  ~TQuery() override;

  // For SQLite a file name, ":memory:" or a "file:" URI. For any driver also
  // a connection string of Key=Value pairs separated by ';', with the keys
  // Database, Host, Port, User, Password and Options (the driver's connect
  // options, such as QSQLITE_OPEN_READONLY). A SQLite file must exist: a
  // data set never creates one. Changing it closes the data set.
  const std::string& DatabaseName() const;
  void SetDatabaseName(const std::string& Value);
  // A Qt SQL driver name; "QSQLITE" by default. Changing it closes the data set.
  const std::string& DriverName() const;
  void SetDriverName(const std::string& Value);
  bool IsDriverNameStored() const;
  // The statement; changing it closes the data set.
  TStrings* SQL() const;
  void SetSQL(TStrings* Value);

  // Runs a statement that returns no records; raises EDatabaseError with the
  // driver's message.
  void ExecSQL();
  // Rows changed by the last ExecSQL; -1 when unknown.
  int RowsAffected() const;
  // Whether the data set holds its share of a connection.
  bool Connected() const;

protected:
  void InternalOpen() override;
  void InternalClose() override;
  bool FetchRecord(std::vector<QVariant>& Values) override;
  void InternalInitFieldDefs() override;

private:
  struct TSqlState;
  void Connect();
  void Disconnect();
  std::string StatementText() const;
  void SQLChanged(TObject* Sender);

  std::unique_ptr<TSqlState> FSql;
};

// Registers TQuery and the field classes, so that streams can name them.
void RegisterDataSetClasses();

// Starts the data layer and the class library core below it (see
// InitClassesLayer): registers the data set and field classes.
void InitDataLayer();
