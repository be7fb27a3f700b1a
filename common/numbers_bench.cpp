/*
 * Times the number encodings, the decodings and the printed forms with Google Benchmark, one call
 * for each pass of the loop. The inputs are set up before the loop, so their construction is not
 * timed, and the results go to DoNotOptimize so that the compiler cannot drop the calls. The
 * encoders, the account line and the number text change their input from pass to pass, while the
 * decoders and the report line repeat a fixed one.
 */
#include <benchmark/benchmark.h>

#include <cstdint>

#include "common/numbers.h"
#include "common/print_using.h"

namespace {

void BM_EncodeMbfSingle(benchmark::State& state) {
  uint8_t out[4];
  float x = 1234.56f;
  for (auto _ : state) {
    kv::encodeMbfSingle(x, out);
    benchmark::DoNotOptimize(out);
    x += 0.25f;
  }
}
BENCHMARK(BM_EncodeMbfSingle);

void BM_DecodeMbfSingle(benchmark::State& state) {
  // The encoding of -0.0001f. Its exponent byte 0x73 is above 2, so the full decoding is timed and
  // not the early return of 0.
  const uint8_t in[4] = {0x17, 0xB7, 0xD1, 0x73};
  for (auto _ : state) benchmark::DoNotOptimize(kv::decodeMbfSingle(in));
}
BENCHMARK(BM_DecodeMbfSingle);

void BM_EncodeMbfDouble(benchmark::State& state) {
  uint8_t out[8];
  double x = 1234.56;
  for (auto _ : state) {
    kv::encodeMbfDouble(x, out);
    benchmark::DoNotOptimize(out);
    x += 0.25;
  }
}
BENCHMARK(BM_EncodeMbfDouble);

void BM_DecodeMbfDouble(benchmark::State& state) {
  const uint8_t in[8] = {0x68, 0x19, 0xE2, 0x58, 0x17, 0xB7, 0xD1, 0x73};
  for (auto _ : state) benchmark::DoNotOptimize(kv::decodeMbfDouble(in));
}
BENCHMARK(BM_DecodeMbfDouble);

// One line of a store report: a name, two money columns and a percentage.
void BM_PrintUsingReportLine(benchmark::State& state) {
  const std::vector<kv::UsingValue> values = {"SALES", 12345.678, -45.5, 12.345f};
  for (auto _ : state) {
    benchmark::DoNotOptimize(kv::printUsing("\\      \\ ###,###.## ###,###.## ####.##%", values));
  }
}
BENCHMARK(BM_PrintUsingReportLine);

// An account line of the ledger transfer report, appended into a line kept between lines as
// the report writer does.
void BM_AppendUsingAccountLine(benchmark::State& state) {
  std::string line;
  double amount = 1234.56;
  for (auto _ : state) {
    // Emptying the string normally keeps its buffer, so later passes time the formatting and not
    // the allocation.
    line.clear();
    kv::appendUsing(line,
                    "########## \\               \\                       ######.## ######.##",
                    {1010, "CASH SALES          ", amount, -0.0});
    benchmark::DoNotOptimize(line);
    amount += 0.01;
  }
}
BENCHMARK(BM_AppendUsingAccountLine);

void BM_NumText(benchmark::State& state) {
  float x = 0.1f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(kv::numText(x));
    x += 1.5f;
  }
}
BENCHMARK(BM_NumText);

}  // namespace
