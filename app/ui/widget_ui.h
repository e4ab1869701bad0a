#pragma once
// The operator at the windows: message boxes, the event pump, the real
// picture check and the screen cursor. Messages raised before the operator
// window is up wait for it; a message never waits for its answer.
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

#include "core/operator_ui.h"


class WidgetUi : public OperatorUi {
 public:
  ~WidgetUi() override;
  bool ShowMessage(const std::string& text) override;
  bool ReportError(const std::string& text) override;
  void BringOperatorWindowForward() override;
  void SendOperatorWindowBack() override;
  void PumpMessages() override;
  bool CanShowPicture(const std::string& file) override;
  std::pair<int, int> CursorPos() override;
  void SetCursorHidden(bool hidden) override;
  bool CopyText(const std::string& text) override;
  void ShowReadyMessage() override;
  bool Confirm(const std::string& text) override;
  bool EditFields(const std::string& caption, std::vector<Field>& fields) override;
  bool AskText(const std::string& caption, const std::string& label, std::string& text,
               const std::string& button) override;
  bool AskYesNo(const std::string& text) override;
  bool ChooseFile(const std::string& caption, const std::string& filter, std::string& path) override;
  bool EditTable(const std::string& caption, std::string& title, std::vector<std::vector<std::string>>& rows) override;
  bool ShowEventTitle(TEditForm& form) override;
  bool ShowEventEditor(TEditorForm& form) override;
  bool ShowEventSelect(TEventSelect& form) override;
  bool ShowHeaderForm(THeaderForm& form) override;
  bool OpenAddress(const std::string& url) override;

  // The window messages belong to; what waited for it is shown now.
  void SetWindow(QWidget* window);

 private:
  struct Pending {
    bool error;
    std::string text;
  };
  void Show(const Pending& message);
  // Runs a message box in front of every window; its answer.
  int Ask(QMessageBox& box);

  struct OpenBox {
    QPointer<QMessageBox> box;
    QString text;
    bool error;
    int count;
  };
  std::vector<OpenBox> open_;
  QPointer<QWidget> window_;
  QPointer<QWidget> ready_;
  std::vector<Pending> pending_;
  bool cursorHidden_ = false;
};
