#pragma once
// The program's layer over the toolbar kit: the list of commands whose menu entries show
// their toolbar picture ("ImMenuItems" in the profile), the combo boxes that six toolbars
// carry in place of buttons, and the operations on them that the drawing window and the
// commands use.

#include <cstdint>
#include <string>
#include <vector>

class CZelToolBar;

// The commands whose menu entries show their picture: each id at most once, never 0.
class CImageMenuItems {
public:
    // The 72 default commands, in their order.
    static const std::vector<int32_t>& Defaults();

    void Reset() { m_ids = Defaults(); }
    void Clear() { m_ids.clear(); }
    // Appends the id unless it is 0 or listed already; false when nothing changed.
    bool Add(int32_t id);
    bool Remove(int32_t id);
    bool Contains(int32_t id) const;
    const std::vector<int32_t>& Ids() const { return m_ids; }

private:
    std::vector<int32_t> m_ids;
};

// Reads the list from the profile section "ImMenuItems": the defaults when it holds no
// "count"; otherwise the stored ids, of which a count that does not fit, ids 0, ids that
// are no number and repeated ids are dropped.
void ReadImageMenuItems(CImageMenuItems& items);
// Writes "count" and the ids under "0", "1", ...
void WriteImageMenuItems(const CImageMenuItems& items);

// Puts the combo boxes of a toolbar resource in place of their commands' buttons.
void AddToolbarCombos(CZelToolBar* bar, int resourceId);

// The combo boxes of a command on every toolbar.
void SetComboButtonItem(unsigned command, const std::string& text);
void ClearComboButtons(unsigned command);
// False when one of them lacks the text (the others select it); true without combo boxes.
bool SelectComboButtonItem(unsigned command, const std::string& text);
// The edit text of the last combo box of the command; false (text unchanged) without one.
bool GetComboButtonText(unsigned command, std::string& text);
void SetComboButtonText(unsigned command, const std::string& text);
