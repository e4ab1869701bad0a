#include "tests/support/offscreen_screens.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <qpa/qplatformnativeinterface.h>

namespace {

QJsonObject Config(std::initializer_list<TestScreen> screens) {
  QJsonArray list;
  for (const TestScreen& s : screens)
    list.append(QJsonObject{{"name", s.name}, {"x", s.x}, {"y", s.y}, {"width", s.width}, {"height", s.height},
                            {"logicalDpi", 96}, {"logicalBaseDpi", 96}, {"dpr", 1}});
  // Window system events are delivered at once, so a test sees the change on return.
  return QJsonObject{{"synchronousWindowSystemEvents", true}, {"windowFrameMargins", false}, {"screens", list}};
}

}  // namespace

QByteArray OffscreenConfig(std::initializer_list<TestScreen> screens) {
  return QJsonDocument(Config(screens)).toJson();
}

bool SetOffscreenScreens(std::initializer_list<TestScreen> screens) {
  if (QGuiApplication::platformName() != QStringLiteral("offscreen")) return false;
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  if (!native) return false;
  // The platform hands out its configuration call; its second argument is the interface itself.
  using SetConfiguration = void (*)(const QJsonObject&, QPlatformNativeInterface*);
  auto set = reinterpret_cast<SetConfiguration>(native->nativeResourceForIntegration("setConfiguration"));
  if (!set) return false;
  set(Config(screens), native);
  return true;
}
