/*
 * Keeps the list of commands shown with pictures in menus and handles the combo boxes that stand
 * in for toolbar buttons. The list travels through the profile: a read starts from the defaults
 * and replaces them only when a plausible count is stored. AddToolbarCombos swaps buttons for
 * combo boxes by a fixed table. The functions after it reach those combo boxes by command id
 * alone, so one call acts on each combo box that ButtonsOfCommand returns for the command.
 */
#include "app/ToolbarManager.h"

#include "app/toolbars/ToolbarKit.h"
#include "app/toolbars/ZelToolBar.h"
#include "app/toolbars/ZelToolbarButton.h"
#include "platform/Profile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSettings>

#include <algorithm>
#include <memory>

const std::vector<int32_t>& CImageMenuItems::Defaults()
{
    static const std::vector<int32_t> ids = {
        11290, 11300, 11320, 11590, 13170, 11710, 11240, 11150, 11210, 11220, 13600, 13610, 11380, 11700, 12500,
        12490, 12540, 13670, 13090, 13700, 13260, 13190, 13180, 14290, 12610, 12640, 12620, 13470, 11640, 12630,
        13100, 13020, 13030, 13040, 14360, 13080, 14300, 11830, 13510, 13560, 11610, 11400, 11670, 11760, 11740,
        11750, 11800, 11770, 11780, 11790, 11720, 11850, 11860, 11870, 12210, 12270, 14310, 14320, 11430, 11250,
        11280, 11260, 11270, 13680, 13450, 13460, 13330, 14220, 13570, 11420, 12600, 13410};
    return ids;
}

bool CImageMenuItems::Add(int32_t id)
{
    // The vector keeps the order in which ids were added, and WriteImageMenuItems stores them in
    // that order.
    if (id == 0 || Contains(id))
        return false;
    m_ids.push_back(id);
    return true;
}

bool CImageMenuItems::Remove(int32_t id)
{
    auto it = std::find(m_ids.begin(), m_ids.end(), id);
    if (it == m_ids.end())
        return false;
    m_ids.erase(it);
    return true;
}

bool CImageMenuItems::Contains(int32_t id) const
{
    return std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end();
}

namespace {
constexpr const char* kSection = "ImMenuItems";
// More entries than there are commands cannot be a list the program wrote.
constexpr int kMaxStoredItems = 65536;
} // namespace

void ReadImageMenuItems(CImageMenuItems& items)
{
    // Resetting first means the early return below leaves the defaults, whatever the caller's list
    // held before.
    items.Reset();
    std::unique_ptr<QSettings> profile = OpenProfile();
    profile->beginGroup(kSection);
    bool ok = false;
    // A missing count reads as -1, which converts but fails the range check. A stored 0 passes, so
    // a list that was emptied on purpose stays empty instead of going back to the defaults.
    const int count = profile->value("count", -1).toInt(&ok);
    if (!ok || count < 0 || count > kMaxStoredItems) {
        // Nothing stored (or a count that no list of the program has): the defaults stay.
        profile->endGroup();
        return;
    }
    items.Clear();
    for (int i = 0; i < count; ++i) {
        bool number = false;
        // A missing index reads as 0, which Add refuses. With a count of 3 and the values 11290,
        // "abc" and 11290, one id remains.
        const int id = profile->value(QString::number(i), 0).toInt(&number);
        if (number)
            items.Add(id);
    }
    profile->endGroup();
}

void WriteImageMenuItems(const CImageMenuItems& items)
{
    std::unique_ptr<QSettings> profile = OpenProfile();
    // Removing the whole section drops the indices of a longer earlier list; going from five ids
    // to three would otherwise leave the keys "3" and "4" behind.
    profile->remove(kSection);
    profile->beginGroup(kSection);
    profile->setValue("count", int(items.Ids().size()));
    for (size_t i = 0; i < items.Ids().size(); ++i)
        profile->setValue(QString::number(i), items.Ids()[i]);
    profile->endGroup();
    profile->sync();
}

namespace {

// One row per combo box: the toolbar resource and the command whose button it replaces, then the
// values handed to the combo's constructor. A toolbar may have several rows, as 15103 and 15109
// do.
struct COMBO_PLACE {
    int toolbar;
    unsigned command;
    uint32_t style;
    int width;
    int dropHeight;
};

const COMBO_PLACE kCombos[] = {
    {15002, 17031, CBS_DROPDOWNLIST, 160, 400}, {15102, 17030, CBS_DROPDOWN, 70, 150},
    {15103, 17000, CBS_DROPDOWN, 60, 150},      {15103, 17010, CBS_DROPDOWN, 60, 150},
    {15105, 17020, CBS_DROPDOWN, 60, 150},      {15109, 17040, CBS_DROPDOWN, 60, 150},
    {15109, 17060, CBS_DROPDOWN, 60, 150},      {15128, 17061, CBS_DROPDOWN, 60, 150},
};

} // namespace

void AddToolbarCombos(CZelToolBar* bar, int resourceId)
{
    if (!bar)
        return;
    for (const COMBO_PLACE& place : kCombos) {
        if (place.toolbar != resourceId)
            continue;
        // The position is looked up on the bar itself, so a button that has been moved is still
        // found, and a bar without the command is left alone.
        const int index = bar->CommandToIndex(place.command);
        if (index < 0)
            continue;
        const int image = CommandImage(place.command);
        // Removing and then inserting at the same index keeps the order of the neighbouring
        // buttons.
        bar->RemoveButton(index);
        bar->InsertButton(std::make_unique<CZelToolbarComboBoxButton>(place.command, image, place.style,
                                                                      place.width, place.dropHeight),
                          index);
    }
}

void SetComboButtonItem(unsigned command, const std::string& text)
{
    for (CZelToolbarComboBoxButton* combo : CZelToolbarComboBoxButton::ButtonsOfCommand(command)) {
        combo->AddItem(text, 0);
        combo->SelectItem(text);
    }
}

void ClearComboButtons(unsigned command)
{
    for (CZelToolbarComboBoxButton* combo : CZelToolbarComboBoxButton::ButtonsOfCommand(command))
        combo->RemoveAllItems();
}

bool SelectComboButtonItem(unsigned command, const std::string& text)
{
    bool all = true;
    for (CZelToolbarComboBoxButton* combo : CZelToolbarComboBoxButton::ButtonsOfCommand(command))
        all = combo->SelectItem(text) && all;
    return all;
}

bool GetComboButtonText(unsigned command, std::string& text)
{
    bool found = false;
    for (CZelToolbarComboBoxButton* combo : CZelToolbarComboBoxButton::ButtonsOfCommand(command)) {
        // The text shown in a live widget comes first; without a widget the button's own item text
        // is used, if it has one. Each hit overwrites the previous one, so the last combo decides.
        if (QComboBox* box = combo->GetComboBox()) {
            text = box->currentText().toStdString();
            found = true;
        } else if (auto item = combo->GetItemText(-1)) {
            text = *item;
            found = true;
        }
    }
    return found;
}

void SetComboButtonText(unsigned command, const std::string& text)
{
    for (CZelToolbarComboBoxButton* combo : CZelToolbarComboBoxButton::ButtonsOfCommand(command))
        if (QComboBox* box = combo->GetComboBox()) {
            // An editable box takes any text. On the others setCurrentText selects a matching item
            // and changes nothing when there is none.
            if (box->isEditable())
                box->setEditText(QString::fromStdString(text));
            else
                box->setCurrentText(QString::fromStdString(text));
        }
}
