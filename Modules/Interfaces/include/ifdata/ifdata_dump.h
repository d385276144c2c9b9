// Canonical text of an IF_DATA model, for tests, comparisons and round trips.
//
// The text is the model's IF_DATA in the syntax that Parse_IF_DATA reads
// (docs/ifdata.md), written in one fixed layout: the sections in a fixed
// order, one value or tag per line, numbers in one form per field, optional
// values only when given. A first comment line holds the descriptor (and the
// device for NUX). Parsing the text into an empty model of the same kind and
// dumping that model again gives the same text; two models with the same
// content give the same text.
#pragma once

#include <string>

#include "ifdata/ifdata_ccp.h"
#include "ifdata/ifdata_nux.h"

// Replaces `text` with the canonical text of `model`. Returns 0, or
// QVIFDataOutOfMemory (text then unchanged).
QV_EXPORT int QVDumpIFData(const QVCIFDataCCP& model, std::string& text);
QV_EXPORT int QVDumpIFData(const QVDDCIFDataNUXBase& model, std::string& text);
