// General-ledger transfer posting: the second half of the ledger transfer. The extract has
// written the store's transfer file; this program prints it with a balance test per section
// and, when the manager runs it for posting and the totals balance, writes the totals as one
// journal batch into the accounting package's ledger work files. In review mode the package's
// files are neither read nor written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/program.h"
#include "common/report.h"
#include "formats/gl_files.h"
#include "formats/gl_transfer.h"

namespace kv {

class KV0261 : public Program {
 public:
  void run() override;

 private:
  /// A line of the totals section as it is posted: side and amount after the sign rule.
  struct TotalsLine {
    std::string side;  // "D" or "C" (anything else as the file gave it)
    double cents;      // the amount times 100, never negative
    float account;     // the ledger account number
  };

  // Frame and checks.
  bool findGlUser();
  bool checkUnposted();
  [[noreturn]] void endOfJob();
  void fiveSecondWait();
  void showFailure(const std::string& reason, const std::string& outcome);

  // The transfer report.
  bool printReport();
  void pageHeading();
  void sectionHeader(const kv::TransferSection& section, bool first);
  // The line in place `index` of its section.
  void accountLine(const kv::TransferLine& line, size_t index);
  double accountNumber(std::string_view text, size_t index);
  void sectionEnd();

  // The journal batch: refused before anything is written when it does not fit the work
  // files; then the work files emptied, details, header, both control files flagged last.
  void postBatch();
  void refuseBatchThatDoesNotFit() const;
  void flagBatchUnposted(kv::SaveSet& save);
  // The header's description, for the batch listing.
  std::string writeBatchHeader(kv::GlBatchHeaderFile& header, double batchNo);
  // The lines of the batch listing, one per detail entry written.
  std::vector<std::string> writeBatchDetails(kv::GlBatchDetailFile& detail, double batchNo);
  void markTransferredDays(kv::SaveSet& save);
  // The batch listing, printed after the batch is posted as a report of its own.
  void printBatchListing();

  bool posting_ = false;
  std::string modeText_;
  std::string company_;  // the ledger company number, "01"
  std::string glUserNo_;
  double batchPeriod_ = 0;
  double lastBatch_ = 0;
  std::string savedStoreName_;
  std::string savedStoreNo_;
  float savedStoreRec_ = 0;

  kv::Report report_;
  int largestSection_ = 0;
  std::string firstDate_;
  std::string lastDate_;
  std::vector<std::string> transferredDates_;  // the days' sections, in file order
  bool inTotals_ = false;
  bool outOfBalance_ = false;
  double debitTotal_ = 0;
  double creditTotal_ = 0;
  int sectionLines_ = 0;
  std::vector<TotalsLine> totals_;
  // The ledger account read from each place of a section, kept with its text for the next.
  struct KnownAccount {
    std::string text;
    double number = 0;
    bool read = false;
  };
  std::vector<KnownAccount> accountNumbers_;
  std::vector<std::string> listing_;  // the batch listing's lines, once the batch is posted
};

}  // namespace kv
