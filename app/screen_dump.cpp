#include "screen_dump.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cp1252.h"
#include "main_form.h"
#include "text_file.h"

namespace {

QString U(const std::string& bytes) { return QString::fromStdString(cp1252::toUtf8(bytes)); }

QJsonArray Lines(const std::vector<std::string>& lines) {
  QJsonArray out;
  for (const auto& l : lines) out.append(U(l));
  return out;
}

struct ToJson {
  QJsonObject& out;

  void operator()(const char* name, const Label& c) const { text(name, c.text, c.visible); }
  void operator()(const char* name, const Edit& c) const { text(name, c.text, c.visible); }
  void operator()(const char* name, const Button& c) const { text(name, c.caption, c.visible); }
  void operator()(const char* name, const Panel& c) const { out.insert(name, QJsonObject{{"visible", c.visible}}); }
  void operator()(const char* name, const CheckBox& c) const {
    out.insert(name, QJsonObject{{"checked", c.checked}, {"visible", c.visible}});
  }
  void operator()(const char* name, const TabControl& c) const {
    out.insert(name, QJsonObject{{"index", c.index}, {"visible", c.visible}});
  }
  void operator()(const char* name, const Memo& c) const { out.insert(name, QJsonObject{{"lines", Lines(c.lines)}}); }
  void operator()(const char* name, const StringGrid& g) const {
    QJsonArray rows;
    for (int r = 0; r < g.rowCount(); ++r) rows.append(Lines(g.row(r)));
    out.insert(name, QJsonObject{{"rowCount", g.rowCount()}, {"topRow", g.topRow}, {"tag", g.tag}, {"rows", rows}});
  }

  void text(const char* name, const std::string& t, bool visible) const {
    out.insert(name, QJsonObject{{"text", U(t)}, {"visible", visible}});
  }
};

template <class Form>
QJsonObject FormJson(const Form& form, bool visible) {
  QJsonObject out{{"visible", visible}};
  Form::visitControls(form, ToJson{out});
  return out;
}

}  // namespace

QByteArray DumpScreens(const TMainForm& m) {
  QJsonObject root;
  root.insert("TMainForm", FormJson(m, true));
  root.insert("TScreenForm", FormJson(m.ScreenForm, m.ScreenForm.visible));
  root.insert("TSynchroForm", FormJson(m.SynchroForm, m.SynchroForm.visible));
  root.insert("TCommentatorForm", FormJson(m.CommentatorForm, m.CommentatorForm.visible));
  if (m.VideoScreenAvailable) root.insert("TVideoForm", FormJson(m.VideoForm, m.VideoForm.visible));
  root.insert("TSpyForm", FormJson(m.SpyForm, m.SpyForm.visible));
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool WriteScreenDump(const TMainForm& main, const std::filesystem::path& file, std::string* error) {
  QByteArray json = DumpScreens(main);
  return textfile::writeAtomic(file, std::string_view(json.constData(), static_cast<std::size_t>(json.size())), error);
}
