#include "report_descriptor.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct DescriptorCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  bool ok;
  std::uint16_t input, output, feature;
  bool numbered;
};

TEST(ReportDescriptor, GivesLongestReportsWithTheirIdByte) {
  const DescriptorCase cases[] = {
      // Vendor page, no report IDs: 2-byte input, 2-byte output.
      {"unnumbered",
       {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75, 0x08, 0x95, 0x02, 0x09, 0x01, 0x81, 0x02,
        0x09, 0x01, 0x91, 0x02, 0xC0},
       true, 3, 3, 0, false},
      // Report 1 has 8 input bytes, report 2 has 4 plus a 3-bit field; feature report 3.
      {"numbered",
       {0xA1, 0x01, 0x85, 0x01, 0x75, 0x08, 0x96, 0x08, 0x00, 0x81, 0x02, 0x85, 0x02, 0x95, 0x04,
        0x81, 0x02, 0x75, 0x01, 0x95, 0x03, 0x81, 0x02, 0x85, 0x03, 0x75, 0x08, 0x95, 0x10, 0xB1,
        0x02, 0xC0},
       true, 9, 0, 17, true},
      // Push and pop restore the report size and count.
      {"push pop",
       {0x75, 0x08, 0x95, 0x01, 0xA4, 0x95, 0x05, 0xB1, 0x02, 0xB4, 0x81, 0x02},
       true, 2, 0, 6, false},
      {"truncated item", {0x75, 0x08, 0x96, 0x01}, false, 0, 0, 0, false},
      {"pop without push", {0xB4}, false, 0, 0, 0, false},
  };
  for (const DescriptorCase& c : cases) {
    SCOPED_TRACE(c.name);
    vx320::DescriptorInfo info;
    ASSERT_EQ(vx320::ParseReportDescriptor(c.bytes.data(), c.bytes.size(), info), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(info.caps.inputReportLength, c.input);
    EXPECT_EQ(info.caps.outputReportLength, c.output);
    EXPECT_EQ(info.caps.featureReportLength, c.feature);
    EXPECT_EQ(info.numberedReports, c.numbered);
  }
}

}  // namespace
