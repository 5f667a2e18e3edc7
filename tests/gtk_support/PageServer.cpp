/*
 * Serves canned pages over HTTP on a loopback port and records each request, so a test can check
 * what a browser asked for. One thread accepts connections and hands each to a thread of its own,
 * which reads the request head, records it, looks the page up and sends it with the connection
 * marked for closing. The stored pages, the recorded requests and the list of connection threads
 * are shared under one mutex. Waits for input are short polls, so a stop request is noticed while
 * a peer is silent.
 */
#include "PageServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace gtk_test_support {

namespace {

// Browsers ask for it on their own; no test serves it.
constexpr auto kIconPath = "/favicon.ico";

// Owns the descriptor, so every return path of Answer closes the connection.
class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() { ::close(fd_); }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  Socket(Socket&&) = delete;
  Socket& operator=(Socket&&) = delete;
  [[nodiscard]] int Fd() const { return fd_; }

 private:
  int fd_;
};

bool Readable(int fd, int timeout_ms) {
  pollfd entry{fd, POLLIN, 0};
  return ::poll(&entry, 1, timeout_ms) > 0;
}

// The request head, up to the blank line; empty when the peer sent nothing whole.
std::string ReadHead(int fd, const std::stop_token& stop) {
  std::string head;
  std::array<char, 4096> chunk{};
  while (!stop.stop_requested() && head.find("\r\n\r\n") == std::string::npos) {
    if (!Readable(fd, 50)) {
      continue;
    }
    const auto got = ::recv(fd, chunk.data(), chunk.size(), 0);
    if (got <= 0) {
      // The peer closed or failed before the blank line; the partial head is dropped and Answer
      // records no request.
      return {};
    }
    head.append(chunk.data(), static_cast<std::size_t>(got));
  }
  return head;
}

Request Parse(const std::string& head) {
  std::istringstream lines(head);
  std::string method;
  Request request;
  lines >> method >> request.path;
  std::string line;
  while (std::getline(lines, line)) {
    if (line.starts_with("Cookie: ")) {
      // Skips the 8 characters of "Cookie: " and the trailing CR that getline leaves: in "Cookie:
      // a=1\r" the last other character is at 10, so 10 - 7 = 3 characters are kept, "a=1".
      request.cookie = line.substr(8, line.find_last_not_of('\r') - 7);
    }
  }
  request.when = std::chrono::steady_clock::now();
  return request;
}

void SendAll(int fd, const std::string& text) {
  std::string_view rest = text;
  while (!rest.empty()) {
    // MSG_NOSIGNAL turns a browser that has gone away into an error return instead of a SIGPIPE
    // that would end the test process. One send may take only part of the text, hence the loop.
    const auto wrote = ::send(fd, rest.data(), rest.size(), MSG_NOSIGNAL);
    if (wrote <= 0) {
      return;
    }
    rest.remove_prefix(static_cast<std::size_t>(wrote));
  }
}

const char* ReasonPhrase(int status) {
  switch (status) {
    case 200:
      return " OK";
    case 500:
      return " Internal Server Error";
    default:
      return " Not Found";
  }
}

// For an endless page with a 20-byte body the announced length is 1000020, so the client keeps
// waiting for the rest.
std::string ResponseHead(const Page& page, int status) {
  std::string head = "HTTP/1.1 " + std::to_string(status) + ReasonPhrase(status) + "\r\n";
  head += "Content-Type: " + page.content_type + "\r\n";
  // An endless page promises more than it ever sends.
  head += "Content-Length: " + std::to_string(page.endless ? page.body.size() + 1000000 : page.body.size()) +
          "\r\n";
  head += "Connection: close\r\n";
  for (const auto& header : page.headers) {
    head += header + "\r\n";
  }
  return head + "\r\n";
}

// Without a "?" find gives npos and substr returns the whole path.
std::string WithoutQuery(const std::string& path) { return path.substr(0, path.find('?')); }

// A listening socket on a free port of 127.0.0.1, close-on-exec so that programs the tests
// start hold no connection open.
int ListenOnLoopback() {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The port stays zero, which lets the kernel pick a free one; PortOf reads it back.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 64) != 0) {
    if (listener >= 0) {
      ::close(listener);
    }
    throw std::runtime_error("the page server cannot listen on 127.0.0.1");
  }
  return listener;
}

// Closes the listener before throwing, because the destructor of a PageServer whose constructor
// failed does not run.
int PortOf(int listener) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(listener);
    throw std::runtime_error("the page server cannot tell its port");
  }
  return ntohs(address.sin_port);
}

}  // namespace

Page Page::Html(std::string body, std::vector<std::string> headers) {
  Page page;
  page.body = std::move(body);
  page.headers = std::move(headers);
  return page;
}

Page Page::Typed(std::string content_type, std::string body, std::vector<std::string> headers) {
  auto page = Html(std::move(body), std::move(headers));
  page.content_type = std::move(content_type);
  return page;
}

Page Page::Endless(std::string start_of_body) {
  auto page = Html(std::move(start_of_body));
  page.endless = true;
  return page;
}

PageServer::PageServer() : listener_(ListenOnLoopback()), port_(PortOf(listener_)) { StartAccepting(); }

PageServer::PageServer(Page everywhere)
    : listener_(ListenOnLoopback()), port_(PortOf(listener_)), everywhere_(std::move(everywhere)) {
  StartAccepting();
}

void PageServer::StartAccepting() {
  acceptor_ = std::jthread([this](const std::stop_token& stop) { AcceptLoop(stop); });
}

PageServer::~PageServer() {
  // The acceptor ends first, so no connection can be added once the list is taken below.
  acceptor_.request_stop();
  acceptor_.join();
  std::vector<std::jthread> connections;
  {
    // The threads are moved out under the lock but joined after it is released: Answer takes the
    // same mutex, and joining while holding it would deadlock.
    std::scoped_lock lock(mutex_);
    connections.swap(connections_);
  }
  connections.clear();  // each one stops and joins
  ::close(listener_);
}

std::string PageServer::HostAndPort() const { return "127.0.0.1:" + std::to_string(port_); }

std::string PageServer::Url(const std::string& path) const { return "http://" + HostAndPort() + path; }

// Replaces a page already stored at the path. Give the path without a query, since PageAt strips
// the query before it looks.
void PageServer::Put(const std::string& path, Page page) {
  std::scoped_lock lock(mutex_);
  pages_[path] = std::move(page);
}

std::vector<Request> PageServer::Requests() const {
  std::scoped_lock lock(mutex_);
  return requests_;
}

// Compares the path with its query, so a request for "/a?x=1" does not count for "/a".
int PageServer::CountOf(const std::string& path) const {
  std::scoped_lock lock(mutex_);
  int count = 0;
  for (const auto& request : requests_) {
    count += request.path == path ? 1 : 0;
  }
  return count;
}

std::vector<std::string> PageServer::PagePaths() const {
  std::scoped_lock lock(mutex_);
  std::vector<std::string> paths;
  for (const auto& request : requests_) {
    // The query is ignored only for this check; the returned paths keep theirs.
    if (WithoutQuery(request.path) != kIconPath) {
      paths.push_back(request.path);
    }
  }
  return paths;
}

void PageServer::AcceptLoop(const std::stop_token& stop) {
  while (!stop.stop_requested()) {
    if (!Readable(listener_, 50)) {
      continue;
    }
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) {
      continue;
    }
    std::scoped_lock lock(mutex_);
    // Finished threads stay in the list until the destructor clears it.
    connections_.emplace_back(
        [this, connection](const std::stop_token& own_stop) { Answer(connection, own_stop); });
  }
}

std::optional<Page> PageServer::PageAt(const std::string& path) const {
  std::scoped_lock lock(mutex_);
  const auto bare = WithoutQuery(path);
  if (const auto page = pages_.find(bare); page != pages_.end()) {
    return page->second;
  }
  // An icon request gets no page even when one is served everywhere, unless the test stored one at
  // that path.
  return bare == kIconPath ? std::nullopt : everywhere_;
}

void PageServer::Answer(int connection, const std::stop_token& stop) {
  const Socket socket(connection);
  const auto head = ReadHead(socket.Fd(), stop);
  if (head.empty()) {
    return;
  }
  const auto request = Parse(head);
  {
    std::scoped_lock lock(mutex_);
    // Recorded before the reply is sent, so a client that has its answer is already in Requests().
    requests_.push_back(request);
  }
  const auto known = PageAt(request.path);
  const auto page = known.value_or(Page::Html("not here"));
  SendAll(socket.Fd(), ResponseHead(page, known ? page.status : 404) + page.body);
  if (page.endless) {
    // Keeps the socket open so the page never finishes loading. The predicate is never true, so
    // only a stop request ends the wait, and the mutex is free meanwhile.
    std::unique_lock lock(mutex_);
    stopped_.wait(lock, stop, [] { return false; });
  }
}

}  // namespace gtk_test_support
