// A display file on a real network mount: the meet manager's folder served
// by OpenSSH on loopback and mounted with sshfs (FUSE). A write made on the
// serving side sends no notice through the mount; the poll finds it by its
// fast check all the same.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/tavolux.h"
#include "platform/folder_notices.h"
#include "platform/text_file.h"
#include "tests/support/app_test_util.h"
#include "tests/support/sftp_server.h"

namespace fs = std::filesystem;

namespace {

class SshfsMount {
 public:
  SshfsMount(const SftpServerProcess& server, const fs::path& at) : at_(at) {
    fs::create_directories(at_);
    const std::string command =
        "sshfs -p " + std::to_string(server.port()) + " -o IdentityFile='" + server.otherKey() +
        "' -o BatchMode=yes -o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null -o LogLevel=ERROR " +
        server.user() + "@127.0.0.1: '" + at_.string() + "' 2>&1";
    mounted_ = std::system(command.c_str()) == 0 && ShareKindOf(at_) == ShareKind::Fuse;
  }
  ~SshfsMount() {
    if (mounted_) std::system(("fusermount3 -u -z '" + at_.string() + "' 2>/dev/null").c_str());
  }
  bool Mounted() const { return mounted_; }

 private:
  fs::path at_;
  bool mounted_ = false;
};

}  // namespace

class NetworkShareTest : public WorkingFolderTest {};

TEST_F(NetworkShareTest, AWriteOnTheServingSideIsFoundThroughAnSshfsMount) {
  if (std::system("command -v sshfs >/dev/null && test -w /dev/fuse") != 0)
    GTEST_SKIP() << "sshfs or /dev/fuse is not available";
  const fs::path served = dir_ / "served", mount = dir_ / "mnt";
  fs::create_directories(served);
  ASSERT_TRUE(textfile::writeAtomic(served / "Standing.txt", "10:00:00 Start\r\n"));
  SftpServerProcess server;
  ASSERT_TRUE(server.start(served));
  server.authorizeOtherKey();
  SshfsMount share(server, mount);
  if (!share.Mounted()) GTEST_SKIP() << "this machine does not allow a FUSE mount";

  OperatorUi ui;
  Tavolux app(dir_, ui);
  int runs = 0;
  QObject::connect(&app.Poll, &ResultsPoll::processed, [&runs] { ++runs; });
  app.Form.DisplayFile.text = (mount / "Standing.txt").string();
  app.Poll.ResultsTimer.setInterval(600000);
  app.Poll.ResultsTimer.start();
  app.Poll.ResultsTimerTimer();
  ASSERT_EQ(runs, 1);
  EXPECT_EQ(app.Poll.NetworkShare(), "FUSE");
  EXPECT_TRUE(app.Poll.ShareTimer.isActive());

  const auto WaitForLines = [&](const std::vector<std::string>& lines) {
    QElapsedTimer t;
    t.start();
    while (app.Form.MainMemo.lines != lines && t.elapsed() < 10000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return app.Form.MainMemo.lines == lines;
  };
  // Written in place and by rename, on the other side of the share.
  {
    std::ofstream out(served / "Standing.txt", std::ios::binary | std::ios::trunc);
    out << "10:00:01 In place\r\nsecond line\r\n";
  }
  EXPECT_TRUE(WaitForLines({"10:00:01 In place", "second line"}));
  ASSERT_TRUE(textfile::writeAtomic(served / "Standing.txt", "10:00:02 Renamed\r\n"));
  EXPECT_TRUE(WaitForLines({"10:00:02 Renamed"}));
}
