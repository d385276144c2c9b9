// Mapping of enumeration words to the codes of the records.
#include "enums.h"

namespace asap2 {

// Switches first on the set, then on the word. Each code is the word's place in that set's
// enumeration. A word that is not in the set gives -1, even if it is valid in another set.
// Examples: EnumCode(kDataSize, kWORD) gives 1, and EnumCode(kDataSize, kUBYTE) gives -1.
int32_t EnumCode(EnumSet set, Kw kw) {
  switch (set) {
    case EnumSet::kDataSize:
      // Small sets use chained conditionals, BYTE 0, WORD 1, LONG 2, rather than an inner switch.
      return kw == Kw::kBYTE ? 0 : kw == Kw::kWORD ? 1 : kw == Kw::kLONG ? 2 : -1;
    // Every inner switch has a default that returns. So no case ever falls through into the next
    // set's case.
    case EnumSet::kDataType:
      switch (kw) {
        case Kw::kUBYTE:
          return 0;
        case Kw::kSBYTE:
          return 1;
        case Kw::kUWORD:
          return 2;
        case Kw::kSWORD:
          return 3;
        case Kw::kULONG:
          return 4;
        case Kw::kSLONG:
          return 5;
        case Kw::kFLOAT32_IEEE:
          return 6;
        case Kw::kFLOAT64_IEEE:
          return 7;
        // The 64-bit integers take 8 and 9, and FLOAT16_IEEE comes after them at 10, not next to
        // the other floats.
        case Kw::kA_UINT64:
          return 8;
        case Kw::kA_INT64:
          return 9;
        case Kw::kFLOAT16_IEEE:
          return 10;
        default:
          return -1;
      }
    case EnumSet::kAddrType:
      switch (kw) {
        case Kw::kPBYTE:
          return 0;
        case Kw::kPWORD:
          return 1;
        case Kw::kPLONG:
          return 2;
        case Kw::kDIRECT:
          return 3;
        case Kw::kPLONGLONG:
          return 4;
        default:
          return -1;
      }
    case EnumSet::kIndexMode:
      switch (kw) {
        case Kw::kCOLUMN_DIR:
          return 0;
        case Kw::kROW_DIR:
          return 1;
        case Kw::kALTERNATE_WITH_X:
          return 2;
        case Kw::kALTERNATE_WITH_Y:
          return 3;
        case Kw::kALTERNATE_CURVES:
          return 4;
        default:
          return -1;
      }
    case EnumSet::kIndexOrder:
      return kw == Kw::kINDEX_INCR ? 0 : kw == Kw::kINDEX_DECR ? 1 : -1;
    // The word pairs LITTLE_ENDIAN/MSB_LAST and BIG_ENDIAN/MSB_FIRST get separate codes. Callers
    // see which word was written, not only the resulting byte order.
    case EnumSet::kByteOrder:
      switch (kw) {
        case Kw::kLITTLE_ENDIAN:
          return 0;
        case Kw::kBIG_ENDIAN:
          return 1;
        case Kw::kMSB_LAST:
          return 2;
        case Kw::kMSB_FIRST:
          return 3;
        case Kw::kMSB_FIRST_MSW_LAST:
          return 4;
        case Kw::kMSB_LAST_MSW_FIRST:
          return 5;
        default:
          return -1;
      }
    // VALUE through VAL_BLK take 0 to 4 and ASCII takes 5. The higher-dimension CUBE_4 and CUBE_5
    // follow at 6 and 7.
    case EnumSet::kCharType:
      switch (kw) {
        case Kw::kVALUE:
          return 0;
        case Kw::kCURVE:
          return 1;
        case Kw::kMAP:
          return 2;
        case Kw::kCUBOID:
          return 3;
        case Kw::kVAL_BLK:
          return 4;
        case Kw::kASCII:
          return 5;
        case Kw::kCUBE_4:
          return 6;
        case Kw::kCUBE_5:
          return 7;
        default:
          return -1;
      }
    case EnumSet::kAxisAttr:
      switch (kw) {
        case Kw::kSTD_AXIS:
          return 0;
        case Kw::kFIX_AXIS:
          return 1;
        case Kw::kCOM_AXIS:
          return 2;
        case Kw::kRES_AXIS:
          return 3;
        case Kw::kCURVE_AXIS:
          return 4;
        default:
          return -1;
      }
    // TAB_INTP through FORM take 0 to 4. LINEAR and IDENTICAL come after them at 5 and 6.
    case EnumSet::kConvType:
      switch (kw) {
        case Kw::kTAB_INTP:
          return 0;
        case Kw::kTAB_NOINTP:
          return 1;
        case Kw::kTAB_VERB:
          return 2;
        case Kw::kRAT_FUNC:
          return 3;
        case Kw::kFORM:
          return 4;
        case Kw::kLINEAR:
          return 5;
        case Kw::kIDENTICAL:
          return 6;
        default:
          return -1;
      }
    case EnumSet::kDeposit:
      return kw == Kw::kABSOLUTE ? 0 : kw == Kw::kDIFFERENCE ? 1 : -1;
    // Codes run from 0 to 6: the non-strict and strict directions first, then MONOTONOUS,
    // STRICT_MON and NOT_MON.
    case EnumSet::kMonotony:
      switch (kw) {
        case Kw::kMON_INCREASE:
          return 0;
        case Kw::kMON_DECREASE:
          return 1;
        case Kw::kSTRICT_INCREASE:
          return 2;
        case Kw::kSTRICT_DECREASE:
          return 3;
        case Kw::kMONOTONOUS:
          return 4;
        case Kw::kSTRICT_MON:
          return 5;
        case Kw::kNOT_MON:
          return 6;
        default:
          return -1;
      }
    case EnumSet::kCalAccess:
      switch (kw) {
        case Kw::kCALIBRATION:
          return 0;
        case Kw::kNO_CALIBRATION:
          return 1;
        case Kw::kNOT_IN_MCD_SYSTEM:
          return 2;
        case Kw::kOFFLINE_CALIBRATION:
          return 3;
        default:
          return -1;
      }
    // Two spellings share one code here: CODE and PRG_CODE give 0, DATA and PRG_DATA give 1,
    // RESERVED and PRG_RESERVED give 5. A record cannot tell which one was written.
    case EnumSet::kPrgType:
      switch (kw) {
        case Kw::kCODE:
        case Kw::kPRG_CODE:
          return 0;
        case Kw::kDATA:
        case Kw::kPRG_DATA:
          return 1;
        case Kw::kOFFLINE_DATA:
          return 2;
        case Kw::kVARIABLES:
          return 3;
        case Kw::kSERAM:
          return 4;
        case Kw::kRESERVED:
        case Kw::kPRG_RESERVED:
          return 5;
        case Kw::kCALIBRATION_VARIABLES:
          return 6;
        case Kw::kEXCLUDE_FROM_FLASH:
          return 7;
        default:
          return -1;
      }
    // Memory types run from EEPROM 0 to NOT_IN_ECU 6.
    case EnumSet::kMemType:
      switch (kw) {
        case Kw::kEEPROM:
          return 0;
        case Kw::kEPROM:
          return 1;
        case Kw::kFLASH:
          return 2;
        case Kw::kRAM:
          return 3;
        case Kw::kROM:
          return 4;
        case Kw::kREGISTER:
          return 5;
        case Kw::kNOT_IN_ECU:
          return 6;
        default:
          return -1;
      }
    case EnumSet::kMemAttr:
      return kw == Kw::kINTERN ? 0 : kw == Kw::kEXTERN ? 1 : -1;
  }
  // Reached only when `set` holds a value outside the listed enumerators, for example one cast
  // from a number, because every listed case returns.
  return -1;
}

}  // namespace asap2
