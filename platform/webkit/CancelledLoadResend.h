#pragma once
// Works around WebKitGTK 2.50.6's early connection giving up a page's load: before a
// main-frame load WebKit opens a connection of its own to the server; on a busy machine that
// early connection may reject the server's certificate and cancel itself after libsoup has
// handed it to the page's request, which then fails as cancelled by the network layer
// (G_IO_ERROR_CANCELLED), with nothing learnt of the server (4 to 10 of 40 visits to a
// server with a certificate the browser refuses, beside a busy loop on every core). A second
// request checks the server for itself, so the engine sends such a load again, a few times
// at most (LoadRetries). The program's own stops are another error.
// Gone when: 40 visits to that server beside a busy loop on every core all end in the
// certificate's failure without this; then this file may go, and the retry's cause with it.

#include <glib.h>

namespace platform {

// The load that failed with `code` of `domain` was cancelled by the network layer on its own.
[[nodiscard]] inline bool CancelledOnItsOwn(GQuark domain, int code) {
  return domain == G_IO_ERROR && code == G_IO_ERROR_CANCELLED;
}

}  // namespace platform
