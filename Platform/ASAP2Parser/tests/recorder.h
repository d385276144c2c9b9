// Test helper: registers every callback of the parser library and records what
// it sees as a compact canonical dump, plus counts, warnings and errors.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "asap2/asap2_api.h"

namespace asap2_test {

struct Warning {
  int32_t code;
  int32_t line;  // current line (from the line callback) when it arrived
  std::string text;
};

struct Detailed {
  std::string file;
  int32_t line;
  std::string token;
  std::string message;
};

struct Recorder {
  std::string dump;                   // one line per record seen
  std::map<std::string, int> counts;  // callbacks per keyword
  std::vector<Warning> warnings;
  std::vector<Detailed> errors;
  std::vector<std::string> files;  // include callback
  std::string a2ml_text;
  std::vector<std::string> blobs;      // first chunk of every IF_DATA record seen
  std::vector<std::string> ccp_slots;  // "kp=<hex> dp=<hex>" per ASAP1B_CCP record seen
  std::string aml_offsets;             // A2ML children offsets at the last module IF_DATA
  int32_t line = 0;
  int abort_on_count = -1;  // make the Nth keyword callback return 1
  int keyword_calls = 0;

  // Registers all callbacks (plain functions writing into this recorder).
  void Install();
  bool HasWarning(int32_t code) const;
};

Recorder& Rec();  // the recorder the callbacks write into; reset by Install()

// Writes `text` to a fresh file in a temporary folder and returns its path.
std::string WriteTemp(const std::string& name, const std::string& text);

// Resets the library settings and the recorder, parses `text` and returns the result.
int ParseText(const std::string& text, uint32_t syntax_bits = 0);

}  // namespace asap2_test
