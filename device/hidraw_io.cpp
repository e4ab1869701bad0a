/*
 * Reads the vendor and product from the HID_ID line of a sysfs uevent, and reads input reports so
 * that byte 0 always holds a report ID, with a 0 put in front of unnumbered hidraw reports.
 */
#include "hidraw_io.h"

#include <cstdio>
#include <string>

namespace vx320 {

bool ParseUeventHidId(std::istream& uevent, std::uint16_t& vendor, std::uint16_t& product) {
  std::string line;
  while (std::getline(uevent, line)) {
    unsigned bus = 0, v = 0, p = 0;
    if (std::sscanf(line.c_str(), "HID_ID=%x:%x:%x", &bus, &v, &p) == 3) {
      vendor = static_cast<std::uint16_t>(v);
      product = static_cast<std::uint16_t>(p);
      return true;
    }
  }
  return false;
}

int ReadReportWithId(bool numbered, std::uint8_t* buffer, std::size_t length,
                     const std::function<int(std::uint8_t*, std::size_t)>& readRaw) {
  if (numbered) return readRaw(buffer, length);
  // Below 2 bytes there is no room for the ID byte plus one data byte, so nothing is read.
  if (length < 2) return 0;
  buffer[0] = 0;
  int n = readRaw(buffer + 1, length - 1);
  // An unnumbered 2-byte report gives n = 2 and returns 3; 0 and -1 pass through unchanged.
  return n > 0 ? n + 1 : n;
}

}  // namespace vx320
