// A stand-in scoreboard controller: owns the bus name of a service, takes the
// conversation's Execute calls on the topic's object and prints each command
// on its own line. For tests and the demo.
//
//   scoreboard_controller_peer [SERVICE [TOPIC]]   (default SY_Scb_Manager OmegaScb)
//   scoreboard_controller_peer --send SERVICE TOPIC COMMAND...
//     the other side: sends the commands as the program does, then ends
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QObject>
#include <QTimer>

#include <cstdio>
#include <iostream>

#include "platform/qt/dde_link.h"

class Conversation : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.tavolux.dde.Conversation")

 public slots:
  Q_NOREPLY void Execute(const QString& command) {
    QByteArray line = command.toUtf8();
    line += '\n';
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
    std::fflush(stdout);
  }
};

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  if (!args.isEmpty() && args[0] == QLatin1String("--send")) {
    if (args.size() < 3) {
      std::cerr << "--send SERVICE TOPIC COMMAND...\n";
      return 2;
    }
    DBusDdeConversation conversation;
    std::string error;
    if (!conversation.Open(args[1].toStdString(), args[2].toStdString(), &error)) {
      std::cerr << error << '\n';
      return 1;
    }
    for (const QString& command : args.mid(3))
      if (!conversation.Execute(command.toStdString(), &error)) {
        std::cerr << error << '\n';
        return 1;
      }
    return 0;
  }
  std::string service = args.size() > 0 ? args[0].toStdString() : "SY_Scb_Manager";
  std::string topic = args.size() > 1 ? args[1].toStdString() : "OmegaScb";

  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    std::cerr << "no session bus: " << bus.lastError().message().toStdString() << '\n';
    return 1;
  }
  Conversation conversation;
  // Owning the name before the event loop runs lets a sender reach us while
  // Qt still holds incoming calls back, and those held calls can then be
  // delivered after later ones.
  QTimer::singleShot(0, &app, [&] {
    if (!bus.registerObject(QString::fromStdString(DdeObjectPath(topic)), &conversation,
                            QDBusConnection::ExportAllSlots)) {
      std::cerr << "cannot register " << DdeObjectPath(topic) << '\n';
      QCoreApplication::exit(1);
      return;
    }
    if (!bus.registerService(QString::fromStdString(DdeBusName(service)))) {
      std::cerr << "cannot own " << DdeBusName(service) << ": " << bus.lastError().message().toStdString() << '\n';
      QCoreApplication::exit(1);
    }
  });
  return app.exec();
}

#include "controller_peer.moc"
