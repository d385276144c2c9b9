// Records that the ASAP2 parser library (asap2prs) hands to its keyword
// callbacks. Every record and everything it points to belongs to the parser and
// stays valid only for the duration of the callback that receives it.
//
// Layout rules: fields appear in the order the importer reads them; texts in
// fixed arrays are zero-terminated UTF-8 and cut (with a warning) when the file
// holds a longer one; an optional keyword that the file does not give is a null
// pointer. The byte offsets in the comments are those of a 32-bit build and are
// checked at compile time when pointers are 4 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#if UINTPTR_MAX == 0xFFFFFFFFu
#define ASAP2_RECORDS_32BIT 1
#pragma pack(push, 4)
#endif

extern "C" {

enum { kAsap2NameSize = 256 };

// ---- shared pieces ---------------------------------------------------------

// A chunk of an IF_DATA blob; a blob is the concatenation of its chunks.
struct Asap2BlobChunk {
  uint32_t size;               // 0: number of bytes at `bytes`
  const uint8_t* bytes;        // 4
  const Asap2BlobChunk* next;  // 8: next chunk or null
};

// One IF_DATA block. The first chunk of `blob` holds the block's text from
// "/begin" to "/end IF_DATA" (UTF-8, zero-terminated; `size` excludes the zero).
struct Asap2IfData {
  int32_t line;                   // 0: 1-based line of "/begin IF_DATA"
  const char* name;               // 4: IF_DATA type name, or null
  const Asap2BlobChunk* blob;     // 8: first chunk, or null (no blob requested)
  const char* file;               // 12: file holding the block
  int32_t flags;                  // 16: reserved, 0
  const Asap2BlobChunk* kp_blob;  // 20: ASAP1B_CCP KP_BLOB packed (uint 2, ulong 4, uint 2)
  int32_t reserved1;              // 24
  const Asap2BlobChunk* dp_blob;  // 28: ASAP1B_CCP DP_BLOB packed (uint 2, ulong 4)
  int32_t reserved2;              // 32
  const Asap2IfData* next;        // 36: next record of the list, or null
};

// A chain of names (FUNCTION and GROUP lists, VIRTUAL, MAP_LIST, ...).
struct Asap2NameNode {
  char name[kAsap2NameSize];  // 0
  const Asap2NameNode* next;  // 256
};

// MAX_REFRESH: rate and scaling unit code.
struct Asap2MaxRefresh {
  int32_t rate;  // 0
  int32_t unit;  // 4
};

// ---- PROJECT, HEADER, MODULE -----------------------------------------------

struct Asap2Project {
  char name[kAsap2NameSize];             // 0
  char long_identifier[kAsap2NameSize];  // 256
};

struct Asap2Header {
  char comment[kAsap2NameSize];  // 0
  const char* version;           // 256: VERSION text or null
  const char* project_no;        // 260: PROJECT_NO text or null
};

struct Asap2Module {
  char name[kAsap2NameSize];             // 0
  char long_identifier[kAsap2NameSize];  // 256
};

// UNIT, FRAME, USER_RIGHTS and VARIANT_CODING: reported, not described further.
struct Asap2NamedBlock {
  char name[kAsap2NameSize];    // 0: name (UNIT, FRAME), user level id, or empty
  const char* long_identifier;  // 256: long identifier or null
  int32_t line;                 // 260: 1-based line of the block
};

// ---- conversion methods ----------------------------------------------------

// Parser conversion codes. LINEAR and IDENTICAL reach the importer as RAT_FUNC
// with the equivalent coefficients.
enum Asap2ConversionType {
  kAsap2TabIntp = 0,
  kAsap2TabNoIntp = 1,
  kAsap2TabVerb = 2,
  kAsap2RatFunc = 3,
  kAsap2Form = 4,
};

struct Asap2Formula {
  char fx[kAsap2NameSize];  // 0
  const char* formula_inv;  // 256: FORMULA_INV text or null
};

struct Asap2Coeffs {
  double a, b, c, d, e, f;  // 0..40
};

struct Asap2CompuMethod {
  char name[kAsap2NameSize];             // 0
  char long_identifier[kAsap2NameSize];  // 256
  int32_t conversion_type;               // 512: Asap2ConversionType
  char format[kAsap2NameSize];           // 516
  char unit[kAsap2NameSize];             // 772
  const Asap2Formula* formula;           // 1028
  const Asap2Coeffs* coeffs;             // 1032
  const char* compu_tab_ref;             // 1036
  const char* ref_unit;                  // 1040
};

struct Asap2DefaultValue {
  const char* text;       // 0: DEFAULT_VALUE text or null
  const double* numeric;  // 4: DEFAULT_VALUE_NUMERIC or null
};

struct Asap2TabPair {
  double in_val;             // 0
  double out_val;            // 8
  const Asap2TabPair* next;  // 16
};

struct Asap2VtabPair {
  double in_val;                 // 0
  char out_val[kAsap2NameSize];  // 8
  const Asap2VtabPair* next;     // 264
};

// COMPU_TAB (pairs are Asap2TabPair) and COMPU_VTAB (pairs are Asap2VtabPair).
struct Asap2CompuTab {
  char name[kAsap2NameSize];               // 0
  char long_identifier[kAsap2NameSize];    // 256
  int32_t conversion_type;                 // 512
  int32_t number_value_pairs;              // 516: as declared in the file
  const Asap2DefaultValue* default_value;  // 520
  const void* first_pair;                  // 524
};

struct Asap2VtabRangeTriple {
  double in_val_min;                 // 0
  double in_val_max;                 // 8
  const char* out_val;               // 16
  const Asap2VtabRangeTriple* next;  // 20
};

struct Asap2CompuVtabRange {
  const char* name;                        // 0
  const char* long_identifier;             // 4
  int32_t number_value_triples;            // 8
  const Asap2DefaultValue* default_value;  // 12
  const Asap2VtabRangeTriple* first;       // 16
};

// ---- record layouts ----------------------------------------------------------

// Data type codes: 0 UBYTE, 1 SBYTE, 2 UWORD, 3 SWORD, 4 ULONG, 5 SLONG,
// 6 FLOAT32_IEEE, 7 FLOAT64_IEEE, 8 A_UINT64, 9 A_INT64, 10 FLOAT16_IEEE,
// -1 unknown. Address types: 0 PBYTE, 1 PWORD, 2 PLONG, 3 DIRECT, 4 PLONGLONG.
// Index modes: 0 COLUMN_DIR, 1 ROW_DIR, 2 ALTERNATE_WITH_X, 3 ALTERNATE_WITH_Y,
// 4 ALTERNATE_CURVES. Index orders: 0 INDEX_INCR, 1 INDEX_DECR. Data sizes:
// 0 BYTE, 1 WORD, 2 LONG.
struct Asap2RlFncValues {
  int32_t position, data_type, index_mode, address_type;
};
struct Asap2RlAxisPts {
  int32_t position, data_type, index_order, address_type;
};
struct Asap2RlAxisRescale {
  int32_t position, data_type, max_pairs, index_order, address_type;
};
// NO_AXIS_PTS, SRC_ADDR, RIP_ADDR, SHIFT_OP, DIST_OP, OFFSET, NO_RESCALE,
// IDENTIFICATION: position and data type.
struct Asap2RlPosType {
  int32_t position, data_type;
};
struct Asap2RlReserved {
  int32_t position;             // 0
  int32_t data_size;            // 4
  const Asap2RlReserved* next;  // 8
};

struct Asap2RecordLayout {
  char name[kAsap2NameSize];                  // 0
  const Asap2RlFncValues* fnc_values;         // 256
  const Asap2RlPosType* identification;       // 260
  const Asap2RlAxisPts* axis_pts[3];          // 264: X, Y, Z
  const Asap2RlPosType* no_axis_pts[3];       // 276
  const Asap2RlPosType* src_addr[3];          // 288
  const Asap2RlPosType* rip_addr_x;           // 300
  const Asap2RlPosType* rip_addr_y;           // 304
  const Asap2RlPosType* rip_addr_w;           // 308
  const Asap2RlPosType* rip_addr_z;           // 312
  const Asap2RlPosType* shift_op[3];          // 316
  const Asap2RlPosType* dist_op[3];           // 328
  const Asap2RlPosType* offset[3];            // 340
  const int32_t* fix_no_axis_pts[3];          // 352
  const Asap2RlReserved* reserved;            // 364
  const int32_t* alignment_byte;              // 368
  const int32_t* alignment_word;              // 372
  const int32_t* alignment_long;              // 376
  const int32_t* alignment_float32;           // 380
  const int32_t* alignment_float64;           // 384
  const Asap2RlAxisRescale* axis_rescale[3];  // 388
  const Asap2RlPosType* no_rescale[3];        // 400
};

// ---- measurements, characteristics, axis point tables -----------------------

// Byte order codes: 0 LITTLE_ENDIAN, 1 BIG_ENDIAN, 2 MSB_LAST, 3 MSB_FIRST,
// 4 MSB_FIRST_MSW_LAST, 5 MSB_LAST_MSW_FIRST.
struct Asap2Measurement {
  char name[kAsap2NameSize];              // 0
  char long_identifier[kAsap2NameSize];   // 256
  int32_t data_type;                      // 512
  char conversion[kAsap2NameSize];        // 516
  uint32_t resolution;                    // 772
  double accuracy;                        // 776
  double lower_limit;                     // 784
  double upper_limit;                     // 792
  const int32_t* byte_order;              // 800
  const Asap2MaxRefresh* max_refresh;     // 804
  const Asap2NameNode* virtual_list;      // 808: VIRTUAL
  const int32_t* discrete;                // 812: DISCRETE (presence)
  const int32_t* array_size;              // 816
  const int32_t* read_write;              // 820: READ_WRITE (presence)
  const char* format;                     // 824
  const Asap2IfData* if_data;             // 828
  const char* const* display_identifier;  // 832
  const uint32_t* bit_mask;               // 836
  const uint32_t* error_mask;             // 840
  const char* ref_memory_segment;         // 844
  const int32_t* address_type;            // 848: ADDRESS_TYPE code
  const uint32_t* ecu_address;            // 852
  const int32_t* ecu_address_extension;   // 856
  const int32_t* bit_operation;           // 860: shift (left > 0, right < 0)
  const int32_t* matrix_dim;              // 864: x, y, z (missing ones 1)
};

// Axis attributes: 0 STD_AXIS, 1 FIX_AXIS, 2 COM_AXIS, 3 RES_AXIS, 4 CURVE_AXIS.
// Monotony: 0 MON_INCREASE, 1 MON_DECREASE, 2 STRICT_INCREASE, 3 STRICT_DECREASE,
// 4 MONOTONOUS, 5 STRICT_MON, 6 NOT_MON. Deposit: 0 ABSOLUTE, 1 DIFFERENCE.
struct Asap2FixAxisParListNode {
  double value;                         // 0
  const Asap2FixAxisParListNode* next;  // 8
};

struct Asap2AxisDescr {
  int32_t attribute;                                 // 0
  char input_quantity[kAsap2NameSize];               // 4
  char conversion[kAsap2NameSize];                   // 260
  int32_t max_axis_points;                           // 516
  double lower_limit;                                // 520
  double upper_limit;                                // 528
  const char* axis_pts_ref;                          // 536
  const double* max_grad;                            // 540
  const int32_t* monotony;                           // 544
  const int32_t* byte_order;                         // 548
  const int32_t* fix_axis_par;                       // 552: offset, shift, count
  const int32_t* fix_axis_par_dist;                  // 556: offset, distance, count
  const char* format;                                // 560
  const int32_t* read_only;                          // 564
  const int32_t* deposit;                            // 568
  const Asap2FixAxisParListNode* fix_axis_par_list;  // 572
  const double* step_size;                           // 576
  const double* extended_limits;                     // 580: lower, upper
  const char* curve_axis_ref;                        // 584
  const Asap2AxisDescr* next;                        // 588
};

// Characteristic types: 0 VALUE, 1 CURVE, 2 MAP, 3 CUBOID, 4 VAL_BLK, 5 ASCII,
// 6 CUBE_4, 7 CUBE_5. Calibration access: 0 CALIBRATION, 1 NO_CALIBRATION,
// 2 NOT_IN_MCD_SYSTEM, 3 OFFLINE_CALIBRATION.
struct Asap2Characteristic {
  char name[kAsap2NameSize];                      // 0
  char long_identifier[kAsap2NameSize];           // 256
  int32_t type;                                   // 512
  uint32_t address;                               // 516
  char deposit[kAsap2NameSize];                   // 520
  double max_diff;                                // 776
  char conversion[kAsap2NameSize];                // 784
  double lower_limit;                             // 1040
  double upper_limit;                             // 1048
  const int32_t* byte_order;                      // 1056
  const uint32_t* bit_mask;                       // 1060
  const int32_t* discrete;                        // 1064: DISCRETE (presence)
  const int32_t* number;                          // 1068
  const double* extended_limits;                  // 1072
  const int32_t* read_only;                       // 1076
  const char* format;                             // 1080
  const Asap2IfData* if_data;                     // 1084
  const Asap2AxisDescr* axis_descr;               // 1088
  const int32_t* guard_rails;                     // 1092
  const char* const* display_identifier;          // 1096
  const Asap2NameNode* map_list;                  // 1100
  const Asap2MaxRefresh* max_refresh;             // 1104
  const Asap2NameNode* dependent_characteristic;  // 1108: formula text, then names
  const char* ref_memory_segment;                 // 1112
  const double* step_size;                        // 1116
  const char* comparison_quantity;                // 1120
  const Asap2NameNode* virtual_characteristic;    // 1124: formula text, then names
  const int32_t* calibration_access;              // 1128
  const int32_t* matrix_dim;                      // 1132
  const int32_t* ecu_address_extension;           // 1136
};

struct Asap2AxisPts {
  char name[kAsap2NameSize];              // 0
  char long_identifier[kAsap2NameSize];   // 256
  uint32_t address;                       // 512
  char input_quantity[kAsap2NameSize];    // 516
  char deposit[kAsap2NameSize];           // 772
  double max_diff;                        // 1028
  char conversion[kAsap2NameSize];        // 1036
  uint32_t max_axis_points;               // 1292
  double lower_limit;                     // 1296
  double upper_limit;                     // 1304
  const int32_t* guard_rails;             // 1312
  const int32_t* deposit_mode;            // 1316
  const int32_t* byte_order;              // 1320
  const int32_t* monotony;                // 1324
  const int32_t* read_only;               // 1328
  const char* format;                     // 1332
  const Asap2IfData* if_data;             // 1336
  const char* const* display_identifier;  // 1340
  const char* ref_memory_segment;         // 1344
  const double* extended_limits;          // 1348
  const double* step_size;                // 1352
  const int32_t* calibration_access;      // 1356
  const int32_t* ecu_address_extension;   // 1360
};

// ---- module parameters and common settings -------------------------------

// Program types: 0 CODE / PRG_CODE, 1 DATA / PRG_DATA, 2 OFFLINE_DATA,
// 3 VARIABLES, 4 SERAM, 5 RESERVED / PRG_RESERVED, 6 CALIBRATION_VARIABLES,
// 7 EXCLUDE_FROM_FLASH, 99 unknown. Memory types: 0 EEPROM, 1 EPROM, 2 FLASH,
// 3 RAM, 4 ROM, 5 REGISTER, 6 NOT_IN_ECU. Attributes: 0 INTERN, 1 EXTERN.
struct Asap2MemorySegment {
  char name[kAsap2NameSize];             // 0
  char long_identifier[kAsap2NameSize];  // 256
  uint32_t program_type;                 // 512
  uint32_t memory_type;                  // 516
  int32_t attribute;                     // 520
  int32_t address;                       // 524
  int32_t size;                          // 528
  int32_t offsets[5];                    // 532
  const Asap2IfData* if_data;            // 552
  const Asap2MemorySegment* next;        // 556
};

struct Asap2MemoryLayout {
  uint32_t program_type;          // 0
  int32_t address;                // 4
  int32_t size;                   // 8
  int32_t offsets[5];             // 12
  const Asap2IfData* if_data;     // 32
  const Asap2MemoryLayout* next;  // 36
};

// A CALIBRATION_HANDLE value: kind 0 is a numeric handle, 1 a CALIBRATION_HANDLE_TEXT
// (value 0; the text is in `text`).
struct Asap2CalHandleValue {
  int32_t kind;                     // 0
  uint32_t value;                   // 4
  const Asap2CalHandleValue* next;  // 8
  const char* text;                 // 12
};
struct Asap2CalHandle {
  const Asap2CalHandleValue* first;  // 0
  const Asap2CalHandle* next;        // 4
};
struct Asap2CalMethod {
  const char* method;             // 0
  uint32_t version;               // 4
  const Asap2CalHandle* handles;  // 8
  const Asap2CalMethod* next;     // 12
};

struct Asap2SystemConstant {
  const char* name;                 // 0
  const char* value;                // 4
  const Asap2SystemConstant* next;  // 8
};

struct Asap2ModPar {
  char comment[kAsap2NameSize];                 // 0
  const char* version;                          // 256
  const int32_t* addr_epk;                      // 260: first ADDR_EPK
  const char* epk;                              // 264
  const char* supplier;                         // 268
  const char* customer;                         // 272
  const char* customer_no;                      // 276
  const char* user;                             // 280
  const char* phone_no;                         // 284
  const char* ecu;                              // 288
  const char* cpu_type;                         // 292
  const int32_t* no_of_interfaces;              // 296
  const Asap2MemoryLayout* memory_layouts;      // 300
  const Asap2MemorySegment* memory_segments;    // 304
  const Asap2SystemConstant* system_constants;  // 308
  const Asap2CalMethod* calibration_methods;    // 312
  const int32_t* ecu_calibration_offset;        // 316
};

struct Asap2ModCommon {
  char comment[kAsap2NameSize];      // 0
  const char* s_rec_layout;          // 256
  const int32_t* deposit;            // 260: 0 ABSOLUTE, 1 DIFFERENCE
  const int32_t* byte_order;         // 264
  const int32_t* data_size;          // 268
  const int32_t* alignment_byte;     // 272
  const int32_t* alignment_word;     // 276
  const int32_t* alignment_long;     // 280
  const int32_t* alignment_float32;  // 284
  const int32_t* alignment_float64;  // 288
};

// ---- function and group hierarchy ----------------------------------------

struct Asap2Function {
  char name[kAsap2NameSize];                // 0
  char long_identifier[kAsap2NameSize];     // 256
  const Asap2NameNode* def_characteristic;  // 512
  const Asap2NameNode* ref_characteristic;  // 516
  const Asap2NameNode* in_measurement;      // 520
  const Asap2NameNode* out_measurement;     // 524
  const Asap2NameNode* loc_measurement;     // 528
  const Asap2NameNode* sub_function;        // 532
  const char* function_version;             // 536
};

struct Asap2Group {
  const char* name;                         // 0
  const char* long_identifier;              // 4
  const int32_t* root;                      // 8: ROOT (presence)
  const Asap2NameNode* ref_characteristic;  // 12
  const Asap2NameNode* ref_measurement;     // 16
  const Asap2NameNode* sub_group;           // 20
  const Asap2NameNode* function_list;       // 24
};

// ---- A2ML description tree --------------------------------------------------

// Node kinds of the A2ML tree.
enum Asap2AmlKind {
  kAsap2AmlPredefined = 0,  // data_type: 0 char, 1 int, 2 long, 3 uchar, 4 uint,
                            // 5 ulong, 6 double, 7 float, 8 int64, 9 uint64
  kAsap2AmlStruct = 1,
  kAsap2AmlTaggedStruct = 2,
  kAsap2AmlTaggedUnion = 3,
  kAsap2AmlEnum = 4,
  kAsap2AmlBlock = 5,       // a "block" definition: name is its tag
  kAsap2AmlTag = 6,         // an element of a taggedstruct/taggedunion: name is its tag
  kAsap2AmlEnumerator = 7,  // name is the enumerator, array_size its value
};

// Node flags.
enum { kAsap2AmlRepeated = 1 };

struct Asap2AmlChildren;

struct Asap2AmlNode {
  const Asap2AmlNode* next;          // 0: next sibling
  const char* name;                  // 4: tag or enumerator, null for plain members
  int32_t kind;                      // 8: Asap2AmlKind
  int32_t data_type;                 // 12: predefined type, or the kind of the member type
  int32_t array_size;                // 16: product of array dimensions (1 none), enum value
  const char* type_name;             // 20: name of the referenced or defined type, or null
  int32_t flags;                     // 24
  int32_t blob_offset;               // 28: offset of the element's text in the blob, -1 absent
  const Asap2AmlChildren* children;  // 32
};

struct Asap2AmlChildren {
  int32_t kind;               // 0: Asap2AmlKind of the type holding the children
  int32_t count;              // 4
  const char* type_name;      // 8
  int32_t reserved;           // 12
  const Asap2AmlNode* first;  // 16
};

}  // extern "C"

#ifdef ASAP2_RECORDS_32BIT
#pragma pack(pop)
static_assert(sizeof(Asap2IfData) == 40);
static_assert(offsetof(Asap2IfData, kp_blob) == 20 && offsetof(Asap2IfData, dp_blob) == 28);
static_assert(offsetof(Asap2Header, project_no) == 260);
static_assert(sizeof(Asap2CompuMethod) == 1044 && sizeof(Asap2CompuTab) == 528);
static_assert(sizeof(Asap2VtabPair) == 268 && offsetof(Asap2VtabRangeTriple, next) == 20);
static_assert(sizeof(Asap2CompuVtabRange) == 20);
static_assert(offsetof(Asap2RecordLayout, no_rescale) == 400);
static_assert(offsetof(Asap2RecordLayout, reserved) == 364);
static_assert(offsetof(Asap2Measurement, matrix_dim) == 864);
static_assert(offsetof(Asap2Measurement, if_data) == 828);
static_assert(offsetof(Asap2Characteristic, ecu_address_extension) == 1136);
static_assert(offsetof(Asap2Characteristic, axis_descr) == 1088);
static_assert(offsetof(Asap2AxisDescr, next) == 588 && offsetof(Asap2AxisDescr, deposit) == 568);
static_assert(offsetof(Asap2AxisPts, ecu_address_extension) == 1360);
static_assert(offsetof(Asap2AxisPts, max_diff) == 1028);
static_assert(offsetof(Asap2MemorySegment, next) == 556 && sizeof(Asap2MemoryLayout) == 40);
static_assert(offsetof(Asap2ModPar, ecu_calibration_offset) == 316);
static_assert(offsetof(Asap2ModCommon, alignment_float64) == 288);
static_assert(offsetof(Asap2Function, sub_function) == 532 &&
              offsetof(Asap2Group, function_list) == 24);
static_assert(offsetof(Asap2AmlNode, blob_offset) == 28 && offsetof(Asap2AmlNode, children) == 32);
static_assert(offsetof(Asap2AmlChildren, first) == 16);
#undef ASAP2_RECORDS_32BIT
#endif
