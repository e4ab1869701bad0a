#pragma once
// Draws the operator window and turns the operator's input into handler calls.
#include <QMainWindow>

#include <array>
#include <functional>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabBar;
class OutputTabsWidget;
class SpyWindow;
class Tavolux;
struct Button;

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(Tavolux& main, QWidget* parent = nullptr);
  ~MainWindow() override;
  void Refresh();
  OutputTabsWidget* OutputTabs() const { return outputTabs_; }
  QWidget* Spy() const;
  // Runs once the operator's close is accepted, while every window still shows.
  std::function<void()> beforeClose;
  // Ends the run as an accepted Close does: the position is kept, the
  // shutdown follows the event loop.
  void EndRun();

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QLineEdit* SlotEdit(int slot) const { return edits_[slot - 1]; }
  void BuildMenus();
  void BuildJudgesPage();
  void BuildBoardPages();
  // Controls and menu items that run the registry entry of their name.
  QPushButton* CommandButton(const char* name);
  QCheckBox* CommandCheck(const char* name);
  // The menu items' captions, shown, usable and checked states from their entries.
  void RefreshActions();

  Tavolux& main_;
  bool ending_ = false;  // EndRun has run: the close that follows is not the operator's
  QFormLayout* form_;
  QLineEdit* edits_[3];
  QPushButton* browse_[3];
  QLineEdit* meetManager_;  // "QVN RKT Location"
  QLabel* label1_;
  QLabel* tempFileLabel_;
  QPushButton* close_;
  OutputTabsWidget* outputTabs_;
  QCheckBox* useScoreboard_;
  QCheckBox* buildExcel_;
  QCheckBox* webPosting_;
  QCheckBox* standby_;
  // The status line: one field per link.
  std::array<QLabel*, 7> status_{};
  QLabel* overlayAddress_;
  QPushButton* copyOverlay_;
  QCheckBox* freeze_;
  QCheckBox* showOfficial_;
  QCheckBox* showChamp_;
  QCheckBox* autoSwitch_;
  QComboBox* champLabel_;
  QPushButton* presentation_;
  std::vector<std::pair<QPushButton*, const Button*>> synchroButtons_;
  QWidget* judgePanel_;
  QCheckBox* manualJudges_;
  std::array<QComboBox*, 11> judges_{};
  QTabBar* pageTabs_;
  QPushButton* nextPage_;
  QWidget* pagePanel_;
  std::vector<QAction*> actions_;
  QMenu* videoMenu_;
  QMenu* flashMenu_;
  QLineEdit* eventChoice_;
  QComboBox* eventStatus_;
  SpyWindow* spy_;
  bool refreshing_ = false;
  int formHeight_ = 0;
};
