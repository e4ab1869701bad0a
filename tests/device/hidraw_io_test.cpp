/*
 * Tests two helpers. ParseUeventHidId scans text line by line for the first HID_ID line with hex
 * bus, vendor and product fields, and returns the vendor and product. ReadReportWithId wraps a
 * read function so that a device without numbered reports still gives back a buffer that starts
 * with a report ID, here 0. FakeRead supplies what such a read returns and records the length it
 * was given.
 */
#include "hidraw_io.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Fields may be of any width and in either case of hex; a line with only two fields, a key that
// does not start the line, or empty text finds nothing.
TEST(HidrawIo, VendorAndProductFromTheUeventText) {
  struct Case {
    const char* text;
    bool found;
    std::uint16_t vendor, product;
  } cases[] = {
      {"DRIVER=hid-generic\nHID_ID=0003:0000046D:0000C52B\nHID_NAME=Logitech USB Receiver\n", true, 0x046D, 0xC52B},
      {"HID_ID=0005:1234:abcd", true, 0x1234, 0xABCD},
      {"HID_ID=garbage\nHID_ID=0003:00000001:00000002\n", true, 1, 2},  // the first line that parses
      {"HID_NAME=x\nHID_PHYS=usb-0000:00:14.0-1/input0\n", false, 0, 0},
      {"HID_ID=0003:0000046D\n", false, 0, 0},
      {"XHID_ID=0003:0000046D:0000C52B\n", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.text);
    // Preset to 0xFFFF and only compared when a match is reported.
    std::uint16_t vendor = 0xFFFF, product = 0xFFFF;
    EXPECT_EQ(vx320::ParseUeventHidId(in, vendor, product), c.found) << c.text;
    if (c.found) {
      EXPECT_EQ(vendor, c.vendor) << c.text;
      EXPECT_EQ(product, c.product) << c.text;
    }
  }
}

// A reader that hands over `report`, or returns `result` when there is none.
struct FakeRead {
  std::vector<std::uint8_t> report;
  int result = 0;
  std::size_t asked = 0;
  // Copies the whole report whatever length is passed, so the tests keep their reports shorter
  // than the buffer.
  int operator()(std::uint8_t* into, std::size_t length) {
    asked = length;
    if (report.empty()) return result;
    std::copy(report.begin(), report.end(), into);
    return static_cast<int>(report.size());
  }
};

TEST(HidrawIo, UnnumberedReportsGetReportIdZeroInFront) {
  std::uint8_t buffer[9] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
  FakeRead raw{{0x11, 0x22, 0x33}};
  // Unnumbered: the read goes to buffer+1 with 9 - 1 = 8 bytes, byte 0 becomes 0, and the count
  // grows by one, 3 + 1 = 4; byte 4 keeps its old value.
  EXPECT_EQ(vx320::ReadReportWithId(false, buffer, sizeof buffer, std::ref(raw)), 4);
  EXPECT_EQ(raw.asked, 8u);
  EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + 5), (std::vector<std::uint8_t>{0x00, 0x11, 0x22, 0x33, 0xEE}));

  // A numbered report brings its own ID byte.
  FakeRead numbered{{0x02, 0x11, 0x22}};
  // Numbered: the whole 9 bytes are offered and the count comes back unchanged.
  EXPECT_EQ(vx320::ReadReportWithId(true, buffer, sizeof buffer, std::ref(numbered)), 3);
  EXPECT_EQ(numbered.asked, 9u);
  EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + 3), (std::vector<std::uint8_t>{0x02, 0x11, 0x22}));

  // Nothing and errors pass through; no room for a data byte reads nothing.
  for (bool n : {false, true}) {
    FakeRead timeout{{}, 0}, failed{{}, -1};
    EXPECT_EQ(vx320::ReadReportWithId(n, buffer, sizeof buffer, std::ref(timeout)), 0);
    EXPECT_EQ(vx320::ReadReportWithId(n, buffer, sizeof buffer, std::ref(failed)), -1);
  }
  FakeRead never{{0x11}};
  // A one-byte buffer leaves no room after the ID byte, so 0 is returned without calling the read.
  EXPECT_EQ(vx320::ReadReportWithId(false, buffer, 1, std::ref(never)), 0);
  EXPECT_EQ(never.asked, 0u);
}

}  // namespace
