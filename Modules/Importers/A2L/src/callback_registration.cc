/*
 * Registers each import callback with the loaded parser library. Callbacks names each field after
 * a registration function of A2LParserLibrary and holds the callback that function receives.
 * A2L_CALLBACK_REGISTRATIONS expands A2L_REGISTER once per registration, and each expansion calls
 * library.function(callbacks.function) only when that function pointer is set. Because the macro
 * uses the same token for both, a field name must match its registration function exactly.
 */
#include "src/callback_registration.h"

#include "src/diagnostic_callbacks.h"
#include "src/keyword_callbacks.h"
#include "src/project_module_callbacks.h"

namespace {

// The callback of each registration function.
struct Callbacks {
  // The field name doubles as the registration function's member name in A2L_REGISTER.
  Asap2WarningCb set_cb_warning = OnWarning;
  Asap2A2mlCb set_cb_a2ml = OnA2ml;
  Asap2IncludeCb set_cb_include = OnInclude;
  Asap2ErrorCb set_cb_error = OnError;
  Asap2ErrorDetailedCb set_cb_error_detailed = OnErrorDetailed;
  Asap2ProjectCb set_cb_project = OnProject;
  Asap2ModuleCb set_cb_module = OnModule;
  Asap2IfDataCb set_cb_if_data = OnIfData;
  Asap2ModCommonCb set_cb_mod_common = OnModCommon;
  Asap2ModParCb set_cb_mod_par = OnModPar;
  Asap2RecordLayoutCb set_cb_record_layout = OnRecordLayout;
  Asap2CompuMethodCb set_cb_compu_method = OnCompuMethod;
  Asap2CompuTabCb set_cb_compu_tab = OnCompuTab;
  Asap2CompuVtabCb set_cb_compu_vtab = OnCompuVtab;
  Asap2CompuVtabRangeCb set_cb_compu_vtab_range = OnCompuVtabRange;
  Asap2UnitCb set_cb_unit = OnUnit;
  Asap2MeasurementCb set_cb_measurement = OnMeasurement;
  Asap2AxisPtsCb set_cb_axis_pts = OnAxisPts;
  Asap2CharacteristicCb set_cb_characteristic = OnCharacteristic;
  Asap2FunctionCb set_cb_function = OnFunction;
  Asap2GroupCb set_cb_group = OnGroup;
  Asap2HeaderCb set_cb_header = OnHeader;
  Asap2FrameCb set_cb_frame = OnFrame;
  Asap2UserRightsCb set_cb_user_rights = OnUserRights;
  Asap2VariantCodingCb set_cb_variant_coding = OnVariantCoding;
  Asap2LineInfoCb set_cb_lineinfo = OnLineInfo;
};

}  // namespace

void RegisterCallbacks(const A2LParserLibrary& library) {
  const Callbacks callbacks;
// The `type` argument is not used in this expansion.
#define A2L_REGISTER(function, type) \
  if (library.function != nullptr) library.function(callbacks.function);
  A2L_CALLBACK_REGISTRATIONS(A2L_REGISTER)
#undef A2L_REGISTER
}
