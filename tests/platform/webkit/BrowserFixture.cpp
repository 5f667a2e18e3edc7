#include "BrowserFixture.h"

namespace webkit_tests {

BrowserFixture::BrowserFixture() {
  browser.OnProgressChange = [this](int value, int maximum) {
    progress.push_back(value);
    progress_max.push_back(maximum);
  };
  engine = std::make_unique<platform::WebKitEngine>(browser);
  window.set_default_size(672, 468);
  window.add(engine->Widget());
  window.show_all();
}

BrowserFixture::~BrowserFixture() {
  window.remove();
  engine.reset();
}

void BrowserFixture::Visit(const std::string& address) {
  const auto refusal = engine->Navigate(address);
  ASSERT_FALSE(refusal) << *refusal;
}

bool BrowserFixture::ServerSees(const std::string& path, int times, std::chrono::milliseconds limit) {
  return RunLoopUntil([&] { return server.CountOf(path) >= times; }, limit);
}

std::optional<std::chrono::milliseconds> BrowserFixture::SeenAfter(
    const std::string& path, std::chrono::steady_clock::time_point since) const {
  for (const auto& request : server.Requests()) {
    if (request.path == path && request.when >= since) {
      return std::chrono::duration_cast<std::chrono::milliseconds>(request.when - since);
    }
  }
  return std::nullopt;
}

bool BrowserFixture::LoadEnds(std::chrono::milliseconds limit) {
  return RunLoopUntil([&] { return !progress.empty() && progress.back() == -1; }, limit);
}

bool BrowserFixture::PageLoads(std::chrono::milliseconds limit) {
  return RunLoopUntil(
      [&] { return progress.size() >= 2 && progress.end()[-2] == 100 && progress.back() == -1; }, limit);
}

}  // namespace webkit_tests
