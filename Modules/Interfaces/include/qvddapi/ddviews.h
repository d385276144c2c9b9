// Typed wrappers of the model view: block groups (views), blocks, block
// variables and block references. All creation calls follow one rule: they
// return the new wrapper (invalid on failure) and set *status; flag 1 returns
// an existing child of that name instead of failing with DD_ERR_NAME_TAKEN.
#pragma once

#include "qvddapi/ddobject.h"

namespace qvddapi {

class QVCDDBlockVariable : public QVCDDObject {
  QVDD_TYPED_WRAPPER(QVCDDBlockVariable, BlockVariable)
  // Property "VariableRef": the variable the block shows.
  DDStatus SetVariableRef(DDHandle variable) {
    return SetRef("SetVariableRef", nullptr, "VariableRef", variable);
  }
  // Property "BlockVariableRef": another block's block variable this one
  // stands for (a shared axis, a source signal).
  DDStatus SetBlockVariableRef(DDHandle block_variable) {
    return SetRef("SetBlockVariableRef", nullptr, "BlockVariableRef", block_variable);
  }
};

class QVCDDBlock : public QVCDDObject {
  QVDD_TYPED_WRAPPER(QVCDDBlock, Block)
  DDStatus SetBlockType(std::int32_t type) {
    return SetI32("SetBlockType", nullptr, "BlockType", type);
  }
  QVCDDBlockVariable AddBlockVariable(const char* name, DDStatus* status, int flag) {
    return QVCDDBlockVariable(
        CreateChild("AddBlockVariable", nullptr, DDKind::BlockVariable, name, status, flag));
  }
};

class QVCDDBlockRef : public QVCDDObject {
  QVDD_TYPED_WRAPPER(QVCDDBlockRef, BlockRef)
  // Property "BlockRef": the referenced block.
  DDStatus SetBlockRef(DDHandle block) { return SetRef("SetBlockRef", nullptr, "BlockRef", block); }
};

class QVCDDBlockGroup : public QVCDDObject {
  QVDD_TYPED_WRAPPER(QVCDDBlockGroup, BlockGroup)
  // Creates the block group `name` below `parent` (flag 1: or binds to an
  // existing one) and binds this wrapper; *status receives the result.
  QVCDDBlockGroup(const char* name, DDHandle parent, DDStatus* status, int flag) {
    DDStatus s = CreateAndBind("QVCDDBlockGroup", DDKind::BlockGroup, name, parent, flag);
    if (status) *status = s;
  }
  QVCDDBlockGroup AddBlockGroup(const char* name, DDStatus* status, int flag) {
    return QVCDDBlockGroup(
        CreateChild("AddBlockGroup", nullptr, DDKind::BlockGroup, name, status, flag));
  }
  QVCDDBlock AddBlockObject(const char* name, DDStatus* status, int flag) {
    return QVCDDBlock(CreateChild("AddBlockObject", nullptr, DDKind::Block, name, status, flag));
  }
  // A block reference `name` whose "BlockRef" property holds `block`. When
  // the property cannot be written, a reference made by this call is removed
  // again (one that existed, flag 1, keeps its old block).
  QVCDDBlockRef AddBlockRef(const char* name, DDHandle block, DDStatus* status, int flag);
  // The group info "GroupInfo" (created once; DD_OK when it exists already).
  DDStatus CreateGroupInfo() {
    DDStatus s = DD_OK;
    (void)CreateChild("CreateGroupInfo", nullptr, DDKind::Info, "GroupInfo", &s, 1);
    return s;
  }
  DDStatus SetGroupInfoGroupName(const char* text) {
    return SetText("SetGroupInfoGroupName", "GroupInfo", "GroupName", text);
  }
  DDStatus SetGroupInfoDescription(const char* text) {
    return SetText("SetGroupInfoDescription", "GroupInfo", "Description", text);
  }
};

}  // namespace qvddapi
