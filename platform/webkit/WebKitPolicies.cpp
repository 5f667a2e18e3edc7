#include "platform/webkit/WebKitPolicies.h"

#include <libsoup/soup.h>

namespace platform {

namespace {

GtkWidget* RefuseNewWindow(WebKitWebView* /*view*/, WebKitNavigationAction* /*action*/, gpointer /*unused*/) {
  return nullptr;
}

bool IsAttachment(WebKitURIResponse* response) {
  SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
  if (!headers) {
    return false;
  }
  g_autofree char* disposition = nullptr;
  return soup_message_headers_get_content_disposition(headers, &disposition, nullptr) != FALSE &&
         g_ascii_strcasecmp(disposition, "attachment") == 0;
}

// A response the view cannot show, or one sent as a file to save, would be a download.
bool WouldDownload(WebKitResponsePolicyDecision* decision) {
  return webkit_response_policy_decision_is_mime_type_supported(decision) == FALSE ||
         IsAttachment(webkit_response_policy_decision_get_response(decision));
}

gboolean DecidePolicy(WebKitWebView* /*view*/, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                      gpointer /*unused*/) {
  const bool refused = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION ||
                       (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE &&
                        WouldDownload(WEBKIT_RESPONSE_POLICY_DECISION(decision)));
  if (refused) {
    webkit_policy_decision_ignore(decision);
  }
  return refused ? TRUE : FALSE;  // the rest takes WebKit's own decision
}

gboolean DenyPermission(WebKitWebView* /*view*/, WebKitPermissionRequest* request, gpointer /*unused*/) {
  webkit_permission_request_deny(request);
  return TRUE;
}

gboolean CancelAuthentication(WebKitWebView* /*view*/, WebKitAuthenticationRequest* request,
                              gpointer /*unused*/) {
  webkit_authentication_request_cancel(request);
  return TRUE;
}

// window.print() would otherwise open a modal print dialog.
gboolean SkipPrinting(WebKitWebView* /*view*/, WebKitPrintOperation* /*operation*/, gpointer /*unused*/) {
  return TRUE;
}

}  // namespace

void AnswerPagesAtOnce(WebKitWebView* view) {
  g_signal_connect(view, "create", G_CALLBACK(RefuseNewWindow), nullptr);
  g_signal_connect(view, "decide-policy", G_CALLBACK(DecidePolicy), nullptr);
  g_signal_connect(view, "permission-request", G_CALLBACK(DenyPermission), nullptr);
  g_signal_connect(view, "authenticate", G_CALLBACK(CancelAuthentication), nullptr);
  g_signal_connect(view, "print", G_CALLBACK(SkipPrinting), nullptr);
}

}  // namespace platform
