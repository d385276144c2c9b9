// QVCDDMsgStack: appends numbered messages to the message stack of the
// current dictionary. Every QVCDDMsgStack object appends to the same stack;
// copies are cheap. The texts of the numbers live in the dictionary's
// catalogue (qvddhost.h formats them); an entry keeps only the number, the
// type and the two argument texts (%1, %2).
#pragma once

#include "qvwin32/types.h"
#include "qvddapi/ddtypes.h"

namespace qvddapi {

class QVCDDMsgStack {
 public:
  explicit QVCDDMsgStack(HMODULE module = nullptr) : module_(module) {}

  // Binds the stack to the library that appends (recorded with each entry's
  // source). Always succeeds.
  void SetParserDLL(HMODULE module) { module_ = module; }
  HMODULE GetParserDLL() const { return module_; }

  // Appends (type, number, text1, text2); null texts are stored as absent.
  // Returns 0 when stored with room left, and kDDMsgStackFull (4095) when the
  // stack is at its capacity. Once at capacity, a small reserve still keeps the
  // closing messages of a run; beyond the reserve entries are dropped and
  // counted (qvddhost.h: QvDDMessageDropped).
  long Append(DDMsgType type, std::uint16_t number, const char* text1 = nullptr,
              const char* text2 = nullptr);
  // The same with the type as a number (0 information ... 3 warning).
  long Append(int type, std::uint16_t number, const char* text1 = nullptr,
              const char* text2 = nullptr) {
    return Append(static_cast<DDMsgType>(type), number, text1, text2);
  }

 private:
  HMODULE module_ = nullptr;
};

}  // namespace qvddapi
