// The ASAP2 parser library, loaded by name at each Import and released before
// Import returns.
#pragma once

#include "asap2/asap2_api.h"
#include "qvwin32/types.h"

// Windows name of the parser library.
inline constexpr char kParserLibraryName[] = "asap2prs.160.dll";

// The 26 callback registrations, in registration order: X(registration
// function, callback type).
#define A2L_CALLBACK_REGISTRATIONS(X)               \
  X(set_cb_warning, Asap2WarningCb)                 \
  X(set_cb_a2ml, Asap2A2mlCb)                       \
  X(set_cb_include, Asap2IncludeCb)                 \
  X(set_cb_error, Asap2ErrorCb)                     \
  X(set_cb_error_detailed, Asap2ErrorDetailedCb)    \
  X(set_cb_project, Asap2ProjectCb)                 \
  X(set_cb_module, Asap2ModuleCb)                   \
  X(set_cb_if_data, Asap2IfDataCb)                  \
  X(set_cb_mod_common, Asap2ModCommonCb)            \
  X(set_cb_mod_par, Asap2ModParCb)                  \
  X(set_cb_record_layout, Asap2RecordLayoutCb)      \
  X(set_cb_compu_method, Asap2CompuMethodCb)        \
  X(set_cb_compu_tab, Asap2CompuTabCb)              \
  X(set_cb_compu_vtab, Asap2CompuVtabCb)            \
  X(set_cb_compu_vtab_range, Asap2CompuVtabRangeCb) \
  X(set_cb_unit, Asap2UnitCb)                       \
  X(set_cb_measurement, Asap2MeasurementCb)         \
  X(set_cb_axis_pts, Asap2AxisPtsCb)                \
  X(set_cb_characteristic, Asap2CharacteristicCb)   \
  X(set_cb_function, Asap2FunctionCb)               \
  X(set_cb_group, Asap2GroupCb)                     \
  X(set_cb_header, Asap2HeaderCb)                   \
  X(set_cb_frame, Asap2FrameCb)                     \
  X(set_cb_user_rights, Asap2UserRightsCb)          \
  X(set_cb_variant_coding, Asap2VariantCodingCb)    \
  X(set_cb_lineinfo, Asap2LineInfoCb)

// The entry points looked up after loading; null where the library lacks the
// export. Only `parse` and `cleanup` are required; the run skips a call of
// any other missing entry point (a missing registration leaves that keyword
// to the parser's default, which skips it).
struct A2LParserLibrary {
  HMODULE module = nullptr;

  Asap2ParseFn parse = nullptr;
  Asap2CleanupFn cleanup = nullptr;
  Asap2SetLanguageFn set_message_language = nullptr;
  Asap2AllowSpecialSyntaxFn allow_special_syntax = nullptr;
  Asap2AllowCharsFn allow_special_chars_in_idents = nullptr;
  Asap2BlobForIfDataFn create_blob_for_if_data = nullptr;
  Asap2GetAmlTreeFn get_aml_tree = nullptr;
  Asap2SourceTextFn source_text = nullptr;
  Asap2BlobForAllIfDataFn create_blob_for_all_if_data = nullptr;
  void (*set_cb_asap2_version)(Asap2VersionCb) = nullptr;

#define A2L_REGISTRATION_MEMBER(function, type) void (*function)(type) = nullptr;
  A2L_CALLBACK_REGISTRATIONS(A2L_REGISTRATION_MEMBER)
#undef A2L_REGISTRATION_MEMBER
};

// Loads the parser library (kParserLibraryName, or the name set with
// SetParserLibraryNameForTest) and looks up all 36 entry points. Returns false
// when the library cannot be loaded (nothing to release). On true the caller
// releases it with ReleaseParserLibrary.
bool LoadParserLibrary(A2LParserLibrary* library);

// Frees the library (when loaded) and clears `library`.
void ReleaseParserLibrary(A2LParserLibrary* library);

// The loaded parser library while an Import runs (the IF_DATA callback needs
// get_aml_tree), null otherwise.
const A2LParserLibrary* CurrentParserLibrary();
void SetCurrentParserLibrary(const A2LParserLibrary* library);

// Test hook (not exported from the plug-in): loads `name` instead of the
// parser library; null restores kParserLibraryName. Lets tests run an import
// without the parser library, or with one that lacks entry points.
void SetParserLibraryNameForTest(const char* name);
const char* ParserLibraryName();
