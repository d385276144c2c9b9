// Library-wide settings and registered callbacks. They stay set across parses
// (one parse at a time per process, as the importer runs them).
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "asap2/asap2_api.h"
#include "parse_mode.h"

namespace asap2 {

// One function pointer per callback the library can call; every slot starts out null, and the
// struct lives inside the shared Settings, so a callback stored for one parse is still set for the
// next.
struct Callbacks {
  Asap2WarningCb warning = nullptr;
  Asap2A2mlCb a2ml = nullptr;
  Asap2IncludeCb include = nullptr;
  Asap2ErrorCb error = nullptr;
  Asap2ErrorDetailedCb error_detailed = nullptr;
  Asap2ProjectCb project = nullptr;
  Asap2ModuleCb module = nullptr;
  Asap2IfDataCb if_data = nullptr;
  Asap2ModCommonCb mod_common = nullptr;
  Asap2ModParCb mod_par = nullptr;
  Asap2RecordLayoutCb record_layout = nullptr;
  Asap2CompuMethodCb compu_method = nullptr;
  Asap2CompuTabCb compu_tab = nullptr;
  Asap2CompuVtabCb compu_vtab = nullptr;
  Asap2CompuVtabRangeCb compu_vtab_range = nullptr;
  Asap2UnitCb unit = nullptr;
  Asap2MeasurementCb measurement = nullptr;
  Asap2AxisPtsCb axis_pts = nullptr;
  Asap2CharacteristicCb characteristic = nullptr;
  Asap2FunctionCb function = nullptr;
  Asap2GroupCb group = nullptr;
  Asap2HeaderCb header = nullptr;
  Asap2FrameCb frame = nullptr;
  Asap2UserRightsCb user_rights = nullptr;
  Asap2VariantCodingCb variant_coding = nullptr;
  Asap2LineInfoCb lineinfo = nullptr;
  Asap2VersionCb version = nullptr;
};

// All fields have defaults, so the single object returned by GetSettings starts usable; changes
// made to it persist until they are overwritten.
struct Settings {
  Callbacks cb;
  int32_t language = 1;
  uint32_t syntax_bits = 0;
  // Indexed by an unsigned byte value, so each of the 256 possible byte values has its own entry;
  // all start false.
  bool extra_ident_char[256] = {};
  // Defaults to true, so WantsBlob answers true for every IF_DATA name, even a null one, until
  // this is cleared and blob_names is consulted instead.
  bool blob_for_all = true;
  std::set<std::string> blob_names;      // used when !blob_for_all
  int32_t parse_mode = kAsap2ParseAuto;  // asap2_set_parse_mode

  // True when any bit of `bit` is set in syntax_bits, so a mask of several bits passes if just one
  // of them is allowed.
  bool Allows(uint32_t bit) const { return (syntax_bits & bit) != 0; }
  bool WantsBlob(const char* if_data_name) const;
};

// Returns a function-local static, created on the first call and shared by every later caller in
// the process.
Settings& GetSettings();

}  // namespace asap2
