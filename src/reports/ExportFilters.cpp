/*
 * Registers TextEncoding on the filter base with DefaultEncoding as its default; each concrete
 * filter class then publishes that property, and the filter classes register nothing else.
 */
#include "reports/ExportFilters.h"

OMB_IMPLEMENT_CLASS(TQRExportFilter) {
  C.Declare("TextEncoding", &TQRExportFilter::TextEncoding, &TQRExportFilter::SetTextEncoding)
      .Default(TQRTextEncoding::DefaultEncoding);
}

// Each filter stores its encoding first, then its icon position.
#define OMB_IMPLEMENT_FILTER(TName) \
  OMB_IMPLEMENT_CLASS(TName) { C.Publish("TextEncoding"); }
OMB_IMPLEMENT_FILTER(TQRTextFilter)
OMB_IMPLEMENT_FILTER(TQRCSVFilter)
OMB_IMPLEMENT_FILTER(TQRHTMLFilter)
OMB_IMPLEMENT_FILTER(TQRRTFFilter)
OMB_IMPLEMENT_FILTER(TQRExcelFilter)
OMB_IMPLEMENT_FILTER(TQRWMFFilter)
OMB_IMPLEMENT_FILTER(TQRPDFFilter)
