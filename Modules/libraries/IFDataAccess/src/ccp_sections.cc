// The RASTER, EVENT_GROUP, SEED_KEY and CHECKSUM sections of a structured
// ASAP1B_CCP object. Each reader hands its section to the model only when
// every required property was read.
#include "ifdataaccess/ifdata_ccp_access.h"
#include "property_reader.h"

// Required properties are checked in the order Name, ShortName, RasterID, Unit, Rate, and the
// first one missing ends the read with the reader's status. The optional Exclusive list is looked
// at only after all five have been read.
long QVCIFDataCCPAccess::ReadRasterFromDDStruct(IDDIFDataObjectGeneric* section) {
  QVCIFDataCCPRaster raster;
  QvPropertyReader p(helper_, section);
  if (!p.Need(L"Name")) return p.status();
  (void)raster.SetName(p.Narrow().c_str());
  if (!p.Need(L"ShortName")) return p.status();
  (void)raster.SetShortName(p.Narrow().c_str());
  if (!p.Need(L"RasterID")) return p.status();
  raster.SetRasterID(p.LowByte());
  if (!p.Need(L"Unit")) return p.status();
  raster.SetUnit(p.Int());
  if (!p.Need(L"Rate")) return p.status();
  raster.SetRate(p.SignedLong(10));
  // Exclusive is optional and may repeat. The cast keeps only the low 8 bits of each value, so an
  // Int of 300 is stored as 44.
  p.Repeated(
      L"Exclusive", [](QvPropertyReader& r) { return static_cast<std::uint8_t>(r.Int()); },
      [&](std::uint8_t v) { (void)raster.AddEXCLUSIVE(v); });
  (void)AddRaster(&raster);
  // 0 comes back even when AddRaster fails, because its result is discarded.
  return 0;
}

long QVCIFDataCCPAccess::ReadEventGroupFromDDStruct(IDDIFDataObjectGeneric* section) {
  QVCIFDataCCPEventGroup group;
  QvPropertyReader p(helper_, section);
  if (!p.Need(L"Name")) return p.status();
  (void)group.SetName(p.Narrow().c_str());
  if (!p.Need(L"ShortName")) return p.status();
  (void)group.SetShortName(p.Narrow().c_str());
  p.Repeated(
      L"Raster", [](QvPropertyReader& r) { return r.LowByte(); },
      [&](std::uint8_t v) { (void)group.AddRaster(v); });
  (void)AddEventGroup(&group);
  return 0;
}

// The three library names are required in the order CalDll, DaqDll, PgmDll, and each is narrowed
// before it is stored.
long QVCIFDataCCPAccess::ReadSeedKeyFromDDStruct(IDDIFDataObjectGeneric* section) {
  QVCIFDataCCPSeedKey seed_key;
  QvPropertyReader p(helper_, section);
  if (!p.Need(L"CalDll")) return p.status();
  (void)seed_key.SetCALDll(p.Narrow().c_str());
  if (!p.Need(L"DaqDll")) return p.status();
  (void)seed_key.SetDAQDll(p.Narrow().c_str());
  if (!p.Need(L"PgmDll")) return p.status();
  (void)seed_key.SetPGMDll(p.Narrow().c_str());
  (void)SetSeedKey(&seed_key);
  return 0;
}

// ChecksumDll is the only property read, so anything else in the section is ignored.
long QVCIFDataCCPAccess::ReadChecksumFromDDStruct(IDDIFDataObjectGeneric* section) {
  QVCIFDataCCPChecksum checksum;
  QvPropertyReader p(helper_, section);
  if (!p.Need(L"ChecksumDll")) return p.status();
  (void)checksum.SetChecksumDllName(p.Narrow().c_str());
  (void)SetChecksum(&checksum);
  return 0;
}
