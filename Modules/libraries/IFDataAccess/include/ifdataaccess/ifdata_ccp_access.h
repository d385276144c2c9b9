// QVCIFDataCCPAccess: the ASAP1B_CCP IF_DATA of a data dictionary module or
// memory segment, read back into the CCP model of the IF_DATA object library.
//
// The object is at the same time the model (read the result through the
// QVCIFDataCCP getters) and an error-reporting module (every failure is
// reported through QVCMessageModuleBase with a number and two texts; read
// them with GetReports).
//
// Use: construct, Create, then ReadParameters once per dictionary object.
// The model is never cleared: each ReadParameters adds what it reads.
#pragma once

#include <string>

#include "errormodule/qverrormodule.h"
#include "ifdata/ifdata_ccp.h"
#include "ifdataaccess/ifdata_access_helper.h"
#include "qvwin32/types.h"

class QV_EXPORT QVCIFDataCCPAccess : public QVCIFDataCCP, public QVCMessageModuleBase {
 public:
  QVCIFDataCCPAccess();
  QVCIFDataCCPAccess(const QVCIFDataCCPAccess& other);
  QVCIFDataCCPAccess& operator=(const QVCIFDataCCPAccess& other);
  ~QVCIFDataCCPAccess() override;

  // Binds the error module (main module 6, number 1000, "IFDataAccess") and
  // marks the object created whatever that returned. Returns CreateBase's result.
  long Create();

  // Fills the model from the ASAP1B_CCP IF_DATA of `object` (an IUnknown of
  // the variable-description view: a module or a memory segment), from its
  // stored text or its stored sections. Returns 0 on success (and before
  // Create, doing nothing); -3 for a memory segment without ASAP1B_CCP;
  // -1 (reported as 199) when the object holds no usable ASAP1B_CCP; else the
  // negative status of the report made (100: the text does not parse; 102: a
  // section could not be read, earlier sections stay; 199: the stored tree
  // could not be walked). COM errors outside the lookup leave as QvComError.
  long ReadParameters(IUnknown* object);

 private:
  long ReadParametersFromDDStruct(IDDIFDataObject* ifdata);
  long ReadSourcesFromDDStruct(IDDSourceBlobs* sources, LONG* entries);
  long ReadSourceFromDDStruct(QVCIFDataCCPSource* source, IDDSourceBlob* blob);
  long ReadSourceQPBlobFromDDStruct(QVCIFDataCCPSource* source, IDDIFDataObjectGeneric* blob);
  long ReadSection(const std::wstring& name, IDDIFDataObjectGeneric* section);
  long ReadRasterFromDDStruct(IDDIFDataObjectGeneric* section);
  long ReadChecksumFromDDStruct(IDDIFDataObjectGeneric* section);
  long ReadSeedKeyFromDDStruct(IDDIFDataObjectGeneric* section);
  long ReadTPBlobFromDDStruct(IDDIFDataObjectGeneric* section);
  long ReadTPBlobChildren(IDDIFDataObjectGeneric* section, QVCIFDataCCPTPBlob* tp_blob);
  long ReadCanParamFromDDStruct(IDDIFDataObjectGeneric* section, QVCIFDataCCPTPBlob* tp_blob);
  long ReadChecksumParamFromDDStruct(IDDIFDataObjectGeneric* section, QVCIFDataCCPTPBlob* tp_blob);
  long ReadDefinedPagesFromDDStruct(IDDIFDataObjectGeneric* section, QVCIFDataCCPTPBlob* tp_blob);
  long ReadEventGroupFromDDStruct(IDDIFDataObjectGeneric* section);
  long ReadAddressMappingSection(IDDIFDataObjectGeneric* section);
  // Sets the descriptor of the IF_DATA of `object`: ("ASAP1B_CCP",
  // "ADDRESS_MAPPING") for a memory segment, ("ASAP1B_CCP", "") otherwise.
  void SetDescriptorFor(IUnknown* object);

  bool created_ = false;
  QVCIFDataAccessHelper helper_;
  std::wstring module_name_ = L"IFDataAccess";
};
