// QVCDDObject: a wrapper around the handle of one object of the current
// dictionary (see qvddhost.h). The wrapper holds no object: copying it or
// assigning it only rebinds the handle, and a wrapper stays usable after its
// object was deleted (calls then return DD_ERR_INVALID_HANDLE).
//
// Property values are addressed by (name, value index); index 0 is a single
// value, further indexes hold a value vector (e.g. the chunks of a blob).
// Writing replaces a value of any type; reading checks the type.
#pragma once

#include <cstdint>

#include "qvddapi/ddtypes.h"

namespace qvddapi {

class QVCListOfCharBuffers;

class QVCDDObject {
 public:
  QVCDDObject() = default;
  explicit QVCDDObject(DDHandle handle) : handle_(handle) {}
  virtual ~QVCDDObject() = default;
  QVCDDObject(const QVCDDObject&) = default;
  QVCDDObject& operator=(const QVCDDObject&) = default;

  // Binding. ConnectToDDObject binds to `handle` and returns DD_OK when the
  // object exists and is of this wrapper's kind; otherwise the wrapper is left
  // empty and DD_ERR_INVALID_HANDLE or DD_ERR_WRONG_KIND is returned.
  DDStatus ConnectToDDObject(DDHandle handle);
  void SetHandle(DDHandle handle) { handle_ = handle; }
  DDHandle GetHandle() const { return handle_; }
  // Same as GetHandle: the handle under which the object is saved.
  DDHandle GetSaveHandle() const { return handle_; }
  // True when the handle names an existing object of this wrapper's kind.
  bool IsValid() const;
  // The object's kind; DDKind::Count when the wrapper is not valid.
  DDKind GetKind() const;

  // Navigation. Children are ordered; names are unique among the children of
  // one parent and compared with case.
  std::uint32_t GetNumOfChildren() const;                // 0 when invalid
  QVCDDObject GetChildbyIdx(std::uint32_t index) const;  // invalid when out of range
  QVCDDObject GetFirstChild() const;
  // With literal = 1 `path` is one child name taken as it is; with 0 it is a
  // path of child names separated by '/'. Invalid when any step is absent.
  QVCDDObject GetChildByPath(const char* path, int literal) const;
  QVCDDObject GetParent() const;
  // On DD_OK *name receives the object's name on the API heap (free with
  // DDAPIHeapFree); on failure *name is set to null.
  DDStatus GetName(char** name) const;

  // Editing. Rename fails with DD_ERR_NAME_TAKEN_RENAME when a sibling has the
  // name (`flags` is reserved, pass 0). Delete removes the object with its
  // subtree. MoveToParent and CopyToParent insert at `index` (-1 or past the
  // end: append); a move onto a taken name gives DD_ERR_NAME_TAKEN_MOVE, a copy
  // DD_ERR_NAME_TAKEN. A copy is deep; its new handle goes to *copy if given.
  // SetChildIdx moves the object to position `index` among its siblings.
  DDStatus Rename(const char* new_name, int flags = 0);
  DDStatus Delete();
  DDStatus MoveToParent(DDHandle parent, std::int32_t index = -1);
  DDStatus CopyToParent(DDHandle parent, std::int32_t index = -1, DDHandle* copy = nullptr);
  DDStatus SetChildIdx(std::uint32_t index);

  // Properties. Writes return DD_OK or a failure status and leave the old
  // value on failure. Reads fill *value on DD_OK only.
  DDStatus WriteString2DDK(const char* name, const char* value, std::uint32_t index = 0);
  DDStatus WriteInt8Scalar2DDK(const char* name, std::int8_t value, std::uint32_t index = 0);
  DDStatus WriteInt32Scalar2DDK(const char* name, std::int32_t value, std::uint32_t index = 0);
  DDStatus WriteUInt32Scalar2DDK(const char* name, std::uint32_t value, std::uint32_t index = 0);
  DDStatus WriteDoubleScalar2DDK(const char* name, double value, std::uint32_t index = 0);
  DDStatus WriteDDHandle2DDK(const char* name, DDHandle value, std::uint32_t index = 0);
  // `count` bytes from `bytes` (null allowed when count is 0).
  DDStatus WriteUInt8Vector2DDK(const char* name, const std::uint8_t* bytes, std::uint32_t count,
                                std::uint32_t index = 0);
  // A list of texts, in list order (null list: empty list).
  DDStatus WriteStringList2DDK(const char* name, const QVCListOfCharBuffers* list,
                               std::uint32_t index = 0);
  // rows x cols doubles, row by row.
  DDStatus WriteDoubleArray2DDK(const char* name, const double* values, std::uint32_t rows,
                                std::uint32_t cols, std::uint32_t index = 0);

  DDStatus ReadInt8ScalarFromDDK(const char* name, std::int8_t* value,
                                 std::uint32_t index = 0) const;
  DDStatus ReadInt32ScalarFromDDK(const char* name, std::int32_t* value,
                                  std::uint32_t index = 0) const;
  DDStatus ReadUInt32ScalarFromDDK(const char* name, std::uint32_t* value,
                                   std::uint32_t index = 0) const;
  DDStatus ReadDoubleScalarFromDDK(const char* name, double* value, std::uint32_t index = 0) const;
  DDStatus ReadDDHandleFromDDK(const char* name, DDHandle* value, std::uint32_t index = 0) const;
  // *value: heap text (DDAPIHeapFree).
  DDStatus ReadStringFromDDK(const char* name, char** value, std::uint32_t index = 0) const;
  // *bytes: heap block of *count bytes (DDAPIHeapFree; null when count is 0).
  DDStatus ReadUInt8VectorFromDDK(const char* name, std::uint8_t** bytes, std::uint32_t* count,
                                  std::uint32_t index = 0) const;
  // *list: a new list owned by the caller (delete it), null for an empty list.
  DDStatus ReadStringListFromDDK(const char* name, QVCListOfCharBuffers** list,
                                 std::uint32_t index = 0) const;
  // *values: heap block of rows*cols doubles (DDAPIHeapFree).
  DDStatus ReadDoubleArrayFromDDK(const char* name, double** values, std::uint32_t* rows,
                                  std::uint32_t* cols, std::uint32_t index = 0) const;

  // Deletes every value index of the property `name`.
  DDStatus DeleteProperty(const char* name);
  // On DD_OK *names is a new list (caller deletes) of the distinct property
  // names in the order they were first written; null when there are none.
  DDStatus GetListOfPropertyNames(QVCListOfCharBuffers** names) const;

 protected:
  // Kind a typed wrapper accepts; DDKind::Count accepts every kind.
  virtual DDKind ExpectedKind() const { return DDKind::Count; }

  // Helpers of the typed wrappers. `op` names the operation (for fault
  // injection); `member` names a standard child of this object that the call
  // works on (null: the object itself).
  //
  // Creates a child of `kind` named `name` with its standard children. flag 1
  // returns an existing child of that name and kind instead of failing with
  // DD_ERR_NAME_TAKEN; flag kGenerateName (with a null name) gives the child
  // a generated unique name. Returns the handle, or kDDNoHandle with *status.
  static constexpr int kGenerateName = kDDGenerateName;
  DDHandle CreateChild(const char* op, const char* member, DDKind kind, const char* name,
                       DDStatus* status, int flag) const;
  // Creates a child of `kind` below `parent` and binds this wrapper to it.
  DDStatus CreateAndBind(const char* op, DDKind kind, const char* name, DDHandle parent, int flag);
  // The handle of a standard child, kDDNoHandle when absent (or when the
  // call `op` fails by fault injection).
  DDHandle Member(const char* op, const char* member) const;
  DDStatus SetText(const char* op, const char* member, const char* prop, const char* value);
  DDStatus SetI8(const char* op, const char* member, const char* prop, std::int8_t value);
  DDStatus SetI32(const char* op, const char* member, const char* prop, std::int32_t value);
  DDStatus SetU32(const char* op, const char* member, const char* prop, std::uint32_t value);
  DDStatus SetF64(const char* op, const char* member, const char* prop, double value);
  DDStatus SetRef(const char* op, const char* member, const char* prop, DDHandle value);
  DDStatus SetList(const char* op, const char* member, const char* prop,
                   const QVCListOfCharBuffers* list);
  DDStatus SetArray(const char* op, const char* member, const char* prop, const double* values,
                    std::uint32_t rows, std::uint32_t cols);
  // Writes "ArrayWidth", the `count` (1 to 3) dimensions of an array in the
  // order given, first dimension first (an A2L MATRIX_DIM x, y, z; the
  // FIX_NO_AXIS_PTS_X, _Y of a map), as a 1 x count double array.
  // DD_ERR_INVALID_ARGUMENT for another count or null `dims`.
  DDStatus SetArrayWidth(const char* op, const std::uint32_t* dims, std::uint32_t count);
  DDStatus GetText(const char* op, const char* member, const char* prop, char** value) const;
  DDStatus Unset(const char* op, const char* member, const char* prop);

  DDHandle handle_ = kDDNoHandle;
};

// Declares the constructors and kind of a typed wrapper. A typed wrapper built
// from a handle of another kind is invalid (IsValid is false, calls return
// DD_ERR_WRONG_KIND).
#define QVDD_TYPED_WRAPPER(Class, Kind)                         \
 public:                                                        \
  static constexpr DDKind kKind = DDKind::Kind;                 \
  Class() = default;                                            \
  explicit Class(DDHandle handle) : QVCDDObject(handle) {}      \
                                                                \
 protected:                                                     \
  DDKind ExpectedKind() const override { return DDKind::Kind; } \
                                                                \
 public:

}  // namespace qvddapi
