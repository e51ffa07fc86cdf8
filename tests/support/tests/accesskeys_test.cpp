// The access-key checker: what it is handed must hold something to check, or
// a test would pass on a menu or a window that was never there.
#include <gtest/gtest.h>
#include "accesskeys.h"
#include "testsupport.h"

using namespace pirt_test;

namespace {

// Reads an item's text by position with the '&' kept, since the checker looks for it. A text of
// 256 characters or more is cut short.
std::string PlainMenuText(HMENU menu, int pos)
{
    char text[256] = "";
    ::GetMenuStringA(menu, (UINT)pos, text, sizeof(text), MF_BYPOSITION);
    return text;
}

// A popup with these items ("-" a separator), NULL for no menu at all.
HMENU Popup(std::initializer_list<const char*> items, bool exists = true)
{
    // A null handle stands for the "no menu" case.
    if (!exists)
        return nullptr;
    HMENU menu = ::CreatePopupMenu();
    // IDs start at 100 because the checker skips plain items with ID 0.
    UINT id = 100;
    for (const char* text : items)
        ::AppendMenuA(menu, text[0] == '-' ? MF_SEPARATOR : MF_STRING, id++, text);
    return menu;
}

} // namespace

TEST(AccessKeyCheck, NothingToCheckIsAFault)
{
    // The bar's only item has a key, so the single expected fault comes from the empty popup below
    // it.
    HMENU barWithEmptyPopup = ::CreateMenu();
    ::AppendMenuA(barWithEmptyPopup, MF_POPUP, (UINT_PTR)Popup({}), "&File");
    const struct
    {
        const char* name;
        HMENU menu;
        size_t faults;
    } menus[] = {
        {"no menu", Popup({}, false), 1},
        {"separators only", Popup({"-", "-"}), 1},
        {"an empty popup below", barWithEmptyPopup, 1},
        {"keys of their own", Popup({"&Open", "-", "&Close"}), 0},
    };
    for (const auto& m : menus) {
        EXPECT_EQ(m.faults, MenuAccessKeyFaults(m.menu, PlainMenuText).size()) << m.name;
        // Destroying the bar destroys the popup attached to it as well.
        if (m.menu)
            ::DestroyMenu(m.menu);
    }

    // Neither top-level window is shown. The checker only asks its children for WS_VISIBLE, which
    // is why the button carries that style.
    HWND empty = ::CreateWindowExA(0, "STATIC", "empty", WS_POPUP, 0, 0, 100, 50, nullptr, nullptr, nullptr, nullptr);
    HWND withButton =
        ::CreateWindowExA(0, "STATIC", "button", WS_POPUP, 0, 0, 100, 50, nullptr, nullptr, nullptr, nullptr);
    ::CreateWindowExA(0, "BUTTON", "&Go", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, withButton, (HMENU)(INT_PTR)10, nullptr,
                      nullptr);
    const struct
    {
        const char* name;
        HWND window;
        std::vector<std::string> menuBar;
        // A null window fails IsWindow, and the empty window with no menu bar has nothing to
        // collect, so each gives one fault. "&File" alone, or the "&Go" button (ID 10, not OK or
        // Cancel), gives none.
        size_t faults;
    } windows[] = {
        {"no window", nullptr, {}, 1},
        {"no controls", empty, {}, 1},
        {"a menu bar only", empty, {"&File"}, 0},
        {"a button with its key", withButton, {}, 0},
    };
    for (const auto& w : windows)
        EXPECT_EQ(w.faults, AccessKeyFaults(w.window, w.menuBar).size()) << w.name;
    ::DestroyWindow(empty);
    ::DestroyWindow(withButton);
}
