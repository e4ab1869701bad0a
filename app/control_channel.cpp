/*
 * Exposes the running program on the D-Bus session bus: this object sits at "/" with all its slots
 * exported, under the service name kControlService. Click and Set turn Qt strings into cp1252, log
 * them, and run the same paths as --click and --set. Failures come back to the D-Bus caller as
 * InvalidArgs error replies. State returns the screen dump. Open must succeed before any call can
 * arrive, and the destructor undoes the registration only after a successful Open.
 */
#include "app/control_channel.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>

#include "app/commands.h"
#include "app/screen_dump.h"
#include "app/startup.h"
#include "app/tavolux.h"
#include "platform/cp1252.h"

namespace {
// Qt text goes to UTF-8 first, then to the program's cp1252 strings.
std::string B(const QString& text) { return cp1252::fromUtf8(text.toStdString()); }
}  // namespace

// Parented to the app, so Qt deletes the channel along with it.
ControlChannel::ControlChannel(Tavolux& app) : QObject(&app), app_(app) {}

ControlChannel::~ControlChannel() {
  if (!registered_) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  bus.unregisterObject(QStringLiteral("/"));
  bus.unregisterService(QString::fromLatin1(kControlService));
}

bool ControlChannel::Open(QString* error) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    *error = QStringLiteral("no session bus");
    return false;
  }
  if (!bus.registerObject(QStringLiteral("/"), this, QDBusConnection::ExportAllSlots)) {
    *error = bus.lastError().message();
    return false;
  }
  // A second copy on the same desktop keeps out of the first one's way.
  if (!bus.registerService(QString::fromLatin1(kControlService))) {
    *error = QStringLiteral("another program holds ") + QString::fromLatin1(kControlService);
    // Undoing the object registration means a failed Open leaves nothing registered on the bus.
    bus.unregisterObject(QStringLiteral("/"));
    return false;
  }
  registered_ = true;
  return true;
}

void ControlChannel::Refuse(const std::string& reason) {
  app_.LogLine("control", "refused: " + reason);
  // A direct call from inside the program only logs the refusal, since there is no D-Bus message
  // to reply to.
  if (calledFromDBus()) sendErrorReply(QDBusError::InvalidArgs, QString::fromStdString(cp1252::toUtf8(reason)));
}

void ControlChannel::Click(const QString& name, const QString& value) {
  // An empty value sends a plain press, so Click("FreezeScb", "") turns the box over.
  const std::string click = value.isEmpty() ? B(name) : B(name) + "=" + B(value);
  app_.LogLine("control", "click " + click);
  const std::string error = ::Click(app_, click);
  if (!error.empty()) Refuse(error);
  // changed is emitted even after a refusal.
  emit app_.changed();
}

void ControlChannel::Set(const QString& name, const QString& value) {
  const std::string assignment = B(name) + "=" + B(value);
  app_.LogLine("control", "set " + assignment);
  const std::string error = SetByName(app_, assignment);
  if (!error.empty()) Refuse(error);
  emit app_.changed();
}

// The dump's bytes are decoded as UTF-8.
QString ControlChannel::State() { return QString::fromUtf8(DumpScreens(app_)); }
