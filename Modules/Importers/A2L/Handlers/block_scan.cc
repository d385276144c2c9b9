/*
 * Reads the module-level blocks of the include-list files on a second thread while the rest of the
 * module end goes on. The constructor copies the include list, the last block line and the texts
 * the ASAP2 parser holds, all before the thread starts. The thread then fills files_ and
 * complete_. Wait joins the thread, or reads the files itself when no thread was started, and must
 * come before the results are used. The destructor joins any thread Wait did not join.
 */
#include "Handlers/block_scan.h"

#include <system_error>
#include <utility>

#include "src/parser_library.h"
#include "src/run_state.h"

namespace {

// The text of `path` that the ASAP2 parser holds; false when it holds none.
bool HeldText(const std::string& path, std::string_view* held) {
  const A2LParserLibrary* library = CurrentParserLibrary();
  const char* text = nullptr;
  std::size_t size = 0;
  if (library == nullptr || library->source_text == nullptr ||
      library->source_text(path.c_str(), &text, &size) != 1)
    return false;
  *held = std::string_view(text, size);
  return true;
}

BlockScanFile ReadResults(const QvA2LBlockParser& parser, QVTEnumQVA2LBlockParserError result) {
  BlockScanFile file;
  file.result = result;
  if (result != QVA2LBlockParserOk) return file;
  (void)parser.GetIF_DATA(file.if_data);
  std::string text;
  if (parser.GetMOD_PAR(text)) file.mod_par = std::move(text);
  if (parser.GetMOD_COMMON(text)) file.mod_common = std::move(text);
  if (parser.GetA2ML(text)) file.a2ml = std::move(text);
  if (parser.GetHEADER(text)) file.header = std::move(text);
  return file;
}

}  // namespace

BlockScan::BlockScan() {
  try {
    const A2LRunState& state = RunState();
    paths_ = state.include_list;
    // A last block line of zero or below becomes 0. Run passes this line only with the first file.
    first_line_ = state.last_block_line > 0 ? static_cast<unsigned int>(state.last_block_line) : 0;
    texts_.resize(paths_.size());
    held_.resize(paths_.size());
    // Where held_ is false, texts_ keeps an empty view, and Run gives the parser an empty path and
    // text for that file.
    for (std::size_t i = 0; i < paths_.size(); ++i) held_[i] = HeldText(paths_[i], &texts_[i]);
  } catch (...) {  // memory ran out: Wait reports an incomplete scan
    paths_.clear();
    texts_.clear();
    held_.clear();
    done_ = true;
    return;
  }
  // An empty list counts as complete without a thread, so Wait returns an empty vector.
  if (paths_.empty()) {
    complete_ = done_ = true;
    return;
  }
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    // No second thread: Wait reads the files.
  }
}

BlockScan::~BlockScan() {
  if (thread_.joinable()) thread_.join();
}

void BlockScan::Run() noexcept {
  try {
    QvA2LBlockParser parser;
    for (std::size_t i = 0; i < paths_.size(); ++i) {
      if (held_[i])
        parser.SetFileText(paths_[i], texts_[i]);
      else
        parser.SetFileText(std::string(), std::string_view());
      const QVTEnumQVA2LBlockParserError result = parser.Parse(paths_[i], i == 0 ? first_line_ : 0);
      files_.push_back(ReadResults(parser, result));
      if (result != QVA2LBlockParserOk) break;
    }
    complete_ = true;
  } catch (...) {  // memory ran out: the files read so far are kept
  }
}

const std::vector<BlockScanFile>& BlockScan::Wait() {
  // With no thread, only the first Wait runs the scan on the calling thread. done_ keeps later
  // calls from reading the files again.
  if (thread_.joinable())
    thread_.join();
  else if (!done_)
    Run();
  done_ = true;
  return files_;
}
