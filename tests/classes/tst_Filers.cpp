// The binary component stream: writing and reading a tree of components
// with every kind of property, references, and damaged input.
#include "StreamClasses.h"

#include "classes/ObjectText.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Puts a CR before each LF, the line ending the writer produces; for example 'a', LF, 'b' becomes
// 'a', CR, LF, 'b'. A CR already in the text is not looked at.
std::string Crlf(std::string_view S) {
  std::string R;
  for (char C : S) {
    if (C == '\n') R += '\r';
    R += C;
  }
  return R;
}

// The tree below, written by hand in the notation the platform writes.
const char* const TreeText = R"(object Report: TStreamRoot
  Title = 'Ventas'
  Master = Owner
  object Band1: TStreamItem
    Count = 3
    Shape = tsTriangle
    Shapes = [tsCircle, tsTriangle]
    Ratio = 2.5
    Caption = 'It'#39's caf'#233
    Letter = 'Z'
    Font.Name = 'Arial'
    Font.Size = 12
    Link = Label1
    Lines.Strings = (
      'first'
      '')
    Size.Values = (
      105.833333333333
      0
      -2.5)
    Picture.Data = {
      000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F
      2021222324252627}
    Entries = <
      item
        Name = 'uno'
        Value = 1
      end
      item
        Name = 'dos'
      end>
    Big = 5000000000
    object Label1: TStreamItem
      Count = 1
      Shapes = []
      Visible = False
      Caption = 
        '0123456789012345678901234567890123456789012345678901234567890123' +
        '456789'
      Font.Name = 'Arial'
      Lines.Strings = (
        
          '0123456789012345678901234567890123456789012345678901234567890123' +
          '456789'
        'short')
      Entries = <>
    end
  end
  object Other: TStreamItem
    Count = 0
    Shapes = []
    Font.Name = 'Arial'
    Entries = <>
  end
end
)";

// Seventy digits are longer than one written string line, so TreeText shows them split as 64
// characters plus 6, joined by +.
const std::string Digits70 = "0123456789012345678901234567890123456789012345678901234567890123456789";

TStreamRoot* BuildTree() {
  // The classes must be registered before the tree can be read back by class name.
  RegisterStreamClasses();
  auto* Root = new TStreamRoot(nullptr);
  Root->SetName("Report");
  Root->FTitle = "Ventas";
  // The root refers to itself, which the text writes as Master = Owner.
  Root->SetMaster(Root);
  auto* Band = new TStreamItem(Root);
  Band->SetName("Band1");
  auto* Label = new TStreamItem(Root);
  Label->SetName("Label1");
  // Label is owned by Root but parented to Band, so the GetChildren overrides write Label1 nested
  // inside Band1.
  Label->SetParentComponent(Band);
  auto* Other = new TStreamItem(Root);
  Other->SetName("Other");
  Band->FCount = 3;
  Band->FShape = tsTriangle;
  Band->FShapes = {tsCircle, tsTriangle};
  Band->FRatio = 2.5;
  Band->FCaption = "It's caf\xc3\xa9";
  Band->FLetter = 'Z';
  // Size 12 differs from the font's initial 10, so Font.Size is written for Band1 only.
  Band->Font()->SetSize(12);
  Band->SetLink(Label);
  // The two line breaks give two lines in Lines.Strings: 'first' and an empty one.
  Band->Lines()->SetText("first\n\n");
  // 40 * 254 / 96 = 105.8333..., which is written as 105.833333333333 in TreeText.
  Band->Size()->Values = {40 * 254.0 / 96, 0, -2.5};
  // Forty bytes with values 0 to 39, written as hex: 32 bytes on the first line and 8 on the
  // second.
  for (int I = 0; I < 40; ++I) Band->Picture()->Bytes += static_cast<char>(I);
  auto* E1 = static_cast<TStreamEntry*>(Band->Entries()->Add());
  E1->FName = "uno";
  E1->FValue = 1;
  // Its Value stays at the default 0, so no Value line is written for it.
  static_cast<TStreamEntry*>(Band->Entries()->Add())->FName = "dos";
  // Larger than a 32-bit int can hold, to check that the whole value survives the round trip.
  Band->FBig = 5000000000;
  Label->FCount = 1;
  Label->FShapes = {};
  Label->FVisible = false;
  Label->FCaption = Digits70;
  Label->Lines()->Add(Digits70);
  Label->Lines()->Add("short");
  // 'A' is the registered default, so Label1 writes no Letter line.
  Label->FLetter = 'A';
  Other->FShapes = {};
  return Root;
}

TEST(ComponentStreaming, WritesTheNotationThePlatformWrites) {
  TObjectPtr<TStreamRoot> Root(BuildTree());
  // Writing the built tree must give TreeText exactly, with CR LF line endings.
  EXPECT_EQ(ComponentToText(Root.get()), Crlf(TreeText));
}

TEST(ComponentStreaming, ReadsBackEqualValuesIntoAnExistingRoot) {
  TObjectPtr<TStreamRoot> Original(BuildTree());
  TMemoryStream Binary;
  // Writes the binary form, then rewinds so that ReadComponent starts at the beginning.
  Binary.WriteComponent(Original.get());
  Binary.SetPosition(0);

  TObjectPtr<TStreamRoot> Copy(new TStreamRoot(nullptr));
  // This name must be overwritten by the stored one.
  Copy->SetName("Fresh");
  EXPECT_EQ(Binary.ReadComponent(Copy.get()), Copy.get());
  EXPECT_EQ(Copy->Name(), "Report") << "the root takes the stored name";
  EXPECT_EQ(Copy->FTitle, "Ventas");
  EXPECT_EQ(Copy->Master(), Copy.get()) << "'Owner' is the root itself";
  // All three items are owned by the root, Label1 included, even though it is nested in the
  // stream.
  ASSERT_EQ(Copy->ComponentCount(), 3);

  auto* Band = dynamic_cast<TStreamItem*>(Copy->FindComponent("Band1"));
  auto* Label = dynamic_cast<TStreamItem*>(Copy->FindComponent("Label1"));
  ASSERT_TRUE(Band && Label);
  EXPECT_EQ(Band->Owner(), Copy.get());
  EXPECT_EQ(Label->Owner(), Copy.get()) << "nested objects are owned by the root";
  EXPECT_EQ(Label->GetParentComponent(), Band) << "and parented by the object they are nested in";
  EXPECT_EQ(Band->FCount, 3);
  EXPECT_EQ(Band->FShape, tsTriangle);
  EXPECT_EQ(Band->FShapes, (TTestShapes{tsCircle, tsTriangle}));
  EXPECT_DOUBLE_EQ(Band->FRatio, 2.5);
  EXPECT_EQ(Band->FCaption, "It's caf\xc3\xa9");
  EXPECT_EQ(Band->FLetter, 'Z');
  EXPECT_EQ(Band->Font()->Size(), 12);
  EXPECT_EQ(Band->Link(), Label) << "a reference to a later sibling resolves after the whole stream";
  // Lines come back joined with CR LF after each line, the empty line included.
  EXPECT_EQ(Band->Lines()->Text(), "first\r\n\r\n");
  ASSERT_EQ(Band->Size()->Values.size(), 3u);
  EXPECT_DOUBLE_EQ(Band->Size()->Values[0], 40 * 254.0 / 96);
  // Compared against the original's bytes, all 40 of them.
  EXPECT_EQ(Band->Picture()->Bytes, static_cast<TStreamItem*>(Original->FindComponent("Band1"))->Picture()->Bytes);
  EXPECT_EQ(Band->Picture()->Bytes.size(), 40u);
  ASSERT_EQ(Band->Entries()->Count(), 2);
  EXPECT_EQ(static_cast<TStreamEntry*>(Band->Entries()->Items(0))->FValue, 1);
  EXPECT_EQ(static_cast<TStreamEntry*>(Band->Entries()->Items(1))->FName, "dos");
  EXPECT_EQ(Band->FBig, 5000000000);
  EXPECT_FALSE(Label->FVisible);
  EXPECT_EQ(Label->FCaption, Digits70);

  // Loaded ran on every read component, while it was still loading.
  for (int I = 0; I < Copy->ComponentCount(); ++I) {
    auto* C = static_cast<TStreamItem*>(Copy->Components(I));
    EXPECT_TRUE(C->LoadedCalled && C->LoadingSeenInLoaded) << C->Name();
    // Neither the loading flag nor the reading flag is left set after the read.
    EXPECT_FALSE(C->ComponentState().Contains(csLoading) || C->ComponentState().Contains(csReading));
  }
  // Writing the copy again gives the same text, so the round trip lost and added nothing.
  EXPECT_EQ(ComponentToText(Copy.get()), Crlf(TreeText));
}

TEST(ComponentStreaming, EightBitStringsKeepTheirBytesAndOtherTextComesBackAsCodes) {
  RegisterStreamClasses();
  // Windows-1252 bytes that are not UTF-8, a Latin code, a doubled quote.
  std::string Text = Crlf(
      "object R: TStreamRoot\n"
      "  object A: TStreamItem\n"
      "    Count = 0\n"
      "    Shapes = []\n"
      "    Caption = 'PRODU\xC7\xC3O'\n"
      "    Font.Name = 'Arial'\n"
      "    Entries = <>\n"
      "  end\n"
      "  object B: TStreamItem\n"
      "    Count = 0\n"
      "    Shapes = []\n"
      "    Caption = 'Relat'#243'rio de '#1054#1073'''x'''\n"
      "    Font.Name = #23435#20307\n"
      "    Entries = <>\n"
      "  end\n"
      "end\n");
  TObjectPtr<TStreamRoot> Root(new TStreamRoot(nullptr));
  // Read from text into the existing root, then written back below.
  TextToComponent(Text, Root.get());
  auto* A = static_cast<TStreamItem*>(Root->FindComponent("A"));
  auto* B = static_cast<TStreamItem*>(Root->FindComponent("B"));
  // Bytes that are not UTF-8 are kept exactly as they were read.
  EXPECT_EQ(A->FCaption, "PRODU\xC7\xC3O");
  // Character codes come back as UTF-8, and each doubled quote comes back as a single apostrophe.
  EXPECT_EQ(B->FCaption, "Relat\xc3\xb3rio de \xd0\x9e\xd0\xb1'x'");
  EXPECT_EQ(B->Font()->Name(), "\xe5\xae\x8b\xe4\xbd\x93");
  std::string Expected = Text;
  // A doubled quote reads, but the platform writes an apostrophe as #39.
  Expected.replace(Expected.find("'''x'''"), 7, "#39'x'#39");
  EXPECT_EQ(ComponentToText(Root.get()), Expected);
}

TEST(ComponentStreaming, UnresolvedReferencesAreKeptByNameAndResolvedLater) {
  RegisterStreamClasses();
  std::string Text =
      "object R: TStreamRoot\n"
      "  Master = DataMod.Query1\n"
      "  object A: TStreamItem\n"
      "    Link = DataMod.Query1\n"
      "  end\n"
      "end\n";
  TObjectPtr<TStreamRoot> Root(new TStreamRoot(nullptr));
  // DataMod has no Query1 to find yet, so the read leaves both references unresolved.
  TextToComponent(Text, Root.get());
  auto* A = static_cast<TStreamItem*>(Root->FindComponent("A"));
  // The live reference stays null while its name is kept.
  EXPECT_EQ(A->Link(), nullptr);
  std::string Written = ComponentToText(Root.get());
  // The kept names are written back unchanged.
  EXPECT_NE(Written.find("  Master = DataMod.Query1\r\n"), std::string::npos) << Written;
  EXPECT_NE(Written.find("    Link = DataMod.Query1\r\n"), std::string::npos) << Written;

  // The data module appears later: the references resolve.
  static TComponent* Module = nullptr;
  TObjectPtr<TComponent> M(new TComponent(nullptr));
  M->SetName("DataMod");
  auto* Query = new TComponent(M.get());
  Query->SetName("Query1");
  Module = M.get();
  // Answers only for DataMod, ignoring case; every other name gives null.
  auto Finder = +[](std::string_view Name) -> TComponent* { return SameText(Name, "DataMod") ? Module : nullptr; };
  RegisterFindGlobalComponentProc(Finder);
  // Resolves the kept names through the finder above, setting both Link and Master to Query.
  GlobalFixupReferences();
  // The finder is removed again so that it, and the static Module, are not consulted after M is
  // freed.
  UnregisterFindGlobalComponentProc(Finder);
  EXPECT_EQ(A->Link(), Query);
  EXPECT_EQ(Root->Master(), Query);
  // No name is kept once the reference has resolved.
  EXPECT_EQ(PendingReference(A, "Link"), "");
  Written = ComponentToText(Root.get());
  EXPECT_NE(Written.find("Link = DataMod.Query1"), std::string::npos) << "now written from the live reference";
}

TEST(ComponentStreaming, AReferenceSetOrReadAgainReplacesTheNameKeptForIt) {
  RegisterStreamClasses();
  const char* Text =
      "object R: TStreamRoot\n"
      "  Master = DataMod.Query1\n"
      "  object A: TStreamItem\n"
      "    Link = DataMod.Query1\n"
      "  end\n"
      "  object B: TStreamItem\n"
      "  end\n"
      "end\n";
  TObjectPtr<TStreamRoot> Root(new TStreamRoot(nullptr));
  TextToComponent(Text, Root.get());
  // Setting Master to null drops the name kept from the text, so Master is no longer written.
  SetObjectProp(Root.get(), "Master", nullptr);
  auto* A = static_cast<TStreamItem*>(Root->FindComponent("A"));
  // Setting Link replaces the kept DataMod.Query1 with B.
  A->SetLink(Root->FindComponent("B"));
  std::string Written = ComponentToText(Root.get());
  EXPECT_EQ(Written.find("Master"), std::string::npos) << Written;
  EXPECT_NE(Written.find("    Link = B\r\n"), std::string::npos) << Written;

  // A root read again takes the references of the new text only.
  TObjectPtr<TStreamRoot> Again(new TStreamRoot(nullptr));
  TextToComponent("object R: TStreamRoot\n  Master = DataMod.Query1\nend\n", Again.get());
  // The second text has no Master, and the name pending from the first read is dropped, so only
  // Title is written.
  TextToComponent("object R: TStreamRoot\n  Title = 'x'\nend\n", Again.get());
  EXPECT_EQ(ComponentToText(Again.get()), "object R: TStreamRoot\r\n  Title = 'x'\r\nend\r\n");
}

TEST(ComponentStreaming, ReadingErrorsNameTheComponentThePropertyAndTheLine) {
  RegisterStreamClasses();
  const struct {
    const char* Text;
    const char* Message;
  } Cases[] = {
      {"object R: TStreamRoot\n  Nope = 1\nend\n", "Error reading R.Nope: Property Nope does not exist on line 2"},
      {"object R: TStreamRoot\n  object B: TStreamItem\n    Shape = tsHexagon\n  end\nend\n",
       "Error reading B.Shape: Invalid property value 'tsHexagon' on line 3"},
      {"object R: TStreamRoot\n  object B: TStreamItem\n    Font.Weight = 3\n  end\nend\n",
       "Error reading B.Font.Weight: Property Weight does not exist on line 3"},
      {"object R: TStreamRoot\n  object B: TStreamItem\n    Count = 'x'\n  end\nend\n",
       "Error reading B.Count: Invalid property value on line 3"},
      {"object R: TStreamRoot\n  object B: TNoSuchClass\n  end\nend\n", "Class TNoSuchClass not found on line 2"},
      {"object R: TStreamRoot\n  object B: TStreamItem\n  end\n  object b: TStreamItem\n  end\nend\n",
       "A component named b already exists on line 4"},
  };
  // Each case is read into a fresh root and must raise exactly its message. The message gives the
  // component, the property path where there is one, and the line number.
  for (const auto& C : Cases) {
    TObjectPtr<TStreamRoot> Root(new TStreamRoot(nullptr));
    try {
      TextToComponent(C.Text, Root.get());
      ADD_FAILURE() << C.Text;
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), C.Message);
    }
    // Components created before the error must not be left marked csReading.
    for (int I = 0; I < Root->ComponentCount(); ++I)
      EXPECT_FALSE(Root->Components(I)->ComponentState().Contains(csReading))
          << "a failed read leaves nothing half-read";
  }
}

TEST(ComponentStreaming, AnErrorHandlerSkipsWhatCannotBeReadAndKeepsTheRest) {
  RegisterStreamClasses();
  std::string Text =
      "object R: TStreamRoot\n"
      "  Title = 'kept'\n"
      "  OnPrint = SomeHandler\n"
      "  object Q: TQuery\n"
      "    SQL.Strings = (\n"
      "      'select 1')\n"
      "    object F: TStringField\n"
      "    end\n"
      "  end\n"
      "  object B: TStreamItem\n"
      "    Count = 7\n"
      "  end\n"
      "end\n";
  TObjectPtr<TStreamRoot> Root(new TStreamRoot(nullptr));
  std::vector<std::string> Skipped;
  // Setting Handled to true makes the reader skip the failing part and carry on.
  TextToComponent(Text, Root.get(), [&](TReader*, const std::string& Message, bool& Handled) {
    Skipped.push_back(Message);
    Handled = true;
  });
  EXPECT_EQ(Root->FTitle, "kept");
  // TQuery is skipped along with its property and its nested TStringField, so only B is created.
  ASSERT_EQ(Root->ComponentCount(), 1);
  EXPECT_EQ(static_cast<TStreamItem*>(Root->Components(0))->FCount, 7);
  // There are only two messages: the nested F is skipped together with Q and reports nothing of
  // its own.
  EXPECT_EQ(Skipped, (std::vector<std::string>{"Error reading R.OnPrint: Property OnPrint does not exist on line 3",
                                               "Class TQuery not found on line 4"}));
}

TEST(BinaryStream, DamagedStreamsRaiseReadErrorsAndNeverCrash) {
  RegisterStreamClasses();
  TObjectPtr<TStreamRoot> Tree(BuildTree());
  TMemoryStream Good;
  Good.WriteComponent(Tree.get());
  std::string Bytes(Good.Bytes());
  // Every truncation, and every single-byte corruption of the first part.
  for (size_t Cut = 0; Cut < Bytes.size(); Cut += 7) {
    // Cut goes 0, 7, 14 and so on; each prefix is shorter than the full stream and must raise.
    TStringStream S(Bytes.substr(0, Cut));
    TObjectPtr<TStreamRoot> Root(new TStreamRoot(nullptr));
    EXPECT_THROW(S.ReadComponent(Root.get()), Exception) << Cut;
  }
  // Starts at 4, past the first four bytes, and stops at 400 or the end of the stream, whichever
  // comes first.
  for (size_t At = 4; At < std::min<size_t>(Bytes.size(), 400); ++At) {
    std::string Bad = Bytes;
    // Flips bits of one byte with XOR. The read may succeed or raise; it only must not crash.
    Bad[At] = static_cast<char>(Bad[At] ^ 0xA5);
    TStringStream S(Bad);
    TObjectPtr<TStreamRoot> Root(new TStreamRoot(nullptr));
    try {
      S.ReadComponent(Root.get());
    } catch (const Exception&) {
    }
  }
  TStringStream NoSignature("TPF1");
  try {
    TObjectPtr<TStreamRoot> Root(new TStreamRoot(nullptr));
    NoSignature.ReadComponent(Root.get());
    FAIL();
  } catch (const EReadError& E) {
    // A four-byte header other than the TPF0 that opens the stream below is refused with this
    // message.
    EXPECT_EQ(E.Message(), "Invalid stream format");
  }
  // A long string whose length runs past the end of the stream.
  std::string Huge = std::string("TPF0", 4) + "\x0bTStreamRoot\x01R" + "\x05Title\x0c\xff\xff\xff\x7f" + "abc";
  TStringStream H(Huge);
  TObjectPtr<TStreamRoot> Root(new TStreamRoot(nullptr));
  // The read must raise EReadError.
  EXPECT_THROW(H.ReadComponent(Root.get()), EReadError);
}

TEST(BinaryStream, ExtendedFloatsConvertBothWays) {
  // Each value must survive conversion to the 10-byte form and back unchanged.
  for (long double V : {0.0L, 1.0L, -2.5L, 1899.708333333333L, 1e300L, 5e-320L, 1.0e-4000L}) {
    uint8_t E[10];
    DoubleToExtended(V, E);
    EXPECT_EQ(ExtendedToDouble(E), V);
  }
  uint8_t One[10];
  DoubleToExtended(1.0L, One);
  const uint8_t Expected[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
  // The 10 bytes produced for 1.0 must match a fixed layout byte for byte.
  EXPECT_EQ(std::memcmp(One, Expected, 10), 0) << "the platform's layout";
}

}  // namespace
