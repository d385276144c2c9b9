// Canonical dump of the callbacks. Only the fields that tests look at are
// written; a field that is absent is left out.
#include "recorder.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace asap2_test {
namespace {

// The callbacks are captureless lambdas, so the only place they can write their records is this
// global. Rec() hands it to the tests, and Install() replaces it with a fresh value.
Recorder g_rec;

// Formats with %g, which drops trailing zeros: 0.5 gives "0.5", 8000 gives "8000" and -1 gives
// "-1". Only six significant digits are kept, so 1234567 would give "1.23457e+06".
std::string Num(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Counts every non-end record twice: once per keyword and once in the running total. It returns 1,
// which ends the parse, only when the total equals abort_on_count. The default of -1 never
// matches, because the total starts at 0 and only grows.
int Keyword(const char* kw) {
  Recorder& r = g_rec;
  ++r.counts[kw];
  ++r.keyword_calls;
  return r.keyword_calls == r.abort_on_count ? 1 : 0;
}

// Each record becomes exactly one newline-terminated line, which is what allows the dump to be
// compared as whole text.
void Line(const std::string& s) { g_rec.dump += s + "\n"; }

// Joins a name list with commas and no trailing separator: a, b gives "a,b". An empty list gives
// "".
std::string Names(const Asap2NameNode* n) {
  std::string s;
  for (; n; n = n->next) s += (s.empty() ? "" : ",") + std::string(n->name);
  return s;
}

// Writes two lowercase hex digits per byte, across every chunk in order. buf holds the two digits
// plus the terminator.
std::string Hex(const Asap2BlobChunk* c) {
  std::string s;
  char buf[4];
  for (; c; c = c->next)
    for (uint32_t i = 0; i < c->size; ++i) {
      std::snprintf(buf, sizeof buf, "%02x", c->bytes[i]);
      s += buf;
    }
  return s;
}

// Adds " if_data=<name>" for each IF_DATA record in the chain, using "?" when the name is null. As
// side effects, it stores the first chunk of each blob in blobs, and a "kp=.. dp=.." entry in
// ccp_slots when either KP or DP chunks are present.
std::string IfData(const Asap2IfData* d) {
  std::string s;
  for (; d; d = d->next) {
    s += std::string(" if_data=") + (d->name ? d->name : "?");
    if (d->blob)
      g_rec.blobs.emplace_back(reinterpret_cast<const char*>(d->blob->bytes), d->blob->size);
    if (d->kp_blob || d->dp_blob)
      g_rec.ccp_slots.push_back("kp=" + Hex(d->kp_blob) + " dp=" + Hex(d->dp_blob));
  }
  return s;
}

// "child=offset ..." for the A2ML node of IF_DATA type `name`.
std::string AmlOffsets(const char* name) {
  std::string s;
  for (const Asap2AmlNode* top = get_aml_tree(); top; top = top->next) {
    bool is_if_data = (top->name && std::string(top->name) == "IF_DATA") ||
                      (!top->name && top->type_name && std::string(top->type_name) == "if_data");
    if (!is_if_data || !top->children) continue;
    for (const Asap2AmlNode* t = top->children->first; t; t = t->next) {
      if (!t->name || std::string(t->name) != name || !t->children) continue;
      for (const Asap2AmlNode* c = t->children->first; c; c = c->next)
        if (c->name)
          s += std::string(s.empty() ? "" : " ") + c->name + "=" + std::to_string(c->blob_offset);
    }
  }
  return s;
}

}  // namespace

Recorder& Rec() { return g_rec; }

// A linear scan over all stored warnings, true as soon as one has the given code.
bool Recorder::HasWarning(int32_t code) const {
  for (const auto& w : warnings)
    if (w.code == code) return true;
  return false;
}

// The recorder is reset first, and then every callback is registered again. This undoes any
// callback a test replaced with its own, as well as any earlier abort_on_count.
void Recorder::Install() {
  g_rec = Recorder();
  // A null pointer is ignored. Otherwise the received value plus one is stored, and each later
  // warning records that number.
  set_cb_lineinfo([](const int32_t* l) { return l ? (g_rec.line = *l + 1, 0) : 0; });
  set_cb_warning([](int32_t code, const char* text) {
    g_rec.warnings.push_back({code, g_rec.line, text});
    return 0;
  });
  // The error callbacks return 1, unlike the warning callback. Both kinds of error are stored as
  // Detailed entries, and the plain one leaves file and token empty.
  set_cb_error([](int32_t, const char* text) {
    g_rec.errors.push_back({"", 0, "", text});
    return 1;
  });
  set_cb_error_detailed(
      [](int32_t, const char* file, int32_t line, const char* token, const char* msg) {
        g_rec.errors.push_back({file, line, token, msg});
        return 1;
      });
  // Every reported path is kept in order, so the tests can check both the number of includes and
  // which file came first.
  set_cb_include([](const char* p) {
    g_rec.files.push_back(p);
    return 0;
  });
  // No version callback is set, so ASAP2_VERSION never produces a dump line.
  set_cb_asap2_version(nullptr);
  // A null record marks the end of the project. That end call writes "PROJECT end" and returns 0
  // without touching the counters, so it can never trigger the abort.
  set_cb_project([](const Asap2Project* r) {
    Line(r ? "PROJECT " + std::string(r->name) + " \"" + r->long_identifier + "\"" : "PROJECT end");
    return r ? Keyword("PROJECT") : 0;
  });
  set_cb_module([](const Asap2Module* r) {
    Line(r ? "MODULE " + std::string(r->name) : "MODULE end");
    return r ? Keyword("MODULE") : 0;
  });
  // The comment is always printed. VERSION and PROJECT_NO are printed only when present.
  set_cb_header([](const Asap2Header* r) {
    Line("HEADER \"" + std::string(r->comment) + "\"" +
         (r->version ? " v=" + std::string(r->version) : "") +
         (r->project_no ? " no=" + std::string(r->project_no) : ""));
    return Keyword("HEADER");
  });
  set_cb_a2ml([](const char* text) {
    g_rec.a2ml_text = text ? text : "";
    Line("A2ML");
    return Keyword("A2ML");
  });
  // The A2ML offsets are captured for each named IF_DATA record, so aml_offsets holds the result
  // from the last one seen.
  set_cb_if_data([](const Asap2IfData* r) {
    if (r && r->name) g_rec.aml_offsets = AmlOffsets(r->name);
    Line("IF_DATA" + IfData(r));
    return Keyword("IF_DATA");
  });
  // Memory segments are printed as name/program/memory/attribute/address/size. In the test, 0x1000
  // and 0x200 appear as 4096/512. Calibration handle values are appended with ':', so 0x10 0x20
  // gives cal=InCircuit/2:16:32.
  set_cb_mod_par([](const Asap2ModPar* r) {
    std::string s = "MOD_PAR \"" + std::string(r->comment) + "\"";
    if (r->epk) s += " epk=" + std::string(r->epk);
    if (r->addr_epk) s += " addr_epk=" + std::to_string(*r->addr_epk);
    for (auto* m = r->memory_segments; m; m = m->next)
      s += " seg=" + std::string(m->name) + "/" + std::to_string(m->program_type) + "/" +
           std::to_string(m->memory_type) + "/" + std::to_string(m->attribute) + "/" +
           std::to_string(m->address) + "/" + std::to_string(m->size) + IfData(m->if_data);
    for (auto* m = r->memory_layouts; m; m = m->next)
      s += " layout=" + std::to_string(m->program_type) + "/" + std::to_string(m->address);
    for (auto* c = r->calibration_methods; c; c = c->next) {
      s += " cal=" + std::string(c->method) + "/" + std::to_string(c->version);
      for (auto* h = c->handles; h; h = h->next)
        for (auto* v = h->first; v; v = v->next) s += ":" + std::to_string(v->value);
    }
    for (auto* c = r->system_constants; c; c = c->next)
      s += " const=" + std::string(c->name) + "=" + c->value;
    Line(s);
    return Keyword("MOD_PAR");
  });
  // Every field is optional, and a field whose pointer is null is left out of the line.
  set_cb_mod_common([](const Asap2ModCommon* r) {
    std::string s = "MOD_COMMON";
    if (r->byte_order) s += " bo=" + std::to_string(*r->byte_order);
    if (r->deposit) s += " deposit=" + std::to_string(*r->deposit);
    if (r->alignment_byte) s += " ab=" + std::to_string(*r->alignment_byte);
    if (r->alignment_float64) s += " af64=" + std::to_string(*r->alignment_float64);
    Line(s);
    return Keyword("MOD_COMMON");
  });
  // Fields are printed in a fixed order: fnc, then the axis points, axis point counts and fixed
  // counts for X, Y and Z, then reserved, then alignment. Enum values are printed as numbers.
  set_cb_record_layout([](const Asap2RecordLayout* r) {
    std::string s = "RECORD_LAYOUT " + std::string(r->name);
    if (auto* f = r->fnc_values)
      s += " fnc=" + std::to_string(f->position) + "/" + std::to_string(f->data_type) + "/" +
           std::to_string(f->index_mode) + "/" + std::to_string(f->address_type);
    // "XYZ"[i] turns the slot index 0, 1, 2 into the letter X, Y or Z.
    for (int i = 0; i < 3; ++i)
      if (auto* a = r->axis_pts[i])
        s += " axis" + std::string(1, "XYZ"[i]) + "=" + std::to_string(a->position) + "/" +
             std::to_string(a->data_type) + "/" + std::to_string(a->index_order);
    for (int i = 0; i < 3; ++i)
      if (auto* a = r->no_axis_pts[i])
        s += " no" + std::string(1, "XYZ"[i]) + "=" + std::to_string(a->position);
    for (int i = 0; i < 3; ++i)
      if (auto* a = r->fix_no_axis_pts[i])
        s += " fix" + std::string(1, "XYZ"[i]) + "=" + std::to_string(*a);
    for (auto* v = r->reserved; v; v = v->next)
      s += " res=" + std::to_string(v->position) + "/" + std::to_string(v->data_size);
    if (r->alignment_word) s += " aw=" + std::to_string(*r->alignment_word);
    Line(s);
    return Keyword("RECORD_LAYOUT");
  });
  // Format and unit are appended without a null check, so both must always be set. For RAT_FUNC,
  // LINEAR and IDENTICAL, the coefficients go through Num.
  set_cb_compu_method([](const Asap2CompuMethod* r) {
    std::string s = "COMPU_METHOD " + std::string(r->name) +
                    " type=" + std::to_string(r->conversion_type) + " fmt=" + r->format +
                    " unit=" + r->unit;
    if (r->coeffs)
      s += " coeffs=" + Num(r->coeffs->a) + "," + Num(r->coeffs->b) + "," + Num(r->coeffs->c) +
           "," + Num(r->coeffs->d) + "," + Num(r->coeffs->e) + "," + Num(r->coeffs->f);
    if (r->formula)
      s += " fx=" + std::string(r->formula->fx) +
           (r->formula->formula_inv ? " inv=" + std::string(r->formula->formula_inv) : "");
    if (r->compu_tab_ref) s += " ref=" + std::string(r->compu_tab_ref);
    Line(s);
    return Keyword("COMPU_METHOD");
  });
  set_cb_compu_tab([](const Asap2CompuTab* r) {
    std::string s =
        "COMPU_TAB " + std::string(r->name) + " n=" + std::to_string(r->number_value_pairs);
    // first_pair is cast to numeric pairs here and to text pairs in the COMPU_VTAB callback, so
    // the element type follows the callback that receives the table.
    for (auto* p = static_cast<const Asap2TabPair*>(r->first_pair); p; p = p->next)
      s += " " + Num(p->in_val) + ":" + Num(p->out_val);
    // Only a numeric default is printed for COMPU_TAB. The COMPU_VTAB callback prints only a text
    // default.
    if (r->default_value && r->default_value->numeric)
      s += " default=" + Num(*r->default_value->numeric);
    Line(s);
    return Keyword("COMPU_TAB");
  });
  set_cb_compu_vtab([](const Asap2CompuTab* r) {
    std::string s =
        "COMPU_VTAB " + std::string(r->name) + " n=" + std::to_string(r->number_value_pairs);
    for (auto* p = static_cast<const Asap2VtabPair*>(r->first_pair); p; p = p->next)
      s += " " + Num(p->in_val) + ":" + p->out_val;
    if (r->default_value && r->default_value->text)
      s += " default=" + std::string(r->default_value->text);
    Line(s);
    return Keyword("COMPU_VTAB");
  });
  set_cb_compu_vtab_range([](const Asap2CompuVtabRange* r) {
    std::string s = "COMPU_VTAB_RANGE " + std::string(r->name) +
                    " n=" + std::to_string(r->number_value_triples);
    for (auto* p = r->first; p; p = p->next)
      s += " " + Num(p->in_val_min) + ".." + Num(p->in_val_max) + ":" + p->out_val;
    Line(s);
    return Keyword("COMPU_VTAB_RANGE");
  });
  // UNIT, FRAME and USER_RIGHTS records are reduced to their name. VARIANT_CODING prints its
  // keyword alone.
  set_cb_unit([](const Asap2NamedBlock* r) {
    Line("UNIT " + std::string(r->name));
    return Keyword("UNIT");
  });
  set_cb_frame([](const Asap2NamedBlock* r) {
    Line("FRAME " + std::string(r->name));
    return Keyword("FRAME");
  });
  set_cb_user_rights([](const Asap2NamedBlock* r) {
    Line("USER_RIGHTS " + std::string(r->name));
    return Keyword("USER_RIGHTS");
  });
  set_cb_variant_coding([](const Asap2NamedBlock*) {
    Line("VARIANT_CODING");
    return Keyword("VARIANT_CODING");
  });
  // Resolution is printed as an integer, while accuracy and limits go through Num. In the test, 1
  // 0.5 0 8000 gives res=1 acc=0.5 lim=0..8000.
  set_cb_measurement([](const Asap2Measurement* r) {
    std::string s = "MEASUREMENT " + std::string(r->name) + " \"" + r->long_identifier +
                    "\" dt=" + std::to_string(r->data_type) + " conv=" + r->conversion +
                    " res=" + std::to_string(r->resolution) + " acc=" + Num(r->accuracy) +
                    " lim=" + Num(r->lower_limit) + ".." + Num(r->upper_limit);
    if (r->byte_order) s += " bo=" + std::to_string(*r->byte_order);
    if (r->ecu_address) s += " addr=" + std::to_string(*r->ecu_address);
    if (r->bit_mask) s += " mask=" + std::to_string(*r->bit_mask);
    if (r->array_size) s += " array=" + std::to_string(*r->array_size);
    if (r->format) s += " fmt=" + std::string(r->format);
    // display_identifier is dereferenced once more than the other strings before being copied.
    if (r->display_identifier) s += " disp=" + std::string(*r->display_identifier);
    if (r->max_refresh)
      s += " refresh=" + std::to_string(r->max_refresh->rate) + "/" +
           std::to_string(r->max_refresh->unit);
    // All three entries of matrix_dim are printed. In the test, MATRIX_DIM 2 3 is expected as
    // 2x3x1.
    if (r->matrix_dim)
      s += " matrix=" + std::to_string(r->matrix_dim[0]) + "x" + std::to_string(r->matrix_dim[1]) +
           "x" + std::to_string(r->matrix_dim[2]);
    if (r->read_write) s += " rw";
    if (r->virtual_list) s += " virtual=" + Names(r->virtual_list);
    // The single signed number is printed. In the test, RIGHT_SHIFT 4 is expected as shift=-4.
    if (r->bit_operation) s += " shift=" + std::to_string(*r->bit_operation);
    s += IfData(r->if_data);
    Line(s);
    return Keyword("MEASUREMENT");
  });
  set_cb_characteristic([](const Asap2Characteristic* r) {
    std::string s = "CHARACTERISTIC " + std::string(r->name) + " type=" + std::to_string(r->type) +
                    " addr=" + std::to_string(r->address) + " deposit=" + r->deposit +
                    " conv=" + r->conversion + " lim=" + Num(r->lower_limit) + ".." +
                    Num(r->upper_limit);
    if (r->number) s += " number=" + std::to_string(*r->number);
    if (r->extended_limits)
      s += " ext=" + Num(r->extended_limits[0]) + ".." + Num(r->extended_limits[1]);
    if (r->read_only) s += " ro";
    if (r->calibration_access) s += " access=" + std::to_string(*r->calibration_access);
    if (r->dependent_characteristic) s += " dep=" + Names(r->dependent_characteristic);
    // One "axis=" group per axis description, in chain order: attribute/input/conversion/max
    // points, followed by the optional ref, dist, par-list values and deposit.
    for (auto* a = r->axis_descr; a; a = a->next) {
      s += " axis=" + std::to_string(a->attribute) + "/" + a->input_quantity + "/" + a->conversion +
           "/" + std::to_string(a->max_axis_points);
      if (a->axis_pts_ref) s += "/ref=" + std::string(a->axis_pts_ref);
      if (a->fix_axis_par_dist)
        s += "/dist=" + std::to_string(a->fix_axis_par_dist[0]) + "," +
             std::to_string(a->fix_axis_par_dist[1]) + "," +
             std::to_string(a->fix_axis_par_dist[2]);
      // Each FIX_AXIS_PAR_LIST value gets its own '/' prefix. In the test, 1 2.5 9 gives /1/2.5/9.
      for (auto* n = a->fix_axis_par_list; n; n = n->next) s += "/" + Num(n->value);
      if (a->deposit) s += "/deposit=" + std::to_string(*a->deposit);
    }
    s += IfData(r->if_data);
    Line(s);
    return Keyword("CHARACTERISTIC");
  });
  set_cb_axis_pts([](const Asap2AxisPts* r) {
    std::string s = "AXIS_PTS " + std::string(r->name) + " addr=" + std::to_string(r->address) +
                    " in=" + r->input_quantity + " deposit=" + r->deposit +
                    " conv=" + r->conversion + " max=" + std::to_string(r->max_axis_points);
    if (r->deposit_mode) s += " mode=" + std::to_string(*r->deposit_mode);
    s += IfData(r->if_data);
    Line(s);
    return Keyword("AXIS_PTS");
  });
  // The lists are printed in a fixed order: def, ref, in, out, loc, sub. The order of the blocks
  // in the file has no effect on the line.
  set_cb_function([](const Asap2Function* r) {
    std::string s = "FUNCTION " + std::string(r->name);
    if (r->def_characteristic) s += " def=" + Names(r->def_characteristic);
    if (r->ref_characteristic) s += " ref=" + Names(r->ref_characteristic);
    if (r->in_measurement) s += " in=" + Names(r->in_measurement);
    if (r->out_measurement) s += " out=" + Names(r->out_measurement);
    if (r->loc_measurement) s += " loc=" + Names(r->loc_measurement);
    if (r->sub_function) s += " sub=" + Names(r->sub_function);
    Line(s);
    return Keyword("FUNCTION");
  });
  set_cb_group([](const Asap2Group* r) {
    std::string s = "GROUP " + std::string(r->name) + " \"" + r->long_identifier + "\"";
    if (r->root) s += " root";
    if (r->ref_characteristic) s += " refc=" + Names(r->ref_characteristic);
    if (r->ref_measurement) s += " refm=" + Names(r->ref_measurement);
    if (r->sub_group) s += " sub=" + Names(r->sub_group);
    if (r->function_list) s += " fl=" + Names(r->function_list);
    Line(s);
    return Keyword("GROUP");
  });
}

namespace {

// The temporary folder of this test process, removed when the process ends.
struct TempFolder {
  // The folder name includes the process id, so separate test processes write to separate folders.
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("asap2_test_" + std::to_string(getpid()));
  // The error_code overload of remove_all keeps a cleanup failure from throwing during static
  // destruction.
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

// Files with the same name overwrite each other. ParseText, for example, reuses input.a2l for
// every call.
std::string WriteTemp(const std::string& name, const std::string& text) {
  namespace fs = std::filesystem;
  // The folder is created on the first call and removed together with all its files when the
  // process exits.
  static TempFolder folder;
  const fs::path& dir = folder.path;
  fs::create_directories(dir);
  fs::path p = dir / name;
  // Creates the parent folders needed by nested names such as "sub/part.a2l".
  fs::create_directories(p.parent_path());
  // Binary mode writes the bytes unchanged, so CRLF line ends, a BOM and UTF-16 text all reach the
  // parser as given.
  std::ofstream(p, std::ios::binary) << text;
  return p.string();
}

// Install runs first because it resets the recorder. The library settings are then set the same
// way each time, so earlier tests do not affect this parse.
int ParseText(const std::string& text, uint32_t syntax_bits) {
  Rec().Install();
  set_message_language(1);
  allow_special_syntax(syntax_bits);
  allow_special_chars_in_idents("");
  create_blob_for_all_if_data();
  std::string path = WriteTemp("input.a2l", text);
  // All option fields are null or zero. asap2_parse gets a pointer to this struct, while most
  // direct calls in the tests pass nullptr.
  Asap2ParseOptions options{nullptr, nullptr, 0};
  return asap2_parse(path.c_str(), 1, &options);
}

}  // namespace asap2_test
