// Everything of the Windows stand-ins in one include, as <windows.h> is used.
#pragma once

#include "qvwin32/com.h"
#include "qvwin32/loader.h"
#include "qvwin32/messages.h"
#include "qvwin32/registry.h"
#include "qvwin32/resources.h"
#include "qvwin32/system.h"
#include "qvwin32/text.h"
#include "qvwin32/types.h"
