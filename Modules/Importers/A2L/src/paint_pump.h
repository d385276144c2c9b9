// PumpPaintMessages: lets the host repaint its windows during a long import.
#pragma once

// Removes and dispatches (translate, then dispatch) every pending paint
// message (WM_PAINT only) of the calling thread until none is left. Costs one
// queue check when nothing is pending.
void PumpPaintMessages();
