/*
 * Runs SQL statements through Qt SQL and presents their results as TQuery data sets. Connections
 * live in one process-wide map keyed by driver and database name, are opened by the first data set
 * that acquires them, and are closed when their reference count falls to zero. Column types come
 * from SQLite's declared types when the statement handle is SQLite's, otherwise from Qt's value
 * types. To open, a TQuery turns its SQL into a driver statement with markers (StatementText),
 * fills and checks parameters from any master (PrepareParams), takes its connection share, then
 * prepares once and re-executes that same QSqlQuery on later opens while FetchRecord pulls rows
 * forward. A master link reopens the query whenever the master moves or opens, and FollowingMaster
 * keeps that from recursing.
 */
#include "data/SqlDataSets.h"

#include "classes/Readers.h"
#include "classes/Writers.h"
#include "data/DBConsts.h"
#include "data/DataSources.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

#include <algorithm>
#include <map>

namespace {

// Converts through UTF-8, as QString::fromStdString does.
QString Q(const std::string& S) { return QString::fromStdString(S); }

// The database's own words first, then Qt's summary of what it was doing.
std::string ErrorText(const QSqlError& E) {
  QString Db = E.databaseText().trimmed();
  QString Driver = E.driverText().trimmed();
  if (Db.isEmpty()) return Driver.toStdString();
  if (Driver.isEmpty() || Driver == Db) return Db.toStdString();
  // E.g. database text "no such table: t" and driver text "Unable to execute statement" give "no
  // such table: t (Unable to execute statement)".
  return (Db + QStringLiteral(" (") + Driver + QStringLiteral(")")).toStdString();
}

// ---------------------------------------------------------------------------
// Connections shared by driver and database name
// ---------------------------------------------------------------------------

struct TConnectParams {
  // An empty string means the setting was not given, and OpenConnection then leaves the driver's
  // default in place.
  QString Database, Host, User, Password, Options;
  // -1 means no port was given; OpenConnection sets a port only when this is 0 or more.
  int Port = -1;
};

// Only used to decide whether a database name is a connection string at all.
const char* const ConnectKeys[] = {"Database", "Host", "Port", "User", "Password", "Options"};

// Only the text before the first '=' is checked, case-insensitively. "data=1.db" has the key
// "data", which is not listed, so it is taken as a plain file name.
bool IsConnectString(const std::string& S) {
  size_t Eq = S.find('=');
  if (Eq == std::string::npos) return false;
  std::string Key = Trim(S.substr(0, Eq));
  for (const char* K : ConnectKeys)
    if (SameText(Key, K)) return true;
  return false;
}

// E.g. "Database=x.db; Port=5432" gives Database "x.db" and Port 5432. A name that is not a
// connection string becomes Database unchanged.
TConnectParams ParseDatabaseName(const std::string& S) {
  TConnectParams P;
  if (!IsConnectString(S)) {
    P.Database = Q(S);
    return P;
  }
  size_t Start = 0;
  // Using "<=" lets the last pair, which has no ';' after it, still be read. Start then passes
  // S.size() and the loop ends.
  while (Start <= S.size()) {
    size_t End = S.find(';', Start);
    if (End == std::string::npos) End = S.size();
    std::string Pair = S.substr(Start, End - Start);
    Start = End + 1;
    // Empty pairs, such as those left by a trailing or doubled ';', are skipped.
    if (Trim(Pair).empty()) continue;
    size_t Eq = Pair.find('=');
    std::string Key = Trim(Pair.substr(0, Eq));
    // A key without '=' gets a null value. For a text key this leaves the setting unset.
    QString Value = Eq == std::string::npos ? QString() : Q(Trim(Pair.substr(Eq + 1)));
    if (SameText(Key, "Database"))
      P.Database = Value;
    else if (SameText(Key, "Host"))
      P.Host = Value;
    else if (SameText(Key, "User"))
      P.User = Value;
    else if (SameText(Key, "Password"))
      P.Password = Value;
    else if (SameText(Key, "Options"))
      P.Options = Value;
    else if (SameText(Key, "Port"))
      P.Port = StrToInt(Value.toStdString());
    else
      throw EDatabaseError("Unknown connection setting '" + Key + "' in '" + S + "'");
  }
  return P;
}

// Name is the Qt connection name; Refs counts the data sets holding a share.
struct TConnection {
  QString Name;
  int Refs = 0;
};

// A function-local static is built on first use, so it exists before any data set can reach it.
std::map<std::string, TConnection>& Connections() {
  static std::map<std::string, TConnection> Map;
  return Map;
}

// The newline keeps the two parts from running together. "QSQLITE" and "a.db" give
// "QSQLITE\na.db".
std::string ConnectionKey(const std::string& Driver, const std::string& DatabaseName) {
  return Driver + '\n' + DatabaseName;
}

// Checks the name, then the driver, then (for SQLite) the file, before registering anything with
// Qt. Every failure raises EDatabaseError.
QSqlDatabase OpenConnection(const std::string& Driver, const std::string& DatabaseName) {
  if (Trim(DatabaseName).empty()) throw EDatabaseError(SNoDatabaseName);
  if (!QSqlDatabase::isDriverAvailable(Q(Driver)))
    throw EDatabaseError(
        Format(SDriverNotAvailable, {Driver, QSqlDatabase::drivers().join(QStringLiteral(", ")).toStdString()}));
  TConnectParams P = ParseDatabaseName(DatabaseName);
  if (Driver == "QSQLITE") {
    if (P.Database.startsWith(QStringLiteral("file:"))) {
      // E.g. Options "QSQLITE_OPEN_READONLY" becomes "QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI".
      P.Options += (P.Options.isEmpty() ? "" : ";") + QStringLiteral("QSQLITE_OPEN_URI");
    } else if (P.Database != QStringLiteral(":memory:") && !QFileInfo::exists(P.Database)) {
      // SQLite would create an empty database there and the data set would
      // then fail on a missing table, far from the real cause.
      throw EDatabaseError(Format(SDatabaseFileNotFound, {P.Database.toStdString()}));
    }
  }
  // The counter only grows, so no two connections in the process share a Qt connection name.
  static int LastId = 0;
  QString Name = QStringLiteral("ombrel.data.%1").arg(++LastId);
  QSqlDatabase Db = QSqlDatabase::addDatabase(Q(Driver), Name);
  Db.setDatabaseName(P.Database);
  if (!P.Host.isEmpty()) Db.setHostName(P.Host);
  if (P.Port >= 0) Db.setPort(P.Port);
  if (!P.User.isEmpty()) Db.setUserName(P.User);
  if (!P.Password.isEmpty()) Db.setPassword(P.Password);
  if (!P.Options.isEmpty()) Db.setConnectOptions(P.Options);
  if (!Db.open()) {
    std::string Error = ErrorText(Db.lastError());
    // The handle is dropped before removeDatabase, because Qt treats a connection as still in use
    // while a QSqlDatabase copy of it exists.
    Db = QSqlDatabase();
    QSqlDatabase::removeDatabase(Name);
    throw EDatabaseError(Format(SCannotOpenDatabase, {P.Database.toStdString(), Error}));
  }
  return Db;
}

// If OpenConnection throws, nothing is added to the map and no count changes. Each successful call
// must be matched by one ReleaseConnection.
std::string AcquireConnection(const std::string& Driver, const std::string& DatabaseName) {
  std::string Key = ConnectionKey(Driver, DatabaseName);
  auto It = Connections().find(Key);
  if (It == Connections().end()) {
    QSqlDatabase Db = OpenConnection(Driver, DatabaseName);
    It = Connections().emplace(Key, TConnection{Db.connectionName(), 0}).first;
  }
  ++It->second.Refs;
  return Key;
}

void ReleaseConnection(const std::string& Key) {
  auto It = Connections().find(Key);
  // An unknown key is ignored. While other data sets still hold shares, only the count drops.
  if (It == Connections().end() || --It->second.Refs > 0) return;
  QString Name = It->second.Name;
  Connections().erase(It);
  {
    QSqlDatabase Db = QSqlDatabase::database(Name, false);
    Db.close();
  }
  QSqlDatabase::removeDatabase(Name);
}

QSqlDatabase ConnectionDatabase(const std::string& Key) {
  // at() throws std::out_of_range for a key that is not held, so callers run Connect first.
  return QSqlDatabase::database(Connections().at(Key).Name, false);
}

// ---------------------------------------------------------------------------
// Column types
// ---------------------------------------------------------------------------

// SQLite reports every declared type it does not know (DATE, MONEY, MEMO,
// IMAGE) as text through Qt; the statement itself still knows them.
sqlite3_stmt* SqliteStatement(const QSqlQuery& Query) {
  // Qt wraps the driver's own statement pointer in the QVariant. The type-name check confirms it
  // is SQLite's before it is cast.
  QVariant H = Query.result() ? Query.result()->handle() : QVariant();
  if (H.isValid() && qstrcmp(H.typeName(), "sqlite3_stmt*") == 0)
    return *static_cast<sqlite3_stmt* const*>(H.constData());
  return nullptr;
}

// Size is reset first, so callers only see a length for string columns, and only when the driver
// reports one.
TFieldType FieldTypeOfMetaType(const QSqlField& F, int& Size) {
  Size = 0;
  switch (F.metaType().id()) {
    case QMetaType::Bool: return ftBoolean;
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Char:
    case QMetaType::UChar: return ftSmallint;
    case QMetaType::UShort: return ftWord;
    case QMetaType::Int:
    case QMetaType::UInt: return ftInteger;
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return ftLargeint;
    case QMetaType::Float:
    case QMetaType::Double: return ftFloat;
    case QMetaType::QDate: return ftDate;
    case QMetaType::QTime: return ftTime;
    case QMetaType::QDateTime: return ftDateTime;
    case QMetaType::QByteArray: return ftBlob;
    default: Size = F.length() > 0 ? F.length() : 0; return ftString;
  }
}

// The declared type is tried first. Qt's value type is used when SQLite gives no declaration or
// the name maps to ftUnknown, as happens for expression columns.
std::vector<TFieldDef> DescribeColumns(const QSqlQuery& Query) {
  QSqlRecord R = Query.record();
  sqlite3_stmt* Stmt = SqliteStatement(Query);
  std::vector<TFieldDef> Defs;
  for (int I = 0; I < R.count(); ++I) {
    TFieldDef Def;
    Def.Name = R.fieldName(I).toStdString();
    if (Stmt)
      if (const char* Declared = sqlite3_column_decltype(Stmt, I))
        Def.DataType = FieldTypeOfSqlType(Declared, Def.Size);
    if (Def.DataType == ftUnknown) Def.DataType = FieldTypeOfMetaType(R.field(I), Def.Size);
    Defs.push_back(std::move(Def));
  }
  return Defs;
}

struct TTypeName {
  const char* Name;
  TFieldType Type;
};

// Exact names are checked before the affinity substrings below. So "BIGINT" gives ftLargeint
// rather than ftInteger through "INT", and "CHAR" gives ftFixedChar rather than ftString.
const TTypeName KnownTypes[] = {
    {"BOOLEAN", ftBoolean},
    {"BOOL", ftBoolean},
    {"BIT", ftBoolean},
    {"DATE", ftDate},
    {"TIME", ftTime},
    {"DATETIME", ftDateTime},
    {"TIMESTAMP", ftDateTime},
    {"SMALLDATETIME", ftDateTime},
    {"MONEY", ftCurrency},
    {"SMALLMONEY", ftCurrency},
    {"CURRENCY", ftCurrency},
    {"SMALLINT", ftSmallint},
    {"TINYINT", ftSmallint},
    {"INT2", ftSmallint},
    {"BIGINT", ftLargeint},
    {"INT8", ftLargeint},
    {"UNSIGNED BIG INT", ftLargeint},
    {"AUTOINC", ftAutoInc},
    {"COUNTER", ftAutoInc},
    {"NUMERIC", ftFloat},
    {"DECIMAL", ftFloat},
    {"NUMBER", ftFloat},
    {"CHAR", ftFixedChar},
    {"CHARACTER", ftFixedChar},
    {"NCHAR", ftFixedChar},
    {"MEMO", ftMemo},
    {"LONGVARCHAR", ftMemo},
    {"LONG VARCHAR", ftMemo},
    {"RICHTEXT", ftFmtMemo},
    {"FMTMEMO", ftFmtMemo},
    {"RTF", ftFmtMemo},
    {"BINARY", ftBlob},
    {"VARBINARY", ftBlob},
    {"BYTEA", ftBlob},
    {"IMAGE", ftGraphic},
    {"GRAPHIC", ftGraphic},
    {"PICTURE", ftGraphic},
    {"GUID", ftGuid},
    {"UUID", ftGuid},
};

}  // namespace

// Trace for "varchar ( 40 )": Upper is "VARCHAR ( 40 )" and Base is "VARCHAR". The text between
// '(' and ')' trims to "40", so Length is 40. There is no exact match, no "INT", but "CHAR" is
// found, giving ftString with Size 40.
TFieldType FieldTypeOfSqlType(std::string_view DeclaredType, int& Size) {
  Size = 0;
  std::string Upper = UpperCase(Trim(DeclaredType));
  size_t Paren = Upper.find('(');
  // Blanks collapsed, so "DOUBLE  PRECISION" reads as "DOUBLE PRECISION".
  std::string Base;
  for (char C : Upper.substr(0, Paren)) {
    if (C == ' ' || C == '\t') {
      if (!Base.empty() && Base.back() != ' ') Base += ' ';
    } else {
      Base += C;
    }
  }
  Base = Trim(Base);
  int Length = 0;
  if (Paren != std::string::npos) {
    // Stopping at ',' as well means "DECIMAL(10,2)" reads only 10, which is ignored anyway because
    // DECIMAL maps to ftFloat with Size 0.
    size_t End = Upper.find_first_of(",)", Paren + 1);
    TryStrToInt(Trim(Upper.substr(Paren + 1, End == std::string::npos ? std::string::npos : End - Paren - 1)), Length);
  }
  auto StringType = [&](TFieldType T) {
    Size = Length > 0 ? Length : 0;
    return T;
  };
  for (const TTypeName& K : KnownTypes)
    if (Base == K.Name) return K.Type == ftFixedChar ? StringType(ftFixedChar) : K.Type;
  // SQLite's affinity rules, in SQLite's order.
  auto Has = [&](const char* Part) { return Base.find(Part) != std::string::npos; };
  // As in SQLite, "INT" wins over everything after it. "FLOATING POINT" contains "INT" and so
  // gives ftInteger, not ftFloat.
  if (Has("INT")) return ftInteger;
  if (Has("CHAR")) return StringType(ftString);
  if (Has("CLOB") || Has("TEXT")) return ftMemo;
  if (Has("BLOB")) return ftBlob;
  if (Has("REAL") || Has("FLOA") || Has("DOUB")) return ftFloat;
  // E.g. an empty declared type, which matches no entry and no substring.
  return ftUnknown;
}

// ---------------------------------------------------------------------------
// TQuery
// ---------------------------------------------------------------------------

// Follows the master of a detail query.
class TQuery::TMasterLink : public TDataLink {
public:
  // Both the master opening or closing and the master moving to another record lead to the same
  // rerun.
  explicit TMasterLink(TQuery* Query) : FQuery(Query) {}

protected:
  void ActiveChanged() override { FQuery->MasterChanged(); }
  void RecordChanged() override { FQuery->MasterChanged(); }

private:
  TQuery* FQuery;
};

// Holds all of a query's state behind the header's pointer. SQL and Params are owned and freed in
// the destructor.
struct TQuery::TSqlState {
  std::string DatabaseName;
  std::string DriverName = "QSQLITE";
  TStringList* SQL = new TStringList;
  TParams* Params = nullptr;
  bool ParamCheck = true;
  // The statement as the driver takes it, and the parameter of each marker.
  mutable std::string Statement;
  mutable std::vector<std::string> Markers;
  mutable bool StatementKnown = false;
  TDataSource* DataSource = nullptr;
  std::unique_ptr<TMasterLink> Link;
  bool FollowingMaster = false;
  // The parameters the master's fields gave values to.
  std::vector<std::string> FromMaster;
  // Empty while the data set holds no connection.
  std::string ConnectionKey;
  // Prepared once and run again for each record of a master.
  std::unique_ptr<QSqlQuery> Query;
  // The text Query was prepared from. InternalOpen reuses Query only while this equals the current
  // statement.
  std::string Prepared;
  // True from a successful exec until the results run out or the data set closes. FetchRecord and
  // InternalClose rely on it.
  bool Running = false;
  // The number of values FetchRecord appends for each record.
  int ColumnCount = 0;
  int RowsAffected = -1;

  ~TSqlState() {
    SQL->Free();
    if (Params) Params->Free();
  }
};

// Params is not published as a stored property; DefineProperties streams it as ParamData instead.
OMB_IMPLEMENT_CLASS(TQuery) {
  C.Publish("Active");
  C.Prop("DatabaseName", &TQuery::DatabaseName, &TQuery::SetDatabaseName);
  C.Prop("DataSource", &TQuery::DataSource, &TQuery::SetDataSource);
  C.Prop("DriverName", &TQuery::DriverName, &TQuery::SetDriverName).Stored(&TQuery::IsDriverNameStored);
  C.Prop("ParamCheck", &TQuery::ParamCheck, &TQuery::SetParamCheck).Default(true);
  // Stored as ParamData, as the platform stores them.
  C.Prop("Params", &TQuery::Params, &TQuery::SetParams).Stored(false);
  C.Prop("SQL", &TQuery::SQL, &TQuery::SetSQL);
  C.Publish("UniDirectional");
  C.Publish("BeforeOpen");
  C.Publish("AfterOpen");
  C.Publish("BeforeClose");
  C.Publish("AfterClose");
  C.Publish("BeforeScroll");
  C.Publish("AfterScroll");
}

// Params is created here with the query as its owner. From this point each change to SQL goes
// through SQLChanged.
TQuery::TQuery(TComponent* AOwner) : TDataSet(AOwner), FSql(std::make_unique<TSqlState>()) {
  FSql->Params = new TParams(this);
  FSql->SQL->SetOnChange(TNotifyEvent(this, &TQuery::SQLChanged));
}

// The master link is dropped before Close, so master events cannot reopen the query while it is
// being torn down. Disconnect then gives back the connection share.
TQuery::~TQuery() {
  // No events from a data set on its way out.
  Destroying();
  FSql->Link.reset();
  Close();
  Disconnect();
}

void TQuery::DefineProperties(TFiler& Filer) {
  inherited::DefineProperties(Filer);
  Filer.DefineProperty(
      "ParamData",
      [this](TReader& R) {
        if (R.ReadValue() != vaCollection) throw EReadError("ParamData is not a list of parameters");
        R.ReadCollection(FSql->Params);
      },
      [this](TWriter& W) { W.WriteCollection(FSql->Params); }, FSql->Params->Count() > 0);
}

TParams* TQuery::Params() const { return FSql->Params; }

// Goes through Assign into the list this query already owns; the pointer passed in is not kept.
void TQuery::SetParams(TParams* Value) { FSql->Params->Assign(Value); }

bool TQuery::ParamCheck() const { return FSql->ParamCheck; }

void TQuery::SetParamCheck(bool Value) {
  if (Value == FSql->ParamCheck) return;
  FSql->ParamCheck = Value;
  // Rebuilds Params, either from the parsed names or with none when ParamCheck is off.
  SQLChanged(nullptr);
}

TDataSource* TQuery::DataSource() const { return FSql->DataSource; }

// E.g. A following B while B follows A is refused when the second link is set. The walk stops at
// the first master that is not a TQuery.
void TQuery::SetDataSource(TDataSource* Value) {
  if (Value == FSql->DataSource) return;
  // A query that followed itself, directly or through others, would run
  // again for ever.
  for (TDataSource* S = Value; S;) {
    auto* Q = dynamic_cast<TQuery*>(S->DataSet());
    if (Q == this) DatabaseError(Format(SCircularDataLink, {Name().empty() ? std::string("the query") : Name()}));
    S = Q ? Q->DataSource() : nullptr;
  }
  SetComponentReference<TDataSource>(this, FSql->DataSource, Value);
  if (!Value) {
    FSql->Link.reset();
    return;
  }
  // The link is created once and reused when only the source changes.
  if (!FSql->Link) FSql->Link = std::make_unique<TMasterLink>(this);
  FSql->Link->SetDataSource(Value);
}

void TQuery::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  // Clears the reference to a data source that is being freed, together with the link, so neither
  // points at it any longer.
  if (Operation == opRemove && AComponent == FSql->DataSource) {
    FSql->DataSource = nullptr;
    FSql->Link.reset();
  }
}

// FollowingMaster is set while the query closes and reopens itself. Events raised by that reopen
// then return early instead of recursing. The flag is cleared on both the normal and the throwing
// path.
void TQuery::MasterChanged() {
  // Parameters are taken when the query opens; an open one runs again.
  if (!Active() || FSql->FollowingMaster || ComponentState().Contains(csDestroying)) return;
  // A master closing only to run again for its own master is open again at
  // once: running for the moment between would be for nothing.
  TDataSet* Master = FSql->Link ? FSql->Link->DataSet() : nullptr;
  auto* MasterQuery = dynamic_cast<TQuery*>(Master);
  if (MasterQuery && MasterQuery->FSql->FollowingMaster && !Master->Active()) return;
  FSql->FollowingMaster = true;
  try {
    Close();
    Open();
  } catch (...) {
    FSql->FollowingMaster = false;
    throw;
  }
  FSql->FollowingMaster = false;
}

const std::string& TQuery::DatabaseName() const { return FSql->DatabaseName; }

void TQuery::SetDatabaseName(const std::string& Value) {
  if (Value == FSql->DatabaseName) return;
  // The query closes and gives back its share before the name changes, so the release uses the old
  // key.
  Close();
  Disconnect();
  FSql->DatabaseName = Value;
}

const std::string& TQuery::DriverName() const { return FSql->DriverName; }

void TQuery::SetDriverName(const std::string& Value) {
  if (Value == FSql->DriverName) return;
  Close();
  Disconnect();
  FSql->DriverName = Value;
}

// The driver name is streamed only when it differs from the default.
bool TQuery::IsDriverNameStored() const { return FSql->DriverName != "QSQLITE"; }

TStrings* TQuery::SQL() const { return FSql->SQL; }

void TQuery::SetSQL(TStrings* Value) {
  if (Value)
    FSql->SQL->Assign(Value);
  else
    FSql->SQL->Clear();
}

// Drops the open results, field definitions, prepared query and cached statement, so the next open
// starts from the new text.
void TQuery::SQLChanged(TObject*) {
  Close();
  SetFieldDefs({});
  FSql->Query.reset();
  FSql->Prepared.clear();
  FSql->StatementKnown = false;
  std::vector<std::string> Names;
  if (FSql->ParamCheck) ParseSQLParams(FSql->SQL->Text(), Names);
  FSql->Params->Rebuild(Names);
}

int TQuery::RowsAffected() const { return FSql->RowsAffected; }

bool TQuery::Connected() const { return !FSql->ConnectionKey.empty(); }

const std::string& TQuery::StatementText() const {
  // E.g. "SELECT * FROM t WHERE id = :Id" gives Markers {"Id"}. BindParams binds Markers[I] at
  // position I, so Markers must follow the order of the markers in Statement.
  if (!FSql->StatementKnown) {
    std::string Text = Trim(FSql->SQL->Text());
    // An empty text raises before anything is cached, so StatementKnown stays false and the next
    // call checks again.
    if (Text.empty()) DatabaseError(SEmptySQLStatement);
    FSql->Markers.clear();
    FSql->Statement = FSql->ParamCheck ? ParseSQLParams(Text, FSql->Markers) : Text;
    FSql->StatementKnown = true;
  }
  return FSql->Statement;
}

// Three cases. With an active master, each parameter named like a master field takes that field's
// value. With a closed master, those values are cleared. Without a master, the values are left as
// they are. Each marker must then name a parameter that has a value.
void TQuery::PrepareParams() {
  TDataSet* Master = FSql->DataSource && FSql->DataSource->Enabled() ? FSql->DataSource->DataSet() : nullptr;
  TParams* Params = FSql->Params;
  if (Master && Master->Active()) {
    FSql->FromMaster.clear();
    for (int I = 0; I < Params->Count(); ++I) {
      TParam* P = Params->Items(I);
      if (TField* F = Master->FindField(P->Name())) {
        P->AssignField(F);
        FSql->FromMaster.push_back(P->Name());
      }
    }
  } else if (Master) {
    // Without its master's record a detail has no records either.
    for (int I = 0; I < Params->Count(); ++I) {
      TParam* P = Params->Items(I);
      // E.g. Id came from the master and Kind was set by hand. When the master closes, Id is
      // cleared and Kind is kept.
      bool Given = std::find(FSql->FromMaster.begin(), FSql->FromMaster.end(), P->Name()) != FSql->FromMaster.end();
      if (Given || !P->Bound()) P->Clear();
    }
  }
  for (const std::string& Name : FSql->Markers) {
    TParam* P = Params->FindParam(Name);
    if (!P) DatabaseError(Format(SParameterNotFound, {Name}));
    if (!P->Bound()) DatabaseError(Format(SNoParameterValue, {Name}));
  }
}

namespace {

// What the database is given for a parameter: its value in its type. SQLite
// keeps dates as ISO text, the form the fields read back.
QVariant ParamData(const TParam& P, bool Sqlite) {
  // Builds a null of a given type, so the driver still learns the column type of a null value.
  auto Null = [](QMetaType::Type T) { return QVariant(QMetaType(T)); };
  TFieldType T = P.DataType();
  switch (T) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    // Each integer type is sent as a 64-bit integer.
    case ftLargeint: return P.IsNull() ? Null(QMetaType::LongLong) : QVariant(static_cast<qlonglong>(P.AsLargeInt()));
    case ftFloat:
    case ftCurrency:
    case ftBCD: return P.IsNull() ? Null(QMetaType::Double) : QVariant(P.AsFloat());
    case ftBoolean: return P.IsNull() ? Null(QMetaType::Bool) : QVariant(P.AsBoolean());
    case ftDate:
    case ftTime:
    case ftDateTime: {
      if (P.IsNull()) return Sqlite ? Null(QMetaType::QString) : Null(QMetaType::QDateTime);
      QDateTime DT = DateTimeToQDateTime(P.AsDateTime());
      if (!DT.isValid()) throw EDatabaseError("Parameter '" + P.Name() + "' holds no valid date");
      if (!Sqlite) return T == ftDate ? QVariant(DT.date()) : T == ftTime ? QVariant(DT.time()) : QVariant(DT);
      // SQLite gets text in these patterns; other drivers get Qt date and time values.
      const char* Pattern = T == ftDate ? "yyyy-MM-dd" : T == ftTime ? "HH:mm:ss" : "yyyy-MM-dd HH:mm:ss";
      return DT.toString(QString::fromLatin1(Pattern));
    }
    case ftBlob:
    case ftGraphic:
    case ftBytes:
    case ftVarBytes: {
      if (P.IsNull()) return Null(QMetaType::QByteArray);
      std::string B = P.AsString();
      // The size is passed explicitly, so zero bytes inside the value are kept.
      return QByteArray(B.data(), static_cast<qsizetype>(B.size()));
    }
    default: {
      if (P.IsNull()) return Null(QMetaType::QString);
      // A value whose type was never said goes as it is.
      switch (P.Value().VarType()) {
        case varBoolean: return P.AsBoolean();
        case varDouble:
        case varSingle:
        case varCurrency: return P.AsFloat();
        case varString:
        case varOleStr: return QString::fromStdString(P.AsString());
        default: return static_cast<qlonglong>(P.AsLargeInt());
      }
    }
  }
}

}  // namespace

// PrepareParams must run first. It has checked that FindParam finds a parameter for each marker.
void TQuery::BindParams(QSqlQuery& Query) const {
  bool Sqlite = FSql->DriverName == "QSQLITE";
  for (size_t I = 0; I < FSql->Markers.size(); ++I)
    Query.bindValue(static_cast<int>(I), ParamData(*FSql->Params->FindParam(FSql->Markers[I]), Sqlite));
}

// Driver and conversion errors are raised again through DatabaseError. ConnectionKey is set only
// when acquiring succeeds.
void TQuery::Connect() {
  if (Connected()) return;
  try {
    FSql->ConnectionKey = AcquireConnection(FSql->DriverName, FSql->DatabaseName);
  } catch (const EDatabaseError& E) {
    DatabaseError(E.Message());
  } catch (const EConvertError& E) {
    DatabaseError(E.Message());
  }
}

void TQuery::Disconnect() {
  // The prepared query is dropped before the share is given back, so no QSqlQuery remains on a
  // connection that ReleaseConnection may remove.
  FSql->Query.reset();
  FSql->Prepared.clear();
  if (!Connected()) return;
  ReleaseConnection(FSql->ConnectionKey);
  FSql->ConnectionKey.clear();
}

// Uses a fresh QSqlQuery each time, leaving the prepared browsing query alone. Statements without
// markers are executed as text, for the reason given in InternalOpen.
void TQuery::ExecSQL() {
  std::string Text = StatementText();
  PrepareParams();
  Connect();
  QSqlQuery Query(ConnectionDatabase(FSql->ConnectionKey));
  bool Ok = FSql->Markers.empty() ? Query.exec(Q(Text)) : Query.prepare(Q(Text));
  if (Ok && !FSql->Markers.empty()) {
    BindParams(Query);
    Ok = Query.exec();
  }
  if (!Ok) DatabaseError(ErrorText(Query.lastError()));
  // Only updated after a successful run.
  FSql->RowsAffected = Query.numRowsAffected();
}

void TQuery::InternalOpen() {
  const std::string& Text = StatementText();
  PrepareParams();
  Connect();
  bool WithParams = !FSql->Markers.empty();
  // A detail query reopened for each master record keeps its text unchanged. So only binding and
  // exec are repeated here, without preparing again.
  if (!FSql->Query || FSql->Prepared != Text) {
    FSql->Query.reset();
    FSql->Prepared.clear();
    auto Query = std::make_unique<QSqlQuery>(ConnectionDatabase(FSql->ConnectionKey));
    // Records are kept by the data set as they come: the driver need not keep them too.
    Query->setForwardOnly(true);
    // Without parameters the text is run as it is: Qt would take a ":x" in
    // a comment for a parameter of its own.
    if (WithParams && !Query->prepare(Q(Text))) DatabaseError(ErrorText(Query->lastError()));
    FSql->Query = std::move(Query);
    FSql->Prepared = Text;
  }
  QSqlQuery& Query = *FSql->Query;
  // With no markers this binds nothing.
  BindParams(Query);
  if (!(WithParams ? Query.exec() : Query.exec(Q(Text)))) DatabaseError(ErrorText(Query.lastError()));
  FSql->Running = true;
  // A statement without columns has already run; it only cannot be browsed.
  std::vector<TFieldDef> Defs = DescribeColumns(Query);
  // The statement has already run when this raises.
  if (Defs.empty()) DatabaseError(SNoResultSet);
  FSql->ColumnCount = static_cast<int>(Defs.size());
  SetFieldDefs(std::move(Defs));
}

void TQuery::InternalClose() {
  // The statement stays prepared for the next run; only its results go.
  if (FSql->Query && FSql->Running) FSql->Query->finish();
  FSql->Running = false;
}

// Appends to Values without clearing it. It returns false once the results are used up, and raises
// if the driver reports an error there.
bool TQuery::FetchRecord(std::vector<QVariant>& Values) {
  QSqlQuery* Query = FSql->Query.get();
  if (!Query || !FSql->Running) return false;
  if (!Query->next()) {
    QSqlError E = Query->lastError();
    // Done with the results: SQLite holds a read lock until they are let go.
    Query->finish();
    FSql->Running = false;
    if (E.isValid()) DatabaseError(ErrorText(E));
    return false;
  }
  for (int I = 0; I < FSql->ColumnCount; ++I) Values.push_back(Query->value(I));
  return true;
}

// Describes the columns without running the statement where the driver
// allows; otherwise only a SELECT is run for it, never a statement that
// could change data.
int TQuery::InternalRecordCount() {
  std::string Text = StatementText();
  // A trailing ';' would end the inner statement.
  while (!Text.empty() && (Text.back() == ';' || static_cast<unsigned char>(Text.back()) <= ' ')) Text.pop_back();
  PrepareParams();
  Connect();
  QSqlQuery Query(ConnectionDatabase(FSql->ConnectionKey));
  Query.setForwardOnly(true);
  // The newline before ')' keeps a trailing "--" comment in the statement from hiding the closing
  // parenthesis.
  QString Count = Q("SELECT COUNT(*) FROM (" + Text + "\n)");
  bool Ok = FSql->Markers.empty() ? Query.exec(Count) : Query.prepare(Count);
  if (Ok && !FSql->Markers.empty()) {
    BindParams(Query);
    Ok = Query.exec();
  }
  if (!Ok || !Query.next()) DatabaseError(ErrorText(Query.lastError()));
  return Query.value(0).toInt();
}

// Takes its share of the connection and prepares the statement. With SQLite it reads names and
// declared types from the prepared statement without running it. Columns whose type says nothing
// become ftString here, since there is no row value to go by.
void TQuery::InternalInitFieldDefs() {
  std::string Text = StatementText();
  Connect();
  QSqlQuery Query(ConnectionDatabase(FSql->ConnectionKey));
  Query.setForwardOnly(true);
  if (!Query.prepare(Q(Text))) DatabaseError(ErrorText(Query.lastError()));
  if (sqlite3_stmt* Stmt = SqliteStatement(Query)) {
    std::vector<TFieldDef> Defs;
    for (int I = 0, N = sqlite3_column_count(Stmt); I < N; ++I) {
      TFieldDef Def;
      Def.Name = sqlite3_column_name(Stmt, I);
      if (const char* Declared = sqlite3_column_decltype(Stmt, I))
        Def.DataType = FieldTypeOfSqlType(Declared, Def.Size);
      if (Def.DataType == ftUnknown) Def.DataType = ftString;
      Defs.push_back(std::move(Def));
    }
    SetFieldDefs(std::move(Defs));
    return;
  }
  // The first word up to a blank or '('. StatementText has already trimmed leading blanks, so
  // "WITH x AS (...)" gives "WITH".
  std::string Verb = UpperCase(Text.substr(0, Text.find_first_of(" \t\r\n(")));
  // Only when preparing gave no columns is the statement executed, and only if it starts with
  // SELECT or WITH.
  if (Query.record().isEmpty() && (Verb == "SELECT" || Verb == "WITH") && !Query.exec())
    DatabaseError(ErrorText(Query.lastError()));
  SetFieldDefs(DescribeColumns(Query));
}

// Registers the query, data source and field classes in one call.
void RegisterDataSetClasses() {
  RegisterClasses({TQuery::StaticClass(), TDataSource::StaticClass(), TStringField::StaticClass(),
                   TSmallintField::StaticClass(), TIntegerField::StaticClass(), TWordField::StaticClass(),
                   TAutoIncField::StaticClass(), TLargeintField::StaticClass(), TFloatField::StaticClass(),
                   TCurrencyField::StaticClass(), TBooleanField::StaticClass(), TDateTimeField::StaticClass(),
                   TDateField::StaticClass(), TTimeField::StaticClass(), TBlobField::StaticClass(),
                   TMemoField::StaticClass(), TGraphicField::StaticClass()});
}
