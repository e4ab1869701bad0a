#pragma once
// Draws the competitor window ("Competitor Reference File") and turns the
// operator's input into the handlers of TCompetitors.
#include <QDialog>

#include <functional>

#include "core/text_ops.h"

struct TCompetitors;
class GridModel;
class QAction;
class QButtonGroup;
class QLineEdit;
class QMenuBar;
class QTableView;
class QWidget;

class CompetitorsWindow : public QDialog {
  Q_OBJECT
 public:
  // Sets the form's message and edit-dialog hooks for its lifetime.
  explicit CompetitorsWindow(TCompetitors& form, QWidget* parent = nullptr);
  ~CompetitorsWindow() override;
  // Draws the form again; `lists` also redraws the grids' contents.
  void Refresh(bool lists = true);

  QLineEdit* SearchBox() const { return search_; }
  QTableView* CompetitorView() const { return diverList_; }
  QTableView* ReferenceView() const { return fullDiverList_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Run(const std::function<void()>& handler, bool lists = true);
  void Select(QTableView* view, int row);
  void WatchKeys();

  TCompetitors& form_;
  QWidget* competitorPanel_;
  QWidget* referencePanel_;
  QLineEdit* search_;
  QTableView* diverList_;
  QTableView* fullDiverList_;
  GridModel* diverModel_;
  GridModel* fullModel_;
  QButtonGroup* order_;
  bool drawing_ = false;
};

// Opens the competitor window modally, centred on `parent`, in the sport
// mode given; returns when it closes.
void ShowCompetitors(TCompetitors& form, SportMode mode, QWidget* parent);

// The operator window's "Competitor List" menu item: opens the window; after
// it closes `closed` runs (the program rebuilds its known competitors there).
QAction* AddCompetitorListMenu(QMenuBar* bar, TCompetitors& form, std::function<SportMode()> mode,
                               std::function<void()> closed);
