/*
 * Writes IF_DATA models into the stored form through the DDAPI objects: sections and SOURCE blobs
 * are created by name, and each value becomes a text property. Repeated items are told apart by
 * RepeatName's suffixes, and every number is turned into text before it reaches WriteString2DDK.
 * Created and Wrote record only the first failing status together with the item it concerned. Each
 * public call checks Failed first, so the calls after a failure do nothing.
 */
#include "stored_form_writer.h"

#include <cinttypes>
#include <cstdio>

using namespace qvddapi;

namespace qvifdata {

std::string StoredFormWriter::RepeatName(const char* base, int index) {
  std::string name = base;
  // Example: ("RASTER", 0) gives "RASTER" and ("RASTER", 1) gives "RASTER(#2)", so the suffix
  // shown is one more than the index.
  if (index > 0) name += "(#" + std::to_string(index + 1) + ")";
  return name;
}

void StoredFormWriter::Created(DDStatus st, const std::string& name) {
  if (st == DD_OK || Failed()) return;
  status_ = st;
  failed_item_ = "section " + name;
  failed_creating_ = true;
}

// failed_item_ is still empty before the first failure, so when the object's name can't be read
// the item becomes just "->property".
void StoredFormWriter::Wrote(DDStatus st, QVCDDObject& object, const char* property) {
  if (st == DD_OK || Failed()) return;
  status_ = st;
  char* name = nullptr;
  if (object.GetName(&name) == DD_OK && name) failed_item_ = name;
  DDAPIHeapFree(name);
  failed_item_ += "->";
  failed_item_ += property;
  failed_creating_ = false;
}

// Rate and ScalingUnit are written only when the blob was created; after a failure the caller gets
// a default-constructed blob, and its later writes do nothing.
QVCDDSourceBlob StoredFormWriter::Source(QVCDDIFData& if_data, int index, double rate, int unit) {
  if (Failed()) return QVCDDSourceBlob();
  const std::string name = RepeatName("SOURCE", index);
  DDStatus st = DD_OK;
  QVCDDSourceBlob source = if_data.AddSourceBlob(name.c_str(), &st, 0);
  Created(st, name);
  if (!Failed()) Wrote(source.SetRate(rate), source, "Rate");
  if (!Failed()) Wrote(source.SetScalingUnit(StoredScalingUnitCode(unit)), source, "ScalingUnit");
  return source;
}

void StoredFormWriter::Text(QVCDDObject& object, const char* property, const char* value) {
  if (Failed()) return;
  Wrote(object.WriteString2DDK(property, value ? value : ""), object, property);
}

void StoredFormWriter::Dec(QVCDDObject& object, const char* property, std::int64_t value) {
  // 24 bytes hold the longest int64 text, "-9223372036854775808" (20 characters), with its
  // terminator.
  char text[24];
  std::snprintf(text, sizeof text, "%" PRId64, value);
  Text(object, property, text);
}

void StoredFormWriter::Hex(QVCDDObject& object, const char* property, std::uint32_t value) {
  // "0x" plus at most 8 upper-case hex digits and the terminator fit in 11 of the 16 bytes, e.g.
  // 255 gives "0xFF".
  char text[16];
  std::snprintf(text, sizeof text, "0x%" PRIX32, value);
  Text(object, property, text);
}

void StoredFormWriter::Flag(QVCDDObject& object, const char* property, bool set,
                            const char* keyword) {
  // A flag that is not set writes nothing, so in the stored form an absent property means the flag
  // is off.
  if (set) Text(object, property, keyword);
}

void StoredFormWriter::HexList(QVCDDObject& object, const char* property,
                               const std::vector<std::uint32_t>& values) {
  for (std::size_t i = 0; i < values.size(); ++i)
    Hex(object, RepeatName(property, static_cast<int>(i)).c_str(), values[i]);
}

std::int32_t StoredScalingUnitCode(int unit) {
  // The readers' map from stored code to unit, turned round.
  static constexpr struct {
    int unit;
    std::int32_t code;
  } kCodes[] = {{0, -6},    {1, -5},    {2, -4},    {3, -3},   {4, -2},    {5, -1},
                {6, 0},     {8, 1},     {9, 2},     {10, 3},   {100, 100}, {101, 110},
                {102, 120}, {103, 200}, {998, 400}, {999, 500}};
  // A linear search of the table; e.g. unit 4 gives -2 and unit 101 gives 110, while unit 7 has no
  // entry and falls through to 1000.
  for (const auto& entry : kCodes)
    if (entry.unit == unit) return entry.code;
  return 1000;
}

}  // namespace qvifdata
