// KV0VP: the notice for a function that is not part of this installation.
#include "outside/KV0VP/notice.h"

int main() {
  kv::NotInstalledNotice notice;
  kv::ProgramInfo info{"KV0VP", "1.0:001"};
  info.followsEntryCode99 = false;
  return kv::runProgram(info, notice);
}
