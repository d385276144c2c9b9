// Removes what a failed import made.
#pragma once

// Deletes the objects of the roll-back list (application and subsystems of
// the current Import) in creation order. The first failing deletion stops and
// returns false, leaving the list as it is; when all succeed the list is
// emptied and true returned.
bool RollBack();
