#include "platform/webkit/LoadRetries.h"

namespace platform {

void LoadRetries::Begin(Clock::Instant now) {
  begun_ = now;
  sent_again_ = 0;
}

bool LoadRetries::Again(Cause cause, Clock::Instant now) {
  if (sent_again_ >= TriesFor(cause) || now - begun_ >= kWindow) {
    return false;
  }
  ++sent_again_;
  return true;
}

int LoadRetries::TriesFor(Cause cause) {
  switch (cause) {
    case Cause::CancelledOnItsOwn:
    case Cause::NetworkProcessStopped:
      // On a busy machine the same race may well come back on the next try.
      return 3;
    case Cause::ProcessEnded:
      // A page that crashes its process would crash the next one too.
      return 1;
  }
  return 0;
}

}  // namespace platform
