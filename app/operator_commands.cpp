/*
 * Carries out the operator window's own commands for board pages, display options and menu
 * switches, each acting on the program object through its sport, links, form and settings. Most
 * end with a redraw of the results or by emitting changed, so listeners such as the screen dump
 * follow. The check menu items flip their own checked state first, so what is stored or applied is
 * the new state.
 */
#include "app/operator_commands.h"

#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/tavolux.h"
#include "core/text_ops.h"
#include "platform/cp1252.h"
#include "platform/ini_file.h"

namespace fs = std::filesystem;

void SynchroTabsChange(Tavolux& a) { a.Sport().PageChanged(a.SportLoaded()); }

void NextPageButtonClick(Tavolux& a) {
  a.Sport().NextPage();
  emit a.changed();
}

void ClearScbClick(Tavolux& a) {
  // The board's clear is handed a way to reach the k-th number board label, so it can blank those
  // lines itself.
  a.ScbLink.ClearScb([&a](int k) -> Label& { return a.Displays.NumberBoard.Lines[static_cast<std::size_t>(k)]; });
  emit a.changed();
}

void FreezeScbChange(Tavolux& a) {
  // A sport that parses while the board is frozen reruns on any change; the others when it thaws.
  if (!a.Form.FreezeScb.checked || a.Sport().ParsesWhileFrozen()) a.Redraw();
}

void ShowOfficialChange(Tavolux& a) { a.Redraw(); }

// Only a sport whose TV file follows the option runs again.
void BuildExcelChange(Tavolux& a) {
  if (a.Sport().RerunsOnTvOption()) a.Redraw();
}

void ShowChampChange(Tavolux& a) { a.Redraw(); }

void ChampLabelChange(Tavolux& a) {
  const TabControl& titles = a.Form.ChampLabel;
  std::size_t item = static_cast<std::size_t>(titles.index);
  // An index outside the captions, such as -1 with nothing chosen, leaves the carry-over title
  // empty instead of reading past the list.
  a.Form.CarryOverTitle = item < titles.captions.size() ? UpperCase(titles.captions[item]) : std::string();
  a.Redraw();
}

void TeamPresentationClick(Tavolux& a) { a.Redraw(); }

void UseScoreboardClick(Tavolux& a) {
  a.ScbController.UseScoreboardClick();
  emit a.changed();
}

// Stored at once, as the other copies and the next start read it.
void SynAutoResultsMenuClick(Tavolux& a) {
  CheckBox& item = a.Form.SynAutoResultsMenu;
  item.checked = !item.checked;
  std::string error;
  if (!IniFile(a.WorkingFolder() / "Resolution.ini")
           .writeString("Synchro", "AutoResults", item.checked ? "True" : "False", &error))
    a.Message("Could not store the automatic results option.\r" + error);
  emit a.changed();
}

void CreateStandingstxt1Click(Tavolux& a) {
  CheckBox& option = a.Form.CreateStandingstxt1;
  option.checked = !option.checked;
  if (option.checked) {
    a.Poll.ForgetLastFile();
    std::error_code ec;
    // Errors land in ec and are dropped: an Output folder that already exists or cannot be made
    // does not stop the option from being ticked.
    fs::create_directory(a.WorkingFolder() / "Output", ec);
  }
  emit a.changed();
}

void ShowSpy1Click(Tavolux& a) {
  a.SpyForm.Show(a.Form.bounds);
  emit a.changed();
}

void OpenLogFolderClick(Tavolux& a) {
  const fs::path folder = a.DayLogFile.Folder();
  std::error_code ec;
  fs::create_directories(folder, ec);
  const std::string url =
      QUrl::fromLocalFile(QString::fromStdString(folder.string())).toString(QUrl::FullyEncoded).toStdString();
  const std::string where = "The log files are in " + cp1252::fromUtf8(folder.string());
  a.SpyForm.AddExtended(TimeStamp() + " " + where);
  // The folder is logged before the file manager is tried, so its location stays in the spy window
  // even when nothing opens.
  if (!a.Ui().OpenAddress(url)) a.Message(where + "\r(no file manager could be opened for it)");
}
