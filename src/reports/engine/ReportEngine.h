// ReportEngine: running reports over their data into pages, and the ways
// out for those pages: the preview window, the printer, PDF files and PNG
// images.
//
// A run lays the report's bands out over its data set: the title once, page
// headers and footers on every page, a detail band per record with its
// sub-details, groups, child bands, loop and strings bands, and the summary
// at the end. Each page is drawn once into a recording and handed to a page
// sink as soon as it is finished (PageOutput.h).
//
// What a run cannot do is said, not hidden: a data set the report names but
// the run does not have is a warning (its fields print empty and the run
// goes on); an expression that fails prints "#ERROR" in its place and is an
// error of the run; a report that cannot be laid out at all (a page with no
// room, a sub-detail that is its own master, a loop of child bands, a loop
// band printing millions of times) raises EReportError before any page.
#pragma once

#include "classes/SysUtils.h"
#include "controls/Windows.h"

#include <memory>
#include <string>
#include <vector>

class QPrinter;
class TCustomQuickRep;
class TPageSink;

OMB_EXCEPTION(EReportError, Exception)

// Where a band went: for tests and tools that check a layout.
struct TPlacedBand {
  int Page = 0;    // from 1
  int Column = 0;  // from 0
  std::string Band;
  TRect Rect;  // on the page, in report pixels (96 to the inch)
};

struct TReportRunOptions {
  // When set, every band placed is added to it.
  std::vector<TPlacedBand>* Trace = nullptr;
};

struct TReportRunResult {
  int PageCount = 0;
  // Things the run went on without: data sets it does not have, pictures
  // that are no pictures, a report with nothing to print.
  std::vector<std::string> Warnings;
  // Expressions and fields that failed; each prints "#ERROR" in its place.
  std::vector<std::string> Errors;
};

// Runs Report into Sink. Raises EReportError when the report cannot be
// laid out, and passes on what the sink raises; the sink's End is called
// only when the run went through.
TReportRunResult RunReport(TCustomQuickRep& Report, TPageSink& Sink, const TReportRunOptions& Options = {});

// The report as a PDF file, written whole or not at all.
TReportRunResult ExportReportToPdf(TCustomQuickRep& Report, const std::string& FileName);
// The report as PNG images in Folder (made when missing), page-001.png and
// on, at DotsPerInch.
TReportRunResult ExportReportToPng(TCustomQuickRep& Report, const std::string& Folder, int DotsPerInch = 150);
// The report on Printer, or on the system's default printer with the
// report's PrinterSettings (copies, first and last page, duplex). Raises
// EReportError when no printer is installed.
TReportRunResult PrintReport(TCustomQuickRep& Report, QPrinter* Printer = nullptr);

// The system's default printer (or else the first one), set up with the
// report's PrinterSettings. Raises EReportError when no printer is installed.
std::unique_ptr<QPrinter> NewReportPrinter(const TCustomQuickRep& Report);

// Runs Report and shows its pages in the preview window (ReportPreview.h),
// modally, as the report's preview settings say.
void PreviewReport(TCustomQuickRep& Report);

// Makes this engine the one behind TCustomQuickRep::Preview and Print and
// TQRPrintable::Print. Call once at start-up, after the application object
// exists.
void InstallReportEngine();

// Starts the layers below and installs the engine; idempotent. Programs
// call it once, after the application object exists.
void InitEngineLayer();
