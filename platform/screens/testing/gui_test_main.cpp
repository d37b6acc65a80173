// The main of every screen test program: a QApplication on the offscreen
// platform (unless the environment names another), set up as the program
// sets itself up, then the tests.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/screens/application.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  nax::screens::setUpApplication(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
