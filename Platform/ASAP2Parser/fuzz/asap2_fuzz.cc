// libFuzzer target of the ASAP2 parser library.
#include "asap2_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)Asap2FuzzOne(data, size);
  return 0;
}
