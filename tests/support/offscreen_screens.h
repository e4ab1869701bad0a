#pragma once
// Screens that come and go in a test, on Qt's offscreen platform: the
// platform takes its first layout from a file and a new one at run time
// through its own configuration call, which goes the toolkit's way of a
// screen being plugged in or unplugged (screenAdded / screenRemoved).
#include <QJsonArray>
#include <QString>

struct TestScreen {
  const char* name;
  int x, y, width, height;
};

// The file the platform starts from: QT_QPA_PLATFORM=offscreen:configfile=FILE.
QByteArray OffscreenConfig(std::initializer_list<TestScreen> screens);

// Replaces the screens of the running offscreen platform; false on any other platform.
bool SetOffscreenScreens(std::initializer_list<TestScreen> screens);
