// The event file readers (both layouts) on any bytes, and the live data
// files built from what they read: every XML file must parse.
#include <QXmlStreamReader>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_file.h"
#include "web/event_file.h"
#include "web/live_data.h"

namespace {

void MustParse(const std::string& xml) {
  QXmlStreamReader r(QByteArray::fromStdString(xml));
  while (!r.atEnd()) r.readNext();
  if (r.hasError()) std::abort();
}

void Build(const EventFile& f, std::size_t pick) {
  LiveDataInputs in;
  in.kind = static_cast<int>(pick % 3);
  in.paused = (pick & 8) != 0;
  in.nationMode = (pick & 16) != 0;
  in.manualJudges = (pick & 32) != 0;
  in.timeOfDay = "2026-12-13-10-00-00";
  // Positions and rounds in and just out of range.
  const int count = static_cast<int>(f.performers.size());
  in.values.round = std::to_string(static_cast<int>(pick % static_cast<std::size_t>(f.rounds + 2)));
  in.values.nextPosition = std::to_string(static_cast<int>((pick / 7) % static_cast<std::size_t>(count + 2)));
  if (count > 0) {
    const EventPerformer& p = f.performers[(pick / 3) % static_cast<std::size_t>(count)];
    in.values.currentName = p.name;
    in.values.nextName = f.performers.back().name;
    // Scores per performer, as the trampoline parser passes them.
    for (const EventPerformer& q : f.performers) {
      PerformerScores s{q.name, {}, {}};
      for (const EventRound& r : q.rounds) {
        s.exec.push_back(r.marks.empty() ? "" : r.marks.front());
        s.hd.push_back(r.score);
      }
      in.scores.push_back(s);
    }
  }
  in.values.final = (pick & 4) != 0;
  in.values.marks = {"7.5", "8.0", ""};
  in.identifier = [](const std::string& name) { return static_cast<int>(name.size() % 5); };
  std::array<std::string, 11> boxes;
  in.judgeBoxes = &boxes;
  std::vector<std::string> summary;
  MustParse(BuildLastFourXml(f, in, summary));
  MustParse(BuildDataXml(f, in));
  std::vector<AdminEvent> events{{1, f.title}, {static_cast<int>(pick % 50), "live"}};
  MustParse(BuildAdminXml(f.title, in.timeOfDay, count, nullptr));
  MustParse(BuildAdminXml(f.title, in.timeOfDay, count, &events));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> lines =
      textfile::splitLines(std::string_view(reinterpret_cast<const char*>(data), size));
  for (bool diving : {false, true}) {
    try {
      const EventFile f = diving ? ReadDivingEventFile(lines) : ReadTrampolineEventFile(lines);
      Build(f, size);
      Build(f, size / 2 + 1);
    } catch (const EventFileError&) {
      // A file that cannot be read is logged and nothing is written.
    }
  }
  return 0;
}
