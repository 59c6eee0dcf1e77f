// The inspector as the editor uses it: its window, the drop-down's items
// drawn as "Name : Class", the selection from the report, and
// ComponentClick.
#include "../editor/EditorFixture.h"

namespace {

using ombObjectViewU = EditorTest;

TEST_F(ombObjectViewU, TheWindowStaysOnTopBesideTheEditorWithItsTitlesAndColours) {
  RunEditor("", [&](TombfrmMainU* E) {
    E->CreateReport(false);
    TombfrmObjectViewU* I = ombfrmObjectViewU;
    ASSERT_NE(I, nullptr);
    EXPECT_EQ(I->Caption(), "Inspector");
    EXPECT_EQ(I->FormStyle(), fsStayOnTop);
    // Reading the widget's window flags shows that fsStayOnTop reached the real Qt window, not
    // just the FormStyle property.
    EXPECT_TRUE(I->Widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(I->BorderIcons(), TBorderIcons{biSystemMenu});
    EXPECT_EQ(I->BoundsRect(), Bounds(581, 67, 191, 248));
    EXPECT_EQ(I->Color(), TColor(0x00E3D3CA));
    EXPECT_EQ(I->grdComponents->FixedColor(), TColor(0x00E3D3CA));
    // Row 0 of the grid holds the column captions, and both of its two columns are non-fixed.
    EXPECT_EQ(I->grdComponents->Cells(0, 0), "Propiedad");
    EXPECT_EQ(I->grdComponents->Cells(1, 0), "Valor");
    EXPECT_EQ(I->grdComponents->ColCount(), 2);
    EXPECT_EQ(I->grdComponents->FixedCols(), 0);
    // With csOwnerDrawFixed the box paints every item itself at the fixed 13-pixel ItemHeight,
    // which is the drawing the next test checks.
    EXPECT_EQ(I->cbComponents->Style(), csOwnerDrawFixed);
    EXPECT_EQ(I->cbComponents->ItemHeight(), 13);
  });
}

TEST_F(ombObjectViewU, ItemsAreDrawnAsNameAndClassAndUnknownNamesAsNothing) {
  RunEditor("", [&](TombfrmMainU* E) {
    TDesign D = NewDesign(E);
    // ItemText is static and looks the name up in the design that NewDesign made, then returns the
    // component's name, " : " and its class.
    EXPECT_EQ(TombfrmObjectViewU::ItemText("QuickReport"), "QuickReport : TKorQuickRep");
    EXPECT_EQ(TombfrmObjectViewU::ItemText("KorQRLabel1"), "KorQRLabel1 : TKorQRLabel");
    // The lookup ignores case, but the result uses the component's own spelling, so "korqrlabel1"
    // gives "KorQRLabel1".
    EXPECT_EQ(TombfrmObjectViewU::ItemText("korqrlabel1"), "KorQRLabel1 : TKorQRLabel");
    // An empty name, or a name that no component of the design bears, gives an empty string rather
    // than an exception.
    EXPECT_EQ(TombfrmObjectViewU::ItemText(""), "");
    EXPECT_EQ(TombfrmObjectViewU::ItemText("Nadie"), "");
    // What the closed drop-down paints is that text.
    TComboBox* Box = ombfrmObjectViewU->cbComponents;
    // Item 2 names a component of the design, so the closed box first paints its "Name : Class"
    // text.
    Box->SetItemIndex(2);
    QImage Before = Box->Widget()->grab().toImage();
    // After the change the item names nothing, so ItemText gives an empty string and the painted
    // box must differ from the first grab.
    Box->Items()->SetStrings(2, "Nadie");
    QImage After = Box->Widget()->grab().toImage();
    EXPECT_NE(Before, After);
    (void)D;
  });
}

TEST_F(ombObjectViewU, AClickedComponentBecomesTheSelectionAndForeignValuesAreIgnored) {
  RunEditor("", [&](TombfrmMainU* E) {
    TDesign D = NewDesign(E);
    Activate(E);
    // The inspector is hidden first so that the check below can show that a click reopens it.
    ombfrmObjectViewU->Hide();
    D.Label->Click();
    EXPECT_EQ(E->SelectedControl(), D.Label);
    // Entry 2 of the drop-down is the label's entry, the same index the drawing test uses.
    EXPECT_EQ(ombfrmObjectViewU->cbComponents->ItemIndex(), 2);
    EXPECT_TRUE(ombfrmObjectViewU->Visible()) << "a click shows the closed inspector";
    EXPECT_TRUE(D.Label->Focused());

    TObjectPtr<TKorQuickRep> Other(new TKorQuickRep(nullptr));
    // The handler gets three values: a live report outside this design, a number that is no
    // object's address, and zero. The label must stay selected after each one, so the handler has
    // to check that the value names a component of the design before it acts on it.
    for (WPARAM W : {reinterpret_cast<WPARAM>(static_cast<TObject*>(Other.get())), WPARAM(46055), WPARAM(0)}) {
      SendMessage(ombfrmObjectViewU->Handle(), WM_COMPONENT_SELECTED, W, 0);
      EXPECT_EQ(E->SelectedControl(), D.Label);
    }
    // With a palette button down the click selects nothing.
    E->ToolButton6->SetDown(true);
    // Because a palette button is down, this click on another control must leave the label
    // selected.
    D.Other->Click();
    EXPECT_EQ(E->SelectedControl(), D.Label);
    // Releasing the palette buttons lets later clicks select again.
    E->AllButtonsUp(E->ToolBar2);

    // Choosing in the list shows that component; nil closes and clears.
    ombfrmObjectViewU->ComponentClick(nullptr);
    EXPECT_FALSE(ombfrmObjectViewU->Visible());
    EXPECT_EQ(E->SelectedControl(), nullptr);
    ombfrmObjectViewU->ComponentClick(D.Band);
    EXPECT_TRUE(ombfrmObjectViewU->Visible());
  });
}

}  // namespace
