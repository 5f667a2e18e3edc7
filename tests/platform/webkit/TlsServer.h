#pragma once
// A TLS server on 127.0.0.1 with a certificate that signed itself (tests/fixtures), run on
// the test's main loop: it offers the handshake a browser must refuse, and serves nothing.

#include <gio/gio.h>

#include <string>
#include <vector>

#include "platform/gtk/GObjectPtr.h"

namespace webkit_tests {

class TlsServer {
 public:
  TlsServer();
  ~TlsServer();
  TlsServer(const TlsServer&) = delete;
  TlsServer& operator=(const TlsServer&) = delete;
  TlsServer(TlsServer&&) = delete;
  TlsServer& operator=(TlsServer&&) = delete;

  [[nodiscard]] std::string Url(const std::string& path) const;
  // How many connections have been offered the certificate.
  [[nodiscard]] int Handshakes() const { return static_cast<int>(connections_.size()); }

 private:
  static gboolean OnIncoming(GSocketService* service, GSocketConnection* connection, GObject* source,
                             TlsServer* server);

  platform::GObjectPtr<GTlsCertificate> certificate_;
  platform::GObjectPtr<GSocketService> service_;
  std::vector<platform::GObjectPtr<GIOStream>> connections_;
  int port_ = 0;
};

}  // namespace webkit_tests
