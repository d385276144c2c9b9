// Message numbers of the conversion method handler (all appended as warnings).
#pragma once

#include <cstdint>

enum : std::uint16_t {
  kMsgScalingNotRegistered = 8427,    // COMPU_METHOD name: the entry cannot be recorded
  kMsgTableCountDiffers = 8429,       // keyword, table name: delivered != declared count
  kMsgNameExists = 8430,              // "COMPU_METHOD", name: the scaling exists already
  kMsgScalingPropertyWarning = 8471,  // scaling name, property: written without it
  kMsgScalingPropertyFailed = 8472,   // scaling name, property: scaling deleted or dropped
  kMsgTableMissing = 8473,            // scaling name, COMPU_TAB_REF or null: scaling dropped
  kMsgTableNotRecorded = 8474,        // keyword, table name: table not recorded
  kMsgScalingNotCreated = 8550,       // "Scaling object corresponding to COMPU_METHOD ", name
};
