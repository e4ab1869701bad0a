#pragma once
// The VX320 Sports Timer: the push-button box's presses, handed from the
// library's polling threads to the GUI thread in the order they came.
#include <QObject>

class SportsTimer : public QObject {
  Q_OBJECT

 public:
  explicit SportsTimer(QObject* parent = nullptr);
  ~SportsTimer() override;

  // Binds the library and follows the timers, present now or plugged in
  // later. False when this program was built without the library.
  bool Bind();
  // A timer is plugged in and polled now.
  bool Found() const;

 signals:
  // One press: `start` runs the routine clock, `required` steps the elements.
  void pressed(bool start, bool required);

 private:
  bool bound_ = false;
};
