// kvfile: shows and loads any data file of the back office by its record layout.
//   kvfile show FILE [--layout NAME] [--csv]
//   kvfile load FILE [--layout NAME] [--append] [--allow-empty] < CSV
//   kvfile layouts
//   kvfile fields NAME
//   kvfile reports SPOOL
//   kvfile pdf SPOOL OUT.pdf [--report N]
// Exit status 0 when done, 1 with a message on stderr when not.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "common/btrieve.h"
#include "common/print_pdf.h"
#include "common/save_set.h"
#include "common/run_error.h"
#include "common/session_lock.h"
#include "common/spool_index.h"
#include "formats/layout.h"
#include "tools/kvfile/layout_io.h"

namespace {

constexpr const char* kUsage =
    "usage: kvfile show FILE [--layout NAME] [--csv]\n"
    "       kvfile load FILE [--layout NAME] [--append] [--allow-empty] < CSV\n"
    "       kvfile layouts\n"
    "       kvfile fields NAME\n"
    "       kvfile reports SPOOL\n"
    "       kvfile pdf SPOOL OUT.pdf [--report N]\n";

int fail(const std::string& message) {
  std::cerr << "kvfile: " << message << "\n";
  return 1;
}

/// A table of text columns, two blanks apart, without trailing blanks.
void printColumns(const std::vector<std::vector<std::string>>& rows) {
  std::vector<size_t> width;
  for (const auto& row : rows)
    for (size_t c = 0; c < row.size(); ++c) {
      if (width.size() <= c) width.push_back(0);
      width[c] = std::max(width[c], row[c].size());
    }
  for (const auto& row : rows) {
    std::string line;
    for (size_t c = 0; c < row.size(); ++c) {
      if (c > 0) line += "  ";
      line += row[c] + std::string(width[c] - row[c].size(), ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    std::cout << line << "\n";
  }
}

// The bytes of a whole file; false when it cannot be read.
bool readBytes(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

/// kvfile reports SPOOL: the reports of a printer spool file, numbered from 1, oldest first.
int listReports(const std::string& spool) {
  std::string bytes;
  if (!readBytes(spool, bytes)) return fail("cannot read " + spool);
  std::vector<std::vector<std::string>> rows{
      {"report", "program", "store", "printed", "bytes", "title"}};
  int n = 0;
  // The reports the viewer lists: a printer reset alone is none.
  for (const kv::SpooledReport& r : kv::viewableReports(spool, bytes))
    rows.push_back({std::to_string(++n), r.program, r.store,
                    r.printedAt.empty() ? "?" : r.printedAt, std::to_string(r.length), r.title});
  printColumns(rows);
  return 0;
}

/// kvfile pdf SPOOL OUT.pdf [--report N]: the spool, or its report N, drawn as a PDF.
int spoolToPdf(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  long wanted = 0;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--report" && i + 1 < args.size()) {
      const std::string& n = args[++i];
      if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos || n.size() > 6)
        return fail("--report takes a report number (kvfile reports lists them)");
      wanted = std::stol(n);
    } else if (args[i].rfind("--", 0) == 0) {
      return fail("unknown option " + args[i] + "\n" + kUsage);
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.size() != 2)
    return fail(std::string("pdf takes a spool file and a PDF file\n") + kUsage);
  std::string bytes;
  if (!readBytes(files[0], bytes)) return fail("cannot read " + files[0]);
  if (wanted > 0) {
    const auto reports = kv::viewableReports(files[0], bytes);
    if (wanted > static_cast<long>(reports.size()))
      return fail(files[0] + " holds " + std::to_string(reports.size()) + " reports");
    const kv::SpooledReport& r = reports[wanted - 1];
    bytes = bytes.substr(r.offset, r.length);
  }
  const kv::PdfOutcome out = kv::printerStreamToPdf(bytes, files[1]);
  if (!out.ok) return fail(out.error + "; no PDF written");
  std::cerr << "kvfile: " << out.pages << (out.pages == 1 ? " page" : " pages") << " written to "
            << files[1] << "\n";
  return 0;
}

int listLayouts() {
  using namespace kv;
  std::vector<std::vector<std::string>> rows{{"name", "base", "length", "description"}};
  for (const Layout* l : allLayouts())
    rows.push_back({l->name, l->baseName, std::to_string(l->recordLength), l->description});
  printColumns(rows);
  return 0;
}

int listFields(const std::string& name) {
  using namespace kv;
  const Layout* layout = findLayout(name);
  if (!layout) return fail("unknown layout " + name + " (kvfile layouts lists them)");
  std::vector<std::vector<std::string>> rows{{"name", "offset", "width", "encoding"}};
  for (const FieldDef& f : layout->fields)
    rows.push_back({f.name, std::to_string(f.offset), std::to_string(f.width),
                    layout_io::encodingName(f.enc)});
  const std::vector<int> gaps = layout_io::gapOffsets(*layout);
  if (!gaps.empty())
    rows.push_back({layout_io::kGapsColumn, "-", std::to_string(gaps.size()),
                    "raw (the bytes no field covers)"});
  printColumns(rows);
  return 0;
}

/// The command line of "show" and "load": the file and the options, which may stand before or
/// after it ("show --csv FILE" as "show FILE --csv").
struct FileCommand {
  std::string file;
  std::string layoutName;
  bool csv = false, append = false, allowEmpty = false;
};

/// Reads the options of `args` (args[0] the command); false with the message shown when one is
/// not known.
bool parseFileCommand(const std::vector<std::string>& args, FileCommand* cmd) {
  const std::string& command = args[0];
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--layout" && i + 1 < args.size()) {
      cmd->layoutName = args[++i];
    } else if (a.rfind("--layout=", 0) == 0) {
      cmd->layoutName = a.substr(9);
    } else if (a == "--csv" && command == "show") {
      cmd->csv = true;
    } else if (a == "--append" && command == "load") {
      cmd->append = true;
    } else if (a == "--allow-empty" && command == "load") {
      cmd->allowEmpty = true;
    } else if (cmd->file.empty() && a.rfind("--", 0) != 0) {
      cmd->file = a;
    } else {
      fail("unknown option " + a + "\n" + kUsage);
      return false;
    }
  }
  return true;
}

// A file that a stopped program left in the middle of a save is settled first, as a program's
// start settles it: a save over several files finished or undone, a record-manager file's
// journal played back. While a session holds the folder that session is the one to do it (its
// next program does), and the file is shown as it stands. Returns the holder's words then.
std::string settleLeftSaves(const std::string& file) {
  using namespace kv;
  const std::string parent = std::filesystem::path(file).parent_path().string();
  const std::string folder = parent.empty() ? "" : parent + "/";
  const SessionLock lock = takeFolderLock(folder);
  if (lock.state == SessionLockState::HeldElsewhere) return holderInWords(lock.holder);
  recoverSaves(folder.empty() ? "./" : folder);
  std::error_code ec;
  if (std::filesystem::exists(file + "-journal", ec)) {
    std::unique_ptr<bt::File> opened;  // opened for writing once: the journal is played back
    bt::File::open(file, false, &opened);
  }
  return "";
}

int showFile(const kv::Layout& layout, const FileCommand& cmd) {
  using namespace kv;
  const std::string heldBy = settleLeftSaves(cmd.file);
  layout_io::FileRecords read;
  try {
    read = layout_io::readFile(layout, cmd.file);
  } catch (const RunError& e) {
    std::error_code ec;
    if (!std::filesystem::exists(cmd.file + "-journal", ec)) throw;
    // What the record manager cannot read as it stands is a save not yet finished.
    return fail(cmd.file + ": a save of this file was interrupted (its journal " + cmd.file +
                "-journal is there); " +
                (heldBy.empty() ? std::string("the file cannot be read: ") + e.what()
                                : "the next program of the session that holds the installation (" +
                                      heldBy + ") finishes it"));
  }
  if (!read.warning.empty()) std::cerr << "kvfile: " << read.warning << "\n";
  // A file that holds records of more than one layout is decoded by the one its name gives;
  // say which --layout shows the others.
  if (cmd.layoutName.empty())
    for (const Layout* other : layout_io::sharingLayouts(layout))
      std::cerr << "kvfile: shown as layout " << layout.name << " (" << layout.description
                << "); the file also holds layout " << other->name << " (" << other->description
                << "): show those records with --layout " << other->name << "\n";
  std::cout << (cmd.csv ? layout_io::formatCsv(layout, read.records)
                        : layout_io::formatTable(layout, read.records));
  return std::cout.good() ? 0 : fail("cannot write the output");
}

int loadFile(const kv::Layout& layout, const FileCommand& cmd) {
  using namespace kv;
  // A load into a folder that a session of the back office is working on (its data, accounting
  // or print folder) would change files under it. The lock is held until kvfile ends; a folder
  // no session has used is left as it is.
  const std::string folder = std::filesystem::path(cmd.file).parent_path().string();
  SessionLock lock;
  try {
    lock = takeFolderLock(folder.empty() ? "" : folder + "/");
  } catch (const RunError&) {
  }
  if (lock.state == SessionLockState::HeldElsewhere)
    return fail(cmd.file + ": the installation is in use by another session (" +
                holderInWords(lock.holder) + "); nothing written");
  const std::string input{std::istreambuf_iterator<char>(std::cin), {}};
  layout_io::LoadResult loaded = layout_io::loadFile(layout, cmd.file, input, cmd.append,
                                                     layout_io::recordManagerSpec(layout),
                                                     cmd.allowEmpty);
  if (!loaded.ok()) return fail(loaded.error + "; nothing written");
  std::cerr << "kvfile: " << loaded.written << (loaded.written == 1 ? " record" : " records")
            << (cmd.append ? " appended to " : " written to ") << cmd.file << "\n";
  return 0;
}

int run(const std::vector<std::string>& args) {
  using namespace kv;
  if (args.empty()) return fail(std::string("no command\n") + kUsage);
  const std::string& command = args[0];
  if (command == "--help" || command == "help") {
    std::cout << kUsage;
    return 0;
  }
  if (command == "layouts" && args.size() == 1) return listLayouts();
  if (command == "fields" && args.size() == 2) return listFields(args[1]);
  if (command == "reports" && args.size() == 2) return listReports(args[1]);
  if (command == "pdf") return spoolToPdf(args);
  if (command != "show" && command != "load")
    return fail("unknown command or missing file\n" + std::string(kUsage));

  FileCommand cmd;
  if (!parseFileCommand(args, &cmd)) return 1;  // the message is out
  if (cmd.file.empty()) return fail("unknown command or missing file\n" + std::string(kUsage));
  const Layout* layout =
      cmd.layoutName.empty() ? layoutForFile(cmd.file) : findLayout(cmd.layoutName);
  if (!layout)
    return fail(cmd.layoutName.empty()
                    ? layout_io::noLayoutMessage(cmd.file)
                    : "unknown layout " + cmd.layoutName + " (kvfile layouts lists them)");
  return command == "show" ? showFile(*layout, cmd) : loadFile(*layout, cmd);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}
