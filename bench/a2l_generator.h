// A generated A2L file of a given size with every object kind the import
// handles, in the proportions of real ECU descriptions: one MODULE with an
// A2ML description of the CCP interface data, MOD_PAR with memory segments,
// MOD_COMMON, a module IF_DATA, record layouts for values, curves, maps,
// ASCII strings and axis point tables, and then repeated units of
// COMPU_METHODs (linear, rational, formula, identical, interpolated and verbal
// tables with their COMPU_TAB / COMPU_VTAB / COMPU_VTAB_RANGE), MEASUREMENTs
// (bit masks, arrays, IF_DATA), CHARACTERISTICs (VALUE, VAL_BLK, ASCII, CURVE
// and MAP with STD_AXIS, FIX_AXIS and COM_AXIS), AXIS_PTS, FUNCTIONs and
// GROUPs (with sub-functions and sub-groups). Shared by the in-process
// benchmark and the program that writes the file for timing the host.
#pragma once

#include <cstdio>
#include <string>

namespace qvbench {

// Opens PROJECT and MODULE, which GenerateA2L closes. The A2ML declares every ASAP1B_CCP block the
// units use (SOURCE, RASTER, SEED_KEY, TP_BLOB, ADDR_MAPPING, DP_BLOB, KP_BLOB). The RECORD_LAYOUT
// names are the ones AppendCharacteristic refers to. The Calibration segment at 0x81000000 and the
// Ram segment at 0xD0000000, each 0x1000000 bytes long, hold the addresses that characteristics
// and measurements are given.
inline const char* const kA2LHead =
    "ASAP2_VERSION 1 61\n"
    "/begin PROJECT Bench \"generated ECU description\"\n"
    "  /begin HEADER \"benchmark\"\n    VERSION \"1.0\"\n    PROJECT_NO BENCH01\n"
    "  /end HEADER\n"
    "  /begin MODULE Engine \"generated engine ECU\"\n"
    "    /begin A2ML\n"
    "      block \"IF_DATA\" taggedunion if_data {\n"
    "        \"ASAP1B_CCP\" taggedstruct {\n"
    "          (block \"SOURCE\" struct {\n"
    "            struct { char[101]; int; long; };\n"
    "            taggedstruct { block \"QP_BLOB\" struct { uint;\n"
    "              taggedstruct { \"LENGTH\" uint; \"CAN_ID_FIXED\" ulong;\n"
    "                (\"RASTER\" uint)*; \"FIRST_PID\" uint; }; }; };\n"
    "          })*;\n"
    "          (block \"RASTER\" struct { char[101]; char[9]; uint; int; int; })*;\n"
    "          block \"SEED_KEY\" struct { char[256]; char[256]; char[256]; };\n"
    "          block \"TP_BLOB\" struct { uint; uint; ulong; ulong; uint; uint;\n"
    "            taggedstruct { \"BAUDRATE\" ulong; }; };\n"
    "          (\"ADDR_MAPPING\" struct { ulong; ulong; ulong; })*;\n"
    "          \"DP_BLOB\" struct { uint; ulong; };\n"
    "          \"KP_BLOB\" struct { uint; ulong; uint; };\n"
    "        };\n"
    "      };\n"
    "    /end A2ML\n"
    "    /begin MOD_PAR \"memory and identification\"\n"
    "      VERSION \"BENCH-1.0\"\n      ADDR_EPK 0x8000C000\n      EPK \"BENCH-1.0\"\n"
    "      SUPPLIER \"bench\"\n      CUSTOMER_NO \"1\"\n      ECU \"GEN\"\n"
    "      NO_OF_INTERFACES 1\n      SYSTEM_CONSTANT \"CYLINDERS\" \"4\"\n"
    "      /begin MEMORY_SEGMENT Code \"program code\"\n"
    "        CODE FLASH INTERN 0x80000000 0x100000 -1 -1 -1 -1 -1\n"
    "      /end MEMORY_SEGMENT\n"
    "      /begin MEMORY_SEGMENT Calibration \"calibration data\"\n"
    "        DATA FLASH INTERN 0x81000000 0x1000000 -1 -1 -1 -1 -1\n"
    "        /begin IF_DATA ASAP1B_CCP\n          ADDR_MAPPING 0x81000000 0xD1000000 0x1000000\n"
    "        /end IF_DATA\n"
    "      /end MEMORY_SEGMENT\n"
    "      /begin MEMORY_SEGMENT Ram \"working memory\"\n"
    "        VARIABLES RAM INTERN 0xD0000000 0x1000000 -1 -1 -1 -1 -1\n"
    "      /end MEMORY_SEGMENT\n"
    "    /end MOD_PAR\n"
    "    /begin MOD_COMMON \"common settings\"\n"
    "      BYTE_ORDER MSB_LAST\n      ALIGNMENT_BYTE 1\n      ALIGNMENT_WORD 2\n"
    "      ALIGNMENT_LONG 4\n      ALIGNMENT_FLOAT32_IEEE 4\n      ALIGNMENT_FLOAT64_IEEE 4\n"
    "    /end MOD_COMMON\n"
    "    /begin IF_DATA ASAP1B_CCP\n"
    "      /begin SOURCE\n        \"Fast 10 ms\" 4 1\n"
    "        /begin QP_BLOB\n          1\n          LENGTH 8\n          CAN_ID_FIXED 0x310\n"
    "          RASTER 1\n        /end QP_BLOB\n"
    "      /end SOURCE\n"
    "      /begin RASTER\n        \"Fast 10 ms\" \"10ms\" 1 4 1\n      /end RASTER\n"
    "      /begin SEED_KEY\n        \"seedcal.dll\" \"seeddaq.dll\" \"\"\n      /end SEED_KEY\n"
    "      /begin TP_BLOB\n        0x201 0x204 0x700 0x701 0x0001 1\n        BAUDRATE 500000\n"
    "      /end TP_BLOB\n"
    "    /end IF_DATA\n"
    "    /begin RECORD_LAYOUT RL_VALUE_UWORD\n      FNC_VALUES 1 UWORD COLUMN_DIR DIRECT\n"
    "    /end RECORD_LAYOUT\n"
    "    /begin RECORD_LAYOUT RL_VALUE_SWORD\n      FNC_VALUES 1 SWORD COLUMN_DIR DIRECT\n"
    "    /end RECORD_LAYOUT\n"
    "    /begin RECORD_LAYOUT RL_ASCII\n      FNC_VALUES 1 UBYTE ROW_DIR DIRECT\n"
    "    /end RECORD_LAYOUT\n"
    "    /begin RECORD_LAYOUT RL_CURVE_UWORD\n      NO_AXIS_PTS_X 1 UBYTE\n"
    "      AXIS_PTS_X 2 UWORD INDEX_INCR DIRECT\n      FNC_VALUES 3 UWORD COLUMN_DIR DIRECT\n"
    "    /end RECORD_LAYOUT\n"
    "    /begin RECORD_LAYOUT RL_MAP_UBYTE\n      NO_AXIS_PTS_X 1 UBYTE\n"
    "      NO_AXIS_PTS_Y 2 UBYTE\n      AXIS_PTS_X 3 UWORD INDEX_INCR DIRECT\n"
    "      AXIS_PTS_Y 4 UBYTE INDEX_INCR DIRECT\n      FNC_VALUES 5 UBYTE ROW_DIR DIRECT\n"
    "    /end RECORD_LAYOUT\n"
    "    /begin RECORD_LAYOUT RL_FNC_UWORD\n      FNC_VALUES 1 UWORD ROW_DIR DIRECT\n"
    "    /end RECORD_LAYOUT\n"
    "    /begin RECORD_LAYOUT RL_AXIS_UWORD\n      NO_AXIS_PTS_X 1 UBYTE\n"
    "      AXIS_PTS_X 2 UWORD INDEX_INCR DIRECT\n"
    "    /end RECORD_LAYOUT\n";

// The conversion of unit `u`: one of six kinds, the table ones with their
// table.
inline void AppendConversion(unsigned u, std::string& out) {
  // snprintf cuts text off rather than writing past it, so each case's expanded text must fit in
  // these 1024 bytes to stay whole.
  char text[1024];
  // Every measurement and most characteristics of unit u refer to CM_<u>, so each unit writes
  // exactly one COMPU_METHOD of that name; u % 6 only picks its kind, e.g. u = 7 gives the
  // RAT_FUNC case.
  switch (u % 6) {
    case 0:
      // %05u pads names to five digits (u = 42 gives CM_00042), and %% writes the literal percent
      // of the FORMAT string; here the offset is u % 10, so 42 gives COEFFS_LINEAR 0.25 2.
      std::snprintf(text, sizeof text,
                    "    /begin COMPU_METHOD CM_%05u \"engine speed %u\"\n"
                    "      LINEAR \"%%6.0\" \"rpm\"\n      COEFFS_LINEAR 0.25 %u\n"
                    "    /end COMPU_METHOD\n",
                    u, u, u % 10);
      break;
    case 1:
      // The third coefficient is 40 + u % 5, e.g. 42 for u = 7.
      std::snprintf(text, sizeof text,
                    "    /begin COMPU_METHOD CM_%05u \"temperature %u\"\n"
                    "      RAT_FUNC \"%%5.1\" \"degC\"\n      COEFFS 0 1 %u 0 0 1\n"
                    "    /end COMPU_METHOD\n",
                    u, u, 40 + u % 5);
      break;
    case 2:
      // The formula's offset is u % 100, e.g. u = 142 gives "X1*0.5-42".
      std::snprintf(text, sizeof text,
                    "    /begin COMPU_METHOD CM_%05u \"pressure %u\"\n"
                    "      FORM \"%%6.2\" \"kPa\"\n"
                    "      /begin FORMULA \"X1*0.5-%u\"\n      /end FORMULA\n"
                    "    /end COMPU_METHOD\n",
                    u, u, u % 100);
      break;
    // u is passed four times because the method name, its description, COMPU_TAB_REF and the
    // COMPU_TAB name all carry it, so the reference always matches the table written right after.
    case 3:
      std::snprintf(text, sizeof text,
                    "    /begin COMPU_METHOD CM_%05u \"sensor voltage %u\"\n"
                    "      TAB_INTP \"%%5.2\" \"V\"\n      COMPU_TAB_REF CT_%05u\n"
                    "    /end COMPU_METHOD\n"
                    "    /begin COMPU_TAB CT_%05u \"raw counts to volts\"\n"
                    "      TAB_INTP 4\n      0 0.0\n      1023 2.5\n      2047 5.0\n"
                    "      4095 10.0\n      DEFAULT_VALUE_NUMERIC 0.0\n"
                    "    /end COMPU_TAB\n",
                    u, u, u, u);
      break;
    case 4:
      std::snprintf(text, sizeof text,
                    "    /begin COMPU_METHOD CM_%05u \"gear %u\"\n"
                    "      TAB_VERB \"%%1.0\" \"\"\n      COMPU_TAB_REF VT_%05u\n"
                    "    /end COMPU_METHOD\n"
                    "    /begin COMPU_VTAB VT_%05u \"gear names\"\n"
                    "      TAB_VERB 4\n      0 \"Neutral\"\n      1 \"First\"\n"
                    "      2 \"Second\"\n      3 \"Third\"\n      DEFAULT_VALUE \"Unknown\"\n"
                    "    /end COMPU_VTAB\n",
                    u, u, u, u);
      break;
    default:
      std::snprintf(text, sizeof text,
                    "    /begin COMPU_METHOD CM_%05u \"state %u\"\n"
                    "      TAB_VERB \"%%2.0\" \"\"\n      COMPU_TAB_REF VTR_%05u\n"
                    "    /end COMPU_METHOD\n"
                    "    /begin COMPU_VTAB_RANGE VTR_%05u \"engine states\"\n"
                    "      3\n      0 0 \"Off\"\n      1 9 \"Cranking\"\n"
                    "      10 255 \"Running\"\n      DEFAULT_VALUE \"Invalid\"\n"
                    "    /end COMPU_VTAB_RANGE\n",
                    u, u, u, u);
      break;
  }
  // Appends whatever snprintf wrote, whichever case ran.
  out += text;
}

// Four MEASUREMENTs of unit `u`, M_<u>_0 .. M_<u>_3.
inline void AppendMeasurements(unsigned u, std::string& out) {
  // As above, the widest measurement text must fit in these 1024 bytes.
  char text[1024];
  for (unsigned m = 0; m < 4; ++m) {
    // Each measurement gets 16 bytes and each unit 64, e.g. u = 3, m = 1 gives 0xD0000000 + 16 *
    // 13 = 0xD00000D0; addresses stay inside the Ram segment while 4u + m is below 0x100000.
    const unsigned address = 0xD0000000u + 16 * (4 * u + m);
    // m picks the options: 0 adds FORMAT and BYTE_ORDER, 1 an IF_DATA KP_BLOB, 2 a UBYTE type with
    // upper limit 255 and a BIT_MASK, 3 ARRAY_SIZE and READ_WRITE. The FORMAT string comes in
    // through %s, so its percent sign is not doubled.
    std::snprintf(text, sizeof text,
                  "    /begin MEASUREMENT M_%05u_%u \"measured value %u of unit %u\"\n"
                  "      %s CM_%05u 1 100 0 %s\n      ECU_ADDRESS 0x%08X\n"
                  "      DISPLAY_IDENTIFIER m%05u%u\n%s%s%s"
                  "    /end MEASUREMENT\n",
                  u, m, m, u, m == 2 ? "UBYTE" : "UWORD", u, m == 2 ? "255" : "65535", address, u,
                  m, m == 0 ? "      FORMAT \"%7.1\"\n      BYTE_ORDER MSB_FIRST\n" : "",
                  m == 1 ? "      /begin IF_DATA ASAP1B_CCP\n        KP_BLOB 0x0 0xD0000000 2\n"
                           "      /end IF_DATA\n"
                         : "",
                  m == 2   ? "      BIT_MASK 0x0C\n"
                  : m == 3 ? "      ARRAY_SIZE 4\n      READ_WRITE\n"
                           : "");
    // M_<u>_0 and M_<u>_2 are used below as axis inputs, and M_<u>_0 and M_<u>_1 are listed in the
    // FUNCTIONs and GROUPs.
    out += text;
  }
}

// The CHARACTERISTIC of unit `u`, one kind after the other; the COM_AXIS kind
// brings its AXIS_PTS.
inline void AppendCharacteristic(unsigned u, std::string& out) {
  // Larger than the other buffers because the COM_AXIS case writes two objects.
  char text[1536];
  // Each unit owns a 256-byte slot of the Calibration segment, e.g. u = 5 gives 0x81000500.
  const unsigned address = 0x81000000u + 256 * u;
  // With u % 8 here and u % 6 for the conversion, the pairing of conversion and characteristic
  // kinds repeats only every 24 units, e.g. u = 13 pairs RAT_FUNC with the COM_AXIS case.
  switch (u % 8) {
    // The DP_BLOB repeats the value's own address.
    case 0:
      std::snprintf(text, sizeof text,
                    "    /begin CHARACTERISTIC C_%05u \"set point %u\"\n"
                    "      VALUE 0x%08X RL_VALUE_UWORD 0 CM_%05u 0 16000\n"
                    "      FORMAT \"%%6.0\"\n      EXTENDED_LIMITS 0 20000\n"
                    "      /begin IF_DATA ASAP1B_CCP\n        DP_BLOB 0x0 0x%08X\n"
                    "      /end IF_DATA\n"
                    "    /end CHARACTERISTIC\n",
                    u, u, address, u, address);
      break;
    case 1:
      std::snprintf(text, sizeof text,
                    "    /begin CHARACTERISTIC C_%05u \"thresholds %u\"\n"
                    "      VAL_BLK 0x%08X RL_VALUE_SWORD 0 CM_%05u -40 215\n      NUMBER 8\n"
                    "    /end CHARACTERISTIC\n",
                    u, u, address, u);
      break;
    case 2:
      // The ASCII kind uses NO_COMPU_METHOD and so does not refer to CM_<u>.
      std::snprintf(text, sizeof text,
                    "    /begin CHARACTERISTIC C_%05u \"variant name %u\"\n"
                    "      ASCII 0x%08X RL_ASCII 0 NO_COMPU_METHOD 0 255\n      NUMBER 16\n"
                    "    /end CHARACTERISTIC\n",
                    u, u, address);
      break;
    // The axis input M_<u>_0 is a measurement of the same unit, which AppendMeasurements always
    // writes.
    case 3:
      std::snprintf(text, sizeof text,
                    "    /begin CHARACTERISTIC C_%05u \"correction curve %u\"\n"
                    "      CURVE 0x%08X RL_CURVE_UWORD 0 CM_%05u 0 500\n"
                    "      /begin AXIS_DESCR STD_AXIS M_%05u_0 CM_%05u 8 0 8000\n"
                    "        FORMAT \"%%5.1\"\n      /end AXIS_DESCR\n"
                    "    /end CHARACTERISTIC\n",
                    u, u, address, u, u, u);
      break;
    case 4:
      // FIX_AXIS_PAR_DIST 0 10 6 spans the six points 0, 10, …, 50, matching the six points and
      // the upper limit 50 of the AXIS_DESCR.
      std::snprintf(text, sizeof text,
                    "    /begin CHARACTERISTIC C_%05u \"fixed curve %u\"\n"
                    "      CURVE 0x%08X RL_FNC_UWORD 0 CM_%05u 0 500\n"
                    "      /begin AXIS_DESCR FIX_AXIS NO_INPUT_QUANTITY NO_COMPU_METHOD 6 0 50\n"
                    "        FIX_AXIS_PAR_DIST 0 10 6\n      /end AXIS_DESCR\n"
                    "    /end CHARACTERISTIC\n",
                    u, u, address, u);
      break;
    case 5:
      // The AXIS_PTS sits at address + 128, the second half of the unit's slot, so it does not
      // overlap the curve, e.g. 0x81000580 for u = 5; it is written before the CHARACTERISTIC
      // whose AXIS_PTS_REF names it. The twelve arguments follow the order of the conversions in
      // the format.
      std::snprintf(text, sizeof text,
                    "    /begin AXIS_PTS A_%05u \"shared speed axis %u\"\n"
                    "      0x%08X M_%05u_0 RL_AXIS_UWORD 0 CM_%05u 8 0 8000\n"
                    "      DEPOSIT ABSOLUTE\n"
                    "    /end AXIS_PTS\n"
                    "    /begin CHARACTERISTIC C_%05u \"shared axis curve %u\"\n"
                    "      CURVE 0x%08X RL_FNC_UWORD 0 CM_%05u 0 500\n"
                    "      /begin AXIS_DESCR COM_AXIS M_%05u_0 CM_%05u 8 0 8000\n"
                    "        AXIS_PTS_REF A_%05u\n      /end AXIS_DESCR\n"
                    "    /end CHARACTERISTIC\n",
                    u, u, address + 128, u, u, u, u, address, u, u, u, u);
      break;
    case 6:
      // X runs over M_<u>_0 with 8 points and Y over the UBYTE measurement M_<u>_2 with 5 points
      // from 0 to 100.
      std::snprintf(text, sizeof text,
                    "    /begin CHARACTERISTIC C_%05u \"injection map %u\"\n"
                    "      MAP 0x%08X RL_MAP_UBYTE 0 CM_%05u 0 255\n"
                    "      /begin AXIS_DESCR STD_AXIS M_%05u_0 CM_%05u 8 0 8000\n"
                    "      /end AXIS_DESCR\n"
                    "      /begin AXIS_DESCR STD_AXIS M_%05u_2 CM_%05u 5 0 100\n"
                    "      /end AXIS_DESCR\n"
                    "    /end CHARACTERISTIC\n",
                    u, u, address, u, u, u, u, u);
      break;
    default:
      std::snprintf(text, sizeof text,
                    "    /begin CHARACTERISTIC C_%05u \"limit %u\"\n"
                    "      VALUE 0x%08X RL_VALUE_SWORD 0 CM_%05u -40 215\n      READ_ONLY\n"
                    "    /end CHARACTERISTIC\n",
                    u, u, address, u);
      break;
  }
  out += text;
}

// Every tenth unit closes a FUNCTION and a GROUP over its ten units; every
// hundredth unit a FUNCTION and a GROUP over the ten before it.
inline void AppendHierarchy(unsigned u, std::string& out) {
  // Only units ending in 9 write anything, e.g. u = 29 gives first = 20 and f = 2.
  if (u % 10 != 9) return;
  const unsigned first = u - 9;
  std::string characteristics, measurements;
  // The longest piece, " M_%05u_0 M_%05u_1" with five-digit numbers, takes 20 characters plus the
  // terminator.
  char name[32];
  // Collects ten characteristics and twenty measurements (_0 and _1 of each unit).
  for (unsigned v = first; v <= u; ++v) {
    std::snprintf(name, sizeof name, " C_%05u", v);
    characteristics += name;
    std::snprintf(name, sizeof name, " M_%05u_0 M_%05u_1", v, v);
    measurements += name;
  }
  char text[512];
  // f numbers the FUNCTION and GROUP, e.g. F_00002 and G_00002 for units 20 to 29.
  const unsigned f = u / 10;
  std::snprintf(text, sizeof text, "    /begin FUNCTION F_%05u \"function of units %u to %u\"\n", f,
                first, u);
  out += text;
  // The FUNCTION lists the objects as DEF_CHARACTERISTIC and OUT_MEASUREMENT, and the GROUP below
  // lists the same ones as REF_CHARACTERISTIC and REF_MEASUREMENT.
  out += "      /begin DEF_CHARACTERISTIC" + characteristics + "\n      /end DEF_CHARACTERISTIC\n";
  out += "      /begin OUT_MEASUREMENT" + measurements + "\n      /end OUT_MEASUREMENT\n";
  out += "    /end FUNCTION\n";
  std::snprintf(text, sizeof text, "    /begin GROUP G_%05u \"group of units %u to %u\"\n", f,
                first, u);
  out += text;
  out += "      /begin REF_CHARACTERISTIC" + characteristics + "\n      /end REF_CHARACTERISTIC\n";
  out += "      /begin REF_MEASUREMENT" + measurements + "\n      /end REF_MEASUREMENT\n";
  out += "    /end GROUP\n";
  // The second level appears only when f ends in 9, i.e. u % 100 == 99; u = 199 gives f = 19 and
  // FA_00001 over F_00010 to F_00019. Units after the last full hundred belong to no area.
  if (f % 10 != 9) return;
  std::string functions, groups;
  for (unsigned g = f - 9; g <= f; ++g) {
    std::snprintf(name, sizeof name, " F_%05u", g);
    functions += name;
    std::snprintf(name, sizeof name, " G_%05u", g);
    groups += name;
  }
  std::snprintf(text, sizeof text, "    /begin FUNCTION FA_%05u \"area %u\"\n", f / 10, f / 10);
  out += text;
  out += "      /begin SUB_FUNCTION" + functions + "\n      /end SUB_FUNCTION\n    /end FUNCTION\n";
  // Only the area groups are marked ROOT; the unit groups hang below them through SUB_GROUP.
  std::snprintf(text, sizeof text, "    /begin GROUP GA_%05u \"area %u\"\n      ROOT\n", f / 10,
                f / 10);
  out += text;
  out += "      /begin SUB_GROUP" + groups + "\n      /end SUB_GROUP\n    /end GROUP\n";
}

// At least `min_bytes` of A2L (whole units of ten, so every FUNCTION and GROUP
// refers to objects that exist).
inline std::string GenerateA2L(std::size_t min_bytes) {
  std::string out = kA2LHead;
  // The extra 64 KiB leaves room for the units written after min_bytes is reached and for the
  // closing lines.
  out.reserve(min_bytes + (64u << 10));
  // The loop goes on past min_bytes until u is a multiple of ten, so the last unit ends in 9 and
  // has closed its FUNCTION and GROUP; if size is reached after unit 23, units 24 to 29 are still
  // written. If min_bytes is no larger than the head, nothing is appended because u = 0 already
  // ends the loop.
  for (unsigned u = 0; out.size() < min_bytes || u % 10 != 0; ++u) {
    AppendConversion(u, out);
    AppendMeasurements(u, out);
    AppendCharacteristic(u, out);
    AppendHierarchy(u, out);
  }
  // Closes the MODULE and PROJECT that kA2LHead opened.
  return out + "  /end MODULE\n/end PROJECT\n";
}

}  // namespace qvbench
