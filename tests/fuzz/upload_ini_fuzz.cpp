// Upload.ini on any bytes: the settings read are usable, the file ends up
// readable by its owner only, and writing them back reads back the same.
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "tests/fuzz/fuzz_app.h"
#include "web/upload_settings.h"

namespace fs = std::filesystem;

namespace {

// Field-by-field equality over the settings listed here, used to check that a save followed by a
// load gives back what was saved.
bool Same(const UploadSettings& a, const UploadSettings& b) {
  return a.Host == b.Host && a.Port == b.Port && a.User == b.User && a.Password == b.Password &&
         a.WebHost == b.WebHost && a.AlternateHost == b.AlternateHost && a.DomainFolder == b.DomainFolder &&
         a.Protocol == b.Protocol && a.KeyFile == b.KeyFile && a.HostKeySHA256 == b.HostKeySHA256 && a.Passive == b.Passive && a.TrustedFingerprint == b.TrustedFingerprint &&
         a.StyleHost == b.StyleHost && a.FontHost == b.FontHost && a.BiographyHost == b.BiographyHost &&
         a.HomePage == b.HomePage;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Built once per process; each run then reuses the same folder.
  static const fs::path folder = [] {
    fs::path f = fuzz::Folder() / "upload";
    fs::create_directories(f);
    return f;
  }();
  const fs::path file = fuzz::AsFile(data, size, "Upload.ini");
  // Moving the input into place replaces the previous run's settings file, so every load sees only
  // this input.
  fs::rename(file, folder / kUploadSettingsFile);
  std::string error;
  const UploadSettings first = LoadUploadSettings(folder, &error);
  // Whatever the bytes, the loaded port must fall in 1..65535.
  if (first.Port < 1 || first.Port > 65535) std::abort();
  struct stat st {};
  // After loading, the file must have no group or other permission bits; a failed stat also counts
  // as failure.
  if (::stat((folder / kUploadSettingsFile).c_str(), &st) != 0 || (st.st_mode & 077) != 0) std::abort();
  (void)first.ftpOptions();
  UploadSettings shown;
  // The settings as fields must read back without error.
  if (!ReadUploadSettingsFields(UploadSettingsFields(first), shown, &error)) std::abort();

  // The round trip is only checked when the save succeeds; a failed save is not a crash.
  if (SaveUploadSettings(folder, first, &error) && !Same(LoadUploadSettings(folder, &error), first)) std::abort();
  return 0;
}
