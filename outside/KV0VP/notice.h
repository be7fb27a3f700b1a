// KV0VP: where a function that this installation does not have leads (EntryCode "99"). It
// says so on one screen and goes back to the main menu.
#pragma once

#include "common/program.h"

namespace kv {

class NotInstalledNotice : public Program {
 public:
  /// Seconds the notice stays when no key is pressed.
  static constexpr double kShowSeconds = 5;
  void run() override;
};

}  // namespace kv
