// The IF_DATA operations of QVCASAP2ParserHelper: blob storage, XCP blob
// offsets and the lookup of an IF_DATA object by content type.
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>

#include "Handlers/if_data_messages.h"
#include "Handlers/if_data_store.h"
#include "src/parser_helper.h"

using namespace qvddapi;

// Passes all three arguments unchanged to StoreIFDataObject and returns its result.
int QVCASAP2ParserHelper::StoreIFDataBlob(QVCDDModule& module, const Asap2IfData* record,
                                          DDHandle* if_data) {
  return StoreIFDataObject(module, record, if_data);
}

// The leading :: selects the namespace-scope WriteBlobChunks; without it the call would resolve to
// this member and recurse.
int QVCASAP2ParserHelper::WriteBlobChunks(QVCDDObject& blob, const Asap2BlobChunk* first) {
  return ::WriteBlobChunks(blob, first);
}

namespace {

// The first node named `name` in the sibling list starting at `first`.
const Asap2AmlNode* FindNode(const Asap2AmlNode* first, const char* name) {
  // Nodes with a null name are skipped; the result is null when `first` is null or no sibling has
  // the name.
  for (const Asap2AmlNode* node = first; node; node = node->next)
    if (node->name && std::strcmp(node->name, name) == 0) return node;
  return nullptr;
}

// Accepts null and returns null for a node without children, so lookups can be chained as in
// AddXcpBlobOffsets without checks between the steps.
const Asap2AmlNode* FirstChild(const Asap2AmlNode* node) {
  return node && node->children ? node->children->first : nullptr;
}

}  // namespace

DDStatus QVCASAP2ParserHelper::AddXcpBlobOffsets(const Asap2AmlNode* tree, DDHandle handle) {
  QVCDDIFData if_data;
  if (DDStatus st = if_data.ConnectToDDObject(handle)) return st;
  // The first XCP child of the first IF_DATA node; if any step is missing, xcp is null, the loop
  // runs zero times and DD_OK is returned.
  const Asap2AmlNode* xcp = FindNode(FirstChild(FindNode(tree, "IF_DATA")), "XCP");
  // "Blob" starts out taken, so a child named Blob is reported like a duplicate and gets no user
  // data.
  std::unordered_set<std::string> seen{"Blob"};  // the blob's name is taken
  for (const Asap2AmlNode* child = FirstChild(xcp); child; child = child->next) {
    if (!child->name) continue;
    // A repeated child name is reported as a detail message and skipped; it does not fail the
    // call.
    if (!seen.insert(child->name).second) {
      (void)message_stack_.Append(DDMsgDetail, kMsgIFDataNameTaken, "XCP", child->name);
      continue;
    }
    DDStatus st = DD_OK;
    QVCDDObject user_data = if_data.AddUserData(child->name, &st, 0);
    if (st == DD_OK) {
      char offset[16];
      // An int needs at most 11 characters with its sign, so 16 bytes always hold the decimal
      // text.
      std::snprintf(offset, sizeof offset, "%d", static_cast<int>(child->blob_offset));
      st = user_data.WriteString2DDK("BlobOffset", offset);
    }
    // A failure of either AddUserData or the write deletes the whole IF_DATA object; the result is
    // 1 when that deletion succeeded, else the deletion's status.
    if (st != DD_OK) {
      const DDStatus deleted = if_data.Delete();
      return deleted == DD_OK ? 1 : deleted;
    }
  }
  return DD_OK;
}

int QVCASAP2ParserHelper::FindIFDataByContentType(const char* name, const QVCDDModule& module,
                                                  QVCDDIFData& out) {
  // A linear scan over the module's children; the first child whose content type equals `name` is
  // returned.
  const std::uint32_t count = module.GetNumOfChildren();
  for (std::uint32_t i = 0; i < count; ++i) {
    QVCDDIFData candidate;
    // Children that cannot be connected as IF_DATA or whose content type cannot be read are
    // skipped.
    if (candidate.ConnectToDDObject(module.GetChildbyIdx(i).GetHandle()) != DD_OK) continue;
    char* content_type = nullptr;
    if (candidate.GetContentType(&content_type) != DD_OK) continue;
    const bool same = content_type && name && std::strcmp(content_type, name) == 0;
    DDAPIHeapFree(content_type);
    if (same) {
      out = candidate;
      return 1;
    }
  }
  // With no match, `out` is reset to a default object and 0 is returned; a null `name` never
  // matches.
  out = QVCDDIFData();
  return 0;
}
