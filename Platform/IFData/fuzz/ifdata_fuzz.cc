// libFuzzer target of the IF_DATA text parser: any bytes, read as ASAP1B_CCP,
// NUX_VRA1 and NUX_PLO1 text, must neither crash, hang nor read or write out
// of bounds; a text that parses must dump to a text that parses into a model
// with the same dump, and a text that fails must leave the model unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ifdata/ifdata_dump.h"

namespace {

template <class Model, class Parse>
void Check(Model& model, Model& fresh, Parse parse, const std::string& text) {
  std::string before;
  if (QVDumpIFData(model, before) != 0) return;
  if (parse(model, text.c_str()) != 0) {
    std::string after;
    if (QVDumpIFData(model, after) == 0 && after != before) std::abort();
    return;
  }
  std::string dump;
  if (QVDumpIFData(model, dump) != 0) return;
  if (parse(fresh, dump.c_str()) != 0) std::abort();
  std::string again;
  if (QVDumpIFData(fresh, again) == 0 && again != dump) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  {
    QVCIFDataCCP model;
    QVCIFDataCCP fresh;
    Check(
        model, fresh, [](QVCIFDataCCP& m, const char* t) { return m.Parse_IF_DATA(t); }, text);
  }
  auto nux = [](QVDDCIFDataNUXBase& m, const char* t) { return m.Parse_IF_DATA(nullptr, t); };
  {
    QVCIFDataVRA model;
    QVCIFDataVRA fresh;
    Check<QVDDCIFDataNUXBase>(model, fresh, nux, text);
  }
  {
    QVCIFDataPLO model;
    QVCIFDataPLO fresh;
    Check<QVDDCIFDataNUXBase>(model, fresh, nux, text);
  }
  return 0;
}
