// Access-key checks for the tests.
#include "accesskeys.h"
#include "testsupport.h"
#include <map>

namespace pirt_test {

namespace {

// A control that has no text of its own to carry a key: the text before it
// labels it.
bool IsLabelled(HWND w)
{
    // The control after a text counts as labelled when it is a tab stop and neither a button nor a
    // static. For example, an edit with WS_TABSTOP after "&Name:" makes that text need a key of
    // its own, while a following check box does not, since it carries its own.
    const std::string cls = WindowClassName(w);
    return cls != "Button" && cls != "Static" && (::GetWindowLongPtrA(w, GWL_STYLE) & WS_TABSTOP) != 0;
}

// One candidate for an access key. key is what FwAccessKeyOf finds in the text (0 when there is
// none), and needsKey says whether having no key is reported.
struct Item
{
    std::string what; // how a fault names it
    char key;
    bool needsKey;
};

// Shown with its window: a dialog not yet shown is checked as it will show.
bool IsShown(HWND w) { return (::GetWindowLongPtrA(w, GWL_STYLE) & WS_VISIBLE) != 0; }

// Walks the visible children in z-order, taking buttons and text statics and looking into any
// other control except a nested dialog ("#32770"). Nested dialogs such as property pages are
// therefore left to be checked on their own.
void CollectControls(HWND parent, std::vector<Item>& items)
{
    for (HWND w = ::GetWindow(parent, GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
        if (!IsShown(w))
            continue;
        const std::string cls = WindowClassName(w), text = WindowText(w);
        const LONG_PTR style = ::GetWindowLongPtrA(w, GWL_STYLE);
        const int id = ::GetDlgCtrlID(w);
        char what[1200];
        wsprintfA(what, "%s %d \"%s\"", cls.c_str(), id, text.c_str());
        if (cls == "Button") {
            const LONG_PTR type = style & BS_TYPEMASK;
            // Owner-drawn and textless buttons are left out entirely, so they neither need a key
            // nor count toward a shared one.
            if (type == BS_OWNERDRAW || text.empty())
                continue;
            // A group box needs no key, and neither do OK and Cancel, because Enter and Escape
            // press them. Their keys, if any, still count toward sharing.
            const bool pressedByEnterOrEscape = id == IDOK || id == IDCANCEL;
            items.push_back({what, FwAccessKeyOf(text.c_str()), type != BS_GROUPBOX && !pressedByEnterOrEscape});
        } else if (cls == "Static") {
            const LONG_PTR type = style & SS_TYPEMASK;
            const bool isText = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE ||
                                type == SS_LEFTNOWORDWRAP;
            // Icons, frames and other non-text statics are skipped, and so are statics with
            // SS_NOPREFIX, which show '&' as itself and so carry no key.
            if (!isText || (style & SS_NOPREFIX) || text.empty())
                continue;
            // The labelled control is the next visible sibling, with hidden ones passed over. A
            // text that is the last visible child needs no key.
            HWND next = ::GetWindow(w, GW_HWNDNEXT);
            while (next && !IsShown(next))
                next = ::GetWindow(next, GW_HWNDNEXT);
            items.push_back({what, FwAccessKeyOf(text.c_str()), next && IsLabelled(next)});
        } else if (cls != "#32770") {
            CollectControls(w, items); // a form, a splitter's panes
        }
    }
}

// Missing-key lines come first in item order. Shared-key lines follow, ordered by key character
// because of the std::map, and each lists its items in collection order.
std::vector<std::string> Faults(const std::vector<Item>& items)
{
    std::vector<std::string> faults;
    std::map<char, std::vector<std::string>> byKey;
    for (const Item& item : items) {
        if (item.key)
            byKey[item.key].push_back(item.what);
        else if (item.needsKey)
            faults.push_back(item.what + " has no access key");
    }
    for (const auto& entry : byKey) {
        // A key used by a single item is no fault.
        if (entry.second.size() < 2)
            continue;
        std::string line = std::string("access key ") + entry.first + " is shared by";
        for (const std::string& what : entry.second)
            line += " " + what;
        faults.push_back(line);
    }
    return faults;
}

} // namespace

// Menu-bar texts join the same pool as the controls. Each bar item needs a key, and a control
// whose key matches a bar item's is reported as shared with it.
std::vector<std::string> AccessKeyFaults(HWND window, const std::vector<std::string>& menuBar)
{
    if (!::IsWindow(window))
        return {"no window to check"};
    std::vector<Item> items;
    for (const std::string& text : menuBar)
        items.push_back({"menu-bar item \"" + text + "\"", FwAccessKeyOf(text.c_str()), true});
    CollectControls(window, items);
    // Nothing collected means no bar items and no visible button or text. This is reported rather
    // than passing silently.
    if (items.empty())
        return {"window \"" + WindowText(window) + "\" shows nothing to check"};
    return Faults(items);
}

// One text per position, separators included, as textOf returns it.
std::vector<std::string> MenuItemTexts(HMENU menu, const MenuTextOf& textOf)
{
    std::vector<std::string> texts;
    for (int i = 0, n = ::GetMenuItemCount(menu); i < n; ++i)
        texts.push_back(textOf(menu, i));
    return texts;
}

// Keys must be unique only within one menu level. The faults of this level come first, then those
// of each popup in item order, found by recursing.
std::vector<std::string> MenuAccessKeyFaults(HMENU menu, const MenuTextOf& textOf)
{
    if (!::IsMenu(menu))
        return {"no menu to check"};
    std::vector<Item> items;
    std::vector<std::string> faults;
    for (int i = 0, n = ::GetMenuItemCount(menu); i < n; ++i) {
        HMENU sub = ::GetSubMenu(menu, i);
        UINT state = ::GetMenuState(menu, (UINT)i, MF_BYPOSITION);
        // For an item that opens a popup, GetMenuState puts the popup's item count in the high
        // byte, so only the low byte of flags is kept.
        if (sub)
            state &= 0xFF; // above: the popup's item count
        // Separators are skipped, and so are plain items with command ID 0.
        if ((state & MF_SEPARATOR) || (!sub && ::GetMenuItemID(menu, i) == 0))
            continue;
        const std::string text = textOf(menu, i);
        // A greyed item may lack a key, but any key it has still counts toward sharing.
        items.push_back({"menu item \"" + text + "\"", FwAccessKeyOf(text.c_str()), !(state & MF_GRAYED)});
        if (sub) {
            std::vector<std::string> below = MenuAccessKeyFaults(sub, textOf);
            faults.insert(faults.end(), below.begin(), below.end());
        }
    }
    std::vector<std::string> here =
        items.empty() ? std::vector<std::string>{"a menu has no item to check"} : Faults(items);
    faults.insert(faults.begin(), here.begin(), here.end());
    return faults;
}

} // namespace pirt_test
