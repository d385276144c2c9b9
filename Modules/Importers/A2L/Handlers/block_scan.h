// BlockScan: the part of the block pass that needs no dictionary. It reads
// the files of the include list with the A2L block parser and keeps what
// each yields, on a second thread from the start of the module end, so that
// the block pass only stores the texts when its turn comes.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "a2lblock/qva2lblockparser.h"

// What one file of the include list gave the block parser.
struct BlockScanFile {
  QVTEnumQVA2LBlockParserError result = QVA2LBlockParserOk;
  std::map<std::string, std::string> if_data;
  std::optional<std::string> mod_par;
  std::optional<std::string> mod_common;
  std::optional<std::string> a2ml;
  std::optional<std::string> header;
};

class BlockScan {
 public:
  // Takes the include list and the line of the last block from the run
  // state, and the texts the ASAP2 parser holds of those files (valid while
  // the parse runs), and starts reading them on a second thread; when no
  // thread can be started, Wait reads them.
  BlockScan();
  // Waits for the thread.
  ~BlockScan();
  BlockScan(const BlockScan&) = delete;
  BlockScan& operator=(const BlockScan&) = delete;

  // Waits for the scan. The files are read in list order until one cannot
  // be parsed (its entry ends the list); `complete` is false when memory ran
  // out before the files were read.
  const std::vector<BlockScanFile>& Wait();
  bool complete() const { return complete_; }
  // The include list the scan read.
  const std::vector<std::string>& paths() const { return paths_; }

 private:
  void Run() noexcept;

  std::vector<std::string> paths_;
  std::vector<std::string_view> texts_;
  std::vector<bool> held_;  // the ASAP2 parser holds the text of that file
  unsigned int first_line_ = 0;
  std::vector<BlockScanFile> files_;
  bool complete_ = false;
  bool done_ = false;
  std::thread thread_;
};
