#pragma once
// Draws the "Diver" page of the edit dialog and collects the operator's entry.
#include <QDialog>
#include <QWidget>

struct DiverPage;
class QLineEdit;
class QRadioButton;

// The page alone, so a dialog with more pages can hold it.
class DiverPageWidget : public QWidget {
  Q_OBJECT
 public:
  explicit DiverPageWidget(DiverPage& page, QWidget* parent = nullptr);
  // Shows the page's values and which fields the mode has.
  void Load();
  // Writes what the operator entered back into the page.
  void Store();

 private:
  DiverPage& page_;
  QLineEdit* name_;
  QLineEdit* country_;
  QLineEdit* club_;
  QLineEdit* entries_[4];
  QWidget* trampoline_;
  QRadioButton* male_;
  QRadioButton* female_;
};

// The dialog with the "Diver" page, "OK" and "Cancel"; modal.
class EditDiverDialog : public QDialog {
  Q_OBJECT
 public:
  explicit EditDiverDialog(DiverPage& page, QWidget* parent = nullptr);
  DiverPageWidget* Page() const { return page_; }

 private:
  DiverPageWidget* page_;
};

// Opens the dialog; true (and the page updated) when the operator chose OK.
bool ExecEditDiver(DiverPage& page, QWidget* parent);
