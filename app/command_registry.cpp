/*
 * Keeps the operator commands in registration order and runs them by name, in any case. Find is a
 * linear case-insensitive scan. Press, SetChecked and SetValue choose the action by the command's
 * kind, and each sends the actual work through Guard. Guard asks the refusal callback first, then
 * hands the body to the runner if one is set. Run splits "NAME=VALUE" text and routes it to Press
 * or SetValue. Every entry point returns an error text, empty meaning done.
 */
#include "app/command_registry.h"

#include <stdexcept>

#include "platform/cp1252.h"

// Looking the name up before pushing makes a duplicate in any case throw and leaves the list
// unchanged. Registration order is also the order UsageNames reports.
void CommandRegistry::Add(Command command) {
  if (Find(command.name)) throw std::logic_error("command registered twice: " + command.name);
  commands_.push_back(std::move(command));
}

// Returns the first match; Add keeps names unique, so there is at most one.
const Command* CommandRegistry::Find(std::string_view name) const {
  for (const Command& c : commands_)
    if (cp1252::equalsIgnoreCase(c.name, name)) return &c;
  return nullptr;
}

// A non-empty refusal is returned as the answer and the body never runs. Otherwise the runner,
// when set, wraps the body (for instance to report what it raises), and Guard returns empty.
std::string CommandRegistry::Guard(const Command& command, const std::function<void()>& body) {
  if (command.refusal) {
    std::string why = command.refusal();
    if (!why.empty()) return why;
  }
  if (runner_)
    runner_(command.name.c_str(), body);
  else
    body();
  return {};
}

std::string CommandRegistry::Press(std::string_view name) {
  const Command* c = Find(name);
  if (!c) return "unknown command: " + std::string(name);
  switch (c->kind) {
    case CommandKind::Check:
      // A plain press turns a check box over. Without an isChecked callback it always sets the box
      // to true.
      return SetChecked(name, c->isChecked ? !c->isChecked() : true);
    case CommandKind::Value:
      // A Value command with no press handler answers with its expected form, e.g. "Key: expected
      // Key=LETTER".
      if (!c->run && !c->windowRun && !c->tryRun) return c->name + ": expected " + c->name + "=" + (c->valueHint.empty() ? "VALUE" : c->valueHint);
      [[fallthrough]];
    case CommandKind::Press:
      // The handlers are tried in order: windowRun first, then tryRun, then run.
      if (c->windowRun) return Guard(*c, c->windowRun);
      if (c->tryRun) {
        std::string error;
        // A refusal wins over tryRun's own error, because the body and its error never run when
        // refused.
        std::string refused = Guard(*c, [c, &error] { error = c->tryRun(); });
        return refused.empty() ? error : refused;
      }
      // A press with no handler does nothing and reports success.
      return c->run ? Guard(*c, c->run) : std::string();
  }
  return {};
}

std::string CommandRegistry::SetChecked(std::string_view name, bool checked) {
  const Command* c = Find(name);
  if (!c) return "unknown command: " + std::string(name);
  if (c->kind != CommandKind::Check) return c->name + ": not a check box";
  // A box already in the wanted state neither calls setChecked nor runs `run`. Without isChecked
  // the body always runs.
  if (c->isChecked && c->isChecked() == checked) return {};
  return Guard(*c, [c, checked] {
    if (c->setChecked) c->setChecked(checked);
    if (c->run) c->run();
  });
}

std::string CommandRegistry::SetValue(std::string_view name, const std::string& value) {
  const Command* c = Find(name);
  if (!c) return "unknown command: " + std::string(name);
  if (c->kind == CommandKind::Check) {
    // Only exactly "0" or "1" is accepted, so "true" or "01" are refused.
    if (value != "0" && value != "1") return c->name + ": expected 0 or 1";
    return SetChecked(name, value == "1");
  }
  // Press commands carry no runValue, so "NextPageButton=1" answers "takes no value".
  if (!c->runValue) return c->name + ": takes no value";
  std::string error;
  std::string refused = Guard(*c, [c, &value, &error] { error = c->runValue(value); });
  return refused.empty() ? error : refused;
}

std::optional<std::string> CommandRegistry::Run(std::string_view click) {
  // The split is at the first '=': "Key==" gives the name "Key" and the value "=".
  std::size_t eq = click.find('=');
  std::string_view name = click.substr(0, eq);
  // Returning no result instead of an error lets the caller word its own message for names it does
  // not know.
  if (!Find(name)) return std::nullopt;
  if (eq == std::string_view::npos) return Press(name);
  return SetValue(name, std::string(click.substr(eq + 1)));
}

void CommandRegistry::SetWindowRun(std::string_view name, std::function<void()> run) {
  // Add keeps names unique, so at most one entry is updated.
  for (Command& c : commands_)
    if (cp1252::equalsIgnoreCase(c.name, name)) c.windowRun = std::move(run);
}

// An unknown command, or one without isChecked, reads as unchecked.
bool CommandRegistry::Checked(std::string_view name) const {
  const Command* c = Find(name);
  return c && c->isChecked && c->isChecked();
}

std::string CommandRegistry::CaptionNow(std::string_view name) const {
  const Command* c = Find(name);
  if (!c) return {};
  // The live caption wins over the fixed one when a captionNow callback is set.
  return c->captionNow ? c->captionNow() : c->caption;
}

bool CommandRegistry::Visible(std::string_view name) const {
  const Command* c = Find(name);
  // An unknown name is not visible. A known one without an isVisible callback always is; Enabled
  // below follows the same rule.
  return c && (!c->isVisible || c->isVisible());
}

bool CommandRegistry::Enabled(std::string_view name) const {
  const Command* c = Find(name);
  return c && (!c->isEnabled || c->isEnabled());
}

std::vector<std::string> CommandRegistry::UsageNames() const {
  std::vector<std::string> names;
  for (const Command& c : commands_) {
    switch (c.kind) {
      case CommandKind::Press:
        names.push_back(c.name);
        break;
      case CommandKind::Check:
        names.push_back(c.name + "=0|1");
        break;
      case CommandKind::Value:
        names.push_back(c.name + "=" + (c.valueHint.empty() ? "VALUE" : c.valueHint));
        break;
    }
  }
  return names;
}
