// A page that has loaded and waits costs its page process nothing: no scroll-bar
// animation runs in it, however long the page.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BrowserFixture.h"
#include "ProcessTree.h"

namespace webkit_tests {
namespace {

// How many times the page processes' threads have been woken so far.
long Wakeups() {
  long total = 0;
  for (const auto pid : DescendantsNamed("WebKitWebProces")) {
    std::error_code error;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
      std::ifstream status(task.path() / "status");
      for (std::string line; std::getline(status, line);) {
        if (line.starts_with("voluntary_ctxt_switches:")) {
          total += std::stol(line.substr(line.find(':') + 1));
        }
      }
    }
  }
  return total;
}

class IdlePageTest : public BrowserFixture {
 protected:
  // The wakeups of the page processes over three seconds while `path` waits, loaded, once
  // the view for the next visit is ready.
  long WakeupsWhileWaiting(const std::string& path) {
    progress.clear();
    Visit(server.Url(path));
    EXPECT_TRUE(PageLoads()) << path;
    AwaitTheNextView();
    const long before = Wakeups();
    RunLoopFor(3s);
    return Wakeups() - before;
  }
};

TEST_F(IdlePageTest, ALongPageWaitsAsQuietlyAsAShortOne) {
  std::string rows;
  for (int row = 0; row < 400; ++row) {
    rows += "<p>wiersz " + std::to_string(row) + "</p>";
  }
  server.Put("/short", Page::Html("<p>krótka</p>"));
  server.Put("/long", Page::Html(rows));

  const long short_page = WakeupsWhileWaiting("/short");
  const long long_page = WakeupsWhileWaiting("/long");

  std::cout << "wakeups in 3 s: short page " << short_page << ", long page " << long_page << "\n";
  // A scroll-bar indicator fading in and out wakes the process hundreds of times a second.
  EXPECT_LE(long_page, 2 * short_page + 100);
}

}  // namespace
}  // namespace webkit_tests
