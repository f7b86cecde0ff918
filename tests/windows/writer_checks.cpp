// The floor writer's Windows half, run where Windows file semantics hold
// (under wine in the cross checks): MoveFileExW retried while the target is
// held and given up after its tries, UTF-8 names, the system's reasons, a
// read-only file, a folder at the name, leftovers of killed writers, taken
// temporary names and the longest names. A plain program (no test framework for this target): one
// line per failed check, exit status 1 when any failed.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

#include "floor/atomic_file.h"

namespace {

int gFailed = 0;
int gPassed = 0;

void Check(bool ok, const char* what, const std::string& detail = {}) {
  if (ok) {
    ++gPassed;
    return;
  }
  ++gFailed;
  std::printf("FAIL: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
}

std::wstring Wide(const std::string& text) {
  std::wstring wide(text.size() + 1, L'\0');
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
  wide.resize(length > 0 ? static_cast<std::size_t>(length - 1) : 0);
  return wide;
}

std::string Read(const std::string& name) {
  const HANDLE file = CreateFileW(Wide(name).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                  nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  std::string bytes;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

void Put(const std::string& name, const std::string& bytes) {
  const HANDLE file = CreateFileW(Wide(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD wrote = 0;
  if (file != INVALID_HANDLE_VALUE) {
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr);
    CloseHandle(file);
  }
}

// The entries of the working folder, "|"-joined in the order found.
std::string Entries() {
  std::string names;
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW(L"*", &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    char narrow[1024];
    WideCharToMultiByte(CP_UTF8, 0, name.c_str(), -1, narrow, sizeof narrow, nullptr, nullptr);
    names += names.empty() ? "" : "|";
    names += narrow;
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

std::string SystemText(DWORD code) {
  char* buffer = nullptr;
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
  std::string text = length > 0 && buffer != nullptr ? std::string(buffer, length) : std::string();
  if (buffer != nullptr) LocalFree(buffer);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

// A fresh folder below the system's temporary folder as the working folder.
struct Folder {
  std::wstring path;
  explicit Folder(const char* name) {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    path = std::wstring(base) + L"varnak-writer-" + std::to_wstring(GetCurrentProcessId()) + L"-" + Wide(name);
    CreateDirectoryW(path.c_str(), nullptr);
    SetCurrentDirectoryW(path.c_str());
  }
  ~Folder() {
    SetCurrentDirectoryW(L"..");
    // Best effort: what the checks left is small and lies in the temporary folder.
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring entry = path + L"\\" + found.cFileName;
        SetFileAttributesW(entry.c_str(), FILE_ATTRIBUTE_NORMAL);
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
          RemoveDirectoryW(entry.c_str());
        } else {
          DeleteFileW(entry.c_str());
        }
      } while (FindNextFileW(search, &found));
      FindClose(search);
    }
    RemoveDirectoryW(path.c_str());
  }
};

void ReplacesAndLeavesNothingElse() {
  Folder folder("replace");
  Put("Floor.json", std::string(5000, 'x'));
  const varnak::FileWriteOutcome outcome = varnak::WriteFileAtomically("new floor", "Floor.json");
  Check(outcome.written, "an existing file is replaced", outcome.reason);
  Check(Read("Floor.json") == "new floor", "the new bytes are in place");
  Check(Entries() == "Floor.json", "no temporary file stays", Entries());
}

void Utf8NamesAreUtf16Names() {
  Folder folder("utf8");
  CreateDirectoryW(Wide("Donn\xc3\xa9"
                        "es")
                       .c_str(),
                   nullptr);
  const std::string name =
      "Donn\xc3\xa9"
      "es/\xc3\x89tage \xe5\xba\x8a.json";
  const varnak::FileWriteOutcome outcome = varnak::WriteFileAtomically("floor", name.c_str());
  Check(outcome.written, "a UTF-8 name is written", outcome.reason);
  Check(GetFileAttributesW(Wide(name).c_str()) != INVALID_FILE_ATTRIBUTES, "the file carries the UTF-16 name");
  Check(Read(name) == "floor", "the UTF-16 name holds the bytes");
}

void ReasonsAreTheSystemsWords() {
  Folder folder("reasons");
  const varnak::FileWriteOutcome outcome = varnak::WriteFileAtomically("floor", "Missing/Floor.json");
  Check(!outcome.written, "a missing folder fails");
  Check(!outcome.reason.empty() && outcome.reason == SystemText(ERROR_PATH_NOT_FOUND),
        "the reason is the system's text for a missing path", outcome.reason);
  Check(Entries().empty(), "nothing is created", Entries());
}

void ReadOnlyFileIsKept() {
  Folder folder("readonly");
  Put("Floor.json", "previous");
  SetFileAttributesW(L"Floor.json", FILE_ATTRIBUTE_READONLY);
  const varnak::FileWriteOutcome outcome = varnak::WriteFileAtomically("floor", "Floor.json");
  Check(!outcome.written, "a read-only file is not replaced");
  Check(outcome.reason == SystemText(ERROR_ACCESS_DENIED), "the reason is access denied", outcome.reason);
  Check(Read("Floor.json") == "previous", "the read-only file keeps its bytes");
  Check((GetFileAttributesW(L"Floor.json") & FILE_ATTRIBUTE_READONLY) != 0, "and its attribute");
  Check(Entries() == "Floor.json", "no temporary file stays", Entries());
}

void ReplacedFileKeepsItsAttributes() {
  Folder folder("attributes");
  Put("Floor.json", "previous");
  SetFileAttributesW(L"Floor.json", FILE_ATTRIBUTE_HIDDEN);
  const varnak::FileWriteOutcome outcome = varnak::WriteFileAtomically("floor", "Floor.json");
  Check(outcome.written, "a hidden file is replaced", outcome.reason);
  Check((GetFileAttributesW(L"Floor.json") & FILE_ATTRIBUTE_HIDDEN) != 0, "and stays hidden");
}

void FolderAtTheNameFails() {
  Folder folder("folder");
  CreateDirectoryW(L"Floor.json", nullptr);
  const varnak::FileWriteOutcome outcome = varnak::WriteFileAtomically("floor", "Floor.json");
  Check(!outcome.written, "a folder at the name is not replaced");
  Check(!outcome.reason.empty(), "with a reason");
  Check((GetFileAttributesW(L"Floor.json") & FILE_ATTRIBUTE_DIRECTORY) != 0, "the folder stays");
  Check(Entries() == "Floor.json", "no temporary file stays", Entries());
}

// The writer's rename retries as a check sees them: gRetrying is set when
// the writer found the target held and is about to try again, and the writer
// then waits (up to ten seconds) for gLetGo, so a check can look and let go
// while the write is certainly waiting. Both reset by hand; gLetGo starts
// set, so that a write is held back only where a check asks for it.
const HANDLE gRetrying = CreateEventW(nullptr, TRUE, FALSE, nullptr);
const HANDLE gLetGo = CreateEventW(nullptr, TRUE, TRUE, nullptr);

void OnRenameRetry() {
  SetEvent(gRetrying);
  WaitForSingleObject(gLetGo, 10000);
}

HANDLE HoldFloor() {
  return CreateFileW(L"Floor.json", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
}

// Writes "floor" to Floor.json on another thread while held keeps it open;
// once the writer has found it held, look() runs and the hold is let go.
// Whether the writer found it held (within ten seconds) and the outcome.
template <typename Look>
std::pair<bool, varnak::FileWriteOutcome> WriteWhileHeld(HANDLE held, Look look) {
  ResetEvent(gRetrying);
  ResetEvent(gLetGo);
  varnak::FileWriteOutcome outcome;
  std::thread writer([&outcome] { outcome = varnak::WriteFileAtomically("floor", "Floor.json"); });
  const bool retried = WaitForSingleObject(gRetrying, 10000) == WAIT_OBJECT_0;
  look();
  CloseHandle(held);
  SetEvent(gLetGo);
  writer.join();
  return {retried, outcome};
}

// A reader holding the file without delete sharing blocks the rename: a
// short hold is ridden out, one that lasts past every try is given up.
void HeldTargetIsRetriedThenGivenUp() {
  Folder folder("held");
  Put("Floor.json", "previous");
  HANDLE held = HoldFloor();
  Check(held != INVALID_HANDLE_VALUE, "the reader opens the file");
  ResetEvent(gRetrying);
  const varnak::FileWriteOutcome blocked = varnak::WriteFileAtomically("floor", "Floor.json");
  CloseHandle(held);
  Check(WaitForSingleObject(gRetrying, 0) == WAIT_OBJECT_0, "a held file is tried again before giving up");
  Check(!blocked.written, "a file held throughout is not replaced");
  Check(!blocked.reason.empty(), "with a reason");
  Check(Read("Floor.json") == "previous", "the held file keeps its bytes");
  Check(Entries() == "Floor.json", "no temporary file stays", Entries());

  std::string whileHeld;
  const auto [retried, ridden] = WriteWhileHeld(HoldFloor(), [&whileHeld] { whileHeld = Read("Floor.json"); });
  Check(retried, "a write finds the held file and waits to try again");
  Check(whileHeld == "previous", "the held file keeps its bytes while the write waits", whileHeld);
  Check(ridden.written, "a file held for a moment is replaced once let go", ridden.reason);
  Check(Read("Floor.json") == "floor", "with the new bytes");
}

// The first write of the process to a target looks for leftovers: this
// target is written nowhere else here.
void StaleLeftoversAreRemoved() {
  Folder folder("leftovers");
  // A process id that no running process has: a finished child's.
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  wchar_t command[] = L"cmd.exe /c exit 0";
  DWORD gone = 0x7FFFFFF0;
  if (CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup, &child)) {
    WaitForSingleObject(child.hProcess, 30000);
    gone = child.dwProcessId;
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
  }
  const std::string stale = ".Leftover.json." + std::to_string(gone) + ".7.tmp";
  const std::string fresh = ".Leftover.json." + std::to_string(gone) + ".8.tmp";
  Put(stale, "part");
  Put(fresh, "part");
  const HANDLE file = CreateFileW(Wide(stale).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER old{};
  old.LowPart = now.dwLowDateTime;
  old.HighPart = now.dwHighDateTime;
  old.QuadPart -= 300ull * 10'000'000ull;
  const FILETIME oldTime{old.LowPart, old.HighPart};
  SetFileTime(file, nullptr, nullptr, &oldTime);
  CloseHandle(file);
  const varnak::FileWriteOutcome outcome = varnak::WriteFileAtomically("floor", "Leftover.json");
  Check(outcome.written, "the write beside leftovers", outcome.reason);
  Check(GetFileAttributesW(Wide(stale).c_str()) == INVALID_FILE_ATTRIBUTES, "an old leftover of a gone process goes");
  Check(GetFileAttributesW(Wide(fresh).c_str()) != INVALID_FILE_ATTRIBUTES, "a fresh one stays");
}

// The number of the temporary file that a write held back by a reader is
// waiting with: the write's own, seen in the folder from outside.
unsigned long long HeldWriteNumber() {
  Put("Floor.json", "previous");
  const std::string prefix = ".Floor.json." + std::to_string(GetCurrentProcessId()) + ".";
  std::string names;
  const bool retried = WriteWhileHeld(HoldFloor(), [&names] { names = Entries(); }).first;
  const std::size_t at = names.find(prefix);
  Check(retried && at != std::string::npos, "a held write's temporary file is seen", names);
  return at == std::string::npos ? 0 : std::stoull(names.substr(at + prefix.size()));
}

// A temporary name that another writer holds is skipped for the next number,
// and sixteen taken ones in a row give up with the system's reason; the
// files in the way are never touched.
void TakenTemporaryNamesAreSkipped() {
  Folder folder("taken");
  const std::string prefix = ".Floor.json." + std::to_string(GetCurrentProcessId()) + ".";
  const unsigned long long last = HeldWriteNumber();
  for (unsigned long long n = last + 1; n <= last + 2; ++n) Put(prefix + std::to_string(n) + ".tmp", "other");
  const varnak::FileWriteOutcome skipped = varnak::WriteFileAtomically("after two", "Floor.json");
  Check(skipped.written, "a write past two taken names", skipped.reason);
  Check(Read("Floor.json") == "after two", "writes its bytes");
  Check(Read(prefix + std::to_string(last + 1) + ".tmp") == "other" &&
            Read(prefix + std::to_string(last + 2) + ".tmp") == "other",
        "and leaves the taken files as they were");

  // The write above took last + 3; the next one starts at last + 4.
  for (unsigned long long n = last + 4; n < last + 4 + 16; ++n) Put(prefix + std::to_string(n) + ".tmp", "other");
  const varnak::FileWriteOutcome blocked = varnak::WriteFileAtomically("blocked", "Floor.json");
  Check(!blocked.written, "sixteen taken names in a row give up");
  Check(blocked.reason == SystemText(ERROR_FILE_EXISTS), "with the system's reason", blocked.reason);
  Check(Read("Floor.json") == "after two", "and keep the previous floor");
}

void LongestNameIsWritten() {
  Folder folder("long");
  const std::string name = std::string(250, 'f') + ".json";
  const varnak::FileWriteOutcome outcome = varnak::WriteFileAtomically("floor", name.c_str());
  Check(outcome.written, "a 255-character name is written", outcome.reason);
  Check(Read(name) == "floor", "with its bytes");
  Check(Entries() == name, "no temporary file stays");
}

}  // namespace

int main() {
  varnak::gRenameRetryObserver = OnRenameRetry;
  ReplacesAndLeavesNothingElse();
  Utf8NamesAreUtf16Names();
  ReasonsAreTheSystemsWords();
  ReadOnlyFileIsKept();
  ReplacedFileKeepsItsAttributes();
  FolderAtTheNameFails();
  HeldTargetIsRetriedThenGivenUp();
  StaleLeftoversAreRemoved();
  TakenTemporaryNamesAreSkipped();
  LongestNameIsWritten();
  std::printf("writer checks: %d passed, %d failed\n", gPassed, gFailed);
  return gFailed == 0 ? 0 : 1;
}
