// The 36 exported entry points of the parser library, and its internal switch.
#include <cstring>

#include "asap2/asap2_api.h"
#include "caller.h"
#include "parse_mode.h"
#include "parse_run.h"
#include "session.h"
#include "settings.h"

namespace {

// A function-local static, built on first use. Every entry point shares this one session, so the
// process has a single parse state and a single A2ML tree.
asap2::ParseSession& Session() {
  static asap2::ParseSession session;
  return session;
}

}  // namespace

extern "C" {

QV_EXPORT int asap2_parse(const char* path, int32_t mode, const Asap2ParseOptions* options) {
  (void)mode;  // 1 is the only mode: parse and call back
  // session.running is checked before anything is reset. A rejected nested call leaves the running
  // parse's tree and open files untouched.
  asap2::ParseSession& session = Session();
  // A parse started from a callback of another would pull the first one's
  // A2ML tree and open files away from under it.
  if (session.running != nullptr) return kAsap2BadArgument;
  // Cleared before the run, so get_aml_tree shows nothing from an earlier parse until this parse
  // makes an AmlTreeCall.
  session.aml_arena.reset();
  session.aml_tree = nullptr;
  try {
    return asap2::RunParse(path, options, session);
  } catch (...) {
    // Out of memory (or any other exception): nothing may cross the C boundary.
    return kAsap2FileError;
  }
}

// Drops the A2ML arena and tree outside a parse, so get_aml_tree returns null afterwards.
QV_EXPORT void asap2_cleanup() {
  Session().aml_arena.reset();
  Session().aml_tree = nullptr;
}

QV_EXPORT void asap2_set_parse_mode(int32_t mode) {
  // Modes outside kAsap2ParseAuto..kAsap2ParseAhead are ignored, and the previous mode stays in
  // force.
  if (mode >= kAsap2ParseAuto && mode <= kAsap2ParseAhead) asap2::GetSettings().parse_mode = mode;
}

QV_EXPORT void set_message_language(int32_t code) {
  // Only 1 and 49 are stored; any other code leaves the setting unchanged.
  if (code == 1 || code == 49) asap2::GetSettings().language = code;
}

QV_EXPORT void allow_special_syntax(uint32_t bits) { asap2::GetSettings().syntax_bits = bits; }

QV_EXPORT void allow_special_chars_in_idents(const char* chars) {
  auto& s = asap2::GetSettings();
  // The table is cleared first, so each call replaces the earlier set, and a null argument leaves
  // no extra characters. Each byte indexes the table as unsigned char, so bytes above 127 are
  // valid indexes. At most 255 characters are read.
  std::memset(s.extra_ident_char, 0, sizeof s.extra_ident_char);
  if (!chars) return;
  for (size_t i = 0; chars[i] && i < 255; ++i)
    s.extra_ident_char[static_cast<unsigned char>(chars[i])] = true;
}

QV_EXPORT void create_blob_for_if_data(const char* if_data_name) {
  if (!if_data_name || !*if_data_name) return;
  auto& s = asap2::GetSettings();
  // Naming one IF_DATA turns off the all-blobs mode. Names add up over calls until
  // create_blob_for_all_if_data clears them. Each name is cut to 255 bytes by strnlen.
  s.blob_for_all = false;
  s.blob_names.insert(std::string(if_data_name, strnlen(if_data_name, 255)));
}

QV_EXPORT void create_blob_for_all_if_data() {
  auto& s = asap2::GetSettings();
  s.blob_for_all = true;
  s.blob_names.clear();
}

QV_EXPORT const Asap2AmlNode* get_aml_tree() { return Session().aml_tree; }

QV_EXPORT int asap2_source_text(const char* path, const char** text, size_t* size) {
  // running is non-null only during a parse. Outside one, and for null arguments or a path that is
  // not open as UTF-8, the result is 0 and the outputs are left unchanged.
  const asap2::Caller* parse = Session().running;
  std::string_view found;
  if (parse == nullptr || path == nullptr || text == nullptr || size == nullptr ||
      !parse->SourceText(path, &found))
    return 0;
  *text = found.data();
  *size = found.size();
  return 1;
}

// Each expansion defines one exported setter that stores the callback pointer in the matching
// field of the shared settings.
#define QV_ASAP2_SETTER(fn, field, type) \
  QV_EXPORT void fn(type cb) { asap2::GetSettings().cb.field = cb; }
QV_ASAP2_SETTER(set_cb_asap2_version, version, Asap2VersionCb)
QV_ASAP2_SETTER(set_cb_warning, warning, Asap2WarningCb)
QV_ASAP2_SETTER(set_cb_a2ml, a2ml, Asap2A2mlCb)
QV_ASAP2_SETTER(set_cb_include, include, Asap2IncludeCb)
QV_ASAP2_SETTER(set_cb_error, error, Asap2ErrorCb)
QV_ASAP2_SETTER(set_cb_error_detailed, error_detailed, Asap2ErrorDetailedCb)
QV_ASAP2_SETTER(set_cb_project, project, Asap2ProjectCb)
QV_ASAP2_SETTER(set_cb_module, module, Asap2ModuleCb)
QV_ASAP2_SETTER(set_cb_if_data, if_data, Asap2IfDataCb)
QV_ASAP2_SETTER(set_cb_mod_common, mod_common, Asap2ModCommonCb)
QV_ASAP2_SETTER(set_cb_mod_par, mod_par, Asap2ModParCb)
QV_ASAP2_SETTER(set_cb_record_layout, record_layout, Asap2RecordLayoutCb)
QV_ASAP2_SETTER(set_cb_compu_method, compu_method, Asap2CompuMethodCb)
QV_ASAP2_SETTER(set_cb_compu_tab, compu_tab, Asap2CompuTabCb)
QV_ASAP2_SETTER(set_cb_compu_vtab, compu_vtab, Asap2CompuVtabCb)
QV_ASAP2_SETTER(set_cb_compu_vtab_range, compu_vtab_range, Asap2CompuVtabRangeCb)
QV_ASAP2_SETTER(set_cb_unit, unit, Asap2UnitCb)
QV_ASAP2_SETTER(set_cb_measurement, measurement, Asap2MeasurementCb)
QV_ASAP2_SETTER(set_cb_axis_pts, axis_pts, Asap2AxisPtsCb)
QV_ASAP2_SETTER(set_cb_characteristic, characteristic, Asap2CharacteristicCb)
QV_ASAP2_SETTER(set_cb_function, function, Asap2FunctionCb)
QV_ASAP2_SETTER(set_cb_group, group, Asap2GroupCb)
QV_ASAP2_SETTER(set_cb_header, header, Asap2HeaderCb)
QV_ASAP2_SETTER(set_cb_frame, frame, Asap2FrameCb)
QV_ASAP2_SETTER(set_cb_user_rights, user_rights, Asap2UserRightsCb)
QV_ASAP2_SETTER(set_cb_variant_coding, variant_coding, Asap2VariantCodingCb)
QV_ASAP2_SETTER(set_cb_lineinfo, lineinfo, Asap2LineInfoCb)
#undef QV_ASAP2_SETTER

}  // extern "C"
