// Numbers of the messages the DBC import appends to the message stack. Their
// texts live in the data dictionary's catalogue.
#pragma once

#include <cstdint>

namespace dbcmsg {

inline constexpr std::uint16_t kParserError = 8310;    // error callback: error, other severity
inline constexpr std::uint16_t kParserWarning = 8311;  // error callback: warning
inline constexpr std::uint16_t kResult3 = 8312;        // parse result 3
inline constexpr std::uint16_t kResult4 = 8313;        // parse result 4
inline constexpr std::uint16_t kResult5 = 8314;        // parse result 5
inline constexpr std::uint16_t kResult6 = 8315;        // parse result 6 or an exception
inline constexpr std::uint16_t kResultOther = 8316;    // any other parse result
inline constexpr std::uint16_t kNoParameters = 8320;   // count < 1
inline constexpr std::uint16_t kNullParameters = 8321;
inline constexpr std::uint16_t kParameterType = 8322;
inline constexpr std::uint16_t kNoFile = 8323;
inline constexpr std::uint16_t kFileMissing = 8324;
inline constexpr std::uint16_t kObjectMissing = 8325;
inline constexpr std::uint16_t kResult1 = 8326;  // parse result 1
inline constexpr std::uint16_t kResult2 = 8327;  // parse result 2
inline constexpr std::uint16_t kNotCreated = 8328;
inline constexpr std::uint16_t kSettingFailed = 8329;
inline constexpr std::uint16_t kRolledBack = 8330;
inline constexpr std::uint16_t kBeforeParse = 8331;
inline constexpr std::uint16_t kSignalTooWide = 8332;
inline constexpr std::uint16_t kSignalMultiplexed = 8333;
inline constexpr std::uint16_t kImportStarts = 8334;
inline constexpr std::uint16_t kParseStarts = 8335;
inline constexpr std::uint16_t kParseReturned = 8336;
inline constexpr std::uint16_t kImported = 8337;
inline constexpr std::uint16_t kFailed = 8338;
inline constexpr std::uint16_t kDuplicateStandard = 8340;
inline constexpr std::uint16_t kDuplicateExtended = 8341;
inline constexpr std::uint16_t kMessageSkipped = 8342;
inline constexpr std::uint16_t kSignalOfSkippedMessage = 8343;

}  // namespace dbcmsg
