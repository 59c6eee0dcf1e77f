// Test entry point: a headless application, the layers this test binary
// links started as a program starts them, and their state reset after
// every test, then GoogleTest.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

// A layer is linked when its headers can be reached (each layer's library
// gives the include root of its headers only to what links it).
#if __has_include("classes/Classes.h")
#include "classes/Classes.h"
#define OMB_TEST_CLASSES 1
#endif
#if __has_include("controls/Forms.h")
#include "controls/Forms.h"
#define OMB_TEST_CONTROLS 1
#endif
#if __has_include("data/SqlDataSets.h")
#include "data/SqlDataSets.h"
#define OMB_TEST_DATA 1
#endif
#if __has_include("reports/Reports.h")
#include "reports/Reports.h"
#define OMB_TEST_REPORTS 1
#endif
#if __has_include("reports/engine/ReportEngine.h")
#include "reports/engine/ReportEngine.h"
#define OMB_TEST_ENGINE 1
#endif
#if __has_include("package/Ombrel.h")
#include "package/Ombrel.h"
#define OMB_TEST_DESIGNER 1
#endif

namespace {

void StartLayers() {
#ifdef OMB_TEST_CLASSES
  InitClassesLayer();
#endif
#ifdef OMB_TEST_CONTROLS
  InitControlsLayer();
#endif
#ifdef OMB_TEST_DATA
  InitDataLayer();
#endif
#ifdef OMB_TEST_REPORTS
  InitReportsLayer();
#endif
#ifdef OMB_TEST_ENGINE
  InitEngineLayer();
#endif
#ifdef OMB_TEST_DESIGNER
  OmbrelInitialize();
#endif
}

// What one test leaves behind (hooks, forms and data modules, references
// pending by name) does not reach the next.
class TResetBetweenTests : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
#if defined(OMB_TEST_CONTROLS)
    ResetControlsLayer();
#elif defined(OMB_TEST_CLASSES)
    ResetClassesLayer();
#endif
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Without a display Qt aborts; tests always run offscreen unless told otherwise.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication App(argc, argv);
  StartLayers();
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new TResetBetweenTests);
  return RUN_ALL_TESTS();
}
