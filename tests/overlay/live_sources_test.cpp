// The live state read from a sport's parse, and its JSON document.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "diving/diving_parse.h"
#include "overlay/live_sources.h"
#include "tests/support/diving_fixture.h"
#include "tests/support/trampoline_fixture.h"

// The board form's lines are passed through to the live state; the other expected values come from
// the sample final in the diving fixture.
TEST(LiveSources, DivingCurrentNextAndStandings) {
  TNumberBoardForm board;
  board.SetLine(0, "   WOMEN`S 3 METRE - FINAL");
  LiveState s = LiveFromDiving(ParseDivingStandings(SampleFinal().lines), board);
  EXPECT_EQ(s.sport, "diving");
  EXPECT_EQ(s.round, "3");
  EXPECT_EQ(s.rounds, "5");
  ASSERT_TRUE(s.current);
  EXPECT_EQ(s.current->name, "Maria GARCIA");
  EXPECT_EQ(s.current->team, "SPAIN");
  EXPECT_EQ(s.current->itemCode, "5152B");
  EXPECT_EQ(s.current->difficulty, "3.2");
  EXPECT_EQ(s.current->score, "72.00");
  EXPECT_EQ(s.current->rank, "1");
  // Every mark, the last two included, is carried as text in board order.
  EXPECT_EQ(s.current->marks, (std::vector<std::string>{"7.5", "7.0", "7.5", "8.0", "7.0", "10.0", "0.0"}));
  ASSERT_TRUE(s.next);
  EXPECT_EQ(s.next->name, "Emilie LAROCHE");
  EXPECT_EQ(s.next->item, "Inward 2 1/2 Somersault Pike");
  ASSERT_EQ(s.standings.size(), 4u);
  EXPECT_EQ(s.standings[1].name, "Emilie LAROCHE");
  EXPECT_EQ(s.standings[1].rank, "2");
  EXPECT_EQ(s.standings[1].total, "238.70");
  EXPECT_EQ(s.board[0], "   WOMEN`S 3 METRE - FINAL");
}

TEST(LiveSources, TrampolineLastAndNextAthlete) {
  TrampolineBuilder b;
  b.athletes = {{" ", "Anna BELL", "ONTARIO", "55.00", " 2", " 1", "3", {"55.0"}},
                {" ", "Mary JONES", "QUEBEC", "54.50", " 1", " 2", "5", {"54.5"}}};
  TrampolineState t;
  ParseTrampolineStandings(b.Lines(), t);
  // An empty board form; only the trampoline state feeds the result.
  LiveState s = LiveFromTrampoline(t, TNumberBoardForm{});
  EXPECT_EQ(s.sport, "trampoline");
  EXPECT_EQ(s.title, "Trampoline Women Individual - Final");
  ASSERT_TRUE(s.current && s.next);
  // The current athlete is the second one listed and the next the first, so the order follows the
  // parsed state, not the list.
  EXPECT_EQ(s.current->name, "Mary JONES");
  EXPECT_EQ(s.current->score, "55.5");
  EXPECT_EQ(s.current->marks.size(), 5u);
  EXPECT_EQ(s.next->name, "Anna BELL");
  ASSERT_EQ(s.standings.size(), 2u);
  EXPECT_EQ(s.standings[0].rank, "1");
}

TEST(LiveJson, Utf8TextsNullsAndSequence) {
  LiveState s;
  s.sport = "diving";
  // The name starts with a byte that is not valid UTF-8; the check below expects the character
  // shown, not a replacement.
  s.standings.push_back({"1", "\xc9milie LAROCHE", "CAN", "250.00"});
  // Read as nanoseconds since the epoch and written as UTC with millisecond precision.
  s.standingsTime = 1700000000123456789;
  QJsonObject doc = QJsonDocument::fromJson(LiveJson(s, 7)).object();
  EXPECT_EQ(doc["schema"].toInt(), 1);
  // The sequence passed to LiveJson is copied into the document.
  EXPECT_EQ(doc["sequence"].toInteger(), 7);
  // An absent current athlete is written as JSON null rather than left out.
  EXPECT_TRUE(doc["current"].isNull());
  EXPECT_EQ(doc["standings"].toArray()[0].toObject()["name"].toString(), QString::fromUtf8("Émilie LAROCHE"));
  // The board array has 12 entries even when the state sets none.
  EXPECT_EQ(doc["board"].toArray().size(), 12);
  EXPECT_EQ(doc["standingsTime"].toString(), "2023-11-14T22:13:20.123Z");
  // A default state with no standings time writes null.
  EXPECT_TRUE(QJsonDocument::fromJson(LiveJson(LiveState{}, 0)).object()["standingsTime"].isNull());
}
