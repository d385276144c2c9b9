#include "Handlers/block_pass.h"

#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "Handlers/module_objects.h"
#include "Handlers/project_messages.h"
#include "src/handler_instances.h"
#include "src/run_state.h"

using namespace qvddapi;

namespace {

// One of the four single blocks: found in an earlier file, how to read it,
// where it goes and whether an empty text counts.
struct SingleBlock {
  const char* keyword;
  const char* property;
  std::optional<std::string> BlockScanFile::*text;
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

void StoreSingle(const std::optional<std::string>& text, SingleBlock& block) {
  if (block.found || !text) return;
  if (text->empty() && !block.empty_counts) return;
  block.found = true;
  if (ModuleObjects().application.WriteString2DDK(block.property, text->c_str()) != DD_OK)
    Warn(kMsgBlockNotStored, block.keyword);
}

void WarnBlockList() {
  char label[64];
  std::snprintf(label, sizeof label, "%s, %s, %s, %s %s", "HEADER", "MOD_PAR", "MOD_COMMON", "A2ML",
                "IF_DATA");
  Warn(kMsgBlockNotStored, label);
}

// Stores what the scan read, file by file, emptying the include list as the
// files are taken. False when the scan ran out of memory before its end.
bool StoreScan(BlockScan& scan) {
  A2LRunState& state = RunState();
  // In the order in which the texts are stored.
  SingleBlock mod_par{"MOD_PAR", "ModPar", &BlockScanFile::mod_par, true};
  SingleBlock mod_common{"MOD_COMMON", "ModCommon", &BlockScanFile::mod_common, false};
  SingleBlock a2ml{"A2ML", "A2ML", &BlockScanFile::a2ml, false};
  SingleBlock header{"HEADER", "Header", &BlockScanFile::header, false};
  SingleBlock* const stored_order[] = {&mod_par, &mod_common, &a2ml, &header};
  for (const BlockScanFile& file : scan.Wait()) {
    state.include_list.erase(state.include_list.begin());
    state.last_block_line = 0;
    if (file.result != QVA2LBlockParserOk) {
      WarnBlockList();
      break;
    }
    StoreIFData(file.if_data);
    for (SingleBlock* block : stored_order) StoreSingle(file.*(block->text), *block);
  }
  if (!scan.complete()) return false;
  for (const SingleBlock* block : {&header, &a2ml, &mod_common, &mod_par})
    if (!block->found) Warn(kMsgBlockNotFound, block->keyword);
  return true;
}

}  // namespace

void RunBlockPass(BlockScan& scan) {
  try {
    // The scan read the list as the module end began; nothing adds to it
    // before the pass.
    if (scan.paths() != RunState().include_list) {
      BlockScan again;
      if (StoreScan(again)) return;
    } else if (StoreScan(scan)) {
      return;
    }
  } catch (...) {  // memory ran out: the texts not stored yet are lost, and said so
  }
  WarnBlockList();
}
