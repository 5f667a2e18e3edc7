#pragma once
// A web server on 127.0.0.1 for the test's pages: it answers every GET with the one page
// it was given (404 for the icon browsers ask for) and records the paths asked for.

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace window_gtk_tests {

class PageServer {
 public:
  explicit PageServer(std::string page);
  ~PageServer();
  PageServer(const PageServer&) = delete;
  PageServer& operator=(const PageServer&) = delete;
  PageServer(PageServer&&) = delete;
  PageServer& operator=(PageServer&&) = delete;

  [[nodiscard]] std::string Url(const std::string& path) const;
  [[nodiscard]] std::vector<std::string> Requests() const;

 private:
  void Serve();
  void Answer(int client);

  std::string page_;
  int listener_ = -1;
  int port_ = 0;
  int wake_[2] = {-1, -1};
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

}  // namespace window_gtk_tests
