#pragma once
// The operator window's output tabs: where each display window sits, its
// fonts, colours and background picture.
#include <QTabWidget>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/controls.h"
#include "core/sport_mode.h"
#include "displays/window_placement.h"

class QGroupBox;
class QPushButton;
class QSpinBox;
class Tavolux;
struct DisplayStyles;

// The dialogs the tabs open. Tests put a fake here, so nothing ever waits on
// a modal dialog.
class OutputDialogs {
 public:
  virtual ~OutputDialogs() = default;
  // Font with its colour; nothing on Cancel.
  virtual std::optional<Font> ChooseFont(const Font& current) = 0;
  virtual std::optional<Color> ChooseColor(Color current) = 0;
  // "Select a background image" in `folder`; nothing on Cancel.
  virtual std::optional<std::string> ChoosePicture(const std::string& folder) = 0;
  virtual bool AskYesNo(const std::string& question) = 0;
};

// The standard Qt font, colour, file and question dialogs.
class QtOutputDialogs : public OutputDialogs {
 public:
  explicit QtOutputDialogs(QWidget* parent) : parent_(parent) {}
  std::optional<Font> ChooseFont(const Font& current) override;
  std::optional<Color> ChooseColor(Color current) override;
  std::optional<std::string> ChoosePicture(const std::string& folder) override;
  bool AskYesNo(const std::string& question) override;

 private:
  QWidget* parent_;
};

// The font "Font + Color" on the Number Board tab edits: the label font in
// diving on the "Number Board" tab, the line font on the scoreboard tab and
// in synchro and trampoline, none on any other diving tab.
Font* NumberBoardFontTarget(DisplayStyles& styles, SportMode sport, int outputTab);

class OutputTabsWidget : public QTabWidget {
  Q_OBJECT
 public:
  // Without `dialogs` the standard Qt dialogs are used.
  explicit OutputTabsWidget(Tavolux& main, OutputDialogs* dialogs = nullptr, QWidget* parent = nullptr);
  ~OutputTabsWidget() override;

  // Shows the settings as they are now.
  void Refresh();

  // The output-tab switch the operator window runs after the tab index was
  // stored; without it the layout is refreshed.
  std::function<void(int index)> outputTabSwitch;

  QSpinBox* Spin(const std::string& name) const;
  // "Screen", "Full screen" and "Scale to fit" of a tab's window.
  class QComboBox* ScreenBox(ScreenSlot slot) const;
  QPushButton* Button(const std::string& objectName) const;

  // The button handlers.
  void EditFont(Font& font);
  void EditColor(Color& color);
  void EditFontColor(Font& font);
  void EditNumberBoardFont();
  void EditBackgroundImage();

 private:
  QWidget* Page(int index, const char* caption);
  void AddSpins(QWidget* page, std::initializer_list<const char*> names);
  void AddScreenRow(QWidget* page, ScreenSlot slot);
  void RefreshScreens();
  QPushButton* AddButton(QWidget* page, const char* objectName, const char* caption, std::function<void()> click);
  void Done();

  Tavolux& main_;
  OutputDialogs* dialogs_;
  std::unique_ptr<OutputDialogs> ownDialogs_;
  std::map<std::string, SpinEdit*> edits_;
  std::map<std::string, QSpinBox*> spins_;
  QGroupBox* numberBoardSetup_ = nullptr;
  QPushButton* numberBoardImage_ = nullptr;
  std::vector<std::pair<QSpinBox*, int*>> countdownTarget_;
  class QCheckBox* timeOfDay_ = nullptr;
  class QLineEdit* sponsorFile_ = nullptr;
  struct ScreenRow {
    ScreenSlot slot;
    class QComboBox* screen;
    class QCheckBox* fullScreen;
    class QCheckBox* scaled;
    class QLabel* note;
  };
  std::vector<ScreenRow> screenRows_;
  bool refreshing_ = false;
};
