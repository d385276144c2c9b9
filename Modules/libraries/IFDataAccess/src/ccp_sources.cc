// The SOURCE list of a structured ASAP1B_CCP object: one source per entry,
// with its rate, scaling unit, names and QP_BLOB.
#include "ifdataaccess/ifdata_ccp_access.h"
#include "property_reader.h"

// Each entry is read into a fresh source, which is added only when its read result is not
// negative. The count left in entries goes back to ReadParametersFromDDStruct, which reports an
// object with no entries and no sections as nothing stored.
long QVCIFDataCCPAccess::ReadSourcesFromDDStruct(IDDSourceBlobs* sources, LONG* entries) {
  LONG failed = 0;
  const long status = helper_.ForEachSource(
      sources,
      [this](IDDSourceBlob* entry) {
        QVCIFDataCCPSource source;
        const long read = ReadSourceFromDDStruct(&source, entry);
        if (read >= 0) (void)AddSource(&source);
        return read;
      },
      &failed, entries);
  // Success is folded to 0. A failure becomes error 102, with its text built from the value
  // ForEachSource left in failed.
  if (status >= 0) return 0;
  return SetError(102, 0, L"ASAP1B_CCP", QVCIFDataAccessHelper::SourceEntryText(failed).c_str());
}

// The rate and scaling unit are set on the source before the name is checked, so they are set even
// when the read fails. The caller then drops the source if the result is negative.
long QVCIFDataCCPAccess::ReadSourceFromDDStruct(QVCIFDataCCPSource* source, IDDSourceBlob* blob) {
  int period_rate = 0, scaling_unit = 0;
  QvComPtr<IDDIFDataObjectGeneric> generic =
      helper_.ReadSourceBlob(blob, &period_rate, &scaling_unit);
  source->SetPeriodRate(period_rate);
  source->SetBasicScalingUnit(scaling_unit);

  QvPropertyReader p(helper_, generic.Get());
  if (!p.Need(L"SourceBlobName")) return p.status();
  (void)source->SetDAQListName(p.Narrow().c_str());
  // DisplayIdentifier is optional; without it the source keeps its default.
  if (p.Want(L"DisplayIdentifier")) (void)source->SetDisplayIdentifier(p.Narrow().c_str());
  return ReadSourceQPBlobFromDDStruct(source, generic.Get());
}

// The first child of the source object is read as its QP blob. NumberOfDAQList is its only
// required property, and when it is missing the reader's status is returned as the result of the
// whole source read.
long QVCIFDataCCPAccess::ReadSourceQPBlobFromDDStruct(QVCIFDataCCPSource* source,
                                                      IDDIFDataObjectGeneric* blob) {
  QvComPtr<IDDIFDataObjectGeneric> section = helper_.FirstChild(blob);
  if (!section) return 0;  // a source without QP_BLOB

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
  // Unlike the raster's Exclusive values, these stay int and are not cut to 8 bits.
  p.Repeated(
      L"Exclusive", [](QvPropertyReader& r) { return r.Int(); },
      [&](int v) { (void)qp.AddEXCLUSIVE(v); });
  (void)source->SetQP_BLOB(&qp);
  return 0;
}
