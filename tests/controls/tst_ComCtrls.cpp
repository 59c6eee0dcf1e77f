// Tool bars, tool buttons and the status bar.
#include "support/GuiTest.h"

#include "controls/ComCtrls.h"
#include "controls/ImgList.h"

#include <QToolButton>

namespace {

using ComCtrls = GuiTest;

// The bar and buttons are owned by the form and freed with it.
struct TPalette {
  TToolBar* Bar;
  std::vector<TToolButton*> Buttons;
};

// Every button is a grouped check button that allows all up; the 39 x 38 button size is what the
// placement test computes positions from.
TPalette NewPalette(TForm* F, int Count) {
  TPalette P{new TToolBar(F), {}};
  P.Bar->SetParent(F);
  P.Bar->SetButtonWidth(39);
  P.Bar->SetButtonHeight(38);
  for (int I = 0; I < Count; ++I) {
    auto* B = new TToolButton(F);
    B->SetParent(P.Bar);
    B->SetStyle(tbsCheck);
    B->SetGrouped(true);
    B->SetAllowAllUp(true);
    P.Buttons.push_back(B);
  }
  return P;
}

int DownCount(const TPalette& P) {
  int N = 0;
  // Down() is a bool, added as 0 or 1.
  for (TToolButton* B : P.Buttons) N += B->Down();
  return N;
}

// Grouping lets only the last clicked button stay down, and AllowAllUp lets a second click lift
// it; every click fires OnClick, even the lifting one, giving 2, 0, 0.
TEST_F(ComCtrls, GroupedCheckButtonsLetAtMostOneBeDownAndAllowAllUp) {
  auto F = ShownForm(500, 100);
  TPalette P = NewPalette(F.get(), 4);
  std::vector<int> Clicked;
  for (int I = 0; I < 4; ++I) P.Buttons[I]->SetOnClick([&, I](TObject*) { Clicked.push_back(I); });

  QTest::mouseClick(P.Buttons[2]->Widget(), Qt::LeftButton);
  EXPECT_TRUE(P.Buttons[2]->Down());
  QTest::mouseClick(P.Buttons[0]->Widget(), Qt::LeftButton);
  EXPECT_TRUE(P.Buttons[0]->Down());
  EXPECT_FALSE(P.Buttons[2]->Down());
  EXPECT_EQ(DownCount(P), 1);
  QTest::mouseClick(P.Buttons[0]->Widget(), Qt::LeftButton);
  EXPECT_EQ(DownCount(P), 0) << "AllowAllUp lets the last one go up";
  EXPECT_EQ(Clicked, (std::vector<int>{2, 0, 0}));
  // The Qt widget's checked state follows Down.
  EXPECT_FALSE(static_cast<QToolButton*>(P.Buttons[0]->Widget())->isChecked());

  // Setting Down from code keeps the group rule too: setting button 1 lifts button 3.
  P.Buttons[3]->SetDown(true);
  P.Buttons[1]->SetDown(true);
  EXPECT_EQ(DownCount(P), 1);
  for (TToolButton* B : P.Buttons) B->SetDown(false);
  EXPECT_EQ(DownCount(P), 0);
}

// Without AllowAllUp, a second click on the only button down leaves it down.
TEST_F(ComCtrls, WithoutAllowAllUpTheLastButtonOfAGroupStaysDown) {
  auto F = ShownForm(500, 100);
  TPalette P = NewPalette(F.get(), 2);
  for (TToolButton* B : P.Buttons) B->SetAllowAllUp(false);
  QTest::mouseClick(P.Buttons[1]->Widget(), Qt::LeftButton);
  QTest::mouseClick(P.Buttons[1]->Widget(), Qt::LeftButton);
  EXPECT_TRUE(P.Buttons[1]->Down());
}

// The separator counts as a button, so three checks, the separator and Last give five.
TEST_F(ComCtrls, ButtonsAreListedAndPlacedInToolBarOrder) {
  auto F = ShownForm(500, 100);
  TPalette P = NewPalette(F.get(), 3);
  auto* Sep = new TToolButton(F.get());
  Sep->SetParent(P.Bar);
  Sep->SetStyle(tbsSeparator);
  auto* Last = new TToolButton(F.get());
  Last->SetParent(P.Bar);
  ASSERT_EQ(P.Bar->ButtonCount(), 5);
  for (int I = 0; I < 3; ++I) EXPECT_EQ(P.Bar->Buttons(I), P.Buttons[I]);
  EXPECT_EQ(P.Bar->Buttons(4), Last);
  // Buttons sit edge to edge, so button 1 starts at 1 * 39; Last follows three buttons and an
  // 8-wide separator, 3 * 39 + 8 = 125.
  EXPECT_EQ(P.Buttons[1]->Left(), 39);
  EXPECT_EQ(Last->Left(), 3 * 39 + 8);
  EXPECT_EQ(Last->Height(), 38);
  // Freeing a button removes it from the list and shifts later indexes down: index 1 now holds the
  // old third button.
  P.Buttons[1]->Free();
  EXPECT_EQ(P.Bar->ButtonCount(), 4);
  EXPECT_EQ(P.Bar->Buttons(1), P.Buttons[2]);
  // An index past the end raises EListError.
  EXPECT_THROW(P.Bar->Buttons(9), EListError);
}

TEST_F(ComCtrls, ButtonsShowTheirImageHintAndEnabledState) {
  auto F = ShownForm(500, 100);
  auto* Images = new TImageList(F.get());
  Images->SetWidth(32);
  Images->SetHeight(32);
  QImage Red(32, 32, QImage::Format_RGB32);
  Red.fill(Qt::red);
  Images->AddImage(Red);
  TPalette P = NewPalette(F.get(), 1);
  P.Bar->SetImages(Images);
  P.Bar->SetFlat(true);
  TToolButton* B = P.Buttons[0];
  B->SetStyle(tbsButton);
  // Image index 0 gives the Qt button an icon, a flat bar sets autoRaise, and the hint becomes the
  // tooltip.
  B->SetImageIndex(0);
  B->SetHint("Nuevo report");
  B->SetShowHint(true);
  auto* Q = static_cast<QToolButton*>(B->Widget());
  EXPECT_FALSE(Q->icon().isNull());
  EXPECT_TRUE(Q->autoRaise());
  EXPECT_EQ(Q->toolTip(), "Nuevo report");
  B->SetEnabled(false);
  EXPECT_FALSE(Q->isEnabled());
  int Clicks = 0;
  B->SetOnClick([&](TObject*) { ++Clicks; });
  // A disabled button gets no clicks.
  QTest::mouseClick(Q, Qt::LeftButton);
  EXPECT_EQ(Clicks, 0);
  // Freeing the image list clears the bar's reference to it, so Images() does not point at a freed
  // list.
  Images->Free();
  EXPECT_EQ(P.Bar->Images(), nullptr) << "the bar hears of its image list's end";
}

TEST_F(ComCtrls, TheStatusBarShowsItsSimpleText) {
  auto F = ShownForm(300, 100);
  auto* S = new TStatusBar(F.get());
  S->SetParent(F.get());
  S->SetSimplePanel(true);
  S->SetSimpleText("NuevoReport");
  // The status bar aligns to the bottom, so its bottom edge meets the form's client height.
  EXPECT_EQ(S->Align(), alBottom);
  EXPECT_EQ(S->Top() + S->Height(), F->ClientHeight());
  EXPECT_EQ(S->SimpleText(), "NuevoReport");
}

}  // namespace
