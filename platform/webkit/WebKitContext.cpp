#include "platform/webkit/WebKitContext.h"

#include <iostream>
#include <utility>

#include "platform/webkit/PageMemoryLimit.h"
#include "platform/webkit/PrivateFolders.h"
#include "platform/webkit/WebKitSandbox.h"

namespace platform {

namespace {

constexpr const char* kProgramFolder = "Project1";

std::string UserFolder(const char* base) {
  g_autofree char* folder = g_build_filename(base, kProgramFolder, nullptr);
  return folder;
}

// A context whose page processes are stopped before they take more than the ceiling.
GObjectPtr<WebKitWebContext> NewContext(WebKitWebsiteDataManager* manager) {
  const auto memory_settings = PageMemorySettings(PageMemoryCeiling(MachineMemory()));
  return GObjectPtr<WebKitWebContext>(
      WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", manager,
                                      "memory-pressure-settings", memory_settings.get(), nullptr)));
}

GObjectPtr<WebKitWebsiteDataManager> PersistentDataManager(const WebKitFolders& folders) {
  MakePrivateFolder(folders.data);
  MakePrivateFolder(folders.cache);
  return GObjectPtr<WebKitWebsiteDataManager>(webkit_website_data_manager_new(
      "base-data-directory", folders.data.c_str(), "base-cache-directory", folders.cache.c_str(), nullptr));
}

// Setting the cookie store starts the network process, so it comes after the sandbox.
void KeepCookies(WebKitWebContext* context, const WebKitFolders& folders) {
  auto* manager = webkit_web_context_get_website_data_manager(context);
  g_autofree char* cookies = g_build_filename(folders.data.c_str(), "cookies.sqlite", nullptr);
  webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(manager),
                                               cookies, WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
}

void RefuseDownload(WebKitWebContext* /*context*/, WebKitDownload* download, gpointer /*unused*/) {
  webkit_download_cancel(download);
}

}  // namespace

WebKitFolders UserWebKitFolders() {
  return {UserFolder(g_get_user_data_dir()), UserFolder(g_get_user_cache_dir())};
}

WebKitContext::WebKitContext(std::optional<std::string> sandbox_problem)
    : sandbox_problem_(std::move(sandbox_problem)) {
  const auto folders = UserWebKitFolders();
  context_ = NewContext(PersistentDataManager(folders).get());
  // The pages are arbitrary and nobody watches them: they run sandboxed. This must come
  // before WebKit starts any process of its own.
  webkit_web_context_set_sandbox_enabled(context_.get(), TRUE);
  if (SandboxSwitchedOff()) {
    std::cerr << SandboxOffMessage() << std::flush;
  } else if (sandbox_problem_) {
    std::cerr << SandboxFailureMessage(*sandbox_problem_) << std::flush;
  }
  // Each visit is to reach the network as a first visit would, so nothing is cached.
  webkit_web_context_set_cache_model(context_.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  {
    // The network process writes the site data; it keeps the mask it starts with.
    const PrivateFilesScope private_files;
    KeepCookies(context_.get(), folders);
  }
  g_signal_connect(context_.get(), "download-started", G_CALLBACK(RefuseDownload), nullptr);
}

}  // namespace platform
