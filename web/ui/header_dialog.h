#pragma once
// Draws the headings dialog: four lines of the results header and OK. It
// works on a copy of the form and gives it back only on OK.
#include <QDialog>

#include "web/site_maintenance.h"

class QLineEdit;

class HeaderDialog : public QDialog {
  Q_OBJECT
 public:
  explicit HeaderDialog(const THeaderForm& form, QWidget* parent = nullptr);
  // The form with the texts as they stand in the edits.
  THeaderForm Form() const;

 private:
  THeaderForm form_;
  QLineEdit* edits_[4];
};

// Opens the dialog modally; true (and the form updated) on OK.
bool ExecHeaderForm(THeaderForm& form, QWidget* parent);
