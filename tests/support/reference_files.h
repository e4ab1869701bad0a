#pragma once
// Whole outputs compared with reference files in tests/fixtures/reference.
// After a deliberate change of an output, regenerate them with
//   TAVOLUX_UPDATE_REFS=1 scripts/test -R <test>
// and read the diff of tests/fixtures/reference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/text_file.h"

inline void CompareWithReference(const std::string& name, const std::string& bytes) {
  std::filesystem::path ref = std::filesystem::path(TAVOLUX_FIXTURES) / "reference" / name;
  if (std::getenv("TAVOLUX_UPDATE_REFS")) {
    std::filesystem::create_directories(ref.parent_path());
    ASSERT_TRUE(textfile::writeAtomic(ref, bytes));
    return;
  }
  EXPECT_EQ(bytes, textfile::readBytes(ref).value_or("<missing>")) << "differs from " << ref;
}

// The time stamp of a TV file is the only part that changes from run to run.
inline std::string WithoutTimeStamp(std::string xml) {
  std::size_t from = xml.find("<last_updated>"), to = xml.find("</last_updated>");
  if (from != std::string::npos && to != std::string::npos) xml.replace(from, to + 15 - from, "<last_updated/>");
  return xml;
}
