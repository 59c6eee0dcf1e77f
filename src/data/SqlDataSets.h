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
#include "data/Params.h"

#include <memory>

class QSqlQuery;
class TDataSource;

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
  // The statement; changing it closes the data set and, with ParamCheck,
  // lists its :Name parameters in Params afresh.
  TStrings* SQL() const;
  void SetSQL(TStrings* Value);
  // The statement's parameters, given to the database with their types.
  TParams* Params() const;
  void SetParams(TParams* Value);
  // Raises EDatabaseError "Parameter 'X' not found".
  TParam* ParamByName(std::string_view Name) const { return Params()->ParamByName(Name); }
  int ParamCount() const { return Params()->Count(); }
  // Whether the statement is read for :Name parameters; without it the text
  // goes to the database as it is.
  bool ParamCheck() const;
  void SetParamCheck(bool Value);
  // The master: each parameter named as one of the master data set's fields
  // takes that field's value at the master's current record, and the query
  // runs again whenever the master moves or opens; other parameters keep
  // their own values (null, while the master is closed, for those without
  // one). Raises EDatabaseError when the query would follow itself.
  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);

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
  // The parameters go as ParamData, when there are any.
  void DefineProperties(TFiler& Filer) override;
  // Counted by the database: SELECT COUNT(*) over the statement.
  int InternalRecordCount() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  struct TSqlState;
  class TMasterLink;
  void Connect();
  void Disconnect();
  // The statement as the driver takes it, with "?" for each parameter.
  const std::string& StatementText() const;
  void SQLChanged(TObject* Sender);
  // Fills the parameters the master gives, then checks that each has a value.
  void PrepareParams();
  // Binds the parameters to a prepared query, one value per marker.
  void BindParams(QSqlQuery& Query) const;
  void MasterChanged();

  std::unique_ptr<TSqlState> FSql;
};

// Registers TQuery and the field classes, so that streams can name them.
void RegisterDataSetClasses();
