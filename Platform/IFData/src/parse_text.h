// The frame of every Parse_IF_DATA: read the text into a model of its own,
// move that into the target only when the whole text was read, and turn every
// failure, running out of memory included, into a result and a message.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ifdata/ifdata_base.h"
#include "text_reader.h"

namespace ifdata {

// `read(reader, model)` fills a fresh Model from the text and returns a
// result; `commit(std::move(model))` moves it into the target. Sets `error`
// (empty on success) and `notes`, and returns the result.
template <class Model, class Read, class Commit>
int ParseText(const char* text, Read read, Commit commit, std::string& error,
              std::vector<std::string>& notes) noexcept {
  try {
    notes.clear();
    if (text == nullptr) {
      error = "no text";
      return QVIFDataNullArgument;
    }
    Model add;
    TextReader reader{std::string_view(text)};
    int result = read(reader, add);
    if (result == QVIFDataOk) result = commit(std::move(add));
    error = result == QVIFDataOutOfMemory ? "out of memory" : reader.error();
    notes = std::move(reader.notes());
    return result;
  } catch (...) {
    error = "out of memory";
    return QVIFDataOutOfMemory;
  }
}

}  // namespace ifdata
