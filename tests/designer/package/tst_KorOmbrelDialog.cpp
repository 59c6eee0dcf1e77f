// The host component: RunEditor's lifetime rules, the report it holds, its
// palette page, and the start-up it makes.
#include "../editor/EditorFixture.h"

#include "components/KorQRLabel.h"

namespace {

using KorOmbrelDialog = EditorTest;

TEST_F(KorOmbrelDialog, RunEditorFreesTheWindowAndRefusesASecondEditorMeanwhile) {
  // The second dialog exists before the editor opens, so its RunEditor call happens while the
  // first editor is still running.
  TObjectPtr<TKorOmbrelDialog> Second(new TKorOmbrelDialog(nullptr));
  TombfrmMainU* Seen = nullptr;
  RunEditor("", [&](TombfrmMainU* E) {
    Seen = E;
    EXPECT_EQ(ombfrmMainU, E);
    // A second RunEditor throws EInvalidOperation and must leave the global ombfrmMainU pointing
    // at the open editor.
    EXPECT_THROW(Second->RunEditor(""), EInvalidOperation);
    EXPECT_EQ(ombfrmMainU, E) << "the open editor is untouched";
    EXPECT_TRUE(E->Visible());
    // A report is created so that closing the editor must also free the inspector that came with
    // it.
    E->CreateReport(false);
  });
  EXPECT_NE(Seen, nullptr);
  EXPECT_EQ(ombfrmMainU, nullptr);
  // FromAddress finds no object at a freed address, so this shows the editor form was destroyed
  // and not just hidden.
  EXPECT_EQ(TObject::FromAddress(reinterpret_cast<intptr_t>(static_cast<TObject*>(Seen))), nullptr);
  // Screen's form list is also checked, so no TombfrmMainU can remain registered there.
  for (int I = 0; I < Screen->FormCount(); ++I)
    EXPECT_EQ(dynamic_cast<TombfrmMainU*>(Screen->Forms(I)), nullptr) << "no editor window is left";
  EXPECT_EQ(ombfrmObjectViewU, nullptr) << "its inspector went with it";
  // A new editor opens once the first is gone.
  RunEditor("", [&](TombfrmMainU* E) { EXPECT_NE(E, nullptr); });
}

TEST_F(KorOmbrelDialog, AnEditorThatCannotBeMadeLeavesNoWindowAndTheHostsHook) {
  int HostSeen = 0;
  // The host installs its own Application message hook, and a failed RunEditor must leave that
  // hook in place.
  Application->SetOnMessage([&](TMsg&, bool&) { ++HostSeen; });
  // A component of the application already bears the window's name.
  TObjectPtr<TComponent> Squatter(new TComponent(Application));
  // A component of the application with the form's name makes building the editor fail with
  // EComponentError.
  Squatter->SetName("ombfrmMainU");
  TObjectPtr<TKorOmbrelDialog> D(new TKorOmbrelDialog(nullptr));
  EXPECT_THROW(D->RunEditor(""), EComponentError);
  EXPECT_EQ(ombfrmMainU, nullptr);
  // The squatter is freed before a form is shown, so only the host's hook is tested below.
  Squatter.reset();
  auto F = ShownForm();
  QTest::keyClick(F->Widget(), Qt::Key_A);
  EXPECT_EQ(HostSeen, 2) << "the host's hook is still the application's";
}

TEST_F(KorOmbrelDialog, TheHeldReportIsFreedWithTheComponentUnlessFreedFirst) {
  // Freed with the component.
  TObjectPtr<TKorOmbrelDialog> D(new TKorOmbrelDialog(nullptr));
  // A new dialog holds no report.
  EXPECT_EQ(D->Report(), nullptr);
  auto* R = new TKorQuickRep(nullptr);
  intptr_t Address = reinterpret_cast<intptr_t>(static_cast<TObject*>(R));
  D->SetReport(R);
  EXPECT_EQ(D->Report(), R);
  // Freeing the dialog frees the report it holds, because FromAddress then finds nothing at that
  // address.
  D.reset();
  EXPECT_EQ(TObject::FromAddress(Address), nullptr);

  // A host that frees the report itself leaves nothing dangling.
  TObjectPtr<TKorOmbrelDialog> E(new TKorOmbrelDialog(nullptr));
  E->SetReport(new TKorQuickRep(nullptr));
  // When the host frees the report itself, Report() must return null, so the later reset does not
  // free it a second time.
  E->Report()->Free();
  EXPECT_EQ(E->Report(), nullptr);
  E.reset();

  // Letting go of a report leaves it to its holder.
  TObjectPtr<TKorOmbrelDialog> F(new TKorOmbrelDialog(nullptr));
  TObjectPtr<TKorQuickRep> Kept(new TKorQuickRep(nullptr));
  F->SetReport(Kept.get());
  // Setting nil releases the report without freeing it, and Kept's own pointer frees it at the end
  // of the test.
  F->SetReport(nullptr);
  F.reset();
  EXPECT_NE(TObject::FromAddress(reinterpret_cast<intptr_t>(static_cast<TObject*>(Kept.get()))), nullptr);
}

TEST_F(KorOmbrelDialog, ItIsThePalettePagesOnlyClassAndPublishesNothingOfItsOwn) {
  Register();
  // After Register, the "Ombrel" palette page holds exactly this one class.
  EXPECT_EQ(GetPaletteClasses("Ombrel"), std::vector<TClass>{TKorOmbrelDialog::StaticClass()});
  TPropList Props;
  GetPropInfos(TKorOmbrelDialog::StaticClass()->ClassInfo(), Props);
  std::vector<std::string> Names;
  for (PPropInfo P : Props) Names.push_back(P->Name);
  // Only Name and Tag are published, both of them TComponent's own properties.
  EXPECT_EQ(Names, (std::vector<std::string>{"Name", "Tag"}));
}

TEST_F(KorOmbrelDialog, TheStartUpRegistersTheReportAndDesignableClassesOnce) {
  // The second call checks that a repeated start-up neither throws nor undoes the first one.
  OmbrelInitialize();
  OmbrelInitialize();
  for (const char* Name : {"TQRBand", "TQRLabel", "TKorQRBand", "TKorQRSubDetail", "TKorQRChildBand", "TKorQRLabel",
                           "TKorQRDBText", "TKorQRDBRichText", "TKorQRDBImage", "TKorQRExpr", "TKorQRShape"})
    EXPECT_NE(GetClass(Name), nullptr) << Name;
  // The root report class is left unregistered, so streaming can never create it by name.
  EXPECT_EQ(GetClass("TKorQuickRep"), nullptr) << "the root is always made by code";
}

}  // namespace
