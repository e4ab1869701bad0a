/*
 * Reads and writes the upload settings kept in the "Upload" section of the settings file, turns
 * them into FTP client options, and maps them to and from the operator's settings form. Loading a
 * missing file first writes the defaults. Saving narrows the file's rights to its owner before the
 * password goes in. The form helpers share one field order: UploadSettingsFields builds the fields
 * in that order and ReadUploadSettingsFields reads them back by index, rejecting a bad port or
 * protocol before anything is changed.
 */
#include "web/upload_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <iterator>

#include "platform/ini_file.h"

namespace {

constexpr const char* kSection = "Upload";

// Besides upper-casing, blanks and tabs are cut from both ends, so " sftp " becomes "SFTP"; an
// all-blank value gives an empty string.
std::string upperCase(std::string t) {
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::toupper(c); });
  const auto b = t.find_first_not_of(" \t"), e = t.find_last_not_of(" \t");
  return b == std::string::npos ? std::string() : t.substr(b, e - b + 1);
}

// Case is ignored, so "Yes" and "TRUE" count as true; any other text, including an empty value or
// one with surrounding blanks, gives def.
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
  // An existing file is narrowed by name: opening it for writing would fail
  // on a file without write bits and leave it readable by others.
  struct stat st {};
  // Only an existing regular file takes this path; anything else goes on to open, which creates
  // the file when it is missing.
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    // Only the permission bits are compared: a file at 0644 is changed to 0600, while one already
    // at 0600 needs no chmod.
    if ((st.st_mode & 0777) != 0600 && ::chmod(path.c_str(), 0600) != 0) {
      if (error) *error = path.string() + ": its rights cannot be narrowed to its owner";
      return false;
    }
    return true;
  }
  // O_CREAT without O_TRUNC leaves any content in place. The fchmod after it sets the mode to
  // exactly 0600, whatever the umask did to the mode given to open.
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

// Protocol is matched exactly; any value other than "FTPS" or "SFTP" leaves both flags false,
// which is plain FTP.
FtpOptions UploadSettings::ftpOptions() const {
  FtpOptions o;
  o.host = Host;
  o.port = Port;
  o.user = User;
  o.password = Password;
  o.passive = Passive;
  o.ftps = Protocol == "FTPS";
  o.sftp = Protocol == "SFTP";
  o.keyFile = KeyFile;
  o.hostKeySha256 = HostKeySHA256;
  o.pinnedPublicKey = TrustedFingerprint;
  return o;
}

// When the file is missing, the defaults are written out and returned; a failed save only fills
// error.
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
  // A port outside 1 to 65535 falls back to 21, so both 0 and 70000 are read as 21.
  if (s.Port <= 0 || s.Port > 65535) s.Port = 21;
  s.User = ini.readString(kSection, "User", "");
  s.Password = ini.readString(kSection, "Password", "");
  s.WebHost = ini.readString(kSection, "WebHost", "");
  s.AlternateHost = ini.readString(kSection, "AlternateHost", "");
  s.DomainFolder = ini.readString(kSection, "DomainFolder", "");
  const std::string protocol = upperCase(ini.readString(kSection, "Protocol", ""));
  // The Protocol key wins when it names a known protocol. Otherwise a separate FTPS key set true
  // selects FTPS, and failing that Protocol keeps its default.
  if (protocol == "FTP" || protocol == "FTPS" || protocol == "SFTP") s.Protocol = protocol;
  else if (parseBool(ini.readString(kSection, "FTPS", ""), false)) s.Protocol = "FTPS";
  s.KeyFile = ini.readString(kSection, "KeyFile", "");
  s.HostKeySHA256 = ini.readString(kSection, "HostKeySHA256", "");
  // A missing or unreadable Passive value gives passive mode.
  s.Passive = parseBool(ini.readString(kSection, "Passive", ""), true);
  s.TrustedFingerprint = ini.readString(kSection, "TrustedFingerprint", "");
  s.StyleHost = ini.readString(kSection, "StyleHost", "");
  s.FontHost = ini.readString(kSection, "FontHost", "");
  s.BiographyHost = ini.readString(kSection, "BiographyHost", "");
  s.HomePage = ini.readString(kSection, "HomePage", "");
  return s;
}

// Keys are written one after another, and the chain stops at the first failed write, leaving that
// write's error. The rights are narrowed before any write, so the password never sits in a file
// that others can read.
bool SaveUploadSettings(const std::filesystem::path& folder, const UploadSettings& s, std::string* error) {
  const auto path = folder / kUploadSettingsFile;
  if (!ensurePrivateFile(path, error)) return false;
  IniFile ini(path);
  // Booleans are stored as "True" or "False", which parseBool reads back without regard to case.
  const auto yes = [](bool b) { return b ? "True" : "False"; };
  return ini.writeString(kSection, "Host", s.Host, error) && ini.writeInteger(kSection, "Port", s.Port, error) &&
         ini.writeString(kSection, "User", s.User, error) &&
         ini.writeString(kSection, "Password", s.Password, error) &&
         ini.writeString(kSection, "WebHost", s.WebHost, error) &&
         ini.writeString(kSection, "AlternateHost", s.AlternateHost, error) &&
         ini.writeString(kSection, "DomainFolder", s.DomainFolder, error) &&
         ini.writeString(kSection, "Protocol", s.Protocol, error) &&
         ini.writeString(kSection, "KeyFile", s.KeyFile, error) &&
         ini.writeString(kSection, "HostKeySHA256", s.HostKeySHA256, error) &&
         ini.writeString(kSection, "Passive", yes(s.Passive), error) &&
         ini.writeString(kSection, "TrustedFingerprint", s.TrustedFingerprint, error) &&
         ini.writeString(kSection, "StyleHost", s.StyleHost, error) &&
         ini.writeString(kSection, "FontHost", s.FontHost, error) &&
         ini.writeString(kSection, "BiographyHost", s.BiographyHost, error) &&
         ini.writeString(kSection, "HomePage", s.HomePage, error);
}

namespace {
// This order is the form's field order: label i pairs with values[i] and kinds[i] below and with
// the indices that ReadUploadSettingsFields reads.
const char* const kFieldLabels[] = {"FTP host",
                                    "Port (21 FTP, 22 SFTP)",
                                    "User name",
                                    "Password (or key passphrase)",
                                    "Protocol",
                                    "SFTP key file",
                                    "SFTP host key (SHA256:...)",
                                    "Web host",
                                    "Alternate host",
                                    "Domain folder",
                                    "Passive mode",
                                    "Trusted key (sha256//...)",
                                    "Style sheet host",
                                    "Web font host",
                                    "Biography host",
                                    "Home page of the results provider"};
}  // namespace

std::vector<OperatorUi::Field> UploadSettingsFields(const UploadSettings& s) {
  using F = OperatorUi::Field;
  const std::string values[] = {s.Host,          std::to_string(s.Port), s.User,         s.Password,
                                s.Protocol,      s.KeyFile,              s.HostKeySHA256, s.WebHost,
                                s.AlternateHost, s.DomainFolder,         s.Passive ? "True" : "False",
                                s.TrustedFingerprint, s.StyleHost, s.FontHost, s.BiographyHost, s.HomePage};
  // The password is shown as a Secret field, the protocol as a Choice and passive mode as a Check
  // box; all other fields are shown as text or numbers.
  const F::Kind kinds[] = {F::Text, F::Number, F::Text, F::Secret, F::Choice, F::Text, F::Text, F::Text,
                           F::Text, F::Text,   F::Check, F::Text,  F::Text,   F::Text, F::Text, F::Text};
  std::vector<F> fields;
  for (std::size_t i = 0; i < std::size(values); ++i) fields.push_back({kFieldLabels[i], kinds[i], values[i]});
  // Index 4 is the protocol field, so its choices are the three protocols that are accepted on
  // reading.
  fields[4].choices = {"FTP", "FTPS", "SFTP"};
  return fields;
}

bool ReadUploadSettingsFields(const std::vector<OperatorUi::Field>& fields, UploadSettings& settings,
                              std::string* error) {
  // A form with a different number of fields is refused as a whole, which keeps indices 0 to 15
  // below in range.
  if (fields.size() != std::size(kFieldLabels)) {
    if (error) *error = "The upload settings form is incomplete";
    return false;
  }
  const auto trimmed = [&](std::size_t i) {
    const std::string& v = fields[i].value;
    const auto b = v.find_first_not_of(" \t"), e = v.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : v.substr(b, e - b + 1);
  };
  const std::string port = trimmed(1);
  int portNumber = 0;
  // The five-digit limit keeps stoi from overflowing. For example, "021" gives 21, "99999" passes
  // this test but fails the range check, and "21a" leaves the port at 0 and is refused.
  const bool digits = !port.empty() && port.size() <= 5 &&
                      std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); });
  if (digits) portNumber = std::stoi(port);
  if (portNumber < 1 || portNumber > 65535) {
    if (error) *error = "Port must be a number from 1 to 65535 (21 for FTP): \"" + fields[1].value + "\"";
    return false;
  }
  // The value is trimmed and upper-cased first, so " ftps" is accepted as FTPS.
  const std::string protocol = upperCase(fields[4].value);
  if (protocol != "FTP" && protocol != "FTPS" && protocol != "SFTP") {
    if (error) *error = "Protocol must be FTP, FTPS or SFTP: \"" + fields[4].value + "\"";
    return false;
  }
  // The changes go into a copy, and any member not set below keeps its current value.
  UploadSettings s = settings;
  s.Host = trimmed(0);
  s.Port = portNumber;
  s.User = trimmed(2);
  s.Password = trimmed(3);  // the INI file keeps no blanks at a value's ends
  s.Protocol = protocol;
  s.KeyFile = trimmed(5);
  s.HostKeySHA256 = trimmed(6);
  s.WebHost = trimmed(7);
  s.AlternateHost = trimmed(8);
  s.DomainFolder = trimmed(9);
  // Text that is not a recognised boolean keeps the current passive setting.
  s.Passive = parseBool(fields[10].value, s.Passive);
  s.TrustedFingerprint = trimmed(11);
  s.StyleHost = trimmed(12);
  s.FontHost = trimmed(13);
  s.BiographyHost = trimmed(14);
  s.HomePage = trimmed(15);
  // The caller's settings change only here, after both checks have passed.
  settings = std::move(s);
  return true;
}
