// The German forms of the terms that the parser puts into its diagnostics
// ("message identifier expected ..."), so that German texts do not mix
// languages.
#pragma once

#include <string_view>

#include "src/diagnostics.h"

namespace dbc {

// `english` in `language`; terms without a German form are returned as given.
std::string_view Term(std::string_view english, Language language);

}  // namespace dbc
