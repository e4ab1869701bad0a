#pragma once
// Draws the event title dialog and the event editor dialog. Each works on a
// copy of its form and gives it back only on OK, so Cancel leaves the
// choices as they were. The caller runs the title form's FormShow first.
#include <QDialog>
#include <QGroupBox>

#include <string>
#include <vector>

#include "web/event_dialogs.h"

class QButtonGroup;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QStackedWidget;

// A radio group drawn from a TabControl's captions, in columns.
class RadioGroupBox : public QGroupBox {
  Q_OBJECT
 public:
  RadioGroupBox(const QString& title, const char* objectName, int columns, QWidget* parent = nullptr);
  // Rebuilds the buttons when the items changed, then shows the choice.
  void Show(const TabControl& control);

 signals:
  void clicked(int index);

 private:
  int columns_;
  std::vector<std::string> items_;
  QButtonGroup* buttons_;
  QGridLayout* grid_;
};

class EventTitleDialog : public QDialog {
  Q_OBJECT
 public:
  explicit EventTitleDialog(const TEditForm& form, QWidget* parent = nullptr);
  const TEditForm& Form() const { return form_; }

 private:
  // Shows the form's values; called after every handler.
  void Refresh();

  TEditForm form_;
  QStackedWidget* pages_;
  RadioGroupBox* sex_;
  RadioGroupBox* board_;
  RadioGroupBox* meet_;
  RadioGroupBox* event_;
  QGroupBox* mastersBox_;
  QComboBox* masters_;
  QComboBox* synchroGroup_;
  QComboBox* fileType_;
  RadioGroupBox* synchroEvent_;
  RadioGroupBox* synchroStatus_;
  QLineEdit* webName_;
};

class EventEditorDialog : public QDialog {
  Q_OBJECT
 public:
  explicit EventEditorDialog(const TEditorForm& form, QWidget* parent = nullptr);
  const TEditorForm& Form() const { return form_; }

 private:
  void Refresh();

  TEditorForm form_;
  QComboBox* group_;
  RadioGroupBox* board_;
  RadioGroupBox* type_;
  RadioGroupBox* sex_;
};

// Open the dialogs modally; true (and the form updated) on OK.
bool ExecEventTitle(TEditForm& form, QWidget* parent);
bool ExecEventEditor(TEditorForm& form, QWidget* parent);
