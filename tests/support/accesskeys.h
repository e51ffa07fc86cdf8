// Whether every menu item and every dialog control can be reached with an
// access key of its own: the letter after a single '&' of its text.
#pragma once
#include "fw/framework.h"
#include <functional>
#include <string>
#include <vector>

namespace pirt_test {

// One line per fault among the visible controls below window (forms and
// splitters looked into, property pages passed on their own): a key that
// several share, or a control without one that needs it. A button, check
// box or radio button needs one (OK and Cancel excepted: Enter and Escape
// press them), and so does a text that labels the control after it (an
// edit, a list, a combo box). menuBar: the texts of the window's menu-bar
// items, which Alt+letter reaches as well. Empty when all is well; a window
// that is none, or shows nothing to check, is a fault too.
std::vector<std::string> AccessKeyFaults(HWND window, const std::vector<std::string>& menuBar = {});

// The text of a menu's item by position.
typedef std::function<std::string(HMENU menu, int pos)> MenuTextOf;

// The same for a menu and each of its popups: every item (separators and
// greyed placeholders excepted) has a key, none shared within one popup. A
// menu that is none (a null handle), or one without such an item, is a
// fault.
std::vector<std::string> MenuAccessKeyFaults(HMENU menu, const MenuTextOf& textOf);

// The texts of a menu's top-level items.
std::vector<std::string> MenuItemTexts(HMENU menu, const MenuTextOf& textOf);

} // namespace pirt_test
