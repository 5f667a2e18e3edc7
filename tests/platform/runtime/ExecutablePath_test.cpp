/*
 * Checks that a program finds its own full path and that a path is cut to its folder with the
 * slash kept.
 */
#include "platform/runtime/ExecutablePath.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(ExecutablePath, IsTheFullPathOfThisTestProgram) {
  const std::filesystem::path path = platform::ExecutablePath();
  EXPECT_TRUE(path.is_absolute());
  // The test program has to be built under this name.
  EXPECT_EQ(path.filename(), "runtime_tests");
  EXPECT_TRUE(std::filesystem::equivalent(path, "/proc/self/exe"));
}

TEST(FolderOf, KeepsEverythingUpToTheLastSlash) {
  EXPECT_EQ(platform::FolderOf("/opt/walker/Project1"), "/opt/walker/");
  EXPECT_EQ(platform::FolderOf("/Project1"), "/");
  EXPECT_EQ(platform::FolderOf("/opt/walker/"), "/opt/walker/");
  EXPECT_EQ(platform::FolderOf("/opt/my.dir/Project1.bin"), "/opt/my.dir/");
  // Without a slash there is no folder part.
  EXPECT_EQ(platform::FolderOf("Project1"), "");
  EXPECT_EQ(platform::FolderOf(""), "");
}

}  // namespace
