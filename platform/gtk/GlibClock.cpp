#include "platform/gtk/GlibClock.h"

#include <glib.h>

#include <utility>

namespace platform {

namespace {

class GlibAlarm;

// A main-loop source that knows the alarm it belongs to.
struct AlarmSource {
  GSource source;
  GlibAlarm* alarm;
};

class GlibAlarm : public Clock::Alarm {
 public:
  GlibAlarm(Clock::Instant deadline, Clock::Callback callback);
  ~GlibAlarm() override;
  GlibAlarm(const GlibAlarm&) = delete;
  GlibAlarm& operator=(const GlibAlarm&) = delete;
  GlibAlarm(GlibAlarm&&) = delete;
  GlibAlarm& operator=(GlibAlarm&&) = delete;

  // The callback may destroy this alarm, so it runs from a local copy and nothing here
  // touches the alarm after it.
  void Fire() {
    auto callback = std::move(callback_);
    callback();
  }

 private:
  static gboolean Dispatch(GSource* source, GSourceFunc /*unused*/, gpointer /*unused*/);
  static GSource* NewSource();

  Clock::Callback callback_;
  GSource* source_;
};

GlibAlarm::GlibAlarm(Clock::Instant deadline, Clock::Callback callback)
    : callback_(std::move(callback)), source_(NewSource()) {
  reinterpret_cast<AlarmSource*>(source_)->alarm = this;
  g_source_set_priority(source_, G_PRIORITY_DEFAULT);
  g_source_set_ready_time(source_, deadline.count());
  g_source_attach(source_, nullptr);
}

GSource* GlibAlarm::NewSource() {
  // GLib only reads the table; it wants a non-const pointer all the same.
  static constexpr GSourceFuncs kFuncs{nullptr, nullptr, &GlibAlarm::Dispatch, nullptr, nullptr, nullptr};
  return g_source_new(const_cast<GSourceFuncs*>(&kFuncs),  // NOLINT(cppcoreguidelines-pro-type-const-cast)
                      sizeof(AlarmSource));
}

// A source destroyed while it dispatches is safe: the loop holds its own reference.
GlibAlarm::~GlibAlarm() {
  g_source_destroy(source_);
  g_source_unref(source_);
}

gboolean GlibAlarm::Dispatch(GSource* source, GSourceFunc /*unused*/, gpointer /*unused*/) {
  // Once is enough: stop the loop from seeing the source as ready again.
  g_source_set_ready_time(source, -1);
  reinterpret_cast<AlarmSource*>(source)->alarm->Fire();
  return G_SOURCE_CONTINUE;  // the alarm's owner removes the source by destroying the alarm
}

}  // namespace

Clock::Instant GlibClock::Now() const { return Instant{g_get_monotonic_time()}; }

std::unique_ptr<Clock::Alarm> GlibClock::ScheduleAt(Instant deadline, Callback callback) {
  return std::make_unique<GlibAlarm>(deadline, std::move(callback));
}

}  // namespace platform
