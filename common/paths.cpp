#include "common/paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <unordered_set>
#include <vector>

#include "common/run_error.h"

namespace kv::paths {

namespace {

char asciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size(); ++i) {
    if (b[i] == '\0' || asciiLower(a[i]) != asciiLower(b[i])) return false;
  }
  return b[i] == '\0';
}

bool isDriveLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

/// The real spelling of `name` in directory `dir` ("" when no entry matches in any case).
std::string findInDirectory(const std::string& dir, const std::string& name) {
  if (exists(dir + name)) return name;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return "";
  std::string best;
  while (const dirent* e = ::readdir(d)) {
    if (equalsIgnoringCase(name, e->d_name) && (best.empty() || best.compare(e->d_name) > 0)) {
      best = e->d_name;
    }
  }
  ::closedir(d);
  return best;
}

// Folders (absolute paths) found with the spelling asked for, until forgetFolders(): every open
// of a program goes through the same data folder, and looking it up again at each open costs a
// stat per folder on the way. Only exact finds are kept, so what resolve returns never differs.
std::unordered_set<std::string>& foundFolders() {
  static std::unordered_set<std::string> folders;
  return folders;
}

}  // namespace

void forgetFolders() {
  foundFolders().clear();
}

std::string toPosix(const std::string& path) {
  std::string rest = path;
  std::string prefix;
  if (rest.size() >= 2 && rest[1] == ':' && isDriveLetter(rest[0])) {
    char drive = static_cast<char>(rest[0] >= 'a' ? rest[0] - 'a' + 'A' : rest[0]);
    std::string var = std::string("KV_DRIVE_") + drive;
    const char* mapped = std::getenv(var.c_str());
    if (mapped == nullptr || *mapped == '\0') {
      throw RunError(err::kPathNotFound, 0,
                     "path not found: drive " + std::string(1, drive) + ": of \"" + path +
                         "\" is not mapped (set " + var + " to its directory)");
    }
    prefix = mapped;
    rest = rest.substr(2);
    for (char& c : prefix) {
      if (c == '\\') c = '/';
    }
    // "C:\KVT" and "C:KVT" both name KVT in the drive's directory.
    if (!rest.empty() && rest[0] != '\\' && rest[0] != '/' && prefix.back() != '/') prefix += '/';
    if (!rest.empty() && (rest[0] == '\\' || rest[0] == '/') && prefix.back() == '/') {
      rest = rest.substr(1);
    }
  }
  for (char& c : rest) {
    if (c == '\\') c = '/';
  }
  return prefix + rest;
}

std::string resolve(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  const bool absolute = !path.empty() && path.front() == '/';
  const bool trailing = !path.empty() && path.back() == '/' && !parts.empty();

  std::string out = absolute ? "/" : "";
  bool searching = true;
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string part = parts[i];
    if (searching && part != "." && part != "..") {
      const bool keep = absolute && i + 1 < parts.size();  // a folder on the way
      std::string found;
      if (keep && foundFolders().count(out + part) != 0) {
        found = part;
      } else {
        found = findInDirectory(out, part);
        if (keep && found == part) foundFolders().insert(out + part);
      }
      if (found.empty()) {
        searching = false;  // nothing below a missing directory can exist
      } else {
        part = found;
      }
    }
    out += part;
    if (i + 1 < parts.size() || trailing) out += '/';
  }
  return out;
}

bool isPlainName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == '\0' || c == ':') return false;
  }
  return true;
}

void requirePlainName(const std::string& name, const std::string& what) {
  if (isPlainName(name)) return;
  std::string shown;
  for (char c : name) shown += (c == '\0') ? std::string("\\0") : std::string(1, c);
  throw RunError(err::kBadFileName, 0,
                 "bad file name: " + what + " \"" + shown +
                     "\" must be a plain name (no '/', '\\', ':', \"..\" and not empty)");
}

std::string join(const std::string& dir, const std::string& name) {
  requirePlainName(name, "file name");
  std::string base = toPosix(dir);
  if (!base.empty() && base.back() != '/') base += '/';
  return resolve(base + name);
}

}  // namespace kv::paths
