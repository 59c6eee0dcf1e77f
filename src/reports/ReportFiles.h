// ReportFiles: reading report text into a report. Strict reading raises on
// anything it cannot take; importing reads files written elsewhere, skips
// what this library does not know (event handlers, data sets, third-party
// controls, unknown properties) and says what it skipped, line by line.
#pragma once

#include "reports/Reports.h"

#include <string>
#include <vector>

// Something an import left out, with the line of the text it stands on.
struct TImportNote {
  enum TKind { Event, UnknownClass, Other };
  TKind Kind;
  int Line;
  std::string Message;
};

// Reads report text into Report, which takes the stored name and
// properties; the class name of the text's root is not compared.
void ReadReportText(std::string_view Text, TCustomQuickRep* Report);

// Reads leniently; when the text's root is a form that holds a report,
// the report it holds is read. Raises only when the text does not parse
// or holds no report.
std::vector<TImportNote> ImportReportText(std::string_view Text, TCustomQuickRep* Report);

// The report as component text, lines ending with CR LF.
std::string ReportToText(TCustomQuickRep* Report);
