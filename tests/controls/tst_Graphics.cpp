// Colours and their names, fonts, pens, brushes, the canvas and pictures.
#include "support/GuiTest.h"

#include "classes/ObjectText.h"
#include "classes/Streams.h"

#include <QBuffer>
#include <QDir>

namespace {

using Graphics = GuiTest;

TEST_F(Graphics, EveryColourOfTheTableRoundTripsThroughItsName) {
  std::vector<std::string> Names;
  GetColorValues([&](const std::string& S) { Names.push_back(S); });
  // The table holds at least 42 names, with clBlack first and clRed at index 9.
  ASSERT_GE(Names.size(), 42u);
  EXPECT_EQ(Names.front(), "clBlack");
  EXPECT_EQ(Names[9], "clRed");
  // Converting each name to a colour and back must give the same spelling, so no two names in the
  // table share a value.
  for (const std::string& N : Names) EXPECT_EQ(ColorToString(StringToColor(N)), N);
}

TEST_F(Graphics, ColourNotationReadsIdentifiersAndNumbers) {
  struct TCase {
    const char* Text;
    TColor Color;
  };
  // Identifiers are matched regardless of case, "$" starts hexadecimal and plain digits are
  // decimal. A negative decimal is read as a signed 32-bit value, so -2147483633 has the same bits
  // as $8000000F.
  for (TCase C : {TCase{"clred", clRed},
                  {"$000000FF", clRed},
                  {"255", clRed},
                  {"CLBTNFACE", clBtnFace},
                  {"14930890", TColor(0x00E3D3CA)},
                  {"$80000008", clWindowText},
                  {"-2147483633", clBtnFace}}) {
    EXPECT_EQ(StringToColor(C.Text), C.Color) << C.Text;
  }
  // ColorToString gives the name when a colour has one, otherwise "$" and eight hex digits.
  // 14930890 is 0x00E3D3CA, which has no name.
  EXPECT_EQ(ColorToString(TColor(14930890)), "$00E3D3CA");
  // 0x000080 has 0x80 in the low byte, which is red, and that value is named clMaroon.
  EXPECT_EQ(ColorToString(TColor(0x000080)), "clMaroon");
  EXPECT_EQ(ColorToString(TColor(0x123)), "$00000123");
  // Each rejected text raises EConvertError, and the message quotes the text.
  for (const char* Bad : {"red", "", "$", "12x", "cl Red"}) {
    try {
      StringToColor(Bad);
      ADD_FAILURE() << Bad << " was accepted";
    } catch (const EConvertError& E) {
      EXPECT_NE(std::string(E.what()).find(Bad), std::string::npos) << E.what();
    }
  }
}

TEST_F(Graphics, SystemColoursResolveThroughThePalette) {
  QPalette P = QApplication::palette();
  // System colours resolve through the application's current QPalette: button face to Button,
  // window to Base and window text to Text.
  EXPECT_EQ(ColorToRGB(clBtnFace), QColorToColor(P.color(QPalette::Button)));
  EXPECT_EQ(ColorToRGB(clWindow), QColorToColor(P.color(QPalette::Base)));
  EXPECT_EQ(ColorToRGB(clWindowText), QColorToColor(P.color(QPalette::Text)));
  // In the RGB value, navy's blue sits in the high byte.
  EXPECT_EQ(ColorToRGB(clNavy), 0x800000);
  EXPECT_EQ(ColorToQColor(TColor(0x00E3D3CA)), QColor(202, 211, 227));
  // clNone becomes a fully transparent QColor.
  EXPECT_EQ(ColorToQColor(clNone).alpha(), 0);
}

TEST_F(Graphics, FontSizeAndHeightAreOneValueAt96PixelsPerInch) {
  TObjectPtr<TFont> F(new TFont);
  EXPECT_EQ(F->Name(), "MS Sans Serif");
  EXPECT_EQ(F->Height(), -11);
  EXPECT_EQ(F->Size(), 8);
  EXPECT_EQ(F->Color(), clWindowText);
  EXPECT_EQ(int(F->Charset()), DEFAULT_CHARSET);
  // Size is -Height * 72 / 96 rounded to the nearest point. -11 gives 8.25, so 8, and -29 gives
  // 21.75, so 22.
  for (auto [Height, Size] : std::vector<std::pair<int, int>>{
           {-9, 7}, {-11, 8}, {-12, 9}, {-13, 10}, {-15, 11}, {-16, 12}, {-17, 13}, {-19, 14}, {-24, 18}, {-29, 22}}) {
    F->SetHeight(Height);
    EXPECT_EQ(F->Size(), Size) << Height;
  }
  F->SetSize(10);
  // In reverse, size 10 gives 10 * 96 / 72 = 13.33, stored as height -13.
  EXPECT_EQ(F->Height(), -13);
  int Changes = 0;
  F->SetOnChange([&](TObject*) { ++Changes; });
  F->SetStyle({fsBold, fsUnderline});
  F->SetStyle({fsBold, fsUnderline});
  // Setting an identical style a second time does not fire OnChange.
  EXPECT_EQ(Changes, 1);
  EXPECT_TRUE(F->QtFont().bold());
  // The Qt font uses a pixel size equal to -Height.
  EXPECT_EQ(F->QtFont().pixelSize(), 13);
}

// Holds a font, a pen and a brush as a shape or a label would.
class TPainted : public TComponent {
  OMB_CLASS(TPainted, TComponent)
public:
  explicit TPainted(TComponent* AOwner) : TComponent(AOwner) {}
  // The component owns its font, pen and brush and frees all three here.
  ~TPainted() override {
    FFont->Free();
    FPen->Free();
    FBrush->Free();
  }
  TFont* Font() const { return FFont; }
  // The setters copy V's values into the owned objects through Assign and never keep V itself.
  void SetFont(TFont* V) { FFont->Assign(V); }
  TPen* Pen() const { return FPen; }
  void SetPen(TPen* V) { FPen->Assign(V); }
  TBrush* Brush() const { return FBrush; }
  void SetBrush(TBrush* V) { FBrush->Assign(V); }
  TColor FColor = clWhite;
  TCursor FCursor = crDefault;

private:
  TFont* FFont = new TFont;
  TPen* FPen = new TPen;
  TBrush* FBrush = new TBrush;
};
OMB_IMPLEMENT_CLASS(TPainted) {
  C.Prop("Brush", &TPainted::Brush, &TPainted::SetBrush);
  C.Prop("Color", &TPainted::FColor);
  // Cursor declares crDefault as its default, so it is written only when it differs.
  C.Prop("Cursor", &TPainted::FCursor).Default(crDefault);
  C.Prop("Font", &TPainted::Font, &TPainted::SetFont);
  C.Prop("Pen", &TPainted::Pen, &TPainted::SetPen);
}

TEST_F(Graphics, FontPenAndBrushStreamWithTheNotationOfReportFiles) {
  TObjectPtr<TPainted> P(new TPainted(nullptr));
  P->SetName("QRShape1");
  P->Font()->SetName("Arial");
  P->Font()->SetHeight(-13);
  P->Font()->SetCharset(TFontCharset(GB2312_CHARSET));
  P->Font()->SetStyle({fsBold});
  P->Pen()->SetStyle(psDot);
  P->Pen()->SetColor(clNavy);
  P->Brush()->SetStyle(bsClear);
  P->FColor = TColor(16771536);
  P->FCursor = crHandPoint;
  std::string Text = ComponentToText(P.get());
  // Nested objects stream as dotted names such as "Brush.Style", with a two-space indent and CRLF
  // line ends. A brush colour left at its default is omitted.
  EXPECT_NE(Text.find("  Brush.Style = bsClear\r\n"), std::string::npos) << Text;
  EXPECT_EQ(Text.find("Brush.Color"), std::string::npos) << "defaults stay out";
  EXPECT_NE(Text.find("  Color = 16771536\r\n"), std::string::npos);
  EXPECT_NE(Text.find("  Cursor = crHandPoint\r\n"), std::string::npos);
  // Font properties are written together in name order, including Font.Color at clWindowText.
  // Font.Size is left out because Height already carries the same value.
  EXPECT_NE(Text.find("  Font.Charset = GB2312_CHARSET\r\n"
                      "  Font.Color = clWindowText\r\n"
                      "  Font.Height = -13\r\n"
                      "  Font.Name = 'Arial'\r\n"
                      "  Font.Style = [fsBold]\r\n"),
            std::string::npos)
      << Text;
  EXPECT_NE(Text.find("  Pen.Color = clNavy\r\n  Pen.Style = psDot\r\n"), std::string::npos);
  EXPECT_EQ(Text.find("Font.Size"), std::string::npos);
  EXPECT_EQ(Text.find("Pen.Width"), std::string::npos);

  TObjectPtr<TPainted> Back(new TPainted(nullptr));
  TextToComponent(Text, Back.get());
  // Reading back height -13 gives size 10, and writing again reproduces the text exactly.
  EXPECT_EQ(Back->Font()->Size(), 10);
  EXPECT_EQ(Back->Font()->Name(), "Arial");
  EXPECT_EQ(int(Back->Font()->Charset()), GB2312_CHARSET);
  EXPECT_EQ(Back->Pen()->Style(), psDot);
  EXPECT_EQ(Back->Brush()->Style(), bsClear);
  EXPECT_EQ(Back->FCursor, crHandPoint);
  EXPECT_EQ(ComponentToText(Back.get()), Text);
}

TEST_F(Graphics, PenModesStylesAndBrushStylesHaveThePlatformsOrder) {
  // These ordinals must match the platform's enum order, since the numbers are what a stream
  // stores.
  EXPECT_EQ(GetEnumName(TypeInfo<TPenMode>(), 4), "pmCopy");
  EXPECT_EQ(GetEnumName(TypeInfo<TPenMode>(), 15), "pmNotXor");
  EXPECT_EQ(GetEnumName(TypeInfo<TPenStyle>(), 6), "psInsideFrame");
  EXPECT_EQ(GetEnumName(TypeInfo<TBrushStyle>(), 7), "bsDiagCross");
  TObjectPtr<TBrush> B(new TBrush);
  B->SetStyle(bsClear);
  B->SetColor(clRed);
  // Giving a clear brush a colour switches it to bsSolid.
  EXPECT_EQ(B->Style(), bsSolid) << "a colour makes a clear brush solid";
}

// A bitmap's canvas draws at once, with the platform's pixel rules.
struct TBitmapCanvasCase {
  const char* Name;
  std::function<void(TCanvas&)> Draw;
  // The expected count of red pixels on a fresh 10 by 10 bitmap.
  int RedPixels;
};

TEST_F(Graphics, CanvasOperationsCoverThePlatformsPixels) {
  std::vector<TBitmapCanvasCase> Cases{
      {"FillRect 4x4",
       [](TCanvas& C) {
         C.Brush()->SetColor(clRed);
         // Right and bottom edges are exclusive: 2 to 6 covers 4 by 4 = 16 pixels.
         C.FillRect(Rect(2, 2, 6, 6));
       },
       16},
      {"Rectangle outline",
       [](TCanvas& C) {
         C.Pen()->SetColor(clRed);
         C.Brush()->SetStyle(bsClear);
         // Only the one-pixel outline of a 5 by 4 rectangle is drawn: 5 + 5 + 2 + 2 = 14.
         C.Rectangle(0, 0, 5, 4);
       },
       14},
      {"Rectangle pen 2",
       [](TCanvas& C) {
         C.Pen()->SetColor(clRed);
         C.Pen()->SetWidth(2);
         C.Brush()->SetColor(clWhite);
         // A 2-pixel pen stays inside the 6 by 6 bounds: 36 pixels minus the 2 by 2 white centre =
         // 32.
         C.Rectangle(0, 0, 6, 6);
       },
       32},
      {"Rectangle fill inside",
       [](TCanvas& C) {
         C.Pen()->SetColor(clBlack);
         C.Brush()->SetColor(clRed);
         // The black outline takes the border, leaving a 3 by 3 red interior = 9.
         C.Rectangle(0, 0, 5, 5);
       },
       9},
      {"LineTo leaves the end point",
       [](TCanvas& C) {
         C.Pen()->SetColor(clRed);
         C.MoveTo(1, 1);
         // LineTo leaves out its end point, so x from 1 to 5 gives 5 pixels.
         C.LineTo(6, 1);
       },
       5},
      {"FrameRect",
       [](TCanvas& C) {
         C.Brush()->SetColor(clRed);
         // FrameRect draws a one-pixel border in the brush colour: 9 pixels minus the centre = 8.
         C.FrameRect(Rect(0, 0, 3, 3));
       },
       8},
      {"clear pen draws no outline",
       [](TCanvas& C) {
         C.Pen()->SetStyle(psClear);
         C.Brush()->SetColor(clRed);
         // With psClear the fill covers 3 by 3 = 9, one pixel short of 4 by 4 on the right and
         // bottom.
         C.Rectangle(0, 0, 4, 4);
       },
       9},
  };
  for (const auto& Case : Cases) {
    TObjectPtr<TBitmap> B(new TBitmap);
    B->SetWidth(10);
    B->SetHeight(10);
    Case.Draw(*B->Canvas());
    // Each case draws on a new bitmap, so nothing carries over between cases.
    EXPECT_EQ(CountPixels(B->Image(), Qt::red), Case.RedPixels) << Case.Name;
  }
}

TEST_F(Graphics, TextIsDrawnAndMeasuredWithTheCanvasFont) {
  TObjectPtr<TBitmap> B(new TBitmap);
  B->SetWidth(120);
  B->SetHeight(40);
  TCanvas& C = *B->Canvas();
  C.Font()->SetName("DejaVu Sans");
  C.Font()->SetHeight(-16);
  C.Font()->SetColor(clBlue);
  C.Brush()->SetStyle(bsClear);
  int W = C.TextWidth("Hola");
  EXPECT_GT(W, 20);
  EXPECT_GT(C.TextHeight("Hola"), 14);
  C.TextOut(3, 4, "Hola");
  // TextOut moves the pen position to the end of the text: x is 3 plus the measured width and y is
  // unchanged.
  EXPECT_EQ(C.PenPos(), (TPoint{3 + W, 4}));
  EXPECT_GT(CountPixels(B->Image(), Qt::blue), 10);
  // TextRect fills its rectangle with the brush and clips the text to it.
  C.Brush()->SetColor(clYellow);
  C.TextRect(Rect(0, 20, 10, 30), 0, 20, "WWWW");
  // The rectangle ends at x = 10, so nothing is drawn at x = 20 and the bitmap keeps its white
  // there.
  EXPECT_EQ(B->Canvas()->Pixels(20, 25), clWhite);
}

// Encodes a 3 by 2 image of one colour in the given Qt image format and returns the encoded bytes.
std::string EncodedImage(const char* Format, QColor Fill) {
  QImage Img(3, 2, QImage::Format_RGB32);
  Img.fill(Fill);
  QByteArray Data;
  QBuffer Buf(&Data);
  Buf.open(QIODevice::WriteOnly);
  Img.save(&Buf, Format);
  return std::string(Data.constData(), static_cast<size_t>(Data.size()));
}

TEST_F(Graphics, PictureDataIsClassNameCountAndTheUnchangedFileBytes) {
  struct TCase {
    const char* Format;
    const char* ClassName;
  };
  for (TCase Case : {TCase{"BMP", "TBitmap"}, {"JPEG", "TJPEGImage"}, {"PNG", "TPNGObject"}}) {
    std::string File = EncodedImage(Case.Format, Qt::green);
    TObjectPtr<TPicture> P(new TPicture);
    // Picture data is a length byte, the class name, a 4-byte byte count and then the file bytes.
    // The count starts as four zero bytes.
    TStringStream In(std::string(1, char(std::strlen(Case.ClassName))) + Case.ClassName + std::string(4, '\0') + File);
    uint32_t N = static_cast<uint32_t>(File.size());
    std::string Data = In.DataString();
    // Writes the count in little-endian order right after the name. For "TBitmap" that means
    // offsets 8 to 11.
    for (int I = 0; I < 4; ++I) Data[1 + std::strlen(Case.ClassName) + I] = char((N >> (8 * I)) & 0xFF);
    TStringStream Bytes(Data);
    P->ReadData(Bytes);
    ASSERT_NE(P->Graphic(), nullptr);
    EXPECT_EQ(P->Graphic()->ClassName(), Case.ClassName);
    EXPECT_EQ(P->Width(), 3);
    EXPECT_EQ(P->Height(), 2);
    TStringStream Out;
    P->WriteData(Out);
    // WriteData must reproduce the bytes it read, count and encoded file included.
    EXPECT_EQ(Out.DataString(), Data) << Case.ClassName << ": written back byte for byte";
  }
}

TEST_F(Graphics, DamagedPictureDataRaisesNamingWhatIsWrong) {
  TObjectPtr<TPicture> P(new TPicture);
  auto Expect = [&](const std::string& Data, const char* Part) {
    TStringStream S(Data);
    try {
      P->ReadData(S);
      ADD_FAILURE() << "accepted: " << Part;
    } catch (const Exception& E) {
      EXPECT_NE(std::string(E.what()).find(Part), std::string::npos) << E.what();
    }
  };
  // The 14 bytes are 1 + 9 + 4. An unsupported class name is reported in the error.
  Expect(std::string("\x09TMetafile\x00\x00\x00\x00", 14), "TMetafile");
  // The header declares 16 bytes but only "BM" follows, so the error names the declared length.
  Expect(std::string("\x07TBitmap\x10\x00\x00\x00"
                     "BM",
                     14),
         "16 bytes");
  // The four declared bytes are present but are not a valid bitmap.
  Expect(std::string("\x07TBitmap\x04\x00\x00\x00"
                     "junk",
                     16),
         "not a valid");
  // The picture was empty before the three reads and stays empty after they fail.
  EXPECT_EQ(P->Graphic(), nullptr) << "a failed read leaves the picture as it was";
}

TEST_F(Graphics, APictureLoadsByExtensionAndDrawsOnACanvas) {
  std::string Dir = QDir::tempPath().toStdString() + "/";
  std::string Png = Dir + "omb_tst_picture.png";
  WriteFileBytes(Png, EncodedImage("PNG", Qt::red));
  TObjectPtr<TPicture> P(new TPicture);
  // The ".png" extension selects TPNGObject.
  P->LoadFromFile(Png);
  EXPECT_EQ(P->Graphic()->ClassName(), "TPNGObject");
  TObjectPtr<TBitmap> B(new TBitmap);
  B->SetWidth(8);
  B->SetHeight(8);
  // StretchDraw scales the 3 by 2 picture to the 4 by 4 rectangle, filling 16 pixels.
  B->Canvas()->StretchDraw(Rect(0, 0, 4, 4), P->Graphic());
  EXPECT_EQ(CountPixels(B->Image(), Qt::red), 16);
  // An extension with no registered graphic class raises EInvalidGraphic.
  EXPECT_THROW(P->LoadFromFile(Dir + "picture.xyz"), EInvalidGraphic);
  DeleteFile(Png);
}

}  // namespace
