/*
 * Writes each blob chunk as an indexed "Data" value and turns the first chunk into text of its
 * exact byte count.
 */
#include "Handlers/if_data_store.h"

using namespace qvddapi;

int WriteBlobChunks(QVCDDObject& blob, const Asap2BlobChunk* first) {
  std::uint32_t index = 0;
  for (const Asap2BlobChunk* chunk = first; chunk; chunk = chunk->next, ++index) {
    // A chunk whose bytes are null is written with size 0, whatever its size field holds.
    const std::uint32_t size = chunk->bytes ? chunk->size : 0;
    if (blob.WriteUInt8Vector2DDK("Data", chunk->bytes, size, index) != DD_OK) return 1;
  }
  return 0;
}

std::string FirstChunkText(const Asap2IfData& record) {
  const Asap2BlobChunk* chunk = record.blob;
  if (!chunk || !chunk->bytes) return std::string();
  return std::string(reinterpret_cast<const char*>(chunk->bytes), chunk->size);
}
