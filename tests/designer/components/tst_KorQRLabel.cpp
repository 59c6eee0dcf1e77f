// The designable label: the only control that passes presses on to the
// user's OnMouseDown (its drags on the grid are in the family's table).
#include "DesignFixture.h"

namespace {

using KorQRLabel = DesignTest;

// Two clicks on each control, left then right: the log gets one entry per press that reached the
// user's handler, so its length alone shows which controls pass presses on.
TEST_F(KorQRLabel, OnlyTheLabelCallsTheUsersOnMouseDownForEveryButton) {
  auto* Band = NewBand("Detalle", 100);
  auto* Label = Put<TKorQRLabel>(Band, "Etiqueta", 8, 8, 80, 20);
  auto* Text = Put<TKorQRDBText>(Band, "Campo", 8, 40, 80, 20);
  ShowForm();
  std::vector<std::string> Log;
  // Each entry is the sender's name, the button as its enum ordinal and the client point, so a
  // right press on the label at (7, 3) reads "Etiqueta 1 7,3" and a left one reads 0.
  auto Record = [&](TObject* S, TMouseButton B, TShiftState, int X, int Y) {
    Log.push_back(Format("%s %d %d,%d", {static_cast<TComponent*>(S)->Name(), int(B), X, Y}));
  };
  Label->SetUserOnMouseDown(Record);
  // The same handler goes on the field, so if the log has no field entries, the field never called
  // it.
  Text->SetUserOnMouseDown(Record);
  Click(Label, {5, 6});
  Click(Label, {7, 3}, Qt::RightButton);
  Click(Text, {5, 6});
  Click(Text, {5, 6}, Qt::RightButton);
  // Only the label's two presses appear, in click order; both buttons count, and neither of the
  // field's clicks does.
  EXPECT_EQ(Log, (std::vector<std::string>{"Etiqueta 0 5,6", "Etiqueta 1 7,3"}));
  // The field keeps its handler all the same.
  EXPECT_TRUE(bool(Text->UserOnMouseDown()));
}

}  // namespace

namespace {

// A small order list laid out with the designable classes; with
// OMB_WRITE_SCREENSHOTS naming a folder, the report with its title label
// selected is written there (docs/screenshots/components-selected-label.png).
TEST_F(KorQRLabel, ASelectedLabelInASampleReportShowsItsMarks) {
  // The title is the report's own; the heading below carries the same text as its caption, so what
  // shows on the band comes from the label.
  Report->SetReportTitle("Pedidos del día");
  // Frame draws gray lines above and below a band and hands the band back, so it can wrap NewBand
  // calls inline.
  auto Frame = [](TQRCustomBand* B) {
    B->Frame()->SetDrawTop(true);
    B->Frame()->SetDrawBottom(true);
    B->Frame()->SetColor(clGray);
    return B;
  };
  auto* Title = Frame(NewBand("Titulo", 64, rbTitle));
  auto* Heads = Frame(NewBand("Cabecera", 28, rbColumnHeader));
  Heads->SetColor(TColor(0xF2E6DA));
  auto* Detail = NewBand("Detalle", 72);
  auto* Notes = Frame(NewBand<TKorQRChildBand>("Notas", 56));
  // The notes band is tied to the detail band as its parent; the cast is needed because Frame
  // hands back the base band type.
  static_cast<TKorQRChildBand*>(Notes)->SetParentBand(Detail);
  auto* Summary = Frame(NewBand("Resumen", 36, rbSummary));

  auto* Heading = Put<TKorQRLabel>(Title, "Encabezado", 12, 10, 196, 30);
  Heading->SetCaption("Pedidos del día");
  Heading->Font()->SetName("Arial");
  Heading->Font()->SetSize(18);
  Heading->Font()->SetStyle({fsBold});
  Heading->Font()->SetColor(clNavy);
  auto* Rule = Put<TKorQRShape>(Title, "Linea", 12, 44, 440, 8);
  Rule->SetShape(qrsHorLine);
  Rule->Pen()->SetColor(clNavy);
  Rule->Pen()->SetWidth(2);
  // Column heads start at x 12 and step 140 pixels, so with a width of 120 they sit at 12, 152 and
  // 292 with 20-pixel gaps.
  int X = 12;
  for (const char* Head : {"Cliente", "Fecha", "Importe"}) {
    auto* L = Put<TKorQRLabel>(Heads, (std::string("Col") + Head).c_str(), X, 6, 120, 18);
    L->SetCaption(Head);
    L->SetTransparent(true);
    L->Font()->SetStyle({fsBold});
    X += 140;
  }
  auto* Customer = Put<TKorQRDBText>(Detail, "Cliente", 12, 8, 120, 18);
  Customer->SetDataField("customer");
  auto* Date = Put<TKorQRDBText>(Detail, "Fecha", 152, 8, 120, 18);
  Date->SetDataField("order_date");
  // The amount is an expression computed from two fields, not a single data field.
  auto* Amount = Put<TKorQRExpr>(Detail, "Importe", 282, 8, 110, 18);
  Amount->SetExpression("quantity * price");
  Amount->SetAlignment(taRightJustify);
  Put<TKorQRDBImage>(Detail, "Foto", 400, 6, 60, 60)->SetDataField("photo");
  auto* Remarks = Put<TKorQRDBRichText>(Notes, "Observaciones", 12, 4, 380, 48);
  Remarks->SetDataField("notes");
  auto* Total = Put<TKorQRExpr>(Summary, "Total", 212, 8, 180, 18);
  Total->SetExpression("SUM(quantity * price)");
  Total->SetAlignment(taRightJustify);
  Total->Font()->SetStyle({fsBold});

  ShowForm();
  // The press lands inside the 196 by 30 heading but clear of its mid-side marks, so it selects
  // without starting a resize.
  Click(Heading, {100, 14});
  ASSERT_TRUE(Heading->Focused());
  // Lets the queued repaints run before grabbing, so the marks are in the image.
  QApplication::processEvents();
  // Converted to one 32-bit format so the red test reads every pixel the same way.
  QImage Img = Form->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Four marks on the heading, none elsewhere.
  QPoint At = Heading->Widget()->mapTo(Form->Widget(), QPoint(0, 0));
  // The heading's rectangle in form coordinates; together with the whole-image count it shows
  // every red pixel belongs to the heading.
  TRect Marked = Bounds(At.x(), At.y(), Heading->Width(), Heading->Height());
  // Four marks of 4 by 4 pixels give 64 red pixels; the same count over the whole image leaves
  // none for any other control.
  EXPECT_EQ(Count(Img, Marked, IsRed), 4 * 16);
  EXPECT_EQ(Count(Img, Whole(Img), IsRed), 4 * 16);
  // An unset or empty variable skips the file; a failed save reports the path it tried.
  if (const char* Dir = std::getenv("OMB_WRITE_SCREENSHOTS"); Dir && *Dir) {
    QString File = QString::fromUtf8(Dir) + "/components-selected-label.png";
    EXPECT_TRUE(Img.save(File, "PNG")) << File.toStdString();
  }
}

}  // namespace
