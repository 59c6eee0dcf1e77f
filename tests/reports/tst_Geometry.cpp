// Report geometry: pixels and millimetres agree both ways, paper sizes,
// units, zoom and the stacking of bands.
#include "reports/Bands.h"
#include "reports/ExportFilters.h"
#include "reports/Pictures.h"
#include "reports/ReportFiles.h"
#include "support/SampleReports.h"

#include <gtest/gtest.h>

namespace {

TEST(Geometry, PaperSizesInBothOrientationsAndEveryUnit) {
  TObjectPtr<TQuickRep> R(new TQuickRep(nullptr));
  TQRPage* P = R->Page();
  // Covers each paper size whose enum value comes before Custom.
  for (int I = 0; I < static_cast<int>(TQRPaperSize::Custom); ++I) {
    auto Size = static_cast<TQRPaperSize>(I);
    TPaperDimensions D = PaperDimensions(Size);
    P->SetOrientation(poPortrait);
    P->SetPaperSize(Size);
    // Native values are tenths of a millimetre, so mm = native / 10, inches = native / 254 and
    // pixels = native × 96 / 254.
    R->SetUnits(TQRUnit::Native);
    EXPECT_DOUBLE_EQ(P->Value(TQRPage::vWidth), D.Width) << I;
    EXPECT_DOUBLE_EQ(P->Value(TQRPage::vLength), D.Length) << I;
    P->SetOrientation(poLandscape);
    EXPECT_DOUBLE_EQ(P->Value(3), D.Length) << I;
    EXPECT_DOUBLE_EQ(P->Value(1), D.Width) << I;
    R->SetUnits(TQRUnit::MM);
    // In landscape the page's width is the paper's length.
    EXPECT_DOUBLE_EQ(P->Width(), D.Length / 10);
    R->SetUnits(TQRUnit::Inches);
    EXPECT_DOUBLE_EQ(P->Width(), D.Length / 254);
    R->SetUnits(TQRUnit::Pixels);
    EXPECT_NEAR(P->Width(), D.Length * 96 / 254, 1e-9);
  }
  // The values written to a custom paper stay.
  R->SetUnits(TQRUnit::MM);
  P->SetOrientation(poPortrait);
  P->SetPaperSize(TQRPaperSize::Custom);
  P->SetWidth(98.95);
  P->SetLength(40);
  // Choosing Custom again keeps the written size. 98.95 mm × 96 / 25.4 ≈ 373.98 rounds to 374, and
  // 40 mm gives 151.18, so 151.
  P->SetPaperSize(TQRPaperSize::Custom);
  EXPECT_DOUBLE_EQ(P->Width(), 98.95);
  EXPECT_EQ(R->Width(), 374);
  EXPECT_EQ(R->Height(), 151);
}

TEST(Geometry, TheReportIsAsLargeAsItsPageAtItsZoom) {
  TObjectPtr<TQuickRep> R(new TQuickRep(nullptr));
  R->Page()->SetPaperSize(TQRPaperSize::A4);
  // A4 is 210 by 297 mm: 793.7 and 1122.5 pixels at 96 per inch, rounded to 794 and 1123. Letter
  // is 8.5 by 11 inches: 816 by 1056.
  EXPECT_EQ(R->Width(), 794);
  EXPECT_EQ(R->Height(), 1123);
  R->Page()->SetPaperSize(TQRPaperSize::Letter);
  EXPECT_EQ(R->Width(), 816);
  EXPECT_EQ(R->Height(), 1056);
  R->Page()->SetPaperSize(TQRPaperSize::A4);
  R->SetZoom(140);
  // At 140 percent: 793.7 × 1.4 ≈ 1111.2 gives 1111, and 1122.5 × 1.4 ≈ 1571.5 gives 1572.
  EXPECT_EQ(R->Width(), 1111);
  EXPECT_EQ(R->Height(), 1572);
  EXPECT_THROW(R->SetZoom(0), EConvertError);
}

TEST(Geometry, PixelsAndMillimetresFollowEachOther) {
  TObjectPtr<TQuickRep> R(new TQuickRep(nullptr));
  auto* Band = new TQRBand(R.get());
  Band->SetParent(R.get());
  auto* Label = new TQRLabel(R.get());
  Label->SetParent(Band);
  Label->SetBounds(68, 5, 12, 20);
  TQRPrintableSize* S = Label->Size();
  // Values are pixels × 254 / 96 in tenths of a millimetre: 20 px gives 52.917, 68 gives 179.917,
  // 5 gives 13.229 and 12 gives 31.75.
  EXPECT_NEAR(S->Values(TQRPrintableSize::vHeight), 52.9166666666667, 1e-9);
  EXPECT_NEAR(S->Values(TQRPrintableSize::vLeft), 179.916666666667, 1e-9);
  EXPECT_NEAR(S->Values(TQRPrintableSize::vTop), 13.2291666666667, 1e-9);
  EXPECT_NEAR(S->Values(TQRPrintableSize::vWidth), 31.75, 1e-9);
  // At another zoom the millimetres stay and the pixels follow.
  R->SetZoom(200);
  // Doubling the zoom doubles the pixels, 68 to 136 and 12 to 24, from the unchanged millimetres.
  EXPECT_EQ(Label->Left(), 136);
  EXPECT_EQ(Label->Width(), 24);
  EXPECT_NEAR(S->Values(TQRPrintableSize::vLeft), 179.916666666667, 1e-9);
  EXPECT_EQ(Band->Width(), R->PrintableRect().Width()) << "bands span the page between the margins";
}

TEST(Geometry, BandsStackFromTheTopMarginInBandOrder) {
  TObjectPtr<TQuickRep> R(new TQuickRep(nullptr));
  auto Add = [&](TQRCustomBand* B, int Height) {
    B->SetParent(R.get());
    B->SetHeight(Height);
    return B;
  };
  // Bands are created out of print order to show that stacking follows band type, not creation
  // order.
  auto* Footer = Add(new TQRBand(R.get()), 30);
  static_cast<TQRBand*>(Footer)->SetBandType(rbPageFooter);
  auto* Detail = Add(new TQRBand(R.get()), 20);
  static_cast<TQRBand*>(Detail)->SetBandType(rbDetail);
  auto* Title = Add(new TQRBand(R.get()), 40);
  auto* Child = new TQRChildBand(R.get());
  Child->SetParentBand(Title);
  Add(Child, 10);
  auto* Summary = Add(new TQRBand(R.get()), 25);
  static_cast<TQRBand*>(Summary)->SetBandType(rbSummary);
  auto* Sub = Add(new TQRSubDetail(R.get()), 15);
  // A4, 10 mm margins: 38 pixels from the top and the left, 718 wide.
  EXPECT_EQ(Title->Top(), 38);
  EXPECT_EQ(Child->Top(), 78);
  EXPECT_EQ(Detail->Top(), 88);
  EXPECT_EQ(Sub->Top(), 108);
  EXPECT_EQ(Summary->Top(), 123);
  EXPECT_EQ(Footer->Top(), 148);
  for (TQRCustomBand* B : R->BandList()) {
    EXPECT_EQ(B->Left(), 38);
    EXPECT_EQ(B->Width(), 718);
    EXPECT_EQ(B->ParentReport(), R.get());
  }
  // 718 × 254 / 96 = 1899.708 tenths of a millimetre.
  EXPECT_NEAR(Title->Size()->Values(TQRBandSize::vWidth), 1899.70833333333, 1e-9);
  // A taller title moves everything below it.
  Title->SetHeight(50);
  // Growing the title by 10 moves every band below it by 10.
  EXPECT_EQ(Child->Top(), 88);
  EXPECT_EQ(Footer->Top(), 158);
}

TEST(Geometry, ChildBandsInARingAreLaidOutAcrossThePage) {
  // Each follows the other, so neither has a parent to take its width from:
  // the report must still lay them out rather than go round for ever.
  TObjectPtr<TQuickRep> R(new TQuickRep(nullptr));
  R->Page()->SetColumns(2);
  auto* A = new TQRChildBand(R.get());
  auto* B = new TQRChildBand(R.get());
  A->SetParent(R.get());
  B->SetParent(R.get());
  A->SetParentBand(B);
  B->SetParentBand(A);
  // Neither band ends up column-wise, so each spans the 718 pixels between the margins even on a
  // two-column page.
  EXPECT_FALSE(A->ColumnWise());
  EXPECT_EQ(A->Width(), 718);
}

TEST(ReportText, AReportBuiltInCodeWritesReadsAndWritesAgainTheSame) {
  TObjectPtr<TQuickRep> R(SampleReports::BuildSampleReport());
  std::string First = ReportToText(R.get());
  TObjectPtr<TQuickRep> Copy(new TQuickRep(nullptr));
  ReadReportText(First, Copy.get());
  // Writing, reading and writing again gives identical text. The checks below confirm that links
  // between components also come back.
  EXPECT_EQ(ReportToText(Copy.get()), First);
  // The bands came back where they were, with their printables.
  for (TQRCustomBand* B : R->BandList()) {
    auto* Other = dynamic_cast<TQRCustomBand*>(Copy->FindComponent(B->Name()));
    ASSERT_TRUE(Other) << B->Name();
    EXPECT_EQ(Other->BoundsRect(), B->BoundsRect()) << B->Name();
    EXPECT_EQ(Other->ParentReport(), Copy.get());
  }
  auto* Label = dynamic_cast<TQRLabel*>(Copy->FindComponent("lbTitulo"));
  ASSERT_TRUE(Label);
  EXPECT_EQ(Label->Parent(), Copy->FindComponent("Titulo"));
  // The negative height is kept as written.
  EXPECT_EQ(Label->Font()->Height(), -26);
  EXPECT_EQ(static_cast<TQRGroup*>(Copy->FindComponent("Grupo"))->FooterBand(), Copy->FindComponent("PieGrupo"));
  EXPECT_EQ(static_cast<TQRExpr*>(Copy->FindComponent("exPedidos"))->Master(), Copy->FindComponent("Lineas"));
  auto* Logo = dynamic_cast<TQRImage*>(Copy->FindComponent("imLogo"));
  ASSERT_TRUE(Logo && Logo->Picture()->Graphic());
  EXPECT_EQ(Logo->Picture()->Graphic()->Width(), 56);
}

TEST(ReportText, StoredMillimetresWinOverRoundedPixelsOnlyWherePixelsWereNotGiven) {
  // A shape without Width keeps 65 pixels' worth; the label's pixels and
  // millimetres disagree by a rounding, and both are kept as written.
  const char* Text =
      "object R: TQuickRep\n"
      "  object B: TQRBand\n"
      "    Left = 38\n"
      "    Top = 38\n"
      "    Width = 718\n"
      "    Height = 40\n"
      "    Size.Values = (\n"
      "      105.833333333333\n"
      "      1899.70833333333)\n"
      "    object L: TQRLabel\n"
      "      Left = 10\n"
      "      Top = 2\n"
      "      Width = 50\n"
      "      Height = 17\n"
      "      Size.Values = (\n"
      "        44.9791666666667\n"
      "        25\n"
      "        5.29166666666667\n"
      "        132.291666666667)\n"
      "    end\n"
      "    object S: TQRShape\n"
      "      Left = 100\n"
      "      Top = 0\n"
      "      Height = 40\n"
      "      Size.Values = (\n"
      "        105.833333333333\n"
      "        264.583333333333\n"
      "        0\n"
      "        171.979166666667)\n"
      "    end\n"
      "  end\n"
      "end\n";
  TObjectPtr<TQuickRep> R(new TQuickRep(nullptr));
  ReadReportText(Text, R.get());
  auto* L = static_cast<TQRLabel*>(R->FindComponent("L"));
  EXPECT_EQ(L->Left(), 10);
  EXPECT_DOUBLE_EQ(L->Size()->Values(TQRPrintableSize::vLeft), 25);
  auto* S = static_cast<TQRShape*>(R->FindComponent("S"));
  // 171.979 tenths of a millimetre × 96 / 254 = 65 pixels, taken from the stored size because no
  // Width was given.
  EXPECT_EQ(S->Width(), 65);
  std::string Out = ReportToText(R.get());
  // Written text uses CRLF line ends and keeps the label's pixels and millimetres as read.
  EXPECT_NE(Out.find("      Left = 10\r\n"), std::string::npos);
  EXPECT_NE(Out.find("        25\r\n"), std::string::npos);
}

}  // namespace

namespace {

TEST(Geometry, ABandMovedToAReportOfAnotherZoomTakesItsPixelsWithWhatIsOnIt) {
  TObjectPtr<TQuickRep> R(new TQuickRep(nullptr));
  R->SetZoom(200);
  auto* Band = new TQRBand(R.get());
  Band->SetHeight(20);
  auto* Label = new TQRLabel(R.get());
  Label->SetParent(Band);
  Label->SetBounds(10, 4, 50, 17);
  // The label's bounds were given before the band joined a report at zoom 200. Joining scales both
  // by two: height 20 to 40, left 10 to 20, width 50 to 100.
  Band->SetParent(R.get());
  EXPECT_EQ(Band->Height(), 40);
  EXPECT_EQ(Label->Left(), 20);
  EXPECT_EQ(Label->Width(), 100);
  // And back to an unzoomed report.
  TObjectPtr<TQuickRep> Other(new TQuickRep(nullptr));
  // Moving to a report at zoom 100 halves the pixels again.
  Band->SetParent(Other.get());
  EXPECT_EQ(Band->Height(), 20);
  EXPECT_EQ(Label->Width(), 50);
  // Returns the band to R, its owner, before Other goes out of scope.
  Band->SetParent(R.get());
}

}  // namespace
