#include "extender.h"

#include <stdexcept>

#include "host_error.h"

namespace varnak::host {

namespace {

// The loader version the extender announces; plug-ins do not read it.
constexpr std::uint32_t kLoaderVersion = 0x01070030;

}  // namespace

Extender* Extender::active_ = nullptr;

Extender::Extender(const HandshakeSettings& settings) : settings_(settings) {
  if (active_ != nullptr) throw HostError("only one extender can run in a process");
  active_ = this;
  loader_.loaderVersion = kLoaderVersion;
  loader_.runtimeVersion = settings.runtimeVersion;
  loader_.editorVersion = 0;
  loader_.isEditor = settings.editor ? 1 : 0;
  loader_.QueryInterface = &Extender::QueryInterface;
  loader_.GetPluginHandle = &Extender::GetPluginHandle;
  menu_.interfaceVersion = settings.menuVersion;
  menu_.Register = &Extender::RegisterMenuCallback;
}

Extender::~Extender() { active_ = nullptr; }

const PluginRecord& Extender::LoadPlugin(const std::filesystem::path& path) {
  PluginLibrary library(path);
  const auto query = library.Find<PluginQueryFunction>(kPluginQueryExport);
  const auto load = library.Find<PluginLoadFunction>(kPluginLoadExport);
  if (query == nullptr || load == nullptr) {
    throw HostError("'" + path.string() + "' does not export " + kPluginQueryExport + " and " + kPluginLoadExport);
  }

  PluginRecord& plugin = plugins_.emplace_back(path, library);
  current_ = &plugin;
  plugin.accepted = query(&loader_, &plugin.descriptor);
  if (plugin.accepted) {
    plugin.loadCalled = true;
    plugin.loadResult = load(&loader_);
  }
  current_ = nullptr;
  return plugin;
}

std::vector<bool> Extender::InvokeRegistrations() {
  // A callback may hand over further callbacks, which grows the list while it
  // is walked: walk by index over the ones present at the start, and copy the
  // callback out before calling it. New ones run from the next round on.
  const std::size_t count = registrations_.size();
  std::vector<bool> results;
  results.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const MenuRegisterCallback callback = registrations_[i].callback;
    invoking_ = registrations_[i].plugin;
    results.push_back(callback(nullptr, nullptr));
  }
  invoking_ = nullptr;
  return results;
}

void* Extender::QueryInterface(std::uint32_t id) {
  if (active_->current_ != nullptr) active_->current_->interfacesAsked.push_back(id);
  if (id == kInterfaceMenu && active_->settings_.menuInterface) return &active_->menu_;
  return nullptr;
}

PluginHandle Extender::GetPluginHandle() {
  if (active_->settings_.throwingLoader) throw std::runtime_error("the loader threw");
  PluginRecord* plugin = active_->current_;
  if (plugin == nullptr) return kInvalidPluginHandle;
  ++plugin->handleRequests;
  // Handles count the plug-ins from 0 in loading order.
  for (std::size_t i = 0; i < active_->plugins_.size(); ++i) {
    if (&active_->plugins_[i] == plugin) return static_cast<PluginHandle>(i);
  }
  return kInvalidPluginHandle;
}

bool Extender::RegisterMenuCallback(const char* name, MenuRegisterCallback callback) {
  if (active_->settings_.throwingMenu) throw std::runtime_error("the menu interface threw");
  if (name == nullptr || callback == nullptr) return false;
  // Outside a handshake the callback comes from a running registration callback.
  const PluginRecord* plugin = active_->current_ != nullptr ? active_->current_ : active_->invoking_;
  active_->registrations_.push_back({plugin, name, callback});
  return true;
}

}  // namespace varnak::host
