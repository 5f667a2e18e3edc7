/*
 * Makes a fresh temporary folder, points HOME and the XDG variables of this process into it, and
 * deletes the whole tree when the TestHome goes. The environment is shared by the process, so code
 * that looks up these folders must run after the constructor.
 */
#include "TestHome.h"

#include <array>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace gtk_test_support {

namespace {

std::filesystem::path MakeTemporaryFolder(const std::string& prefix) {
  // mkdtemp writes the chosen letters over the six X's in place, so it needs this writable string,
  // which then holds the real path.
  std::string name = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (::mkdtemp(name.data()) == nullptr) {
    throw std::runtime_error("no temporary folder for the test home");
  }
  return name;
}

// Each folder private to its owner, as XDG_RUNTIME_DIR must be.
void PointUserFoldersAt(const std::filesystem::path& home) {
  const std::array<std::pair<const char*, const char*>, 6> folders{{{"HOME", ""},
                                                                    {"XDG_DATA_HOME", "share"},
                                                                    {"XDG_CACHE_HOME", "cache"},
                                                                    {"XDG_CONFIG_HOME", "config"},
                                                                    {"XDG_STATE_HOME", "state"},
                                                                    {"XDG_RUNTIME_DIR", "run"}}};
  // An empty name makes home / name the home itself with a trailing slash, so HOME is the parent
  // of the other five.
  for (const auto& [variable, name] : folders) {
    const auto folder = home / name;
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    ::setenv(variable, folder.c_str(), 1);
  }
}

}  // namespace

TestHome::TestHome(const std::string& prefix) : path_(MakeTemporaryFolder(prefix)) {
  try {
    // A constructor that throws gets no destructor call, so the folder is removed here before the
    // error goes on.
    PointUserFoldersAt(path_);
  } catch (...) {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    throw;
  }
}

TestHome::~TestHome() {
  // The error_code overload reports a failed removal without throwing, which in a destructor would
  // end the process.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path HomeFolder() {
  const char* home = std::getenv("HOME");
  // A path must not be built from a null pointer, so an unset HOME gives an empty path.
  return home == nullptr ? std::filesystem::path() : std::filesystem::path(home);
}

}  // namespace gtk_test_support
