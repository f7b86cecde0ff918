#pragma once

#include <stdexcept>
#include <string>

namespace varnak::host {

// Bad input or a plug-in that cannot be used: reported as one line, and the
// host exits with a failure.
struct HostError : std::runtime_error {
  explicit HostError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace varnak::host
