#pragma once
// The operator window's own commands, outside the composition root: the
// board page buttons and boxes, the options menu's switches, the spy and log
// folder items. The registry (app/commands.cpp) runs them by name.
class Tavolux;

// The board page tab changed.
void SynchroTabsChange(Tavolux& app);
void NextPageButtonClick(Tavolux& app);
void ClearScbClick(Tavolux& app);
void FreezeScbChange(Tavolux& app);
void ShowOfficialChange(Tavolux& app);
void BuildExcelChange(Tavolux& app);
void ShowChampChange(Tavolux& app);
void ChampLabelChange(Tavolux& app);
void TeamPresentationClick(Tavolux& app);
void UseScoreboardClick(Tavolux& app);
// The check menu items turn themselves over and carry out the new state.
void SynAutoResultsMenuClick(Tavolux& app);
void CreateStandingstxt1Click(Tavolux& app);
void ShowSpy1Click(Tavolux& app);
// "Open Log Folder": the day's log files in the file manager.
void OpenLogFolderClick(Tavolux& app);
