// The access-key checks over themed menus, for the tests of the programs
// (they link the themed layer, which keeps an item's text in its record).
#pragma once
#include "accesskeys.h"
#include "themedmenu.h"

namespace pirt_test {

inline std::string ThemedMenuText(HMENU menu, int pos)
{
    CString text;
    if (CThemedMenu* themed = CThemedMenu::FromHandleThemed(menu))
        themed->GetMenuText((UINT)pos, text, MF_BYPOSITION);
    return (const char*)text;
}

inline std::vector<std::string> ThemedMenuAccessKeyFaults(HMENU menu)
{
    return MenuAccessKeyFaults(menu, ThemedMenuText);
}

inline std::vector<std::string> ThemedMenuBarTexts(HMENU menu) { return MenuItemTexts(menu, ThemedMenuText); }

} // namespace pirt_test
