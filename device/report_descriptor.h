#pragma once
// Report lengths from a raw HID report descriptor. hidraw hands us the
// descriptor but not the lengths the device's reports have.
#include <cstddef>
#include <cstdint>

#include "hid_backend.h"

namespace vx320 {

struct DescriptorInfo {
  HidCaps caps;
  bool numberedReports = false;  // reports carry a report ID byte on the wire
};

// False when the descriptor is malformed.
bool ParseReportDescriptor(const std::uint8_t* data, std::size_t size, DescriptorInfo& info);

}  // namespace vx320
