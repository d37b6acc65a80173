// The main of every screen test program: the programs' application on the
// offscreen platform (unless the environment names another), set up as the
// program sets itself up, then the tests.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/screens/application.h"
#include "platform/screens/program_application.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  nax::screens::ProgramApplication app(argc, argv);
  nax::screens::setUpApplication(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
