#pragma once
// The competitor window ("Competitor Reference File") and the "Diver" page of
// the edit dialog, as plain data with their handlers. The window owns both
// lists; the operator window owns the window for the whole run.
#include <filesystem>
#include <functional>
#include <string>

#include "data/competitors.h"
#include "core/controls.h"
#include "core/text_ops.h"

// Page "Diver" of the edit dialog `TEditForm`.
struct DiverPage {
  static constexpr std::size_t NameLength = 41;
  static constexpr std::size_t CountryLength = 3;
  static constexpr std::size_t ClubLength = 20;

  Edit DName, DCountry, DClub;
  Edit DTRA, DDMT, DTUM, DSYN;  // trampoline only
  TabControl DSex;              // radio group: 0 "M", 1 "F"; trampoline only

  // The entry fields of trampoline are shown only in that mode.
  void ShowTrampolineFields(bool trampoline);
  // Upper case and the length limits, whatever the drawing let through.
  void Normalise();
  std::string Sex() const { return DSex.index == 1 ? "F" : "M"; }
  void SetSex(std::string_view sex) { DSex.index = sex == "F" ? 1 : 0; }

  template <class F, class V>
  static void visitControls(F& f, V&& v) {
    v("DName", f.DName);
    v("DCountry", f.DCountry);
    v("DClub", f.DClub);
    v("DTRA", f.DTRA);
    v("DDMT", f.DDMT);
    v("DTUM", f.DTUM);
    v("DSYN", f.DSYN);
    v("DSex", f.DSex);
  }
};

struct TCompetitors {
  // What the window needs from the program: a message box and the modal edit
  // dialog (true when the operator pressed OK). Unset hooks do nothing / cancel.
  struct Hooks {
    std::function<void(const std::string&)> showMessage;
    std::function<bool(DiverPage&)> editDiver;
  };
  enum Key { KeyUp, KeyDown };

  TCompetitors();

  bool visible = false;
  std::string caption = "Competitor Reference File";
  Bounds bounds{0, 0, 640, 480};
  Panel CompetitorPanel;  // the meet's list and its buttons
  Panel ReferencePanel;   // search box and "Complete Diver List"; diving only
  Edit SearchEdit1;
  Label Label1;
  StringGrid DiverList{CompetitorColumns, 2};
  StringGrid FullDiverList{ReferenceColumns, 2};
  TabControl DOrder;  // the "Order" radio group: 0 "Name", 1 "Country", 2 "Club"
  Button CopyBtn, AddBtn, ModifyBtn, DeleteBtn, ClearAllBtn, CloseBtn;

  // Selected rows of the two grids.
  int DiverListRow = 1;
  int FullDiverListRow = 1;
  // Requests to the drawing: put the focus in the search box, select its text.
  bool focusSearch = false;
  bool selectSearchText = false;

  DiverPage EditPage;
  KnownCompetitorList KnownCompetitors;
  SportMode mode = SportMode::Diving;
  Hooks hooks;

  template <class F, class V>
  static void visitControls(F& f, V&& v) {
    v("CompetitorPanel", f.CompetitorPanel);
    v("DiverList", f.DiverList);
    v("DOrder", f.DOrder);
    v("Copy", f.CopyBtn);
    v("Add", f.AddBtn);
    v("Modify", f.ModifyBtn);
    v("Delete", f.DeleteBtn);
    v("ClearAll", f.ClearAllBtn);
    v("Close", f.CloseBtn);
    v("ReferencePanel", f.ReferencePanel);
    v("SearchEdit1", f.SearchEdit1);
    v("Label1", f.Label1);
    v("FullDiverList", f.FullDiverList);
  }

  // --- operations other parts call ---
  // From "Diver.txt"; a missing file leaves "none found" and is no error.
  void ReloadReferenceList(const std::filesystem::path& diverFile);
  void RebuildKnownCompetitors() { ::RebuildKnownCompetitors(KnownCompetitors, DiverList, FullDiverList); }
  void Sort() { SortCompetitors(DiverList, DOrder.index); }
  int FindCompetitorRow(std::string_view name) const { return ::FindCompetitorRow(DiverList, name, mode); }

  // --- handlers ---
  void Show(SportMode sportMode, const Bounds& operatorWindow);
  void SearchEdit1Change(std::string text);
  void SearchEdit1KeyDown(Key key);
  // Keys reach the window first: Space anywhere copies (while the reference
  // list is shown). True when used.
  bool FormKeyPress(char key);
  void CopyClick();
  void AddClick();
  void ModifyClick();
  void DeleteClick();
  void ClearAllClick();
  void CloseClick() { visible = false; }
  void DOrderClick(int index);
  void FullDiverListDblClick() { CopyClick(); }
  void DiverListDblClick() { ModifyClick(); }

 private:
  void ResetSearch();
  void SelectName(const std::string& name);
  // The placeholder row when the list holds only it, else a new last row.
  int NewRow();
};
