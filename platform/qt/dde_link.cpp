#include "platform/qt/dde_link.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include "platform/cp1252.h"

namespace {
void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}
QString Q(std::string_view s) { return QString::fromStdString(cp1252::toUtf8(s)); }
}  // namespace

std::string DdeBusName(std::string_view service) { return "org.tavolux.dde." + std::string(service); }
std::string DdeObjectPath(std::string_view topic) { return "/" + std::string(topic); }

QDBusConnection& DBusDdeConversation::Bus() {
  if (!bus_) bus_ = QDBusConnection::sessionBus();
  return *bus_;
}

bool DBusDdeConversation::HasOwner(const QString& name, std::string* error) {
  if (!Bus().isConnected()) return SetError(error, "no session bus"), false;
  QDBusConnectionInterface* iface = Bus().interface();
  if (!iface) return SetError(error, "no session bus"), false;
  QDBusReply<bool> reply = iface->isServiceRegistered(name);
  unflushed_ = false;
  if (!reply.isValid()) return SetError(error, reply.error().message().toStdString()), false;
  if (!reply.value()) return SetError(error, name.toStdString() + " is not running"), false;
  return true;
}

bool DBusDdeConversation::Open(std::string_view service, std::string_view topic, std::string* error) {
  busName_.clear();
  path_.clear();
  QString name = Q(DdeBusName(service));
  QString path = Q(DdeObjectPath(topic));
  if (!HasOwner(name, error)) {
    // The controller may be installed for the bus to start on demand, as the
    // conversation's service application was.
    if (!Bus().isConnected() || !Bus().interface()->startService(name).isValid()) return false;
    if (!HasOwner(name, error)) return false;
  }
  busName_ = name;
  path_ = path;
  return true;
}

bool DBusDdeConversation::Execute(std::string_view command, std::string* error) {
  if (busName_.isEmpty()) return SetError(error, "no conversation"), false;
  // A controller that quit since the last command is a failed send, not a
  // silent loss.
  if (!HasOwner(busName_, error)) return false;
  command = command.substr(0, command.find('\0'));
  QDBusMessage call = QDBusMessage::createMethodCall(busName_, path_, QString::fromLatin1(kDdeInterface),
                                                     QStringLiteral("Execute"));
  call << Q(command);
  if (!Bus().send(call)) return SetError(error, Bus().lastError().message().toStdString()), false;
  unflushed_ = true;
  return true;
}

void DBusDdeConversation::Flush() {
  if (!unflushed_ || !bus_ || !QCoreApplication::instance() || !bus_->isConnected()) return;
  unflushed_ = false;
  // Messages leave one connection in order: the answer to this call comes
  // after the bus has routed every command before it.
  bus_->interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus"));
}
