// The kernel's screen components in one include; installKernelScreens() once at
// start-up puts them in place of the kernel's desktop hooks.
#pragma once

#include "kernel/screens/chart.h"
#include "kernel/screens/grid_menu.h"
#include "kernel/screens/image_list.h"
#include "kernel/screens/key_timer.h"
#include "kernel/screens/progress_window.h"
#include "kernel/screens/tools.h"
#include "kernel/screens/tree_view.h"
