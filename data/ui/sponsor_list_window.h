#pragma once
// The "Sponsors" dialog over TSponsorList: the grid and its buttons.
class QWidget;
class IniFile;
class TSponsorList;

// Loads the list from `ini`, lets the operator edit it and saves on close.
void RunSponsorListDialog(TSponsorList& list, IniFile& ini, QWidget* parent);
