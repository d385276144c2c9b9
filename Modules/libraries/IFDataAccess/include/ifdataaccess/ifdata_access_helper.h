// QVCIFDataAccessHelper: the lookup of an IF_DATA object through the
// variable-description interfaces, the reading of named section properties and
// the conversions of their value texts, shared by the IF_DATA readers.
//
// Value texts: a stored value may begin with a word and a blank ahead of the
// value proper ("UBYTE 12"); every numeric conversion drops everything up to
// and including the first blank (the whole text is used when there is none)
// and changes the value text it is given accordingly.
//
// COM errors: operations documented as throwing raise QvComError with the
// failed status (E_POINTER for a needed interface that is null); everything
// else returns a status.
#pragma once

#include <string>

#include "ifdata/ifdata_ccp.h"
#include "qvwin32/com_error.h"
#include "qvwin32/com_ptr.h"
#include "qvwin32/types.h"
#include "vardesc/qvvardesc.h"

class QVCIFDataAccessHelper {
 public:
  // Results of FindIFDataObject.
  static constexpr long kFound = 0;
  static constexpr long kNoUsableObject = -1;  // a module, or neither module nor segment
  static constexpr long kSegmentWithout = -3;  // a memory segment

  QVCIFDataAccessHelper() = default;
  QVCIFDataAccessHelper(const QVCIFDataAccessHelper&) = default;
  QVCIFDataAccessHelper& operator=(const QVCIFDataAccessHelper&) = default;
  virtual ~QVCIFDataAccessHelper();

  // Looks up the IF_DATA object named `wanted` (exactly, with case) among the
  // IF_DATA of `object` (a module or a memory segment). Returns 0 with either
  // `text` (the stored IF_DATA text, freed by its owner with CoTaskMemFree) or
  // `ifdata` (a structured object) set; else -1 for a module or an unusable
  // object, -3 for a memory segment, with `detail` saying why
  // (".(Details: ...)"). `walk_failed` (may be null) tells whether a COM error
  // interrupted the walk of the collection (rather than the IF_DATA being
  // absent). A failure to fetch the collection itself throws.
  long FindIFDataObject(IUnknown* object, const wchar_t* wanted, QvCoTaskPtr<char>& text,
                        QvComPtr<IDDIFDataObject>& ifdata, std::wstring& detail,
                        bool* walk_failed = nullptr);

  // Empties `value`, then reads property `name` of `section` into it.
  // Returns the negative COM status (value empty) when the property cannot be
  // read, 1 when it is the empty text, else 0. Throws E_POINTER for a null
  // section.
  long GetPropertyText(const wchar_t* name, IDDIFDataObjectGeneric* section, std::wstring& value);

  // Decimal, 32-bit: leading blanks skipped, an optional sign, up to the
  // first non-digit; 0 without a digit; clamped to the 32-bit range.
  LONG TextToLong(std::wstring& value);
  int TextToInt(std::wstring& value);
  // In `base` (16 accepts "0x") with the C library's wide conversion rules,
  // 32-bit; 0 when nothing converts.
  ULONG TextToULong(std::wstring& value, int base);
  LONG TextToSignedLong(std::wstring& value, int base);
  // 1 when `value` is not empty (the whole text), else 0.
  int TextIsSet(const std::wstring& value) const;
  // Cuts the first blank-separated token off `value` (with its blank) and
  // converts it with TextToULong; an empty token or text gives 0.
  ULONG NextToken(std::wstring& value, int base);
  // `name` for index 0; "name(#n+1)" for index n > 0.
  std::wstring AppendRepeatSuffix(const wchar_t* name, int index) const;
  // The scaling unit (CSE code) of a source blob's scaling-unit code.
  int MapScalingUnit(LONG code) const;
  // Reads "SourceAddress", "DestinationAddress" and "Length" (hexadecimal,
  // each required) into `mapping`; stops at the first that cannot be read and
  // returns its status, else 0. Values read before a failure stay set.
  long ReadAddressMapping(IDDIFDataObjectGeneric* section, QVCIFDataAddressMapping& mapping);

  // Walking the stored tree; each throws QvComError on a failed status and
  // E_POINTER on a null interface.
  LONG GetChildCount(IDDIFDataChildren* children);
  std::wstring GetObjectName(IDDIFDataObjectGeneric* node);
  // Calls read(name, child) for each child section of `section`, the count
  // asked again before each pass; stops at and returns the first negative
  // result, else 0. The statuses of fetching the children are not looked at:
  // a missing collection or child raises E_POINTER.
  template <class Read>
  long ForEachChild(IDDIFDataObjectGeneric* section, Read read) {
    QvComPtr<IDDIFDataChildren> children;
    (void)QvThrowIfNull(section)->get_Children(children.Put());
    (void)QvThrowIfNull(children.Get());
    for (LONG i = 0; i < GetChildCount(children.Get()); ++i) {
      QvComPtr<IDDIFDataObjectGeneric> child;
      (void)children->get_Item(i, child.Put());
      const long status = read(GetObjectName(QvThrowIfNull(child.Get())), child.Get());
      if (status < 0) return status;
    }
    return 0;
  }
  // Calls read(entry) for each SOURCE entry; a failed fetch of an entry or a
  // negative result of `read` ends the list: its status is returned and
  // *failed_index tells which entry (from 0). 0 when every entry was read.
  // `entries` (may be null) receives the number of entries.
  template <class Read>
  long ForEachSource(IDDSourceBlobs* sources, Read read, LONG* failed_index,
                     LONG* entries = nullptr) {
    LONG count = 0;
    (void)QvThrowIfFailed(QvThrowIfNull(sources)->get_Count(&count));
    if (entries) *entries = count;
    for (LONG i = 0; i < count; ++i) {
      QvComPtr<IDDSourceBlob> entry;
      long status = sources->get_Item(i, entry.Put());
      if (status >= 0) status = read(QvThrowIfNull(entry.Get()));
      if (status < 0) {
        *failed_index = i;
        return status;
      }
    }
    return 0;
  }
  // The second text of a report on SOURCE entry `index`: "->SOURCE No.<index>".
  static std::wstring SourceEntryText(LONG index);
  // The second text of the report on an IF_DATA object `name` that holds
  // neither SOURCE entries nor sections: a blob whose text the view could not
  // give. Reading it as an empty model would pass a missing IF_DATA off as a
  // read one.
  static std::wstring NothingStoredText(const wchar_t* name);
  // The generic interface of a SOURCE entry, with its rate truncated toward
  // zero (saturated to 32 bits) and its scaling-unit code mapped with
  // MapScalingUnit. Throws on a failed query, rate or scaling unit.
  QvComPtr<IDDIFDataObjectGeneric> ReadSourceBlob(IDDSourceBlob* blob, int* period_rate,
                                                  int* scaling_unit);
  // Item 0 of the children of `node` (a source's QP_BLOB), or null when the
  // children or the item cannot be fetched.
  QvComPtr<IDDIFDataObjectGeneric> FirstChild(IDDIFDataObjectGeneric* node);

  // Reads a structured IF_DATA object: first its SOURCE collection with
  // read_sources(IDDSourceBlobs*), whose negative result (already reported)
  // is returned as it is; then each section below it with
  // read_section(name, section), the count asked again before each pass.
  // Failures go to report(number, second text), whose result is returned:
  // 199 "SOURCEs" when the SOURCE collection cannot be fetched, 199 without
  // text when the children or a child cannot, 102 "->" + name when
  // read_section fails. Otherwise returns the last section's status (0 when
  // there is none). `sections` (may be null) receives the number of sections.
  template <class Sources, class Section, class Report>
  long ReadStructured(IDDIFDataObject* ifdata, Sources read_sources, Section read_section,
                      Report report, LONG* sections = nullptr) {
    QvComPtr<IDDSourceBlobs> sources;
    if (FAILED(ifdata->get_Sources(sources.Put())) || !sources) return report(199, L"SOURCEs");
    long status = read_sources(sources.Get());
    if (status < 0) return status;

    QvComPtr<IDDIFDataObjectGeneric> generic =
        Query<IDDIFDataObjectGeneric>(ifdata, IID_IDDIFDataObjectGeneric);
    QvComPtr<IDDIFDataChildren> children;
    if (FAILED(generic->get_Children(children.Put())) || !children) return report(199, nullptr);
    LONG i = 0;
    for (; i < GetChildCount(children.Get()); ++i) {
      QvComPtr<IDDIFDataObjectGeneric> child;
      if (FAILED(children->get_Item(i, child.Put())) || !child) return report(199, nullptr);
      const std::wstring name = GetObjectName(child.Get());
      status = read_section(name, child.Get());
      if (status < 0) return report(102, (L"->" + name).c_str());
    }
    if (sections) *sections = i;
    return status;
  }

  template <class I>
  QvComPtr<I> Query(IUnknown* object, REFIID iid) {
    QvComPtr<I> out;
    (void)QvThrowIfFailed(QvThrowIfNull(object)->QueryInterface(iid, out.PutVoid()));
    (void)QvThrowIfNull(out.Get());
    return out;
  }

 private:
  long TakeMatch(IDDIFDataObject* item, QvCoTaskPtr<char>& text, QvComPtr<IDDIFDataObject>& ifdata);
};
