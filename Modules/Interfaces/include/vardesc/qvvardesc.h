// The variable-description interfaces (type library QVVarDescLib2) through
// which a device driver's IF_DATA readers see the data dictionary's modules
// and memory segments. Objects are reference counted (IUnknown); every
// operation returns an HRESULT (negative on failure) and indexes count from 0.
//
// Ownership: an interface handed out through an out parameter carries one
// reference that the caller releases. A text handed out (wide names and
// values, the narrow IF_DATA text) is a fresh CoTaskMemAlloc block that the
// caller frees with CoTaskMemFree, also when it is "".
//
// Only the operations that the readers call are declared, in the order in
// which they stand in each interface.
#pragma once

#include "qvwin32/com.h"

struct IDDIFDataObjects;
struct IDDIFDataObject;
struct IDDIFDataTextHolder;
struct IDDIFDataText;
struct IDDIFDataObjectGeneric;
struct IDDIFDataChildren;
struct IDDSourceBlobs;
struct IDDSourceBlob;

// {2EE0A090-2C26-44F2-880C-074F75B9F095}
constexpr IID IID_IDDModule = {
    0x2EE0A090, 0x2C26, 0x44F2, {0x88, 0x0C, 0x07, 0x4F, 0x75, 0xB9, 0xF0, 0x95}};
// {6D2F98AC-8478-4E1F-B38C-89B86A83169B}
constexpr IID IID_IDDMemorySegment = {
    0x6D2F98AC, 0x8478, 0x4E1F, {0xB3, 0x8C, 0x89, 0xB8, 0x6A, 0x83, 0x16, 0x9B}};
// {891035BE-17BA-48DE-857C-94940CDA04A1}
constexpr IID IID_IDDIFDataObjects = {
    0x891035BE, 0x17BA, 0x48DE, {0x85, 0x7C, 0x94, 0x94, 0x0C, 0xDA, 0x04, 0xA1}};
// {373B1207-3D45-47DD-A7EB-408C2224F918}
constexpr IID IID_IDDIFDataObject = {
    0x373B1207, 0x3D45, 0x47DD, {0xA7, 0xEB, 0x40, 0x8C, 0x22, 0x24, 0xF9, 0x18}};
// {2CE7D1C3-88AF-4EFF-8CFC-56414B8FC685}: ours; the readers never query it.
constexpr IID IID_IDDIFDataTextHolder = {
    0x2CE7D1C3, 0x88AF, 0x4EFF, {0x8C, 0xFC, 0x56, 0x41, 0x4B, 0x8F, 0xC6, 0x85}};
// {C350067A-CD14-449A-B635-12C8A2C03F23}
constexpr IID IID_IDDIFDataText = {
    0xC350067A, 0xCD14, 0x449A, {0xB6, 0x35, 0x12, 0xC8, 0xA2, 0xC0, 0x3F, 0x23}};
// {89503976-E342-48E9-AE8F-1F993E311308}
constexpr IID IID_IDDIFDataObjectGeneric = {
    0x89503976, 0xE342, 0x48E9, {0xAE, 0x8F, 0x1F, 0x99, 0x3E, 0x31, 0x13, 0x08}};
// {298A298A-BAFA-4C05-BD1A-4B95394B2414}
constexpr IID IID_IDDIFDataChildren = {
    0x298A298A, 0xBAFA, 0x4C05, {0xBD, 0x1A, 0x4B, 0x95, 0x39, 0x4B, 0x24, 0x14}};
// {BC970163-6A75-41EE-9911-958F93DC2686}
constexpr IID IID_IDDSourceBlobs = {
    0xBC970163, 0x6A75, 0x41EE, {0x99, 0x11, 0x95, 0x8F, 0x93, 0xDC, 0x26, 0x86}};
// {F34614AB-26D5-498E-9B38-4BE0C58CB8CD}
constexpr IID IID_IDDSourceBlob = {
    0xF34614AB, 0x26D5, 0x498E, {0x9B, 0x38, 0x4B, 0xE0, 0xC5, 0x8C, 0xB8, 0xCD}};

// A module of the dictionary.
struct IDDModule : IUnknown {
  // Its IF_DATA objects (never null on success; count 0 when it has none).
  virtual HRESULT STDMETHODCALLTYPE get_IF_DATA(IDDIFDataObjects** collection) = 0;

 protected:
  ~IDDModule() = default;
};

// A memory segment of the dictionary.
struct IDDMemorySegment : IUnknown {
  // The segment's name ("MemorySegmentName", else the object's name).
  virtual HRESULT STDMETHODCALLTYPE get_Name(wchar_t** name) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IF_DATA(IDDIFDataObjects** collection) = 0;

 protected:
  ~IDDMemorySegment() = default;
};

struct IDDIFDataObjects : IUnknown {
  // E_INVALIDARG (and *item null) for an index out of range.
  virtual HRESULT STDMETHODCALLTYPE get_Item(LONG index, IDDIFDataObject** item) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Count(LONG* count) = 0;

 protected:
  ~IDDIFDataObjects() = default;
};

// One IF_DATA object; it also answers IDDIFDataObjectGeneric.
struct IDDIFDataObject : IUnknown {
  // Its content type (the IF_DATA name, e.g. "ASAP1B_CCP").
  virtual HRESULT STDMETHODCALLTYPE get_Name(wchar_t** name) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_TextHolder(IDDIFDataTextHolder** holder) = 0;
  // Its SOURCE entries (never null on success; count 0 when none).
  virtual HRESULT STDMETHODCALLTYPE get_Sources(IDDSourceBlobs** sources) = 0;

 protected:
  ~IDDIFDataObject() = default;
};

// The IF_DATA text of an object: item 0 when the object carries a text; item
// 0 fails (E_INVALIDARG, *text null) for a structured object.
struct IDDIFDataTextHolder : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Item(LONG index, IDDIFDataText** text) = 0;

 protected:
  ~IDDIFDataTextHolder() = default;
};

struct IDDIFDataText : IUnknown {
  // *length: the text's bytes without the zero; *text: the UTF-8 text, zero
  // terminated, a fresh CoTaskMemAlloc copy on every call.
  virtual HRESULT STDMETHODCALLTYPE GetData(LONG* length, char** text) = 0;

 protected:
  ~IDDIFDataText() = default;
};

// A node with a name, text properties and child sections: an IF_DATA object,
// a section, or a SOURCE entry.
struct IDDIFDataObjectGeneric : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Name(wchar_t** name) = 0;
  // The value of property `name` as text. A missing property fails
  // (TYPE_E_ELEMENTNOTFOUND, *value null); an empty one gives "" and S_OK.
  virtual HRESULT STDMETHODCALLTYPE GetPropertyValue(const wchar_t* name, wchar_t** value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Children(IDDIFDataChildren** children) = 0;

 protected:
  ~IDDIFDataObjectGeneric() = default;
};

struct IDDIFDataChildren : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Item(LONG index, IDDIFDataObjectGeneric** item) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Count(LONG* count) = 0;

 protected:
  ~IDDIFDataChildren() = default;
};

struct IDDSourceBlobs : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Item(LONG index, IDDSourceBlob** item) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Count(LONG* count) = 0;

 protected:
  ~IDDSourceBlobs() = default;
};

// One SOURCE entry; it also answers IDDIFDataObjectGeneric.
struct IDDSourceBlob : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Rate(double* rate) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ScalingUnit(LONG* code) = 0;

 protected:
  ~IDDSourceBlob() = default;
};
