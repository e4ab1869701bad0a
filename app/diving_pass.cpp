// The diving pass of the operator window: parse, send, fill, write.
#include <QDateTime>

#include "data/competitors.h"
#include "diving/diving_parse.h"
#include "app/main_form.h"

DivingScreenOptions TMainForm::DivingOptions() const {
  DivingScreenOptions o;
  o.frenchNow = FrenchNow;
  o.nationMode = UseCountryMode.checked;
  o.freeze = FreezeScb.checked;
  o.page = SynchroTabs.index;
  o.videoAvailable = VideoScreenAvailable;
  o.workingFolder = workingFolder_;
  // The size of judgeNations sets how many Judge edits are read, so Judge must hold at least that
  // many.
  for (std::size_t i = 0; i < o.judgeNations.size(); ++i) o.judgeNations[i] = Judge[i].text;
  return o;
}

void TMainForm::SendScbCommand(const std::string& command) { ScbController.SendScbCommand(command); }

void TMainForm::DivingParse() {
  // The names are rebuilt from the diver grid on each pass. Row 0 is skipped, and blank cells and
  // the NoneFound marker are left out.
  CompetitorNames.clear();
  for (int r = 1; r < Competitors.DiverList.rowCount(); ++r) {
    const std::string& name = Competitors.DiverList.cell(ColName, r);
    if (!name.empty() && name != NoneFound) CompetitorNames.push_back(name);
  }
  DivingData = ParseDivingStandings(MainMemo.lines);
  const DivingState& s = DivingData;
  // Lines beyond kMaxCompetitors are only reported to the log; the parse keeps the first ones.
  if (s.ignoredLines > 0)
    SpyForm.AddExtended(TimeStamp() + " " + std::to_string(s.ignoredLines) +
                        " competitor lines after the first " + std::to_string(DivingState::kMaxCompetitors) +
                        " were ignored");
  // The variable commands go out before the windows are filled, and the placement commands go out
  // after.
  if (UseScoreboard.checked)
    for (const std::string& command : DivingVarCommands(s)) SendScbCommand(command);
  // Language 1 sets French, 2 flips it on every pass so consecutive parses alternate, and any
  // other value clears it.
  FrenchNow = Language == 1 ? true : Language == 2 ? !FrenchNow : false;

  // The options are taken after FrenchNow changes, so this pass already uses the new language.
  DivingScreenOptions options = DivingOptions();
  divingScreens_.FillWindows(s, options);
  if (UseScoreboard.checked)
    for (const std::string& command : DivingPlacementCommands(s)) SendScbCommand(command);
  if (BuildExcel.checked) {
    // The timestamp is day first, then month, year and time to the second.
    QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    WriteDivingXml(workingFolder_ / "QVN-Diving.xml", DivingXmlLines(s, CompetitorNames, stamp.toStdString()));
  }
  divingScreens_.FillBoard(s, options, EventTitleBoard(s));
  emit changed();
}

// The flag is toggled and the pass run again at once in diving mode, so the XML is written as soon
// as the box is checked.
void TMainForm::BuildExcelClick() {
  BuildExcel.checked = !BuildExcel.checked;
  if (ResMode == Diving) DivingParse();
}

void TMainForm::ShowOfficialChange() {
  if (ResMode == Diving) DivingParse();
  else if (ResMode == Synchro && hooks.synchroRefresh) hooks.synchroRefresh();
}

void TMainForm::NextPageButtonClick() {
  if (ResMode == Diving) divingScreens_.NextPage(DivingData, DivingOptions());
  emit changed();
}

// Stopped first so this delay fires once for each start.
void TMainForm::EightSecondDelayTimer() {
  EightSecondDelay.stop();
  divingScreens_.EightSecondDelay(DivingData, DivingOptions());
  emit changed();
}
