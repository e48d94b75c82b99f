// A fresh folder for the running test under the system's temporary folder: named after the
// given prefix, the process and the test, emptied if a run before left it, and made. A
// parameterised test's name ("Case/0") is one folder's name here ("Case_0"), so that the
// test's tear-down, removing the folder, leaves nothing behind.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace orvel::fakes {

inline std::filesystem::path FreshTestFolder(const std::string& prefix) {
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::replace(name.begin(), name.end(), '/', '_');
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()) + "_" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace orvel::fakes
