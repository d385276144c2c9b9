// Storage of one IF_DATA record as an IF_DATA object with its blob: the
// record's name as content type, chunk i of its blob as "Data" value i of the
// object's "Blob" child. Shared by module and memory segment IF_DATA.
#pragma once

#include <string>

#include "asap2/asap2_records.h"
#include "qvddapi/qvddapi.h"

// Writes chunk i of the list at `first` as the byte vector "Data", value
// index i, on `blob`. A chunk without bytes is an empty value. Returns 0, or
// 1 at the first failed write.
int WriteBlobChunks(qvddapi::QVCDDObject& blob, const Asap2BlobChunk* first);

// The bytes of the record's first blob chunk as a text of exactly its byte
// count (the parser's bytes need not end with a zero); empty without blob.
std::string FirstChunkText(const Asap2IfData& record);

// The content type of a record: its name, the empty text for a record without
// name.
inline const char* IFDataName(const Asap2IfData* record) {
  return record && record->name ? record->name : "";
}

// Makes the IF_DATA object of `record` below `parent` (a module or memory
// segment). Returns 0 with its handle in *if_data (when given), or 1: what
// was made is deleted again.
template <class Parent>
int StoreIFDataObject(Parent& parent, const Asap2IfData* record, qvddapi::DDHandle* if_data) {
  using namespace qvddapi;
  if (if_data) *if_data = kDDNoHandle;
  DDStatus st = DD_OK;
  QVCDDIFData object = parent.AddIF_DATA(&st);
  if (st != DD_OK || !object.IsValid()) return 1;
  DDHandle blob = kDDNoHandle;
  QVCDDObject blob_object;
  const bool stored =
      object.SetContentType(IFDataName(record)) == DD_OK && object.CreateBlob(&blob) == DD_OK &&
      (blob_object.SetHandle(blob), WriteBlobChunks(blob_object, record->blob) == 0);
  if (!stored) {
    (void)object.Delete();  // a half-made object would hide the block text readers fall back to
    return 1;
  }
  if (if_data) *if_data = object.GetHandle();
  return 0;
}
