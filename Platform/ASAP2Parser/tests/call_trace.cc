// Full dump of every callback. Records are written field by field from a
// table of their layout (offset and kind of each field), so every field and
// every list behind a pointer is compared, never the padding between fields.
#include "call_trace.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string_view>
#include <thread>
#include <system_error>
#include <vector>

#include "parse_mode.h"

namespace asap2_test {
namespace {

// Each kind fixes how a field is read from the record and how it is printed; Width gives the
// number of bytes it takes.
enum class K {
  kI32,    // int32_t
  kU32,    // uint32_t
  kF64,    // double
  kChars,  // char[kAsap2NameSize]
  kText,   // const char*
  kPI32,   // const int32_t* to `n` values
  kPU32,   // const uint32_t*
  kPF64,   // const double* to `n` values
  kTexts,  // const char* const* (one text)
  kSub,    // pointer to a `sub` record (a list when `sub` has a next field)
  kBlob,   // const Asap2BlobChunk* list
};

struct Desc;
// A Field with count > 1 stands for that many fields of the same kind laid out back to back from
// `offset`, each Width(kind) bytes after the last; for example, kRefresh's {rate, kI32, 1, 2}
// prints rate and the int32_t 4 bytes after it.
struct Field {
  size_t offset;
  K kind;
  // Only used by the pointer-to-values kinds; it is the number of elements printed from the array
  // behind the pointer.
  int n = 1;                  // values behind a pointer
  int count = 1;              // fields of this kind in a row
  const Desc* sub = nullptr;  // for kSub
};
// A Desc with next >= 0 describes a linked list: Dump follows the pointer stored at that offset
// from record to record.
struct Desc {
  const char* name;
  std::vector<Field> fields;
  long next = -1;  // offset of the next pointer of a list, or -1
};

#define AT(T, m) offsetof(T, m)

// Step between repeated fields of one kind; every pointer kind steps by sizeof(void*), and kChars
// steps by the whole name array.
size_t Width(K kind) {
  switch (kind) {
    case K::kI32:
    case K::kU32:
      return 4;
    case K::kF64:
      return 8;
    case K::kChars:
      return kAsap2NameSize;
    default:
      return sizeof(void*);
  }
}

// Reads a T at any byte offset through memcpy, which stays valid for unaligned offsets and does
// not depend on the record's static type.
template <class T>
T At(const void* base, size_t offset) {
  T v;
  std::memcpy(&v, static_cast<const char*>(base) + offset, sizeof v);
  return v;
}

// %.17g prints enough digits that two different doubles never print the same.
void Num(std::string& out, double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  out += buf;
}

// Null prints as a bare "-", so it is told apart from an empty text, which prints as two quotes.
void Text(std::string& out, const char* s) {
  if (!s) {
    out += "-";
    return;
  }
  out += '"';
  out += s;
  out += '"';
}

void Dump(std::string& out, const void* rec, const Desc& desc);

// Each chunk prints as [size:bytes], with the bytes appended raw; an empty list prints "-".
void Blob(std::string& out, const Asap2BlobChunk* c) {
  if (!c) out += "-";
  for (; c; c = c->next) {
    out += "[" + std::to_string(c->size) + ":";
    out.append(reinterpret_cast<const char*>(c->bytes), c->size);
    out += "]";
  }
}

// Prints one field of `rec` found at `offset`; every pointer kind prints "-" when its pointer is
// null, so absent optional parts still show in the trace.
void Value(std::string& out, const void* rec, size_t offset, const Field& f) {
  switch (f.kind) {
    case K::kI32:
      out += std::to_string(At<int32_t>(rec, offset));
      return;
    case K::kU32:
      out += std::to_string(At<uint32_t>(rec, offset));
      return;
    case K::kF64:
      Num(out, At<double>(rec, offset));
      return;
    // strnlen stops at kAsap2NameSize, so a name that fills the whole array without a terminator
    // is still read only within it.
    case K::kChars: {
      const char* s = static_cast<const char*>(rec) + offset;
      out += '"';
      out.append(s, strnlen(s, kAsap2NameSize));
      out += '"';
      return;
    }
    case K::kText:
      Text(out, At<const char*>(rec, offset));
      return;
    case K::kPI32:
    case K::kPU32:
    case K::kPF64: {
      const void* p = At<const void*>(rec, offset);
      if (!p) {
        out += "-";
        return;
      }
      // Prints f.n comma-separated values; with the default n = 1 only the pointed-to value itself
      // is printed.
      for (int i = 0; i < f.n; ++i) {
        if (i) out += ",";
        if (f.kind == K::kPF64)
          Num(out, static_cast<const double*>(p)[i]);
        else if (f.kind == K::kPU32)
          out += std::to_string(static_cast<const uint32_t*>(p)[i]);
        else
          out += std::to_string(static_cast<const int32_t*>(p)[i]);
      }
      return;
    }
    // Only the first text behind the pointer is printed.
    case K::kTexts: {
      auto p = At<const char* const*>(rec, offset);
      if (!p)
        out += "-";
      else
        Text(out, *p);
      return;
    }
    // Recurses with the sub layout; when that layout is a list, the whole chain behind the pointer
    // is printed.
    case K::kSub: {
      const void* p = At<const void*>(rec, offset);
      if (!p)
        out += "-";
      else
        Dump(out, p, *f.sub);
      return;
    }
    case K::kBlob:
      Blob(out, At<const Asap2BlobChunk*>(rec, offset));
      return;
  }
}

// Writes name{ ... }, with one space before each value; for a list each record ends with " |", so
// two names print as names{ "a" | "b" |}, while a single record has no bar.
void Dump(std::string& out, const void* rec, const Desc& desc) {
  out += desc.name;
  out += "{";
  // For a layout without a next offset, rec becomes null after the first pass, so exactly one
  // record is printed.
  for (; rec; rec = desc.next < 0 ? nullptr : At<const void*>(rec, size_t(desc.next))) {
    for (const Field& f : desc.fields) {
      for (int i = 0; i < f.count; ++i) {
        out += " ";
        // The i-th repeat of a field is read at f.offset + i * Width(kind), e.g. the second of two
        // kI32 fields at offset 8 is read at 12.
        Value(out, rec, f.offset + size_t(i) * Width(f.kind), f);
      }
    }
    if (desc.next >= 0) out += " |";
  }
  out += "}";
}

// ---- record layouts

const Desc kIfData{"if_data",
                   {{AT(Asap2IfData, line), K::kI32},
                    {AT(Asap2IfData, name), K::kText},
                    {AT(Asap2IfData, blob), K::kBlob},
                    {AT(Asap2IfData, file), K::kText},
                    {AT(Asap2IfData, flags), K::kI32},
                    {AT(Asap2IfData, kp_blob), K::kBlob},
                    {AT(Asap2IfData, reserved1), K::kI32},
                    {AT(Asap2IfData, dp_blob), K::kBlob},
                    {AT(Asap2IfData, reserved2), K::kI32}},
                   AT(Asap2IfData, next)};
const Desc kNames{"names", {{AT(Asap2NameNode, name), K::kChars}}, AT(Asap2NameNode, next)};
const Desc kRefresh{"refresh", {{AT(Asap2MaxRefresh, rate), K::kI32, 1, 2}}};
const Desc kProject{"project", {{AT(Asap2Project, name), K::kChars, 1, 2}}};
const Desc kHeader{
    "header", {{AT(Asap2Header, comment), K::kChars}, {AT(Asap2Header, version), K::kText, 1, 2}}};
const Desc kNamed{"named",
                  {{AT(Asap2NamedBlock, name), K::kChars},
                   {AT(Asap2NamedBlock, long_identifier), K::kText},
                   {AT(Asap2NamedBlock, line), K::kI32}}};
const Desc kFormula{"formula",
                    {{AT(Asap2Formula, fx), K::kChars}, {AT(Asap2Formula, formula_inv), K::kText}}};
const Desc kCoeffs{"coeffs", {{AT(Asap2Coeffs, a), K::kF64, 1, 6}}};
const Desc kCompuMethod{"compu_method",
                        {{AT(Asap2CompuMethod, name), K::kChars, 1, 2},
                         {AT(Asap2CompuMethod, conversion_type), K::kI32},
                         {AT(Asap2CompuMethod, format), K::kChars, 1, 2},
                         {AT(Asap2CompuMethod, formula), K::kSub, 1, 1, &kFormula},
                         {AT(Asap2CompuMethod, coeffs), K::kSub, 1, 1, &kCoeffs},
                         {AT(Asap2CompuMethod, compu_tab_ref), K::kText, 1, 2}}};
const Desc kDefault{
    "default",
    {{AT(Asap2DefaultValue, text), K::kText}, {AT(Asap2DefaultValue, numeric), K::kPF64}}};
const Desc kTabPair{"pair", {{AT(Asap2TabPair, in_val), K::kF64, 1, 2}}, AT(Asap2TabPair, next)};
const Desc kVtabPair{
    "pair",
    {{AT(Asap2VtabPair, in_val), K::kF64}, {AT(Asap2VtabPair, out_val), K::kChars}},
    AT(Asap2VtabPair, next)};
// COMPU_TAB and COMPU_VTAB share these fields and differ only in the layout of their pair list;
// both callbacks receive an Asap2CompuTab.
std::vector<Field> TabFields(const Desc* pairs) {
  return {{AT(Asap2CompuTab, name), K::kChars, 1, 2},
          {AT(Asap2CompuTab, conversion_type), K::kI32, 1, 2},
          {AT(Asap2CompuTab, default_value), K::kSub, 1, 1, &kDefault},
          {AT(Asap2CompuTab, first_pair), K::kSub, 1, 1, pairs}};
}
const Desc kCompuTab{"compu_tab", TabFields(&kTabPair)};
const Desc kCompuVtab{"compu_vtab", TabFields(&kVtabPair)};
const Desc kTriple{"triple",
                   {{AT(Asap2VtabRangeTriple, in_val_min), K::kF64, 1, 2},
                    {AT(Asap2VtabRangeTriple, out_val), K::kText}},
                   AT(Asap2VtabRangeTriple, next)};
const Desc kVtabRange{"compu_vtab_range",
                      {{AT(Asap2CompuVtabRange, name), K::kText, 1, 2},
                       {AT(Asap2CompuVtabRange, number_value_triples), K::kI32},
                       {AT(Asap2CompuVtabRange, default_value), K::kSub, 1, 1, &kDefault},
                       {AT(Asap2CompuVtabRange, first), K::kSub, 1, 1, &kTriple}}};
// Plain runs of int32_t starting at offset 0 (4, 5 or 2 of them), used for the record-layout
// entries reached through pointers.
const Desc kRl4{"rl", {{0, K::kI32, 1, 4}}};
const Desc kRl5{"rl", {{0, K::kI32, 1, 5}}};
const Desc kRl2{"rl", {{0, K::kI32, 1, 2}}};
const Desc kRlReserved{
    "reserved", {{AT(Asap2RlReserved, position), K::kI32, 1, 2}}, AT(Asap2RlReserved, next)};
// The no_axis_pts entry covers 3 + 3 + 4 + 9 = 19 consecutive pointers, each dumped as two int32_t
// values.
const Desc kRecordLayout{"record_layout",
                         {{AT(Asap2RecordLayout, name), K::kChars},
                          {AT(Asap2RecordLayout, fnc_values), K::kSub, 1, 1, &kRl4},
                          {AT(Asap2RecordLayout, identification), K::kSub, 1, 1, &kRl2},
                          {AT(Asap2RecordLayout, axis_pts), K::kSub, 1, 3, &kRl4},
                          {AT(Asap2RecordLayout, no_axis_pts), K::kSub, 1, 3 + 3 + 4 + 9, &kRl2},
                          {AT(Asap2RecordLayout, fix_no_axis_pts), K::kPI32, 1, 3},
                          {AT(Asap2RecordLayout, reserved), K::kSub, 1, 1, &kRlReserved},
                          {AT(Asap2RecordLayout, alignment_byte), K::kPI32, 1, 5},
                          {AT(Asap2RecordLayout, axis_rescale), K::kSub, 1, 3, &kRl5},
                          {AT(Asap2RecordLayout, no_rescale), K::kSub, 1, 3, &kRl2}}};
const Desc kMeasurement{"measurement",
                        {{AT(Asap2Measurement, name), K::kChars, 1, 2},
                         {AT(Asap2Measurement, data_type), K::kI32},
                         {AT(Asap2Measurement, conversion), K::kChars},
                         {AT(Asap2Measurement, resolution), K::kU32},
                         {AT(Asap2Measurement, accuracy), K::kF64, 1, 3},
                         {AT(Asap2Measurement, byte_order), K::kPI32},
                         {AT(Asap2Measurement, max_refresh), K::kSub, 1, 1, &kRefresh},
                         {AT(Asap2Measurement, virtual_list), K::kSub, 1, 1, &kNames},
                         {AT(Asap2Measurement, discrete), K::kPI32, 1, 3},
                         {AT(Asap2Measurement, format), K::kText},
                         {AT(Asap2Measurement, if_data), K::kSub, 1, 1, &kIfData},
                         {AT(Asap2Measurement, display_identifier), K::kTexts},
                         {AT(Asap2Measurement, bit_mask), K::kPU32, 1, 2},
                         {AT(Asap2Measurement, ref_memory_segment), K::kText},
                         {AT(Asap2Measurement, address_type), K::kPI32},
                         {AT(Asap2Measurement, ecu_address), K::kPU32},
                         {AT(Asap2Measurement, ecu_address_extension), K::kPI32, 1, 2},
                         {AT(Asap2Measurement, matrix_dim), K::kPI32, 3}}};
const Desc kFixList{
    "fix_list", {{AT(Asap2FixAxisParListNode, value), K::kF64}}, AT(Asap2FixAxisParListNode, next)};
const Desc kAxisDescr{"axis_descr",
                      {{AT(Asap2AxisDescr, attribute), K::kI32},
                       {AT(Asap2AxisDescr, input_quantity), K::kChars, 1, 2},
                       {AT(Asap2AxisDescr, max_axis_points), K::kI32},
                       {AT(Asap2AxisDescr, lower_limit), K::kF64, 1, 2},
                       {AT(Asap2AxisDescr, axis_pts_ref), K::kText},
                       {AT(Asap2AxisDescr, max_grad), K::kPF64},
                       {AT(Asap2AxisDescr, monotony), K::kPI32, 1, 2},
                       {AT(Asap2AxisDescr, fix_axis_par), K::kPI32, 3, 2},
                       {AT(Asap2AxisDescr, format), K::kText},
                       {AT(Asap2AxisDescr, read_only), K::kPI32, 1, 2},
                       {AT(Asap2AxisDescr, fix_axis_par_list), K::kSub, 1, 1, &kFixList},
                       {AT(Asap2AxisDescr, step_size), K::kPF64},
                       {AT(Asap2AxisDescr, extended_limits), K::kPF64, 2},
                       {AT(Asap2AxisDescr, curve_axis_ref), K::kText}},
                      AT(Asap2AxisDescr, next)};
const Desc kCharacteristic{
    "characteristic",
    {{AT(Asap2Characteristic, name), K::kChars, 1, 2},
     {AT(Asap2Characteristic, type), K::kI32},
     {AT(Asap2Characteristic, address), K::kU32},
     {AT(Asap2Characteristic, deposit), K::kChars},
     {AT(Asap2Characteristic, max_diff), K::kF64},
     {AT(Asap2Characteristic, conversion), K::kChars},
     {AT(Asap2Characteristic, lower_limit), K::kF64, 1, 2},
     {AT(Asap2Characteristic, byte_order), K::kPI32},
     {AT(Asap2Characteristic, bit_mask), K::kPU32},
     {AT(Asap2Characteristic, discrete), K::kPI32, 1, 2},
     {AT(Asap2Characteristic, extended_limits), K::kPF64, 2},
     {AT(Asap2Characteristic, read_only), K::kPI32},
     {AT(Asap2Characteristic, format), K::kText},
     {AT(Asap2Characteristic, if_data), K::kSub, 1, 1, &kIfData},
     {AT(Asap2Characteristic, axis_descr), K::kSub, 1, 1, &kAxisDescr},
     {AT(Asap2Characteristic, guard_rails), K::kPI32},
     {AT(Asap2Characteristic, display_identifier), K::kTexts},
     {AT(Asap2Characteristic, map_list), K::kSub, 1, 1, &kNames},
     {AT(Asap2Characteristic, max_refresh), K::kSub, 1, 1, &kRefresh},
     {AT(Asap2Characteristic, dependent_characteristic), K::kSub, 1, 1, &kNames},
     {AT(Asap2Characteristic, ref_memory_segment), K::kText},
     {AT(Asap2Characteristic, step_size), K::kPF64},
     {AT(Asap2Characteristic, comparison_quantity), K::kText},
     {AT(Asap2Characteristic, virtual_characteristic), K::kSub, 1, 1, &kNames},
     {AT(Asap2Characteristic, calibration_access), K::kPI32},
     {AT(Asap2Characteristic, matrix_dim), K::kPI32, 3},
     {AT(Asap2Characteristic, ecu_address_extension), K::kPI32}}};
const Desc kAxisPts{"axis_pts",
                    {{AT(Asap2AxisPts, name), K::kChars, 1, 2},
                     {AT(Asap2AxisPts, address), K::kU32},
                     {AT(Asap2AxisPts, input_quantity), K::kChars, 1, 2},
                     {AT(Asap2AxisPts, max_diff), K::kF64},
                     {AT(Asap2AxisPts, conversion), K::kChars},
                     {AT(Asap2AxisPts, max_axis_points), K::kU32},
                     {AT(Asap2AxisPts, lower_limit), K::kF64, 1, 2},
                     {AT(Asap2AxisPts, guard_rails), K::kPI32, 1, 5},
                     {AT(Asap2AxisPts, format), K::kText},
                     {AT(Asap2AxisPts, if_data), K::kSub, 1, 1, &kIfData},
                     {AT(Asap2AxisPts, display_identifier), K::kTexts},
                     {AT(Asap2AxisPts, ref_memory_segment), K::kText},
                     {AT(Asap2AxisPts, extended_limits), K::kPF64, 2},
                     {AT(Asap2AxisPts, step_size), K::kPF64},
                     {AT(Asap2AxisPts, calibration_access), K::kPI32, 1, 2}}};
const Desc kSegment{"segment",
                    {{AT(Asap2MemorySegment, name), K::kChars, 1, 2},
                     {AT(Asap2MemorySegment, program_type), K::kU32, 1, 2},
                     {AT(Asap2MemorySegment, attribute), K::kI32, 1, 3 + 5},
                     {AT(Asap2MemorySegment, if_data), K::kSub, 1, 1, &kIfData}},
                    AT(Asap2MemorySegment, next)};
const Desc kLayout{"layout",
                   {{AT(Asap2MemoryLayout, program_type), K::kU32},
                    {AT(Asap2MemoryLayout, address), K::kI32, 1, 2 + 5},
                    {AT(Asap2MemoryLayout, if_data), K::kSub, 1, 1, &kIfData}},
                   AT(Asap2MemoryLayout, next)};
const Desc kHandleValue{"value",
                        {{AT(Asap2CalHandleValue, kind), K::kI32},
                         {AT(Asap2CalHandleValue, value), K::kU32},
                         {AT(Asap2CalHandleValue, text), K::kText}},
                        AT(Asap2CalHandleValue, next)};
const Desc kHandle{"handle",
                   {{AT(Asap2CalHandle, first), K::kSub, 1, 1, &kHandleValue}},
                   AT(Asap2CalHandle, next)};
const Desc kCalMethod{"cal",
                      {{AT(Asap2CalMethod, method), K::kText},
                       {AT(Asap2CalMethod, version), K::kU32},
                       {AT(Asap2CalMethod, handles), K::kSub, 1, 1, &kHandle}},
                      AT(Asap2CalMethod, next)};
const Desc kConstant{
    "const", {{AT(Asap2SystemConstant, name), K::kText, 1, 2}}, AT(Asap2SystemConstant, next)};
const Desc kModPar{"mod_par",
                   {{AT(Asap2ModPar, comment), K::kChars},
                    {AT(Asap2ModPar, version), K::kText},
                    {AT(Asap2ModPar, addr_epk), K::kPI32},
                    {AT(Asap2ModPar, epk), K::kText, 1, 8},
                    {AT(Asap2ModPar, no_of_interfaces), K::kPI32},
                    {AT(Asap2ModPar, memory_layouts), K::kSub, 1, 1, &kLayout},
                    {AT(Asap2ModPar, memory_segments), K::kSub, 1, 1, &kSegment},
                    {AT(Asap2ModPar, system_constants), K::kSub, 1, 1, &kConstant},
                    {AT(Asap2ModPar, calibration_methods), K::kSub, 1, 1, &kCalMethod},
                    {AT(Asap2ModPar, ecu_calibration_offset), K::kPI32}}};
const Desc kModCommon{"mod_common",
                      {{AT(Asap2ModCommon, comment), K::kChars},
                       {AT(Asap2ModCommon, s_rec_layout), K::kText},
                       {AT(Asap2ModCommon, deposit), K::kPI32, 1, 8}}};
const Desc kFunction{"function",
                     {{AT(Asap2Function, name), K::kChars, 1, 2},
                      {AT(Asap2Function, def_characteristic), K::kSub, 1, 6, &kNames},
                      {AT(Asap2Function, function_version), K::kText}}};
const Desc kGroup{"group",
                  {{AT(Asap2Group, name), K::kText, 1, 2},
                   {AT(Asap2Group, root), K::kPI32},
                   {AT(Asap2Group, ref_characteristic), K::kSub, 1, 4, &kNames}}};
// Declared ahead so kAmlNode can point at kAmlChildren, whose children list in turn points back at
// kAmlNode.
extern const Desc kAmlChildren;
const Desc kAmlNode{"aml",
                    {{AT(Asap2AmlNode, name), K::kText},
                     {AT(Asap2AmlNode, kind), K::kI32, 1, 3},
                     {AT(Asap2AmlNode, type_name), K::kText},
                     {AT(Asap2AmlNode, flags), K::kI32, 1, 2},
                     {AT(Asap2AmlNode, children), K::kSub, 1, 1, &kAmlChildren}},
                    AT(Asap2AmlNode, next)};
const Desc kAmlChildren{"children",
                        {{AT(Asap2AmlChildren, kind), K::kI32, 1, 2},
                         {AT(Asap2AmlChildren, type_name), K::kText},
                         {AT(Asap2AmlChildren, reserved), K::kI32},
                         {AT(Asap2AmlChildren, first), K::kSub, 1, 1, &kAmlNode}}};

// ---- the callbacks

CallTrace g_trace;
// Path of the most recent file named by the include callback; Shown asks the library for that
// file's text.
std::string g_last_file;  // reported by the include callback
// Thread that called TraceParse; Called flags any callback arriving on a different thread.
std::thread::id g_caller;

// What the entry points show: the last file's text (its size and ends) and
// whether there is an A2ML tree.
std::string Shown() {
  std::string s;
  const char* text = nullptr;
  size_t size = 0;
  if (!g_last_file.empty() && asap2_source_text(g_last_file.c_str(), &text, &size) == 1) {
    std::string_view t(text, size);
    std::hash<std::string_view> hash;
    s += " src=" + std::to_string(size) + ":" + std::to_string(hash(t.substr(0, 64))) + ":" +
         std::to_string(hash(t.substr(size > 64 ? size - 64 : 0)));
  }
  s += get_aml_tree() ? " aml" : " no-aml";
  return s;
}

// Threads of this process (the test runs single-threaded otherwise).
int Threads() {
  int n = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it("/proc/self/task", ec), end; !ec && it != end;
       it.increment(ec))
    ++n;
  return n;
}

// Every callback goes through here: the thread count is taken only on the first call, each call
// adds a numbered line, and 1 is returned exactly on the stop_at-th call, so a stop_at of 0 or
// less never matches.
int Called(const std::string& what) {
  if (g_trace.calls == 0) g_trace.threads = Threads();
  if (std::this_thread::get_id() != g_caller) g_trace.on_other_thread = true;
  ++g_trace.calls;
  g_trace.text += std::to_string(g_trace.calls) + " " + what + Shown() + "\n";
  return g_trace.calls == g_trace.stop_at ? 1 : 0;
}

// A null record prints as "end" instead of a dump.
template <class Rec>
int Record(const char* name, const Rec* rec, const Desc& desc) {
  std::string s = name;
  s += " ";
  if (rec)
    Dump(s, rec, desc);
  else
    s += "end";
  return Called(s);
}

// Registers a capture-free lambda for every callback, each building its line and handing it to
// Called; they use only the globals, which is why state is kept in g_trace.
void Install() {
  set_cb_lineinfo([](const int32_t* l) { return Called("line " + std::to_string(*l)); });
  set_cb_warning([](int32_t code, const char* text) {
    return Called("warning " + std::to_string(code) + " " + text);
  });
  set_cb_error([](int32_t, const char* text) { return Called(std::string("error ") + text); });
  set_cb_error_detailed(
      [](int32_t, const char* file, int32_t line, const char* token, const char* msg) {
        return Called(std::string("error ") + file + ":" + std::to_string(line) + " '" + token +
                      "' " + msg);
      });
  // Stores the path before the line is written, so this line and every later one show the included
  // file's text.
  set_cb_include([](const char* p) {
    g_last_file = p;
    return Called(std::string("include ") + p);
  });
  set_cb_asap2_version([](int32_t a, int32_t b) {
    return Called("version " + std::to_string(a) + "." + std::to_string(b));
  });
  // The A2ML, MODULE-end and IF_DATA lines also dump whatever tree get_aml_tree holds at that
  // moment.
  set_cb_a2ml([](const char* t) {
    std::string s = std::string("a2ml ") + t + " tree=";
    Dump(s, get_aml_tree(), kAmlNode);
    return Called(s);
  });
  set_cb_project([](const Asap2Project* r) { return Record("PROJECT", r, kProject); });
  set_cb_module([](const Asap2Module* r) {
    if (r) return Record("MODULE", r, kProject);
    std::string s = "MODULE end tree=";
    Dump(s, get_aml_tree(), kAmlNode);
    return Called(s);
  });
  set_cb_header([](const Asap2Header* r) { return Record("HEADER", r, kHeader); });
  set_cb_if_data([](const Asap2IfData* r) {
    std::string s = "IF_DATA ";
    Dump(s, r, kIfData);
    s += " tree=";
    Dump(s, get_aml_tree(), kAmlNode);
    return Called(s);
  });
  set_cb_mod_par([](const Asap2ModPar* r) { return Record("MOD_PAR", r, kModPar); });
  set_cb_mod_common([](const Asap2ModCommon* r) { return Record("MOD_COMMON", r, kModCommon); });
  set_cb_record_layout(
      [](const Asap2RecordLayout* r) { return Record("RECORD_LAYOUT", r, kRecordLayout); });
  set_cb_compu_method(
      [](const Asap2CompuMethod* r) { return Record("COMPU_METHOD", r, kCompuMethod); });
  set_cb_compu_tab([](const Asap2CompuTab* r) { return Record("COMPU_TAB", r, kCompuTab); });
  set_cb_compu_vtab([](const Asap2CompuTab* r) { return Record("COMPU_VTAB", r, kCompuVtab); });
  set_cb_compu_vtab_range(
      [](const Asap2CompuVtabRange* r) { return Record("COMPU_VTAB_RANGE", r, kVtabRange); });
  set_cb_unit([](const Asap2NamedBlock* r) { return Record("UNIT", r, kNamed); });
  set_cb_frame([](const Asap2NamedBlock* r) { return Record("FRAME", r, kNamed); });
  set_cb_user_rights([](const Asap2NamedBlock* r) { return Record("USER_RIGHTS", r, kNamed); });
  set_cb_variant_coding(
      [](const Asap2NamedBlock* r) { return Record("VARIANT_CODING", r, kNamed); });
  set_cb_measurement(
      [](const Asap2Measurement* r) { return Record("MEASUREMENT", r, kMeasurement); });
  set_cb_axis_pts([](const Asap2AxisPts* r) { return Record("AXIS_PTS", r, kAxisPts); });
  set_cb_characteristic(
      [](const Asap2Characteristic* r) { return Record("CHARACTERISTIC", r, kCharacteristic); });
  set_cb_function([](const Asap2Function* r) { return Record("FUNCTION", r, kFunction); });
  set_cb_group([](const Asap2Group* r) { return Record("GROUP", r, kGroup); });
}

}  // namespace

// Resets the globals, installs the callbacks and parses; the parse mode is set back to auto
// afterwards because settings outlive the parse. The tree is dumped into `after` before
// asap2_cleanup, since cleanup drops it.
CallTrace TraceParse(const std::string& path, int32_t mode, int stop_at,
                     const Asap2ParseOptions* options) {
  g_trace = CallTrace();
  g_trace.stop_at = stop_at;
  g_last_file.clear();
  g_caller = std::this_thread::get_id();
  Install();
  asap2_set_parse_mode(mode);
  g_trace.result = asap2_parse(path.c_str(), 1, options);
  asap2_set_parse_mode(kAsap2ParseAuto);
  Dump(g_trace.after, get_aml_tree(), kAmlNode);
  asap2_cleanup();
  g_last_file.clear();
  return g_trace;
}

}  // namespace asap2_test
