// The spin edit.
#include "support/GuiTest.h"

#include "controls/Spin.h"

#include <QSpinBox>

namespace {

using Spin = GuiTest;

TEST_F(Spin, ValuesStayWithinTheBoundsAndEqualBoundsMeanNoLimit) {
  auto F = ShownForm();
  auto* S = new TSpinEdit(F.get());
  S->SetParent(F.get());
  // With MinValue and MaxValue both 0 there is no bound, so a million is kept.
  S->SetValue(1000000);
  EXPECT_EQ(S->Value(), 1000000) << "0 and 0: no limit";
  S->SetMinValue(1);
  S->SetMaxValue(100);
  S->SetValue(1);
  EXPECT_EQ(S->Value(), 1);
  // 500 exceeds MaxValue and is clamped to 100, from which Down then steps to 99.
  S->SetValue(500);
  EXPECT_EQ(S->Value(), 100);
  S->SetFocus();
  QTest::keyClick(S->Widget(), Qt::Key_Down);
  EXPECT_EQ(S->Value(), 99);
  // Selecting all makes the typed "12" replace "99" instead of being added to it.
  S->SpinBox()->selectAll();
  QTest::keyClicks(S->Widget(), "12");
  EXPECT_EQ(S->Value(), 12);
}

}  // namespace
