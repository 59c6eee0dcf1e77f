// Not public API: drawing helpers shared by the Paint methods of the
// report, its bands and printables. Everything here draws on a TCanvas
// with the platform's pixel rules: rectangles are right and bottom
// exclusive, and lines of a given thickness lie inside their bounds.
#pragma once

#include "controls/Controls.h"
#include "reports/ReportTypes.h"

#include <string>
#include <vector>

class QColor;
class QFont;
class QPainter;
class QTextDocument;

namespace ReportPainting {

// The grey of the design aids (band names, margin guides, placeholders):
// light enough that the report itself dominates.
inline constexpr TColor AidTextColor = TColor(0x808080);
inline constexpr TColor AidLineColor = TColor(0xC8C8C8);

// Makes the canvas font the small one of the design aids.
void UseAidFont(TCanvas& Canvas);

// Makes the canvas font Font at the report's zoom in percent, with a
// family of like widths in place of the platform's bitmap fonts, which no
// machine here has.
void UseReportFont(TCanvas& Canvas, TFont* Font, int Zoom);

// The Qt font Font stands for at the report's zoom in percent, with the
// same substitutes as UseReportFont.
QFont ReportFont(const TFont* Font, int Zoom);

// Text as UTF-8: stored 8-bit text that is not UTF-8 is in the code page
// of its font's character set, and is read in that.
std::string ScreenText(const std::string& Text, TFontCharset Charset);

// The lines Text shows in the canvas's font: one per line break of the
// text, and with WordWrap further broken where a line is wider than Width
// (between words, or anywhere in a word too wide for a line of its own;
// anywhere at all with BreakOnChars).
std::vector<std::string> BreakLines(const TCanvas& Canvas, const std::string& Text, int Width, bool WordWrap,
                                    bool BreakOnChars);
std::vector<std::string> BreakLines(const QFont& Font, const std::string& Text, int Width, bool WordWrap,
                                    bool BreakOnChars);
// The height of one line of text in Font, as DrawLines steps.
int LineHeight(const QFont& Font);

// Where a caption Width by Height goes in R, 2 pixels in from the sides
// and 1 from the top or bottom: the first corner that none of Taken
// covers (bottom left, bottom right, top left, top right), or else the one
// least covered.
TPoint CaptionCorner(const TRect& R, int Width, int Height, const std::vector<TRect>& Taken);

// Writes Lines in the canvas's font and colour inside R, each aligned on
// its own and the block as a whole at Vertical; nothing reaches outside R.
void DrawLines(TCanvas& Canvas, const TRect& R, const std::vector<std::string>& Lines, TAlignment Alignment,
               TQRVerticalAlignment Vertical);
// The same onto any painter, in Font and Color. The painter is clipped
// only when a line would reach outside R, and keeps the font and pen it
// was last given, so that pages of text record few changes of state.
void DrawLines(QPainter& Painter, const TRect& R, const QFont& Font, const QColor& Color,
               const std::vector<std::string>& Lines, TAlignment Alignment, TQRVerticalAlignment Vertical);

// Draws Graphic inside R: stretched to R without keeping its proportions,
// or at its own size centred or at the top-left corner, cut at R.
void DrawGraphic(QPainter& Painter, const TRect& R, TGraphic* Graphic, bool Stretch, bool Center);

// What stands in for a control that has nothing of its own to show in
// design (a picture not loaded, a field's image): a dotted outline and
// Text, small and grey, centred.
void DrawPlaceholder(TCanvas& Canvas, const TRect& R, const std::string& Text);

// A horizontal line Thickness pixels thick, covering X1 up to (not
// including) X2 on rows Y to Y + Thickness - 1, in the pen's colour and
// style; a vertical one likewise. Dashes keep their length at any
// thickness.
void HorzLine(TCanvas& Canvas, int X1, int X2, int Y, int Thickness);
void VertLine(TCanvas& Canvas, int X, int Y1, int Y2, int Thickness);

// Fills Document from the text of a rich-text control: rich text when it
// is in the rich text format (bold, italic, underline, sizes, colours and
// paragraph alignment are kept, the rest is left out), otherwise its
// plain lines.
void FillRichText(QTextDocument& Document, const std::string& Text);

}  // namespace ReportPainting
