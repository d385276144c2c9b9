// QVCIFDataParser::WriteCpp2DD: one IF_DATA object per model, below a module
// or memory segment, in the stored form of docs/ifdata-stored-form.md.
#include "ifdata/ifdata_parser.h"

#include <new>
#include <string>

#include "write_models.h"

using namespace qvddapi;

namespace {

// The content type that the model's class stands for; null for none.
const char* ContentTypeOf(const QVCIFDataBase& model) {
  if (dynamic_cast<const QVCIFDataCCP*>(&model)) return "ASAP1B_CCP";
  const auto* nux = dynamic_cast<const QVDDCIFDataNUXBase*>(&model);
  if (!nux) return nullptr;
  switch (nux->GetCurrentDevice()) {
    case 0:
      return "NUX_VRA1";
    case 1:
      return "NUX_PLO1";
    default:
      return nullptr;
  }
}

// A new IF_DATA object below the module or memory segment `handle`.
QVCDDIFData AddIFData(DDHandle handle, QVTEnumObjectKind kind, DDStatus* bind, DDStatus* add) {
  if (kind == QVObjectKindModule) {
    QVCDDModule module;
    if ((*bind = module.ConnectToDDObject(handle)) != DD_OK) return QVCDDIFData();
    return module.AddIF_DATA(add);
  }
  QVCDDMemorySegment segment;
  if ((*bind = segment.ConnectToDDObject(handle)) != DD_OK) return QVCDDIFData();
  return segment.AddIF_DATA(add);
}

void WriteModel(const QVCIFDataBase& model, const char* content_type, QVCDDIFData& if_data,
                qvifdata::StoredFormWriter& writer) {
  writer.Text(if_data, "ContentType", content_type);
  if (const auto* ccp = dynamic_cast<const QVCIFDataCCP*>(&model))
    qvifdata::WriteCcpSections(*ccp, if_data, writer);
  else
    qvifdata::WriteNuxSections(static_cast<const QVDDCIFDataNUXBase&>(model), if_data, writer);
}

}  // namespace

int QVCIFDataParser::WriteCpp2DD(const QVCIFDataBase* model, DDHandle handle,
                                 QVTEnumObjectKind kind, DDHandle* if_data_out) {
  ClearError();
  if (if_data_out) *if_data_out = kDDNoHandle;
  const char* content_type = model ? ContentTypeOf(*model) : nullptr;
  if (!content_type) {
    SetError(kErrorNoModel);
    return model ? QVIFDataWrongIFData : QVIFDataNullArgument;
  }
  if (kind != QVObjectKindModule && kind != QVObjectKindMemorySegment) {
    SetError(kErrorObjectKind);
    return QVIFDataWrongTarget;
  }
  const char* target = kind == QVObjectKindModule ? "MODULE" : "MEMORY_SEGMENT";
  DDStatus bind = DD_OK, add = DD_OK;
  QVCDDIFData if_data = AddIFData(handle, kind, &bind, &add);
  if (bind != DD_OK) {
    SetError(kErrorWrongTarget, target);
    return QVIFDataWrongTarget;
  }
  if (add != DD_OK) {
    SetError(kErrorCreate, "IF_DATA", std::to_string(add).c_str());
    return QVIFDataWriteFailed;
  }
  qvifdata::StoredFormWriter writer;
  try {
    WriteModel(*model, content_type, if_data, writer);
  } catch (const std::bad_alloc&) {
    (void)if_data.Delete();  // what was made goes; the error says why
    SetError(kErrorOutOfMemory);
    return QVIFDataOutOfMemory;
  }
  if (writer.Failed()) {
    // Deleting a fresh object below its parent fails only when the dictionary
    // itself does; the error already names the first failure.
    (void)if_data.Delete();
    SetError(writer.FailedCreating() ? kErrorCreate : kErrorProperty, writer.FailedItem().c_str(),
             std::to_string(writer.Status()).c_str());
    return QVIFDataWriteFailed;
  }
  if (if_data_out) *if_data_out = if_data.GetHandle();
  return QVIFDataOk;
}
