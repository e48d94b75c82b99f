// The user's data folder from the environment, and where the export folder goes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "scene/UserFolders.h"

namespace fs = std::filesystem;
using orvel::ExportHome;
using orvel::UserDataFolder;
using orvel::UserExportFolder;

namespace {

// Sets or clears an environment variable for the life of the object.
class EnvVar {
 public:
  // The old value is copied before anything changes, because the pointer from getenv may stop
  // being valid once setenv or unsetenv runs. An empty optional unsets the variable while an empty
  // string sets it to nothing, two states the cases below keep apart.
  EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~EnvVar() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass string literals.
  const char* name_;
  // Stays empty when the variable was not set, so the destructor unsets it again instead of
  // leaving an empty value.
  std::optional<std::string> old_;
};

TEST(UserDataFolder, FollowsTheBaseDirectoryRules) {
  struct Case {
    std::optional<std::string> data, home;
    fs::path expected;
  } cases[] = {
      {"/x/data", "/home/u", "/x/data/orvel"},
      {std::nullopt, "/home/u", "/home/u/.local/share/orvel"},
      {"", "/home/u", "/home/u/.local/share/orvel"},
      {"relative/data", "/home/u", "/home/u/.local/share/orvel"},  // only absolute paths count
      {"/x/data", std::nullopt, "/x/data/orvel"},
      {std::nullopt, std::nullopt, ""},
      {std::nullopt, "", ""},
  };
  for (const Case& c : cases) {
    EnvVar data("XDG_DATA_HOME", c.data);
    EnvVar home("HOME", c.home);
    EXPECT_EQ(UserDataFolder(), c.expected)
        << "XDG_DATA_HOME=" << c.data.value_or("(unset)") << " HOME=" << c.home.value_or("(unset)");
    // With no data folder the export folder must be empty too; joining would turn "" into the
    // relative path "ScreenSave".
    EXPECT_EQ(UserExportFolder(), c.expected.empty() ? fs::path() : c.expected / "ScreenSave");
  }
}

TEST(ExportHome, AWritableEditorFolderKeepsTheExportBesideIt) {
  const fs::path dir = fs::temp_directory_path() / ("export_home_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  EnvVar data("XDG_DATA_HOME", "/x/data");
  EXPECT_EQ(ExportHome(dir), dir);
  fs::remove_all(dir);
}

// Root may write /usr/libexec/orvel, but an export there would be left behind by a purge.
TEST(ExportHome, AnInstalledEditorAlwaysExportsIntoTheDataFolder) {
  const fs::path root = fs::temp_directory_path() / ("export_home_i_" + std::to_string(::getpid()));
  // The trailing slash in "orvel/" must not hide the match, "orvel-old" must not match by its
  // beginning, and "orvel" without "libexec" above it does not count.
  struct Case {
    fs::path dir;
    bool installed;
  } cases[] = {
      {root / "usr" / "libexec" / "orvel", true},
      {root / "usr" / "local" / "libexec" / "orvel/", true},
      {root / "build" / "bin", false},
      {root / "libexec" / "orvel-old", false},
      {root / "orvel", false},
  };
  EnvVar data("XDG_DATA_HOME", "/x/data");
  for (const Case& c : cases) {
    fs::create_directories(c.dir);
    // An unwritable folder would go to the data folder anyway, so an installed row would then
    // prove nothing.
    ASSERT_EQ(::access(c.dir.c_str(), W_OK), 0);
    EXPECT_EQ(orvel::IsInstalledProgramFolder(c.dir), c.installed) << c.dir;
    EXPECT_EQ(ExportHome(c.dir), c.installed ? fs::path("/x/data/orvel") : c.dir) << c.dir;
  }
  // The test does not create this folder, so the answer has to come from the path alone.
  EXPECT_TRUE(orvel::IsInstalledProgramFolder("/usr/libexec/orvel"));
  fs::remove_all(root);
}

TEST(ExportHome, AFolderTheUserCannotWriteSendsItToTheDataFolder) {
  EnvVar data("XDG_DATA_HOME", "/x/data");
  // /proc/self is not writable even for the superuser.
  EXPECT_EQ(ExportHome("/proc/self"), fs::path("/x/data/orvel"));
  // A folder that does not exist counts as one that cannot be written.
  EXPECT_EQ(ExportHome("/nonexistent/folder"), fs::path("/x/data/orvel"));
}

}  // namespace
