// a2lcount: parses one A2L file with the ASAP2 parser library and prints the
// number of callbacks per keyword, the files read and every diagnostic.
// Usage: a2lcount [--german] [--syntax BITS] [--direct|--ahead] file.a2l
// (--direct / --ahead: parse on the calling thread / ahead on a worker thread,
// whatever the file's size)
// Exit status: the parse result (0 = success).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "asap2/asap2_api.h"
#include "parse_mode.h"

namespace {

// Callback counts per keyword; std::map prints them in sorted keyword order.
std::map<std::string, int> g_counts;
// Set by the line-info callback to the reported line plus one, and printed with each warning.
int32_t g_line = 0;

// Counts one callback for `keyword`; the 0 is what every counting callback hands back to the
// parser.
int Count(const char* keyword) {
  ++g_counts[keyword];
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* path = nullptr;
  // Any argument that is not an option becomes the path, and the last one wins. A trailing
  // --syntax with no value is also taken as the path. strtoul with base 0 accepts the bits as
  // decimal, 0x hex or leading-0 octal.
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--german"))
      set_message_language(49);
    else if (!std::strcmp(argv[i], "--syntax") && i + 1 < argc)
      allow_special_syntax(static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 0)));
    else if (!std::strcmp(argv[i], "--direct"))
      asap2_set_parse_mode(kAsap2ParseDirect);
    else if (!std::strcmp(argv[i], "--ahead"))
      asap2_set_parse_mode(kAsap2ParseAhead);
    else
      path = argv[i];
  }
  if (!path) {
    std::fprintf(stderr,
                 "usage: a2lcount [--german] [--syntax BITS] [--direct|--ahead] file.a2l\n");
    return 64;
  }
  // A null line pointer is ignored; the comma expression stores the line and yields 0.
  set_cb_lineinfo([](const int32_t* l) { return l ? (g_line = *l + 1, 0) : 0; });
  set_cb_warning([](int32_t code, const char* text) {
    std::printf("warning %d (line %d): %s\n", code, g_line, text);
    return 0;
  });
  // Unlike the warning callback, both error callbacks return 1. This short form prints the text
  // without adding a newline.
  set_cb_error([](int32_t, const char* text) {
    std::printf("error: %s", text);
    return 1;
  });
  set_cb_error_detailed(
      [](int32_t, const char* file, int32_t line, const char* token, const char* msg) {
        std::printf("error: %s:%d: '%s': %s\n", file, line, token, msg);
        return 1;
      });
  set_cb_include([](const char* p) {
    std::printf("file: %s\n", p);
    return 0;
  });
  // The project and module callbacks count only a non-null record.
  set_cb_project([](const Asap2Project* r) { return r ? Count("PROJECT") : 0; });
  set_cb_module([](const Asap2Module* r) { return r ? Count("MODULE") : 0; });
  set_cb_header([](const Asap2Header*) { return Count("HEADER"); });
  set_cb_a2ml([](const char*) { return Count("A2ML"); });
  // Module-level IF_DATA callbacks are counted under this label.
  set_cb_if_data([](const Asap2IfData*) { return Count("IF_DATA (module)"); });
  set_cb_mod_par([](const Asap2ModPar*) { return Count("MOD_PAR"); });
  set_cb_mod_common([](const Asap2ModCommon*) { return Count("MOD_COMMON"); });
  set_cb_record_layout([](const Asap2RecordLayout*) { return Count("RECORD_LAYOUT"); });
  set_cb_compu_method([](const Asap2CompuMethod*) { return Count("COMPU_METHOD"); });
  set_cb_compu_tab([](const Asap2CompuTab*) { return Count("COMPU_TAB"); });
  set_cb_compu_vtab([](const Asap2CompuTab*) { return Count("COMPU_VTAB"); });
  set_cb_compu_vtab_range([](const Asap2CompuVtabRange*) { return Count("COMPU_VTAB_RANGE"); });
  set_cb_unit([](const Asap2NamedBlock*) { return Count("UNIT"); });
  set_cb_measurement([](const Asap2Measurement*) { return Count("MEASUREMENT"); });
  set_cb_axis_pts([](const Asap2AxisPts*) { return Count("AXIS_PTS"); });
  set_cb_characteristic([](const Asap2Characteristic*) { return Count("CHARACTERISTIC"); });
  set_cb_function([](const Asap2Function*) { return Count("FUNCTION"); });
  set_cb_group([](const Asap2Group*) { return Count("GROUP"); });
  set_cb_frame([](const Asap2NamedBlock*) { return Count("FRAME"); });
  set_cb_user_rights([](const Asap2NamedBlock*) { return Count("USER_RIGHTS"); });
  set_cb_variant_coding([](const Asap2NamedBlock*) { return Count("VARIANT_CODING"); });
  Asap2ParseOptions options{nullptr, nullptr, 0};
  int result = asap2_parse(path, 1, &options);
  // The counts are printed only after the parse has returned, then the result, and the library is
  // cleaned up last.
  for (const auto& [keyword, n] : g_counts) std::printf("%-18s %d\n", keyword.c_str(), n);
  std::printf("result %d\n", result);
  asap2_cleanup();
  return result;
}
