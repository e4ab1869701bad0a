#pragma once
// Every operator command once, by name. The operator window's controls, its
// menus and shortcuts, "--click" and the control channel's Click all run the
// entry registered here, so a command cannot behave one way from the mouse
// and another way by name.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class CommandKind {
  Press,  // a button or menu item
  Check,  // a check box or check menu item: "NAME" turns it over, "NAME=0|1" sets it
  Value,  // a tab, drop-down, letter key or input box: "NAME=VALUE"
};

struct Command {
  std::string name;      // the control's or menu item's name: "NextPageButton"
  std::string caption;   // as a menu shows it, "&" before the access key
  std::string shortcut;  // portable key text ("F9", "Ctrl+Q"); empty: none
  CommandKind kind = CommandKind::Press;
  // Press: the command. Check: runs after the state was changed. A Value
  // command may have one too, for the press without a value (the input box
  // or dialog then asks).
  std::function<void()> run;
  // A press that can fail, in place of `run`: an error text, empty when done.
  std::function<std::string()> tryRun;
  // Check: the state the box or menu item shows.
  std::function<bool()> isChecked;
  std::function<void(bool)> setChecked;
  // Value: carries out "NAME=VALUE"; an error text, empty when done.
  std::function<std::string(const std::string& value)> runValue;
  std::string valueHint;  // for the usage text: "INDEX|CAPTION"
  // Why the command cannot run now; empty: it can. A refusal is the
  // caller's answer and nothing runs.
  std::function<std::string()> refusal;
  // A press that shows a state (a sport, a language): the menu item is
  // checked while it holds; items of one group exclude each other.
  std::string group;
  // What the menu item or control shows now, where it follows the program;
  // unset: the caption, shown and enabled.
  std::function<std::string()> captionNow;
  std::function<bool()> isVisible;
  std::function<bool()> isEnabled;
  // The operator window's own way to carry out a press (its dialog, which
  // then does the command); set by the window, run in place of `run`.
  std::function<void()> windowRun;
};

class CommandRegistry {
 public:
  // How a command body runs: the program reports what it raises and goes on.
  using Runner = std::function<void(const char* name, const std::function<void()>& body)>;

  // A second command of the same name (in any case) is a programming error: throws.
  void Add(Command command);
  void SetRunner(Runner runner) { runner_ = std::move(runner); }

  // Case-insensitive; nullptr when unknown.
  const Command* Find(std::string_view name) const;
  const std::vector<Command>& All() const { return commands_; }

  // "NAME" or "NAME=VALUE", as --click and the control channel send it.
  // Returns an error text, empty on success. Nothing when the name is not
  // registered (the caller may know it elsewhere).
  std::optional<std::string> Run(std::string_view click);
  // Runs a registered command as the window does: a press, or a check box
  // now at `checked`, or a value.
  std::string Press(std::string_view name);
  std::string SetChecked(std::string_view name, bool checked);
  std::string SetValue(std::string_view name, const std::string& value);

  // The window's dialog for a press; see Command::windowRun.
  void SetWindowRun(std::string_view name, std::function<void()> run);
  // A Check command's state, or a press's shown state.
  bool Checked(std::string_view name) const;
  // The caption as it stands now, and whether the item shows and is usable.
  std::string CaptionNow(std::string_view name) const;
  bool Visible(std::string_view name) const;
  bool Enabled(std::string_view name) const;

  // The usage text's names: "NAME", "NAME=0|1", "NAME=HINT".
  std::vector<std::string> UsageNames() const;

 private:
  std::string Guard(const Command& command, const std::function<void()>& body);

  std::vector<Command> commands_;
  Runner runner_;
};

// A button or menu item: the common case, built in one line.
inline Command PressCommand(std::string name, std::string caption, std::function<void()> run,
                            std::string shortcut = {}) {
  Command c;
  c.name = std::move(name);
  c.caption = std::move(caption);
  c.shortcut = std::move(shortcut);
  c.run = std::move(run);
  return c;
}
