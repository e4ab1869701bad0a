#pragma once
// The welcome window of a first start: draws TWelcomeForm and performs its
// buttons by name, as --click does.
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class Tavolux;

class WelcomeWindow : public QWidget {
 public:
  WelcomeWindow(Tavolux& app, QWidget* parent = nullptr);
  // Shows or hides the window and the form's choices as they are.
  void Refresh();

 private:
  void Press(const char* name);
  void Choose(const QString& assignment);
  void FillScreens();

  Tavolux& app_;
  QLabel* folder_ = nullptr;
  QButtonGroup* sport_ = nullptr;
  QLineEdit* displayFile_ = nullptr;
  QComboBox* screen_ = nullptr;
  QCheckBox* fullScreen_ = nullptr;
  QButtonGroup* web_ = nullptr;
  QLabel* missing_ = nullptr;
  bool refreshing_ = false;
};
