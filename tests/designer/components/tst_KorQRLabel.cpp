// The designable label: the only control that passes presses on to the
// user's OnMouseDown (its drags on the grid are in the family's table).
#include "DesignFixture.h"

namespace {

using KorQRLabel = DesignTest;

TEST_F(KorQRLabel, OnlyTheLabelCallsTheUsersOnMouseDownForEveryButton) {
  auto* Band = NewBand("Detalle", 100);
  auto* Label = Put<TKorQRLabel>(Band, "Etiqueta", 8, 8, 80, 20);
  auto* Text = Put<TKorQRDBText>(Band, "Campo", 8, 40, 80, 20);
  ShowForm();
  std::vector<std::string> Log;
  auto Record = [&](TObject* S, TMouseButton B, TShiftState, int X, int Y) {
    Log.push_back(Format("%s %d %d,%d", {static_cast<TComponent*>(S)->Name(), int(B), X, Y}));
  };
  Label->SetUserOnMouseDown(Record);
  Text->SetUserOnMouseDown(Record);
  Click(Label, {5, 6});
  Click(Label, {7, 3}, Qt::RightButton);
  Click(Text, {5, 6});
  Click(Text, {5, 6}, Qt::RightButton);
  EXPECT_EQ(Log, (std::vector<std::string>{"Etiqueta 0 5,6", "Etiqueta 1 7,3"}));
  // The field keeps its handler all the same.
  EXPECT_TRUE(bool(Text->UserOnMouseDown()));
}

}  // namespace
