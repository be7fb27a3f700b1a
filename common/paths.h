// Paths of the data, accounting and program directories. The common block may hold POSIX
// directories ("/srv/kvt/data/") or DOS-style ones ("C:\KVT\DATA\"); data files made on a PC
// keep their mixed spellings ("KVDprep.001" on disk as "KVDPREP.001"). Every file name the
// suite forms goes through join(), so both rules live here once.
#pragma once

#include <string>

namespace kv::paths {

/// Converts a path of the common block (POSIX "/srv/kvt/data/" or DOS-style "C:\KVT\DATA\") to
/// a POSIX path: '\' becomes '/', a drive "X:" at the start maps to the directory in env
/// KV_DRIVE_X (either letter case names the same drive). RunError 76 "path not found" when the
/// drive is unmapped (variable unset or empty). Nothing else is changed.
std::string toPosix(const std::string& path);

/// Resolves a path case-insensitively component by component (directory entries compared
/// ASCII-case-insensitively; bytes from 0x80 up compared exactly); an existing entry's real
/// spelling is used; a component that does not exist is kept as given (so a new file is created
/// with the spelling the program uses), and so is everything after it. Exact-case match wins over
/// other matches; among several other matches the byte-wise smallest spelling is taken. "." and
/// ".." components and a leading or trailing '/' are kept; repeated '/' are collapsed.
std::string resolve(const std::string& path);
/// Forgets the folders resolve found on the way to its files (kept so that each open does not
/// look the same folders up again): called with dropHeldRecords, after every key wait and pause,
/// when another program may have renamed a folder.
void forgetFolders();

/// True when name is usable as one file-name component: not empty, not "." or "..", and free of
/// '/', '\\', NUL and ':' (a drive).
bool isPlainName(const std::string& name);

/// Throws RunError(52 bad file name) with a message naming `what` (for example "store number")
/// and the refused text when !isPlainName(name).
void requirePlainName(const std::string& name, const std::string& what);

/// Joins a directory as given in the common block (may be empty, may end in '\' or '/', may be
/// DOS-style) and a plain name (requirePlainName(name, "file name") is applied first); returns
/// the resolved POSIX path (toPosix + resolve). Empty dir = current directory (a relative path).
std::string join(const std::string& dir, const std::string& name);

}  // namespace kv::paths
