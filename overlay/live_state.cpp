/*
 * Writes a LiveState as the compact JSON document the overlay serves. Every text passes through U,
 * which converts Windows-1252 bytes to UTF-8 before it becomes a QString. Performer writes null
 * for an absent performer, or else all nine fields. LiveJson gathers the rows, the board lines,
 * the optional standings time and the sequence under the schema number.
 */
#include "overlay/live_state.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/cp1252.h"

namespace {

QString U(const std::string& bytes) { return QString::fromStdString(cp1252::toUtf8(bytes)); }

QJsonValue Performer(const std::optional<LivePerformer>& p) {
  if (!p) return QJsonValue::Null;
  QJsonArray marks;
  for (const std::string& m : p->marks) marks.append(U(m));
  return QJsonObject{{"name", U(p->name)},
                     {"team", U(p->team)},
                     {"startNumber", U(p->startNumber)},
                     {"rank", U(p->rank)},
                     {"itemCode", U(p->itemCode)},
                     {"item", U(p->item)},
                     {"difficulty", U(p->difficulty)},
                     {"marks", marks},
                     {"score", U(p->score)}};
}

}  // namespace

QByteArray LiveJson(const LiveState& s, std::uint64_t sequence) {
  QJsonArray rows;
  for (const LiveRow& r : s.standings)
    rows.append(QJsonObject{{"rank", U(r.rank)}, {"name", U(r.name)}, {"team", U(r.team)}, {"total", U(r.total)}});
  QJsonArray board;
  for (const std::string& line : s.board) board.append(U(line));
  QJsonValue time = QJsonValue::Null;
  // standingsTime is divided by 1,000,000 to give milliseconds: 1,500,000,000 becomes 1500 ms
  // after the epoch, written in UTC with milliseconds. A value of 0 or below is written as null.
  if (s.standingsTime > 0)
    time = QDateTime::fromMSecsSinceEpoch(s.standingsTime / 1000000, Qt::UTC).toString(Qt::ISODateWithMs);
  QJsonObject root{{"schema", kLiveSchema},
                   // Sequence numbers stay below 2^53, so every JSON reader keeps them exact.
                   {"sequence", static_cast<qint64>(sequence)},
                   {"standingsTime", time},
                   {"sport", U(s.sport)},
                   {"event", QJsonObject{{"title", U(s.title)}, {"round", U(s.round)}, {"rounds", U(s.rounds)}}},
                   {"current", Performer(s.current)},
                   {"next", Performer(s.next)},
                   {"standings", rows},
                   {"board", board}};
  // Compact form: no indentation or line breaks.
  return QJsonDocument(root).toJson(QJsonDocument::Compact);
}
