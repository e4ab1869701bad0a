/*
 * Implements OperatorUi with Qt widgets. Messages and errors become non-modal boxes parented to
 * the window set by SetWindow; until that window exists, they queue in pending_. An identical
 * message whose box is still open raises a count instead of opening another box. Questions and
 * editing dialogs run modally, and on acceptance write the edited values back into the caller's
 * arguments. Text is converted between the program's CP1252 and Qt's UTF-8, while file paths pass
 * through as bytes. The cursor flag keeps hide and show paired on Qt's override-cursor stack.
 */
#include "app/ui/widget_ui.h"

#include "data/ui/event_select_window.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#include "displays/ui/display_window_set.h"
#include "platform/cp1252.h"
#include "web/ui/event_dialog_windows.h"
#include "web/ui/header_dialog.h"

WidgetUi::~WidgetUi() {
  // Pops the blank cursor pushed by SetCursorHidden(true), so it is not left on the override
  // stack.
  if (cursorHidden_) QApplication::restoreOverrideCursor();
}

// Returns true at once, because the box opens without waiting for the operator; ReportError
// behaves the same with an error icon.
bool WidgetUi::ShowMessage(const std::string& text) {
  Show({false, text});
  return true;
}

bool WidgetUi::ReportError(const std::string& text) {
  Show({true, text});
  return true;
}

void WidgetUi::Show(const Pending& message) {
  // With no parent window yet, messages are queued in order, and SetWindow shows them.
  if (!window_) {
    pending_.push_back(message);
    return;
  }
  // Messages break their lines with a carriage return.
  QString text = QString::fromStdString(cp1252::toUtf8(message.text)).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // A box never holds the program: it opens and the poll, the windows and
  // the links go on. The same message again counts in the box still open.
  std::erase_if(open_, [](const OpenBox& o) { return o.box.isNull(); });
  // Entries whose boxes have closed were just erased. A match needs the same text and the same
  // kind, so an error and a plain message with equal text get separate boxes. For example, the
  // third identical error shows its text followed by "(3 times)".
  for (OpenBox& open : open_) {
    if (open.text != text || open.error != message.error) continue;
    ++open.count;
    open.box->setText(text + QStringLiteral("\n\n(%1 times)").arg(open.count));
    open.box->raise();
    return;
  }
  auto* box = new QMessageBox(message.error ? QMessageBox::Critical : QMessageBox::Information,
                              QStringLiteral("Tavolux"), text, QMessageBox::Ok, window_);
  // Closing frees the box, which nulls its QPointer in open_ so the next Show drops the entry.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  box->setWindowFlag(Qt::WindowStaysOnTopHint);
  open_.push_back({box, text, message.error, 1});
  box->show();
  box->raise();
}

int WidgetUi::Ask(QMessageBox& box) {
  // In front of the operator window and of the display windows, wherever
  // the operator window stands, so a question never waits unseen.
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  // The operator window is raised first and then the box, so the box ends up above it.
  if (window_) {
    window_->raise();
    window_->activateWindow();
  }
  box.raise();
  box.activateWindow();
  // exec runs a local event loop until the operator answers, and returns the standard button
  // pressed.
  return box.exec();
}

void WidgetUi::SetWindow(QWidget* window) {
  window_ = window;
  // The queue is moved out and cleared before the loop. If window is null, Show re-queues each
  // message into the now-empty pending_ instead of growing the list being walked.
  std::vector<Pending> waiting = std::move(pending_);
  pending_.clear();
  for (const Pending& message : waiting) Show(message);
}

void WidgetUi::BringOperatorWindowForward() {
  if (!window_) return;
  window_->raise();
  window_->activateWindow();
}

void WidgetUi::SendOperatorWindowBack() {
  if (window_) window_->lower();
}

// Handles the events waiting now and returns; it does not wait for more.
void WidgetUi::PumpMessages() { QCoreApplication::processEvents(); }

bool WidgetUi::CanShowPicture(const std::string& file) { return CanLoadPicture(file); }

std::pair<int, int> WidgetUi::CursorPos() {
  QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

bool WidgetUi::CopyText(const std::string& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return false;
  clipboard->setText(QString::fromStdString(cp1252::toUtf8(text)));
  return true;
}

void WidgetUi::SetCursorHidden(bool hidden) {
  // A repeated value does nothing, so each setOverrideCursor is matched by one restore, and the
  // destructor has at most one to undo.
  if (hidden == cursorHidden_) return;
  cursorHidden_ = hidden;
  if (hidden) QApplication::setOverrideCursor(Qt::BlankCursor);
  else QApplication::restoreOverrideCursor();
}

namespace {
QString U(const std::string& bytes) { return QString::fromStdString(cp1252::toUtf8(bytes)); }
// The reverse of U: Qt's UTF-8 back to the program's CP1252 bytes.
std::string B(const QString& text) { return cp1252::fromUtf8(text.toStdString()); }
}  // namespace

void WidgetUi::ShowReadyMessage() {
  // The box is built on the first call and reused; closing it or the timer only hides it, so
  // ready_ stays valid.
  if (!ready_) {
    auto* w = new QWidget(window_, Qt::Tool | Qt::WindowStaysOnTopHint);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->setWindowTitle(QStringLiteral("VX320 Ready Message"));
    w->setFixedSize(373, 206);
    w->setStyleSheet(QStringLiteral("background: yellow; border: 3px outset rgb(200,200,0);"));
    auto* layout = new QVBoxLayout(w);
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(16);
    for (const char* text : {"Ready!!!", "The next click will show the first element", "Closing in 2 seconds"}) {
      auto* label = new QLabel(QString::fromLatin1(text));
      label->setFont(font);
      label->setAlignment(Qt::AlignCenter);
      label->setStyleSheet(QStringLiteral("border: none;"));
      layout->addWidget(label);
    }
    auto* timer = new QTimer(w);
    timer->setObjectName(QStringLiteral("Timer1"));
    timer->setSingleShot(true);
    timer->setInterval(2000);
    QObject::connect(timer, &QTimer::timeout, w, &QWidget::hide);
    ready_ = w;
  }
  // Centres on the operator window. For a window centred at (960,540) and the 373 by 206 box,
  // whose rect centre is (186,102), the top-left goes to (774,438).
  if (window_) ready_->move(window_->geometry().center() - ready_->rect().center());
  ready_->show();
  ready_->raise();
  // The timer is found by object name; start restarts it if it is running, so each call keeps the
  // box up for another two seconds.
  ready_->findChild<QTimer*>(QStringLiteral("Timer1"))->start();
}

bool WidgetUi::EditTable(const std::string& caption, std::string& title, std::vector<std::vector<std::string>>& rows) {
  QDialog dialog(window_);
  dialog.setWindowTitle(U(caption));
  auto* layout = new QVBoxLayout(&dialog);
  auto* form = new QFormLayout;
  auto* titleEdit = new QLineEdit(U(title));
  titleEdit->setObjectName(QStringLiteral("ResTitle"));
  form->addRow(QStringLiteral("Title"), titleEdit);
  layout->addLayout(form);
  // One table row per entry in rows, with three columns: rank, nation, score.
  auto* grid = new QTableWidget(static_cast<int>(rows.size()), 3);
  grid->setObjectName(QStringLiteral("SGrid"));
  grid->setHorizontalHeaderLabels({QStringLiteral("Rk"), QStringLiteral("Nation"), QStringLiteral("Score")});
  grid->setColumnWidth(0, 40);
  grid->setColumnWidth(1, 180);
  grid->setColumnWidth(2, 100);
  grid->verticalHeader()->hide();
  for (int r = 0; r < grid->rowCount(); ++r)
    for (int c = 0; c < 3; ++c) {
      const auto& row = rows[static_cast<std::size_t>(r)];
      // Short rows get empty cells, and values beyond the third column are not shown.
      grid->setItem(r, c, new QTableWidgetItem(c < static_cast<int>(row.size()) ? U(row[static_cast<std::size_t>(c)]) : QString()));
    }
  grid->setMinimumSize(360, 340);
  layout->addWidget(grid);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  // On Cancel, title and rows are left untouched.
  if (dialog.exec() != QDialog::Accepted) return false;
  title = B(titleEdit->text());
  for (int r = 0; r < grid->rowCount(); ++r) {
    auto& row = rows[static_cast<std::size_t>(r)];
    // Each row is cut or padded to exactly three values; the number of rows never changes.
    row.resize(3);
    for (int c = 0; c < 3; ++c) row[static_cast<std::size_t>(c)] = grid->item(r, c) ? B(grid->item(r, c)->text()) : "";
  }
  return true;
}

bool WidgetUi::AskText(const std::string& caption, const std::string& label, std::string& text,
                       const std::string& button) {
  QDialog dialog(window_);
  dialog.setWindowTitle(U(caption));
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(U(label)));
  auto* edit = new QLineEdit(U(text));
  edit->setMinimumWidth(320);
  layout->addWidget(edit);
  auto* buttons = new QDialogButtonBox;
  buttons->addButton(U(button), QDialogButtonBox::AcceptRole);
  buttons->addButton(QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  // On Cancel, text keeps its value.
  if (dialog.exec() != QDialog::Accepted) return false;
  text = B(edit->text());
  return true;
}

bool WidgetUi::ShowEventTitle(TEditForm& form) { return ExecEventTitle(form, window_); }

bool WidgetUi::ShowEventEditor(TEditorForm& form) { return ExecEventEditor(form, window_); }

bool WidgetUi::ShowEventSelect(TEventSelect& form) { return ExecEventSelect(form, window_); }

bool WidgetUi::ShowHeaderForm(THeaderForm& form) { return ExecHeaderForm(form, window_); }

namespace {

// The desktop's launcher starts and reports success whether or not anything
// can show a folder: its default for folders is asked first.
bool FolderViewerSet() {
  // Waits up to five seconds. A timeout, a crash, a non-zero exit or an empty answer all count as
  // no folder viewer.
  QProcess query;
  query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("inode/directory")});
  if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) return false;
  return !query.readAllStandardOutput().trimmed().isEmpty();
}

}  // namespace

bool WidgetUi::OpenAddress(const std::string& url) {
  // Only local file addresses get the folder-viewer check; other addresses go straight to the
  // desktop opener.
  const QUrl address(QString::fromStdString(cp1252::toUtf8(url)), QUrl::StrictMode);
  if (address.isLocalFile() && !FolderViewerSet()) return false;
  return QDesktopServices::openUrl(address);
}

bool WidgetUi::Confirm(const std::string& text) {
  QString shown = U(text).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QMessageBox box(QMessageBox::Question, QStringLiteral("Tavolux"), shown, QMessageBox::Ok | QMessageBox::Cancel, window_);
  box.setDefaultButton(QMessageBox::Ok);
  return Ask(box) == QMessageBox::Ok;
}

bool WidgetUi::EditFields(const std::string& caption, std::vector<Field>& fields) {
  QDialog dialog(window_);
  dialog.setWindowTitle(U(caption));
  auto* layout = new QVBoxLayout(&dialog);
  auto* form = new QFormLayout;
  std::vector<QWidget*> editors;
  // Editors are kept in field order, so the results map back to fields by index.
  for (const Field& f : fields) {
    QWidget* editor;
    if (f.kind == Field::Check) {
      auto* box = new QCheckBox;
      // Check fields hold "True" or "False"; any other value starts unchecked.
      box->setChecked(f.value == "True");
      editor = box;
    } else if (f.kind == Field::Choice) {
      auto* box = new QComboBox;
      for (const std::string& c : f.choices) box->addItem(U(c));
      // A value that is not one of the choices gives findText -1, and max turns that into the
      // first choice.
      box->setCurrentIndex(std::max(0, box->findText(U(f.value))));
      editor = box;
    } else {
      auto* edit = new QLineEdit(U(f.value));
      edit->setMinimumWidth(320);
      if (f.kind == Field::Secret) edit->setEchoMode(QLineEdit::Password);
      // Number fields accept integers from 0 to 99999 while typing; an empty field is still
      // possible and comes back as an empty value.
      if (f.kind == Field::Number) edit->setValidator(new QIntValidator(0, 99999, edit));
      editor = edit;
    }
    form->addRow(U(f.label), editor);
    editors.push_back(editor);
  }
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return false;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // The field kind is recovered from the editor's widget type; Secret and Number fields are line
    // edits like plain text.
    if (auto* box = qobject_cast<QCheckBox*>(editors[i])) fields[i].value = box->isChecked() ? "True" : "False";
    else if (auto* choice = qobject_cast<QComboBox*>(editors[i])) fields[i].value = B(choice->currentText());
    else fields[i].value = B(static_cast<QLineEdit*>(editors[i])->text());
  }
  return true;
}

bool WidgetUi::AskYesNo(const std::string& text) {
  QString shown = U(text).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QMessageBox box(QMessageBox::Question, QStringLiteral("Tavolux"), shown, QMessageBox::Yes | QMessageBox::No, window_);
  box.setDefaultButton(QMessageBox::Yes);
  return Ask(box) == QMessageBox::Yes;
}

bool WidgetUi::ChooseFile(const std::string& caption, const std::string& filter, std::string& path) {
  // Paths are file-system bytes, not the texts' code page.
  const QString start = QString::fromStdString(path);
  // "Text (*.x)|*.x|..." pairs: the dialog wants the texts, each naming its pattern.
  const QStringList parts = U(filter).split(QLatin1Char('|'));
  QStringList texts;
  // Only the even parts are kept. "Images (*.png)|*.png|All (*.*)|*.*" becomes "Images
  // (*.png);;All (*.*)", and the dialog reads each pattern from the parentheses.
  for (qsizetype i = 0; i < parts.size(); i += 2) texts << parts[i];
  // The dialog opens in the folder of the current path, or in its default place when there is no
  // path.
  QString chosen = QFileDialog::getOpenFileName(window_, U(caption), start.isEmpty() ? QString() : QFileInfo(start).absolutePath(),
                                                texts.join(QStringLiteral(";;")));
  if (chosen.isEmpty()) return false;
  // Kept as Qt's UTF-8 bytes, without CP1252 conversion, matching how start was read.
  path = chosen.toStdString();
  return true;
}
