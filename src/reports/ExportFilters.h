// ExportFilters: the non-visual components a report form carries to save
// its pages as text, CSV, HTML, RTF, spreadsheets, metafiles or PDF.
#pragma once

#include "classes/Classes.h"

OMB_SCOPED_ENUM(TQRTextEncoding, DefaultEncoding, ANSIEncoding, UnicodeEncoding, UTF8Encoding)

class TQRExportFilter : public TComponent {
  OMB_CLASS(TQRExportFilter, TComponent)
public:
  explicit TQRExportFilter(TComponent* AOwner) : TComponent(AOwner) {}
  // The file extension and the description offered by save dialogs.
  virtual std::string FileExtension() const = 0;
  virtual std::string Description() const = 0;
  OMB_FIELD(TQRTextEncoding, TextEncoding, TQRTextEncoding::DefaultEncoding)
};

#define OMB_EXPORT_FILTER(TName, Ext, Desc)                         \
  class TName : public TQRExportFilter {                            \
    OMB_CLASS(TName, TQRExportFilter)                               \
  public:                                                           \
    explicit TName(TComponent* AOwner) : TQRExportFilter(AOwner) {} \
    std::string FileExtension() const override { return Ext; }      \
    std::string Description() const override { return Desc; }       \
  };

OMB_EXPORT_FILTER(TQRTextFilter, "txt", "Text")
OMB_EXPORT_FILTER(TQRCSVFilter, "csv", "Comma separated values")
OMB_EXPORT_FILTER(TQRHTMLFilter, "html", "HTML document")
OMB_EXPORT_FILTER(TQRRTFFilter, "rtf", "Rich text")
OMB_EXPORT_FILTER(TQRExcelFilter, "xls", "Spreadsheet")
OMB_EXPORT_FILTER(TQRWMFFilter, "wmf", "Metafile")
OMB_EXPORT_FILTER(TQRPDFFilter, "pdf", "PDF document")
