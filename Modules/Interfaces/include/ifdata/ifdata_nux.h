// The NUX models of the IF_DATA object library: QVDDCIFDataNUXBase with its
// two devices QVCIFDataVRA (device 0, IF_DATA NUX_VRA1) and QVCIFDataPLO
// (device 1, IF_DATA NUX_PLO1), and their sections. The text syntax and its
// A2ML: docs/ifdata.md.
//
// Several sections expose public 32-bit fields, each named after the stored
// property it receives; the readers assign them directly. Fields marked
// "device 1" are read and written for NUX_PLO1 only. See ifdata_base.h for
// the conventions.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "ifdata/ifdata_base.h"

struct Asap2AmlNode;

// QP_BLOB of a NUX SOURCE.
class QV_EXPORT QVCIFDataNUXQPBlob {
 public:
  QVCIFDataNUXQPBlob() = default;
  QVCIFDataNUXQPBlob(const QVCIFDataNUXQPBlob&) = default;
  QVCIFDataNUXQPBlob(QVCIFDataNUXQPBlob&&) noexcept = default;
  QVCIFDataNUXQPBlob& operator=(const QVCIFDataNUXQPBlob&) = default;
  QVCIFDataNUXQPBlob& operator=(QVCIFDataNUXQPBlob&&) noexcept = default;
  virtual ~QVCIFDataNUXQPBlob() = default;

  std::int32_t ServiceID = 0;
  std::int32_t AddressTableFormat = 0;
  std::int32_t AddressExtension = 0;
};

// QUORVEL_SERVICES of the TP_BLOB: the service memory block of the ECU.
class QV_EXPORT QVCIFDataNUXQuorvelServices {
 public:
  QVCIFDataNUXQuorvelServices() = default;
  QVCIFDataNUXQuorvelServices(const QVCIFDataNUXQuorvelServices&) = default;
  QVCIFDataNUXQuorvelServices(QVCIFDataNUXQuorvelServices&&) noexcept = default;
  QVCIFDataNUXQuorvelServices& operator=(const QVCIFDataNUXQuorvelServices&) = default;
  QVCIFDataNUXQuorvelServices& operator=(QVCIFDataNUXQuorvelServices&&) noexcept = default;
  virtual ~QVCIFDataNUXQuorvelServices() = default;

  std::uint32_t MemBlockStartAddress = 0;
  std::uint32_t MemBlockLength = 0;
  std::uint32_t ServiceConfigSectionOffset = 0;
  std::int32_t MaxNumberOfServices = 0;
  std::int32_t EnableSupport64Bit = 0;
  std::int32_t EnableSupport32Bit = 0;
  std::int32_t EnableSupport16Bit = 0;
  std::int32_t EnableSupport8Bit = 0;
  std::int32_t EnableSupportBlockCopy = 0;
  std::int32_t MaxNumberOfSubInterrupts = 0;
  std::int32_t NumberOfBitsPerSubInterrupt = 0;  // device 1
  std::uint32_t MailboxParamSize = 0;            // device 1, optional
  std::int32_t MailboxParamSizeGiven = 0;        // 1 when MailboxParamSize was given
};

// CODE_CHK of the TP_BLOB: where the code check finds its code.
class QV_EXPORT QVCIFDataNUXCodeChk {
 public:
  QVCIFDataNUXCodeChk() = default;
  QVCIFDataNUXCodeChk(const QVCIFDataNUXCodeChk&) = default;
  QVCIFDataNUXCodeChk(QVCIFDataNUXCodeChk&&) noexcept = default;
  QVCIFDataNUXCodeChk& operator=(const QVCIFDataNUXCodeChk&) = default;
  QVCIFDataNUXCodeChk& operator=(QVCIFDataNUXCodeChk&&) noexcept = default;
  virtual ~QVCIFDataNUXCodeChk() = default;

  std::uint32_t CodeAddressInParameters = 0;
  std::uint32_t CodeLengthInParameters = 0;
  std::uint32_t CodeAddressInDAQRAM = 0;
  std::uint32_t CodeLengthInDAQRAM = 0;
};

// INTERNAL_DAQ_INFO of the TP_BLOB.
class QV_EXPORT QVCIFDataNUXInternalDAQInfo {
 public:
  QVCIFDataNUXInternalDAQInfo() = default;
  QVCIFDataNUXInternalDAQInfo(const QVCIFDataNUXInternalDAQInfo&) = default;
  QVCIFDataNUXInternalDAQInfo(QVCIFDataNUXInternalDAQInfo&&) noexcept = default;
  QVCIFDataNUXInternalDAQInfo& operator=(const QVCIFDataNUXInternalDAQInfo&) = default;
  QVCIFDataNUXInternalDAQInfo& operator=(QVCIFDataNUXInternalDAQInfo&&) noexcept = default;
  virtual ~QVCIFDataNUXInternalDAQInfo() = default;

  std::int32_t MaxNumberOfDAQLists = 0;
  std::int32_t NumberOfEntries = 0;
};

// QUORVEL_CMD_SERVICE of the TP_BLOB: the command mailbox. An absent
// MailboxParamSize is 0.
class QV_EXPORT QVCIFDataNUXQuorvelCmdService {
 public:
  QVCIFDataNUXQuorvelCmdService() = default;
  QVCIFDataNUXQuorvelCmdService(const QVCIFDataNUXQuorvelCmdService&) = default;
  QVCIFDataNUXQuorvelCmdService(QVCIFDataNUXQuorvelCmdService&&) noexcept = default;
  QVCIFDataNUXQuorvelCmdService& operator=(const QVCIFDataNUXQuorvelCmdService&) = default;
  QVCIFDataNUXQuorvelCmdService& operator=(QVCIFDataNUXQuorvelCmdService&&) noexcept = default;
  virtual ~QVCIFDataNUXQuorvelCmdService() = default;

  std::uint32_t MailboxAddress = 0;
  std::uint32_t MailboxParamSize = 0;
};

// VARIABLE_NUX_CONFIG_DATA of the TP_BLOB: a version and a list of values.
class QV_EXPORT QVCIFDataNUXVarNUXConfigData {
 public:
  QVCIFDataNUXVarNUXConfigData() = default;
  QVCIFDataNUXVarNUXConfigData(const QVCIFDataNUXVarNUXConfigData&) = default;
  QVCIFDataNUXVarNUXConfigData(QVCIFDataNUXVarNUXConfigData&&) noexcept = default;
  QVCIFDataNUXVarNUXConfigData& operator=(const QVCIFDataNUXVarNUXConfigData&) = default;
  QVCIFDataNUXVarNUXConfigData& operator=(QVCIFDataNUXVarNUXConfigData&&) noexcept = default;
  virtual ~QVCIFDataNUXVarNUXConfigData() = default;

  std::uint32_t Version = 0;

  int AddVariableNUXCfgElement(std::uint32_t value);
  const std::vector<std::uint32_t>& GetVariableNUXCfgElements() const { return elements_; }

 private:
  std::vector<std::uint32_t> elements_;
};

// TP_BLOB of a NUX IF_DATA: the device, its ECU and the service sections.
class QV_EXPORT QVCIFDataNUXTPBlob {
 public:
  QVCIFDataNUXTPBlob() = default;
  QVCIFDataNUXTPBlob(const QVCIFDataNUXTPBlob&) = default;
  QVCIFDataNUXTPBlob(QVCIFDataNUXTPBlob&&) noexcept = default;
  QVCIFDataNUXTPBlob& operator=(const QVCIFDataNUXTPBlob&) = default;
  QVCIFDataNUXTPBlob& operator=(QVCIFDataNUXTPBlob&&) noexcept = default;
  virtual ~QVCIFDataNUXTPBlob() = default;

  std::uint32_t Version = 0;
  std::uint32_t StartAddressHardwareVars = 0;
  std::uint32_t LengthSpecialVar = 0;
  std::uint32_t TriggerAddress = 0;

  int SetDeviceName(const char* text);
  int SetDeviceType(const char* text);
  int SetDeviceComment(const char* text);
  int SetECUName(const char* text);
  int SetECUDescription(const char* text);
  int SetQuorvelServices(const QVCIFDataNUXQuorvelServices* services);
  int SetCodeChk(const QVCIFDataNUXCodeChk* code_chk);
  int SetPLOInternalDAQInfo(const QVCIFDataNUXInternalDAQInfo* info);
  int SetPLOQuorvelCmdService(const QVCIFDataNUXQuorvelCmdService& service);
  int SetPLOVarNUXConfigData(const QVCIFDataNUXVarNUXConfigData& data);

  const char* GetDeviceName() const { return device_name_.c_str(); }
  const char* GetDeviceType() const { return device_type_.c_str(); }
  const char* GetDeviceComment() const { return device_comment_.c_str(); }
  const char* GetECUName() const { return ecu_name_.c_str(); }
  const char* GetECUDescription() const { return ecu_description_.c_str(); }
  // The sections, or null when absent.
  const QVCIFDataNUXQuorvelServices* GetQuorvelServices() const {
    return services_ ? &*services_ : nullptr;
  }
  const QVCIFDataNUXCodeChk* GetCodeChk() const { return code_chk_ ? &*code_chk_ : nullptr; }
  const QVCIFDataNUXInternalDAQInfo* GetPLOInternalDAQInfo() const {
    return daq_info_ ? &*daq_info_ : nullptr;
  }
  const QVCIFDataNUXQuorvelCmdService* GetPLOQuorvelCmdService() const {
    return cmd_service_ ? &*cmd_service_ : nullptr;
  }
  const QVCIFDataNUXVarNUXConfigData* GetPLOVarNUXConfigData() const {
    return config_data_ ? &*config_data_ : nullptr;
  }

 private:
  std::string device_name_;
  std::string device_type_;
  std::string device_comment_;
  std::string ecu_name_;
  std::string ecu_description_;
  std::optional<QVCIFDataNUXQuorvelServices> services_;
  std::optional<QVCIFDataNUXCodeChk> code_chk_;
  std::optional<QVCIFDataNUXInternalDAQInfo> daq_info_;
  std::optional<QVCIFDataNUXQuorvelCmdService> cmd_service_;
  std::optional<QVCIFDataNUXVarNUXConfigData> config_data_;

 public:
  std::int32_t ServiceType = 0;
};

// SOURCE of a NUX IF_DATA: one raster of the device with its QP_BLOB.
class QV_EXPORT QVDDCIFDataNUXSource {
 public:
  QVDDCIFDataNUXSource() = default;
  QVDDCIFDataNUXSource(const QVDDCIFDataNUXSource&) = default;
  QVDDCIFDataNUXSource(QVDDCIFDataNUXSource&&) noexcept = default;
  QVDDCIFDataNUXSource& operator=(const QVDDCIFDataNUXSource&) = default;
  QVDDCIFDataNUXSource& operator=(QVDDCIFDataNUXSource&&) noexcept = default;
  virtual ~QVDDCIFDataNUXSource() = default;

  int SetRasterName(const char* name);
  int SetQPBlob(const QVCIFDataNUXQPBlob* qp_blob);
  const char* GetRasterName() const { return raster_name_.c_str(); }
  // The QP_BLOB, or null when the source has none.
  const QVCIFDataNUXQPBlob* GetQPBlob() const { return qp_blob_ ? &*qp_blob_ : nullptr; }

 private:
  std::string raster_name_;
  std::optional<QVCIFDataNUXQPBlob> qp_blob_;

 public:
  std::int32_t ScalingUnit = 0;  // scaling unit code of the raster (CSE)
  std::int32_t PeriodRate = 0;   // in units of ScalingUnit
  std::int32_t TriggerType = 0;  // device 1
};

// Size of the device-name field, with its terminating zero.
enum : int { kQVNUXDeviceNameSize = 32 };

// The NUX IF_DATA of a module or memory segment, for one device.
class QV_EXPORT QVDDCIFDataNUXBase : public QVCIFDataBase {
 public:
  // A model without device (-1): Parse_IF_DATA fails until a derived class
  // selects one.
  QVDDCIFDataNUXBase();
  QVDDCIFDataNUXBase(const QVDDCIFDataNUXBase&);
  QVDDCIFDataNUXBase& operator=(const QVDDCIFDataNUXBase&);
  ~QVDDCIFDataNUXBase() override;

  // Reads the text of the selected device's IF_DATA, with or without the
  // surrounding "/begin IF_DATA NUX_... ... /end IF_DATA", and adds what it
  // holds as SetTPBlob and AddSource would. The A2ML description may be null
  // and is not used: the syntax is the library's own. Returns 0, or a
  // QVTEnumIFDataResult with GetParseError telling why; on failure the model
  // is unchanged.
  virtual int Parse_IF_DATA(const Asap2AmlNode* aml, const char* text);
  virtual int GetNumberOfSources() const;
  // The source at `index` (from 0), or null. A pointer stays valid through
  // later AddSource and Parse_IF_DATA calls, until FreeAllocatedMembers, an
  // assignment to the model or its end.
  virtual const QVDDCIFDataNUXSource* GetSourceByIdx(int index) const;
  // The TP_BLOB, or null when absent.
  virtual const QVCIFDataNUXTPBlob* GetTPBlob() const;
  // 0 (NUX_VRA1), 1 (NUX_PLO1) or -1 (none).
  virtual int GetCurrentDevice() const;
  // The device's IF_DATA name; empty without device. Never null.
  virtual const char* GetCurrentDeviceName() const;
  // Removes the sources and the TP_BLOB; the device and the descriptor stay.
  virtual void FreeAllocatedMembers();

  int AddSource(const QVDDCIFDataNUXSource* source);
  int SetTPBlob(const QVCIFDataNUXTPBlob* tp_blob);

 protected:
  // Selects the device (0 or 1; anything else: none) and copies `name` into
  // the device-name field, cut at a character boundary to fit.
  void SelectDevice(int device, const char* name);

  int current_device_ = -1;
  char device_name_[kQVNUXDeviceNameSize] = {};

 private:
  // Moves every section of `add` into this model; all or nothing.
  int Commit(QVDDCIFDataNUXBase&& add) noexcept;

  std::deque<QVDDCIFDataNUXSource> sources_;
  std::optional<QVCIFDataNUXTPBlob> tp_blob_;
};

// NUX_VRA1: device 0.
class QV_EXPORT QVCIFDataVRA : public QVDDCIFDataNUXBase {
 public:
  QVCIFDataVRA();
};

// NUX_PLO1: device 1.
class QV_EXPORT QVCIFDataPLO : public QVDDCIFDataNUXBase {
 public:
  QVCIFDataPLO();
};
