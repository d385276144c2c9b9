// Writes the input to a private temporary file and parses it, on the calling
// thread or ahead on a worker thread as the input's second byte says. The
// callbacks read every field and follow every list so that a bad pointer or an
// unterminated text in a record shows up under the sanitizers.
#include "asap2_fuzz_entry.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "asap2/asap2_api.h"
#include "parse_mode.h"

// Everything the callbacks read is summed here; a global with external
// linkage, so the reads cannot be optimised away.
size_t g_asap2_fuzz_sink;

namespace {

// Reference to the external-linkage sink, so the callbacks in this unnamed namespace add to a
// value the compiler must keep.
size_t& g_sink = g_asap2_fuzz_sink;

// strlen walks the text up to its terminator, so a text without one is read past its end where the
// sanitizers see it.
void Touch(const char* s) {
  if (s) g_sink += std::strlen(s);
}

void Names(const Asap2NameNode* n) {
  for (; n; n = n->next) Touch(n->name);
}

// Every byte of every chunk in the chain is added, so a size larger than the chunk's storage is
// caught on read.
void Blobs(const Asap2BlobChunk* c) {
  for (; c; c = c->next)
    for (uint32_t i = 0; i < c->size; ++i) g_sink += c->bytes[i];
}

void IfData(const Asap2IfData* d) {
  for (; d; d = d->next) {
    Touch(d->name);
    Blobs(d->blob);
    Blobs(d->kp_blob);
    Blobs(d->dp_blob);
  }
}

// The depth cap also ends the walk on a cyclic tree: ChildrenOf hands a recursive type the holder
// it is still filling, so children can lead back to an ancestor.
void Aml(const Asap2AmlNode* n, int depth) {
  for (; n && depth < 64; n = n->next) {
    Touch(n->name);
    g_sink += static_cast<size_t>(n->blob_offset);
    if (n->children) Aml(n->children->first, depth + 1);
  }
}

void Install() {
  // Each lambda uses a comma expression: it reads the text first and then returns the constant
  // after the comma.
  set_cb_warning([](int32_t, const char* t) { return Touch(t), 0; });
  set_cb_error([](int32_t, const char* t) { return Touch(t), 1; });
  set_cb_error_detailed([](int32_t, const char* f, int32_t, const char* t, const char* m) {
    Touch(f), Touch(t), Touch(m);
    return 1;
  });
  set_cb_include([](const char* p) { return Touch(p), 0; });
  set_cb_lineinfo([](const int32_t* l) { return g_sink += static_cast<size_t>(*l), 0; });
  set_cb_a2ml([](const char* t) { return Touch(t), 0; });
  // The record may be null (the corpus test treats a null MODULE as leaving the module), so only a
  // non-null record is read.
  set_cb_project(
      [](const Asap2Project* r) { return r ? (Touch(r->name), Touch(r->long_identifier), 0) : 0; });
  set_cb_module(
      [](const Asap2Module* r) { return r ? (Touch(r->name), Touch(r->long_identifier), 0) : 0; });
  set_cb_header([](const Asap2Header* r) {
    return Touch(r->comment), Touch(r->version), Touch(r->project_no), 0;
  });
  // Besides the IF_DATA chain, the AML tree is walked here, so it is read while the parse is still
  // running, which in ahead mode is on a worker thread.
  set_cb_if_data([](const Asap2IfData* r) {
    IfData(r);
    Aml(get_aml_tree(), 0);
    return 0;
  });
  // Follows every list nested in MOD_PAR, down to the text values of each calibration handle.
  set_cb_mod_par([](const Asap2ModPar* r) {
    Touch(r->comment), Touch(r->epk), Touch(r->version);
    for (auto* m = r->memory_segments; m; m = m->next) Touch(m->name), IfData(m->if_data);
    for (auto* m = r->memory_layouts; m; m = m->next) IfData(m->if_data);
    for (auto* c = r->calibration_methods; c; c = c->next) {
      Touch(c->method);
      for (auto* h = c->handles; h; h = h->next)
        for (auto* v = h->first; v; v = v->next) Touch(v->text);
    }
    for (auto* c = r->system_constants; c; c = c->next) Touch(c->name), Touch(c->value);
    return 0;
  });
  set_cb_mod_common(
      [](const Asap2ModCommon* r) { return Touch(r->comment), Touch(r->s_rec_layout), 0; });
  set_cb_record_layout([](const Asap2RecordLayout* r) {
    Touch(r->name);
    for (auto* v = r->reserved; v; v = v->next) g_sink += static_cast<size_t>(v->data_size);
    return 0;
  });
  set_cb_compu_method([](const Asap2CompuMethod* r) {
    Touch(r->name), Touch(r->format), Touch(r->unit), Touch(r->compu_tab_ref);
    if (r->formula) Touch(r->formula->fx), Touch(r->formula->formula_inv);
    return 0;
  });
  set_cb_compu_tab([](const Asap2CompuTab* r) {
    // first_pair is cast to the numeric pair type here and to the text pair type in the COMPU_VTAB
    // callback; the same record type serves both.
    for (auto* p = static_cast<const Asap2TabPair*>(r->first_pair); p; p = p->next)
      g_sink += p->in_val > 0;
    return Touch(r->name), 0;
  });
  set_cb_compu_vtab([](const Asap2CompuTab* r) {
    for (auto* p = static_cast<const Asap2VtabPair*>(r->first_pair); p; p = p->next)
      Touch(p->out_val);
    if (r->default_value) Touch(r->default_value->text);
    return Touch(r->name), 0;
  });
  set_cb_compu_vtab_range([](const Asap2CompuVtabRange* r) {
    for (auto* p = r->first; p; p = p->next) Touch(p->out_val);
    return Touch(r->name), Touch(r->long_identifier), 0;
  });
  set_cb_unit(
      [](const Asap2NamedBlock* r) { return Touch(r->name), Touch(r->long_identifier), 0; });
  set_cb_frame([](const Asap2NamedBlock* r) { return Touch(r->name), 0; });
  set_cb_user_rights([](const Asap2NamedBlock* r) { return Touch(r->name), 0; });
  set_cb_variant_coding([](const Asap2NamedBlock* r) { return Touch(r->name), 0; });
  set_cb_measurement([](const Asap2Measurement* r) {
    Touch(r->name), Touch(r->long_identifier), Touch(r->conversion), Touch(r->format);
    // display_identifier points to a text pointer, so it is read only when that pointer is set.
    if (r->display_identifier) Touch(*r->display_identifier);
    Names(r->virtual_list);
    IfData(r->if_data);
    return 0;
  });
  set_cb_characteristic([](const Asap2Characteristic* r) {
    Touch(r->name), Touch(r->deposit), Touch(r->conversion), Touch(r->format);
    Names(r->map_list), Names(r->dependent_characteristic), Names(r->virtual_characteristic);
    for (auto* a = r->axis_descr; a; a = a->next) {
      Touch(a->input_quantity), Touch(a->conversion), Touch(a->axis_pts_ref), Touch(a->format);
      for (auto* n = a->fix_axis_par_list; n; n = n->next) g_sink += n->value > 0;
    }
    IfData(r->if_data);
    return 0;
  });
  set_cb_axis_pts([](const Asap2AxisPts* r) {
    Touch(r->name), Touch(r->input_quantity), Touch(r->deposit), Touch(r->conversion);
    IfData(r->if_data);
    return 0;
  });
  set_cb_function([](const Asap2Function* r) {
    Touch(r->name);
    Names(r->def_characteristic), Names(r->ref_characteristic), Names(r->in_measurement);
    Names(r->out_measurement), Names(r->loc_measurement), Names(r->sub_function);
    return 0;
  });
  set_cb_group([](const Asap2Group* r) {
    Touch(r->name), Touch(r->long_identifier);
    Names(r->ref_characteristic), Names(r->ref_measurement), Names(r->sub_group),
        Names(r->function_list);
    return 0;
  });
}

}  // namespace

// Callbacks are registered again for each input, so this works even when something else registered
// other callbacks in between.
int Asap2FuzzOne(const uint8_t* data, size_t size) {
  Install();
  // Built once per process; the process id keeps fuzzers running in parallel from writing the same
  // file.
  static const std::string path = "/tmp/asap2_fuzz_" + std::to_string(getpid()) + ".a2l";
  // Inputs of one byte get no tolerance bits, so their only byte is parsed as text with the
  // default syntax.
  allow_special_syntax(size > 1 ? data[0] : 0);
  // The low bit of the second byte picks parsing ahead on a worker thread; inputs of two bytes or
  // fewer always parse directly.
  asap2_set_parse_mode(size > 2 && (data[1] & 1) ? kAsap2ParseAhead : kAsap2ParseDirect);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return -1;
  // An empty input still creates an empty file, so the parser's empty-file path is fuzzed too.
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  int result = asap2_parse(path.c_str(), 1, nullptr);
  // The AML tree is walked once more after the parse has finished and before asap2_cleanup.
  Aml(get_aml_tree(), 0);
  asap2_cleanup();
  std::remove(path.c_str());
  // Both global modes are set back so the next input starts from the defaults and only its own
  // bytes choose them.
  allow_special_syntax(0);
  asap2_set_parse_mode(kAsap2ParseAuto);
  return result;
}
