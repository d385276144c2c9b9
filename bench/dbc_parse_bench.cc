// Parse speed of the DBC parser library: a generated DBC file of more than
// 20 MB, built from the kinds of messages and signals real files hold
// (standard and extended identifiers, Intel and Motorola signals, signed
// values, multiplexing, scientific notation, comments, attributes and value
// descriptions), read with callbacks that do nothing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "dbc/dbcparse.h"

namespace {

std::string GenerateDbc(std::size_t minBytes) {
  std::string out =
      "VERSION \"\"\n\nNS_ :\n\tNS_DESC_\n\tCM_\n\tBA_DEF_\n\tBA_\n\tVAL_\n\tBA_DEF_DEF_\n"
      "\tVAL_TABLE_\n\tSIG_VALTYPE_\n\tBO_TX_BU_\n\tSG_MUL_VAL_\n\nBS_:\n\n"
      "BU_: ECU_Engine ECU_Brake Gateway Body_Ctrl Instrument\n\n";
  std::string tail =
      "BA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 65535;\nBA_DEF_ SG_ \"GenSigStartValue\" FLOAT "
      "-3.4E+038 3.4E+038;\nBA_DEF_ BO_ \"VFrameFormat\" ENUM \"StandardCAN\",\"ExtendedCAN\";\n"
      "BA_DEF_DEF_ \"GenMsgCycleTime\" 100;\nBA_DEF_DEF_ \"VFrameFormat\" \"StandardCAN\";\n";
  const char* nodes[] = {"ECU_Engine", "ECU_Brake", "Gateway", "Body_Ctrl", "Instrument"};
  char line[512];
  for (unsigned m = 0; out.size() + tail.size() < minBytes; ++m) {
    // The first 2000 messages use standard identifiers, the rest extended ones.
    unsigned id = m < 2000 ? m : 0x80000000u | (0x18FE0000u + m);
    std::snprintf(line, sizeof line, "BO_ %u Message_%u_Status: 8 %s\n", id, m, nodes[m % 5]);
    out += line;
    bool mux = m % 10 == 0;
    for (int s = 0; s < 8; ++s) {
      bool motorola = (m + s) % 3 == 0;
      int start = motorola ? s * 8 + 7 : s * 8;
      std::snprintf(line, sizeof line,
                    " SG_ Signal_%u_%d%s : %d|8@%d%c (%s,%s) [%s|%s] \"%s\" %s,%s\n", m, s,
                    !mux     ? ""
                    : s == 0 ? " M"
                             : " m1",
                    start, motorola ? 0 : 1, s % 2 ? '-' : '+', s % 3 ? "0.1" : "1E-2",
                    s % 2 ? "-40" : "0", s % 2 ? "-52.8" : "0", s % 2 ? "214.7" : "2.55",
                    s % 4 ? "km/h" : "", nodes[(m + 1) % 5], nodes[(m + 2) % 5]);
      out += line;
    }
    out += "\n";
    std::snprintf(line, sizeof line,
                  "CM_ SG_ %u Signal_%u_1 \"Measured value of channel %u; see \\\"manual\\\".\";\n"
                  "BA_ \"GenMsgCycleTime\" BO_ %u %u;\nVAL_ %u Signal_%u_0 0 \"Off\" 1 \"On\" 2 "
                  "\"Error\" 3 \"Not available\" ;\n",
                  id, m, m, id, 10 + m % 990, id, m);
    tail += line;
  }
  return out + tail;
}

bool NoError(const DBCErrorRecord*) { return true; }
bool NoMessage(const DBCMessageRecord*) { return true; }
bool NoSignal(const DBCSignalRecord*) { return true; }
bool NoComment(const DBCCommentRecord*) { return true; }
bool NoValue(const DBCAttributeValueRecord*) { return true; }
bool NoDefault(const DBCAttributeDefaultRecord*) { return true; }

void BM_DbcParse(benchmark::State& state) {
  std::string text = GenerateDbc(static_cast<std::size_t>(state.range(0)) << 20);
  // Per process: two runs at the same time must not share their file.
  const std::string path = "/tmp/dbc_parse_bench-" + std::to_string(getpid()) + ".dbc";
  {
    std::ofstream f(path, std::ios::binary);
    f << text;
  }
  DBCCallbacks cb{};
  cb.error = NoError;
  cb.message = NoMessage;
  cb.signal = NoSignal;
  cb.comment = NoComment;
  cb.attributeValue = NoValue;
  cb.attributeDefault = NoDefault;
  SetCallbacks(cb);
  for (auto _ : state) {
    std::int32_t result = DBCParse(path.c_str(), nullptr);
    if (result != kDBCResultOk)
      state.SkipWithError(("parse result " + std::to_string(result)).c_str());
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
  if (std::getenv("DBC_BENCH_KEEP") == nullptr) std::remove(path.c_str());
}

BENCHMARK(BM_DbcParse)->Arg(24)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
