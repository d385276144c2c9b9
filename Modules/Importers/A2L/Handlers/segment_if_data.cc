/*
 * Stores a segment's IF_DATA records in list order. An ASAP1B_CCP record with a blob is parsed
 * into a CCP model, and that model is written below the segment through the IF_DATA parser. Every
 * other record goes to StoreIFDataObject. The first failure stops the walk.
 */
#include "Handlers/segment_if_data.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Handlers/if_data_messages.h"
#include "Handlers/if_data_store.h"
#include "ifdata/ifdata_ccp.h"
#include "ifdata/ifdata_parser.h"
#include "src/run_state.h"

using namespace qvddapi;

namespace {

int StoreCcp(QVCDDMemorySegment& segment, const Asap2IfData& record, int number,
             QVCDDMsgStack& stack) {
  QVCIFDataCCP model;
  model.SetIFDataDescriptor("ASAP1B_CCP", "ADDRESS_MAPPING");
  const std::string text = FirstChunkText(record);
  if (model.Parse_IF_DATA(text.c_str()) != 0) {
    // Kept as a blob, like a module's: the readers then parse its text and
    // report what they cannot read.
    (void)stack.Append(DDMsgWarning, kMsgIFDataNotParsed, "ASAP1B_CCP");
    return StoreIFDataObject(segment, &record, nullptr);
  }
  QVCIFDataParser parser;
  parser.SetLanguage(RunState().lang);  // 8410 carries its text in the run's language
  if (parser.WriteCpp2DD(&model, segment.GetSaveHandle(), QVObjectKindMemorySegment) == 0) return 0;
  char label[64];
  // For number 3 the label reads "MEMORY_SEGMENT (No.3)"; snprintf cuts it off at 64 bytes.
  std::snprintf(label, sizeof label, "%s %s%d%s", "MEMORY_SEGMENT", "(No.", number, ")");
  (void)stack.Append(DDMsgError, kMsgIFDataNotWritten, label, parser.GetError());
  return 1;
}

}  // namespace

int StoreSegmentIFDataList(QVCDDMemorySegment& segment, const Asap2IfData* first, int number,
                           QVCDDMsgStack& stack) {
  for (const Asap2IfData* record = first; record; record = record->next) {
    // Both the name and a blob are required; an ASAP1B_CCP record without a blob takes the generic
    // path.
    const bool ccp = record->name && std::strcmp(record->name, "ASAP1B_CCP") == 0 && record->blob;
    const int result = ccp ? StoreCcp(segment, *record, number, stack)
                           : StoreIFDataObject(segment, record, nullptr);
    if (result != 0) return 1;
  }
  return 0;
}
