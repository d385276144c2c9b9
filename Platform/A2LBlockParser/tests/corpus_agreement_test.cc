// The block parser and the ASAP2 parser library must agree, on every corpus
// file, on which HEADER, MOD_PAR, MOD_COMMON, A2ML and module-level IF_DATA
// blocks a MODULE holds, and on the IF_DATA and A2ML texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "a2lblock/qva2lblockparser.h"
#include "asap2/asap2_api.h"

namespace {
namespace fs = std::filesystem;

// What one MODULE (index 0: outside every MODULE) holds.
struct Held {
  std::set<std::string> blocks;
  std::map<std::string, std::string> if_data;  // first text per name
  std::string a2ml;
  int last_block_line = 0;
};

struct Asap2View {
  std::vector<Held> modules{1};
  int current = 0;
  int line = 0;
  int files = 0;

  Held& Here() { return modules[static_cast<std::size_t>(current)]; }
  void Note(const char* block) {
    Here().blocks.insert(block);
    Here().last_block_line = line;
  }
};
Asap2View* g_view = nullptr;

std::string Trim(std::string s) {
  const char* blanks = " \t\r\n\f\v";
  s.erase(0, s.find_first_not_of(blanks));
  s.erase(s.find_last_not_of(blanks) + 1);
  return s;
}

void InstallCallbacks() {
  set_cb_lineinfo([](const int32_t* line) {
    if (line != nullptr) g_view->line = *line + 1;
    return 0;
  });
  set_cb_include([](const char*) {
    ++g_view->files;
    return 0;
  });
  set_cb_module([](const Asap2Module* m) {
    if (m == nullptr) {
      g_view->current = 0;
      return 0;
    }
    g_view->modules.emplace_back();
    g_view->current = static_cast<int>(g_view->modules.size()) - 1;
    return 0;
  });
  set_cb_header([](const Asap2Header*) {
    g_view->Note("HEADER");
    return 0;
  });
  set_cb_mod_par([](const Asap2ModPar* r) {
    if (r != nullptr) g_view->Note("MOD_PAR");
    return 0;
  });
  set_cb_mod_common([](const Asap2ModCommon* r) {
    if (r != nullptr) g_view->Note("MOD_COMMON");
    return 0;
  });
  set_cb_a2ml([](const char* text) {
    if (!g_view->Here().blocks.count("A2ML")) g_view->Here().a2ml = Trim(text);
    g_view->Note("A2ML");
    return 0;
  });
  set_cb_if_data([](const Asap2IfData* first) {
    for (const Asap2IfData* r = first; r != nullptr; r = r->next) {
      if (r->name == nullptr || r->blob == nullptr) continue;
      const std::string text(reinterpret_cast<const char*>(r->blob->bytes), r->blob->size);
      g_view->Here().if_data.emplace(r->name, text);
      g_view->Note("IF_DATA");
    }
    return 0;
  });
}

// The block parser's view of `path` read with `line`.
Held BlockParserView(const std::string& path, unsigned int line) {
  QvA2LBlockParser parser;
  Held held;
  const auto error = parser.Parse(path, line);
  EXPECT_EQ(error, QVA2LBlockParserOk) << path << ": " << parser.GetErrorText();
  std::string text;
  if (parser.GetHEADER(text)) held.blocks.insert("HEADER");
  if (parser.GetMOD_PAR(text)) held.blocks.insert("MOD_PAR");
  if (parser.GetMOD_COMMON(text)) held.blocks.insert("MOD_COMMON");
  if (parser.GetA2ML(held.a2ml)) held.blocks.insert("A2ML");
  if (parser.GetIF_DATA(held.if_data)) held.blocks.insert("IF_DATA");
  return held;
}

// The ASAP2 parser's view of MODULE `module` (1-based) with what lies
// outside every MODULE.
Held Merged(const Asap2View& view, std::size_t module) {
  Held held = view.modules[0];
  if (module < view.modules.size()) {
    const Held& m = view.modules[module];
    held.blocks.insert(m.blocks.begin(), m.blocks.end());
    for (const auto& entry : m.if_data) held.if_data.insert(entry);
    if (held.a2ml.empty()) held.a2ml = m.a2ml;
  }
  return held;
}

void ExpectSame(const Held& asap2, const Held& blocks, const std::string& where) {
  EXPECT_EQ(blocks.blocks, asap2.blocks) << where;
  EXPECT_EQ(blocks.a2ml, asap2.a2ml) << where;
  ASSERT_EQ(blocks.if_data.size(), asap2.if_data.size()) << where;
  for (const auto& [name, text] : asap2.if_data) EXPECT_EQ(blocks.if_data.at(name), text) << where;
}

TEST(CorpusAgreement, BothParsersFindTheSameBlocks) {
  InstallCallbacks();
  int compared = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(QV_CORPUS_DIR) / "a2l")) {
    if (!entry.is_regular_file() || entry.path().filename() == "MANIFEST.tsv") continue;
    const std::string path = entry.path().string();
    Asap2View view;
    g_view = &view;
    Asap2ParseOptions options{nullptr, nullptr, 0};
    const std::string dir = entry.path().parent_path().string();
    options.file_dir = dir.c_str();
    const int result = asap2_parse(path.c_str(), 1, &options);
    asap2_cleanup();
    g_view = nullptr;
    if (result != kAsap2Ok) continue;  // a file the ASAP2 parser rejects proves nothing
    ++compared;
    ExpectSame(Merged(view, 1), BlockParserView(path, 0), path);
    // Later MODULEs are chosen by a line of theirs (files without includes,
    // whose lines all belong to the one file).
    for (std::size_t m = 2; view.files == 1 && m < view.modules.size(); ++m) {
      const int line = view.modules[m].last_block_line;
      if (line > 0)
        ExpectSame(Merged(view, m), BlockParserView(path, static_cast<unsigned>(line)),
                   path + " MODULE " + std::to_string(m));
    }
  }
  EXPECT_GT(compared, 10);
}

}  // namespace
