// The competitor window's handlers on its form.
#include <gtest/gtest.h>

#include "competitor_fixtures.h"
#include "data/competitors_form.h"

namespace {

class CompetitorWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitReferenceList(form.FullDiverList);
    // The names are in alphabetical order and fill rows 1 to 5, below the header row.
    const char* names[] = {"ADAMS,BOB", "SMALL,TOM", "SMITH,JOHN", "SMITH,KATE", "WONG,LI"};
    form.FullDiverList.setRowCount(6);
    for (int i = 0; i < 5; ++i)
      form.FullDiverList.setRow(i + 1, {names[i], "CAN", "CLUB" + std::to_string(i), MakeAlias(names[i])});
    form.hooks.showMessage = [this](const std::string& m) { messages.push_back(m); };
    // Each call records the page that was shown. Without an answer the hook returns false, which
    // stands for Cancel, and the page is not changed.
    form.hooks.editDiver = [this](DiverPage& page) {
      shownPage = page;
      if (!answer) return false;
      answer(page);
      return true;
    };
    // The rectangle {0, 0, 800, 600} is the area the window is centred in.
    form.Show(SportMode::Diving, {0, 0, 800, 600});
  }

  TCompetitors form;
  std::vector<std::string> messages;
  DiverPage shownPage;
  std::function<void(DiverPage&)> answer;
};

}  // namespace

TEST_F(CompetitorWindowTest, ShowLaysTheWindowOutForTheMode) {
  EXPECT_TRUE(form.visible);
  EXPECT_TRUE(form.ReferencePanel.visible);
  EXPECT_TRUE(form.focusSearch);
  // Diving shows the reference panel, and the competitor panel is 300 wide.
  EXPECT_EQ(form.CompetitorPanel.bounds.width, 300);
  // Only name, country and club are visible in diving. The alias and the five trampoline columns
  // have width 0.
  EXPECT_EQ(form.DiverList.colWidths, (std::vector<int>{150, 30, 85, 0, 0, 0, 0, 0, 0}));
  // The window is centred horizontally: its left edge is half the space that is left over.
  EXPECT_EQ(form.bounds.left, (800 - form.bounds.width) / 2);

  form.Show(SportMode::Trampoline, {0, 0, 800, 600});
  EXPECT_FALSE(form.ReferencePanel.visible);
  // Trampoline hides the reference list and widens the competitor panel to 450, to make room for
  // five columns of width 30.
  EXPECT_EQ(form.CompetitorPanel.bounds.width, 450);
  EXPECT_EQ(form.DiverList.colWidths, (std::vector<int>{150, 30, 85, 0, 30, 30, 30, 30, 30}));
  EXPECT_TRUE(form.EditPage.DTRA.visible);
  EXPECT_EQ(form.DiverList.row(0),
            (std::vector<std::string>{"Name", "Ctry", "Club", "", "TRS", "DMT", "TUM", "SYN", "Sex"}));
}

TEST_F(CompetitorWindowTest, SearchSelectsTheFirstNameThatBeginsWithTheText) {
  form.SearchEdit1Change("smi");  // the box writes capitals
  EXPECT_EQ(form.SearchEdit1.text, "SMI");
  // "SMI" skips SMALL,TOM in row 2 and selects SMITH,JOHN in row 3.
  EXPECT_EQ(form.FullDiverListRow, 3);
  form.SearchEdit1Change("SMITH,K");
  EXPECT_EQ(form.FullDiverListRow, 4);
  form.SearchEdit1Change("XYZ");  // no match: the selection stays
  EXPECT_EQ(form.FullDiverListRow, 4);
  form.SearchEdit1Change("  ");  // empty: nothing is selected
  EXPECT_EQ(form.FullDiverListRow, 4);
  // Surrounding blanks are trimmed, so " SMA " selects SMALL,TOM in row 2.
  form.SearchEdit1Change(" SMA ");
  EXPECT_EQ(form.FullDiverListRow, 2);
}

TEST_F(CompetitorWindowTest, ArrowsStayOffTheFirstAndLastDataRow) {
  form.FullDiverListRow = 3;
  // Moving up from row 3 reaches row 2, and a second press stays there, so row 1 is never
  // selected.
  form.SearchEdit1KeyDown(TCompetitors::KeyUp);
  EXPECT_EQ(form.FullDiverListRow, 2);
  form.SearchEdit1KeyDown(TCompetitors::KeyUp);
  EXPECT_EQ(form.FullDiverListRow, 2);
  EXPECT_TRUE(form.selectSearchText);
  // Five presses down stop at row 4, so row 5 is never selected either.
  for (int i = 0; i < 5; ++i) form.SearchEdit1KeyDown(TCompetitors::KeyDown);
  EXPECT_EQ(form.FullDiverListRow, 4);
}

TEST_F(CompetitorWindowTest, CopyFillsThePlaceholderThenAddsSortedRows) {
  form.SearchEdit1Change("WO");
  // "WO" selected WONG,LI in row 5. Copying into a list that holds only the placeholder replaces
  // the placeholder row.
  form.CopyClick();
  EXPECT_EQ(Names(form.DiverList), (std::vector<std::string>{"WONG,LI"}));
  // The nine cells are name, country, club and alias, followed by the five empty trampoline cells.
  EXPECT_EQ(form.DiverList.row(1), (std::vector<std::string>{"WONG,LI", "CAN", "CLUB4", "LI WONG", "", "", "", "", ""}));
  EXPECT_EQ(form.SearchEdit1.text, "");

  form.SearchEdit1Change("AD");
  EXPECT_TRUE(form.FormKeyPress(' '));  // Space copies too
  EXPECT_EQ(Names(form.DiverList), (std::vector<std::string>{"ADAMS,BOB", "WONG,LI"}));
  // ADAMS,BOB sorts before WONG,LI, and the selection follows it to row 1.
  EXPECT_EQ(form.DiverListRow, 1);

  form.SearchEdit1Change("WO");
  form.CopyClick();
  // A copy of a name that is already listed is refused with a message, and the search box is
  // cleared all the same.
  EXPECT_EQ(messages, (std::vector<std::string>{"already exists"}));
  EXPECT_EQ(form.SearchEdit1.text, "");
  EXPECT_EQ(form.DiverList.rowCount(), 3);
  // Keys other than Space are not handled and return false.
  EXPECT_FALSE(form.FormKeyPress('x'));

  // Where the reference list is hidden, Space is an ordinary key.
  form.Show(SportMode::Trampoline, {0, 0, 800, 600});
  form.SearchEdit1Change("SMITH,J");
  EXPECT_FALSE(form.FormKeyPress(' '));
  EXPECT_EQ(form.DiverList.rowCount(), 3);
}

TEST_F(CompetitorWindowTest, CopyOfTheEmptyReferenceListAddsNothing) {
  FillList(form.DiverList, {{"SMITH,JOHN", "CAN", ""}});
  // This leaves the reference list holding only its placeholder.
  InitReferenceList(form.FullDiverList);
  form.CopyClick();
  EXPECT_EQ(Names(form.DiverList), (std::vector<std::string>{"SMITH,JOHN"}));
}

TEST_F(CompetitorWindowTest, AddTakesTheSearchTextAndTheDialogsEntry) {
  // The mode is set directly, without Show, so the trampoline entries and sex are taken from the
  // page.
  form.mode = SportMode::Trampoline;
  form.SearchEdit1Change("NEW");
  answer = [](DiverPage& p) {
    p.DName.text = "newman,paul alexander christopher jones-smyth";  // 45 characters
    p.DCountry.text = "cana";
    p.DClub.text = "a very long club name indeed";
    p.DTRA.text = "x";
    p.DSex.index = 1;
  };
  form.AddClick();
  // The dialog opens with the search text as its name and with sex index 0.
  EXPECT_EQ(shownPage.DName.text, "NEW");
  EXPECT_EQ(shownPage.DSex.index, 0);
  // The dialog's 45 characters are upper-cased and cut to 41.
  std::string name = "NEWMAN,PAUL ALEXANDER CHRISTOPHER JONES-S";
  ASSERT_EQ(name.size(), 41u);
  // The country "cana" becomes "CAN" and the club is cut to 20 capitals. "x" becomes "X" and sex
  // index 1 is stored as "F".
  EXPECT_EQ(form.DiverList.row(1), (std::vector<std::string>{name, "CAN", "A VERY LONG CLUB NAM", MakeAlias(name), "X", "",
                                                             "", "", "F"}));
  EXPECT_TRUE(form.focusSearch);

  // The next Add keeps the sex chosen before and clears the entries.
  form.SearchEdit1Change("");
  answer = [](DiverPage& p) { p.DName.text = "ABEL,ANN"; };
  form.AddClick();
  EXPECT_EQ(shownPage.DSex.index, 1);
  // The sex index 1 chosen by the previous Add is kept, while the entry DTRA is cleared.
  EXPECT_EQ(shownPage.DTRA.text, "");
  EXPECT_EQ(Names(form.DiverList), (std::vector<std::string>{"ABEL,ANN", name}));
  // ABEL,ANN sorts first, and the selection moves to its row 1.
  EXPECT_EQ(form.DiverListRow, 1);

  answer = nullptr;  // Cancel
  form.AddClick();
  // A cancelled dialog adds no row, so the header and two rows remain.
  EXPECT_EQ(form.DiverList.rowCount(), 3);
}

TEST_F(CompetitorWindowTest, ModifyWritesTheRowBackAndResorts) {
  FillList(form.DiverList, {{"ADAMS,BOB", "USA", "X", "F"}, {"BAKER,AL", "USA", "Y", "?"}});
  form.DiverListRow = 2;
  answer = [](DiverPage& p) { p.DName.text = "ZED,AL"; };
  form.ModifyClick();
  EXPECT_EQ(shownPage.DName.text, "BAKER,AL");
  EXPECT_EQ(shownPage.DSex.index, 0);  // anything but "F" shows M
  // Only the name changed. The country and club stay, the alias is rebuilt and the unknown sex "?"
  // is written back as "M".
  EXPECT_EQ(form.DiverList.row(2), (std::vector<std::string>{"ZED,AL", "USA", "Y", "AL ZED", "", "", "", "", "M"}));
  EXPECT_EQ(form.DiverListRow, 2);

  form.DiverListRow = 1;
  answer = [](DiverPage& p) { p.DName.text = "ZOE,ANN"; };
  form.ModifyClick();
  // Row 1 is ADAMS,BOB with sex "F", so the dialog shows index 1.
  EXPECT_EQ(shownPage.DSex.index, 1);
  EXPECT_EQ(Names(form.DiverList), (std::vector<std::string>{"ZED,AL", "ZOE,ANN"}));
  // The renamed row ZOE,ANN sorts after ZED,AL, and the selection follows it to row 2.
  EXPECT_EQ(form.DiverListRow, 2);
}

TEST_F(CompetitorWindowTest, DeleteAndClearAll) {
  FillList(form.DiverList, {{"A,A", "", "", "M"}, {"B,B", "", "", "F"}, {"C,C", "CAN", "CC", "F"}});
  form.DiverListRow = 2;
  form.DeleteClick();
  EXPECT_EQ(Names(form.DiverList), (std::vector<std::string>{"A,A", "C,C"}));
  // Rows below the deleted one move up whole, with the alias "C C" rebuilt from "C,C".
  EXPECT_EQ(form.DiverList.row(2), (std::vector<std::string>{"C,C", "CAN", "CC", "C C", "", "", "", "", "F"}));
  // The selection keeps row 2, which now holds C,C.
  EXPECT_EQ(form.DiverListRow, 2);

  FillList(form.DiverList, {{"ONLY,ONE", "", "", "M"}});
  form.DeleteClick();
  EXPECT_TRUE(HoldsOnlyPlaceholder(form.DiverList));
  // The placeholder has nine cells: "none found" followed by eight empty ones.
  EXPECT_EQ(form.DiverList.row(1), (std::vector<std::string>{"none found", "", "", "", "", "", "", "", ""}));

  FillList(form.DiverList, {{"A,A", "", ""}, {"B,B", "", ""}});
  form.ClearAllClick();
  EXPECT_TRUE(HoldsOnlyPlaceholder(form.DiverList));
}

TEST_F(CompetitorWindowTest, OrderClickSortsAgain) {
  FillList(form.DiverList, {{"A,A", "ZZ", ""}, {"B,B", "AA", ""}});
  // Ordered by country, "AA" puts B,B before A,A.
  form.DOrderClick(OrderCountry);
  EXPECT_EQ(Names(form.DiverList), (std::vector<std::string>{"B,B", "A,A"}));
  form.DOrderClick(OrderName);
  EXPECT_EQ(Names(form.DiverList), (std::vector<std::string>{"A,A", "B,B"}));
}

TEST(CompetitorForms, ListTheirControlsByName) {
  std::vector<std::string> names;
  // Only the name is collected; the control itself is ignored.
  auto collect = [&](std::string_view name, const auto&) { names.emplace_back(name); };
  const TCompetitors form;
  TCompetitors::visitControls(form, collect);
  // This expected sequence fixes the order in which visitControls reports each control.
  EXPECT_EQ(names, (std::vector<std::string>{"CompetitorPanel", "DiverList", "DOrder", "Copy", "Add", "Modify", "Delete",
                                             "ClearAll", "Close", "ReferencePanel", "SearchEdit1", "Label1",
                                             "FullDiverList"}));
  names.clear();
  DiverPage::visitControls(form.EditPage, collect);
  EXPECT_EQ(names, (std::vector<std::string>{"DName", "DCountry", "DClub", "DTRA", "DDMT", "DTUM", "DSYN", "DSex"}));
}
