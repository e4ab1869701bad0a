/*
 * Checks readSettings and writeSettings on Resolution.ini. A missing or binary file reads as all
 * defaults, and each bad key falls back on its own while good keys beside it are kept. Writing
 * replaces the whole file with one [Settings] block of twelve keys in a fixed order and leaves no
 * temporary file behind. A [Screens] section is added only once a screen choice has been made.
 */
#include <gtest/gtest.h>

#include "standalone/lumaro_settings.h"
#include "lumaro_test_util.h"

namespace {

using namespace lumaro;
using namespace lumaro::testing;

TEST(Settings, MissingFileGivesTheDefaults) {
  TempDir dir;
  LumaroSettings s = readSettings(dir / "Resolution.ini");
  EXPECT_EQ(s.left, 801);
  EXPECT_EQ(s.top, 0);
  EXPECT_EQ(s.width, 800);
  EXPECT_EQ(s.height, 600);
  EXPECT_EQ(s.backColor, 8454143u);
  EXPECT_TRUE(s.showBorder);
  EXPECT_EQ(s.font.name, "Arial");
  EXPECT_EQ(s.font.size, 18);
  EXPECT_TRUE(s.font.bold);
  EXPECT_EQ(s.fontColor, 255u);
  EXPECT_EQ(s.displayFile, "");
  EXPECT_EQ(s.backgroundImage, "");
}

// Left and top reject text and clamp to 0..9999 (-50 gives 0, 123456 gives 9999); colour values
// the reader rejects, FSize 0 and ShowBorder=x each revert to their default alone.
TEST(Settings, BadValuesFallBackKeyByKey) {
  TempDir dir;
  writeFile(dir / "Resolution.ini",
            "[Settings]\r\nSLeft=12abc\r\nSTop=-50\r\nSWidth=123456\r\nSHeight=720\r\n"
            "BColor=16777216\r\nFColor=-16777201\r\nFSize=0\r\nFName=Verdana\r\nShowBorder=x\r\n");
  LumaroSettings s = readSettings(dir / "Resolution.ini");
  EXPECT_EQ(s.left, 801);     // letters: the default
  EXPECT_EQ(s.top, 0);        // the edits take 0..9999
  EXPECT_EQ(s.width, 9999);
  EXPECT_EQ(s.height, 720);   // good values survive beside bad ones
  EXPECT_EQ(s.backColor, 8454143u);
  EXPECT_EQ(s.fontColor, 255u);
  EXPECT_EQ(s.font.size, 18);
  EXPECT_EQ(s.font.name, "Verdana");
  EXPECT_TRUE(s.showBorder);
}

// 2000 bytes of a repeating byte pattern hold no usable key, so every field keeps its default.
TEST(Settings, BinaryFileReadsAsDefaults) {
  TempDir dir;
  std::string junk;
  for (int i = 0; i < 2000; ++i) junk += static_cast<char>((i * 91) & 0xFF);
  writeFile(dir / "Resolution.ini", junk);
  EXPECT_EQ(readSettings(dir / "Resolution.ini").left, 801);
}

// The [Other] section and the unknown Extra key are dropped; the file becomes exactly the twelve
// keys. Reading it back restores the font, the display file and the border flag.
TEST(Settings, WriteGivesExactlyTheTwelveKeysInOrder) {
  TempDir dir;
  writeFile(dir / "Resolution.ini", "[Other]\r\nKeep=1\r\n[Settings]\r\nSLeft=5\r\nExtra=2\r\n");
  LumaroSettings s;
  s.left = 1920;
  s.top = 10;
  s.width = 1280;
  s.height = 720;
  s.backColor = 0;
  s.showBorder = false;
  s.font = {"Liberation Sans", 40, true, false, false, false};
  s.fontColor = 0xFFFFFF;
  s.displayFile = "/srv/meet/Main.txt";
  s.backgroundImage = "C:\\Boards\\pool.bmp";
  ASSERT_TRUE(writeSettings(dir / "Resolution.ini", s));
  EXPECT_EQ(*textfile::readBytes(dir / "Resolution.ini"),
            "[Settings]\r\nSLeft=1920\r\nSTop=10\r\nSWidth=1280\r\nSHeight=720\r\nBColor=0\r\nShowBorder=0\r\n"
            "FName=Liberation Sans\r\nFSize=40\r\nFBold=1\r\nFColor=16777215\r\nDisplayFile=/srv/meet/Main.txt\r\n"
            "BackgroundImage=C:\\Boards\\pool.bmp\r\n");
  LumaroSettings back = readSettings(dir / "Resolution.ini");
  EXPECT_EQ(back.font, s.font);
  EXPECT_EQ(back.displayFile, s.displayFile);
  EXPECT_FALSE(back.showBorder);
  // The folder holds only Resolution.ini after the write.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary left
}

// Adding italic to the default bold font makes the font read back as not bold.
TEST(Settings, BoldOnlyWhenTheStyleIsExactlyBold) {
  TempDir dir;
  LumaroSettings s;
  s.font.italic = true;
  ASSERT_TRUE(writeSettings(dir / "Resolution.ini", s));
  EXPECT_FALSE(readSettings(dir / "Resolution.ini").font.bold);
}

}  // namespace

namespace lumaro {
namespace {
using namespace lumaro::testing;

// The default settings choose no screen, so no [Screens] section is written. Once a screen and
// scaling are set, the section follows the settings block after a CR LF, with FullScreen written
// as 0, and it reads back the same.
TEST(Settings, ScreenChoicesGetASectionOnlyWhenMade) {
  TempDir dir;
  LumaroSettings s;
  ASSERT_TRUE(writeSettings(dir / "Resolution.ini", s));
  EXPECT_EQ(textfile::readBytes(dir / "Resolution.ini")->find("[Screens]"), std::string::npos);
  s.screen = "HDMI-2";
  s.scaled = true;
  ASSERT_TRUE(writeSettings(dir / "Resolution.ini", s));
  EXPECT_NE(textfile::readBytes(dir / "Resolution.ini")->find("\r\n[Screens]\r\nScreen=HDMI-2\r\nFullScreen=0\r\nScale=1\r\n"),
            std::string::npos);
  LumaroSettings back = readSettings(dir / "Resolution.ini");
  EXPECT_EQ(back.screen, "HDMI-2");
  EXPECT_FALSE(back.fullScreen);
  EXPECT_TRUE(back.scaled);
}

}  // namespace
}  // namespace lumaro
