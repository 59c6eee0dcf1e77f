// Shared fixture of the GUI tests: a shown form to put controls on, pixel
// counting on grabbed images, and the check that no window is left open.
#pragma once

#include "controls/Forms.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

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
