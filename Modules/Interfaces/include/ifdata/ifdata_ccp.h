// The ASAP1B_CCP model of the IF_DATA object library: QVCIFDataCCP and its
// sections, after the public CCP 2.1 A2ML (docs/ifdata.md).
//
// Optional values of the A2ML remember whether they were given (Has...), so
// an absent value stays absent through a copy, a dump and a parse; their
// getters give the default of docs/ifdata.md when absent. Lists keep the
// order of the Add... calls. See ifdata_base.h for the conventions.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "ifdata/ifdata_base.h"

// The TP_BLOB setters store these enums as 0 or 1 only. Any nonzero argument becomes 1, so
// SetSyncEdge(5) reads back as QVCCPSyncEdgeDual and SetDAQMode(-1) reads back as
// QVCCPDAQModeBurst.
enum QVTEnumCCPSyncEdge : int { QVCCPSyncEdgeSingle = 0, QVCCPSyncEdgeDual = 1 };
enum QVTEnumCCPDAQMode : int { QVCCPDAQModeAlternating = 0, QVCCPDAQModeBurst = 1 };
enum QVTEnumCCPConsistency : int { QVCCPConsistencyDAQ = 0, QVCCPConsistencyODT = 1 };
enum QVTEnumCCPAddrExt : int { QVCCPAddrExtDAQ = 0, QVCCPAddrExtODT = 1 };
// QVCIFDataCCPChecksumParam::SetChecksumCalc stores this the same way: 0 gives
// QVCCPChkSumCalcActivePage and any other value gives QVCCPChkSumCalcBitOrWithOptPage.
enum QVTEnumCCPChkSumCalc : int {
  QVCCPChkSumCalcActivePage = 0,
  QVCCPChkSumCalcBitOrWithOptPage = 1
};

// QP_BLOB of a SOURCE: the DAQ list of the source.
class QV_EXPORT QVCIFDataCCPQPBlob {
 public:
  void SetDAQListNo(std::int32_t no) { daq_list_no_ = no; }
  void SetLENGTH(std::int32_t length) { length_ = length; }
  // Any nonzero int sets the flag and 0 clears it. The flags are plain bools with no Has... test,
  // so a cleared flag cannot be told from one never set.
  void SetIsCAN_ID_VARIABLE(int set) { can_id_variable_ = set != 0; }
  void SetIsREDUCTION_ALLOWED(int set) { reduction_allowed_ = set != 0; }
  void SetCAN_ID_FIXED(std::uint32_t id) { can_id_fixed_ = id; }
  // The parameter is std::uint8_t, so an int argument such as 300 is reduced modulo 256 by the
  // conversion and stored as 44.
  void SetFIRST_PID(std::uint8_t pid) { first_pid_ = pid; }
  // Returns a status because growing the list allocates. The setters that only store a number
  // return void and cannot fail.
  int AddRASTER(std::uint8_t raster);
  // Takes an int, while the RASTER section's AddEXCLUSIVE takes a std::uint8_t, so the two
  // GetEXCLUSIVEs return lists of different element types.
  int AddEXCLUSIVE(int raster);

  std::int32_t GetDAQListNo() const { return daq_list_no_; }
  // value_or(0) makes absence read as 0. A new blob has HasLENGTH false and GetLENGTH 0; after
  // SetLENGTH(0), HasLENGTH is true with the same 0, so test Has... before trusting the value.
  bool HasLENGTH() const { return length_.has_value(); }
  std::int32_t GetLENGTH() const { return length_.value_or(0); }
  bool IsCAN_ID_VARIABLE() const { return can_id_variable_; }
  bool IsREDUCTION_ALLOWED() const { return reduction_allowed_; }
  bool HasCAN_ID_FIXED() const { return can_id_fixed_.has_value(); }
  std::uint32_t GetCAN_ID_FIXED() const { return can_id_fixed_.value_or(0); }
  bool HasFIRST_PID() const { return first_pid_.has_value(); }
  std::uint8_t GetFIRST_PID() const { return first_pid_.value_or(0); }
  const std::vector<std::uint8_t>& GetRASTERs() const { return rasters_; }
  const std::vector<int>& GetEXCLUSIVEs() const { return exclusives_; }

 private:
  // Always present and starting at 0, with no Has... test, unlike the optional fields below it.
  std::int32_t daq_list_no_ = 0;
  std::optional<std::int32_t> length_;
  bool can_id_variable_ = false;
  bool reduction_allowed_ = false;
  std::optional<std::uint32_t> can_id_fixed_;
  std::optional<std::uint8_t> first_pid_;
  std::vector<std::uint8_t> rasters_;
  std::vector<int> exclusives_;
};

// SOURCE: one DAQ source (name, scaling unit, rate) with its QP_BLOB.
class QV_EXPORT QVCIFDataCCPSource {
 public:
  // Returns a status because copying the text allocates. The numeric setters next to it cannot
  // fail and return void.
  int SetDAQListName(const char* name);
  void SetBasicScalingUnit(int unit) { scaling_unit_ = unit; }
  void SetPeriodRate(std::int32_t rate) { period_rate_ = rate; }
  int SetDisplayIdentifier(const char* identifier);
  // The source holds at most one QP_BLOB in an optional, so a later call leaves only the newer
  // copy.
  int SetQP_BLOB(const QVCIFDataCCPQPBlob* qp_blob);

  const char* GetDAQListName() const { return daq_list_name_.c_str(); }
  int GetBasicScalingUnit() const { return scaling_unit_; }
  std::int32_t GetPeriodRate() const { return period_rate_; }
  bool HasDisplayIdentifier() const { return display_identifier_.has_value(); }
  // An absent identifier reads as "". Only HasDisplayIdentifier tells absence from a value that is
  // empty.
  const char* GetDisplayIdentifier() const {
    return display_identifier_ ? display_identifier_->c_str() : "";
  }
  // The QP_BLOB, or null when the source has none.
  const QVCIFDataCCPQPBlob* GetQP_BLOB() const { return qp_blob_ ? &*qp_blob_ : nullptr; }

 private:
  std::string daq_list_name_;
  int scaling_unit_ = 0;
  std::int32_t period_rate_ = 0;
  std::optional<std::string> display_identifier_;
  // Held by value inside the source, so copying the source copies the QP_BLOB too, and the pointer
  // from GetQP_BLOB points into this source object.
  std::optional<QVCIFDataCCPQPBlob> qp_blob_;
};

// RASTER: one event channel of the ECU.
class QV_EXPORT QVCIFDataCCPRaster {
 public:
  int SetName(const char* name);
  int SetShortName(const char* short_name);
  void SetRasterID(std::uint8_t id) { raster_id_ = id; }
  void SetUnit(int unit) { unit_ = unit; }
  void SetRate(std::int32_t rate) { rate_ = rate; }
  // Raster numbers here are std::uint8_t, the same type as SetRasterID and the event group's
  // AddRaster, so they range from 0 to 255.
  int AddEXCLUSIVE(std::uint8_t raster);

  const char* GetName() const { return name_.c_str(); }
  const char* GetShortName() const { return short_name_.c_str(); }
  std::uint8_t GetRasterID() const { return raster_id_; }
  int GetUnit() const { return unit_; }
  std::int32_t GetRate() const { return rate_; }
  const std::vector<std::uint8_t>& GetEXCLUSIVEs() const { return exclusives_; }

 private:
  std::string name_;
  std::string short_name_;
  std::uint8_t raster_id_ = 0;
  int unit_ = 0;
  std::int32_t rate_ = 0;
  std::vector<std::uint8_t> exclusives_;
};

// EVENT_GROUP: a named group of rasters.
class QV_EXPORT QVCIFDataCCPEventGroup {
 public:
  int SetName(const char* name);
  int SetShortName(const char* short_name);
  // Appends a raster number to a vector of std::uint8_t and returns a status, since growing the
  // vector allocates.
  int AddRaster(std::uint8_t raster);

  const char* GetName() const { return name_.c_str(); }
  const char* GetShortName() const { return short_name_.c_str(); }
  const std::vector<std::uint8_t>& GetRasters() const { return rasters_; }

 private:
  std::string name_;
  std::string short_name_;
  std::vector<std::uint8_t> rasters_;
};

// SEED_KEY: the libraries that compute the keys of the three access levels.
class QV_EXPORT QVCIFDataCCPSeedKey {
 public:
  int SetCALDll(const char* name);
  int SetDAQDll(const char* name);
  int SetPGMDll(const char* name);

  // The getters hand out the string's own buffer. It is never null, reads as "" when unset, and
  // stays valid until that name is set again or the object ends.
  const char* GetCALDll() const { return cal_dll_.c_str(); }
  const char* GetDAQDll() const { return daq_dll_.c_str(); }
  const char* GetPGMDll() const { return pgm_dll_.c_str(); }

 private:
  std::string cal_dll_;
  std::string daq_dll_;
  std::string pgm_dll_;
};

// CHECKSUM: the library that computes checksums.
class QV_EXPORT QVCIFDataCCPChecksum {
 public:
  int SetChecksumDllName(const char* name);
  // Same rule as the SEED_KEY getters: never null, and "" while no name has been set.
  const char* GetChecksumDllName() const { return dll_name_.c_str(); }

 private:
  std::string dll_name_;
};

// CAN_PARAM of the TP_BLOB.
class QV_EXPORT QVCIFDataCCPCanParam {
 public:
  void SetQuartzFreqECU(std::uint32_t frequency) { quartz_freq_ = frequency; }
  void SetBtr0(std::uint8_t btr0) { btr0_ = btr0; }
  void SetBtr1(std::uint8_t btr1) { btr1_ = btr1; }

  std::uint32_t GetQuartzFreqECU() const { return quartz_freq_; }
  std::uint8_t GetBtr0() const { return btr0_; }
  std::uint8_t GetBtr1() const { return btr1_; }

 private:
  // Plain fields that default to 0 and have no Has... test. Unlike the optional TP_BLOB values, a
  // 0 here cannot be told from a value never set.
  std::uint32_t quartz_freq_ = 0;
  std::uint8_t btr0_ = 0;
  std::uint8_t btr1_ = 0;
};

// CHECKSUM_PARAM of the TP_BLOB.
class QV_EXPORT QVCIFDataCCPChecksumParam {
 public:
  void SetCalcProc(std::uint32_t procedure) { calc_proc_ = procedure; }
  void SetMaxBlockLength(std::uint32_t length) { max_block_length_ = length; }
  void SetChecksumCalc(int calc) { checksum_calc_ = calc != 0 ? 1 : 0; }

  std::uint32_t GetCalcProc() const { return calc_proc_; }
  std::uint32_t GetMaxBlockLength() const { return max_block_length_; }
  bool HasChecksumCalc() const { return checksum_calc_.has_value(); }
  // Absent: QVCCPChkSumCalcBitOrWithOptPage.
  QVTEnumCCPChkSumCalc GetChecksumCalc() const {
    // value_or(1) makes absence read as QVCCPChkSumCalcBitOrWithOptPage. Because the setter stores
    // only 0 or 1, the cast always lands on a named enumerator. A new param gives HasChecksumCalc
    // false with value 1; after SetChecksumCalc(0) it gives true with QVCCPChkSumCalcActivePage.
    return static_cast<QVTEnumCCPChkSumCalc>(checksum_calc_.value_or(1));
  }

 private:
  std::uint32_t calc_proc_ = 0;
  std::uint32_t max_block_length_ = 0;
  std::optional<int> checksum_calc_;
};

// DEFINED_PAGES of the TP_BLOB: one memory page.
class QV_EXPORT QVCIFDataCCPDefinedPages {
 public:
  void SetMemPageNo(std::int32_t no) { page_no_ = no; }
  int SetMemPageName(const char* name);
  void SetMemPageAddrExt(std::int32_t extension) { addr_ext_ = extension; }
  void SetMemPageBaseAddr(std::uint32_t address) { base_addr_ = address; }
  void SetMemPageLength(std::uint32_t length) { length_ = length; }
  // Each SetIs... changes one bit of flags_ through SetFlag and leaves the other bits alone.
  // SetIsMemTypeRAM(1) then SetIsMemTypeFLASH(1) gives flags_ 5, with both IsMemTypeRAM and
  // IsMemTypeFLASH true, because nothing makes the memory types exclusive.
  void SetIsMemTypeRAM(int set) { SetFlag(kRAM, set); }
  void SetIsMemTypeROM(int set) { SetFlag(kROM, set); }
  void SetIsMemTypeFLASH(int set) { SetFlag(kFLASH, set); }
  void SetIsMemTypeEPROM(int set) { SetFlag(kEEPROM, set); }
  void SetIsRAMInitByECU(int set) { SetFlag(kRAMInitByECU, set); }
  void SetIsRAMInitByTOOL(int set) { SetFlag(kRAMInitByTool, set); }
  void SetIsAutoFLASHBack(int set) { SetFlag(kAutoFlashBack, set); }
  void SetIsFLASHBack(int set) { SetFlag(kFlashBack, set); }
  void SetIsDEFAULT(int set) { SetFlag(kDefault, set); }

  std::int32_t GetMemPageNo() const { return page_no_; }
  const char* GetMemPageName() const { return name_.c_str(); }
  std::int32_t GetMemPageAddrExt() const { return addr_ext_; }
  std::uint32_t GetMemPageBaseAddr() const { return base_addr_; }
  std::uint32_t GetMemPageLength() const { return length_; }
  // flags_ & kRAM yields the bit's value (1 here, or 256 for kDefault), and the conversion to bool
  // turns any nonzero result into true.
  bool IsMemTypeRAM() const { return flags_ & kRAM; }
  bool IsMemTypeROM() const { return flags_ & kROM; }
  bool IsMemTypeFLASH() const { return flags_ & kFLASH; }
  bool IsMemTypeEPROM() const { return flags_ & kEEPROM; }
  bool IsRAMInitByECU() const { return flags_ & kRAMInitByECU; }
  bool IsRAMInitByTOOL() const { return flags_ & kRAMInitByTool; }
  bool IsAutoFLASHBack() const { return flags_ & kAutoFlashBack; }
  bool IsFLASHBack() const { return flags_ & kFlashBack; }
  bool IsDEFAULT() const { return flags_ & kDefault; }

 private:
  // Nine distinct single bits with values 1 through 256, so each property is independent within
  // flags_.
  enum : unsigned {
    kRAM = 1u << 0,
    kROM = 1u << 1,
    kFLASH = 1u << 2,
    kEEPROM = 1u << 3,
    kRAMInitByECU = 1u << 4,
    kRAMInitByTool = 1u << 5,
    kAutoFlashBack = 1u << 6,
    kFlashBack = 1u << 7,
    kDefault = 1u << 8,
  };
  // Sets a bit with OR and clears it with AND of the complement. From flags_ 5, SetFlag(kRAM, 0)
  // gives 5 & ~1 = 4, and then SetFlag(kROM, 7) gives 4 | 2 = 6.
  void SetFlag(unsigned flag, int set) { flags_ = set != 0 ? (flags_ | flag) : (flags_ & ~flag); }

  std::int32_t page_no_ = 0;
  std::string name_;
  std::int32_t addr_ext_ = 0;
  std::uint32_t base_addr_ = 0;
  std::uint32_t length_ = 0;
  // A new page has all nine properties false.
  unsigned flags_ = 0;
};

// TP_BLOB: the transport layer parameters of the CCP connection.
class QV_EXPORT QVCIFDataCCPTPBlob {
 public:
  void SetCCPVersion(std::uint32_t version) { ccp_version_ = version; }
  void SetBlobVersion(std::uint32_t version) { blob_version_ = version; }
  void SetCANMessIDMaster(std::uint32_t id) { can_id_master_ = id; }
  void SetCANMessIDSlave(std::uint32_t id) { can_id_slave_ = id; }
  void SetStationAddress(std::uint32_t address) { station_address_ = address; }
  // Kept exactly as given, any int32 value, with no Has... test; a new blob reads 0.
  void SetByteOrder(std::int32_t order) { byte_order_ = order; }
  void SetBaudrate(std::uint32_t baudrate) { baudrate_ = baudrate; }
  // The four bit-timing values are optional bytes that read as 0 through their getters when
  // absent. HasSamplePoint and its siblings tell absence from a given 0.
  void SetSamplePoint(std::uint8_t value) { sample_point_ = value; }
  void SetSampleRate(std::uint8_t value) { sample_rate_ = value; }
  void SetBTLCycles(std::uint8_t value) { btl_cycles_ = value; }
  void SetSJW(std::uint8_t value) { sjw_ = value; }
  // Normalised to 0 or 1. The optional then records that the value was given, even when it equals
  // the default its getter reports when absent.
  void SetSyncEdge(int edge) { sync_edge_ = edge != 0 ? 1 : 0; }
  void SetDAQMode(int mode) { daq_mode_ = mode != 0 ? 1 : 0; }
  // Plain bools, so false and never set are the same.
  void SetBytesOnly(int set) { bytes_only_ = set != 0; }
  void SetResumeSupported(int set) { resume_supported_ = set != 0; }
  void SetStoreSupported(int set) { store_supported_ = set != 0; }
  void SetConsistency(int consistency) { consistency_ = consistency != 0 ? 1 : 0; }
  void SetAddressExtension(int extension) { address_extension_ = extension != 0 ? 1 : 0; }
  // Appends to optional_cmds_ and returns a status, since growing the vector allocates.
  int AddOptionalCmd(std::uint32_t command);
  // CAN_PARAM and CHECKSUM_PARAM are each held once in an optional, so a later call leaves only
  // the newer copy.
  int SetCanParam(const QVCIFDataCCPCanParam* can_param);
  int SetCheckSumParam(const QVCIFDataCCPChecksumParam* checksum_param);
  // Appends to a std::vector, which may reallocate. A pointer from GetDefinedPagesByIdx can be
  // invalidated by a later AddDefinedPages on the same blob, unlike the deque lists of the model.
  int AddDefinedPages(const QVCIFDataCCPDefinedPages* page);

  std::uint32_t GetCCPVersion() const { return ccp_version_; }
  std::uint32_t GetBlobVersion() const { return blob_version_; }
  std::uint32_t GetCANMessIDMaster() const { return can_id_master_; }
  std::uint32_t GetCANMessIDSlave() const { return can_id_slave_; }
  std::uint32_t GetStationAddress() const { return station_address_; }
  std::int32_t GetByteOrder() const { return byte_order_; }
  bool HasBaudrate() const { return baudrate_.has_value(); }
  std::uint32_t GetBaudrate() const { return baudrate_.value_or(0); }
  bool HasSamplePoint() const { return sample_point_.has_value(); }
  std::uint8_t GetSamplePoint() const { return sample_point_.value_or(0); }
  bool HasSampleRate() const { return sample_rate_.has_value(); }
  std::uint8_t GetSampleRate() const { return sample_rate_.value_or(0); }
  bool HasBTLCycles() const { return btl_cycles_.has_value(); }
  std::uint8_t GetBTLCycles() const { return btl_cycles_.value_or(0); }
  bool HasSJW() const { return sjw_.has_value(); }
  std::uint8_t GetSJW() const { return sjw_.value_or(0); }
  // Absence defaults differ by field: the sync edge falls back to 0, while DAQ mode, consistency
  // and address extension fall back to 1.
  bool HasSyncEdge() const { return sync_edge_.has_value(); }
  // Absent: QVCCPSyncEdgeSingle.
  QVTEnumCCPSyncEdge GetSyncEdge() const {
    return static_cast<QVTEnumCCPSyncEdge>(sync_edge_.value_or(0));
  }
  bool HasDAQMode() const { return daq_mode_.has_value(); }
  // Absent: QVCCPDAQModeBurst.
  QVTEnumCCPDAQMode GetDAQMode() const {
    return static_cast<QVTEnumCCPDAQMode>(daq_mode_.value_or(1));
  }
  bool IsBytesOnly() const { return bytes_only_; }
  bool IsResumeSupported() const { return resume_supported_; }
  bool IsStoreSupported() const { return store_supported_; }
  bool HasConsistency() const { return consistency_.has_value(); }
  // Absent: QVCCPConsistencyODT.
  QVTEnumCCPConsistency GetConsistency() const {
    return static_cast<QVTEnumCCPConsistency>(consistency_.value_or(1));
  }
  bool HasAddressExtension() const { return address_extension_.has_value(); }
  // Absent: QVCCPAddrExtODT.
  QVTEnumCCPAddrExt GetAddressExtension() const {
    return static_cast<QVTEnumCCPAddrExt>(address_extension_.value_or(1));
  }
  const std::vector<std::uint32_t>& GetOptionalCmds() const { return optional_cmds_; }
  // The CAN_PARAM / CHECKSUM_PARAM, or null when absent.
  const QVCIFDataCCPCanParam* GetCanParam() const { return can_param_ ? &*can_param_ : nullptr; }
  const QVCIFDataCCPChecksumParam* GetCheckSumParam() const {
    return checksum_param_ ? &*checksum_param_ : nullptr;
  }
  // The vector size cast to int. Valid indexes for GetDefinedPagesByIdx run from 0 to this count
  // minus 1.
  int GetNumberOfDefinedPages() const { return static_cast<int>(defined_pages_.size()); }
  // The page at `index` (from 0), or null when there is none.
  const QVCIFDataCCPDefinedPages* GetDefinedPagesByIdx(int index) const;

 private:
  std::uint32_t ccp_version_ = 0;
  std::uint32_t blob_version_ = 0;
  std::uint32_t can_id_master_ = 0;
  std::uint32_t can_id_slave_ = 0;
  std::uint32_t station_address_ = 0;
  std::int32_t byte_order_ = 0;
  std::optional<std::uint32_t> baudrate_;
  std::optional<std::uint8_t> sample_point_;
  std::optional<std::uint8_t> sample_rate_;
  std::optional<std::uint8_t> btl_cycles_;
  std::optional<std::uint8_t> sjw_;
  std::optional<int> sync_edge_;
  std::optional<int> daq_mode_;
  bool bytes_only_ = false;
  bool resume_supported_ = false;
  bool store_supported_ = false;
  std::optional<int> consistency_;
  std::optional<int> address_extension_;
  std::vector<std::uint32_t> optional_cmds_;
  std::optional<QVCIFDataCCPCanParam> can_param_;
  std::optional<QVCIFDataCCPChecksumParam> checksum_param_;
  std::vector<QVCIFDataCCPDefinedPages> defined_pages_;
};

// ADDRESS_MAPPING: a memory range of the ECU seen at another address.
class QV_EXPORT QVCIFDataAddressMapping {
 public:
  // Plain 32-bit values, each always present and defaulting to 0.
  void SetSourceAddress(std::uint32_t address) { source_ = address; }
  void SetDestinationAddress(std::uint32_t address) { destination_ = address; }
  void SetLength(std::uint32_t length) { length_ = length; }

  std::uint32_t GetSourceAddress() const { return source_; }
  std::uint32_t GetDestinationAddress() const { return destination_; }
  std::uint32_t GetLength() const { return length_; }

 private:
  std::uint32_t source_ = 0;
  std::uint32_t destination_ = 0;
  std::uint32_t length_ = 0;
};

// The ASAP1B_CCP IF_DATA of a module or memory segment.
class QV_EXPORT QVCIFDataCCP : public QVCIFDataBase {
 public:
  // Copy construction and assignment copy data_ as well as the QVCIFDataBase part. Pointers taken
  // from one model's ...ByIdx getters keep pointing into that model, not into the copy.
  QVCIFDataCCP();
  QVCIFDataCCP(const QVCIFDataCCP&);
  QVCIFDataCCP& operator=(const QVCIFDataCCP&);
  ~QVCIFDataCCP() override;

  // Reads ASAP1B_CCP IF_DATA text, with or without the surrounding
  // "/begin IF_DATA ASAP1B_CCP ... /end IF_DATA", and adds what it holds to
  // the model as the Set.../Add... operations would (sections that a model
  // holds once are replaced, lists grow). Returns 0, or a QVTEnumIFDataResult
  // with GetParseError telling why; on failure the model is unchanged.
  int Parse_IF_DATA(const char* text);

  // TP_BLOB, SEED_KEY and CHECKSUM are held once, so these Set... calls leave only the newest
  // copy. The Add... calls append to their lists.
  int SetTPBlob(const QVCIFDataCCPTPBlob* tp_blob);
  int AddSource(const QVCIFDataCCPSource* source);
  int AddRaster(const QVCIFDataCCPRaster* raster);
  int AddEventGroup(const QVCIFDataCCPEventGroup* event_group);
  int SetSeedKey(const QVCIFDataCCPSeedKey* seed_key);
  int SetChecksum(const QVCIFDataCCPChecksum* checksum);
  int AddAddressMapping(const QVCIFDataAddressMapping* mapping);

  // Removes every section; the descriptor stays. The model can be filled again.
  void FreeAllocatedMembers();

  // Sections held once: null when absent.
  const QVCIFDataCCPTPBlob* GetTPBlob() const { return data_.tp_blob ? &*data_.tp_blob : nullptr; }
  const QVCIFDataCCPSeedKey* GetSeedKey() const {
    return data_.seed_key ? &*data_.seed_key : nullptr;
  }
  const QVCIFDataCCPChecksum* GetChecksum() const {
    return data_.checksum ? &*data_.checksum : nullptr;
  }
  // Lists: the element at `index` (from 0), or null when there is none. A
  // pointer stays valid through later Add... and Parse_IF_DATA calls, until
  // FreeAllocatedMembers, an assignment to the model or its end.
  int GetNumberOfSources() const { return static_cast<int>(data_.sources.size()); }
  // Pair with GetNumberOfSources: valid indexes run from 0 to the count minus 1, and the count is
  // the deque size cast to int.
  const QVCIFDataCCPSource* GetSourceByIdx(int index) const;
  int GetNumberOfRasters() const { return static_cast<int>(data_.rasters.size()); }
  const QVCIFDataCCPRaster* GetRasterByIdx(int index) const;
  int GetNumberOfEventGroups() const { return static_cast<int>(data_.event_groups.size()); }
  const QVCIFDataCCPEventGroup* GetEventGroupByIdx(int index) const;
  int GetNumberOfAddressMappings() const { return static_cast<int>(data_.address_mappings.size()); }
  const QVCIFDataAddressMapping* GetAddressMappingByIdx(int index) const;

 private:
  // Moves every section of `add` into this model (sections held once are
  // replaced, lists grow); all or nothing: out of memory changes nothing.
  int Commit(QVCIFDataCCP&& add) noexcept;

  // Holds every section of the model in one struct. The descriptor and the parse report are
  // members of QVCIFDataBase and lie outside it.
  struct Data {
    // std::optional marks the sections held once: empty means absent, and the getters turn that
    // into null.
    std::optional<QVCIFDataCCPTPBlob> tp_blob;
    // A std::deque leaves references to its existing elements valid when appending at its end.
    // That is what keeps the list pointers from the ...ByIdx getters alive across later Add... and
    // Parse_IF_DATA calls.
    std::deque<QVCIFDataCCPSource> sources;
    std::deque<QVCIFDataCCPRaster> rasters;
    std::deque<QVCIFDataCCPEventGroup> event_groups;
    std::optional<QVCIFDataCCPSeedKey> seed_key;
    std::optional<QVCIFDataCCPChecksum> checksum;
    std::deque<QVCIFDataAddressMapping> address_mappings;
  };
  Data data_;
};
