// The block pass at module end: the raw texts of HEADER, A2ML, MOD_COMMON,
// MOD_PAR and of the module-level IF_DATA blocks, read with the A2L block
// parser from the A2L files the ASAP2 parser reported, stored on the
// application ("Header", "A2ML", "ModCommon", "ModPar") and as descriptions
// of the module's IF_DATA objects.
#pragma once

#include "Handlers/block_scan.h"

// Stores what `scan` read of the include list and empties the list, file by
// file, until a file could not be parsed (message 8416; the files after it
// stay listed). The first file holding a block gives its text; an IF_DATA
// text goes to the first IF_DATA object of the module whose content type is
// its name, or to a new one. Every block found in no file is reported with
// 8417. Never fails. When the include list is no longer the one the scan
// read, the list is read again.
void RunBlockPass(BlockScan& scan);
