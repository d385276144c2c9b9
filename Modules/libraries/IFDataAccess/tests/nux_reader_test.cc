// The NUX reader over a real dictionary: both devices on both roads (stored
// text, stored sections written by the IF_DATA library) give the model of a
// direct parse; the device-dependent fields, the lookup's failures, failing
// sections and sources, the configuration list, and a memory segment's NUX
// stored as a plain blob.
#include <gtest/gtest.h>

#include <cstring>

#include "ifdata/ifdata_parser.h"
#include "ifdataaccess/ifdata_nux_access.h"
#include "nux_sample.h"
#include "qvddapi/qvddfault.h"
#include "qvwin32/com_error.h"
#include "stored_tree.h"

using namespace qvddapi;

namespace {

// Every section NUX_VRA1 has, the ones both devices share included.
constexpr char kVra[] = R"(/begin IF_DATA NUX_VRA1
  /begin SOURCE "Fast" 3 10 /begin QP_BLOB 1 2 -3 /end QP_BLOB /end SOURCE
  /begin SOURCE "Slow" 4 7 /end SOURCE
  /begin TP_BLOB 0x10 0x2000 0x30 0x4000 "VRA" "Adapter" "" "ECU" "Gearbox" 2
    /begin QUORVEL_SERVICES 1 2 3 -4 1 0 1 0 1 7 /end QUORVEL_SERVICES
    CODE_CHK 0x1 0x2 0x3 0x4
    INTERNAL_DAQ_INFO 2 3
    /begin QUORVEL_CMD_SERVICE 0xD000 /end QUORVEL_CMD_SERVICE
    /begin VARIABLE_NUX_CONFIG_DATA 0x5 VARIABLE_NUX_CONFIG_LIST 0xA 0xB /end VARIABLE_NUX_CONFIG_DATA
  /end TP_BLOB
/end IF_DATA)";

const char* Sample(int device) { return device == 0 ? kVra : nuxtest::kPlo; }
const char* IFDataName(int device) { return device == 0 ? "NUX_VRA1" : "NUX_PLO1"; }

// What a direct parse of `text` gives for `device`.
std::string Expected(int device, const char* text) {
  QVCIFDataVRA vra;
  QVCIFDataPLO plo;
  QVDDCIFDataNUXBase& model = device == 0 ? static_cast<QVDDCIFDataNUXBase&>(vra) : plo;
  EXPECT_EQ(model.Parse_IF_DATA(nullptr, text), 0) << model.GetParseError();
  return Dump(model);
}

class NuxReader : public ::testing::Test {
 protected:
  long Read(QVCIFDataNUXAccess& reader, DDHandle handle) {
    (void)reader.Create();
    return reader.ReadParameters(StoredDictionary::View(handle).Get());
  }
  // The one report of `reader`, checked against number and texts.
  static void ExpectOneReport(const QVCIFDataNUXAccess& reader, long number, const wchar_t* text1,
                              const wchar_t* text2, long status) {
    ASSERT_EQ(reader.GetReports().size(), 1u);
    const QvErrReport& r = reader.GetReports()[0];
    EXPECT_EQ(r.number, number);
    EXPECT_EQ(r.has_text1, text1 != nullptr);
    if (text1) {
      EXPECT_EQ(r.text1, text1);
    }
    EXPECT_EQ(r.has_text2, text2 != nullptr);
    if (text2) {
      EXPECT_EQ(r.text2, text2);
    }
    EXPECT_EQ(r.status, status);
    EXPECT_LT(status, 0);
  }
  // A structured NUX_PLO1 object below the segment with a full TP_Blob.
  StoredNode PloTPBlob(StoredNode ifd) {
    return ifd.Section("TP_Blob", {{"Version", "0x1"},
                                   {"StartAddressHardwareVars", "0x2"},
                                   {"LengthSpecialVar", "0x3"},
                                   {"TriggerAddress", "0x4"},
                                   {"DeviceName", "d"},
                                   {"DeviceType", "t"},
                                   {"DeviceComment", "c"},
                                   {"ECUName", "e"},
                                   {"ECUDescription", "x"},
                                   {"ServiceType", "UWORD 3"}});
  }
  StoredDictionary dd_;
};

// Both devices, module and segment, text and sections: the model of a direct
// parse of the same IF_DATA, descriptor and device included.
TEST_F(NuxReader, BothDevicesOnBothRoadsGiveTheModelOfTheirText) {
  for (int device : {0, 1}) {
    for (bool segment : {false, true}) {
      for (bool text : {false, true}) {
        SCOPED_TRACE(::testing::Message()
                     << "device " << device << (segment ? " segment" : " module")
                     << (text ? " text" : " sections"));
        StoredDictionary dd;
        const DDHandle owner = segment ? dd.segment.GetHandle() : dd.module.GetHandle();
        if (text && segment) dd.WithText(dd.segment, IFDataName(device), Sample(device));
        if (text && !segment) dd.WithText(dd.module, IFDataName(device), Sample(device));
        if (!text) {
          QVCIFDataVRA vra;
          QVCIFDataPLO plo;
          QVDDCIFDataNUXBase& model = device == 0 ? static_cast<QVDDCIFDataNUXBase&>(vra) : plo;
          ASSERT_EQ(model.Parse_IF_DATA(nullptr, Sample(device)), 0);
          QVCIFDataParser writer;
          ASSERT_EQ(writer.WriteCpp2DD(&model, owner,
                                       segment ? QVObjectKindMemorySegment : QVObjectKindModule),
                    0)
              << writer.GetError();
        }
        // The other device's IF_DATA beside it is not read.
        dd.Structured(dd.module, IFDataName(1 - device)).Section("TP_Blob");
        QVCIFDataNUXAccess reader(device);
        EXPECT_EQ(Read(reader, owner), 0);
        EXPECT_TRUE(reader.GetReports().empty());
        EXPECT_EQ(Dump(reader), Expected(device, Sample(device)));
      }
    }
  }
}

TEST_F(NuxReader, ReaderWithoutDeviceReports150) {
  dd_.WithText(dd_.module, "NUX_VRA1", kVra);
  for (int device : {-1, 2}) {
    QVCIFDataNUXAccess reader(device);
    EXPECT_EQ(reader.GetCurrentDevice(), -1);
    EXPECT_STREQ(reader.GetIFDataName(), "");
    EXPECT_EQ(reader.ReadParameters(StoredDictionary::View(dd_.module.GetHandle()).Get()), 0);
    EXPECT_TRUE(reader.GetReports().empty());  // not yet created
    const long status = Read(reader, dd_.module.GetHandle());
    ExpectOneReport(reader, 150, nullptr, nullptr, status);
    EXPECT_EQ(reader.GetTPBlob(), nullptr);
  }
  QVCIFDataNUXAccess plo(1);
  EXPECT_EQ(plo.Create(), 0);
  EXPECT_EQ(plo.GetModuleName(), L"IFDataAccess");
  EXPECT_EQ(plo.GetModuleNumber(), 1000);
  EXPECT_STREQ(plo.GetCurrentDeviceName(), "NUX_PLO1");
  EXPECT_STREQ(plo.GetIFDataName(), "NUX_PLO1");
  // A copy keeps the device, the created state and the model.
  QVCIFDataNUXAccess vra(0), copy(vra);
  (void)vra.Create();
  copy = vra;
  EXPECT_EQ(copy.ReadParameters(StoredDictionary::View(dd_.module.GetHandle()).Get()), 0);
  EXPECT_EQ(Dump(copy), Expected(0, kVra));
}

// The lookup's failures are errors for a module and a memory segment alike.
TEST_F(NuxReader, MissingIFDataIsReportedAsAnError) {
  dd_.WithText(dd_.segment, "ASAP1B_CCP", "");
  dd_.Structured(dd_.module, "nux_plo1");
  struct Case {
    DDHandle object;
    const wchar_t* detail;
  } cases[] = {
      {dd_.segment.GetHandle(), L".(Details: The 'seg' contains no 'NUX_PLO1' IF_DATA)"},
      {dd_.module.GetHandle(), L".(Details: The 'MODULE' contains no 'NUX_PLO1' IF_DATA)"},
      {dd_.variable, L".(Details: Invalid pointer for '->IF_DATA')"},
  };
  for (const Case& c : cases) {
    QVCIFDataNUXAccess reader(1);
    const long status = Read(reader, c.object);
    ExpectOneReport(reader, 199, L"NUX_PLO1", c.detail, status);
  }
}

TEST_F(NuxReader, TextThatDoesNotParseReports100AndChangesNothing) {
  dd_.WithText(dd_.module, "NUX_VRA1", "/begin IF_DATA NUX_VRA1 /begin TP_BLOB 1 /end IF_DATA");
  QVCIFDataNUXAccess reader(0);
  const long status = Read(reader, dd_.module.GetHandle());
  ExpectOneReport(reader, 100, L"NUX_VRA1", nullptr, status);
  EXPECT_EQ(reader.GetTPBlob(), nullptr);
}

// Device 1 reads TriggerType, NumberOfBitsPerSubInterrupt and
// MailboxParamSize; device 0 ignores them even when they are there.
TEST_F(NuxReader, DeviceOneOnlyFields) {
  for (int device : {0, 1}) {
    for (bool mailbox : {true, false}) {
      SCOPED_TRACE(::testing::Message() << "device " << device << " mailbox " << mailbox);
      StoredDictionary dd;
      StoredNode ifd = dd.Structured(dd.segment, IFDataName(device));
      ifd.Source("SOURCE", 2.9, 1, {{"SourceBlobName", "R"}, {"TriggerType", "2"}});
      StoredNode services =
          PloTPBlob(ifd).Section("QUORVEL_SERVICES", {{"MemBlockStartAddress", "0x10"},
                                                      {"MemBlockLength", "0x20"},
                                                      {"ServiceConfigSectionOffset", "0x30"},
                                                      {"MaxNumberOfServices", "SLONG -5"},
                                                      {"EnableSupport64Bit", "1"},
                                                      {"EnableSupport32Bit", "1"},
                                                      {"EnableSupport16Bit", "0"},
                                                      {"EnableSupport8Bit", "1"},
                                                      {"EnableSupportBlockCopy", "0"},
                                                      {"MaxNumberOfSubInterrupts", "4"},
                                                      {"NumberOfBitsPerSubInterrupt", "8"}});
      if (mailbox) services.Texts({{"MailboxParamSize", "0x1F"}});
      QVCIFDataNUXAccess reader(device);
      ASSERT_EQ(Read(reader, dd.segment.GetHandle()), 0);
      const QVDDCIFDataNUXSource* source = reader.GetSourceByIdx(0);
      ASSERT_NE(source, nullptr);
      EXPECT_EQ(source->PeriodRate, 2);
      EXPECT_EQ(source->ScalingUnit, 8);
      EXPECT_STREQ(source->GetRasterName(), "R");
      EXPECT_EQ(source->GetQPBlob(), nullptr);
      EXPECT_EQ(source->TriggerType, device == 1 ? 2 : 0);
      const QVCIFDataNUXQuorvelServices* q = reader.GetTPBlob()->GetQuorvelServices();
      ASSERT_NE(q, nullptr);
      EXPECT_EQ(q->MaxNumberOfServices, -5);
      EXPECT_EQ(q->ServiceConfigSectionOffset, 0x30u);
      EXPECT_EQ(q->EnableSupport8Bit, 1);
      EXPECT_EQ(q->NumberOfBitsPerSubInterrupt, device == 1 ? 8 : 0);
      EXPECT_EQ(q->MailboxParamSize, device == 1 && mailbox ? 0x1Fu : 0u);
      EXPECT_EQ(q->MailboxParamSizeGiven, device == 1 && mailbox ? 1 : 0);
      EXPECT_EQ(reader.GetTPBlob()->ServiceType, 3);
    }
  }
}

// A section or SOURCE entry that lacks a required value fails with 102 and
// its name; what was read before it stays, nothing of it is kept.
TEST_F(NuxReader, FailingSectionsAndSources) {
  struct Case {
    const char* name;
    void (*store)(StoredNode ifd, StoredNode tp);
    const wchar_t* text2;
    int sources;
  } cases[] = {
      {"second source without TriggerType",
       [](StoredNode ifd, StoredNode) {
         ifd.Source("SOURCE", 1, 0, {{"SourceBlobName", "a"}, {"TriggerType", "1"}});
         ifd.Source("SOURCE(#2)", 1, 0, {{"SourceBlobName", "b"}});
       },
       L"->SOURCE No.1", 1},
      {"QP_BLOB without AddressExtension",
       [](StoredNode ifd, StoredNode) {
         ifd.Source("SOURCE", 1, 0, {{"SourceBlobName", "a"}, {"TriggerType", "1"}})
             .Section("QP_BLOB", {{"ServiceID", "1"}, {"AddressTableFormat", "2"}});
       },
       L"->SOURCE No.0", 0},
      {"CODE_CHK without its last value",
       [](StoredNode, StoredNode tp) {
         tp.Section("CODE_CHK(A2ML_STRUCT)", {{"CodeAddressInParameters", "1"},
                                              {"CodeLengthInParameters", "2"},
                                              {"CodeAddressInDAQRAM", "3"}});
       },
       L"->TP_Blob", 0},
      {"QUORVEL_CMD_SERVICE without MailboxAddress",
       [](StoredNode, StoredNode tp) {
         tp.Section("QUORVEL_CMD_SERVICE", {{"MailboxParamSize", "0x4"}});
       },
       L"->TP_Blob", 0},
      {"INTERNAL_DAQ_INFO without NumberOfEntries",
       [](StoredNode, StoredNode tp) {
         tp.Section("INTERNAL_DAQ_INFO(A2ML_STRUCT)", {{"MaxNumberOfDAQLists", "1"}});
       },
       L"->TP_Blob", 0},
      {"VARIABLE_NUX_CONFIG_DATA without Version",
       [](StoredNode, StoredNode tp) {
         tp.Section("VARIABLE_NUX_CONFIG_DATA", {{"VariableNUXConfigList", "L 0x1"}});
       },
       L"->TP_Blob", 0},
      {"QUORVEL_SERVICES without NumberOfBitsPerSubInterrupt",
       [](StoredNode, StoredNode tp) {
         StoredNode s = tp.Section("QUORVEL_SERVICES");
         for (const char* name :
              {"MemBlockStartAddress", "MemBlockLength", "ServiceConfigSectionOffset",
               "MaxNumberOfServices", "EnableSupport64Bit", "EnableSupport32Bit",
               "EnableSupport16Bit", "EnableSupport8Bit", "EnableSupportBlockCopy",
               "MaxNumberOfSubInterrupts"})
           s.Texts({{name, "1"}});
       },
       L"->TP_Blob", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoredDictionary dd;
    StoredNode ifd = dd.Structured(dd.segment, "NUX_PLO1");
    c.store(ifd, PloTPBlob(ifd));
    QVCIFDataNUXAccess reader(1);
    const long status = Read(reader, dd.segment.GetHandle());
    ExpectOneReport(reader, 102, L"NUX_PLO1", c.text2, status);
    EXPECT_EQ(reader.GetNumberOfSources(), c.sources);
    EXPECT_EQ(reader.GetTPBlob(), nullptr);
  }
}

// Children are chosen by the text their name contains; others, at the top
// and below TP_Blob, are skipped.
TEST_F(NuxReader, OnlyKnownSectionsAreRead) {
  StoredNode ifd = dd_.Structured(dd_.module, "NUX_VRA1");
  ifd.Section("XCP", {{"Version", "not read"}});
  StoredNode tp = PloTPBlob(ifd);
  ifd.Section("RASTER");
  tp.Section("CODE_CHK");  // not the stored struct's name
  tp.Section("KP_BLOB");
  tp.Section("INTERNAL_DAQ_INFO(A2ML_STRUCT)#2",
             {{"MaxNumberOfDAQLists", "9"}, {"NumberOfEntries", "UWORD 10"}});
  QVCIFDataNUXAccess reader(0);
  EXPECT_EQ(Read(reader, dd_.module.GetHandle()), 0);
  const QVCIFDataNUXTPBlob* blob = reader.GetTPBlob();
  ASSERT_NE(blob, nullptr);
  EXPECT_EQ(blob->GetCodeChk(), nullptr);
  ASSERT_NE(blob->GetPLOInternalDAQInfo(), nullptr);
  EXPECT_EQ(blob->GetPLOInternalDAQInfo()->NumberOfEntries, 10);
  EXPECT_STREQ(blob->GetECUDescription(), "x");
}

// The list's first word is dropped, then every blank-separated token is one
// hexadecimal value; two blanks in a row give a 0.
TEST_F(NuxReader, ConfigurationList) {
  struct Case {
    const char* list;
    std::vector<std::uint32_t> elements;
  } cases[] = {
      {"VARIABLE_NUX_CONFIG_LIST 0x1 0x2 0x3", {1, 2, 3}},
      {"LIST 1F  0x3", {0x1F, 0, 3}},
      {"LIST 0x1 ", {1}},
      {"VARIABLE_NUX_CONFIG_LIST", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    StoredDictionary dd;
    StoredNode ifd = dd.Structured(dd.module, "NUX_VRA1");
    PloTPBlob(ifd).Section("VARIABLE_NUX_CONFIG_DATA",
                           {{"Version", "ULONG 0x12"}, {"VariableNUXConfigList", c.list}});
    QVCIFDataNUXAccess reader(0);
    ASSERT_EQ(Read(reader, dd.module.GetHandle()), 0);
    const QVCIFDataNUXVarNUXConfigData* data = reader.GetTPBlob()->GetPLOVarNUXConfigData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Version, 0x12u);
    EXPECT_EQ(data->GetVariableNUXCfgElements(), c.elements);
  }
}

// A memory segment's NUX is stored as a plain blob by the A2L import: its
// text is read from the blob's data; a blob without text is no empty model.
TEST_F(NuxReader, SegmentNuxStoredAsABlob) {
  for (const char* data : {nuxtest::kPlo, ""}) {
    StoredDictionary dd;
    DDStatus st = DD_OK;
    QVCDDIFData ifdata = dd.segment.AddIF_DATA(&st);
    DDHandle blob = kDDNoHandle;
    ASSERT_EQ(ifdata.SetContentType("NUX_PLO1") | ifdata.CreateBlob(&blob), DD_OK);
    ASSERT_EQ(QVCDDObject(blob).WriteUInt8Vector2DDK(
                  "Data", reinterpret_cast<const std::uint8_t*>(data), std::strlen(data), 0),
              DD_OK);
    QVCIFDataNUXAccess reader(1);
    const long status = Read(reader, dd.segment.GetHandle());
    if (*data) {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(Dump(reader), Expected(1, nuxtest::kPlo));
      continue;
    }
    ExpectOneReport(reader, 199, L"NUX_PLO1",
                    L".(Details: The 'NUX_PLO1' IF_DATA holds neither a text nor sections)",
                    status);
    EXPECT_EQ(reader.GetTPBlob(), nullptr);
  }
}

// Failures of the stored tree: each reported with the device's name where
// the reader looks at the status (the segment's walk too), raised where not.
TEST_F(NuxReader, InjectedFailuresAreReportedOrRaised) {
  StoredNode ifd = dd_.Structured(dd_.segment, "NUX_PLO1");
  ifd.Source("SOURCE", 1, 0, {{"SourceBlobName", "a"}, {"TriggerType", "1"}});
  PloTPBlob(ifd).Section("INTERNAL_DAQ_INFO(A2ML_STRUCT)",
                         {{"MaxNumberOfDAQLists", "1"}, {"NumberOfEntries", "2"}});
  struct Reported {
    const char* op;
    std::uint32_t nth;
    long number;
    const wchar_t* text2;
  } reported[] = {
      {"IDDIFDataObjects::get_Count", 1, 199,
       L".(Details: Exception while processing IF_DATA collection for 'seg')"},
      {"IDDIFDataObject::get_Sources", 1, 199, L"SOURCEs"},
      {"IDDSourceBlobs::get_Item", 1, 102, L"->SOURCE No.0"},
      // the first call is the source's (its QP_BLOB), the second the IF_DATA object's
      {"IDDIFDataObjectGeneric::get_Children", 2, 199, nullptr},
  };
  for (const Reported& r : reported) {
    SCOPED_TRACE(r.op);
    QVCIFDataNUXAccess reader(1);
    (void)reader.Create();
    QvDDFaultInject(r.op, r.nth, 5003);
    const long status =
        reader.ReadParameters(StoredDictionary::View(dd_.segment.GetHandle()).Get());
    QvDDFaultClear();
    ExpectOneReport(reader, r.number, L"NUX_PLO1", r.text2, status);
  }
  QVCIFDataNUXAccess reader(1);
  (void)reader.Create();
  QvDDFaultInjectByName("IDDIFDataChildren::get_Item", "INTERNAL_DAQ_INFO(A2ML_STRUCT)", 5003);
  try {
    (void)reader.ReadParameters(StoredDictionary::View(dd_.segment.GetHandle()).Get());
    ADD_FAILURE() << "raised nothing";
  } catch (const QvComError& e) {
    EXPECT_EQ(e.Error(), E_POINTER);  // the child's status is not looked at
  }
  QvDDFaultClear();
  EXPECT_TRUE(reader.GetReports().empty());
}

}  // namespace
