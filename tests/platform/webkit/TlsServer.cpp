/*
 * Accepts connections on a loopback port and starts a TLS handshake on each with a fixed
 * certificate. The constructor loads the certificate, binds, and only then connects the handler
 * and starts the service, so OnIncoming always has a certificate to offer. Everything after that
 * runs from the main loop, which the test must keep turning.
 */
#include "TlsServer.h"

#include <gtest/gtest.h>

namespace webkit_tests {

TlsServer::TlsServer() : service_(g_socket_service_new()) {
  g_autoptr(GError) error = nullptr;
  certificate_.reset(g_tls_certificate_new_from_file(LINKWALKER_SELF_SIGNED_PEM, &error));
  if (!certificate_) {
    // A failure here is recorded without stopping the test; the port stays 0 and the service is
    // never started.
    ADD_FAILURE() << "cannot read " << LINKWALKER_SELF_SIGNED_PEM << ": " << error->message;
    return;
  }
  g_autoptr(GInetAddress) loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
  // Port 0 lets the system pick a free one, which is read back from the bound address below.
  g_autoptr(GSocketAddress) address = g_inet_socket_address_new(loopback, 0);
  g_autoptr(GSocketAddress) bound = nullptr;
  if (g_socket_listener_add_address(G_SOCKET_LISTENER(service_.get()), address, G_SOCKET_TYPE_STREAM,
                                    G_SOCKET_PROTOCOL_TCP, nullptr, &bound, &error) == FALSE) {
    ADD_FAILURE() << "cannot listen on 127.0.0.1: " << error->message;
    return;
  }
  port_ = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(bound));
  g_signal_connect(service_.get(), "incoming", G_CALLBACK(OnIncoming), this);
  g_socket_service_start(service_.get());
}

// The handler holds a plain pointer to this object, so it is disconnected before the members go.
// Stopping the service only ends accepting; closing the listener releases the port.
TlsServer::~TlsServer() {
  g_socket_service_stop(service_.get());
  g_signal_handlers_disconnect_by_data(service_.get(), this);
  g_socket_listener_close(G_SOCKET_LISTENER(service_.get()));
}

std::string TlsServer::Url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(port_) + path;
}

gboolean TlsServer::OnIncoming(GSocketService* /*service*/, GSocketConnection* connection,
                               GObject* /*source*/, TlsServer* server) {
  auto* tls = g_tls_server_connection_new(G_IO_STREAM(connection), server->certificate_.get(), nullptr);
  if (tls) {
    // The browser ends the handshake once it has seen the certificate.
    g_tls_connection_handshake_async(G_TLS_CONNECTION(tls), G_PRIORITY_DEFAULT, nullptr, nullptr, nullptr);
    // Kept until the server is destroyed. Handshakes counts these entries, so a connection counts
    // once its handshake has begun, whatever its outcome.
    server->connections_.emplace_back(tls);
  }
  return TRUE;
}

}  // namespace webkit_tests
