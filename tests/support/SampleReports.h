// The sample report of the report tests: designed in code with a band of
// every kind and a printable of every kind, as a user would lay it out.
#pragma once

#include "reports/Bands.h"
#include "reports/ExportFilters.h"
#include "reports/Pictures.h"
#include "reports/ReportFiles.h"

#include <string>

namespace SampleReports {

// A 56-pixel emblem: a navy disc with a white initial.
inline TBitmap* NewLogo() {
  auto* B = new TBitmap;
  B->SetWidth(56);
  B->SetHeight(56);
  TCanvas* C = B->Canvas();
  C->Brush()->SetColor(clWhite);
  C->FillRect(Rect(0, 0, 56, 56));
  C->Brush()->SetColor(clNavy);
  C->Pen()->SetColor(clNavy);
  C->Ellipse(0, 0, 56, 56);
  C->Brush()->SetColor(RGB(255, 190, 0));
  C->Pen()->SetColor(RGB(255, 190, 0));
  C->Rectangle(10, 33, 46, 38);
  C->Font()->SetName("Arial");
  C->Font()->SetHeight(-30);
  C->Font()->SetStyle({fsBold});
  C->Font()->SetColor(clWhite);
  C->Brush()->SetStyle(bsClear);
  C->TextOut((56 - C->TextWidth("V")) / 2, 2, "V");
  return B;
}

// "Sales by customer": title with logo, column heads on a shaded bar,
// a group per country with its footer, customers with their order lines
// and notes, grand totals and a page footer.
inline TQuickRep* BuildSampleReport() {
  auto* R = new TQuickRep(nullptr);
  R->SetName("Ventas");
  R->SetReportTitle("Ventas por cliente");
  auto Band = [&](TQRCustomBand* B, const char* Name, int Height) {
    B->SetName(Name);
    B->SetParent(R);
    B->SetHeight(Height);
    return B;
  };
  auto* Title = Band(new TQRBand(R), "Titulo", 72);
  auto* Header = Band(new TQRBand(R), "Cabecera", 42);
  static_cast<TQRBand*>(Header)->SetBandType(rbPageHeader);
  auto* Group = static_cast<TQRGroup*>(Band(new TQRGroup(R), "Grupo", 36));
  Group->SetExpression("customers.country");
  Group->SetMaster(R);
  auto* Detail = Band(new TQRBand(R), "Detalle", 32);
  static_cast<TQRBand*>(Detail)->SetBandType(rbDetail);
  auto* Lines = static_cast<TQRSubDetail*>(Band(new TQRSubDetail(R), "Lineas", 28));
  Lines->SetMaster(R);
  auto* Notes = static_cast<TQRChildBand*>(Band(new TQRChildBand(R), "Notas", 50));
  Notes->SetParentBand(Detail);
  auto* GroupFooter = Band(new TQRBand(R), "PieGrupo", 34);
  static_cast<TQRBand*>(GroupFooter)->SetBandType(rbGroupFooter);
  Group->SetFooterBand(GroupFooter);
  auto* Summary = Band(new TQRBand(R), "Resumen", 58);
  static_cast<TQRBand*>(Summary)->SetBandType(rbSummary);
  auto* Footer = Band(new TQRBand(R), "Pie", 40);
  static_cast<TQRBand*>(Footer)->SetBandType(rbPageFooter);

  auto Place = [&](auto* P, const char* Name, TQRCustomBand* On, int L, int T, int W, int H) {
    P->SetName(Name);
    P->SetParent(On);
    P->SetBounds(L, T, W, H);
    return P;
  };
  auto Label = [&](const char* Name, TQRCustomBand* On, int L, int T, int W, int H, const char* Caption) {
    auto* Lb = Place(new TQRLabel(R), Name, On, L, T, W, H);
    Lb->SetCaption(Caption);
    return Lb;
  };

  // Title: logo, title, subtitle and the date of printing.
  auto* Logo = Place(new TQRImage(R), "imLogo", Title, 0, 6, 56, 56);
  {
    TObjectPtr<TBitmap> B(NewLogo());
    Logo->Picture()->SetGraphic(B.get());
  }
  Logo->SetStretch(true);
  auto* TitleLabel = Label("lbTitulo", Title, 70, 8, 420, 30, "Ventas por cliente");
  TitleLabel->Font()->SetHeight(-26);
  TitleLabel->Font()->SetStyle({fsBold});
  TitleLabel->Font()->SetColor(clNavy);
  auto* Subtitle =
      Label("lbSubtitulo", Title, 70, 40, 420, 17, "Pedidos del a\xc3\xb1o agrupados por pa\xc3\xads y cliente");
  Subtitle->Font()->SetColor(clGray);
  auto* Date = Place(new TQRSysData(R), "sdFecha", Title, 518, 8, 200, 17);
  Date->SetData(qrsDate);
  Date->SetText("Fecha: ");
  Date->SetAlignment(taRightJustify);
  Date->SetAutoSize(false);

  // Page header: the column heads on a shaded bar with rules between them.
  auto* Bar = Place(new TQRShape(R), "shCabecera", Header, 0, 4, 718, 24);
  Bar->Brush()->SetColor(RGB(221, 230, 244));
  Bar->Pen()->SetColor(clNavy);
  struct {
    const char* Name;
    int Left, Width;
    const char* Caption;
    TAlignment Align;
  } Heads[] = {{"lbCliente", 8, 230, "Cliente", taLeftJustify},
               {"lbCiudad", 250, 180, "Ciudad", taLeftJustify},
               {"lbPedidos", 440, 110, "Pedidos", taRightJustify},
               {"lbImporte", 570, 140, "Importe", taRightJustify}};
  for (const auto& H : Heads) {
    auto* Lb = Label(H.Name, Header, H.Left, 8, H.Width, 17, H.Caption);
    Lb->SetAlignment(H.Align);
    Lb->SetAutoSize(false);
    Lb->SetTransparent(true);
    Lb->Font()->SetStyle({fsBold});
    Lb->Font()->SetColor(clNavy);
  }
  for (int X : {242, 434, 560}) {
    auto* Rule = Place(new TQRShape(R), (std::string("shRegla") + std::to_string(X)).c_str(), Header, X, 4, 3, 24);
    Rule->SetShape(qrsVertLine);
    Rule->Pen()->SetColor(clNavy);
  }

  // Group header: the country, underlined by its frame.
  auto* Country = Place(new TQRDBText(R), "dbPais", Group, 0, 4, 300, 20);
  Country->SetDataField("country");
  Country->Font()->SetHeight(-15);
  Country->Font()->SetStyle({fsBold});
  Country->Frame()->SetDrawBottom(true);
  Country->Frame()->SetColor(clNavy);

  // Detail: the customer, the city, the count and sum of its orders.
  Place(new TQRDBText(R), "dbNombre", Detail, 8, 2, 230, 17)->SetDataField("name");
  Place(new TQRDBText(R), "dbCiudad", Detail, 250, 2, 180, 17)->SetDataField("city");
  auto* Count = Place(new TQRExpr(R), "exPedidos", Detail, 440, 2, 110, 17);
  Count->SetExpression("COUNT");
  Count->SetAlignment(taRightJustify);
  Count->SetMaster(Lines);
  auto* Sum = Place(new TQRExpr(R), "exImporte", Detail, 570, 2, 140, 17);
  Sum->SetExpression("SUM(orders.total)");
  Sum->SetAlignment(taRightJustify);
  Sum->SetMask("#,##0.00");
  Sum->SetMaster(Lines);

  // Order lines, indented and smaller.
  auto* Product = Place(new TQRDBText(R), "dbProducto", Lines, 24, 1, 300, 15);
  Product->SetDataField("product");
  Product->Font()->SetHeight(-11);
  Product->Font()->SetStyle({fsItalic});
  auto* Amount = Place(new TQRDBText(R), "dbTotal", Lines, 570, 1, 140, 15);
  Amount->SetDataField("total");
  Amount->SetAlignment(taRightJustify);
  Amount->Font()->SetHeight(-11);

  // Notes of the customer: plain lines and formatted text.
  auto* Memo = Place(new TQRMemo(R), "mmNotas", Notes, 24, 2, 330, 34);
  Memo->Lines()->SetText(
      "Cliente desde 2019; pago a 30 d\xc3\xad"
      "as.\nEntregas s\xc3\xb3lo por la ma\xc3\xb1"
      "ana.");
  Memo->Font()->SetHeight(-11);
  Memo->Font()->SetColor(RGB(64, 64, 64));
  auto* Rich = Place(new TQRRichText(R), "rtAviso", Notes, 380, 2, 330, 34);
  Rich->Lines()->SetText(
      "{\\rtf1\\ansi{\\colortbl;\\red192\\green0\\blue0;}\\fs18 {\\b Aviso:} cr\\'e9dito "
      "{\\cf1\\b bloqueado} hasta nuevo pago.\\par {\\i Revisar con administraci\\'f3n.}}");

  // Group footer: the country's subtotal.
  auto* SubLabel = Label("lbSubtotal", GroupFooter, 250, 4, 180, 17, "Subtotal del pa\xc3\xads");
  SubLabel->Font()->SetStyle({fsItalic});
  auto* Subtotal = Place(new TQRExpr(R), "exSubtotal", GroupFooter, 570, 4, 140, 17);
  Subtotal->SetExpression("SUM(orders.total)");
  Subtotal->SetAlignment(taRightJustify);
  Subtotal->Frame()->SetDrawTop(true);

  // Summary: grand total between two rules, and a stamp.
  auto* Rules = Place(new TQRShape(R), "shTotales", Summary, 240, 6, 478, 28);
  Rules->SetShape(qrsTopAndBottom);
  Rules->Pen()->SetWidth(2);
  auto* TotalLabel = Label("lbTotal", Summary, 250, 11, 180, 17, "Total general");
  TotalLabel->Font()->SetStyle({fsBold});
  auto* Total = Place(new TQRExpr(R), "exTotal", Summary, 570, 11, 140, 17);
  Total->SetExpression("SUM(orders.total)");
  Total->SetAlignment(taRightJustify);
  Total->Font()->SetStyle({fsBold});
  auto* Stamp = Place(new TQRShape(R), "shSello", Summary, 8, 2, 40, 40);
  Stamp->SetShape(qrsCircle);
  Stamp->Pen()->SetColor(RGB(0, 128, 64));
  Stamp->Pen()->SetWidth(2);
  Stamp->Brush()->SetColor(RGB(220, 245, 228));
  auto* StampText = Label("lbSello", Summary, 56, 13, 160, 17, "Revisado");
  StampText->Font()->SetColor(RGB(0, 128, 64));
  StampText->Font()->SetStyle({fsBold, fsItalic});

  // Page footer: a rule, the time of printing and the page number.
  auto* Rule = Place(new TQRShape(R), "shPie", Footer, 0, 0, 718, 6);
  Rule->SetShape(qrsHorLine);
  Rule->Pen()->SetColor(clGray);
  auto* When = Place(new TQRSysData(R), "sdHora", Footer, 0, 8, 200, 17);
  When->SetData(qrsDateTime);
  When->Font()->SetColor(clGray);
  auto* Page = Place(new TQRSysData(R), "sdPagina", Footer, 518, 8, 200, 17);
  Page->SetData(qrsPageNumber);
  Page->SetText("P\xc3\xa1gina ");
  Page->SetAlignment(taRightJustify);
  Page->SetAutoSize(false);
  Page->Font()->SetColor(clGray);

  new TQRTextFilter(R);
  return R;
}

}  // namespace SampleReports
