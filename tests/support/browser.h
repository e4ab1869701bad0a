#pragma once
// A generated page as a visitor's browser shows it: headless Chromium loads
// it, runs its scripts, and gives back the document; a screenshot is kept in
// the build folder's "site-shots" for a person to look at.
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <filesystem>
#include <optional>
#include <string>

// The document after loading `page`; nullopt when Chromium is not installed.
inline std::optional<std::string> BrowseFile(const std::filesystem::path& page, const std::string& shotName) {
  const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
  if (chromium.isEmpty()) return std::nullopt;
  const QString shots = QString(TAVOLUX_BINARY_DIR) + "/site-shots";
  QDir().mkpath(shots);
  QTemporaryDir profile;
  const QString shot = shots + "/" + QString::fromStdString(shotName) + ".png";
  QProcess p;
  p.start(chromium, {"--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars", "--no-first-run",
                     "--allow-file-access-from-files", "--user-data-dir=" + profile.path(), "--window-size=1024,768",
                     "--virtual-time-budget=2000", "--dump-dom", "--screenshot=" + shot,
                     "file://" + QString::fromStdString(page.string())});
  p.waitForFinished(60000);
  return p.readAllStandardOutput().toStdString();
}
