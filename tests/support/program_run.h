#pragma once
// The real program on a standings file: one --once run and its screen dump.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "tests/support/app_test_util.h"

class ProgramRun : public WorkingFolderTest {
 protected:
  // Writes the standings, runs `tavolux --once` with `args` (--set and the
  // like) and returns the screen dump.
  QJsonObject RunOnce(const std::vector<std::string>& standings, const QStringList& args) {
    Write("Standing.txt", textfile::joinLines(standings));
    QStringList all = {"--once", "--working-dir", QString::fromStdString(dir_.string()), "--dump-screens",
                       QString::fromStdString((dir_ / "dump.json").string())};
    all += args;
    QProcess p;
    p.start(QString(TAVOLUX_BINARY_DIR) + "/bin/tavolux", all);
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(QByteArray::fromStdString(Read(dir_ / "dump.json"))).object();
  }
  // The 12 board lines as the program holds them (Windows-1252), one text.
  static std::string BoardText(const QJsonObject& dump) {
    std::vector<std::string> lines;
    for (const auto& v : dump["TNumberBoardForm"].toObject()["lines"].toArray())
      lines.push_back(cp1252::fromUtf8(v.toString().toStdString()));
    return textfile::joinLines(lines);
  }
  // "--set" before each assignment.
  static QStringList Sets(const QStringList& assignments) {
    QStringList args;
    for (const QString& a : assignments) args << "--set" << a;
    return args;
  }
};
