#pragma once
// The DDE client conversation carried over D-Bus: service S and topic T are
// the bus name org.tavolux.dde.S, object path /T, interface
// org.tavolux.dde.Conversation; an execute is the call Execute(s) sent
// without waiting for a reply.
#include <QDBusConnection>

#include <optional>
#include <string>
#include <string_view>

class DdeConversation {
 public:
  virtual ~DdeConversation() = default;
  // Opening succeeds when a program owns the service's bus name.
  virtual bool Open(std::string_view service, std::string_view topic, std::string* error) = 0;
  // Sends one command and returns at once. False with the reason when it
  // cannot be delivered (no conversation, the program has gone).
  virtual bool Execute(std::string_view command, std::string* error) = 0;
};

std::string DdeBusName(std::string_view service);
std::string DdeObjectPath(std::string_view topic);
inline constexpr const char* kDdeInterface = "org.tavolux.dde.Conversation";

class DBusDdeConversation final : public DdeConversation {
 public:
  // The session bus, reached only when a conversation is first opened.
  DBusDdeConversation() = default;
  explicit DBusDdeConversation(QDBusConnection bus) : bus_(std::move(bus)) {}
  // Commands still queued in this process reach the bus first, so a
  // program that ends right after its last command does not lose it.
  ~DBusDdeConversation() override { Flush(); }
  DBusDdeConversation(const DBusDdeConversation&) = delete;
  DBusDdeConversation& operator=(const DBusDdeConversation&) = delete;

  // Returns once the bus has taken every command sent so far (one round
  // trip; the controller's answer is still not awaited).
  void Flush();

  bool Open(std::string_view service, std::string_view topic, std::string* error) override;
  // The command is single-byte text; it travels as UTF-8 and ends at a zero
  // byte, as a zero-terminated command did.
  bool Execute(std::string_view command, std::string* error) override;

  bool IsOpen() const { return !busName_.isEmpty(); }

 private:
  QDBusConnection& Bus();
  bool HasOwner(const QString& name, std::string* error);

  std::optional<QDBusConnection> bus_;
  bool unflushed_ = false;
  QString busName_, path_;
};
