// What each pull-down menu item does: its command, item by item in the
// order of the screen's menu tables (screen/menus.h).
#pragma once

#include <span>

#include "core/commands.h"
#include "screen/menus.h"

extern const std::span<const command> menu_commands[menu_count];
