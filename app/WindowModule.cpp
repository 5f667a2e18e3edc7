#include "app/WindowModule.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <iostream>
#include <string_view>

#include "app/window_process/WindowProcess.h"
#include "keeper/ReportRecord.h"
#include "platform/inifile/FileDescriptor.h"

// The module's bytes, placed in the executable by the assembler.
asm(".section .rodata\n"
    ".balign 64\n"
    ".hidden project1_window_module\n"
    "project1_window_module:\n"
    ".incbin \"" LINKWALKER_WINDOW_MODULE
    "\"\n"
    ".hidden project1_window_module_end\n"
    "project1_window_module_end:\n"
    ".previous\n");
extern "C" const char project1_window_module[];      // NOLINT: the assembler's symbols
extern "C" const char project1_window_module_end[];  // NOLINT

namespace app {

namespace {

std::string_view ModuleBytes() {
  return {project1_window_module,
          static_cast<std::size_t>(project1_window_module_end - project1_window_module)};
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The module, loaded into this process, and the memory it was loaded from. That stays open
// while the module runs and is named by this process's id, not by /proc/self: a debugger
// reads the module's symbols through the name the loader was given, from a process of its
// own, where /proc/self/fd would be one of the debugger's files.
struct LoadedModule {
  platform::FileDescriptor Memory;
  void* Handle = nullptr;
};

// Null handle when the module cannot be loaded, which is said on standard error.
LoadedModule LoadModule() {
  LoadedModule module{platform::FileDescriptor(::memfd_create("Project1-window", MFD_CLOEXEC))};
  if (!module.Memory.IsOpen() || !WriteAll(module.Memory.Get(), ModuleBytes())) {
    std::cerr << "Project1: the window's code could not be placed in memory." << std::endl;
    return module;
  }
  const std::string name =
      "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(module.Memory.Get());
  module.Handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module.Handle == nullptr) {
    std::cerr << "Project1: the window's code could not be loaded (" << ::dlerror() << ")." << std::endl;
  }
  return module;
}

template <typename Function>
Function* Entry(const LoadedModule& module, const char* name) {
  return module.Handle != nullptr ? reinterpret_cast<Function*>(::dlsym(module.Handle, name)) : nullptr;
}

}  // namespace

int RunWindowModule(const keeper::WindowStart& start) {
  const LoadedModule module = LoadModule();
  auto* run = Entry<decltype(Project1WindowProcess)>(module, "Project1WindowProcess");
  if (run == nullptr) {
    return 1;
  }
  const std::string resume = start.Resume != nullptr ? keeper::Encode(*start.Resume) : std::string();
  return run(start.Channel, resume.c_str(), start.Keeper);
}

void TellWhyInModule(const std::string& title, const std::string& text) {
  const LoadedModule module = LoadModule();
  if (auto* tell = Entry<decltype(Project1TellWhy)>(module, "Project1TellWhy")) {
    tell(title.c_str(), text.c_str());
  }
}

}  // namespace app
