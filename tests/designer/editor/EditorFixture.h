// Shared fixture of the editor tests: the editor run as a host runs it,
// through TKorOmbrelDialog::RunEditor, with the modal loop answered from
// the test; message boxes answered by a hook that records them; a report
// with a band and controls on it, made as the editor makes components.
#pragma once

#include "support/GuiTest.h"
#include "common/ombCommonU.h"
#include "components/KorQRBand.h"
#include "components/KorQRLabel.h"
#include "components/KorQuickRep.h"
#include "editor/ombMainU.h"
#include "inspector/ombObjectViewU.h"
#include "package/KorOmbrelDialog.h"
#include "package/Ombrel.h"

#include <QElapsedTimer>
#include <QTimer>

#include <functional>

struct TShownBox {
  std::string Text, Caption;
  int Flags;
  bool operator==(const TShownBox&) const = default;
};

class EditorTest : public GuiTest {
protected:
  void SetUp() override {
    OmbrelInitialize();
    Application->SetOnException([this](TObject*, Exception& E) { Errors.push_back(E.Message()); });
    Application->SetMessageBoxHook([this](const std::string& T, const std::string& C, int F) {
      Boxes.push_back({T, C, F});
      if (OnBox) OnBox();
      return BoxAnswer;
    });
  }
  void TearDown() override {
    EXPECT_TRUE(Errors.empty()) << "failed: " << Errors.front();
    EXPECT_EQ(ombfrmMainU, nullptr);
    EXPECT_EQ(ombfrmObjectViewU, nullptr);
    GuiTest::TearDown();
  }

  // Opens the editor for File through RunEditor; Body runs inside its
  // modal loop once the window is active, then the window is closed as
  // the user closes it.
  void RunEditor(const std::string& File, const std::function<void(TombfrmMainU*)>& Body) {
    TObjectPtr<TKorOmbrelDialog> Dialog(new TKorOmbrelDialog(nullptr));
    QTimer::singleShot(0, [&] {
      TombfrmMainU* E = ombfrmMainU;
      if (!E || !QTest::qWaitForWindowActive(E->Widget()))
        ADD_FAILURE() << "the editor did not come up";
      else
        Body(E);
      if (ombfrmMainU) ombfrmMainU->Close();
    });
    Dialog->RunEditor(File);
  }

  // Makes the editor's window the active one again (showing the inspector
  // activates the inspector).
  static void Activate(TombfrmMainU* E) {
    E->Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(E->Widget()));
  }

  // A band and a label on it, owned by the report and listed in the
  // inspector, as the palette makes them.
  struct TDesign {
    TKorQuickRep* Report;
    TKorQRBand* Band;
    TKorQRLabel* Label;
    TKorQRLabel* Other;
  };
  static TDesign NewDesign(TombfrmMainU* E) {
    EXPECT_TRUE(E->CreateReport(false));
    TKorQuickRep* R = E->Report();
    auto* Band = new TKorQRBand(R);
    Band->SetName("KorQRBand1");
    Band->SetParent(R);
    Band->SetHeight(80);
    auto* Label = new TKorQRLabel(R);
    Label->SetName("KorQRLabel1");
    Label->SetParent(Band);
    Label->SetBounds(40, 12, 60, 20);
    auto* Other = new TKorQRLabel(R);
    Other->SetName("KorQRLabel2");
    Other->SetParent(Band);
    Other->SetBounds(140, 12, 60, 20);
    for (TComponent* C :
         {static_cast<TComponent*>(Band), static_cast<TComponent*>(Label), static_cast<TComponent*>(Other)}) {
      SetOrdProp(C, "InspectorHandle", R->InspectorHandle());
      ombfrmObjectViewU->cbComponents->Items()->Add(C->Name());
    }
    return {R, Band, Label, Other};
  }

  // The names listed in the inspector's drop-down.
  static std::vector<std::string> Listed() {
    std::vector<std::string> L;
    if (!ombfrmObjectViewU) return L;
    TStrings* Items = ombfrmObjectViewU->cbComponents->Items();
    for (int I = 0; I < Items->Count(); ++I) L.push_back(Items->Strings(I));
    return L;
  }

  // Lets events run until Done holds, for at most Ms milliseconds.
  static bool WaitFor(const std::function<bool()>& Done, int Ms = 2000) {
    QElapsedTimer T;
    T.start();
    while (!Done() && T.elapsed() < Ms) QTest::qWait(10);
    return Done();
  }

  std::vector<std::string> Errors;
  std::vector<TShownBox> Boxes;
  int BoxAnswer = IDOK;
  std::function<void()> OnBox;
};

inline std::string SampleReport() { return std::string(OMB_SOURCE_DIR) + "/samples/customer-list.rpt"; }
