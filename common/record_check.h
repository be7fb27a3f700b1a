// The integrity check of a record-manager file before a posting writes into it: a file whose
// pages the record manager's database finds damaged is refused before anything is added to it
// or marked on the strength of it.
#pragma once

#include <string>

namespace kv::bt {

/// The database's own quick check of the record-manager file `name` (DOS or POSIX, found as the
/// record manager finds it): status::kOk for a sound file or no file at all (the open makes
/// it), status::kIoError (2) for a damaged one, status::kFileInUse (85) for one another program
/// holds locked, with the database's words in `why`.
/// It reads every page once: a fraction of a second on the largest package's files.
int quickCheck(const std::string& name, std::string* why = nullptr);

}  // namespace kv::bt
