// Shared fixture of the designable-component tests: a designable report on
// a shown form, a stand-in inspector window that records what it is sent,
// and real mouse input given in the coordinates the tests think in.
#pragma once

#include "../../controls/GuiTest.h"
#include "components/KorQRBand.h"
#include "components/KorQRChildBand.h"
#include "components/KorQRDBImage.h"
#include "components/KorQRDBRichText.h"
#include "components/KorQRDBText.h"
#include "components/KorQRExpr.h"
#include "components/KorQRLabel.h"
#include "components/KorQRShape.h"
#include "components/KorQRSubDetailBand.h"
#include "components/KorQuickRep.h"

#include <QMouseEvent>

#include <functional>

// A window handle that records the messages sent to it.
class TInspectorProbe : public TWindowTarget {
public:
  TInspectorProbe() : FHandle(AllocateHWnd(this)) {}
  ~TInspectorProbe() override { DeallocateHWnd(FHandle); }
  int32_t Handle() const { return static_cast<int32_t>(FHandle); }
  void WindowProc(TMessage& Message) override {
    Received.push_back(Message);
    if (OnMessage) OnMessage(Message);
  }

  std::vector<TMessage> Received;
  std::function<void(TMessage&)> OnMessage;

private:
  HWND FHandle;
};

class DesignTest : public GuiTest {
protected:
  void SetUp() override {
    RegisterReportClasses();
    RegisterDesignableClasses();
    // Painting and event handling hand their errors here.
    Application->SetOnException([this](TObject*, Exception& E) { Errors.push_back(E.Message()); });
    Form.reset(new TForm(nullptr));
    Form->SetClientWidth(520);
    Form->SetClientHeight(340);
    Report.reset(new TKorQuickRep(nullptr));
    Report->SetName("Informe");
    // A small page: 480 by 320 pixels with 8-pixel margins.
    TQRPage* P = Report->Page();
    P->SetPaperSize(TQRPaperSize::Custom);
    P->SetWidth(127);
    P->SetLength(84.6667);
    for (auto Set :
         {&TQRPage::SetTopMargin, &TQRPage::SetBottomMargin, &TQRPage::SetLeftMargin, &TQRPage::SetRightMargin})
      (P->*Set)(2.1167);
    Report->SetParent(Form.get());
    Report->SetLeft(10);
    Report->SetTop(10);
    Report->SetInspectorHandle(Inspector.Handle());
  }
  void TearDown() override {
    QApplication::processEvents();
    EXPECT_TRUE(Errors.empty()) << "failed: " << Errors.front();
    Report.reset();
    Form.reset();
    GuiTest::TearDown();
  }

  void ShowForm() {
    Form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form->Widget()));
    Form->Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form->Widget()));
  }

  // A band of class T, stacked on the report.
  template <class T = TKorQRBand>
  T* NewBand(const char* Name, int Height, TQRBandType Type = rbDetail) {
    auto* B = new T(Report.get());
    B->SetName(Name);
    B->SetParent(Report.get());
    if constexpr (std::is_same_v<T, TKorQRBand>) B->SetBandType(Type);
    B->SetHeight(Height);
    B->SetInspectorHandle(Inspector.Handle());
    return B;
  }

  // A printable of class T on Band, owned by the report.
  template <class T>
  T* Put(TWinControl* Band, const char* Name, int Left, int Top, int Width, int Height) {
    auto* P = new T(Report.get());
    P->SetName(Name);
    P->SetParent(Band);
    P->SetBounds(Left, Top, Width, Height);
    P->SetInspectorHandle(Inspector.Handle());
    return P;
  }

  // Lets events run until Done holds, for at most a second.
  static bool WaitFor(const std::function<bool()>& Done) {
    for (int I = 0; I < 100 && !Done(); ++I) QTest::qWait(10);
    return Done();
  }

  static QPoint Q(TPoint P) { return {P.X, P.Y}; }

  // Real mouse input: a click at a client point of C.
  static void Click(TControl* C, TPoint At, Qt::MouseButton Button = Qt::LeftButton) {
    QTest::mouseClick(C->Widget(), Button, {}, Q(At));
  }
  static void Press(TControl* C, TPoint At, Qt::MouseButton Button = Qt::LeftButton) {
    QTest::mousePress(C->Widget(), Button, {}, Q(At));
  }
  static void Release(TControl* C, TPoint At, Qt::MouseButton Button = Qt::LeftButton) {
    QTest::mouseRelease(C->Widget(), Button, {}, Q(At));
  }
  // A move with the pressed button held, to the point of C's parent given
  // in the parent's client coordinates; the grabbing control receives it
  // wherever the pointer is, as Qt delivers moves during a press.
  static void DragTo(TControl* C, TPoint InParent) {
    QPoint Global = C->Parent()->Widget()->mapToGlobal(Q(InParent));
    QTest::mouseMove(C->Widget(), C->Widget()->mapFromGlobal(Global));
  }
  // The pointer moved over C to a client point with no button held.
  static void Hover(TControl* C, TPoint At) {
    QTest::mouseMove(C->Widget(), Q(At));
    QApplication::processEvents();
  }

  static QImage Grab(TControl* C) { return C->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  static bool IsRed(QColor C) { return C == QColor(Qt::red); }
  // How many pixels of Img inside R (exclusive right and bottom) pass Test.
  static int Count(const QImage& Img, const TRect& R, const std::function<bool(QColor)>& Test) {
    int N = 0;
    for (int Y = std::max(0, R.Top); Y < std::min(Img.height(), R.Bottom); ++Y)
      for (int X = std::max(0, R.Left); X < std::min(Img.width(), R.Right); ++X)
        if (Test(Img.pixelColor(X, Y))) ++N;
    return N;
  }
  static TRect Whole(const QImage& Img) { return Rect(0, 0, Img.width(), Img.height()); }

  TInspectorProbe Inspector;
  // Freed in this order: the report, then the form it is shown on.
  TObjectPtr<TForm> Form;
  TObjectPtr<TKorQuickRep> Report;
  std::vector<std::string> Errors;
};
