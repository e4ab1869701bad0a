/*
 * Walks the short items of a raw HID report descriptor, keeping Report Size, Report Count and
 * Report ID as globals that Push and Pop save and restore. Each Input, Output or Feature main item
 * adds size times count bits to its report ID's total for that kind, and the largest total of each
 * kind becomes a byte length. Any Report ID item marks the reports as numbered. Truncated items
 * and a Pop on an empty stack make the descriptor malformed.
 */
#include "report_descriptor.h"

#include <algorithm>
#include <map>
#include <vector>

namespace vx320 {

namespace {

struct Globals {
  std::uint32_t reportSize = 0;
  std::uint32_t reportCount = 0;
  std::uint32_t reportId = 0;
};

// Largest report in bytes, plus the ID byte that every report is read with.
std::uint16_t LongestReport(const std::map<std::uint32_t, std::uint64_t>& bits) {
  std::uint64_t most = 0;
  for (const auto& [id, n] : bits) most = std::max(most, n);
  // A kind with no main items gets length 0, with no ID byte added.
  if (most == 0) return 0;
  // Size 8 with count 2 gives 16 bits, so (16 + 7) / 8 + 1 = 3 bytes.
  return static_cast<std::uint16_t>(std::min<std::uint64_t>((most + 7) / 8 + 1, 0xFFFF));
}

}  // namespace

bool ParseReportDescriptor(const std::uint8_t* data, std::size_t size, DescriptorInfo& info) {
  info = {};
  Globals globals;
  std::vector<Globals> stack;
  std::map<std::uint32_t, std::uint64_t> input, output, feature;  // bits per report ID
  std::size_t i = 0;
  while (i < size) {
    std::uint8_t prefix = data[i++];
    if (prefix == 0xFE) {  // long item: skipped whole
      if (i + 2 > size) return false;
      // A long item's first byte after the prefix is its data size, followed by a tag byte, so it
      // spans 2 + size bytes.
      i += 2 + data[i];
      if (i > size) return false;
      continue;
    }
    std::size_t length = prefix & 0x03;
    // Size code 3 means 4 data bytes, so the code steps 0, 1, 2, 3 give 0, 1, 2, 4.
    if (length == 3) length = 4;
    if (i + length > size) return false;
    std::uint32_t value = 0;
    // Item data is little-endian.
    for (std::size_t k = 0; k < length; ++k) value |= std::uint32_t{data[i + k]} << (8 * k);
    i += length;
    std::uint8_t item = prefix & 0xFC;  // tag and type
    // Uses the globals in force before this item, which is what a main item needs.
    std::uint64_t bits = std::uint64_t{globals.reportSize} * globals.reportCount;
    switch (item) {
      case 0x80: input[globals.reportId] += bits; break;
      case 0x90: output[globals.reportId] += bits; break;
      case 0xB0: feature[globals.reportId] += bits; break;
      case 0x74: globals.reportSize = value; break;
      case 0x94: globals.reportCount = value; break;
      case 0x84:
        globals.reportId = value;
        info.numberedReports = true;
        break;
      case 0xA4: stack.push_back(globals); break;
      case 0xB4:
        // A Pop with no matching Push makes the whole descriptor malformed.
        if (stack.empty()) return false;
        globals = stack.back();
        stack.pop_back();
        break;
      default: break;
    }
  }
  info.caps.inputReportLength = LongestReport(input);
  info.caps.outputReportLength = LongestReport(output);
  info.caps.featureReportLength = LongestReport(feature);
  return true;
}

}  // namespace vx320
