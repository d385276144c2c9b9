// MODULE end: the base-type alignments, the module-end sequence that runs the
// other handlers' writers in a fixed order, and the block pass.
#pragma once

// Runs the module end of the MODULE being read. Returns 0, or 1 when a writer
// failed (message 8407, failure flag).
int ModuleEnd();

// The module-end sequence: "GlobalByteOrder"; the writers of the scalings,
// measurements, axis point tables and characteristics (a result of 1 ends
// the sequence with 1); the deletion of the objects of failed entries; the
// hierarchy (8423 / 8556); the check for variables (8559); "CreatorVersion";
// and the block pass. Returns 0 or 1.
int RunModuleEndSequence();
