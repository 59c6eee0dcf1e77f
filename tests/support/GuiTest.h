// Shared fixture of the GUI tests: a shown form to put controls on, pixel
// counting on grabbed images, and the check that no window is left open;
// and Put, which places a control as a user's click would.
#pragma once

#include "controls/Forms.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// A control of class T on Parent at the given bounds, owned by Parent's
// owner (the report, for a printable on a band) or by Parent itself when it
// has none (a form).
template <class T>
T* Put(TWinControl* Parent, int Left, int Top, int Width, int Height) {
  auto* C = new T(Parent->Owner() ? Parent->Owner() : Parent);
  C->SetParent(Parent);
  C->SetBounds(Left, Top, Width, Height);
  return C;
}

class GuiTest : public ::testing::Test {
protected:
  // The hooks a test set are cleared by the test main after it.
  void TearDown() override {
    QApplication::processEvents();
    for (QWidget* W : QApplication::topLevelWidgets())
      EXPECT_FALSE(W->isVisible()) << "window left open: " << W->metaObject()->className() << " "
                                   << W->windowTitle().toStdString();
  }

  // A form of the given client size, shown, active and exposed.
  static TObjectPtr<TForm> ShownForm(int ClientWidth = 200, int ClientHeight = 150) {
    TObjectPtr<TForm> F(new TForm(nullptr));
    F->SetClientWidth(ClientWidth);
    F->SetClientHeight(ClientHeight);
    F->Show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(F->Widget()));
    return F;
  }

  static int CountPixels(const QImage& Img, QColor C) {
    int N = 0;
    for (int Y = 0; Y < Img.height(); ++Y)
      for (int X = 0; X < Img.width(); ++X)
        if (Img.pixelColor(X, Y) == C) ++N;
    return N;
  }
};
