#pragma once
// The running program's local control channel on the D-Bus session bus
// (service org.tavolux.Control, object "/"): a second operator's laptop, a
// button box or a venue script does what the windows do, by the same names
// as --click and --set. Only the session's own user reaches the session bus.
#include <QDBusContext>
#include <QObject>
#include <QString>

class Tavolux;

inline constexpr const char* kControlService = "org.tavolux.Control";

class ControlChannel : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.tavolux.Control")

 public:
  explicit ControlChannel(Tavolux& app);
  ~ControlChannel() override;
  // Takes the service name on the session bus; false with the reason when
  // there is no bus or another copy holds the name.
  bool Open(QString* error);

 public slots:
  // As --click NAME or --click NAME=VALUE (an empty value: a press); an
  // unknown name is refused with the reason.
  void Click(const QString& name, const QString& value);
  // As --set NAME=VALUE, for the rest of the run.
  void Set(const QString& name, const QString& value);
  // The screen dump's JSON.
  QString State();

 private:
  void Refuse(const std::string& reason);

  Tavolux& app_;
  bool registered_ = false;
};
