// The kernel's screen components in one include; the program's links put
// kernelScreens() behind the kernel's links at start-up.
#pragma once

#include "kernel/screens/chart.h"
#include "kernel/screens/grid_menu.h"
#include "kernel/screens/image_list.h"
#include "kernel/screens/key_timer.h"
#include "kernel/screens/progress_window.h"
#include "kernel/screens/tools.h"
#include "kernel/screens/tree_view.h"
