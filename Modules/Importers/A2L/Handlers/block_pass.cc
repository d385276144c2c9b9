#include "Handlers/block_pass.h"

#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include "Handlers/module_objects.h"
#include "Handlers/project_messages.h"
#include "a2lblock/qva2lblockparser.h"
#include "src/handler_instances.h"
#include "src/parser_library.h"
#include "src/run_state.h"

using namespace qvddapi;

namespace {

// One of the four single blocks: found in an earlier file, how to read it,
// where it goes and whether an empty text counts.
struct SingleBlock {
  const char* keyword;
  const char* property;
  bool (QvA2LBlockParser::*get)(std::string&) const;
  bool empty_counts;
  bool found = false;
};

void Warn(std::uint16_t number, const char* text) {
  PluginMessageStack().Append(DDMsgWarning, number, text);
}

void StoreIFData(const std::map<std::string, std::string>& blocks) {
  QVCDDModule& module = ModuleObjects().module;
  for (const auto& [name, text] : blocks) {
    QVCDDIFData if_data;
    (void)ParserHelper().FindIFDataByContentType(name.c_str(), module, if_data);
    DDStatus status = DD_OK;
    if (!if_data.IsValid()) if_data = module.AddIF_DATA(&status);
    // A text that has no object to go to is lost as much as one whose write
    // failed: both are reported.
    bool stored = if_data.IsValid();
    if (stored) {
      stored = (if_data.SetContentType(name.c_str()) | if_data.SetDescription(text.c_str())) == 0;
    }
    if (!stored) {
      char label[300];
      std::snprintf(label, sizeof label, "%s %s", "IF_DATA", name.c_str());
      Warn(kMsgBlockNotStored, label);
    }
  }
}

void StoreSingle(const QvA2LBlockParser& parser, SingleBlock& block) {
  if (block.found) return;
  std::string text;
  if (!(parser.*block.get)(text)) return;
  if (text.empty() && !block.empty_counts) return;
  block.found = true;
  if (ModuleObjects().application.WriteString2DDK(block.property, text.c_str()) != DD_OK)
    Warn(kMsgBlockNotStored, block.keyword);
}

// Hands the block parser the text of `path` that the ASAP2 parser still
// holds (the parsed file is open while its MODULE ends), so the file is not
// read a second time.
void ShareFileText(QvA2LBlockParser& parser, const std::string& path) {
  const A2LParserLibrary* library = CurrentParserLibrary();
  const char* text = nullptr;
  std::size_t size = 0;
  if (library != nullptr && library->source_text != nullptr &&
      library->source_text(path.c_str(), &text, &size) == 1)
    parser.SetFileText(path, std::string_view(text, size));
  else
    parser.SetFileText(std::string(), std::string_view());
}

void WarnBlockList() {
  char label[64];
  std::snprintf(label, sizeof label, "%s, %s, %s, %s %s", "HEADER", "MOD_PAR", "MOD_COMMON", "A2ML",
                "IF_DATA");
  Warn(kMsgBlockNotStored, label);
}

void RunPass() {
  A2LRunState& state = RunState();
  // In the order in which the texts are stored.
  SingleBlock mod_par{"MOD_PAR", "ModPar", &QvA2LBlockParser::GetMOD_PAR, true};
  SingleBlock mod_common{"MOD_COMMON", "ModCommon", &QvA2LBlockParser::GetMOD_COMMON, false};
  SingleBlock a2ml{"A2ML", "A2ML", &QvA2LBlockParser::GetA2ML, false};
  SingleBlock header{"HEADER", "Header", &QvA2LBlockParser::GetHEADER, false};
  SingleBlock* const stored_order[] = {&mod_par, &mod_common, &a2ml, &header};
  QvA2LBlockParser parser;
  std::map<std::string, std::string> if_data;
  while (!state.include_list.empty()) {
    const std::string path = state.include_list.front();
    const unsigned int line =
        state.last_block_line > 0 ? static_cast<unsigned int>(state.last_block_line) : 0;
    ShareFileText(parser, path);
    const QVTEnumQVA2LBlockParserError result = parser.Parse(path, line);
    state.include_list.erase(state.include_list.begin());
    state.last_block_line = 0;
    if (result != QVA2LBlockParserOk) {
      WarnBlockList();
      break;
    }
    (void)parser.GetIF_DATA(if_data);
    StoreIFData(if_data);
    for (SingleBlock* block : stored_order) StoreSingle(parser, *block);
  }
  for (const SingleBlock* block : {&header, &a2ml, &mod_common, &mod_par})
    if (!block->found) Warn(kMsgBlockNotFound, block->keyword);
}

}  // namespace

void RunBlockPass() {
  try {
    RunPass();
  } catch (...) {  // memory ran out: the texts not stored yet are lost, and said so
    WarnBlockList();
  }
}
