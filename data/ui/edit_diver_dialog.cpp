/*
 * Builds a form page for one DiverPage whose line edits turn typed text into capitals, and wraps
 * it in a modal OK/Cancel dialog. Load copies the page's cp1252 fields into the widgets. Store
 * copies them back and calls Normalise. The dialog calls Load once it is built and calls Store
 * only when OK is chosen, so Cancel leaves the page as it was.
 */
#include "data/ui/edit_diver_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "data/competitors_form.h"
#include "platform/cp1252.h"

namespace {

// The page keeps cp1252 bytes while Qt works in Unicode; U and B convert between the two at every
// read and write.
QString U(const std::string& bytes) { return QString::fromStdString(cp1252::toUtf8(bytes)); }
std::string B(const QString& text) { return cp1252::fromUtf8(text.toStdString()); }

// An edit that turns what is typed into capitals, as the page wants.
QLineEdit* UpperEdit(const char* objectName, int maxLength) {
  auto* edit = new QLineEdit;
  edit->setObjectName(QString::fromLatin1(objectName));
  // A length of 0, as the four entry edits pass, keeps Qt's default limit.
  if (maxLength > 0) edit->setMaxLength(maxLength);
  // textEdited fires only for the operator's typing, not for setText, so setting the capitalised
  // text here does not fire the handler again.
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    QString upper = U(cp1252::upper(B(text)));
    // When the text is already in capitals nothing is set, so the cursor and any undo step stay as
    // they are.
    if (upper == text) return;
    // setText moves the cursor to the end; it is saved and put back so typing in the middle of a
    // name keeps its place.
    int cursor = edit->cursorPosition();
    edit->setText(upper);
    edit->setCursorPosition(cursor);
  });
  return edit;
}

}  // namespace

DiverPageWidget::DiverPageWidget(DiverPage& page, QWidget* parent) : QWidget(parent), page_(page) {
  name_ = UpperEdit("DName", DiverPage::NameLength);
  country_ = UpperEdit("DCountry", DiverPage::CountryLength);
  club_ = UpperEdit("DClub", DiverPage::ClubLength);
  // The object names match the DiverPage fields that each edit is loaded from and stored into.
  const char* entryNames[4] = {"DTRA", "DDMT", "DTUM", "DSYN"};
  for (int i = 0; i < 4; ++i) entries_[i] = UpperEdit(entryNames[i], 0);
  male_ = new QRadioButton(QStringLiteral("M"));
  female_ = new QRadioButton(QStringLiteral("F"));
  male_->setObjectName(QStringLiteral("DSexM"));
  female_->setObjectName(QStringLiteral("DSexF"));

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Name"), name_);
  form->addRow(QStringLiteral("Country"), country_);
  form->addRow(QStringLiteral("Club"), club_);

  // The four entries and the sex buttons share one container, so Load can show or hide them all
  // with the single DSex.visible flag.
  trampoline_ = new QWidget;
  auto* tramp = new QFormLayout(trampoline_);
  tramp->setContentsMargins(0, 0, 0, 0);
  const char* labels[4] = {"TRA", "DMT", "TUM", "SYN"};
  for (int i = 0; i < 4; ++i) tramp->addRow(QString::fromLatin1(labels[i]), entries_[i]);
  auto* sex = new QHBoxLayout;
  sex->addWidget(male_);
  sex->addWidget(female_);
  sex->addStretch();
  tramp->addRow(QStringLiteral("Sex"), sex);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(trampoline_);
  layout->addStretch();
}

void DiverPageWidget::Load() {
  name_->setText(U(page_.DName.text));
  country_->setText(U(page_.DCountry.text));
  club_->setText(U(page_.DClub.text));
  const Edit* entries[4] = {&page_.DTRA, &page_.DDMT, &page_.DTUM, &page_.DSYN};
  for (int i = 0; i < 4; ++i) entries_[i]->setText(U(entries[i]->text));
  (page_.DSex.index == 1 ? female_ : male_)->setChecked(true);
  trampoline_->setVisible(page_.DSex.visible);
}

void DiverPageWidget::Store() {
  page_.DName.text = B(name_->text());
  page_.DCountry.text = B(country_->text());
  page_.DClub.text = B(club_->text());
  Edit* entries[4] = {&page_.DTRA, &page_.DDMT, &page_.DTUM, &page_.DSYN};
  for (int i = 0; i < 4; ++i) entries[i]->text = B(entries_[i]->text());
  page_.DSex.index = female_->isChecked() ? 1 : 0;
  // Normalise runs only after every field has been written, so it sees the complete entry.
  page_.Normalise();
}

EditDiverDialog::EditDiverDialog(DiverPage& page, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Diver"));
  // The page is created without a parent; adding it to the layout below gives it to the dialog,
  // which then deletes it.
  page_ = new DiverPageWidget(page);
  auto* buttons = new QDialogButtonBox;
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  // Store runs only on OK, before accept, so the page holds the new values by the time exec
  // returns.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    page_->Store();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(page_);
  layout->addWidget(buttons);
  page_->Load();
  resize(309, 451);
}

// The dialog lives on the stack and is destroyed when this returns, after exec has finished.
bool ExecEditDiver(DiverPage& page, QWidget* parent) {
  EditDiverDialog dialog(page, parent);
  return dialog.exec() == QDialog::Accepted;
}
