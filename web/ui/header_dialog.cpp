/*
 * Shows the headings dialog: four labelled line edits, filled from the form's Edit1–Edit4 texts,
 * and an OK button that accepts. The edits hold UTF-8 converted from the form's CP1252 bytes, and
 * Form() converts them back when it reads them. ExecHeaderForm copies the result into the caller's
 * form only when the dialog is accepted; closing the window rejects it.
 */
#include "web/ui/header_dialog.h"

#include <QFormLayout>
#include <algorithm>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/cp1252.h"

namespace {
QString U(const std::string& bytes) { return QString::fromStdString(cp1252::toUtf8(bytes)); }
std::string B(const QString& text) { return cp1252::fromUtf8(text.toStdString()); }
}  // namespace

HeaderDialog::HeaderDialog(const THeaderForm& form, QWidget* parent) : QDialog(parent), form_(form) {
  setWindowTitle(U(form_.caption));
  auto* layout = new QVBoxLayout(this);
  auto* rows = new QFormLayout;
  const Edit* edits[4] = {&form_.Edit1, &form_.Edit2, &form_.Edit3, &form_.Edit4};
  const char* labels[4] = {"Meet Name", "Location", "Dates", "Results provided by: "};
  for (int i = 0; i < 4; ++i) {
    edits_[i] = new QLineEdit(U(edits[i]->text));
    edits_[i]->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
    edits_[i]->setMinimumWidth(280);
    rows->addRow(QString::fromLatin1(labels[i]), edits_[i]);
  }
  layout->addLayout(rows);
  auto* ok = new QPushButton(U(form_.OK.caption));
  ok->setObjectName(QStringLiteral("OK"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  // The width is the larger of the designed width and the layout's hint; the height is always the
  // hint.
  resize(std::max(form_.bounds.width, sizeHint().width()), sizeHint().height());
}

// It starts from form_, so caption, bounds and the OK button's fields pass through unchanged and
// only the four texts are replaced.
THeaderForm HeaderDialog::Form() const {
  THeaderForm out = form_;
  Edit* edits[4] = {&out.Edit1, &out.Edit2, &out.Edit3, &out.Edit4};
  for (int i = 0; i < 4; ++i) edits[i]->text = B(edits_[i]->text());
  return out;
}

bool ExecHeaderForm(THeaderForm& form, QWidget* parent) {
  HeaderDialog dialog(form, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  form = dialog.Form();
  return true;
}
