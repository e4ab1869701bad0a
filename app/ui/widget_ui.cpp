#include "app/ui/widget_ui.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>

#include "displays/ui/display_window_set.h"
#include "platform/cp1252.h"

WidgetUi::~WidgetUi() {
  if (cursorHidden_) QApplication::restoreOverrideCursor();
}

bool WidgetUi::ShowMessage(const std::string& text) {
  Show({false, text});
  return true;
}

bool WidgetUi::ReportError(const std::string& text) {
  Show({true, text});
  return true;
}

void WidgetUi::Show(const Pending& message) {
  if (!window_) {
    pending_.push_back(message);
    return;
  }
  // Messages break their lines with a carriage return.
  QString text = QString::fromStdString(cp1252::toUtf8(message.text)).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  if (message.error) QMessageBox::critical(window_, QStringLiteral("Tavolux"), text);
  else QMessageBox::information(window_, QStringLiteral("Tavolux"), text);
}

void WidgetUi::SetWindow(QWidget* window) {
  window_ = window;
  std::vector<Pending> waiting = std::move(pending_);
  pending_.clear();
  for (const Pending& message : waiting) Show(message);
}

void WidgetUi::BringOperatorWindowForward() {
  if (!window_) return;
  window_->raise();
  window_->activateWindow();
}

void WidgetUi::PumpMessages() { QCoreApplication::processEvents(); }

bool WidgetUi::CanShowPicture(const std::string& file) { return CanLoadPicture(file); }

std::pair<int, int> WidgetUi::CursorPos() {
  QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

void WidgetUi::SetCursorHidden(bool hidden) {
  if (hidden == cursorHidden_) return;
  cursorHidden_ = hidden;
  if (hidden) QApplication::setOverrideCursor(Qt::BlankCursor);
  else QApplication::restoreOverrideCursor();
}
