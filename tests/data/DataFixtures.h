// Small data sets for the data tests: queries owned by one component, over
// an in-memory database that lives as long as any of them.
#pragma once

#include "data/SqlDataSets.h"

#include <gtest/gtest.h>

class MemoryDataTest : public ::testing::Test {
protected:
  TQuery* NewQuery(const std::string& Sql, const std::string& Name = {}) {
    auto* Q = new TQuery(Owner.get());
    if (!Name.empty()) Q->SetName(Name);
    Q->SetDatabaseName(":memory:");
    Q->SQL()->SetText(Sql);
    return Q;
  }
  // The statement's query keeps the database alive until the test ends.
  void Exec(const std::string& Sql) { NewQuery(Sql)->ExecSQL(); }
  TQuery* Open(const std::string& Sql, const std::string& Name = {}) {
    TQuery* Q = NewQuery(Sql, Name);
    Q->Open();
    return Q;
  }

  TObjectPtr<TComponent> Owner{new TComponent(nullptr)};
};

// One table with a column of each kind: a full record, a null one, and one
// whose values do not fit their columns' types (SQLite stores them anyway).
class ItemsTest : public MemoryDataTest {
protected:
  void SetUp() override {
    Exec(
        "CREATE TABLE items (id INTEGER, name VARCHAR(20), price CURRENCY, ratio REAL, born DATE,"
        " seen DATETIME, at TIME, ok BOOLEAN, memo TEXT, pic IMAGE, raw BLOB, big BIGINT)");
    // char(10), not a line break: the lines of SQL are joined with CR LF.
    Exec(
        "INSERT INTO items VALUES (1, 'Caf\xc3\xa9', 12.5, 0.25, '2024-03-05', '2024-03-05 10:30:00', '06:00',"
        " 1, 'l\xc3\xadnea 1' || char(10) || 'l\xc3\xadnea 2', x'89504E47', x'00FF', 5000000000)");
    Exec("INSERT INTO items VALUES (2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
    Exec(
        "INSERT INTO items VALUES ('x1', 'abc', 'dear', 'half', 2460374.5, 'soon', 'noon', 'maybe', '', x'', x'',"
        " -7)");
  }
  // The items query, at record RecNo.
  TQuery* Items(int RecNo = 1) {
    TQuery* Q = Open("SELECT * FROM items ORDER BY rowid", "Items");
    Q->SetRecNo(RecNo);
    return Q;
  }
};
