// The program's folder, recorded by the designer's start-up for hosts.
#include "classes/SysUtils.h"
#include "common/ombCommonU.h"
#include "package/Ombrel.h"

#include <gtest/gtest.h>

namespace {

TEST(ombCommonU, TheStartUpRecordsTheProgramsFolderAndTheShutDownClearsIt) {
  OmbrelFinalize();
  EXPECT_EQ(sBaseDirectory, "");
  OmbrelInitialize();
  OmbrelInitialize();
  EXPECT_EQ(sBaseDirectory, ExtractFilePath(ParamStr(0)));
  ASSERT_FALSE(sBaseDirectory.empty());
  EXPECT_EQ(sBaseDirectory.back(), '/');
  OmbrelFinalize();
  EXPECT_EQ(sBaseDirectory, "");
  OmbrelInitialize();
}

}  // namespace
