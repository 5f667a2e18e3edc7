#pragma once
// A small HTTP server on 127.0.0.1 for the GTK tests: it serves the pages a test puts on
// it, or one page at every path, one thread per connection, and records every request.

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace gtk_test_support {

struct Page {
  static Page Html(std::string body, std::vector<std::string> headers = {});
  static Page Typed(std::string content_type, std::string body, std::vector<std::string> headers = {});
  static Page Endless(std::string start_of_body);

  std::string body;
  std::string content_type = "text/html; charset=utf-8";
  std::vector<std::string> headers;  // extra "Name: value" lines
  bool endless = false;              // sends the start of the body, then never finishes
  int status = 200;                  // 200, 404 or 500
};

struct Request {
  std::string path;  // with its query
  std::string cookie;
  std::chrono::steady_clock::time_point when;
};

class PageServer {
 public:
  PageServer();
  // Serves `everywhere` at every path but the icon a browser asks for on its own.
  explicit PageServer(Page everywhere);
  ~PageServer();
  PageServer(const PageServer&) = delete;
  PageServer& operator=(const PageServer&) = delete;
  PageServer(PageServer&&) = delete;
  PageServer& operator=(PageServer&&) = delete;

  [[nodiscard]] int Port() const { return port_; }
  [[nodiscard]] std::string HostAndPort() const;
  [[nodiscard]] std::string Url(const std::string& path) const;

  void Put(const std::string& path, Page page);

  [[nodiscard]] std::vector<Request> Requests() const;
  [[nodiscard]] int CountOf(const std::string& path) const;
  // The paths asked for, in order, without the browser's own requests for an icon.
  [[nodiscard]] std::vector<std::string> PagePaths() const;

 private:
  void StartAccepting();
  void AcceptLoop(const std::stop_token& stop);
  void Answer(int connection, const std::stop_token& stop);
  [[nodiscard]] std::optional<Page> PageAt(const std::string& path) const;

  int listener_ = -1;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable_any stopped_;
  std::map<std::string, Page> pages_;
  std::optional<Page> everywhere_;
  std::vector<Request> requests_;
  std::vector<std::jthread> connections_;
  std::jthread acceptor_;
};

}  // namespace gtk_test_support
