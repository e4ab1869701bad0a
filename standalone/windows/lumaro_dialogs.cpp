/*
 * Implements the dialog interface with Qt's standard font, colour, file and message boxes. Each
 * chooser returns nothing, or an empty string, when it is cancelled, so callers can tell a choice
 * from a cancel.
 */
#include "standalone/windows/lumaro_dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>

#include "standalone/lumaro_app.h"

namespace lumaro {

std::optional<QFont> QtDialogs::chooseFont(QWidget* parent, const QFont& current) {
  bool ok = false;
  QFont f = QFontDialog::getFont(&ok, current, parent);
  // ok stays false when the dialog is cancelled; the font returned then is not used.
  if (!ok) return std::nullopt;
  return f;
}

std::optional<QColor> QtDialogs::chooseColor(QWidget* parent, const QColor& current, const QString& title) {
  QColor c = QColorDialog::getColor(current, parent, title);
  // QColorDialog returns an invalid colour when cancelled.
  if (!c.isValid()) return std::nullopt;
  return c;
}

static QString openFile(QWidget* parent, const QString& title, const QString& startDir, const QString& filter,
                        const QString& suffix) {
  QFileDialog d(parent, title, startDir, filter);
  // Only an existing file can be accepted.
  d.setFileMode(QFileDialog::ExistingFile);
  d.setDefaultSuffix(suffix);
  // A rejected dialog or an empty selection gives an empty string, which callers take as a cancel.
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
  return d.selectedFiles().front();
}

QString QtDialogs::chooseBitmap(QWidget* parent, const QString& startDir) {
  return openFile(parent, "Select a background image", startDir, "Bitmaps (*.bmp)", "bmp");
}

QString QtDialogs::chooseTextFile(QWidget* parent, const QString& startDir) {
  return openFile(parent, "Select Main.txt from QVN RKT", startDir, "Text files (*.txt);;All files (*)", "txt");
}

bool QtDialogs::askYesNo(QWidget* parent, const QString& question) {
  return QMessageBox::question(parent, kAppTitle, question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void QtDialogs::showMessage(QWidget* parent, const QString& text) {
  // The stored text ends its first line with a lone CR, which a label does
  // not break on.
  QString shown = text;
  // Every CR becomes a line break, so a CR LF pair shows as two line breaks.
  shown.replace('\r', '\n');
  QMessageBox::warning(parent, kAppTitle, shown);
}

}  // namespace lumaro
