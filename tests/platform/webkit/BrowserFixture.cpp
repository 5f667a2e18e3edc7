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

bool BrowserFixture::LoadEnds(std::chrono::milliseconds limit) {
  return RunLoopUntil([&] { return !progress.empty() && progress.back() == -1; }, limit);
}

bool BrowserFixture::PageLoads(std::chrono::milliseconds limit) {
  return RunLoopUntil(
      [&] { return progress.size() >= 2 && progress.end()[-2] == 100 && progress.back() == -1; }, limit);
}

}  // namespace webkit_tests
