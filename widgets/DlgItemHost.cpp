/*
 * Turns a table of control descriptions into laid-out Qt widgets, then serves the dialog's reads,
 * writes and notifications by control id. The id, stored as the Qt object name, ties it together:
 * creation sets the name, lookups search the host for it, and the text and check functions branch
 * on the class found. CreateItems places the controls, binds label letters and connects signals
 * last, so initial texts raise no commands. Afterwards user actions arrive at OnCommand, while
 * UpdateData runs DoDataExchange in either direction, checking numeric edits before it saves.
 * SubclassDlgItemHelper swaps in another control, keeping name, place and connections.
 */
#include "widgets/DlgItemHost.h"

#include "widgets/CellListCtrl.h"
#include "widgets/ColorButton.h"
#include "widgets/GridListCtrl.h"
#include "widgets/NumEdit.h"
#include "widgets/PatternButton.h"
#include "widgets/PushButton.h"
#include "widgets/StaticText.h"
#include "utilities/NumberText.h"
#include "platform/Cp1254.h"
#include "platform/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

QString ItemText(const DLG_ITEM& item)
{
    // A literal text wins even when a string-table id is given too; an id of 0 counts as none, and
    // with neither the caption is empty.
    if (item.text)
        return QString::fromUtf8(item.text);
    if (item.textId)
        return QString::fromStdString(ResText(item.textId));
    return {};
}

// Controls that a label stands beside, in one row.
bool IsField(DlgKind kind)
{
    // CreateItems uses the same list to put a control beside the label before it, so adding a kind
    // here changes the layout as well as the letters. A vertical scroll bar is not listed and
    // takes a row of its own.
    switch (kind) {
    case DlgKind::Edit:
    case DlgKind::Combo:
    case DlgKind::ComboEdit:
    case DlgKind::ColorButton:
    case DlgKind::PatternButton:
    case DlgKind::FontButton:
    case DlgKind::HScroll:
    case DlgKind::Progress: return true;
    default: return false;
    }
}

// These kinds go to the button column or to a group's button row; a FontButton is not one of them
// and is laid out like a field.
bool IsPushButton(DlgKind kind) { return kind == DlgKind::Button || kind == DlgKind::DefButton; }

// Controls that take the keyboard when a label's underlined letter is pressed.
bool TakesMnemonic(DlgKind kind) { return IsField(kind) || kind == DlgKind::Grid || kind == DlgKind::ListBox; }

// True when the text underlines a letter ("&&" is a plain "&").
bool HasMnemonic(const QString& text)
{
    // The loop stops one character short, so a lone "&" at the end marks nothing.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] != u'&')
            return true;
        // Steps over the second half of a pair. In "A&&&B" the first two marks are skipped
        // together and the third one underlines B.
        ++i;
    }
    return false;
}

// The text as shown when no control takes its letter: the marks go, "&&" shows one "&".
QString WithoutMnemonic(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            // "R&&D" becomes "R&D" and "&Width" becomes "Width"; a single "&" at the very end is
            // dropped too.
            if (i + 1 < text.size() && text[i + 1] == u'&')
                out += text[++i];
            continue;
        }
        out += text[i];
    }
    return out;
}

// A label's underlined letter moves the keyboard to the next control after it that takes
// it, as a label beside its field does; a label with no such control shows its text plain.
void BindLabelMnemonics(std::span<const DLG_ITEM> items, const std::vector<QWidget*>& made)
{
    // made runs parallel to items, so one index gives both the description and its widget.
    for (size_t i = 0; i < items.size(); ++i) {
        auto* label = items[i].kind == DlgKind::Static ? qobject_cast<QLabel*>(made[i]) : nullptr;
        // Labels that CreateItems already paired with the field in their row keep that buddy.
        if (!label || label->buddy() || !HasMnemonic(label->text()))
            continue;
        QWidget* target = nullptr;
        // The search follows table order, not screen position, and does not stop at the end of a
        // group box.
        for (size_t j = i + 1; j < items.size() && !target; ++j)
            if (made[j] && TakesMnemonic(items[j].kind))
                target = made[j];
        if (target)
            label->setBuddy(target);
        else
            label->setText(WithoutMnemonic(label->text()));
    }
}

// Creates the widget for one table row as a child of parent, which owns it. Placing it in a layout
// and connecting its signals are left to CreateItems.
QWidget* MakeControl(const DLG_ITEM& item, QWidget* parent)
{
    const QString text = ItemText(item);
    QWidget* w = nullptr;
    switch (item.kind) {
    case DlgKind::Static: {
        auto* l = new CStaticText(text, parent);
        l->setWordWrap(item.flags & DLGF_WRAP);
        w = l;
        break;
    }
    case DlgKind::Group: w = new QGroupBox(text, parent); break;
    case DlgKind::Edit:
        // Null alone selects the plain line edit; any other pointer makes a CNumEdit, whatever
        // characters it holds.
        if (item.allowed) {
            auto* e = new CNumEdit(parent);
            e->SetAllowed(item.allowed);
            w = e;
        } else {
            w = new QLineEdit(parent);
        }
        static_cast<QLineEdit*>(w)->setText(text);
        break;
    case DlgKind::Check: w = new QCheckBox(text, parent); break;
    case DlgKind::Check3: {
        auto* c = new QCheckBox(text, parent);
        c->setTristate(true);
        w = c;
        break;
    }
    case DlgKind::Radio: w = new QRadioButton(text, parent); break;
    case DlgKind::Button:
    case DlgKind::DefButton: {
        auto* b = new QPushButton(text, parent);
        // In a dialog Qt makes push buttons auto-default, so the focused one would take over
        // Enter; switching that off leaves Enter to the default button set next.
        b->setAutoDefault(false);
        // The button with id 1 is made the default even when the table lists it as a plain Button.
        b->setDefault(item.kind == DlgKind::DefButton || item.id == 1);
        w = b;
        break;
    }
    case DlgKind::Combo:
    case DlgKind::ComboEdit: {
        auto* c = new QComboBox(parent);
        c->setEditable(item.kind == DlgKind::ComboEdit);
        w = c;
        break;
    }
    case DlgKind::ListBox: w = new QListWidget(parent); break;
    case DlgKind::VScroll:
    case DlgKind::HScroll: {
        auto* s = new QScrollBar(item.kind == DlgKind::VScroll ? Qt::Vertical : Qt::Horizontal, parent);
        // Lines step by 1 and pages by 10, as the program's dialogs expect.
        s->setSingleStep(1);
        s->setPageStep(10);
        w = s;
        break;
    }
    case DlgKind::Progress: w = new QProgressBar(parent); break;
    case DlgKind::ColorButton: w = new CColorButton(parent); break;
    case DlgKind::PatternButton: w = new CPatternButton(parent); break;
    case DlgKind::FontButton: w = new CPushButton(parent); break;
    case DlgKind::Grid: w = new CGridListCtrl(parent); break;
    case DlgKind::Custom: w = new QWidget(parent); break;
    }
    // A row with id -1 stays unnamed, so lookups by id cannot reach it and CreateItems does not
    // connect it.
    if (item.id != -1)
        w->setObjectName(QString::number(item.id));
    // Each dimension counts by itself: width 200 with height 0 sets a minimum width of 200 and
    // keeps the widget's own minimum height.
    if (item.width > 0 || item.height > 0)
        w->setMinimumSize(item.width > 0 ? item.width : w->minimumWidth(),
                          item.height > 0 ? item.height : w->minimumHeight());
    return w;
}

// The layout (at any depth under root) that holds a widget directly.
QLayout* LayoutHolding(QLayout* root, QWidget* w)
{
    if (!root)
        return nullptr;
    // indexOf sees only the direct entries of a layout, which is why nested layouts need the
    // recursion below.
    if (root->indexOf(w) >= 0)
        return root;
    for (int i = 0; i < root->count(); ++i)
        if (QLayout* sub = root->itemAt(i)->layout())
            if (QLayout* found = LayoutHolding(sub, w))
                return found;
    return nullptr;
}

// One place that holds controls: the host itself or a group box.
struct Container {
    // Also the Qt parent of the controls placed here.
    QWidget* widget = nullptr;
    // Labels stand in column 0 and fields in the stretching column 1; other items span both.
    QGridLayout* grid = nullptr;
    QVBoxLayout* buttons = nullptr;   // the host's button column
    QHBoxLayout* buttonRow = nullptr; // consecutive buttons inside a group
    // The next free row of grid; it goes back to 0 when the dialog starts a new column.
    int row = 0;
};

} // namespace

QWidget* CDlgItemHost::GetDlgItem(int id) const
{
    const QWidget* host = HostWindow();
    if (!host)
        return nullptr;
    // The search goes through all depths, so controls inside group boxes are found as well. Ids
    // must be unique within the host, as a single match is returned.
    return host->findChild<QWidget*>(QString::number(id));
}

void CDlgItemHost::SetDlgItemText(int id, const std::string& text)
{
    QWidget* w = GetDlgItem(id);
    const QString t = QString::fromStdString(text);
    // The casts are tried in turn and the first class that fits decides. When no item has the id,
    // w is null, every cast gives null and nothing happens.
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(t);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(t);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(t);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(t);
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // A plain drop-down list can only show one of its entries: findText gives -1 for an
        // unknown text, and that clears the selection.
        if (c->isEditable())
            c->setEditText(t);
        else
            c->setCurrentIndex(c->findText(t));
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->setPlainText(t);
    else if (w)
        w->setWindowTitle(t);
}

std::string CDlgItemHost::GetDlgItemText(int id) const
{
    QWidget* w = GetDlgItem(id);
    QString t;
    if (auto* e = qobject_cast<QLineEdit*>(w))
        t = e->text();
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        t = b->text();
    else if (auto* l = qobject_cast<QLabel*>(w))
        t = l->text();
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        t = g->title();
    else if (auto* c = qobject_cast<QComboBox*>(w))
        t = c->currentText();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        t = p->toPlainText();
    else if (w)
        t = w->windowTitle();
    // A missing item gives an empty text, the same as an empty control.
    return t.toStdString();
}

void CDlgItemHost::SetDlgItemInt(int id, int value)
{
    SetDlgItemText(id, std::to_string(value));
}

int CDlgItemHost::GetDlgItemInt(int id) const
{
    // atoi reads leading digits and ignores the rest: "12 mm" gives 12, while "abc", an empty edit
    // or a missing item gives 0.
    return std::atoi(GetDlgItemText(id).c_str());
}

void CDlgItemHost::SetDlgItemString(int id, int stringId)
{
    SetDlgItemText(id, Utf8Truncate(ResText(stringId), 255));
}

std::string DialogNumberText(double value, const char* format)
{
    // NaN needs its own test because both comparisons are false for it.
    if (value > 1e50 || value < -1e50 || std::isnan(value))
        return "inf";
    return FormatNumber(value, format);
}

void CDlgItemHost::SetDlgItemDouble(int id, double value, const char* format)
{
    const std::string text = DialogNumberText(value, format);
    // The texts are compared, not the numbers, so the same value typed in another form is
    // rewritten in the given format.
    if (Utf8Truncate(GetDlgItemText(id), 255) == text)
        return;
    SetDlgItemText(id, text);
}

void CDlgItemHost::GetDlgItemDouble(int id, double* target, bool keep) const
{
    std::string text = GetDlgItemText(id);
    // The limit counts UTF-8 bytes, not characters; whatever lies beyond 126 does not take part in
    // the number.
    if (text.size() > 126)
        text.resize(126);
    const double value = AtofText(text);
    // With keep, a typed 0 and an emptied edit both leave *target as it was, since both read as 0.
    // A value of 0.001 is stored, 0.00000005 is not.
    if (!keep || std::fabs(value) > 1e-7)
        *target = value;
}

void CDlgItemHost::CheckDlgButton(int id, int state)
{
    QWidget* w = GetDlgItem(id);
    if (auto* c = qobject_cast<QCheckBox*>(w)) {
        // On a two-state box the indeterminate value 2 falls to the other branch and shows as
        // checked.
        if (state == BST_INDETERMINATE && c->isTristate())
            c->setCheckState(Qt::PartiallyChecked);
        else
            c->setCheckState(state ? Qt::Checked : Qt::Unchecked);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setChecked(state != 0);
    }
}

int CDlgItemHost::IsDlgButtonChecked(int id) const
{
    QWidget* w = GetDlgItem(id);
    if (auto* c = qobject_cast<QCheckBox*>(w)) {
        switch (c->checkState()) {
        case Qt::Checked: return BST_CHECKED;
        case Qt::PartiallyChecked: return BST_INDETERMINATE;
        default: return BST_UNCHECKED;
        }
    }
    // Radio and push buttons have no third state. A missing item or one of another class reports
    // unchecked.
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    return BST_UNCHECKED;
}

void CDlgItemHost::EnableItem(int id, bool enable)
{
    if (QWidget* w = GetDlgItem(id))
        w->setEnabled(enable);
}

bool CDlgItemHost::SetItemUnit(int id, const std::string& unit)
{
    QWidget* field = GetDlgItem(id);
    QWidget* parent = field ? field->parentWidget() : nullptr;
    // A group box has the grid as its own layout, so for its items this cast succeeds at once.
    auto* grid = parent ? qobject_cast<QGridLayout*>(parent->layout()) : nullptr;
    if (!grid) {
        // Items outside a group box stand in the grid inside the dialog's outer layout.
        for (QGridLayout* candidate : parent ? parent->findChildren<QGridLayout*>() : QList<QGridLayout*>())
            if (candidate->indexOf(field) >= 0)
                grid = candidate;
    }
    // Fails for items that lie in no grid directly, such as those in the button column or in a
    // group's button row.
    const int index = grid ? grid->indexOf(field) : -1;
    if (index < 0)
        return false;
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    auto* label = new QLabel(QString::fromUtf8(unit.c_str()), parent);
    // The unit goes into the first column after the item: a field in column 1 spanning one column
    // gets it in column 2, and so does an item spanning columns 0 and 1.
    grid->addWidget(label, row, column + columnSpan);
    return true;
}

void CDlgItemHost::ShowItem(int id, bool show)
{
    if (QWidget* w = GetDlgItem(id))
        w->setVisible(show);
}

void CDlgItemHost::LimitText(int id, int maxChars)
{
    // 32767 is QLineEdit's own default length, so a limit below 1 restores that default.
    if (auto* e = qobject_cast<QLineEdit*>(GetDlgItem(id)))
        e->setMaxLength(maxChars < 1 ? 32767 : maxChars);
}

bool CDlgItemHost::NumbersInRange()
{
    QWidget* host = HostWindow();
    if (!host)
        return true;
    for (CNumEdit* edit : host->findChildren<CNumEdit*>()) {
        // A disabled edit is passed over, so a value the user cannot correct does not block the
        // dialog. The scan ends at the first refusal, with no further edit checked.
        if (edit->isEnabled() && !edit->IsInRange()) {
            edit->RefuseValue();
            return false;
        }
    }
    // A value still being typed into a grid's number cell is held to the same rule.
    for (CCellListCtrl* list : host->findChildren<CCellListCtrl*>())
        if (!list->CheckRunningEdit())
            return false;
    return true;
}

bool CDlgItemHost::UpdateData(bool saveAndValidate)
{
    // The range check comes before the exchange, so a refused number leaves all the dialog's
    // values untouched. Filling the controls is not checked.
    if (saveAndValidate && !NumbersInRange())
        return false;
    CDataExchange dx;
    dx.m_bSaveAndValidate = saveAndValidate;
    DoDataExchange(dx);
    // An override of DoDataExchange reports failure through m_bFailed; values it stored before
    // that are not rolled back.
    return !dx.m_bFailed;
}

void CDlgItemHost::DDXCheck(CDataExchange& dx, CDlgItemHost& host, int id, unsigned char* value)
{
    // The byte goes through an int as the check state: 0, 1 or 2.
    if (dx.m_bSaveAndValidate) {
        // A stored 2 on a two-state box comes back as 1, because such a box was only shown as
        // checked.
        const int state = host.IsDlgButtonChecked(id);
        *value = static_cast<unsigned char>(state & 0xFF);
    } else {
        host.CheckDlgButton(id, *value);
    }
}

void CDlgItemHost::DDXText(CDataExchange& dx, int id, std::string& value)
{
    // When saving, a missing item overwrites value with an empty text.
    if (dx.m_bSaveAndValidate)
        value = GetDlgItemText(id);
    else
        SetDlgItemText(id, value);
}

void CDlgItemHost::DDXInt(CDataExchange& dx, int id, int& value)
{
    // When saving, text that is no number stores 0 rather than keeping the old value.
    if (dx.m_bSaveAndValidate)
        value = GetDlgItemInt(id);
    else
        SetDlgItemInt(id, value);
}

void CDlgItemHost::PostCommand(int id, int code)
{
    QWidget* host = HostWindow();
    // The host is the timer's context object, so a command still waiting when the host is
    // destroyed is dropped. The result of OnCommand is not passed back.
    QTimer::singleShot(0, host, [this, id, code] { OnCommand(id, code); });
}

CDlgItemHost* CDlgItemHost::HostOf(QWidget* control)
{
    // The walk begins at the parent, so a control that is itself a host finds the host around it.
    // CDlgItemHost is no QObject, hence dynamic_cast.
    for (QWidget* w = control ? control->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* host = dynamic_cast<CDlgItemHost*>(w))
            return host;
    return nullptr;
}

void CDlgItemHost::StepScrollBar(QScrollBar* bar, int code, int thumbPos)
{
    if (!bar)
        return;
    int pos = bar->value();
    // The steps equal the single and page steps given in MakeControl. Codes without a case leave
    // the position as it is.
    switch (code) {
    case SB_LINEUP: pos -= 1; break;
    case SB_LINEDOWN: pos += 1; break;
    case SB_PAGEUP: pos -= 10; break;
    case SB_PAGEDOWN: pos += 10; break;
    case SB_THUMBTRACK: pos = thumbPos; break;
    default: break;
    }
    // On a bar from 0 to 100 standing at 95, a page down asks for 105 and ends at 100.
    if (pos < bar->minimum())
        pos = bar->minimum();
    if (pos > bar->maximum())
        pos = bar->maximum();
    bar->setValue(pos);
}

// Works through the table once in order, so a group box must come before its items. The outer
// layout holds one or more grids side by side, with the button column at the right.
void CDlgItemHost::CreateItems(std::span<const DLG_ITEM> items)
{
    QWidget* host = HostWindow();
    auto* outer = new QHBoxLayout(host);
    Container top;
    top.widget = host;
    top.grid = new QGridLayout;
    top.grid->setColumnStretch(1, 1);
    outer->addLayout(top.grid, 1);
    // A std::map keeps references to its entries valid while others are added, so the container
    // reference c survives the insertion of a new group below.
    std::map<int, Container> groups;
    std::vector<QWidget*> made(items.size(), nullptr);

    // An item whose group is 0, or has not been created yet, lands at dialog level.
    auto containerOf = [&](const DLG_ITEM& item) -> Container& {
        auto it = groups.find(item.group);
        return it != groups.end() ? it->second : top;
    };

    for (size_t i = 0; i < items.size(); ++i) {
        const DLG_ITEM& item = items[i];
        Container& c = containerOf(item);
        QWidget* w = MakeControl(item, c.widget);
        made[i] = w;
        // Any other kind of item ends the run of buttons, so the next button of this container
        // begins a new row.
        if (!IsPushButton(item.kind))
            c.buttonRow = nullptr;
        // A dialog too tall for a small screen lays its later items beside the earlier ones,
        // in a grid of their own so that neither column spaces its rows by the other's.
        if ((item.flags & DLGF_NEWCOLUMN) && &c == &top) {
            // The empty row after the last item takes the spare height and keeps the finished
            // column's items at the top.
            top.grid->setRowStretch(top.row, 1);
            top.grid = new QGridLayout;
            top.grid->setColumnStretch(1, 1);
            top.row = 0;
            // If the button column already exists it is the last entry, and the new grid goes in
            // just before it.
            outer->insertLayout(outer->count() - (top.buttons ? 1 : 0), top.grid, 1);
        }

        // The pair is formed only when the field follows directly and in the same group;
        // DLGF_OWNROW prevents it.
        if (item.kind == DlgKind::Static && !(item.flags & DLGF_OWNROW) && i + 1 < items.size() &&
            IsField(items[i + 1].kind) && items[i + 1].group == item.group) {
            // A label and its field share a row.
            const DLG_ITEM& next = items[++i];
            QWidget* field = MakeControl(next, c.widget);
            made[i] = field;
            static_cast<QLabel*>(w)->setBuddy(field);
            c.grid->addWidget(w, c.row, 0);
            c.grid->addWidget(field, c.row, 1);
            ++c.row;
            w = field;
        } else if (IsPushButton(item.kind) && &c == &top) {
            if (!top.buttons) {
                top.buttons = new QVBoxLayout;
                outer->addLayout(top.buttons);
            }
            top.buttons->addWidget(w);
        } else if (IsPushButton(item.kind)) {
            if (!c.buttonRow) {
                c.buttonRow = new QHBoxLayout;
                // The button row takes one grid row across both columns; later buttons of the run
                // join it without using up another.
                c.grid->addLayout(c.buttonRow, c.row++, 0, 1, 2);
            }
            c.buttonRow->addWidget(w);
        } else {
            c.grid->addWidget(w, c.row++, 0, 1, 2);
            if (item.kind == DlgKind::Group) {
                Container g;
                g.widget = w;
                // Passing the group box to the constructor makes this grid its layout, which
                // SetItemUnit relies on.
                g.grid = new QGridLayout(w);
                g.grid->setColumnStretch(1, 1);
                groups[item.id] = g;
            }
        }
    }
    if (top.buttons) {
        // OK and Cancel at the top of the column, other buttons below them in table order.
        for (int id : {2, 1}) {
            for (int k = 0; k < top.buttons->count(); ++k) {
                QWidget* b = top.buttons->itemAt(k)->widget();
                if (b && b->objectName() == QString::number(id)) {
                    top.buttons->removeWidget(b);
                    top.buttons->insertWidget(0, b);
                    break;
                }
            }
        }
        // Added after the reordering, this stretch takes the height left below the buttons.
        top.buttons->addStretch(1);
    }
    // Serves the last column only; earlier ones got their stretch when the next was started.
    top.grid->setRowStretch(top.row, 1);
    // Must wait until made is full, because a label may take a control that comes much later in
    // the table.
    BindLabelMnemonics(items, made);

    // Controls report to the host as their commands.
    for (const DLG_ITEM& item : items)
        if (item.id != -1)
            ConnectItem(GetDlgItem(item.id), item.id);
}

void CDlgItemHost::ConnectItem(QWidget* w, int id)
{
    // The host is the context of each connection, so the lambdas are no longer called once it is
    // destroyed.
    QWidget* host = HostWindow();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        // Only a push button with id 1 or 2 accepts or rejects; a check box or radio button with
        // such an id reports to OnCommand.
        const bool push = qobject_cast<QPushButton*>(w) != nullptr;
        if (id == 1 && push)
            QObject::connect(b, &QAbstractButton::clicked, host, [this] { OnItemAccept(); });
        else if (id == 2 && push)
            QObject::connect(b, &QAbstractButton::clicked, host, [this] { OnItemReject(); });
        else
            QObject::connect(b, &QAbstractButton::clicked, host, [this, id] { OnCommand(id, BN_CLICKED); });
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // textChanged also fires when code sets the text, so SetDlgItemText on an edit leads to
        // OnCommand.
        QObject::connect(e, &QLineEdit::textChanged, host, [this, id] { OnCommand(id, EN_CHANGE); });
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // activated comes only from the user's choice, so selecting an entry from code sends no
        // command.
        QObject::connect(c, &QComboBox::activated, host, [this, id] { OnCommand(id, CBN_SELCHANGE); });
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
        QObject::connect(l, &QListWidget::currentRowChanged, host, [this, id] { OnCommand(id, LBN_SELCHANGE); });
        QObject::connect(l, &QListWidget::itemDoubleClicked, host, [this, id] { OnCommand(id, NM_DBLCLK); });
    }
}

bool SubclassDlgItemHelper(QWidget* control, CDlgItemHost* dialog, int id)
{
    if (!control || !dialog)
        return false;
    QWidget* old = dialog->GetDlgItem(id);
    // Without an item the result is false; a control that already stands in the place counts as
    // success and is left alone.
    if (!old || old == control)
        return old == control;
    QWidget* parent = old->parentWidget();
    // The item may lie in a nested layout, so the one that holds it directly is looked up for the
    // replacement.
    QLayout* layout = LayoutHolding(parent ? parent->layout() : nullptr, old);
    control->setParent(parent);
    control->setObjectName(old->objectName());
    control->setEnabled(old->isEnabled());
    control->setMinimumSize(old->minimumSize());
    control->setGeometry(old->geometry());
    // Text carries over only when both controls are buttons, or below when both are line edits.
    if (auto* from = qobject_cast<QAbstractButton*>(old))
        if (auto* to = qobject_cast<QAbstractButton*>(control))
            to->setText(from->text());
    if (auto* from = qobject_cast<QLineEdit*>(old))
        if (auto* to = qobject_cast<QLineEdit*>(control))
            to->setText(from->text());
    // replaceWidget hands back the old layout entry, which the caller must delete.
    if (layout)
        delete layout->replaceWidget(old, control);
    // Labels that gave the keyboard to the old control give it to its replacement.
    if (parent)
        for (QLabel* label : parent->findChildren<QLabel*>())
            if (label->buddy() == old)
                label->setBuddy(control);
    // Connected after the text was copied, so the copy does not reach the host as a change.
    dialog->ConnectItem(control, id);
    // A new parent hides a widget, so it must be shown again, unless the item it replaces was
    // hidden.
    if (!old->isHidden())
        control->show();
    // Comes last, since everything above still reads from the old item. A pointer to it kept
    // elsewhere is invalid from here on.
    delete old;
    return true;
}
