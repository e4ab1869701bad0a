#include "web/upload_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "platform/ini_file.h"

namespace {

constexpr const char* kSection = "Upload";

bool parseBool(const std::string& text, bool def) {
  std::string t = text;
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
  if (t == "true" || t == "1" || t == "yes") return true;
  if (t == "false" || t == "0" || t == "no") return false;
  return def;
}

// The mode is narrowed before the password goes in, and the whole-file
// writer keeps the mode of the file it replaces.
bool ensurePrivateFile(const std::filesystem::path& path, std::string* error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (error) *error = path.string() + ": cannot be created";
    return false;
  }
  ::fchmod(fd, 0600);
  ::close(fd);
  return true;
}

}  // namespace

FtpOptions UploadSettings::ftpOptions() const {
  FtpOptions o;
  o.host = Host;
  o.port = Port;
  o.user = User;
  o.password = Password;
  o.passive = Passive;
  o.ftps = FTPS;
  o.pinnedPublicKey = TrustedFingerprint;
  return o;
}

UploadSettings LoadUploadSettings(const std::filesystem::path& folder, std::string* error) {
  const auto path = folder / kUploadSettingsFile;
  UploadSettings s;
  if (!std::filesystem::exists(path)) {
    SaveUploadSettings(folder, s, error);
    return s;
  }
  ensurePrivateFile(path, error);
  IniFile ini(path);
  s.Host = ini.readString(kSection, "Host", "");
  s.Port = ini.readInteger(kSection, "Port", 21);
  if (s.Port <= 0 || s.Port > 65535) s.Port = 21;
  s.User = ini.readString(kSection, "User", "");
  s.Password = ini.readString(kSection, "Password", "");
  s.WebHost = ini.readString(kSection, "WebHost", "");
  s.AlternateHost = ini.readString(kSection, "AlternateHost", "");
  s.DomainFolder = ini.readString(kSection, "DomainFolder", "");
  s.FTPS = parseBool(ini.readString(kSection, "FTPS", ""), false);
  s.Passive = parseBool(ini.readString(kSection, "Passive", ""), true);
  s.TrustedFingerprint = ini.readString(kSection, "TrustedFingerprint", "");
  return s;
}

bool SaveUploadSettings(const std::filesystem::path& folder, const UploadSettings& s, std::string* error) {
  const auto path = folder / kUploadSettingsFile;
  if (!ensurePrivateFile(path, error)) return false;
  IniFile ini(path);
  const auto yes = [](bool b) { return b ? "True" : "False"; };
  return ini.writeString(kSection, "Host", s.Host, error) && ini.writeInteger(kSection, "Port", s.Port, error) &&
         ini.writeString(kSection, "User", s.User, error) &&
         ini.writeString(kSection, "Password", s.Password, error) &&
         ini.writeString(kSection, "WebHost", s.WebHost, error) &&
         ini.writeString(kSection, "AlternateHost", s.AlternateHost, error) &&
         ini.writeString(kSection, "DomainFolder", s.DomainFolder, error) &&
         ini.writeString(kSection, "FTPS", yes(s.FTPS), error) &&
         ini.writeString(kSection, "Passive", yes(s.Passive), error) &&
         ini.writeString(kSection, "TrustedFingerprint", s.TrustedFingerprint, error);
}
