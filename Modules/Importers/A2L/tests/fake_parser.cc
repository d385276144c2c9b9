// A stand-in for the ASAP2 parser library with 35 of its entry points (not
// asap2_source_text, which the import may lack). It records every call in a log
// and lets the test choose what asap2_parse does,
// so the tests see the registration order, the settings and the parse
// arguments, and can make the parse fail or throw.
#include <string>

#include "asap2/asap2_api.h"
#include "qvwin32/types.h"

namespace {

std::string g_log;
int g_result = 0;
bool g_throw = false;
Asap2ProjectCb g_project = nullptr;

void Log(const std::string& line) { g_log += line + "\n"; }

}  // namespace

extern "C" {

// Clears the log; the next parses return `result`, or throw when `throw_it`.
QV_EXPORT void fake_configure(int result, int throw_it) {
  g_log.clear();
  g_result = result;
  g_throw = throw_it != 0;
}
QV_EXPORT const char* fake_log() { return g_log.c_str(); }

QV_EXPORT int asap2_parse(const char* path, int32_t mode, const Asap2ParseOptions* options) {
  Log(std::string("asap2_parse ") + path + " " + std::to_string(mode) + " " +
      (options->file_dir ? options->file_dir : "(null)") + " " +
      (options->aml_dir ? options->aml_dir : "(null)") + " " + std::to_string(options->reserved));
  if (g_throw) throw 1;
  // A parse that succeeds delivers an (empty) PROJECT, as every A2L file
  // holds one.
  if (g_result == 0 && g_project != nullptr) {
    Asap2Project project{"Fake", "fake project"};
    if (g_project(&project) != 0 || g_project(nullptr) != 0) return 1;
  }
  return g_result;
}
QV_EXPORT void asap2_cleanup() { Log("asap2_cleanup"); }
QV_EXPORT void set_message_language(int32_t code) {
  Log("set_message_language " + std::to_string(code));
}
QV_EXPORT void allow_special_syntax(uint32_t bits) {
  Log("allow_special_syntax " + std::to_string(bits));
}
QV_EXPORT void allow_special_chars_in_idents(const char* chars) {
  Log(std::string("allow_special_chars_in_idents ") + chars);
}
QV_EXPORT void create_blob_for_if_data(const char* name) {
  Log(std::string("create_blob_for_if_data ") + name);
}
QV_EXPORT void create_blob_for_all_if_data() { Log("create_blob_for_all_if_data"); }
QV_EXPORT void set_cb_asap2_version(Asap2VersionCb) { Log("set_cb_asap2_version"); }
QV_EXPORT const Asap2AmlNode* get_aml_tree() { return nullptr; }

#define FAKE_REGISTRATION(function, type) \
  QV_EXPORT void function(type cb) { Log(std::string(#function) + (cb ? "" : " null")); }
FAKE_REGISTRATION(set_cb_warning, Asap2WarningCb)
FAKE_REGISTRATION(set_cb_a2ml, Asap2A2mlCb)
FAKE_REGISTRATION(set_cb_include, Asap2IncludeCb)
FAKE_REGISTRATION(set_cb_error, Asap2ErrorCb)
FAKE_REGISTRATION(set_cb_error_detailed, Asap2ErrorDetailedCb)
QV_EXPORT void set_cb_project(Asap2ProjectCb cb) {
  g_project = cb;
  Log(std::string("set_cb_project") + (cb ? "" : " null"));
}
FAKE_REGISTRATION(set_cb_module, Asap2ModuleCb)
FAKE_REGISTRATION(set_cb_if_data, Asap2IfDataCb)
FAKE_REGISTRATION(set_cb_mod_common, Asap2ModCommonCb)
FAKE_REGISTRATION(set_cb_mod_par, Asap2ModParCb)
FAKE_REGISTRATION(set_cb_record_layout, Asap2RecordLayoutCb)
FAKE_REGISTRATION(set_cb_compu_method, Asap2CompuMethodCb)
FAKE_REGISTRATION(set_cb_compu_tab, Asap2CompuTabCb)
FAKE_REGISTRATION(set_cb_compu_vtab, Asap2CompuVtabCb)
FAKE_REGISTRATION(set_cb_compu_vtab_range, Asap2CompuVtabRangeCb)
FAKE_REGISTRATION(set_cb_unit, Asap2UnitCb)
FAKE_REGISTRATION(set_cb_measurement, Asap2MeasurementCb)
FAKE_REGISTRATION(set_cb_axis_pts, Asap2AxisPtsCb)
FAKE_REGISTRATION(set_cb_characteristic, Asap2CharacteristicCb)
FAKE_REGISTRATION(set_cb_function, Asap2FunctionCb)
FAKE_REGISTRATION(set_cb_group, Asap2GroupCb)
FAKE_REGISTRATION(set_cb_header, Asap2HeaderCb)
FAKE_REGISTRATION(set_cb_frame, Asap2FrameCb)
FAKE_REGISTRATION(set_cb_user_rights, Asap2UserRightsCb)
FAKE_REGISTRATION(set_cb_variant_coding, Asap2VariantCodingCb)
FAKE_REGISTRATION(set_cb_lineinfo, Asap2LineInfoCb)

}  // extern "C"
