// floorgen hash: each file's bytes read whole and hashed as the catalog
// hashes a floor file.
#include "hash_command.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <system_error>

#include "tools/floor_hash.h"

namespace varnak::cli {

namespace {

// The file's bytes, or nullopt with the reason.
std::optional<std::string> ReadBytes(const std::string& name, std::string& reason) {
  namespace fs = std::filesystem;
  const fs::path path(name);
  std::error_code error;
  // The error_code overload hands a failure back instead of throwing, so the system's own message
  // can become the reason.
  const fs::file_status status = fs::status(path, error);
  if (error) {
    reason = error.message();
    return std::nullopt;
  }
  // A folder passes the status call without an error, so it has to be turned away here.
  if (fs::is_directory(status)) {
    reason = "it is a folder";
    return std::nullopt;
  }
  // Binary mode keeps line endings untranslated on platforms that change them; altered bytes would
  // give another hash.
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    reason = "it cannot be read";
    return std::nullopt;
  }
  if (!in.is_open()) {
    reason = "it cannot be opened";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

// Parsing fills files through this reference, so the vector must still be alive when app parses.
CLI::App* AddHashCommand(CLI::App& app, std::vector<std::string>& files) {
  CLI::App* hash = app.add_subcommand(
      "hash", "print the XXH3-64 of each file's bytes, as the survey's catalog and digest hash a floor file");
  hash->add_option("file", files, "files to hash")->required();
  return hash;
}

int RunHashCommand(const std::vector<std::string>& files) {
  int exitCode = 0;
  for (const std::string& file : files) {
    std::string reason;
    const auto bytes = ReadBytes(file, reason);
    if (!bytes) {
      // Hashes already printed go out first, so on a shared terminal the error line follows them
      // in file order.
      std::cout << std::flush;
      std::cerr << "floorgen: cannot read '" << file << "': " << reason << '\n';
      exitCode = 1;
      continue;
    }
    char hex[24];
    // Sixteen digits for a 64-bit hash: always fits.
    (void)std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(FloorFileHash(*bytes)));
    std::cout << hex << ' ' << file << '\n';
  }
  // Buffered output may fail only when flushed, so the stream is tested after this. Such a failure
  // returns 1 even when every file was read.
  std::cout << std::flush;
  if (!std::cout) {
    std::cerr << "floorgen: cannot write the hashes to standard output\n";
    return 1;
  }
  return exitCode;
}

}  // namespace varnak::cli
