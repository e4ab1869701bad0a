#pragma once
// The event selection dialogs: the timetable's events with their statuses.
#include <QDialog>

#include "data/event_select.h"

class QMenu;
class QTableWidget;

class EventSelectDialog : public QDialog {
  Q_OBJECT

 public:
  // Edits a copy of `form`; `Form()` gives it back after OK.
  EventSelectDialog(const TEventSelect& form, QWidget* parent = nullptr);
  const TEventSelect& Form() const { return form_; }
  QTableWidget* Grid() const { return grid_; }
  // The status pop-up of the last status click (for tests and screenshots).
  QMenu* StatusMenu() const { return menu_; }
  // A status cell released under the mouse: the row is selected and the pop-up opens at `at`.
  void StatusClick(int row, const QPoint& at, bool exec = true);

 private:
  void Paint();
  void TryAccept();

  TEventSelect form_;
  QTableWidget* grid_;
  QMenu* menu_ = nullptr;
};

// True on OK with a data row selected; the form then holds the choices.
bool ExecEventSelect(TEventSelect& form, QWidget* parent);
