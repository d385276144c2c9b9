// QVCIFDataNUXAccess: the NUX_VRA1 (device 0) or NUX_PLO1 (device 1) IF_DATA
// of a data dictionary module or memory segment, read back into the NUX
// model of the IF_DATA object library.
//
// The device is chosen once, by the constructor. The object is at the same
// time the model (read the result through the QVDDCIFDataNUXBase getters)
// and an error-reporting module (every failure is reported through
// QVCMessageModuleBase with a number and two texts; read them with
// GetReports).
//
// Use: construct for a device, Create, then ReadParameters once per
// dictionary object. The model is never cleared: each ReadParameters adds
// what it reads.
#pragma once

#include <string>

#include "errormodule/qverrormodule.h"
#include "ifdata/ifdata_nux.h"
#include "ifdataaccess/ifdata_access_helper.h"
#include "qvwin32/types.h"

class QV_EXPORT QVCIFDataNUXAccess : public QVDDCIFDataNUXBase, public QVCMessageModuleBase {
 public:
  // Device 0 reads NUX_VRA1, device 1 NUX_PLO1; any other number selects no
  // device, and ReadParameters then reports 150.
  explicit QVCIFDataNUXAccess(int device = -1);
  QVCIFDataNUXAccess(const QVCIFDataNUXAccess& other);
  QVCIFDataNUXAccess& operator=(const QVCIFDataNUXAccess& other);
  ~QVCIFDataNUXAccess() override;

  // Binds the error module (main module 6, number 1000, "IFDataAccess") and
  // marks the object created whatever that returned. Returns CreateBase's result.
  long Create();

  // Fills the model from the selected device's IF_DATA of `object` (an
  // IUnknown of the variable-description view: a module or a memory
  // segment), from its stored text or its stored sections. The second
  // argument is not used. Returns 0 on success (and before Create, doing
  // nothing); otherwise the negative status of the report made: 150 no
  // device; 199 the object holds no usable IF_DATA of the device (a memory
  // segment without it too), or it could not be walked, or it holds neither
  // a text nor sections; 100 the text does not parse; 102 a section or
  // SOURCE entry could not be read (earlier ones stay). COM errors outside
  // the lookup leave as QvComError.
  long ReadParameters(IUnknown* object, wchar_t* unused = nullptr);

 private:
  long ReadParametersFromDDStruct(IDDIFDataObject* ifdata);
  long ReadSourcesFromDDStruct(IDDSourceBlobs* sources, LONG* entries);
  long ReadSourceFromDDStruct(QVDDCIFDataNUXSource* source, IDDSourceBlob* blob);
  long ReadSourceQPBlobFromDDStruct(QVDDCIFDataNUXSource* source, IDDIFDataObjectGeneric* blob);
  long ReadTPBlobFromDDStruct(IDDIFDataObjectGeneric* section);
  long ReadTPBlobChild(const std::wstring& name, IDDIFDataObjectGeneric* section,
                       QVCIFDataNUXTPBlob* tp_blob);
  long ReadQUORVELServFromDDStruct(IDDIFDataObjectGeneric* section, QVCIFDataNUXTPBlob* tp_blob);
  long ReadCodeChkFromDDStruct(IDDIFDataObjectGeneric* section, QVCIFDataNUXTPBlob* tp_blob);
  long ReadInternalDAQInfoFromDDStruct(IDDIFDataObjectGeneric* section,
                                       QVCIFDataNUXTPBlob* tp_blob);
  long ReadQuorvelCmdService(IDDIFDataObjectGeneric* section, QVCIFDataNUXTPBlob* tp_blob);
  long ReadVarNUXCfgData(IDDIFDataObjectGeneric* section, QVCIFDataNUXTPBlob* tp_blob);
  // The selected device's IF_DATA name, as the first text of every report.
  std::wstring NameText() const;
  bool IsDeviceOne() const { return current_device_ == 1; }

  bool created_ = false;
  QVCIFDataAccessHelper helper_;
  std::wstring module_name_ = L"IFDataAccess";
};
