// A generated DBC file of a given size, built from the kinds of messages and
// signals real files hold (standard and extended identifiers, classic and CAN
// FD lengths, Intel and Motorola signals of 1 to 32 bits, signed values,
// 64-bit and multiplexed signals that the import skips, comments, cycle-time
// attributes and value descriptions). Shared by the in-process benchmark and
// the program that writes the file for timing the host.
#pragma once

#include <cstdio>
#include <string>

namespace qvbench {

inline const char* const kNodes[] = {"Engine_ECU", "Brake_ECU", "Gateway", "BodyCtrl", "Cluster"};

// One message with its signals; comments and attributes go to `tail`.
inline void AppendMessage(unsigned m, std::string& out, std::string& tail) {
  char line[512];
  bool fd = m % 16 == 15;  // a CAN FD message of 64 bytes
  bool mux = m % 12 == 5;
  unsigned id = m < 1900 ? m + 100 : 0x80000000u | (0x0CF00000u + m);
  const char* node = kNodes[m % 5];
  std::snprintf(line, sizeof line, "BO_ %u MSG_%05u_%s: %d %s\n", id, m, fd ? "FdData" : "Status",
                fd ? 64 : 8, node);
  out += line;
  int count = fd ? 16 : 8;
  int width = fd ? 32 : 8;
  for (int s = 0; s < count; ++s) {
    bool motorola = (m + s) % 3 == 0;
    int bits = s == 7 && !fd ? 5 + m % 4 : width;  // some narrower signals
    int start = motorola ? s * width + 7 : s * width;
    if (motorola && width == 32) start = s * width + 7;  // first byte's top bit
    const char* role = !mux ? "" : s == 0 ? " M" : " m3";
    std::snprintf(line, sizeof line,
                  " SG_ %s_Sig%02d%s : %d|%d@%d%c (%s,%s) [%s|%s] \"%s\" %s,%s\n", node, s, role,
                  start, bits, motorola ? 0 : 1, s % 2 ? '-' : '+', s % 3 ? "0.125" : "1E-2",
                  s % 2 ? "-40" : "0", s % 2 ? "-56" : "0", s % 2 ? "215" : "2.55",
                  s % 4 ? "km/h" : "", kNodes[(m + 1) % 5], kNodes[(m + 2) % 5]);
    out += line;
  }
  if (m % 20 == 3) {
    // A 64-bit counter in a message of its own kind: skipped by the import.
    std::snprintf(line, sizeof line,
                  "BO_ %u MSG_%05u_Counter: 8 %s\n SG_ Counter64 : 0|64@1+ (1,0) [0|0] \"\" "
                  "Vector__XXX\n",
                  0x80000000u | (0x1F000000u + m), m, node);
    out += line;
  }
  out += "\n";
  std::snprintf(line, sizeof line,
                "CM_ BO_ %u \"Status frame %u of %s; sent cyclically.\";\n"
                "CM_ SG_ %u %s_Sig01 \"Measured value of channel %u (see \\\"manual\\\").\";\n"
                "BA_ \"GenMsgCycleTimeus\" BO_ %u %u;\nBA_ \"GenMsgCycleTime\" BO_ %u %u;\n"
                "VAL_ %u %s_Sig00 0 \"Off\" 1 \"On\" 2 \"Error\" 3 \"Not available\" ;\n",
                id, m, node, id, node, m, id, 1000 * (10 + m % 990), id, 10 + m % 990, id, node);
  tail += line;
}

inline std::string GenerateDbc(std::size_t min_bytes) {
  std::string out =
      "VERSION \"\"\n\nNS_ :\n\tCM_\n\tBA_DEF_\n\tBA_\n\tVAL_\n\tBA_DEF_DEF_\n\tSIG_VALTYPE_\n\n"
      "BS_:\n\nBU_: Engine_ECU Brake_ECU Gateway BodyCtrl Cluster\n\n";
  std::string tail =
      "CM_ \"Generated vehicle network\";\nCM_ BU_ Gateway \"Central gateway\";\n"
      "BA_DEF_ BO_ \"GenMsgCycleTimeus\" INT 0 100000000;\n"
      "BA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 65535;\n"
      "BA_DEF_DEF_ \"GenMsgCycleTimeus\" 100000;\nBA_DEF_DEF_ \"GenMsgCycleTime\" 100;\n";
  for (unsigned m = 0; out.size() + tail.size() < min_bytes; ++m) AppendMessage(m, out, tail);
  return out + tail;
}

}  // namespace qvbench
