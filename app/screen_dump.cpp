#include "app/screen_dump.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/cp1252.h"
#include "app/tavolux.h"
#include "platform/text_file.h"

namespace {

QString U(const std::string& bytes) { return QString::fromStdString(cp1252::toUtf8(bytes)); }

QJsonArray Lines(const std::vector<std::string>& lines) {
  QJsonArray out;
  for (const auto& l : lines) out.append(U(l));
  return out;
}

QString K(std::string_view name) { return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())); }

struct ToJson {
  QJsonObject& out;

  void operator()(std::string_view name, const Label& c) const { text(name, c.text, c.visible); }
  void operator()(std::string_view name, const Edit& c) const { text(name, c.text, c.visible); }
  void operator()(std::string_view name, const Button& c) const { text(name, c.caption, c.visible); }
  void operator()(std::string_view name, const Panel& c) const {
    out.insert(K(name), QJsonObject{{"caption", U(c.caption)}, {"visible", c.visible}});
  }
  void operator()(std::string_view name, const CheckBox& c) const {
    out.insert(K(name), QJsonObject{{"checked", c.checked}, {"visible", c.visible}});
  }
  void operator()(std::string_view name, const TabControl& c) const {
    out.insert(K(name), QJsonObject{{"index", c.index}, {"visible", c.visible}});
  }
  void operator()(std::string_view name, const SpinEdit& c) const { text(name, std::to_string(c.value), c.visible); }
  void operator()(std::string_view name, const Picture& c) const { out.insert(K(name), QJsonObject{{"visible", c.visible}}); }
  void operator()(std::string_view name, const Memo& c) const { out.insert(K(name), QJsonObject{{"lines", Lines(c.lines)}}); }
  void operator()(std::string_view name, const StringGrid& g) const {
    QJsonArray rows;
    for (int r = 0; r < g.rowCount(); ++r) rows.append(Lines(g.row(r)));
    out.insert(K(name), QJsonObject{{"rowCount", g.rowCount()}, {"topRow", g.topRow}, {"tag", g.tag}, {"rows", rows}});
  }

  void text(std::string_view name, const std::string& t, bool visible) const {
    out.insert(K(name), QJsonObject{{"text", U(t)}, {"visible", visible}});
  }
};

template <class Form>
QJsonObject FormJson(const Form& form, bool visible) {
  QJsonObject out{{"visible", visible}};
  Form::visitControls(form, ToJson{out});
  return out;
}

// The sponsor list dialog's grid, as its window shows the rows.
QJsonObject SponsorListJson(const TSponsorList& list) {
  StringGrid grid(3, static_cast<int>(list.Rows.size()) + 1);
  grid.setRow(0, {"X", "Y", "JPEG Image"});
  for (std::size_t r = 0; r < list.Rows.size(); ++r)
    grid.setRow(static_cast<int>(r) + 1, {list.Rows[r].X, list.Rows[r].Y, list.Rows[r].Image});
  QJsonObject out{{"visible", list.visible}};
  ToJson{out}("SponsorGrid", grid);
  return out;
}

// Where the window stands on the desktop, on which screen, full screen or
// not, drawn scaled or not.
void AddPlace(QJsonObject& form, const WindowPlace& at) {
  form.insert("left", at.bounds.left);
  form.insert("top", at.bounds.top);
  form.insert("width", at.bounds.width);
  form.insert("height", at.bounds.height);
  form.insert("screen", U(ShownScreenName(at.screen)));
  form.insert("fullScreen", at.fullScreen);
  form.insert("scaled", at.scaled);
}

// The window's place and what its output tab says of it ("screen HDMI-2 not
// connected", "moved onto PROJ: ..."), empty when nothing.
template <class Form>
QJsonObject DisplayJson(const Tavolux& m, const Form& form, DisplayId id) {
  QJsonObject out = FormJson(form, form.visible);
  const DisplayScreens& screens = m.Displays.Screens;
  AddPlace(out, screens.Placed(id));
  // Without windows there are no screens to miss.
  if (!screens.screens.empty())
    out.insert("screenNote", U(ScreenNote(screens.Choice(SlotOf(id)), screens.screens, screens.Placed(id))));
  return out;
}

}  // namespace

QByteArray DumpScreens(const Tavolux& m) {
  QJsonObject root;
  QJsonObject mainForm = FormJson(m.Form, true);
  // The titles the upload counter sets, as the window and the task bar show them.
  mainForm.insert("caption", m.Web.WindowCaption.empty() ? QStringLiteral("Tavolux") : U(m.Web.WindowCaption));
  mainForm.insert("applicationTitle", m.Web.AppTitle.empty() ? QStringLiteral("Tavolux") : U(m.Web.AppTitle));
  root.insert("TMainForm", mainForm);
  root.insert("TScreenForm", DisplayJson(m, m.Displays.Screen, DisplayId::Screen));
  root.insert("TSynchroForm", DisplayJson(m, m.Displays.Synchro, DisplayId::Synchro));
  root.insert("TCommentatorForm", DisplayJson(m, m.Displays.Commentator, DisplayId::Commentator));
  root.insert("TCommentatorFinalsForm", DisplayJson(m, m.Displays.Finals, DisplayId::Finals));
  QJsonObject board = DisplayJson(m, m.Displays.NumberBoard, DisplayId::NumberBoard);
  QJsonArray lines;
  for (int k = 0; k < TNumberBoardForm::kLines; ++k) lines.append(U(m.Displays.NumberBoard.Line(k)));
  board.insert("lines", lines);
  root.insert("TNumberBoardForm", board);
  if (m.State.VideoScreenAvailable) root.insert("TVideoForm", DisplayJson(m, m.Displays.Video, DisplayId::Video));
  root.insert("TSponsorForm", DisplayJson(m, m.Displays.Sponsor, DisplayId::Sponsor));
  root.insert("TCountDownForm", DisplayJson(m, m.Displays.CountDown, DisplayId::CountDown));
  root.insert("TSpyForm", FormJson(m.SpyForm, m.SpyForm.visible));
  root.insert("TCompetitors", FormJson(m.Competitors, m.Competitors.visible));
  // Modal dialogs: their choices count whether open or not.
  root.insert("TEditForm", FormJson(m.Events.EditForm, false));
  root.insert("TEditorForm", FormJson(m.Events.EditorForm, false));
  root.insert("THeaderForm", FormJson(m.Events.HeaderForm, false));
  // A dump over the control channel can come while one of these is open.
  root.insert("TEventSelect", FormJson(m.Events.EventSelect, m.Events.EventSelect.visible));
  root.insert("TEventSelectTramp", FormJson(m.Events.EventSelectTramp, m.Events.EventSelectTramp.visible));
  root.insert("TSponsorList", SponsorListJson(m.Remote.Sponsors));
  if (m.Welcome) root.insert("TWelcomeForm", FormJson(*m.Welcome, m.Welcome->visible));
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool WriteScreenDump(const Tavolux& main, const std::filesystem::path& file, std::string* error) {
  QByteArray json = DumpScreens(main);
  return textfile::writeAtomic(file, std::string_view(json.constData(), static_cast<std::size_t>(json.size())), error);
}
