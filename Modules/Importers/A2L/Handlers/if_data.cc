#include "Handlers/if_data.h"

#include <cstring>
#include <string>

#include "Handlers/if_data_messages.h"
#include "Handlers/if_data_store.h"
#include "Handlers/module_objects.h"
#include "ifdata/ifdata_ccp.h"
#include "ifdata/ifdata_nux.h"
#include "ifdata/ifdata_parser.h"
#include "src/handler_instances.h"
#include "src/parser_library.h"
#include "src/run_state.h"

using namespace qvddapi;

namespace {

// The A2ML tree of the file, null when the parser library is not loaded (as
// in handler tests) or has none.
const Asap2AmlNode* AmlTree() {
  const A2LParserLibrary* library = CurrentParserLibrary();
  return library && library->get_aml_tree ? library->get_aml_tree() : nullptr;
}

bool IsModelName(const char* name) {
  return name && (std::strcmp(name, "ASAP1B_CCP") == 0 || std::strcmp(name, "NUX_VRA1") == 0 ||
                  std::strcmp(name, "NUX_PLO1") == 0);
}

class ModuleIFData {
 public:
  ModuleIFData() : tree_(AmlTree()) { parser_.SetLanguage(RunState().lang); }

  // 0 to go on with the list, 1 to fail the callback, 2 to end it with 0.
  int Store(const Asap2IfData& record) {
    if (IsModelName(record.name) && record.blob) {
      if (std::strcmp(record.name, "ASAP1B_CCP") == 0) return StoreCcp(record);
      return StoreNux(record);
    }
    return StoreBlob(record);
  }

 private:
  QVCDDMsgStack& Stack() { return PluginMessageStack(); }

  int Write(const QVCIFDataBase& model) {
    if (parser_.WriteCpp2DD(&model, ModuleObjects().module.GetHandle(), QVObjectKindModule) == 0)
      return 0;
    (void)Stack().Append(DDMsgError, kMsgIFDataNotWritten, "MODULE", parser_.GetError());
    return 1;
  }

  // A CCP text that does not parse is kept as a blob: the block text reaches
  // the readers through the block pass, and the rest of the file imports.
  int StoreCcp(const Asap2IfData& record) {
    QVCIFDataCCP model;
    if (model.Parse_IF_DATA(FirstChunkText(record).c_str()) != 0) {
      (void)Stack().Append(DDMsgWarning, kMsgIFDataNotParsed, "ASAP1B_CCP");
      return StoreBlob(record);
    }
    return Write(model);
  }

  int StoreNux(const Asap2IfData& record) {
    const bool plo = std::strcmp(record.name, "NUX_PLO1") == 0;
    QVCIFDataPLO plo_model;
    QVCIFDataVRA vra_model;
    QVDDCIFDataNUXBase& model = plo ? static_cast<QVDDCIFDataNUXBase&>(plo_model) : vra_model;
    model.SetIFDataDescriptor(record.name, nullptr);
    if (!tree_ || model.Parse_IF_DATA(tree_, FirstChunkText(record).c_str()) != 0) {
      (void)Stack().Append(DDMsgError, kMsgIFDataNotParsed, record.name);
      return 1;
    }
    if (!plo) model.SetIFDataDescriptor(record.name, nullptr);
    return Write(model);
  }

  int StoreBlob(const Asap2IfData& record) {
    const char* name = IFDataName(&record);
    DDHandle if_data = kDDNoHandle;
    if (ParserHelper().StoreIFDataBlob(ModuleObjects().module, &record, &if_data) != 0) {
      // Reported at once for each record, and no XCP offsets go onto it.
      (void)Stack().Append(DDMsgWarning, kMsgIFDataNotStored, name);
      return 0;
    }
    if (std::strcmp(name, "XCP") != 0) return 0;
    const DDStatus result = ParserHelper().AddXcpBlobOffsets(tree_, if_data);
    if (result == DD_OK) return 0;
    (void)Stack().Append(DDMsgError, kMsgIFDataIncomplete, "IF_DATA", name);
    if (result == 1)
      (void)Stack().Append(DDMsgWarning, kMsgIFDataDeleted, "IF_DATA", name);
    else
      (void)Stack().Append(DDMsgWarning, kMsgIFDataNotStored, name);
    return 2;
  }

  QVCIFDataParser parser_;
  const Asap2AmlNode* tree_;
};

}  // namespace

int StoreModuleIFData(const Asap2IfData* first) {
  if (!first || !ModuleObjects().module.IsValid()) return 0;
  ModuleIFData store;
  for (const Asap2IfData* record = first; record; record = record->next) {
    const int result = store.Store(*record);
    if (result == 1) return 1;
    if (result == 2) return 0;
  }
  return 0;
}
