/*
 * Keeps a model's IF_DATA descriptor names and the error and notes of its last text parse.
 */
#include "ifdata/ifdata_base.h"

#include <utility>

#include "section_store.h"

QVCIFDataBase::QVCIFDataBase() = default;
QVCIFDataBase::QVCIFDataBase(const QVCIFDataBase&) = default;
QVCIFDataBase& QVCIFDataBase::operator=(const QVCIFDataBase&) = default;
QVCIFDataBase::~QVCIFDataBase() = default;

// Both texts are copied into locals and swapped in only when both copies succeed. A failed copy
// therefore leaves both old names unchanged.
void QVCIFDataBase::SetIFDataDescriptor(const char* if_data_name, const char* block_name) {
  std::string name;
  std::string block;
  if (ifdata::CopyText(name, if_data_name) != QVIFDataOk ||
      ifdata::CopyText(block, block_name) != QVIFDataOk)
    return;
  if_data_name_.swap(name);
  block_name_.swap(block);
}

const char* QVCIFDataBase::GetIFDataName() const { return if_data_name_.c_str(); }

const char* QVCIFDataBase::GetIFDataBlock() const { return block_name_.c_str(); }

void QVCIFDataBase::SetParseReport(std::string error, std::vector<std::string> notes) noexcept {
  parse_error_ = std::move(error);
  parse_notes_ = std::move(notes);
}
