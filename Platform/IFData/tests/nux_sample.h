// A NUX_PLO1 text with every section and field, shared by the parse and the
// stored-form tests.
#pragma once

namespace nuxtest {

inline constexpr char kPlo[] = R"(/begin IF_DATA NUX_PLO1
  /begin SOURCE "Fast" 3 10 2
    /begin QP_BLOB 5 1 -1 /end QP_BLOB
  /end SOURCE
  /begin SOURCE "Slow" 4 100 0 /end SOURCE
  /begin TP_BLOB 0x100 0xC0001000 0x40 0xC0002000
    "PLO-A" "Logger" "bench unit" "ECU1" "Engine control"
    3
    /begin QUORVEL_SERVICES 0xD0000000 0x800 0x20 -1 1 1 0 0 1 4 8
      MAILBOX_PARAM_SIZE 0x10
    /end QUORVEL_SERVICES
    CODE_CHK 0x1000 0x200 0x3000 0x400
    INTERNAL_DAQ_INFO 16 256
    /begin QUORVEL_CMD_SERVICE 0xD0001000 MAILBOX_PARAM_SIZE 0x20 /end QUORVEL_CMD_SERVICE
    /begin VARIABLE_NUX_CONFIG_DATA 0x2 VARIABLE_NUX_CONFIG_LIST 0x1 0x2 0xFFFFFFFF /end VARIABLE_NUX_CONFIG_DATA
  /end TP_BLOB
/end IF_DATA)";

}  // namespace nuxtest
