#include "app/screen_dump.h"

#include <string_view>
#include <vector>

#include "app/tavolux.h"
#include "platform/cp1252.h"
#include "platform/text_file.h"

namespace {

// Written straight into one string: the dump runs after every processing run,
// and building it as a JSON document cost more than the run itself once the
// activity log's memos had filled up.
class JsonOut {
 public:
  std::string text;

  void BeginObject() {
    Value();
    text += '{';
    first_.push_back(true);
  }
  void EndObject() {
    first_.pop_back();
    text += '}';
  }
  void BeginArray() {
    Value();
    text += '[';
    first_.push_back(true);
  }
  void EndArray() {
    first_.pop_back();
    text += ']';
  }
  void Key(std::string_view name) {
    Separate();
    text += '\n';
    Quoted(name);
    text += ": ";
    afterKey_ = true;
  }
  // Windows-1252 bytes, as every text of the forms is held.
  void String(std::string_view bytes) {
    Value();
    Quoted(cp1252::toUtf8(bytes));
  }
  void Bool(bool b) {
    Value();
    text += b ? "true" : "false";
  }
  void Int(long long v) {
    Value();
    text += std::to_string(v);
  }
  void Lines(const std::vector<std::string>& lines) {
    BeginArray();
    for (const std::string& l : lines) String(l);
    EndArray();
  }

 private:
  void Separate() {
    if (!first_.empty() && !first_.back()) text += ',';
    if (!first_.empty()) first_.back() = false;
  }
  void Value() {
    if (afterKey_) {
      afterKey_ = false;
      return;
    }
    Separate();
  }
  void Quoted(std::string_view utf8) {
    static const char* const hex = "0123456789abcdef";
    text += '"';
    for (char ch : utf8) {
      const auto c = static_cast<unsigned char>(ch);
      if (c == '"' || c == '\\') {
        text += '\\';
        text += ch;
      } else if (c == '\n') {
        text += "\\n";
      } else if (c == '\r') {
        text += "\\r";
      } else if (c == '\t') {
        text += "\\t";
      } else if (c < 0x20 || c == 0x7f) {
        text += "\\u00";
        text += hex[c >> 4];
        text += hex[c & 15];
      } else {
        text += ch;
      }
    }
    text += '"';
  }

  std::vector<bool> first_;
  bool afterKey_ = false;
};

struct ToJson {
  JsonOut& out;

  void operator()(std::string_view name, const Label& c) const { text(name, c.text, c.visible); }
  void operator()(std::string_view name, const Edit& c) const { text(name, c.text, c.visible); }
  void operator()(std::string_view name, const Button& c) const { text(name, c.caption, c.visible); }
  void operator()(std::string_view name, const Panel& c) const {
    open(name);
    out.Key("caption");
    out.String(c.caption);
    visible(c.visible);
  }
  void operator()(std::string_view name, const CheckBox& c) const {
    open(name);
    out.Key("checked");
    out.Bool(c.checked);
    visible(c.visible);
  }
  void operator()(std::string_view name, const TabControl& c) const {
    open(name);
    out.Key("index");
    out.Int(c.index);
    visible(c.visible);
  }
  void operator()(std::string_view name, const SpinEdit& c) const { text(name, std::to_string(c.value), c.visible); }
  void operator()(std::string_view name, const Picture& c) const {
    open(name);
    visible(c.visible);
  }
  void operator()(std::string_view name, const Memo& c) const {
    open(name);
    out.Key("lines");
    out.Lines(c.lines);
    out.EndObject();
  }
  void operator()(std::string_view name, const StringGrid& g) const {
    open(name);
    out.Key("rowCount");
    out.Int(g.rowCount());
    out.Key("topRow");
    out.Int(g.topRow);
    out.Key("tag");
    out.Int(g.tag);
    out.Key("rows");
    out.BeginArray();
    for (int r = 0; r < g.rowCount(); ++r) out.Lines(g.row(r));
    out.EndArray();
    out.EndObject();
  }

  void open(std::string_view name) const {
    out.Key(name);
    out.BeginObject();
  }
  // Closes the control's object.
  void visible(bool shown) const {
    out.Key("visible");
    out.Bool(shown);
    out.EndObject();
  }
  void text(std::string_view name, const std::string& t, bool shown) const {
    open(name);
    out.Key("text");
    out.String(t);
    visible(shown);
  }
};

// The form's controls, inside an object left open for the caller.
template <class Form>
void FormJson(JsonOut& out, std::string_view key, const Form& form, bool visible) {
  out.Key(key);
  out.BeginObject();
  out.Key("visible");
  out.Bool(visible);
  Form::visitControls(form, ToJson{out});
}

template <class Form>
void WholeForm(JsonOut& out, std::string_view key, const Form& form, bool visible) {
  FormJson(out, key, form, visible);
  out.EndObject();
}

// The sponsor list dialog's grid, as its window shows the rows.
void SponsorListJson(JsonOut& out, const TSponsorList& list) {
  StringGrid grid(3, static_cast<int>(list.Rows.size()) + 1);
  grid.setRow(0, {"X", "Y", "JPEG Image"});
  for (std::size_t r = 0; r < list.Rows.size(); ++r)
    grid.setRow(static_cast<int>(r) + 1, {list.Rows[r].X, list.Rows[r].Y, list.Rows[r].Image});
  out.Key("TSponsorList");
  out.BeginObject();
  out.Key("visible");
  out.Bool(list.visible);
  ToJson{out}("SponsorGrid", grid);
  out.EndObject();
}

// Where the window stands on the desktop, on which screen, full screen or
// not, drawn scaled or not.
void AddPlace(JsonOut& out, const WindowPlace& at) {
  out.Key("left");
  out.Int(at.bounds.left);
  out.Key("top");
  out.Int(at.bounds.top);
  out.Key("width");
  out.Int(at.bounds.width);
  out.Key("height");
  out.Int(at.bounds.height);
  out.Key("screen");
  out.String(ShownScreenName(at.screen));
  out.Key("fullScreen");
  out.Bool(at.fullScreen);
  out.Key("scaled");
  out.Bool(at.scaled);
}

// The window's place and what its output tab says of it ("screen HDMI-2 not
// connected", "moved onto PROJ: ..."), empty when nothing. Left open.
template <class Form>
void DisplayJson(JsonOut& out, std::string_view key, const Tavolux& m, const Form& form, DisplayId id) {
  FormJson(out, key, form, form.visible);
  const DisplayScreens& screens = m.Displays.Screens;
  AddPlace(out, screens.Placed(id));
  // Without windows there are no screens to miss.
  if (!screens.screens.empty()) {
    out.Key("screenNote");
    out.String(ScreenNote(screens.Choice(SlotOf(id)), screens.screens, screens.Placed(id)));
  }
}

template <class Form>
void WholeDisplay(JsonOut& out, std::string_view key, const Tavolux& m, const Form& form, DisplayId id) {
  DisplayJson(out, key, m, form, id);
  out.EndObject();
}

}  // namespace

QByteArray DumpScreens(const Tavolux& m) {
  JsonOut out;
  out.BeginObject();
  FormJson(out, "TMainForm", m.Form, true);
  // The titles the upload counter sets, as the window and the task bar show them.
  out.Key("caption");
  out.String(m.Web.WindowCaption.empty() ? std::string("Tavolux") : m.Web.WindowCaption);
  out.Key("applicationTitle");
  out.String(m.Web.AppTitle.empty() ? std::string("Tavolux") : m.Web.AppTitle);
  out.EndObject();
  WholeDisplay(out, "TScreenForm", m, m.Displays.Screen, DisplayId::Screen);
  WholeDisplay(out, "TSynchroForm", m, m.Displays.Synchro, DisplayId::Synchro);
  WholeDisplay(out, "TCommentatorForm", m, m.Displays.Commentator, DisplayId::Commentator);
  WholeDisplay(out, "TCommentatorFinalsForm", m, m.Displays.Finals, DisplayId::Finals);
  DisplayJson(out, "TNumberBoardForm", m, m.Displays.NumberBoard, DisplayId::NumberBoard);
  out.Key("lines");
  out.BeginArray();
  for (int k = 0; k < TNumberBoardForm::kLines; ++k) out.String(m.Displays.NumberBoard.Line(k));
  out.EndArray();
  out.EndObject();
  if (m.State.VideoScreenAvailable) WholeDisplay(out, "TVideoForm", m, m.Displays.Video, DisplayId::Video);
  WholeDisplay(out, "TSponsorForm", m, m.Displays.Sponsor, DisplayId::Sponsor);
  WholeDisplay(out, "TCountDownForm", m, m.Displays.CountDown, DisplayId::CountDown);
  WholeForm(out, "TSpyForm", m.SpyForm, m.SpyForm.visible);
  WholeForm(out, "TCompetitors", m.Competitors, m.Competitors.visible);
  // Modal dialogs: their choices count whether open or not.
  WholeForm(out, "TEditForm", m.Events.EditForm, false);
  WholeForm(out, "TEditorForm", m.Events.EditorForm, false);
  WholeForm(out, "THeaderForm", m.Events.HeaderForm, false);
  // A dump over the control channel can come while one of these is open.
  WholeForm(out, "TEventSelect", m.Events.EventSelect, m.Events.EventSelect.visible);
  WholeForm(out, "TEventSelectTramp", m.Events.EventSelectTramp, m.Events.EventSelectTramp.visible);
  SponsorListJson(out, m.Remote.Sponsors);
  if (m.Welcome) WholeForm(out, "TWelcomeForm", *m.Welcome, m.Welcome->visible);
  out.EndObject();
  out.text += '\n';
  return QByteArray::fromStdString(out.text);
}

bool WriteScreenDump(const Tavolux& main, const std::filesystem::path& file, std::string* error) {
  QByteArray json = DumpScreens(main);
  return textfile::writeAtomic(file, std::string_view(json.constData(), static_cast<std::size_t>(json.size())), error);
}
