/*
 * Builds the Qt widgets for the event title dialog and the event editor dialog and keeps them in
 * step with the dialog's own copy of the form. Each constructor lays out its controls, ties each
 * control's signal to that copy, calls Refresh once, then sizes and centres the window. A signal
 * either stores the chosen index or calls one of the form's handlers and then Refresh, which
 * pushes every caption list, choice, visibility and text from the form back into the widgets.
 * RadioGroupBox and ShowDropDown rebuild their items only when the captions differ, so repeated
 * refreshes keep the existing buttons and entries. ExecEventTitle and ExecEventEditor run a dialog
 * modally and copy the form back only on OK.
 */
#include "web/ui/event_dialog_windows.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "displays/ui/qt_text_metrics.h"

namespace {

QString U(const std::string& bytes) { return FromCp1252(bytes); }

// The object name repeats the form control's name, e.g. "GroupMasters" for form_.GroupMasters.
QComboBox* DropDown(const char* objectName) {
  auto* combo = new QComboBox;
  combo->setObjectName(QString::fromLatin1(objectName));
  return combo;
}

// A titled box around one control.
QGroupBox* Box(const QString& title, QWidget* inside) {
  auto* box = new QGroupBox(title);
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(inside);
  return box;
}

// The blocker keeps clear, addItems and setCurrentIndex from emitting change signals while the
// form's state is copied in. The handlers listen to activated, which only user choices emit. The
// list is rebuilt only when the form's captions differ from the entries shown, so an unchanged
// list is left in place and only the index is set.
void ShowDropDown(QComboBox* combo, const TabControl& control) {
  QSignalBlocker block(combo);
  QStringList items;
  for (const std::string& item : control.captions) items << U(item);
  QStringList shown;
  for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
  if (shown != items) {
    combo->clear();
    combo->addItems(items);
  }
  combo->setCurrentIndex(control.index);
}

// The buttons get object names "OK" and "Cancel". Their accepted and rejected signals are wired to
// the dialog's accept and reject, which end exec with Accepted or Rejected.
QDialogButtonBox* OkCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox;
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("OK"));
  buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("Cancel"));
  buttons->setCenterButtons(true);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

// Centred on the operator window, as the dialogs open there.
void CentreOnParent(QDialog* dialog) {
  // It uses the parent's top-level window, so a dialog opened from a child widget still centres on
  // the whole operator window. The constructors call it after resize, because rect() must already
  // have the final size. Without a parent the dialog stays where Qt puts it.
  if (QWidget* parent = dialog->parentWidget())
    dialog->move(parent->window()->frameGeometry().center() - dialog->rect().center());
}

}  // namespace

// The button group and the grid are children of the box, so they are deleted with it. idClicked
// forwards the id that Show gives each button, which is its caption index. That is why
// clicked(int) gives the form's index directly.
RadioGroupBox::RadioGroupBox(const QString& title, const char* objectName, int columns, QWidget* parent)
    : QGroupBox(title, parent), columns_(columns), buttons_(new QButtonGroup(this)), grid_(new QGridLayout(this)) {
  setObjectName(QString::fromLatin1(objectName));
  grid_->setVerticalSpacing(2);
  grid_->setContentsMargins(6, 4, 6, 4);
  connect(buttons_, &QButtonGroup::idClicked, this, &RadioGroupBox::clicked);
}

// Old buttons are taken out of the group before they are deleted, so the group holds no dangling
// pointers. Rows come from rounding count / columns_ up. For example, 5 captions in 2 columns give
// 3 rows: items 0–2 fill column 0, and items 3 and 4 go to rows 0 and 1 of column 1. With no
// captions the loop adds nothing.
void RadioGroupBox::Show(const TabControl& control) {
  if (control.captions != items_) {
    for (QAbstractButton* b : buttons_->buttons()) {
      buttons_->removeButton(b);
      delete b;
    }
    items_ = control.captions;
    const int count = static_cast<int>(items_.size());
    const int rows = (count + columns_ - 1) / columns_;
    for (int i = 0; i < count; ++i) {
      auto* radio = new QRadioButton(U(items_[static_cast<std::size_t>(i)]));
      buttons_->addButton(radio, i);
      // Down the first column, then the next, as radio groups fill.
      grid_->addWidget(radio, i % rows, i / rows);
    }
  }
  // No choice: every button off, which an exclusive group refuses.
  buttons_->setExclusive(false);
  // Only the button whose id equals control.index is checked. An index that matches no id, such as
  // -1, leaves them all off.
  for (QAbstractButton* b : buttons_->buttons()) b->setChecked(buttons_->id(b) == control.index);
  buttons_->setExclusive(true);
  // Visibility follows the form on every refresh, so a handler can hide or show the whole group.
  setVisible(control.visible);
}

// Two pages share a stack: the file-name page (sex, board, competition, event, masters) and the
// synchro page (age group, file type, event, phase, web name). The form's ActivePage picks the
// page once, here, and nothing switches it later. The web name is read-only and tinted silver,
// since the form composes it.
EventTitleDialog::EventTitleDialog(const TEditForm& form, QWidget* parent) : QDialog(parent), form_(form) {
  setObjectName(QStringLiteral("TEditForm"));
  setWindowTitle(U(form_.caption));

  sex_ = new RadioGroupBox(QStringLiteral("Sex"), "GroupSex", 1);
  board_ = new RadioGroupBox(QStringLiteral("Board"), "GroupBoard", 1);
  meet_ = new RadioGroupBox(QStringLiteral("Competition"), "GroupMeet", 2);
  event_ = new RadioGroupBox(QStringLiteral("Event"), "GroupEvent", 2);
  masters_ = DropDown("GroupMasters");
  mastersBox_ = Box(QStringLiteral("Age Group / Category"), masters_);

  auto* fileName = new QWidget;
  fileName->setObjectName(QStringLiteral("FileName"));
  auto* top = new QHBoxLayout;
  top->addWidget(sex_, 1, Qt::AlignTop);
  top->addWidget(board_, 1, Qt::AlignTop);
  auto* fileLayout = new QVBoxLayout(fileName);
  fileLayout->addLayout(top);
  fileLayout->addWidget(meet_);
  fileLayout->addWidget(event_);
  fileLayout->addWidget(mastersBox_);
  fileLayout->addStretch();

  synchroGroup_ = DropDown("SynchroGroup");
  fileType_ = DropDown("SynchroFileType");
  synchroEvent_ = new RadioGroupBox(QStringLiteral("Event"), "SynchroEvent", 1);
  synchroStatus_ = new RadioGroupBox(QStringLiteral("Phase"), "SynchroStatus", 1);
  webName_ = new QLineEdit;
  webName_->setObjectName(QStringLiteral("WebName"));
  webName_->setReadOnly(true);
  webName_->setStyleSheet(QStringLiteral("QLineEdit { background: silver; }"));

  auto* synchro = new QWidget;
  synchro->setObjectName(QStringLiteral("Synchro"));
  auto* choices = new QHBoxLayout;
  choices->addWidget(synchroEvent_, 1, Qt::AlignTop);
  choices->addWidget(synchroStatus_, 1, Qt::AlignTop);
  auto* synchroLayout = new QVBoxLayout(synchro);
  synchroLayout->addWidget(Box(QStringLiteral("Age Group"), synchroGroup_));
  synchroLayout->addWidget(Box(QStringLiteral("File Type"), fileType_));
  synchroLayout->addLayout(choices);
  synchroLayout->addWidget(Box(QStringLiteral("Internet File Name"), webName_));
  synchroLayout->addStretch();

  pages_ = new QStackedWidget;
  pages_->addWidget(fileName);
  pages_->addWidget(synchro);
  // Any ActivePage other than SynchroPage shows the file-name page.
  pages_->setCurrentIndex(form_.ActivePage == TEditForm::SynchroPage ? 1 : 0);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 8);
  // Larger fonts than the design's grow the dialog instead of clipping items.
  layout->setSizeConstraint(QLayout::SetMinimumSize);
  layout->addWidget(pages_);
  layout->addWidget(OkCancel(this));

  // Sex, board, event and masters only store the index. Competition and every synchro control call
  // the form's handler and then Refresh, because those handlers may change what other controls
  // list, choose or show.
  connect(sex_, &RadioGroupBox::clicked, this, [this](int i) { form_.GroupSex.index = i; });
  connect(board_, &RadioGroupBox::clicked, this, [this](int i) { form_.GroupBoard.index = i; });
  connect(event_, &RadioGroupBox::clicked, this, [this](int i) { form_.GroupEvent.index = i; });
  connect(meet_, &RadioGroupBox::clicked, this, [this](int i) {
    form_.GroupMeetClick(i);
    Refresh();
  });
  connect(masters_, &QComboBox::activated, this, [this](int i) { form_.GroupMasters.index = i; });
  connect(synchroGroup_, &QComboBox::activated, this, [this](int i) {
    form_.SynchroGroupChange(i);
    Refresh();
  });
  connect(fileType_, &QComboBox::activated, this, [this](int i) {
    form_.SynchroFileTypeChange(i);
    Refresh();
  });
  connect(synchroEvent_, &RadioGroupBox::clicked, this, [this](int i) {
    form_.SynchroEventClick(i);
    Refresh();
  });
  connect(synchroStatus_, &RadioGroupBox::clicked, this, [this](int i) {
    form_.SynchroStatusClick(i);
    Refresh();
  });

  // Refresh runs before activate so the size hint counts the real items. The window takes the
  // form's designed size but never less than the hint. For example, bounds 300×200 with a hint of
  // 320×180 give 320×200.
  Refresh();
  layout->activate();
  resize(QSize(form_.bounds.width, form_.bounds.height).expandedTo(sizeHint()));
  CentreOnParent(this);
}

// Every control is redrawn from form_ each time, whichever handler ran. The masters box is hidden
// together with its drop-down so its frame does not stay empty.
void EventTitleDialog::Refresh() {
  sex_->Show(form_.GroupSex);
  board_->Show(form_.GroupBoard);
  meet_->Show(form_.GroupMeet);
  event_->Show(form_.GroupEvent);
  ShowDropDown(masters_, form_.GroupMasters);
  mastersBox_->setVisible(form_.GroupMasters.visible);
  ShowDropDown(synchroGroup_, form_.SynchroGroup);
  ShowDropDown(fileType_, form_.SynchroFileType);
  synchroEvent_->Show(form_.SynchroEvent);
  synchroStatus_->Show(form_.SynchroStatus);
  // The name starts with the age group: show its beginning, the whole in the tip.
  webName_->setText(U(form_.WebName.text));
  webName_->setCursorPosition(0);
  webName_->setToolTip(webName_->text());
}

// One page: a group drop-down, board and type side by side, and sex below in three columns.
// Auto-fill on the sex box makes its palette's Window colour paint the background, which Refresh
// sets from the form.
EventEditorDialog::EventEditorDialog(const TEditorForm& form, QWidget* parent) : QDialog(parent), form_(form) {
  setObjectName(QStringLiteral("TEditorForm"));
  setWindowTitle(U(form_.caption));
  // A single border without the title bar's buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  group_ = DropDown("EventGroup");
  board_ = new RadioGroupBox(QStringLiteral("Board"), "EventBoard", 1);
  type_ = new RadioGroupBox(QStringLiteral("Type"), "EventType", 1);
  sex_ = new RadioGroupBox(QStringLiteral("Sex"), "EventSex", 3);
  sex_->setAutoFillBackground(true);

  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("EventType"));
  auto* middle = new QHBoxLayout;
  middle->addWidget(board_, 1, Qt::AlignTop);
  middle->addWidget(type_, 1, Qt::AlignTop);
  auto* pageLayout = new QVBoxLayout(page);
  pageLayout->addWidget(Box(QStringLiteral("Age Group / Category"), group_));
  pageLayout->addLayout(middle);
  pageLayout->addWidget(sex_);
  pageLayout->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 8);
  layout->setSizeConstraint(QLayout::SetMinimumSize);
  layout->addWidget(page);
  layout->addWidget(OkCancel(this));

  connect(group_, &QComboBox::activated, this, [this](int i) { form_.EventGroup.index = i; });
  connect(board_, &RadioGroupBox::clicked, this, [this](int i) { form_.EventBoard.index = i; });
  connect(type_, &RadioGroupBox::clicked, this, [this](int i) { form_.EventType.index = i; });
  // A sex click goes through the form's handler, which may change the colour or the choices, so
  // Refresh follows.
  connect(sex_, &RadioGroupBox::clicked, this, [this](int i) {
    form_.EventSexClick(i);
    Refresh();
  });

  Refresh();
  layout->activate();
  resize(QSize(form_.bounds.width, form_.bounds.height).expandedTo(sizeHint()));
  CentreOnParent(this);
}

// The palette is rebuilt on each refresh, so the colour always matches form_.EventSexColor.
void EventEditorDialog::Refresh() {
  ShowDropDown(group_, form_.EventGroup);
  board_->Show(form_.EventBoard);
  type_->Show(form_.EventType);
  sex_->Show(form_.EventSex);
  QPalette palette = sex_->palette();
  palette.setColor(QPalette::Window, ToQColor(form_.EventSexColor));
  sex_->setPalette(palette);
}

// The dialog lives on the stack and works on a copy. The caller's form is overwritten only when
// exec returns Accepted, so Cancel or closing the window leaves it unchanged.
bool ExecEventTitle(TEditForm& form, QWidget* parent) {
  EventTitleDialog dialog(form, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  form = dialog.Form();
  return true;
}

bool ExecEventEditor(TEditorForm& form, QWidget* parent) {
  EventEditorDialog dialog(form, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  form = dialog.Form();
  return true;
}
