// Entry points and callback types of the ASAP2 parser library (asap2prs), which
// an importer loads at run time ("asap2prs.160.dll") and looks up by name.
//
// The parser calls back on the calling thread, in file order. A callback that
// returns non-zero ends the parse; asap2_parse then returns non-zero. Records
// passed to callbacks are the parser's and valid only during the call.
#pragma once

#include <cstdint>

#include "asap2/asap2_records.h"
#include "qvwin32/types.h"

// Exported by the parser library itself; a plain declaration for its users.
#ifdef QV_ASAP2_BUILDING
#define QV_ASAP2_API QV_EXPORT
#else
#define QV_ASAP2_API
#endif

extern "C" {

// Options of one parse. Both texts may be null.
struct Asap2ParseOptions {
  const char* file_dir;  // directory of the A2L file: second place searched for /include
  const char* aml_dir;   // further directory searched for /include (AML files)
  int32_t reserved;      // 0
};

#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(Asap2ParseOptions) == 12);
#endif

// Results of asap2_parse.
enum Asap2Result {
  kAsap2Ok = 0,
  kAsap2SyntaxError = 1,  // an error was reported through the error callbacks
  kAsap2FileError = 2,    // the main file cannot be read, or memory ran out
  kAsap2Aborted = 3,      // a callback returned non-zero
  kAsap2BadArgument = 4,  // null path
};

// Bits of allow_special_syntax (see docs/asap2-parser.md).
enum Asap2SyntaxBits {
  kAsap2SpecialFormatSyntax = 0x01,
  kAsap2IdentsStartWithDigit = 0x02,
  kAsap2NoCaseSensitivityInIfData = 0x04,
  kAsap2KeywordsAsSymbol = 0x08,
  kAsap2SymbolAsString = 0x10,
  kAsap2DifferentBlockBrackets = 0x20,
  kAsap2SpecialProjectNoSyntax = 0x40,
  kAsap2ReservedWithSignedDatatype = 0x80,
};

// Diagnostic callbacks.
typedef int (*Asap2WarningCb)(int32_t code, const char* text);
typedef int (*Asap2ErrorCb)(int32_t unused, const char* text);
typedef int (*Asap2ErrorDetailedCb)(int32_t unused, const char* file, int32_t line,
                                    const char* token, const char* message);
typedef int (*Asap2IncludeCb)(const char* path);  // every file read, the main file first
typedef int (*Asap2LineInfoCb)(const int32_t* zero_based_line);
typedef int (*Asap2A2mlCb)(const char* a2ml_text);
typedef int (*Asap2VersionCb)(int32_t version_no, int32_t upgrade_no);

// Keyword callbacks. PROJECT and MODULE get null at the end of their block.
typedef int (*Asap2ProjectCb)(const Asap2Project*);
typedef int (*Asap2HeaderCb)(const Asap2Header*);
typedef int (*Asap2ModuleCb)(const Asap2Module*);
typedef int (*Asap2IfDataCb)(const Asap2IfData* first);
typedef int (*Asap2ModCommonCb)(const Asap2ModCommon*);
typedef int (*Asap2ModParCb)(const Asap2ModPar*);
typedef int (*Asap2RecordLayoutCb)(const Asap2RecordLayout*);
typedef int (*Asap2CompuMethodCb)(const Asap2CompuMethod*);
typedef int (*Asap2CompuTabCb)(const Asap2CompuTab*);
typedef int (*Asap2CompuVtabCb)(const Asap2CompuTab*);
typedef int (*Asap2CompuVtabRangeCb)(const Asap2CompuVtabRange*);
typedef int (*Asap2UnitCb)(const Asap2NamedBlock*);
typedef int (*Asap2MeasurementCb)(const Asap2Measurement*);
typedef int (*Asap2AxisPtsCb)(const Asap2AxisPts*);
typedef int (*Asap2CharacteristicCb)(const Asap2Characteristic*);
typedef int (*Asap2FunctionCb)(const Asap2Function*);
typedef int (*Asap2GroupCb)(const Asap2Group*);
typedef int (*Asap2FrameCb)(const Asap2NamedBlock*);
typedef int (*Asap2UserRightsCb)(const Asap2NamedBlock*);
typedef int (*Asap2VariantCodingCb)(const Asap2NamedBlock*);

// Entry points (function pointer types, for the run-time lookup by name).
// asap2_parse: reads `path` (mode 1 is the only mode) and drives the callbacks;
// returns an Asap2Result. The records of the parse stay valid only during
// their callbacks; the A2ML tree until asap2_cleanup.
typedef int (*Asap2ParseFn)(const char* path, int32_t mode, const Asap2ParseOptions* options);
// Frees everything of the last parse (A2ML tree, buffers). Callbacks and
// settings stay.
typedef void (*Asap2CleanupFn)();
// 1 English, 49 German; other codes keep the current language.
typedef void (*Asap2SetLanguageFn)(int32_t code);
typedef void (*Asap2AllowSpecialSyntaxFn)(uint32_t bits);
// Extra characters accepted in identifiers (copied; at most 255 are kept).
typedef void (*Asap2AllowCharsFn)(const char* chars);
// Only IF_DATA types named through create_blob_for_if_data get blobs, once one
// has been named; create_blob_for_all_if_data goes back to blobs for every type.
typedef void (*Asap2BlobForIfDataFn)(const char* if_data_name);
typedef void (*Asap2BlobForAllIfDataFn)();
// The A2ML tree of the last A2ML block read, or null. Owned by the parser.
typedef const Asap2AmlNode* (*Asap2GetAmlTreeFn)();
// The text of `path` while a parse has it open (the parsed file, or an
// include being read): 1 with `text` and `size` set when the file was read as
// UTF-8 (decoded from UTF-16 or UTF-8, a byte order mark dropped), else 0.
// The text stays valid until that file is closed. For callbacks that read
// raw texts of the file a second time.
typedef int (*Asap2SourceTextFn)(const char* path, const char** text, size_t* size);

QV_ASAP2_API int asap2_parse(const char* path, int32_t mode, const Asap2ParseOptions* options);
QV_ASAP2_API void asap2_cleanup();
QV_ASAP2_API void set_message_language(int32_t code);
QV_ASAP2_API void allow_special_syntax(uint32_t bits);
QV_ASAP2_API void allow_special_chars_in_idents(const char* chars);
QV_ASAP2_API void create_blob_for_if_data(const char* if_data_name);
QV_ASAP2_API void create_blob_for_all_if_data();
QV_ASAP2_API void set_cb_asap2_version(Asap2VersionCb cb);
QV_ASAP2_API const Asap2AmlNode* get_aml_tree();
QV_ASAP2_API int asap2_source_text(const char* path, const char** text, size_t* size);

QV_ASAP2_API void set_cb_warning(Asap2WarningCb cb);
QV_ASAP2_API void set_cb_a2ml(Asap2A2mlCb cb);
QV_ASAP2_API void set_cb_include(Asap2IncludeCb cb);
QV_ASAP2_API void set_cb_error(Asap2ErrorCb cb);
QV_ASAP2_API void set_cb_error_detailed(Asap2ErrorDetailedCb cb);
QV_ASAP2_API void set_cb_project(Asap2ProjectCb cb);
QV_ASAP2_API void set_cb_module(Asap2ModuleCb cb);
QV_ASAP2_API void set_cb_if_data(Asap2IfDataCb cb);
QV_ASAP2_API void set_cb_mod_common(Asap2ModCommonCb cb);
QV_ASAP2_API void set_cb_mod_par(Asap2ModParCb cb);
QV_ASAP2_API void set_cb_record_layout(Asap2RecordLayoutCb cb);
QV_ASAP2_API void set_cb_compu_method(Asap2CompuMethodCb cb);
QV_ASAP2_API void set_cb_compu_tab(Asap2CompuTabCb cb);
QV_ASAP2_API void set_cb_compu_vtab(Asap2CompuVtabCb cb);
QV_ASAP2_API void set_cb_compu_vtab_range(Asap2CompuVtabRangeCb cb);
QV_ASAP2_API void set_cb_unit(Asap2UnitCb cb);
QV_ASAP2_API void set_cb_measurement(Asap2MeasurementCb cb);
QV_ASAP2_API void set_cb_axis_pts(Asap2AxisPtsCb cb);
QV_ASAP2_API void set_cb_characteristic(Asap2CharacteristicCb cb);
QV_ASAP2_API void set_cb_function(Asap2FunctionCb cb);
QV_ASAP2_API void set_cb_group(Asap2GroupCb cb);
QV_ASAP2_API void set_cb_header(Asap2HeaderCb cb);
QV_ASAP2_API void set_cb_frame(Asap2FrameCb cb);
QV_ASAP2_API void set_cb_user_rights(Asap2UserRightsCb cb);
QV_ASAP2_API void set_cb_variant_coding(Asap2VariantCodingCb cb);
QV_ASAP2_API void set_cb_lineinfo(Asap2LineInfoCb cb);

}  // extern "C"
