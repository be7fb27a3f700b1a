// Saves that change several records of one file, or records of several files, at once: a week
// of projection days, a shift of the four weeks in the projection and averages files, a ledger
// batch and its flags. A program killed in the middle of such a save leaves every file in its
// old state or every file in its new one, never a mix.
//
// How: each file's new state is built in a copy beside it (same folder, "." + name + ".kvsave."
// + tag), so the file itself is not touched while the save runs. A list file ("kvsave." + tag
// after a dot, in the folder of the first file) names the copies; commit() syncs the copies,
// marks the list committed (the point of no return) and renames each copy over its file. The
// next program that opens a record file in that folder finds a list left behind: a committed one
// has its remaining copies renamed into place, any other has its copies removed. A save of one
// file is not marked: the rename of its one copy is its point of no return. A save with
// files in other folders also leaves a pointer to its list in each of them, so that opening any
// of its files settles the whole save. The list stays locked (flock) while its save runs, so a
// save still going on in another program is never taken for an abandoned one.
#pragma once

#include <string>
#include <vector>

#include "common/record_file.h"

namespace kv {

class SaveSet : public OpenFile {
 public:
  /// How a staged copy starts: as a copy of the file (records to change in place) or empty (a
  /// file written whole).
  enum class Start { kCopy, kEmpty };

  SaveSet() = default;
  SaveSet(const SaveSet&) = delete;
  SaveSet& operator=(const SaveSet&) = delete;
  /// A save neither committed nor closed is abandoned: the files stay as they were.
  ~SaveSet() override;

  /// The path of the copy that stands for `path` (resolved case-insensitively; a missing file
  /// is staged as an empty one): the save's writes go there. Staging the same file again gives
  /// the same copy. OS failures raise RunError; nothing may be staged after commit().
  std::string stage(const std::string& path, Start start = Start::kCopy);

  /// What commit() leaves to be done afterwards: nothing, or its last step, the wait for the
  /// folders to hold the renames before the list goes (see finishSaves()).
  enum class Tidy { kNow, kLater };

  /// Puts every staged copy in place of its file, all or none. OS failures raise RunError; one
  /// after the point of no return leaves the save to be finished at the next open. With
  /// Tidy::kLater the save is whole when commit() returns, but its list stays (a crash before it
  /// goes still leaves the new files) until the next commit or finishSaves() syncs its folders,
  /// side by side with what they sync.
  void commit(Tidy tidy = Tidy::kNow);
  /// Abandons a save not committed: its copies are removed and the files stay as they were.
  void close() override;

  bool staged() const { return !copies_.empty(); }

 private:
  struct Copy {
    std::string temp, target;
  };
  void step();
  void begin(const std::string& folder);
  void appendToList(const std::string& line);
  std::string pointerIn(const std::string& folder);

  int listFd_ = -1;
  std::string list_;
  std::string tag_;
  std::vector<Copy> copies_;
  std::vector<std::string> pointers_;
  bool committed_ = false;
  int steps_ = 0;
};

/// Syncs the folders of every save committed with Tidy::kLater in this program, side by side,
/// and removes their lists and pointers. The frame calls it before the program hands over or
/// ends. A failed sync raises RunError and leaves the lists for the next open to settle.
void finishSaves();
/// Whether finishSaves() has anything to do.
bool savesLeftToFinish();
/// The first half of finishSaves(), for a caller that runs it in a thread beside other work:
/// only the syncs, which change no file, so that the files' changes keep their order.
void syncSavesToFinish();

/// Settles, in `folder`, every save that a program ended in the middle of (see above). Saves
/// still running in another program are left alone. Returns how many were settled.
int recoverSaves(const std::string& folder);

/// recoverSaves for the folder of `path`, once per folder in a program's life: record files
/// call it when they open.
void recoverSavesBeside(const std::string& path);

namespace save_set_testing {
/// Called with the step number (from 1 in each save) after each step of a save (each copy
/// made, each list line, the commit mark, each rename, the end), so that the tests can stop a save at every step. Null in use.
extern void (*afterStep)(int step);
}  // namespace save_set_testing

}  // namespace kv
