#pragma once
// The two things the hidraw backend does with what the kernel hands it, kept
// apart from hidapi and sysfs so they can be tried on plain bytes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>

namespace vx320 {

// Vendor and product from a HID device's sysfs uevent text: its first line
// "HID_ID=<bus>:<vendor>:<product>" (hex) that parses. False without one.
bool ParseUeventHidId(std::istream& uevent, std::uint16_t& vendor, std::uint16_t& product);

// Reads one input report into `buffer` with its report ID in byte 0. hidraw
// leaves out the ID of unnumbered reports, so for those `readRaw` fills from
// byte 1 and byte 0 is set to 0: byte 1 is always the first data byte.
// Returns what `readRaw` returns (bytes, 0 for nothing, -1 for an error),
// the put-back byte counted.
int ReadReportWithId(bool numbered, std::uint8_t* buffer, std::size_t length,
                     const std::function<int(std::uint8_t* into, std::size_t length)>& readRaw);

}  // namespace vx320
