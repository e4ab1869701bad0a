#include "scoreboard/sports_timer.h"

#include <QMetaObject>
#include <QPointer>

#include <mutex>

#ifdef TAVOLUX_HAS_VX320
#include "device/include/vx320.h"
#endif

namespace {

// The object the library's threads post to; only one exists at a time.
std::mutex receiverMutex;
QPointer<SportsTimer> receiver;

#ifdef TAVOLUX_HAS_VX320
void OnButton(int /*button*/, int flag1, int flag2) {
  std::lock_guard lock(receiverMutex);
  if (!receiver) return;
  SportsTimer* target = receiver.data();
  // Queued calls to one object run in the order they were posted.
  QMetaObject::invokeMethod(
      target, [target, flag1, flag2] { emit target->pressed(flag1 == 1, flag2 == 1); }, Qt::QueuedConnection);
}

// The library's diagnostics are not shown.
int OnLog(const char*) { return 0; }
#endif

}  // namespace

SportsTimer::SportsTimer(QObject* parent) : QObject(parent) {
  std::lock_guard lock(receiverMutex);
  receiver = this;
}

SportsTimer::~SportsTimer() {
#ifdef TAVOLUX_HAS_VX320
  // A press under way on a polling thread must not reach a destroyed object.
  if (bound_) VX310_UnRegisterCallback();
#endif
  std::lock_guard lock(receiverMutex);
  if (receiver == this) receiver = nullptr;
}

bool SportsTimer::Bind() {
#ifdef TAVOLUX_HAS_VX320
  VX310_alloc();  // no timer now is fine: one plugged in later is picked up
  VX310_RegisterCallback(OnButton);
  VX310_RegisterLoggerCallback(OnLog);
  bound_ = true;
  return true;
#else
  return false;
#endif
}

bool SportsTimer::Found() const {
#ifdef TAVOLUX_HAS_VX320
  // The library's own list: its log of the polling threads that started
  // before the logger was registered would miss the timers present at start.
  return bound_ && VX310_DeviceCount() > 0;
#else
  return false;
#endif
}
