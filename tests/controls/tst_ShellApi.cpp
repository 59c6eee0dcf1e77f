// Handing an address to the desktop.
#include "support/GuiTest.h"

#include "controls/ShellApi.h"

namespace {

TEST(ShellApi, ShellExecuteHandsTheAddressOverAndReportsSuccessAbove32) {
  std::string Op, File;
  // The hook receives the verb and file in place of the desktop and records them; its true result
  // makes ShellExecute return above 32.
  SetShellExecuteHook([&](const std::string& O, const std::string& F) {
    Op = O;
    File = F;
    return true;
  });
  EXPECT_GT(ShellExecute(0, "open", "http://www.example.com", "", "", SW_SHOWDEFAULT), 32);
  EXPECT_EQ(Op, "open");
  EXPECT_EQ(File, "http://www.example.com");
  SetShellExecuteHook([](const std::string&, const std::string&) { return false; });
  // A hook that fails makes ShellExecute return 32 or less, which is the error range.
  EXPECT_LE(ShellExecute(0, "open", "nowhere", "", "", SW_SHOWDEFAULT), 32);
}

}  // namespace
