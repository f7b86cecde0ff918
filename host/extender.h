#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/plugin_api.h"
#include "plugin_library.h"

namespace varnak::host {

// What the loader record and the menu interface tell the plug-ins.
struct HandshakeSettings {
  std::uint32_t runtimeVersion = 0x09200000;
  bool editor = false;
  bool menuInterface = true;
  std::uint32_t menuVersion = 1;
  bool throwingLoader = false;  // the plug-in-handle operation throws std::runtime_error
  bool throwingMenu = false;    // the menu interface's register operation throws
};

// One plug-in and what its handshake did.
struct PluginRecord {
  PluginRecord(std::filesystem::path file, PluginLibrary loaded) : path(std::move(file)), library(loaded) {}

  std::filesystem::path path;
  PluginLibrary library;
  PluginDescriptor descriptor{};  // as the query left it
  bool accepted = false;          // the query's result
  bool loadCalled = false;
  bool loadResult = false;
  int handleRequests = 0;
  std::vector<std::uint32_t> interfacesAsked;
};

// A registration callback handed to the menu interface.
struct MenuRegistration {
  const PluginRecord* plugin;  // the plug-in whose load handed it over
  std::string name;
  MenuRegisterCallback callback;
};

// Stands in for the script extender: loads plug-ins one after another, runs
// their handshake and keeps the registration callbacks for the menus.
// The loader's operations carry no context, so one extender is active at a time.
class Extender {
 public:
  explicit Extender(const HandshakeSettings& settings);
  ~Extender();
  Extender(const Extender&) = delete;
  Extender& operator=(const Extender&) = delete;

  // Loads the library and calls SKSEPlugin_Query, then SKSEPlugin_Load when
  // the query accepted. Throws HostError when the file is not a plug-in.
  const PluginRecord& LoadPlugin(const std::filesystem::path& path);

  // As a menu opening: invokes every registration callback handed over so
  // far once, in that order, and returns their results in that order.
  // Callbacks handed over during the round run from the next round on.
  std::vector<bool> InvokeRegistrations();

  const std::vector<MenuRegistration>& Registrations() const { return registrations_; }

 private:
  static void* QueryInterface(std::uint32_t id);
  static PluginHandle GetPluginHandle();
  static bool RegisterMenuCallback(const char* name, MenuRegisterCallback callback);

  static Extender* active_;

  HandshakeSettings settings_;
  LoaderInterface loader_{};
  MenuInterface menu_{};
  std::deque<PluginRecord> plugins_;        // stable addresses
  PluginRecord* current_ = nullptr;         // the plug-in in its handshake
  const PluginRecord* invoking_ = nullptr;  // the plug-in whose registration callback runs
  std::vector<MenuRegistration> registrations_;
};

}  // namespace varnak::host
