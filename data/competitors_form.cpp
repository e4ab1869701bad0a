/*
 * Implements the competitor window's handlers over its two grids. Reference rows reach the
 * competitor list through CopyClick, called by the button, a double click or Space. AddClick and
 * ModifyClick go through the editDiver hook and DiverPage::Normalise. Each of the three then sorts
 * by DOrder and selects the changed row again by name. DiverListRow and FullDiverListRow hold the
 * selections, and focusSearch and selectSearchText only ask the drawing code to act; the
 * known-competitor set is not rebuilt here.
 */
#include "data/competitors_form.h"

#include <algorithm>

namespace {

// Upper-cases first, then cuts to `length` bytes.
void Limit(Edit& edit, std::size_t length) {
  edit.text = UpperCase(edit.text);
  if (edit.text.size() > length) edit.text.resize(length);
}

}  // namespace

void DiverPage::ShowTrampolineFields(bool trampoline) {
  DTRA.visible = DDMT.visible = DTUM.visible = DSYN.visible = DSex.visible = trampoline;
}

void DiverPage::Normalise() {
  Limit(DName, NameLength);
  Limit(DCountry, CountryLength);
  Limit(DClub, ClubLength);
  for (Edit* e : {&DTRA, &DDMT, &DTUM, &DSYN}) e->text = UpperCase(e->text);
  // Any index other than 1, including -1, becomes 0, so the radio group shows the "M" that Sex()
  // reports for it.
  if (DSex.index != 1) DSex.index = 0;
}

TCompetitors::TCompetitors() {
  CopyBtn.caption = "&Copy";
  AddBtn.caption = "&Add";
  ModifyBtn.caption = "&Modify";
  DeleteBtn.caption = "&Delete";
  ClearAllBtn.caption = "Clear All";
  CloseBtn.caption = "Close";
  Label1.text = "Complete Diver List";
  CompetitorPanel.bounds = {0, 0, 300, 480};
  InitCompetitorList(DiverList);
  InitReferenceList(FullDiverList);
  // Diving is the starting mode, so the trampoline fields start hidden.
  EditPage.ShowTrampolineFields(false);
}

void TCompetitors::ReloadReferenceList(const std::filesystem::path& diverFile) {
  // The result is not checked. Selection and scroll return to row 1 because the rows they pointed
  // to may not exist in the new list.
  LoadDiverFile(FullDiverList, diverFile);
  FullDiverListRow = 1;
  FullDiverList.topRow = 1;
}

void TCompetitors::Show(SportMode sportMode, const Bounds& operatorWindow) {
  mode = sportMode;
  bool trampoline = mode == SportMode::Trampoline;
  // The reference list and search box are shown only in diving; synchro and trampoline work on the
  // competitor list alone.
  ReferencePanel.visible = mode == SportMode::Diving;
  CompetitorPanel.bounds.width = trampoline ? 450 : 300;
  ShowTrampolineColumns(DiverList, trampoline);
  EditPage.ShowTrampolineFields(trampoline);
  focusSearch = mode == SportMode::Diving;
  // Centres the window over the operator window: operator left 100, width 1000 and window width
  // 640 give left 100 + (1000 - 640) / 2 = 280.
  bounds.left = operatorWindow.left + (operatorWindow.width - bounds.width) / 2;
  bounds.top = operatorWindow.top + (operatorWindow.height - bounds.height) / 2;
  // Keeps each selection on a data row; with only the header and one row, max(1, 1) forces row 1.
  DiverListRow = std::clamp(DiverListRow, 1, std::max(1, DiverList.rowCount() - 1));
  FullDiverListRow = std::clamp(FullDiverListRow, 1, std::max(1, FullDiverList.rowCount() - 1));
  visible = true;
}

void TCompetitors::SearchEdit1Change(std::string text) {
  SearchEdit1.text = UpperCase(text);
  std::string typed = Trim(SearchEdit1.text);
  if (typed.empty()) return;
  // Selects the first row in grid order whose name starts with the typed text; "SMI" picks the
  // first "SMITH,...", and no match leaves the selection as it was.
  for (int r = 1; r < FullDiverList.rowCount(); ++r) {
    if (FullDiverList.cell(ColName, r).compare(0, typed.size(), typed) == 0) {
      FullDiverListRow = r;
      return;
    }
  }
}

void TCompetitors::SearchEdit1KeyDown(Key key) {
  // The arrows stay off the first and the last data row.
  if (key == KeyUp && FullDiverListRow > 2) --FullDiverListRow;
  // With rowCount() 11 (data rows 1 to 10), Up stops at 2 and Down at 9.
  if (key == KeyDown && FullDiverListRow < FullDiverList.rowCount() - 2) ++FullDiverListRow;
  selectSearchText = true;
}

bool TCompetitors::FormKeyPress(char key) {
  // Without the reference list on screen, Space would add a row nobody chose.
  if (key != ' ' || !ReferencePanel.visible) return false;
  CopyClick();
  return true;
}

void TCompetitors::ResetSearch() {
  SearchEdit1.text.clear();
  focusSearch = true;
}

void TCompetitors::SelectName(const std::string& name) {
  int row = FindNameRow(DiverList, name);
  // A name not found leaves the selection where it was.
  if (row > 0) DiverListRow = row;
}

int TCompetitors::NewRow() {
  if (HoldsOnlyPlaceholder(DiverList)) {
    // The placeholder row is reused instead of adding a row below it, so "none found" never stays
    // above a competitor.
    DiverList.setRow(1, {});
    return 1;
  }
  DiverList.setRowCount(DiverList.rowCount() + 1);
  return DiverList.rowCount() - 1;
}

void TCompetitors::CopyClick() {
  int from = FullDiverListRow;
  // "none found" is no competitor to copy.
  if (from < 1 || from >= FullDiverList.rowCount() || HoldsOnlyPlaceholder(FullDiverList)) return;
  std::string name = FullDiverList.cell(ColName, from);
  // The name must match exactly; a duplicate only shows "already exists" and clears the search.
  if (FindNameRow(DiverList, name) > 0) {
    if (hooks.showMessage) hooks.showMessage("already exists");
    ResetSearch();
    return;
  }
  int row = NewRow();
  DiverList.setCell(ColName, row, name);
  DiverList.setCell(ColCountry, row, FullDiverList.cell(ColCountry, from));
  DiverList.setCell(ColClub, row, FullDiverList.cell(ColClub, from));
  // The alias is copied from the reference list, not rebuilt; the trampoline cells stay as NewRow
  // left them.
  DiverList.setCell(ColAlias, row, FullDiverList.cell(ColAlias, from));
  ResetSearch();
  // Sorting moves the new row, so it is found again by name to select it.
  Sort();
  SelectName(name);
}

void TCompetitors::AddClick() {
  // The typed search text becomes the suggested name, and the other text fields start empty.
  EditPage.DName.text = SearchEdit1.text;
  for (Edit* e : {&EditPage.DCountry, &EditPage.DClub, &EditPage.DTRA, &EditPage.DDMT, &EditPage.DTUM, &EditPage.DSYN})
    e->text.clear();
  // An unset hook or Cancel leaves the list unchanged.
  if (!hooks.editDiver || !hooks.editDiver(EditPage)) return;
  EditPage.Normalise();
  // Normalise runs before the row is written, so the alias is built from the upper-cased, cut
  // name.
  int row = NewRow();
  DiverList.setRow(row, {EditPage.DName.text, EditPage.DCountry.text, EditPage.DClub.text, MakeAlias(EditPage.DName.text),
                         EditPage.DTRA.text, EditPage.DDMT.text, EditPage.DTUM.text, EditPage.DSYN.text, EditPage.Sex()});
  ResetSearch();
  std::string name = EditPage.DName.text;
  Sort();
  SelectName(name);
}

void TCompetitors::ModifyClick() {
  // The row is fixed before the dialog opens; on OK the whole row, alias included, is rewritten
  // from the page.
  int row = DiverListRow;
  if (row < 1 || row >= DiverList.rowCount()) return;
  EditPage.DName.text = DiverList.cell(ColName, row);
  EditPage.DCountry.text = DiverList.cell(ColCountry, row);
  EditPage.DClub.text = DiverList.cell(ColClub, row);
  EditPage.DTRA.text = DiverList.cell(ColTRS, row);
  EditPage.DDMT.text = DiverList.cell(ColDMT, row);
  EditPage.DTUM.text = DiverList.cell(ColTUM, row);
  EditPage.DSYN.text = DiverList.cell(ColSYN, row);
  EditPage.SetSex(DiverList.cell(ColSex, row));
  if (!hooks.editDiver || !hooks.editDiver(EditPage)) return;
  EditPage.Normalise();
  DiverList.setRow(row, {EditPage.DName.text, EditPage.DCountry.text, EditPage.DClub.text, MakeAlias(EditPage.DName.text),
                         EditPage.DTRA.text, EditPage.DDMT.text, EditPage.DTUM.text, EditPage.DSYN.text, EditPage.Sex()});
  // Only diving shows the search box, so only there is it cleared.
  if (mode == SportMode::Diving) ResetSearch();
  std::string name = EditPage.DName.text;
  Sort();
  SelectName(name);
}

void TCompetitors::DeleteClick() {
  // With only the header and one row, that row becomes the placeholder whatever is selected.
  if (DiverList.rowCount() <= 2) {
    SetPlaceholder(DiverList);
    DiverListRow = 1;
    return;
  }
  int row = DiverListRow;
  if (row < 1 || row >= DiverList.rowCount()) return;
  // The selected row is swapped down to the end, so the other rows keep their order, and then the
  // last row is dropped.
  for (int r = row; r + 1 < DiverList.rowCount(); ++r) DiverList.swapRows(r, r + 1);
  DiverList.setRowCount(DiverList.rowCount() - 1);
  // The selection keeps its index unless it was on the last row: deleting row 5 of 5 selects row
  // 4.
  DiverListRow = std::min(row, DiverList.rowCount() - 1);
}

void TCompetitors::ClearAllClick() {
  SetPlaceholder(DiverList);
  DiverListRow = 1;
}

void TCompetitors::DOrderClick(int index) {
  // An out-of-range index is clamped, so 7 becomes 2 ("Club") and -1 becomes 0, before the list is
  // re-sorted.
  DOrder.index = std::clamp(index, 0, 2);
  Sort();
}
