// The SOURCE list of a structured ASAP1B_CCP object: one source per entry,
// with its rate, scaling unit, names and QP_BLOB.
#include "ifdataaccess/ifdata_ccp_access.h"
#include "property_reader.h"
#include "qvwin32/wide_number.h"

long QVCIFDataCCPAccess::ReadSourcesFromDDStruct(IDDSourceBlobs* sources) {
  LONG failed = 0;
  const long status = helper_.ForEachSource(
      sources,
      [this](IDDSourceBlob* entry) {
        QVCIFDataCCPSource source;
        const long read = ReadSourceFromDDStruct(&source, entry);
        if (read >= 0) (void)AddSource(&source);
        return read;
      },
      &failed);
  if (status >= 0) return 0;
  const std::wstring entry = FormatText(L"->%s No.%d", L"SOURCE", static_cast<int>(failed));
  return SetError(102, 0, L"ASAP1B_CCP", entry.c_str());
}

long QVCIFDataCCPAccess::ReadSourceFromDDStruct(QVCIFDataCCPSource* source, IDDSourceBlob* blob) {
  QvComPtr<IDDIFDataObjectGeneric> generic =
      helper_.Query<IDDIFDataObjectGeneric>(blob, IID_IDDIFDataObjectGeneric);
  double rate = 0;
  (void)QvThrowIfFailed(blob->get_Rate(&rate));
  // Truncated toward zero; saturated, so a huge or NaN rate is no undefined cast.
  source->SetPeriodRate(QvDoubleToInt32(rate));
  LONG code = 0;
  (void)QvThrowIfFailed(blob->get_ScalingUnit(&code));
  source->SetBasicScalingUnit(helper_.MapScalingUnit(code));

  QvPropertyReader p(helper_, generic.Get());
  if (!p.Need(L"SourceBlobName")) return p.status();
  (void)source->SetDAQListName(p.Narrow().c_str());
  if (p.Want(L"DisplayIdentifier")) (void)source->SetDisplayIdentifier(p.Narrow().c_str());
  return ReadSourceQPBlobFromDDStruct(source, generic.Get());
}

long QVCIFDataCCPAccess::ReadSourceQPBlobFromDDStruct(QVCIFDataCCPSource* source,
                                                      IDDIFDataObjectGeneric* blob) {
  QvComPtr<IDDIFDataChildren> children;
  QvComPtr<IDDIFDataObjectGeneric> section;
  if (FAILED(blob->get_Children(children.Put())) || !children ||
      FAILED(children->get_Item(0, section.Put())) || !section)
    return 0;  // a source without QP_BLOB

  QVCIFDataCCPQPBlob qp;
  QvPropertyReader p(helper_, section.Get());
  if (!p.Need(L"NumberOfDAQList")) return p.status();
  qp.SetDAQListNo(p.Long());
  if (p.Want(L"LengthOfDAQList")) qp.SetLENGTH(p.Long());
  if (p.Want(L"CANIDVariable")) qp.SetIsCAN_ID_VARIABLE(p.IsSet());
  if (p.Want(L"ReductionAllowed")) qp.SetIsREDUCTION_ALLOWED(p.IsSet());
  if (p.Want(L"CANIDFixed")) qp.SetCAN_ID_FIXED(p.ULong(16));
  if (p.Want(L"FirstPID")) qp.SetFIRST_PID(p.LowByte());
  p.Repeated(
      L"Raster", [](QvPropertyReader& r) { return r.LowByte(); },
      [&](std::uint8_t v) { (void)qp.AddRASTER(v); });
  p.Repeated(
      L"Exclusive", [](QvPropertyReader& r) { return r.Int(); },
      [&](int v) { (void)qp.AddEXCLUSIVE(v); });
  (void)source->SetQP_BLOB(&qp);
  return 0;
}
