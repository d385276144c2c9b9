// ReportKeyword: reports a sub-keyword that the data dictionary cannot hold
// or that makes a keyword unusable, as message 8421.
#pragma once

#include "qvddapi/ddmsgstack.h"

// Appends message 8421 (type `type`) to `stack` with the text
//   <keyword>[ '<name>']: keyword '<sub_keyword>[ <detail>]'
// and `reason` as second text. The keyword part (keyword and name) is cut at
// 256 characters and the whole text at 259. `name` and `detail` may be null.
// Never fails the import; returns what Append returned.
long ReportKeyword(qvddapi::QVCDDMsgStack& stack, qvddapi::DDMsgType type, const char* keyword,
                   const char* name, const char* sub_keyword, const char* detail,
                   const char* reason);
