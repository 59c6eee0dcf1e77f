/*
 * Lays out and paints the text and graphics of report controls on either a TCanvas or a QPainter.
 * Text gets a font scaled to the zoom (ReportFont, UseReportFont) and, when it is not valid UTF-8,
 * a code-page decoding (ScreenText). BreakLines then cuts it at line breaks, and when wrapping,
 * WrapParagraph fits words to the width and BreakWord cuts words wider than the box. DrawLines
 * stacks the lines in a rectangle by horizontal and vertical alignment; the QPainter version
 * measures through Advance, whose width cache is static and shared by every call. FillRichText
 * fills a QTextDocument through TRichTextReader, or as plain text when no rtf group starts the
 * text.
 */
#include "reports/ReportPainting.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QStringDecoder>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace ReportPainting {

namespace {

// The pieces of Word, code point by code point, each as wide as fits.
void BreakWord(const QFontMetrics& M, const QString& Word, int Width, QStringList& Out, QString& Rest) {
  // Out gets each full piece, and the last, still open piece is left in Rest so the caller can put
  // further words after it. Example: with room for three letters, "abcdefg" puts "abc" and "def"
  // in Out and leaves "g" in Rest.
  Rest.clear();
  for (int I = 0; I < Word.size();) {
    // A surrogate pair moves as one step, so a piece never ends between its two halves.
    int N = Word.at(I).isHighSurrogate() && I + 1 < Word.size() ? 2 : 1;
    QString Next = Rest + Word.mid(I, N);
    // A line holds at least one character, however narrow it is.
    if (!Rest.isEmpty() && M.horizontalAdvance(Next) > Width) {
      Out << Rest;
      Rest = Word.mid(I, N);
    } else {
      Rest = Next;
    }
    I += N;
  }
}

void WrapParagraph(const QFontMetrics& M, const QString& Paragraph, int Width, bool BreakOnChars, QStringList& Out) {
  // A paragraph that fits is kept whole, spaces included. An empty paragraph gives one empty line,
  // so blank lines survive.
  if (M.horizontalAdvance(Paragraph) <= Width) {
    Out << Paragraph;
    return;
  }
  QString Line;
  // Character breaking ignores spaces: the paragraph is cut wherever the width runs out.
  if (BreakOnChars) {
    BreakWord(M, Paragraph, Width, Out, Line);
    Out << Line;
    return;
  }
  bool First = true;
  // Splitting on single spaces turns runs of spaces into empty words, so their widths stay in the
  // joined line.
  for (const QString& Word : Paragraph.split(QLatin1Char(' '))) {
    QString Candidate = First ? Word : Line + QLatin1Char(' ') + Word;
    First = false;
    if (M.horizontalAdvance(Candidate) <= Width) {
      Line = Candidate;
      continue;
    }
    // Line is empty only when the first word alone is too wide, and then nothing is output for it.
    if (!Line.isEmpty()) Out << Line;
    // A word wider than the box is cut into pieces, and its tail stays in Line so the next word
    // can follow it on the same line.
    if (M.horizontalAdvance(Word) > Width)
      BreakWord(M, Word, Width, Out, Line);
    else
      Line = Word;
  }
  // The last line is output even when it is empty.
  Out << Line;
}

}  // namespace

void UseReportFont(TCanvas& Canvas, TFont* Font, int Zoom) {
  TFont* F = Canvas.Font();
  F->Assign(Font);
  // Zoom 100, zero and negative zooms keep the height; any other zoom scales it with rounding.
  // Example: height -12 at zoom 150 becomes -18.
  if (Zoom != 100 && Zoom > 0) F->SetHeight(static_cast<int>(std::lround(F->Height() * Zoom / 100.0)));
}

QFont ReportFont(const TFont* Font, int Zoom) {
  QFont F = Font->QtFont();
  if (Zoom != 100 && Zoom > 0) {
    // Unlike UseReportFont this sets a pixel size from the absolute height, never below 1. lround
    // rounds halves away from zero, so height -11 at zoom 50 gives -6 and a pixel size of 6.
    int Height = static_cast<int>(std::lround(Font->Height() * Zoom / 100.0));
    F.setPixelSize(std::max(1, std::abs(Height == 0 ? 11 : Height)));
  }
  return F;
}

std::string ScreenText(const std::string& Text, TFontCharset Charset) {
  QStringDecoder Utf8(QStringDecoder::Utf8);
  QString S = Utf8(QByteArrayView(Text.data(), static_cast<qsizetype>(Text.size())));
  // Text that decodes as UTF-8 without error is returned unchanged, so valid UTF-8 always wins
  // over the charset.
  if (!Utf8.hasError()) return Text;
  // Charsets with no case below use windows-1252.
  const char* Page = "windows-1252";
  switch (static_cast<unsigned char>(Charset)) {
    case SHIFTJIS_CHARSET: Page = "Shift_JIS"; break;
    case HANGEUL_CHARSET:
    case JOHAB_CHARSET: Page = "CP949"; break;
    case GB2312_CHARSET: Page = "GBK"; break;
    case CHINESEBIG5_CHARSET: Page = "Big5"; break;
    case GREEK_CHARSET: Page = "windows-1253"; break;
    case TURKISH_CHARSET: Page = "windows-1254"; break;
    case VIETNAMESE_CHARSET: Page = "windows-1258"; break;
    case HEBREW_CHARSET: Page = "windows-1255"; break;
    case ARABIC_CHARSET: Page = "windows-1256"; break;
    case BALTIC_CHARSET: Page = "windows-1257"; break;
    case RUSSIAN_CHARSET: Page = "windows-1251"; break;
    case THAI_CHARSET: Page = "windows-874"; break;
    case EASTEUROPE_CHARSET: Page = "windows-1250"; break;
    default: break;
  }
  QStringDecoder Decoder(Page);
  // When Qt has no codec by that name, the UTF-8 decoding made above is returned, replacement
  // characters included.
  if (!Decoder.isValid()) return S.toStdString();
  return QString(Decoder(QByteArrayView(Text.data(), static_cast<qsizetype>(Text.size())))).toStdString();
}

void UseAidFont(TCanvas& Canvas) {
  TFont* F = Canvas.Font();
  // The aid font is fixed and depends on neither the control's font nor the zoom.
  F->SetName("Arial");
  F->SetHeight(-9);
  F->SetStyle({});
  F->SetPitch(fpDefault);
  F->SetColor(AidTextColor);
}

std::vector<std::string> BreakLines(const TCanvas& Canvas, const std::string& Text, int Width, bool WordWrap,
                                    bool BreakOnChars) {
  return BreakLines(Canvas.Font()->QtFont(), Text, Width, WordWrap, BreakOnChars);
}

int LineHeight(const QFont& Font) { return QFontMetrics(Font).height(); }

std::vector<std::string> BreakLines(const QFont& Font, const std::string& Text, int Width, bool WordWrap,
                                    bool BreakOnChars) {
  // With no CR or LF and no wrapping (WordWrap off, or Width not above 0), the text is one line
  // just as it is; an empty text gives one empty line.
  if (Text.find_first_of("\r\n") == std::string::npos && !(WordWrap && Width > 0)) return {Text};
  QString S = QString::fromStdString(Text);
  // CR LF is replaced before lone CR, so "a", CR, LF, "b" gives two lines and not three.
  S.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  S.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QFontMetrics M(Font);
  QStringList Lines;
  for (const QString& P : S.split(QLatin1Char('\n'))) {
    if (WordWrap && Width > 0)
      WrapParagraph(M, P, Width, BreakOnChars, Lines);
    else
      Lines << P;
  }
  std::vector<std::string> R;
  R.reserve(Lines.size());
  for (const QString& L : Lines) R.push_back(L.toStdString());
  return R;
}

TPoint CaptionCorner(const TRect& R, int Width, int Height, const std::vector<TRect>& Taken) {
  // The caption keeps 2 pixels from the sides and 1 from the top and bottom. The clamps keep Right
  // at least Left and Top at most Bottom when the caption is larger than R. Example: R from 0,0 to
  // 100,50 with a 30 by 10 caption gives Left 2, Right 68, Bottom 39, Top 1.
  int Left = R.Left + 2, Right = std::max(Left, R.Right - 2 - Width);
  int Bottom = std::max(R.Top, R.Bottom - Height - 1), Top = std::min(R.Top + 1, Bottom);
  // Covered adds up the overlap with each taken rectangle, so a spot covered by two rectangles
  // counts twice.
  auto Covered = [&](TPoint P) {
    int Area = 0;
    for (const TRect& T : Taken) {
      int W = std::min(T.Right, P.X + Width) - std::max(T.Left, P.X);
      int H = std::min(T.Bottom, P.Y + Height) - std::max(T.Top, P.Y);
      if (W > 0 && H > 0) Area += W * H;
    }
    return Area;
  };
  TPoint Best{Left, Bottom};
  int Least = -1;
  // Corners are tried bottom-left, bottom-right, top-left, top-right. A strictly smaller overlap
  // is needed to replace an earlier corner, and the first corner with no overlap ends the search.
  for (TPoint P : {TPoint{Left, Bottom}, TPoint{Right, Bottom}, TPoint{Left, Top}, TPoint{Right, Top}}) {
    int Area = Covered(P);
    if (Least < 0 || Area < Least) {
      Best = P;
      Least = Area;
    }
    if (Area == 0) break;
  }
  return Best;
}

void DrawLines(TCanvas& Canvas, const TRect& R, const std::vector<std::string>& Lines, TAlignment Alignment,
               TQRVerticalAlignment Vertical) {
  if (R.Width() <= 0 || R.Height() <= 0 || Lines.empty()) return;
  // The height of "Xg" serves as the pitch of every line.
  int LineHeight = Canvas.TextHeight("Xg");
  int Block = LineHeight * static_cast<int>(Lines.size());
  int Y = R.Top;
  // Example: R 50 high with two lines of 16 makes a block of 32, so centring starts 9 below the
  // top and bottom alignment starts 32 above the bottom. A block taller than R starts above it.
  if (Vertical == tlCenter) Y = R.Top + (R.Height() - Block) / 2;
  if (Vertical == tlBottom) Y = R.Bottom - Block;
  // A clear brush leaves the background under the text as it was.
  Canvas.Brush()->SetStyle(bsClear);
  for (const std::string& L : Lines) {
    // Lines above R are still counted in the stepping, but only lines that reach into R and hold
    // text are drawn; drawing stops at the first line that starts at or below the bottom.
    if (Y >= R.Bottom) break;
    if (Y + LineHeight > R.Top && !L.empty()) {
      int X = R.Left;
      if (Alignment == taRightJustify) X = R.Right - Canvas.TextWidth(L);
      if (Alignment == taCenter) X = R.Left + (R.Width() - Canvas.TextWidth(L)) / 2;
      Canvas.TextRect(R, X, Y, L);
    }
    Y += LineHeight;
  }
}

namespace {

// The width of Text in Font. Pages of a report repeat most of their texts
// (headings, names, amounts), and laying text out is the dear part of
// measuring it: widths are kept for the last fonts used.
int Advance(const QFontMetrics& M, const QFont& Font, const QString& Text) {
  struct TFontWidths {
    QFont Font;
    QHash<QString, int> Widths;
  };
  // The cache is static, so it lasts across calls and is shared by every painter. M has to be the
  // metrics of Font, since the width is stored under Font.
  static std::vector<TFontWidths> Cache;
  auto It = std::find_if(Cache.begin(), Cache.end(), [&](const TFontWidths& F) { return F.Font == Font; });
  if (It == Cache.end()) {
    // At 16 fonts, the font added earliest is dropped; finding a font does not move it, so the
    // order is not by last use.
    if (Cache.size() >= 16) Cache.erase(Cache.begin());
    It = Cache.insert(Cache.end(), TFontWidths{Font, {}});
  }
  if (auto W = It->Widths.constFind(Text); W != It->Widths.cend()) return *W;
  // A font's table is emptied whole once it holds 4096 widths, which bounds its memory.
  if (It->Widths.size() >= 4096) It->Widths.clear();
  int W = M.horizontalAdvance(Text);
  It->Widths.insert(Text, W);
  return W;
}

}  // namespace

void DrawLines(QPainter& Painter, const TRect& R, const QFont& Font, const QColor& Color,
               const std::vector<std::string>& Lines, TAlignment Alignment, TQRVerticalAlignment Vertical) {
  if (R.Width() <= 0 || R.Height() <= 0 || Lines.empty()) return;
  QFontMetrics M(Font);
  // The layout is the same as in the TCanvas DrawLines, but the line pitch is the font's own
  // height.
  int LineHeight = M.height();
  int Block = LineHeight * static_cast<int>(Lines.size());
  int Y = R.Top;
  if (Vertical == tlCenter) Y = R.Top + (R.Height() - Block) / 2;
  if (Vertical == tlBottom) Y = R.Bottom - Block;
  // Where each line goes, and whether any of them reaches outside R.
  struct TPlaced {
    QString Text;
    int X, Y;
  };
  // Positions are worked out first, so that the painter is saved and clipped only when some line
  // reaches outside R.
  std::vector<TPlaced> Placed;
  bool Clip = false;
  for (const std::string& L : Lines) {
    if (Y >= R.Bottom) break;
    if (Y + LineHeight > R.Top && !L.empty()) {
      QString T = QString::fromStdString(L);
      int W = Advance(M, Font, T);
      int X = R.Left;
      if (Alignment == taRightJustify) X = R.Right - W;
      if (Alignment == taCenter) X = R.Left + (R.Width() - W) / 2;
      if (X < R.Left || X + W > R.Right || Y < R.Top || Y + LineHeight > R.Bottom) Clip = true;
      Placed.push_back({std::move(T), X, Y});
    }
    Y += LineHeight;
  }
  if (Placed.empty()) return;
  if (Clip) {
    Painter.save();
    Painter.setClipRect(QRect(R.Left, R.Top, R.Width(), R.Height()), Qt::IntersectClip);
  }
  // Font and pen are set only when they differ from the painter's, which saves state changes when
  // many lines or controls share them.
  if (Painter.font() != Font) Painter.setFont(Font);
  if (Painter.pen().color() != Color || Painter.pen().style() != Qt::SolidLine) Painter.setPen(Color);
  // Y is the top of the line while drawText takes the baseline, hence the added ascent.
  for (const TPlaced& P : Placed) Painter.drawText(QPoint(P.X, P.Y + M.ascent()), P.Text);
  if (Clip) Painter.restore();
}

void DrawGraphic(QPainter& Painter, const TRect& R, TGraphic* Graphic, bool Stretch, bool Center) {
  // A null or empty graphic, or an empty rectangle, draws nothing.
  if (!Graphic || Graphic->Empty() || R.Width() <= 0 || R.Height() <= 0) return;
  TCanvas Canvas;
  Canvas.SetHandle(&Painter);
  // Stretching fills R exactly; otherwise the graphic keeps its own size, placed at R's top-left
  // or centred in R.
  if (Stretch) {
    Canvas.StretchDraw(R, Graphic);
  } else {
    TRect At = Bounds(R.Left, R.Top, Graphic->Width(), Graphic->Height());
    if (Center)
      At = Bounds(R.Left + (R.Width() - At.Width()) / 2, R.Top + (R.Height() - At.Height()) / 2, At.Width(),
                  At.Height());
    // Example: a 200 by 100 graphic centred in a 100 by 100 R starts 50 pixels left of R, so the
    // clip is set and only its middle shows.
    bool Clip = At.Left < R.Left || At.Top < R.Top || At.Right > R.Right || At.Bottom > R.Bottom;
    if (Clip) {
      Painter.save();
      Painter.setClipRect(QRect(R.Left, R.Top, R.Width(), R.Height()), Qt::IntersectClip);
    }
    Canvas.StretchDraw(At, Graphic);
    if (Clip) Painter.restore();
  }
  // The canvas lets go of the painter before it is destroyed.
  Canvas.SetHandle(nullptr);
}

void DrawPlaceholder(TCanvas& Canvas, const TRect& R, const std::string& Text) {
  if (R.Width() <= 0 || R.Height() <= 0) return;
  // Every pen setting is set here, since the canvas may carry any pen left from earlier drawing.
  Canvas.Pen()->SetColor(AidLineColor);
  Canvas.Pen()->SetStyle(psDot);
  Canvas.Pen()->SetWidth(1);
  Canvas.Pen()->SetMode(pmCopy);
  Canvas.Brush()->SetStyle(bsClear);
  Canvas.Rectangle(R);
  UseAidFont(Canvas);
  // The text sits 2 pixels in from the sides and 1 from the top and bottom, and is always wrapped
  // by words and centred both ways.
  TRect Inner(R.Left + 2, R.Top + 1, R.Right - 2, R.Bottom - 1);
  DrawLines(Canvas, Inner, BreakLines(Canvas, Text, Inner.Width(), true, false), taCenter, tlCenter);
}

namespace {

// A straight line Thickness pixels thick filling Band (one of its sides is
// Thickness long): solid pens fill it, patterned pens draw one-pixel lines
// side by side so that the pattern keeps its dash length.
void PenStripe(TCanvas& Canvas, const TRect& Band, bool Horizontal) {
  TPen* P = Canvas.Pen();
  // A clear pen draws nothing.
  if (P->Style() == psClear || Band.Width() <= 0 || Band.Height() <= 0) return;
  // Solid pens fill the band with the pen's colour through the brush, whose colour and style are
  // put back afterwards.
  if (P->Style() == psSolid || P->Style() == psInsideFrame) {
    TBrush* B = Canvas.Brush();
    TColor OldColor = B->Color();
    TBrushStyle OldStyle = B->Style();
    B->SetColor(P->Color());
    B->SetStyle(bsSolid);
    Canvas.FillRect(Band);
    B->SetColor(OldColor);
    B->SetStyle(OldStyle);
    return;
  }
  int OldWidth = P->Width();
  P->SetWidth(1);
  int Lines = Horizontal ? Band.Height() : Band.Width();
  for (int I = 0; I < Lines; ++I) {
    if (Horizontal) {
      Canvas.MoveTo(Band.Left, Band.Top + I);
      Canvas.LineTo(Band.Right, Band.Top + I);
    } else {
      Canvas.MoveTo(Band.Left + I, Band.Top);
      Canvas.LineTo(Band.Left + I, Band.Bottom);
    }
  }
  P->SetWidth(OldWidth);
}

}  // namespace

void HorzLine(TCanvas& Canvas, int X1, int X2, int Y, int Thickness) {
  // The stripe runs from Y downwards; a Thickness of 0 or less draws nothing.
  if (Thickness > 0) PenStripe(Canvas, TRect(X1, Y, X2, Y + Thickness), true);
}

void VertLine(TCanvas& Canvas, int X, int Y1, int Y2, int Thickness) {
  // The stripe runs from X to the right; a Thickness of 0 or less draws nothing.
  if (Thickness > 0) PenStripe(Canvas, TRect(X, Y1, X + Thickness, Y2), false);
}

// ---------------------------------------------------------------------------
// Rich text
// ---------------------------------------------------------------------------

namespace {

// The characters 0x80 to 0x9F of the western code page rich text is
// usually written in; the rest of it is Latin-1.
const char16_t WesternHigh[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                  0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

// Bytes from 0x80 to 0x9F come from WesternHigh; every other byte is taken as the code point of
// the same value.
QChar WesternChar(unsigned char B) { return B >= 0x80 && B < 0xA0 ? QChar(WesternHigh[B - 0x80]) : QChar(B); }

// Reads the rich text format: groups, control words and text. Only what
// changes how the text looks on screen is kept.
class TRichTextReader {
public:
  // The reader keeps a reference to Text, which must outlive it, and Start must be the position of
  // the opening brace.
  TRichTextReader(QTextDocument& Document, const std::string& Text, size_t Start)
      : FCursor(&Document), FText(Text), FPos(Start) {}

  void Read() {
    while (FPos < FText.size()) {
      char Ch = FText[FPos];
      // Text read so far is flushed before a group opens or closes, so it keeps the format of the
      // group it was read in. The group's state is saved on entry and put back at its end.
      if (Ch == '{') {
        Flush();
        FStack.push_back(FState);
        ++FPos;
      } else if (Ch == '}') {
        Flush();
        // An unmatched closing brace ends the reading.
        if (FStack.empty()) break;
        FState = FStack.back();
        FStack.pop_back();
        ++FPos;
      } else if (Ch == '\\') {
        ++FPos;
        ReadControl();
      } else {
        ++FPos;
        // Line breaks in the source are not text; only \par and \line make breaks.
        if (Ch != '\r' && Ch != '\n') Byte(static_cast<unsigned char>(Ch));
      }
    }
    Flush();
    // The alignment in force at the end applies to the last paragraph, which no \par has closed.
    ApplyBlockFormat();
  }

private:
  // dSkip drops the text for the rest of the group; dColorTable collects colour entries.
  enum TDestination { dText, dColorTable, dSkip };
  struct TState {
    TDestination Destination = dText;
    bool Bold = false, Italic = false, Underline = false;
    double Points = 0;  // 0: the document's font size
    int Color = 0;      // index in the colour table; 0 is the default colour
    int UnicodeSkip = 1;
    std::optional<Qt::Alignment> Align;
  };

  void ReadControl() {
    if (FPos >= FText.size()) return;
    char C = FText[FPos];
    // A control word is letters, an optional minus and digits; one space after it belongs to the
    // word and is consumed.
    if (std::isalpha(static_cast<unsigned char>(C))) {
      size_t Start = FPos;
      while (FPos < FText.size() && std::isalpha(static_cast<unsigned char>(FText[FPos]))) ++FPos;
      std::string Word = FText.substr(Start, FPos - Start);
      bool Negative = FPos < FText.size() && FText[FPos] == '-';
      if (Negative) ++FPos;
      bool HasParam = false;
      long Param = 0;
      while (FPos < FText.size() && std::isdigit(static_cast<unsigned char>(FText[FPos]))) {
        HasParam = true;
        // Digits after the value reaches ten million are read but ignored, which keeps Param
        // within range.
        if (Param < 10000000) Param = Param * 10 + (FText[FPos] - '0');
        ++FPos;
      }
      if (Negative) Param = -Param;
      if (FPos < FText.size() && FText[FPos] == ' ') ++FPos;
      // Text before a control word is flushed in its current format before the word can change
      // that format.
      Flush();
      Control(Word, HasParam, static_cast<int>(Param));
      return;
    }
    ++FPos;
    switch (C) {
      case '\'': {
        // \' takes up to two hex digits, and fewer at the end of the text; anything that is not
        // all hex makes the byte dropped.
        std::string Hex = FText.substr(FPos, 2);
        FPos += Hex.size();
        char* End = nullptr;
        unsigned long B = std::strtoul(Hex.c_str(), &End, 16);
        if (End && *End == '\0' && !Hex.empty()) Char(WesternChar(static_cast<unsigned char>(B)));
        break;
      }
      // \* makes the rest of the group skipped, whatever its destination word is.
      case '*': FState.Destination = dSkip; break;
      case '\\':
      case '{':
      case '}': Char(QChar(QLatin1Char(C))); break;
      case '~': Char(QChar(0xA0)); break;
      default: break;  // optional hyphens and the like
    }
  }

  void Control(const std::string& W, bool HasParam, int Param) {
    // A toggle with no parameter or a nonzero one turns on: \b starts bold and \b0 ends it.
    bool On = !HasParam || Param != 0;
    // These groups hold no visible text. Header and footer words match by prefix, so headerl and
    // footerf are skipped too.
    if (W == "fonttbl" || W == "stylesheet" || W == "info" || W == "pict" || W == "object" || W == "fldinst" ||
        W.rfind("header", 0) == 0 || W.rfind("footer", 0) == 0) {
      FState.Destination = dSkip;
    } else if (W == "colortbl") {
      FState.Destination = dColorTable;
      // A new colour table replaces any earlier one.
      FColors.clear();
      FPending = {};
    } else if (W == "red" || W == "green" || W == "blue") {
      FPending.Set = true;
      (W == "red" ? FPending.R : W == "green" ? FPending.G : FPending.B) = std::clamp(Param, 0, 255);
    } else if (W == "par") {
      if (FState.Destination == dText) {
        // The alignment goes to the paragraph being closed before a new block starts; outside the
        // text destination, \par does nothing.
        ApplyBlockFormat();
        FCursor.insertBlock();
      }
    } else if (W == "line") {
      Char(QChar(QChar::LineSeparator));
    } else if (W == "tab") {
      Char(QLatin1Char('\t'));
    } else if (W == "b") {
      FState.Bold = On;
    } else if (W == "i") {
      FState.Italic = On;
    } else if (W == "ul") {
      FState.Underline = On;
    } else if (W == "ulnone") {
      FState.Underline = false;
    } else if (W == "plain") {
      FState.Bold = FState.Italic = FState.Underline = false;
      FState.Points = 0;
      FState.Color = 0;
    } else if (W == "fs") {
      // Sizes are in half points: \fs24 is 12 points. No parameter, or one not above 0, goes back
      // to the document's size.
      FState.Points = HasParam && Param > 0 ? Param / 2.0 : 0;
    } else if (W == "cf") {
      FState.Color = Param;
    } else if (W == "pard") {
      FState.Align.reset();
    } else if (W == "ql") {
      FState.Align = Qt::AlignLeft;
    } else if (W == "qr") {
      FState.Align = Qt::AlignRight;
    } else if (W == "qc") {
      FState.Align = Qt::AlignHCenter;
    } else if (W == "qj") {
      FState.Align = Qt::AlignJustify;
    } else if (W == "uc") {
      FState.UnicodeSkip = std::max(0, Param);
    } else if (W == "u") {
      int Code = Param < 0 ? Param + 65536 : Param;
      Char(QChar(static_cast<char16_t>(Code)));
      FSkip = FState.UnicodeSkip;
    }
  }

  // A byte of text: ASCII, or part of a UTF-8 sequence of text kept in UTF-8.
  void Byte(unsigned char B) {
    // Each byte and each escaped character counts as one fallback character to drop.
    if (FSkip > 0) {
      --FSkip;
      return;
    }
    if (FState.Destination == dColorTable) {
      // Each semicolon closes a colour entry, so an entry's place in FColors is the index \cf
      // uses.
      if (B == ';') {
        // An entry without components is the default colour.
        FColors.push_back(FPending.Set ? QColor(FPending.R, FPending.G, FPending.B) : QColor());
        FPending = {};
      }
      return;
    }
    if (FState.Destination != dText) return;
    // Bytes are collected rather than added one by one, so a multi-byte UTF-8 sequence is decoded
    // whole.
    FBytes.push_back(static_cast<char>(B));
  }

  void Char(QChar C) {
    if (FSkip > 0) {
      --FSkip;
      return;
    }
    if (FState.Destination != dText) return;
    // Pending bytes go out first, so the text keeps its order.
    FlushBytes();
    FRun += C;
  }

  void FlushBytes() {
    if (FBytes.empty()) return;
    FRun += QString::fromUtf8(FBytes.data(), static_cast<qsizetype>(FBytes.size()));
    FBytes.clear();
  }

  // Writes the text read so far in the format it was read in.
  void Flush() {
    FlushBytes();
    if (FRun.isEmpty()) return;
    QTextCharFormat F;
    F.setFontWeight(FState.Bold ? QFont::Bold : QFont::Normal);
    F.setFontItalic(FState.Italic);
    F.setFontUnderline(FState.Underline);
    // Points at 96 pixels per inch, as the report's fonts are.
    if (FState.Points > 0) F.setProperty(QTextFormat::FontPixelSize, qRound(FState.Points * 96 / 72));
    // Colour 0, an index past the table, or an entry without components leaves the default colour.
    if (FState.Color > 0 && FState.Color < static_cast<int>(FColors.size()) && FColors[FState.Color].isValid())
      F.setForeground(FColors[FState.Color]);
    FCursor.insertText(FRun, F);
    FRun.clear();
  }

  void ApplyBlockFormat() {
    // Without an explicit alignment, the block keeps the format it has.
    if (!FState.Align) return;
    QTextBlockFormat B = FCursor.blockFormat();
    B.setAlignment(*FState.Align);
    FCursor.setBlockFormat(B);
  }

  QTextCursor FCursor;
  const std::string& FText;
  size_t FPos;
  TState FState;
  // Saved states of the enclosing groups, one for each open brace.
  std::vector<TState> FStack;
  std::vector<QColor> FColors;
  struct {
    bool Set = false;
    int R = 0, G = 0, B = 0;
  } FPending;
  // Text bytes not yet decoded.
  std::string FBytes;
  // Decoded text not yet written to the document.
  QString FRun;
  int FSkip = 0;
};

}  // namespace

void FillRichText(QTextDocument& Document, const std::string& Text) {
  // Whatever the document held is cleared first, for both plain and rich text.
  Document.clear();
  size_t Start = Text.find_first_not_of(" \t\r\n");
  // Rich text is recognised only by "{\rtf" after leading whitespace; anything else is plain text
  // with its trailing line breaks removed.
  if (Start == std::string::npos || Text.compare(Start, 5, "{\\rtf") != 0) {
    std::string Plain = Text;
    while (!Plain.empty() && (Plain.back() == '\n' || Plain.back() == '\r')) Plain.pop_back();
    Document.setPlainText(QString::fromStdString(Plain));
    return;
  }
  // The reader starts at the opening brace, past the leading whitespace.
  TRichTextReader(Document, Text, Start).Read();
}

}  // namespace ReportPainting
