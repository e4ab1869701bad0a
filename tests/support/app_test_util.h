/*
 * Gives each test its own folder under the system temp directory, named from the process id and
 * the test's name so concurrent runs and tests do not collide; SetUp empties and recreates it.
 * TearDown first adds owner permissions back to the folder, so a test that locked it can still
 * have it removed, ignoring any errors. Write, Stamp and Read work on files inside it, and Read
 * yields "<missing>" when a file can't be read.
 */
#pragma once
// A fresh working folder per test, removed afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/text_file.h"

class WorkingFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("tavolux_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(dir_, ec);
  }
  std::filesystem::path Write(const std::string& name, const std::string& bytes) {
    std::filesystem::path p = dir_ / name;
    EXPECT_TRUE(textfile::writeAtomic(p, bytes));
    return p;
  }
  // Gives a file a modification time `ms` milliseconds after a fixed moment.
  void Stamp(const std::filesystem::path& p, int ms) {
    std::filesystem::last_write_time(p, base_ + std::chrono::milliseconds(ms));
  }
  std::string Read(const std::filesystem::path& p) { return textfile::readBytes(p).value_or("<missing>"); }

  std::filesystem::path dir_;
  // Set once per fixture, an hour before its construction, so every Stamp(p, ms) lands in the past
  // and ordered by ms.
  std::filesystem::file_time_type base_ = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
};
