// Builds stored IF_DATA in a fresh in-memory dictionary through the
// dictionary API, in the structured form the A2L import writes: an IF_DATA
// object (content type = IF_DATA name) with child sections named by keyword
// that carry text properties, and SOURCE entries with "Rate" and "ScalingUnit".
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "ifdata/ifdata_dump.h"
#include "qvddapi/qvddapi.h"
#include "qvddapi/qvddhost.h"
#include "qvddapi/qvddview.h"
#include "qvwin32/com_ptr.h"

using Props = std::initializer_list<std::pair<const char*, const char*>>;

// A dictionary object that takes children of any kind and text properties.
class StoredNode : public qvddapi::QVCDDObject {
 public:
  using QVCDDObject::QVCDDObject;
  StoredNode Section(const char* name, Props props = {}) {
    qvddapi::DDStatus status = qvddapi::DD_OK;
    StoredNode child(
        CreateChild("AddSection", nullptr, qvddapi::DDKind::UserData, name, &status, 0));
    EXPECT_EQ(status, qvddapi::DD_OK) << name;
    child.Texts(props);
    return child;
  }
  StoredNode Source(const char* name, double rate, std::int32_t unit, Props props = {}) {
    StoredNode entry = Section(name, props);
    EXPECT_EQ(entry.WriteDoubleScalar2DDK("Rate", rate), qvddapi::DD_OK);
    EXPECT_EQ(entry.WriteInt32Scalar2DDK("ScalingUnit", unit), qvddapi::DD_OK);
    return entry;
  }
  StoredNode& Texts(Props props) {
    for (const auto& [name, value] : props) EXPECT_EQ(WriteString2DDK(name, value), qvddapi::DD_OK);
    return *this;
  }
};

// A dictionary with one module "M" and one memory segment "seg" in a build.
struct StoredDictionary {
  StoredDictionary() {
    EXPECT_EQ(qvddapi::QvDDNew(), qvddapi::DD_OK);
    qvddapi::DDStatus st = qvddapi::DD_OK;
    qvddapi::QVCDDDataDict root(qvddapi::kDDRootHandle);
    module = root.AddSubsystemObject("s", &st, 0).AddModule("M", &st, 0);
    variable = module.GetVariables().AddVariableObject("v", &st, 0).GetHandle();
    build = root.AddApplication("app", &st, 0).AddBuild("b", &st, 0);
    segment = build.AddMemorySegment("seg", &st, 0);
    EXPECT_EQ(st, qvddapi::DD_OK);
  }
  ~StoredDictionary() { qvddapi::QvDDClose(); }

  // A structured IF_DATA object named `name` below `owner`.
  template <class Owner>
  StoredNode Structured(Owner& owner, const char* name) {
    qvddapi::DDStatus st = qvddapi::DD_OK;
    qvddapi::QVCDDIFData ifdata = owner.AddIF_DATA(&st);
    EXPECT_EQ(ifdata.SetContentType(name), qvddapi::DD_OK);
    return StoredNode(ifdata.GetHandle());
  }
  // An IF_DATA object named `name` below `owner` that carries `text`.
  template <class Owner>
  void WithText(Owner& owner, const char* name, const char* text) {
    qvddapi::DDStatus st = qvddapi::DD_OK;
    qvddapi::QVCDDIFData ifdata = owner.AddIF_DATA(&st);
    EXPECT_EQ(ifdata.SetContentType(name) | ifdata.SetDescription(text), qvddapi::DD_OK);
  }
  // The view of object `handle` (one reference).
  static QvComPtr<IUnknown> View(qvddapi::DDHandle handle) {
    QvComPtr<IUnknown> object;
    EXPECT_EQ(qvddapi::QvDDGetVarDescObject(handle, object.Put()), qvddapi::DD_OK);
    return object;
  }

  qvddapi::QVCDDModule module;
  qvddapi::QVCDDBuild build;
  qvddapi::QVCDDMemorySegment segment;
  qvddapi::DDHandle variable = qvddapi::kDDNoHandle;
};

template <class Model>
std::string Dump(const Model& model) {
  std::string text;
  EXPECT_EQ(QVDumpIFData(model, text), 0);
  return text;
}
