// The editor window run through RunEditor: its layout and texts, the
// message hook and the keys it routes, the start timer, New, Delete and the
// palette.
#include "EditorFixture.h"

#include "controls/ShellApi.h"
#include "resources/ombArtwork.h"

#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QToolButton>

namespace {

using ombMainU = EditorTest;

constexpr TColor WindowColor = TColor(0x00E3D3CA);

TEST_F(ombMainU, OpensMaximisedWithItsToolBarsPaletteStatusBarAndTexts) {
  // An empty file name: the editor opens with no report.
  RunEditor("", [&](TombfrmMainU* E) {
    EXPECT_EQ(E->Caption(), "Ombrel v1.02");
    EXPECT_EQ(E->Color(), WindowColor);
    // The same colour as a plain integer, so a change to either form is caught.
    EXPECT_EQ(int(E->Color()), 14930890);
    EXPECT_TRUE(E->Modal());
    EXPECT_EQ(E->WindowState(), wsMaximized);
    EXPECT_TRUE(E->Widget()->isMaximized());
    EXPECT_EQ(E->BorderStyle(), bsSingle);
    // Without biMinimize the window gets no minimise button, as the window-flag check confirms.
    EXPECT_EQ(E->BorderIcons(), (TBorderIcons{biSystemMenu, biMaximize}));
    EXPECT_FALSE(E->Widget()->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    // KeyPreview lets the form see keys before its controls, which the arrow, Ctrl, Shift and
    // Delete handling checked further down needs.
    EXPECT_TRUE(E->KeyPreview());
    EXPECT_EQ(E->Font()->Name(), "MS Sans Serif");
    // A negative font height is a character height in pixels, not a point size.
    EXPECT_EQ(E->Font()->Height(), -11);

    // The file tool bar, then the palette with its separator and preview.
    struct TButton {
      TToolButton* Button;
      const char* Name;
      int Image;
      std::string Hint;
    };
    // The file buttons show images 0 to 2.
    std::vector<TButton> File{{E->ToolButton1, "ToolButton1", 0, "Nuevo report"},
                              {E->ToolButton2, "ToolButton2", 1, "Grabar report"},
                              {E->ToolButton3, "ToolButton3", 2, "Cargar report"}};
    // The palette order differs from the button numbers: buttons 10 and 11 come before 9, so the
    // shape button is eighth; button 12 is a separator with no image (-1) and no hint, and the
    // preview uses the last image, 11.
    std::vector<TButton> Palette{{E->ToolButton4, "ToolButton4", 3, "QRBand"},
                                 {E->ToolButton5, "ToolButton5", 4, "QRSubDetail"},
                                 {E->ToolButton6, "ToolButton6", 5, "QRLabel"},
                                 {E->ToolButton7, "ToolButton7", 6, "QRDBText"},
                                 {E->ToolButton8, "ToolButton8", 7, "QRDBRichText"},
                                 {E->ToolButton10, "ToolButton10", 8, "QRDBImage"},
                                 {E->ToolButton11, "ToolButton11", 9, "QRExpression"},
                                 {E->ToolButton9, "ToolButton9", 10, "QRShape"},
                                 {E->ToolButton12, "ToolButton12", -1, ""},
                                 {E->ToolButton13, "ToolButton13", 11, "Previsualizar"}};
    // Both bars sit on the control bar and share the image list, the 39 by 38 button size, and the
    // flat, transparent look.
    for (auto [Bar, Buttons] : {std::pair{E->ToolBar1, &File}, std::pair{E->ToolBar2, &Palette}}) {
      EXPECT_EQ(Bar->Parent(), E->ControlBar1);
      EXPECT_EQ(Bar->Images(), E->imglst);
      EXPECT_EQ(Bar->ButtonWidth(), 39);
      EXPECT_EQ(Bar->ButtonHeight(), 38);
      EXPECT_TRUE(Bar->Flat());
      EXPECT_TRUE(Bar->Transparent());
      // The button counts must match before each button is compared by position.
      ASSERT_EQ(Bar->ButtonCount(), int(Buttons->size()));
      for (int I = 0; I < Bar->ButtonCount(); ++I) {
        const TButton& B = (*Buttons)[I];
        EXPECT_EQ(Bar->Buttons(I), B.Button) << B.Name;
        EXPECT_EQ(B.Button->Name(), B.Name);
        EXPECT_EQ(B.Button->ImageIndex(), B.Image) << B.Name;
        EXPECT_EQ(B.Button->Hint(), B.Hint) << B.Name;
      }
    }
    EXPECT_EQ(E->ToolBar1->Left(), 11);
    EXPECT_EQ(E->ToolBar2->Left(), 146);
    EXPECT_EQ(E->ControlBar1->Height(), 46);
    // The first eight palette buttons are grouped check buttons that may all be up, so at most one
    // is down at a time.
    for (int I = 0; I < 8; ++I) {
      TToolButton* B = Palette[I].Button;
      EXPECT_EQ(B->Style(), tbsCheck);
      EXPECT_TRUE(B->Grouped());
      EXPECT_TRUE(B->AllowAllUp());
      EXPECT_TRUE(B->ShowHint());
      EXPECT_EQ(B->Widget()->toolTip().toStdString(), Palette[I].Hint);
    }
    // The separator is 8 pixels wide.
    EXPECT_EQ(E->ToolButton12->Style(), tbsSeparator);
    EXPECT_EQ(E->ToolButton12->Width(), 8);

    // No report yet: palette, preview and Save disabled; New and Load not.
    for (TButton& B : Palette) EXPECT_FALSE(B.Button->Enabled()) << B.Name;
    EXPECT_FALSE(E->ToolButton2->Enabled());
    EXPECT_TRUE(E->ToolButton1->Enabled());
    EXPECT_TRUE(E->ToolButton3->Enabled());
    EXPECT_EQ(E->Report(), nullptr);
    EXPECT_EQ(ombfrmObjectViewU, nullptr);
    EXPECT_EQ(E->StatusBar1->SimpleText(), "");
    EXPECT_TRUE(E->StatusBar1->SimplePanel());

    // Twelve drawn images of 32 by 32, each shown on its button.
    EXPECT_EQ(E->imglst->Count(), 12);
    EXPECT_EQ(E->imglst->Width(), 32);
    EXPECT_EQ(E->imglst->Height(), 32);
    // Each file button shows a non-null icon and has its hint as the tooltip.
    for (TButton& B : File) {
      EXPECT_FALSE(static_cast<QToolButton*>(B.Button->Widget())->icon().isNull()) << B.Name;
      EXPECT_EQ(B.Button->Widget()->toolTip().toStdString(), B.Hint) << B.Name;
    }
    EXPECT_EQ(E->ToolButton13->Widget()->toolTip().toStdString(), "Previsualizar");

    EXPECT_EQ(E->pnlMain->Align(), alClient);
    EXPECT_EQ(E->QContainer->Parent(), E->pnlMain);
    EXPECT_EQ(E->QContainer->Align(), alClient);
    EXPECT_EQ(E->QContainer->BorderStyle(), TBorderStyle(bsNone));
    EXPECT_EQ(E->Logo->Parent(), E->QContainer);
    EXPECT_EQ(E->Logo->Width(), 90);
    EXPECT_EQ(E->Logo->Height(), 40);
    EXPECT_EQ(E->TimerWarning->Interval(), 500);

    // Both dialogs open in the executable's folder and filter on the report extension, with no
    // default extension.
    std::string Folder = ExtractFilePath(ParamStr(0));
    for (TOpenDialog* D : {E->dlgLoad, static_cast<TOpenDialog*>(E->dlgSave)}) {
      EXPECT_EQ(D->Filter(), "Tolm Reports|*.rpt");
      EXPECT_EQ(D->InitialDir(), Folder);
      EXPECT_EQ(D->DefaultExt(), "");
    }
    EXPECT_EQ(E->dlgLoad->Title(), "Cargar report de disco");
    EXPECT_EQ(E->dlgSave->Title(), "Grabar report a disco");
    // Loading needs an existing file; saving asks before overwriting.
    EXPECT_TRUE(E->dlgLoad->Options().Contains(ofFileMustExist));
    EXPECT_TRUE(E->dlgSave->Options().Contains(ofOverwritePrompt));

    // The link label is made in code, owned by the editor but with no name, and placed on the
    // container.
    TLabel* Link = E->LinkLabel();
    ASSERT_NE(Link, nullptr);
    EXPECT_EQ(Link->Owner(), E);
    EXPECT_EQ(Link->Name(), "");
    EXPECT_EQ(Link->Parent(), E->QContainer);
    EXPECT_EQ(Link->Caption(), OmbrelWebAddress);
    // Navy, underlined and with a hand cursor.
    EXPECT_EQ(Link->Font()->Color(), clNavy);
    EXPECT_EQ(Link->Font()->Style(), TFontStyles{fsUnderline});
    EXPECT_EQ(Link->Cursor(), crHandPoint);
    EXPECT_EQ(Link->Anchors(), TAnchors{});
  });
}

// The form is made but not shown, so the sizes are those at creation: 639 by 429 client pixels.
TEST_F(ombMainU, TheLinkLabelAndTheLogoArePlacedFromTheSizesAtCreation) {
  // Made as RunEditor makes it, before it is shown and maximised.
  Application->CreateForm<TombfrmMainU>(ombfrmMainU);
  TombfrmMainU* E = ombfrmMainU;
  TLabel* Link = E->LinkLabel();
  EXPECT_EQ(E->ClientWidth(), 639);
  EXPECT_EQ(E->ClientHeight(), 429);
  // The link is placed from the whole form's width and the container's height: 5 pixels in from
  // the right and 2 up from the bottom.
  EXPECT_EQ(Link->Left(), E->Width() - Link->Width() - 5);
  EXPECT_EQ(Link->Top(), E->QContainer->Height() - Link->Height() - 2);
  // The logo sits left of that by an eighth of the link's width, and above the bottom by the
  // link's height.
  EXPECT_EQ(E->Logo->Left(), E->Width() - E->Logo->Width() - Link->Width() / 8);
  EXPECT_EQ(E->Logo->Top(), E->QContainer->Height() - E->Logo->Height() - Link->Height());
  EXPECT_GT(E->QContainer->Height(), 300);
  // Freed by hand because no modal run owns it; the fixture checks afterwards that the global is
  // null.
  FreeAndNil(ombfrmMainU);
}

TEST_F(ombMainU, TheLinkLabelHandsItsAddressToTheDesktop) {
  std::vector<std::pair<std::string, std::string>> Opened;
  // Records every desktop open request and launches nothing.
  SetShellExecuteHook([&](const std::string& Op, const std::string& File) {
    Opened.emplace_back(Op, File);
    return true;
  });
  RunEditor("", [&](TombfrmMainU* E) {
    // A click on the link asks the desktop to open its address.
    QTest::mouseClick(E->LinkLabel()->Widget(), Qt::LeftButton, {}, QPoint(3, 3));
    TObjectPtr<TObject> NoCaption(new TStringList);
    // A sender that is no label, and a null sender, open nothing, so only the click's entry is
    // recorded.
    E->OpenUrlClick(NoCaption.get());
    E->OpenUrlClick(nullptr);
  });
  // Cleared so the hook does not outlive this test.
  SetShellExecuteHook(nullptr);
  EXPECT_EQ(Opened, (std::vector<std::pair<std::string, std::string>>{{"open", OmbrelWebAddress}}));
}

TEST_F(ombMainU, TheHookIsTheEditorsWhileItIsOpenAndTheHostsAfterwards) {
  // A shown host form with an edit, and a hook on the application's messages.
  auto Host = ShownForm();
  auto* Edit = new TEdit(Host.get());
  Edit->SetParent(Host.get());
  int HostSeen = 0;
  Application->SetOnMessage([&](TMsg&, bool&) { ++HostSeen; });
  RunEditor("", [&](TombfrmMainU* E) {
    // Keys in the editor window: the host's hook must stay silent.
    QTest::keyClick(E->Widget(), Qt::Key_A);
    QTest::keyClick(E->Widget(), Qt::Key_Left);
    EXPECT_EQ(HostSeen, 0) << "the host's hook is not called while the editor is open";
  });
  // Back in the host after the editor has closed, its hook sees the B key's down and up, and the
  // edit gets the character.
  Host->Widget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Host->Widget()));
  Edit->SetFocus();
  QTest::keyClick(Edit->Widget(), Qt::Key_B);
  EXPECT_EQ(HostSeen, 2) << "key down and key up reach the host's hook again";
  EXPECT_EQ(Edit->Text(), "b");
}

TEST_F(ombMainU, ArrowKeysAreConsumedWhileTheWindowIsActiveOnly) {
  RunEditor("", [&](TombfrmMainU* E) {
    auto* Edit = new TEdit(E);
    Edit->SetParent(E->QContainer);
    Edit->SetText("abc");
    Edit->SetFocus();
    // The cursor is at the end, so an arrow that got through would move it.
    Edit->LineEdit()->setCursorPosition(3);
    for (Qt::Key K : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down}) QTest::keyClick(Edit->Widget(), K);
    // Ctrl+Left is swallowed as well.
    QTest::keyClick(Edit->Widget(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(Edit->LineEdit()->cursorPosition(), 3) << "no control of the window receives an arrow";
    // Home is no arrow and moves the cursor to the start.
    QTest::keyClick(Edit->Widget(), Qt::Key_Home);
    EXPECT_EQ(Edit->LineEdit()->cursorPosition(), 0) << "other keys pass";

    // In another window the arrows are that window's.
    TObjectPtr<TForm> Other(new TForm(nullptr));
    auto* OtherEdit = new TEdit(Other.get());
    OtherEdit->SetParent(Other.get());
    OtherEdit->SetText("xyz");
    Other->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Other->Widget()));
    OtherEdit->SetFocus();
    OtherEdit->LineEdit()->setCursorPosition(3);
    QTest::keyClick(OtherEdit->Widget(), Qt::Key_Left);
    // Here Left moves the cursor from 3 to 2.
    EXPECT_EQ(OtherEdit->LineEdit()->cursorPosition(), 2);
    // Hidden again before the editor closes.
    Other->Hide();
  });
}

TEST_F(ombMainU, TheWindowMayGrowButNeverShrink) {
  RunEditor("", [&](TombfrmMainU* E) {
    // The sizes while maximised are the baseline for the checks.
    int W = E->Width(), H = E->Height();
    // Asking for the normal state ends with the window maximised again at the same size.
    E->SetWindowState(wsNormal);
    QTest::qWait(30);
    QTRY_VERIFY(E->Widget()->isMaximized());
    EXPECT_EQ(E->Width(), W);
    EXPECT_EQ(E->Height(), H);
    struct TCase {
      int Width, Height;
      bool Allowed;
    };
    // Each case offers new sizes to the resize handler: a shrink in either dimension is refused
    // even while the other grows (W + 10 by H - 1); only growing both passes.
    for (TCase C : {TCase{W - 1, H, false}, {W, H - 1, false}, {W + 10, H - 1, false}, {W + 10, H + 10, true}}) {
      int NW = C.Width, NH = C.Height;
      bool Resize = true;
      // Resize starts true, so a refusal can only come from the handler.
      E->FormCanResize(E, NW, NH, Resize);
      EXPECT_EQ(Resize, C.Allowed) << C.Width << "x" << C.Height;
    }
  });
}

// ---------------------------------------------------------------------------
// The start timer
// ---------------------------------------------------------------------------

TEST_F(ombMainU, TheStartTimerLoadsTheHostsFileAfterHalfASecond) {
  // Started before the editor opens, so the load time counts from RunEditor.
  QElapsedTimer Clock;
  Clock.start();
  qint64 LoadedAfter = -1;
  RunEditor(SampleReport(), [&](TombfrmMainU* E) {
    // The file waits for the timer: there is no report yet and the timer is on.
    EXPECT_EQ(E->InitialFileName(), SampleReport());
    EXPECT_EQ(E->Report(), nullptr);
    EXPECT_TRUE(E->TimerWarning->Enabled());
    // Waits up to two seconds for the load.
    ASSERT_TRUE(WaitFor([&] { return E->Report() != nullptr; }));
    LoadedAfter = Clock.elapsed();
    EXPECT_FALSE(E->TimerWarning->Enabled());
    // The sample's root is named QuickReport and lies on the container; the status bar shows the
    // file's path.
    EXPECT_EQ(E->Report()->Name(), "QuickReport");
    EXPECT_EQ(E->Report()->Parent(), E->QContainer);
    EXPECT_EQ(E->StatusBar1->SimpleText(), SampleReport());
    // The inspector's list starts with the report, then its title band, and holds at least five
    // names.
    std::vector<std::string> Names = Listed();
    ASSERT_GE(Names.size(), 5u);
    EXPECT_EQ(Names[0], "QuickReport");
    EXPECT_EQ(Names[1], "Titulo");
    ASSERT_NE(ombfrmObjectViewU, nullptr);
    // The inspector's window handle, narrowed to 32 bits as InspectorHandle holds it, must be on
    // the report and on every component it owns.
    auto H = static_cast<int32_t>(ombfrmObjectViewU->Handle());
    EXPECT_EQ(E->Report()->InspectorHandle(), H);
    for (int I = 0; I < E->Report()->ComponentCount(); ++I)
      EXPECT_EQ(GetOrdProp(E->Report()->Components(I), "InspectorHandle"), H);
    EXPECT_TRUE(E->ToolButton2->Enabled());
    EXPECT_TRUE(Boxes.empty());
  });
  // The load came no earlier than 450 ms, a margin under the 500 ms interval.
  EXPECT_GE(LoadedAfter, 450);
}

TEST_F(ombMainU, AMissingFileShowsTheBoxAndTheEditorStaysWithoutAReport) {
  // A file name in the temporary folder that does not exist.
  std::string Missing = QDir::tempPath().toStdString() + "/no-such-report.rpt";
  bool TimerOffAtBox = false;
  RunEditor(Missing, [&](TombfrmMainU* E) {
    // Notes the timer's state at the moment the box is shown.
    OnBox = [&] { TimerOffAtBox = !E->TimerWarning->Enabled(); };
    ASSERT_TRUE(WaitFor([&] { return !Boxes.empty(); }));
    // Another interval passes, so a second firing would show a second box.
    QTest::qWait(600);
    // No report, the palette still off, and the editor still open.
    EXPECT_EQ(E->Report(), nullptr);
    EXPECT_FALSE(E->ToolButton4->Enabled());
    EXPECT_TRUE(E->Visible());
  });
  // Exactly one box: the message, the caption Error and flags 48.
  EXPECT_EQ(Boxes,
            (std::vector<TShownBox>{
                {"El report que ha intentado cargar no existe. Póngase en contacto con nosotros.", "Error", 48}}));
  EXPECT_TRUE(TimerOffAtBox) << "the timer is disabled before it loads";
}

TEST_F(ombMainU, ClosingWithinHalfASecondLoadsNothing) {
  std::string Missing = QDir::tempPath().toStdString() + "/no-such-report.rpt";
  // The body returns at once, closing the editor before the 500 ms timer fires.
  RunEditor(Missing, [&](TombfrmMainU*) {});
  // Waits past the interval: with the window gone, no box appears.
  QTest::qWait(700);
  EXPECT_TRUE(Boxes.empty());
}

TEST_F(ombMainU, AFileThatDoesNotReadIsReportedAndTheReportOnScreenStays) {
  std::string Bad = QDir::tempPath().toStdString() + "/ombrel-bad-report.rpt";
  // A report whose Zoom is given a string, so reading it fails.
  WriteFileBytes(Bad, "object QuickReport: TKorQuickRep\r\n  Zoom = 'x'\r\nend\r\n");
  RunEditor("", [&](TombfrmMainU* E) {
    // A design is on screen first.
    NewDesign(E);
    TKorQuickRep* Before = E->Report();
    // The load throws to the caller instead of showing a box.
    EXPECT_THROW(E->LoadReportFromFile(Bad), Exception);
    EXPECT_EQ(E->Report(), Before);
    EXPECT_TRUE(Boxes.empty()) << "reported before the question";
    // The list still holds the report and the three components of NewDesign.
    EXPECT_EQ(Listed().size(), 4u);
  });
  // The temporary file is removed.
  std::remove(Bad.c_str());
}

// ---------------------------------------------------------------------------
// New and the palette
// ---------------------------------------------------------------------------

TEST_F(ombMainU, NewMakesAnEmptyReportWithItsInspectorAndAsksTheSecondTime) {
  RunEditor("", [&](TombfrmMainU* E) {
    // A file name set beforehand, which New clears.
    E->SetInitialFileName("/tmp/a.rpt");
    QTest::mouseClick(E->ToolButton1->Widget(), Qt::LeftButton);
    EXPECT_TRUE(Boxes.empty()) << "the first New asks nothing";
    // New gives a report owned by the editor and placed on its container, the status text
    // NuevoReport, and a shown inspector that lists only the report.
    TKorQuickRep* First = E->Report();
    ASSERT_NE(First, nullptr);
    EXPECT_EQ(First->Name(), "QuickReport");
    EXPECT_EQ(First->Owner(), E);
    EXPECT_EQ(First->Parent(), E->QContainer);
    EXPECT_EQ(E->InitialFileName(), "");
    EXPECT_EQ(E->StatusBar1->SimpleText(), "NuevoReport");
    ASSERT_NE(ombfrmObjectViewU, nullptr);
    EXPECT_TRUE(ombfrmObjectViewU->Visible());
    EXPECT_EQ(Listed(), std::vector<std::string>{"QuickReport"});
    // The report carries the inspector's window handle.
    EXPECT_EQ(First->InspectorHandle(), static_cast<int32_t>(ombfrmObjectViewU->Handle()));
    // Every palette entry is enabled now, and Save with them.
    for (int I = 0; I < E->ToolBar2->ButtonCount(); ++I) EXPECT_TRUE(E->ToolBar2->Buttons(I)->Enabled());
    EXPECT_TRUE(E->ToolButton2->Enabled());

    // The second asks; No keeps every object.
    TombfrmObjectViewU* Inspector = ombfrmObjectViewU;
    // Answering No to the question keeps both the report and the inspector.
    BoxAnswer = IDNO;
    Activate(E);
    QTest::mouseClick(E->ToolButton1->Widget(), Qt::LeftButton);
    EXPECT_EQ(Boxes, (std::vector<TShownBox>{{"¿Desea crear un nuevo report y cerrar el actual?", "Confirmar",
                                              MB_YESNO | MB_ICONQUESTION}}));
    // MB_YESNO | MB_ICONQUESTION is 4 + 32 = 36.
    EXPECT_EQ(Boxes[0].Flags, 36);
    EXPECT_EQ(E->Report(), First);
    EXPECT_EQ(ombfrmObjectViewU, Inspector);
    BoxAnswer = IDYES;
    // With Yes, CreateReport(true) asks, gets its answer and replaces the report; the list again
    // holds only the report.
    EXPECT_TRUE(E->CreateReport(true));
    EXPECT_NE(E->Report(), nullptr);
    EXPECT_EQ(Listed(), std::vector<std::string>{"QuickReport"});
  });
}

TEST_F(ombMainU, ThePaletteSaysWhichButtonIsDown) {
  RunEditor("", [&](TombfrmMainU* E) {
    // A report enables the palette.
    E->CreateReport(false);
    Activate(E);
    // A sentinel that shows the index is left untouched when no button is down.
    int Index = -5;
    EXPECT_FALSE(E->ButtonBarPressed(Index));
    EXPECT_EQ(Index, -5) << "left alone when no button is down";
    QTest::mouseClick(E->ToolButton4->Widget(), Qt::LeftButton);
    // ToolButton4 is first on the bar and gives 1, so the index counts from 1.
    EXPECT_TRUE(E->ButtonBarPressed(Index));
    EXPECT_EQ(Index, 1);
    // Pressing another grouped button raises the first one.
    QTest::mouseClick(E->ToolButton9->Widget(), Qt::LeftButton);
    EXPECT_TRUE(E->ButtonBarPressed(Index));
    EXPECT_EQ(Index, 8) << "the shape button is eighth";
    EXPECT_FALSE(E->ToolButton4->Down());
    // A second click raises it, leaving all buttons up.
    QTest::mouseClick(E->ToolButton9->Widget(), Qt::LeftButton);
    EXPECT_FALSE(E->ButtonBarPressed(Index)) << "all may be up";
    // A button put down in code is raised by AllButtonsUp too.
    E->ToolButton7->SetDown(true);
    E->AllButtonsUp(E->ToolBar2);
    EXPECT_FALSE(E->ButtonBarPressed(Index));
    // Disabling the bar reaches the separator and the preview as well.
    E->AllButtonsState(E->ToolBar2, false);
    EXPECT_FALSE(E->ToolButton12->Enabled());
    EXPECT_FALSE(E->ToolButton13->Enabled());
  });
}

// ---------------------------------------------------------------------------
// Keys on a design
// ---------------------------------------------------------------------------

TEST_F(ombMainU, CtrlArrowsMoveAndShiftArrowsResizeTheSelectedControlByAPixel) {
  RunEditor("", [&](TombfrmMainU* E) {
    TDesign D = NewDesign(E);
    Activate(E);
    D.Label->SetFocus();
    // The editor acts on the control it holds as selected.
    E->SetSelectedControl(D.Label);
    struct TCase {
      Qt::Key Key;
      Qt::KeyboardModifiers Mods;
      TRect Expected;
    };
    // Each case starts from 40, 12, 60 by 20: Ctrl moves a pixel, Shift grows with Right or Down
    // and shrinks with Left or Up; both modifiers together, or none, leave the bounds as they
    // were.
    const TRect B = Bounds(40, 12, 60, 20);
    for (TCase C : {TCase{Qt::Key_Left, Qt::ControlModifier, Bounds(39, 12, 60, 20)},
                    {Qt::Key_Right, Qt::ControlModifier, Bounds(41, 12, 60, 20)},
                    {Qt::Key_Up, Qt::ControlModifier, Bounds(40, 11, 60, 20)},
                    {Qt::Key_Down, Qt::ControlModifier, Bounds(40, 13, 60, 20)},
                    {Qt::Key_Down, Qt::ShiftModifier, Bounds(40, 12, 60, 21)},
                    {Qt::Key_Up, Qt::ShiftModifier, Bounds(40, 12, 60, 19)},
                    {Qt::Key_Right, Qt::ShiftModifier, Bounds(40, 12, 61, 20)},
                    {Qt::Key_Left, Qt::ShiftModifier, Bounds(40, 12, 59, 20)},
                    {Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, B},
                    {Qt::Key_Left, Qt::NoModifier, B}}) {
      D.Label->SetBoundsRect(B);
      QTest::keyClick(D.Label->Widget(), C.Key, C.Mods);
      EXPECT_EQ(D.Label->BoundsRect(), C.Expected) << C.Key << " " << C.Mods;
    }
    // Auto-repeat keeps going.
    D.Label->SetBoundsRect(B);
    // Ctrl stays down through three Right presses with no release between them, so the control
    // moves three pixels, from 40 to 43.
    QTest::keyPress(D.Label->Widget(), Qt::Key_Control);
    for (int I = 0; I < 3; ++I) QTest::keyPress(D.Label->Widget(), Qt::Key_Right, Qt::ControlModifier);
    QTest::keyRelease(D.Label->Widget(), Qt::Key_Right, Qt::ControlModifier);
    QTest::keyRelease(D.Label->Widget(), Qt::Key_Control);
    EXPECT_EQ(D.Label->Left(), 43);

    // Never below a pixel; the left and top edges stay.
    D.Label->SetBounds(40, 12, 1, 1);
    QTest::keyClick(D.Label->Widget(), Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(D.Label->Widget(), Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(D.Label->BoundsRect(), Bounds(40, 12, 1, 1));

    // The report itself does not move.
    E->SetSelectedControl(D.Report);
    // The report's bounds are read before the keys, to show that neither key changes them.
    TRect R = D.Report->BoundsRect();
    QTest::keyClick(D.Label->Widget(), Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(D.Label->Widget(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(D.Report->BoundsRect(), R);
    // With nothing selected the keys have nothing to act on.
    E->SetSelectedControl(nullptr);
    QTest::keyClick(D.Label->Widget(), Qt::Key_Right, Qt::ControlModifier);
  });
}

TEST_F(ombMainU, AModifierReleasedInAnotherWindowStaysDownForTheEditor) {
  RunEditor("", [&](TombfrmMainU* E) {
    TDesign D = NewDesign(E);
    Activate(E);
    D.Label->SetFocus();
    E->SetSelectedControl(D.Label);
    // Ctrl goes down in the editor.
    QTest::keyPress(D.Label->Widget(), Qt::Key_Control);
    // Released while another window is active: the editor does not see it.
    TObjectPtr<TForm> Other(new TForm(nullptr));
    Other->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Other->Widget()));
    // Its release goes to the other window.
    QTest::keyRelease(Other->Widget(), Qt::Key_Control);
    Other->Hide();
    Activate(E);
    D.Label->SetFocus();
    // A plain Left now moves the label a pixel, because the editor still has Ctrl down.
    QTest::keyClick(D.Label->Widget(), Qt::Key_Left);
    EXPECT_EQ(D.Label->Left(), 39) << "still in move mode";
    // A full Ctrl press and release in the editor clears that state, so the next Left leaves the
    // label at 39.
    QTest::keyClick(D.Label->Widget(), Qt::Key_Control);
    QTest::keyClick(D.Label->Widget(), Qt::Key_Left);
    EXPECT_EQ(D.Label->Left(), 39);
  });
}

TEST_F(ombMainU, DeleteRemovesTheFocusedComponentFromTheReportAndTheList) {
  RunEditor("", [&](TombfrmMainU* E) {
    TDesign D = NewDesign(E);
    // The list reads QuickReport, KorQRBand1, KorQRLabel1, KorQRLabel2, so index 2 shows the label
    // about to be deleted.
    TComboBox* List = ombfrmObjectViewU->cbComponents;
    Activate(E);
    D.Label->SetFocus();
    E->SetSelectedControl(D.Label);
    List->SetItemIndex(2);
    QTest::keyClick(D.Label->Widget(), Qt::Key_Delete);
    // The label leaves the report, the list and the selection, and the list loses its current
    // item.
    EXPECT_EQ(D.Report->FindComponent("KorQRLabel1"), nullptr);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"QuickReport", "KorQRBand1", "KorQRLabel2"}));
    EXPECT_EQ(E->SelectedControl(), nullptr);
    EXPECT_EQ(List->ItemIndex(), -1);
    EXPECT_FALSE(ombfrmObjectViewU->Visible()) << "the shown component went: the inspector closes";

    // Another component shown stays shown.
    ombfrmObjectViewU->Show();
    Activate(E);
    // Index 2 is now KorQRLabel2, the other label on the band.
    List->SetItemIndex(2);
    D.Band->SetFocus();
    // The selection points at that label, which goes with the band.
    E->SetSelectedControl(D.Other);
    // The band goes with the label on it; no entry of theirs is left, and
    // the keys no longer reach the freed label.
    QTest::keyClick(D.Band->Widget(), Qt::Key_Delete);
    // The band and both labels are gone from the report.
    EXPECT_EQ(D.Report->ComponentCount(), 0);
    EXPECT_EQ(Listed(), std::vector<std::string>{"QuickReport"});
    EXPECT_EQ(E->SelectedControl(), nullptr);
    // Ctrl and Shift arrows with the old selection freed: the cleared selection keeps them away
    // from it.
    QTest::keyClick(E->Widget(), Qt::Key_Left, Qt::ControlModifier);
    QTest::keyClick(E->Widget(), Qt::Key_Left, Qt::ShiftModifier);
  });
}

TEST_F(ombMainU, DeleteOfAnotherComponentKeepsTheShownOneIncludingTheReport) {
  RunEditor("", [&](TombfrmMainU* E) {
    TDesign D = NewDesign(E);
    TComboBox* List = ombfrmObjectViewU->cbComponents;
    // First KorQRLabel2 is shown (index 3) while KorQRLabel1 is deleted; then the report is shown
    // (index 0) while KorQRLabel2 goes.
    for (int Shown : {3, 0}) {
      Activate(E);
      List->SetItemIndex(Shown);
      std::string Name = List->Items()->Strings(Shown);
      TWinControl* Victim = Shown == 3 ? static_cast<TWinControl*>(D.Label) : D.Other;
      Victim->SetFocus();
      QTest::keyClick(Victim->Widget(), Qt::Key_Delete);
      // The shown entry keeps its name even when its index shifts, from 3 to 2 in the first round.
      ASSERT_GE(List->ItemIndex(), 0);
      EXPECT_EQ(List->Items()->Strings(List->ItemIndex()), Name);
      EXPECT_TRUE(ombfrmObjectViewU->Visible());
    }
    // Only the report and the band remain listed.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"QuickReport", "KorQRBand1"}));
  });
}

TEST_F(ombMainU, DeleteWithoutAReportOrAFocusedComponentOnlySwallowsTheKey) {
  RunEditor("", [&](TombfrmMainU* E) {
    auto* Edit = new TEdit(E);
    Edit->SetParent(E->QContainer);
    Edit->SetText("abc");
    Edit->SetFocus();
    // The cursor is at the start, so a Delete that got through would remove the a.
    Edit->LineEdit()->setCursorPosition(0);
    QTest::keyClick(Edit->Widget(), Qt::Key_Delete);
    EXPECT_EQ(Edit->Text(), "abc") << "without a report";
    // With a design in place, the edit is still no component of the report.
    TDesign D = NewDesign(E);
    Activate(E);
    Edit->SetFocus();
    QTest::keyClick(Edit->Widget(), Qt::Key_Delete);
    EXPECT_EQ(Edit->Text(), "abc") << "with nothing of the report focused";
    // The three components of NewDesign all remain.
    EXPECT_EQ(D.Report->ComponentCount(), 3);
  });
}

// ---------------------------------------------------------------------------
// The window as users see it
// ---------------------------------------------------------------------------

// Writes docs/screenshots/editor-window.png when OMB_WRITE_SCREENSHOTS names
// a folder; run under xvfb-run with QT_QPA_PLATFORM=xcb for the real frame.
TEST_F(ombMainU, Screenshot) {
  // Null when unset; the checks below still run and only the file is skipped.
  const char* Folder = std::getenv("OMB_WRITE_SCREENSHOTS");
  // Opened as the README opens it, from the source folder.
  QString Here = QDir::currentPath();
  // The relative file name below is resolved against the source folder; the old folder is restored
  // after the run.
  QDir::setCurrent(OMB_SOURCE_DIR);
  RunEditor("samples/customer-list.rpt", [&](TombfrmMainU* E) {
    ASSERT_TRUE(WaitFor([&] { return E->Report() != nullptr; }));
    // Showing the inspector activates it, so the editor is activated again below.
    ASSERT_TRUE(QTest::qWaitForWindowActive(ombfrmObjectViewU->Widget()));
    // The report's title label selected, the inspector beside the window.
    TComponent* Title = E->Report()->FindComponent("lblTitulo");
    ASSERT_NE(Title, nullptr);
    Activate(E);
    static_cast<TWinControl*>(Title)->Click();
    // Gives the repaint time to run.
    QTest::qWait(200);
    EXPECT_TRUE(static_cast<TWinControl*>(Title)->Focused());
    QImage Img = E->Widget()->grab().toImage();
    // The control bar's drawn background and the images on it.
    EXPECT_NE(Img.pixelColor(2, 2), Img.pixelColor(2, 40));
    if (!Folder) return;
    QScreen* S = E->Widget()->screen();
    // On the offscreen platform only the widget can be grabbed; elsewhere the whole screen is
    // taken, frame and inspector included.
    QPixmap Shot = QGuiApplication::platformName() == "offscreen" ? E->Widget()->grab() : S->grabWindow(0);
    ASSERT_TRUE(Shot.save(QString::fromUtf8(Folder) + "/editor-window.png"));
  });
  QDir::setCurrent(Here);
}

}  // namespace
