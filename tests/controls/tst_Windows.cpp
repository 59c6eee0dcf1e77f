// Window handles and synchronous messages.
#include "support/GuiTest.h"

#include "controls/Windows.h"

namespace {

// A message number of the test's own, routed through TReceiver's message table.
inline constexpr UINT WM_COMPONENT_SELECTED = 46055;

// Keeps every message its methods handle in Seen as a pair of message number and WParam.
class TReceiver : public TCustomControl {
  OMB_CLASS(TReceiver, TCustomControl)
public:
  using TCustomControl::TCustomControl;
  std::vector<std::pair<UINT, WPARAM>> Seen;
  void WMComponentSelected(TMessage& Message) {
    Seen.emplace_back(Message.Msg, Message.WParam);
    // SendMessage returns this 42 as its result.
    Message.Result = 42;
  }
  void WMApp(TMessage& Message) {
    // WParam 13 raises inside a message method, so the exception test can check what happens then;
    // other values are recorded.
    if (Message.WParam == 13) throw Exception("boom in a message method");
    Seen.emplace_back(Message.Msg, Message.WParam);
  }
};
// Registers one method per message number; Dispatch finds the method by the number.
OMB_IMPLEMENT_CLASS(TReceiver) {
  C.Message(WM_COMPONENT_SELECTED, &TReceiver::WMComponentSelected);
  C.Message(WM_APP + 1, &TReceiver::WMApp);
}

// Inherits WMComponentSelected, overrides WM_APP + 1 and passes it on.
class TDerivedReceiver : public TReceiver {
  OMB_CLASS(TDerivedReceiver, TReceiver)
public:
  using TReceiver::TReceiver;
  int Own = 0;
  // Counts the call, then hands the message to TReceiver's dispatch, which reaches WMApp and
  // records it.
  void WMApp2(TMessage& Message) {
    ++Own;
    inherited::Dispatch(Message);
  }
};
// Only WM_APP + 1 is overridden, so WM_COMPONENT_SELECTED still reaches TReceiver's method.
OMB_IMPLEMENT_CLASS(TDerivedReceiver) { C.Message(WM_APP + 1, &TDerivedReceiver::WMApp2); }

using Messages = GuiTest;

TEST_F(Messages, SendMessageReachesTheMessageMethodAtOnceAndReturnsItsResult) {
  TObjectPtr<TReceiver> R(new TReceiver(nullptr));
  ASSERT_NE(R->Handle(), 0);
  EXPECT_EQ(SendMessage(R->Handle(), WM_COMPONENT_SELECTED, 7, 0), 42);
  ASSERT_EQ(R->Seen.size(), 1u) << "delivered before SendMessage returns";
  EXPECT_EQ(R->Seen[0], std::make_pair(WM_COMPONENT_SELECTED, WPARAM(7)));
  // A message with no method gets the default handling, and its result is 0.
  EXPECT_EQ(SendMessage(R->Handle(), WM_USER + 99, 0, 0), 0) << "no handler: default, result 0";
}

TEST_F(Messages, HandlersAreInheritedAndAnOverrideCanPassTheMessageOn) {
  TObjectPtr<TDerivedReceiver> R(new TDerivedReceiver(nullptr));
  EXPECT_EQ(SendMessage(R->Handle(), WM_COMPONENT_SELECTED, 1, 0), 42);
  SendMessage(R->Handle(), WM_APP + 1, 2, 0);
  EXPECT_EQ(R->Own, 1);
  // One entry from WM_COMPONENT_SELECTED and one from WM_APP + 1 passed on, which shows the
  // override ran and forwarded.
  ASSERT_EQ(R->Seen.size(), 2u);
  EXPECT_EQ(R->Seen[1], std::make_pair(UINT(WM_APP + 1), WPARAM(2)));
}

TEST_F(Messages, ZeroUnknownAndStaleHandlesDoNothing) {
  auto* R = new TReceiver(nullptr);
  HWND H = R->Handle();
  // Freeing the control invalidates its handle, so a message sent to H has nowhere to go.
  R->Free();
  EXPECT_FALSE(IsWindow(H));
  EXPECT_EQ(SendMessage(H, WM_COMPONENT_SELECTED, 1, 0), 0);
  EXPECT_EQ(SendMessage(0, WM_COMPONENT_SELECTED, 1, 0), 0);
  EXPECT_EQ(SendMessage(123456789, WM_COMPONENT_SELECTED, 1, 0), 0);
  TObjectPtr<TReceiver> Next(new TReceiver(nullptr));
  // A new control receives a different handle, so a stale H cannot reach it.
  EXPECT_NE(Next->Handle(), H) << "handles are not reused";
  // Posting to a stale handle is refused at once and reported as false.
  EXPECT_FALSE(PostMessage(H, WM_APP, 0, 0));
}

TEST_F(Messages, EveryWindowedControlHasItsOwnHandle) {
  TObjectPtr<TReceiver> A(new TReceiver(nullptr));
  TObjectPtr<TReceiver> B(new TReceiver(nullptr));
  EXPECT_NE(A->Handle(), B->Handle());
  // FindHWnd maps a handle back to the object that owns it.
  EXPECT_EQ(FindHWnd(A->Handle()), static_cast<TWindowTarget*>(A.get()));
}

TEST_F(Messages, PostMessageArrivesFromTheEventLoop) {
  TObjectPtr<TReceiver> R(new TReceiver(nullptr));
  EXPECT_TRUE(PostMessage(R->Handle(), WM_COMPONENT_SELECTED, 5, 0));
  // A posted message is queued, not delivered, and arrives only once the event loop runs, which
  // QTRY_COMPARE allows.
  EXPECT_TRUE(R->Seen.empty());
  QTRY_COMPARE(R->Seen.size(), size_t(1));
}

TEST_F(Messages, AnExceptionInAMessageMethodIsShownAndSendMessageReturns) {
  std::vector<std::string> Shown;
  // Catches the message box shown for the exception, checks its flags and answers it as if OK were
  // pressed.
  Application->SetMessageBoxHook([&](const std::string& Text, const std::string&, int Flags) {
    Shown.push_back(Text);
    EXPECT_EQ(Flags, MB_OK | MB_ICONSTOP);
    return IDOK;
  });
  TObjectPtr<TReceiver> R(new TReceiver(nullptr));
  EXPECT_EQ(SendMessage(R->Handle(), WM_APP + 1, 13, 0), 0);
  // The exception's text is shown with a full stop added, and SendMessage returns 0 instead of
  // raising.
  EXPECT_EQ(Shown, std::vector<std::string>{"boom in a message method."});
  SendMessage(R->Handle(), WM_APP + 1, 14, 0);
  // The next message is handled and recorded as usual.
  EXPECT_EQ(R->Seen.size(), 1u) << "the control keeps working";
}

TEST_F(Messages, ConstantsHaveThePlatformsValues) {
  EXPECT_EQ(WM_KEYDOWN, 0x0100u);
  EXPECT_EQ(WM_KEYUP, 0x0101u);
  EXPECT_EQ(WM_APP, 0x8000u);
  EXPECT_EQ(VK_SHIFT, 0x10);
  EXPECT_EQ(VK_CONTROL, 0x11);
  EXPECT_EQ(VK_LEFT, 0x25);
  EXPECT_EQ(VK_DOWN, 0x28);
  EXPECT_EQ(VK_DELETE, 0x2E);
  EXPECT_EQ(VK_RETURN, 0x0D);
  // Flags combine by OR, so MB_YESNO | MB_ICONQUESTION yields a single number to compare.
  EXPECT_EQ(MB_YESNO | MB_ICONQUESTION, 36);
  EXPECT_EQ(MB_ICONEXCLAMATION, 48);
  EXPECT_EQ(MB_ICONINFORMATION, 64);
  EXPECT_EQ(IDOK, 1);
  EXPECT_EQ(IDYES, 6);
  EXPECT_EQ(IDNO, 7);
}

}  // namespace
