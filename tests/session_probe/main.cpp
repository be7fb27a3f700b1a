// A program run through the frame by the end-to-end tests of the installation lock: started,
// it holds the session as any program does, says so by writing its process number to the
// file KV_PROBE_READY names, and ends once the file KV_PROBE_RELEASE names exists (after
// 30 seconds at most), so that a test can start a second session while this one is inside a
// program.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "common/program.h"

namespace {

class SessionProbe : public kv::Program {
 public:
  void run() override {
    const char* ready = std::getenv("KV_PROBE_READY");
    const char* release = std::getenv("KV_PROBE_RELEASE");
    if (ready == nullptr || release == nullptr) kv::endProgram(2);
    const std::string partial = std::string(ready) + ".part";
    std::ofstream(partial) << ::getpid() << '\n';
    std::rename(partial.c_str(), ready);  // whole or not there
    for (int i = 0; i < 3000 && ::access(release, F_OK) != 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kv::endProgram(0);
  }
};

}  // namespace

int main() {
  SessionProbe probe;
  return kv::runProgram({"PROBE", "1.0:000"}, probe);
}
