#include "common/save_set.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

#include "common/file_system.h"
#include "common/paths.h"
#include "common/run_error.h"

namespace kv {

namespace save_set_testing {
void (*afterStep)(int step) = nullptr;
}  // namespace save_set_testing

namespace {

const std::string kListPrefix = ".kvsave.";
const std::string kPointerPrefix = ".kvsave-at.";
const std::string kCommitLine = "commit";


std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string inFolder(const std::string& folder, const std::string& name) {
  return folder == "." ? name : folder == "/" ? "/" + name : folder + "/" + name;
}

void writeAll(int fd, const std::string& bytes, const std::string& path) {
  writeAllOrRaise(fd, bytes, -1, path);
}

// Waits until every one of `paths` (files, or folders for their entries) is on the disk. The
// syncs run side by side, one thread each: the file system writes what they wait for together,
// in fewer disk flushes than one sync after another. Every sync is waited for before the first
// failure raises, so nothing the caller does next overtakes one still running.
void syncTogether(const std::vector<std::pair<std::string, int>>& paths) {
  // Room for everything first: nothing grows (or fails to) while a file is open or a thread runs.
  std::vector<int> fds, errors(paths.size(), 0);
  fds.reserve(paths.size());
  std::vector<std::thread> threads;
  threads.reserve(paths.size());
  auto closeAll = [&fds] {
    for (int fd : fds) ::close(fd);
  };
  for (const auto& [path, flags] : paths) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) {
      const int e = errno;
      closeAll();
      throwOsError(e, "cannot open " + path);
    }
    fds.push_back(fd);
  }
  auto syncOne = [&fds, &errors](size_t i) { errors[i] = -syncOnce(fds[i]); };
  for (size_t i = 1; i < fds.size(); ++i) {
    try {
      threads.emplace_back(syncOne, i);
    } catch (const std::system_error&) {
      syncOne(i);  // no thread to be had: this one in turn
    }
  }
  if (!fds.empty()) syncOne(0);
  for (std::thread& t : threads) t.join();
  closeAll();
  for (size_t i = 0; i < errors.size(); ++i)
    if (errors[i] != 0) throwOsError(errors[i], "cannot write " + paths[i].first);
}

void syncFolders(const std::set<std::string>& folders) {
  std::vector<std::pair<std::string, int>> paths;
  for (const std::string& f : folders) paths.emplace_back(f, O_RDONLY | O_DIRECTORY);
  syncTogether(paths);
}

// A save committed with its tidy-up left for later: the folders that are to hold its renames
// before its list (still locked by this program) and pointers go.
struct Untidied {
  std::set<std::string> folders;
  std::vector<std::string> pointers;
  std::string list;
  int listFd = -1;
  bool synced = false;  // its folders hold the renames: only the list is left to go
};

std::vector<Untidied>& untidied() {
  static std::vector<Untidied> saves;
  return saves;
}

// The folders of the untidied saves are on the disk: their lists and pointers can go.
void tidyUp(std::vector<Untidied>& saves) {
  for (Untidied& u : saves) {
    for (const std::string& p : u.pointers) ::unlink(p.c_str());
    ::unlink(u.list.c_str());
    ::close(u.listFd);
  }
  saves.clear();
}

// The whole file from its start (what could be read, on an error), read straight into the
// text with room for all of it: a copy of a large file is staged in a read or two.
std::string wholeFile(int fd) {
  struct stat st {};
  size_t room = 4096;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    room = static_cast<size_t>(st.st_size) + 1;  // + 1: the read that finds the end
  std::string bytes(room, '\0');
  size_t used = 0;
  for (;;) {
    if (used == bytes.size()) bytes.resize(bytes.size() * 2);
    size_t got = 0;
    const int e =
        readAll(fd, bytes.data() + used, bytes.size() - used, static_cast<long>(used), got);
    used += got;
    if (e != 0 || used < bytes.size()) break;
  }
  bytes.resize(used);
  return bytes;
}

// The whole lines of a list or pointer file; a last line cut short by a kill is not one.
std::vector<std::string> wholeLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(bytes.substr(start, end - start));
  return lines;
}

void requireListable(const std::string& path) {
  if (path.find_first_of("\n\t") != std::string::npos)
    throw RunError(err::kBadFileName, 0, "a path with a line break or tab cannot be saved: " + path);
}

// Settles the save of the list at `list`: finishes a committed one, undoes any other. A list
// that another program holds locked belongs to a save still running and is left alone.
bool settleList(const std::string& list) {
  const int fd = ::open(list.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &st) != 0 || st.st_nlink == 0) {
    ::close(fd);  // running, or settled by its own program just now
    return false;
  }
  bool committed = false;
  std::vector<std::pair<std::string, std::string>> copies;
  std::vector<std::string> pointers;
  for (const std::string& line : wholeLines(wholeFile(fd))) {
    if (line == kCommitLine) {
      committed = true;
    } else if (line.rfind("copy ", 0) == 0) {
      const size_t tab = line.find('\t');
      if (tab != std::string::npos) copies.emplace_back(line.substr(5, tab - 5), line.substr(tab + 1));
    } else if (line.rfind("pointer ", 0) == 0) {
      pointers.push_back(line.substr(8));
    }
  }
  std::set<std::string> folders;
  for (const auto& [temp, target] : copies) {
    if (committed) {
      // A copy already renamed is gone; the ones still there go into place now.
      if (::rename(temp.c_str(), target.c_str()) == 0) folders.insert(folderOf(target));
    } else {
      ::unlink(temp.c_str());
    }
  }
  try {
    syncFolders(folders);
  } catch (const RunError&) {
    // The renames stand; only their reaching the disk before a power cut is not waited for.
  }
  for (const std::string& p : pointers) ::unlink(p.c_str());
  ::unlink(list.c_str());
  ::close(fd);
  return true;
}

}  // namespace

void SaveSet::step() {
  ++steps_;
  if (save_set_testing::afterStep) save_set_testing::afterStep(steps_);
}

SaveSet::~SaveSet() {
  close();
}

void SaveSet::begin(const std::string& folder) {
  std::string templ = inFolder(folder, kListPrefix + "XXXXXX");
  requireListable(templ);
  listFd_ = ::mkostemp(templ.data(), O_CLOEXEC);
  if (listFd_ < 0) throwOsError(errno, "cannot create a save list in " + folder);
  list_ = templ;
  tag_ = templ.substr(templ.size() - 6);
  if (::flock(listFd_, LOCK_EX) != 0) {
    const int e = errno;
    close();
    throwOsError(e, "cannot lock " + list_);
  }
  step();
}

void SaveSet::appendToList(const std::string& line) {
  writeAll(listFd_, line + "\n", list_);  // one write per line: a kill cuts at most the last
  step();
}

std::string SaveSet::pointerIn(const std::string& folder) {
  const std::string pointer = inFolder(folder, kPointerPrefix + tag_);
  if (std::find(pointers_.begin(), pointers_.end(), pointer) != pointers_.end()) return pointer;
  if (folder == folderOf(list_)) return pointer;
  // Listed before it exists, so an abandoned save never leaves a pointer nobody knows of.
  requireListable(pointer);
  appendToList("pointer " + pointer);
  pointers_.push_back(pointer);
  const int fd = ::open(pointer.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) throwOsError(errno, "cannot create " + pointer);
  try {
    writeAll(fd, list_ + "\n", pointer);
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  step();
  return pointer;
}

std::string SaveSet::stage(const std::string& path, Start start) {
  if (committed_) throw RunError(err::kBadFileMode, 0, "staging after the save of " + path);
  const std::string target = paths::resolve(path);
  for (const Copy& c : copies_)
    if (c.target == target) return c.temp;

  const std::string folder = folderOf(target);
  if (listFd_ < 0) begin(folder);
  pointerIn(folder);
  const std::string temp = inFolder(folder, "." + nameOf(target) + kListPrefix + tag_);
  requireListable(target);
  requireListable(temp);
  appendToList("copy " + temp + "\t" + target);
  copies_.push_back({temp, target});

  struct stat st;
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode))
    throw RunError(err::kBadFileName, 0, target + " is not a plain file");
  mode_t mask = ::umask(0);
  ::umask(mask);
  const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666 & ~mask);
  if (out < 0) throwOsError(errno, "cannot create a copy of " + target);
  try {
    if (exists) {
      // The new file keeps the old one's owner and group where the system lets this program
      // give them (the other users of a shared installation keep their access), and its
      // permissions.
      if (::fchown(out, st.st_uid, st.st_gid) != 0)
        (void)!::fchown(out, static_cast<uid_t>(-1), st.st_gid);
      ::fchmod(out, st.st_mode & 07777);
      if (start == Start::kCopy) {
        const int in = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
        if (in < 0) throwOsError(errno, "cannot open " + target);
        const std::string bytes = wholeFile(in);
        ::close(in);
        writeAll(out, bytes, temp);
      }
    }
  } catch (...) {
    ::close(out);
    throw;
  }
  ::close(out);
  step();
  return temp;
}

void SaveSet::commit(Tidy tidy) {
  if (committed_) throw RunError(err::kBadFileMode, 0, "a save committed twice");
  if (listFd_ < 0) return;  // nothing staged: nothing to save
  // Every copy, every pointer and the folders naming them are on the disk before the commit
  // mark is written; among themselves their order does not matter, so they are synced together.
  // The folders of earlier saves whose lists wait to go are synced with them: those saves are
  // whole already, this sync only lets their lists go.
  std::set<std::string> folders;
  std::vector<std::pair<std::string, int>> before;
  for (const Copy& c : copies_) {
    before.emplace_back(c.temp, O_RDONLY);
    folders.insert(folderOf(c.temp));
  }
  for (const std::string& p : pointers_) {
    before.emplace_back(p, O_RDONLY);
    folders.insert(folderOf(p));
  }
  folders.insert(folderOf(list_));
  for (const Untidied& u : untidied())
    if (!u.synced) folders.insert(u.folders.begin(), u.folders.end());
  for (const std::string& f : folders) before.emplace_back(f, O_RDONLY | O_DIRECTORY);
  syncTogether(before);
  tidyUp(untidied());

  // The point of no return: from here the save is finished, by this program or the next. A save
  // of one file needs no mark: its one rename is that point, and a list found without a mark
  // only has its copy removed, which after the rename is no longer there.
  const bool marked = copies_.size() > 1;
  if (marked) {
    writeAll(listFd_, kCommitLine + "\n", list_);
    if (const int e = -syncOnce(listFd_); e != 0) throwOsError(e, "cannot write " + list_);
    committed_ = true;
    step();
  }

  std::set<std::string> targets;
  for (const Copy& c : copies_) {
    if (::rename(c.temp.c_str(), c.target.c_str()) != 0) {
      const int e = errno;
      if (!marked) {
        close();  // not saved: the copy and the list go, the file stays as it was
        throwOsError(e, "cannot replace " + c.target);
      }
      ::close(listFd_);  // the committed list stays for the next open to finish
      listFd_ = -1;
      throwOsError(e, "cannot replace " + c.target);
    }
    committed_ = true;
    targets.insert(folderOf(c.target));
    step();
  }
  if (tidy == Tidy::kLater) {
    untidied().push_back({targets, pointers_, list_, listFd_});
    listFd_ = -1;
    step();
    return;
  }
  syncFolders(targets);
  for (const std::string& p : pointers_) ::unlink(p.c_str());
  ::unlink(list_.c_str());
  ::close(listFd_);
  listFd_ = -1;
  step();
}

void SaveSet::close() {
  if (listFd_ < 0) return;
  if (!committed_) {
    for (const Copy& c : copies_) ::unlink(c.temp.c_str());
    for (const std::string& p : pointers_) ::unlink(p.c_str());
    ::unlink(list_.c_str());
  }
  ::close(listFd_);
  listFd_ = -1;
}

void syncSavesToFinish() {
  std::set<std::string> folders;
  for (const Untidied& u : untidied())
    if (!u.synced) folders.insert(u.folders.begin(), u.folders.end());
  syncFolders(folders);
  for (Untidied& u : untidied()) u.synced = true;
}

void finishSaves() {
  if (untidied().empty()) return;
  syncSavesToFinish();
  tidyUp(untidied());
}

bool savesLeftToFinish() {
  return !untidied().empty();
}

int recoverSaves(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return 0;
  std::vector<std::string> lists, pointers;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name.rfind(kPointerPrefix, 0) == 0) {
      pointers.push_back(inFolder(folder, name));
    } else if (name.rfind(kListPrefix, 0) == 0) {
      lists.push_back(inFolder(folder, name));
    }
  }
  ::closedir(dir);
  int settled = 0;
  for (const std::string& l : lists) settled += settleList(l) ? 1 : 0;
  for (const std::string& p : pointers) {
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    const std::vector<std::string> lines = wholeLines(wholeFile(fd));
    ::close(fd);
    if (!lines.empty() && settleList(lines[0])) {
      ++settled;
    } else if (!lines.empty() && ::access(lines[0].c_str(), F_OK) != 0) {
      ::unlink(p.c_str());  // its list is gone: the save was settled, the pointer is left over
    }
  }
  return settled;
}

void recoverSavesBeside(const std::string& path) {
  static std::set<std::string> done;
  const std::string folder = folderOf(path);
  if (!done.insert(folder).second) return;
  recoverSaves(folder);
}

}  // namespace kv
