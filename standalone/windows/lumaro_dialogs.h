/*
 * Declares the dialog interface the operator window calls, along with its Qt implementation.
 * ScbWindow holds a LumaroDialogs reference, so another implementation can answer the dialogs
 * without showing any window.
 */
#pragma once
// The dialogs the operator window opens, behind an interface so that tests
// can answer them.
#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

// The forward declaration lets this header take QWidget pointers without the widget header.
class QWidget;

namespace lumaro {

class LumaroDialogs {
 public:
  virtual ~LumaroDialogs() = default;
  // Nothing when the operator cancels.
  virtual std::optional<QFont> chooseFont(QWidget* parent, const QFont& current) = 0;
  // Nothing when cancelled; title is the dialog's caption.
  virtual std::optional<QColor> chooseColor(QWidget* parent, const QColor& current, const QString& title) = 0;
  // Empty when cancelled.
  virtual QString chooseBitmap(QWidget* parent, const QString& startDir) = 0;
  // Empty when cancelled, like chooseBitmap.
  virtual QString chooseTextFile(QWidget* parent, const QString& startDir) = 0;
  // True only for Yes.
  virtual bool askYesNo(QWidget* parent, const QString& question) = 0;
  // Blocks until the operator dismisses the message.
  virtual void showMessage(QWidget* parent, const QString& text) = 0;
};

class QtDialogs : public LumaroDialogs {
 public:
  std::optional<QFont> chooseFont(QWidget* parent, const QFont& current) override;
  std::optional<QColor> chooseColor(QWidget* parent, const QColor& current, const QString& title) override;
  QString chooseBitmap(QWidget* parent, const QString& startDir) override;
  QString chooseTextFile(QWidget* parent, const QString& startDir) override;
  bool askYesNo(QWidget* parent, const QString& question) override;
  void showMessage(QWidget* parent, const QString& text) override;
};

}  // namespace lumaro
