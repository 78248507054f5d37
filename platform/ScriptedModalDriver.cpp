/*
 * Plays back prepared answers in place of a user and records what was asked. Boxes, inputs and
 * dialogs draw from three separate queues, so order matters only within one kind, while m_shown
 * keeps them and the beeps in one sequence. RunModal starts no event loop of its own: it hands the
 * dialog to a scripted step, which can work on the controls through SetItem and GetItem and
 * returns the result.
 */
#include "platform/ScriptedModalDriver.h"

#include "platform/StringTable.h"
#include "platform/Cp1254.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace {

// Searches all descendants by object name. Without a match it gives null, which fails every
// qobject_cast in the callers, so SetItem returns false and GetItem an empty string.
QWidget* FindItem(QDialog& dialog, int id)
{
    return dialog.findChild<QWidget*>(QString::number(id));
}

} // namespace

CScriptedModalDriver::DialogStep CScriptedModalDriver::Press(int button, std::map<int, std::string> items)
{
    return [button, items = std::move(items)](QDialog& dialog) {
        // The map runs in ascending id order, whatever order the caller wrote. A push button in it
        // is clicked at its turn, so its handler sees only the items with lower ids filled in.
        for (const auto& [id, value] : items)
            SetItem(dialog, id, value);
        if (button == IDOK)
            dialog.accept();
        else
            dialog.reject();
        // A dialog whose OK handler refused to close keeps running: report it as cancelled.
        // Other results than Qt's Accepted (IDOK) are the dialog's own end codes.
        const int result = dialog.result();
        return result == QDialog::Rejected ? IDCANCEL : result;
    };
}

bool CScriptedModalDriver::SetItem(QDialog& dialog, int id, const std::string& value)
{
    QWidget* w = FindItem(dialog, id);
    const QString text = QString::fromUtf8(value.c_str());
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(text);
        return true;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        if (b->isCheckable())
            b->setChecked(value == "1");
        else
            b->click();
        return true;
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        int i = c->findText(text);
        // A text not in the list is typed into an editable box; in a fixed list i is -1, which
        // clears the selection.
        if (i < 0 && c->isEditable())
            c->setEditText(text);
        else
            c->setCurrentIndex(i);
        return true;
    }
    if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(text);
        return true;
    }
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        p->setPlainText(text);
        return true;
    }
    if (auto* s = qobject_cast<QSpinBox*>(w)) {
        s->setValue(text.toInt());
        return true;
    }
    return false;
}

std::string CScriptedModalDriver::GetItem(QDialog& dialog, int id)
{
    QWidget* w = FindItem(dialog, id);
    QString text;
    if (auto* e = qobject_cast<QLineEdit*>(w))
        text = e->text();
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        text = b->isCheckable() ? QString(b->isChecked() ? "1" : "0") : b->text();
    else if (auto* c = qobject_cast<QComboBox*>(w))
        text = c->currentText();
    else if (auto* l = qobject_cast<QLabel*>(w))
        text = l->text();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        text = p->toPlainText();
    else if (auto* s = qobject_cast<QSpinBox*>(w))
        text = QString::number(s->value());
    return text.toStdString();
}

std::vector<CScriptedModalDriver::Shown> CScriptedModalDriver::Boxes() const
{
    std::vector<Shown> boxes;
    for (const Shown& s : m_shown)
        if (s.kind == Kind::Box)
            boxes.push_back(s);
    return boxes;
}

int CScriptedModalDriver::BeepCount() const
{
    int n = 0;
    for (const Shown& s : m_shown)
        n += s.kind == Kind::Beep;
    return n;
}

void CScriptedModalDriver::Clear()
{
    m_boxes.clear();
    m_inputs.clear();
    m_dialogs.clear();
    m_shown.clear();
}

int CScriptedModalDriver::MessageBox(QWidget* owner, const std::string& text, const std::string& caption,
                                     unsigned flags)
{
    int result;
    if (!m_boxes.empty()) {
        result = m_boxes.front();
        m_boxes.pop_front();
    } else {
        // The low nibble holds the buttons: flags 0x24 give 4, which is MB_YESNO, so the answer is
        // IDYES.
        unsigned buttons = flags & 0x0F;
        result = (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) ? IDYES : IDOK;
    }
    m_shown.push_back({Kind::Box, text, caption, flags, owner, 0, result});
    return result;
}

int CScriptedModalDriver::RunModal(QDialog& dialog)
{
    int result = IDCANCEL;
    // Recorded before the step runs, so that boxes opened during it follow the dialog in the list.
    // They may make the vector reallocate, so the entry is found again by index, not by reference.
    m_shown.push_back({Kind::Dialog, dialog.windowTitle().toStdString(), {}, 0, dialog.parentWidget(), 0, 0});
    const size_t index = m_shown.size() - 1;
    if (!m_dialogs.empty()) {
        DialogStep step = std::move(m_dialogs.front());
        // Removed before the call, so that a dialog run from within the step takes the next
        // answer.
        m_dialogs.pop_front();
        result = step(dialog);
    } else {
        dialog.reject();
    }
    m_shown[index].result = result;
    return result;
}

bool CScriptedModalDriver::InputText(QWidget* owner, int promptId, std::string& text, int maxChars)
{
    bool ok = false;
    // Kept for the record, as text may be replaced below.
    const std::string initial = text;
    if (!m_inputs.empty()) {
        InputAnswer a = m_inputs.front();
        m_inputs.pop_front();
        ok = a.ok;
        // A negative limit becomes 0 before the cast, which would otherwise turn it into a huge
        // size.
        if (ok)
            text = Utf8Truncate(a.text, size_t(maxChars < 0 ? 0 : maxChars));
    }
    m_shown.push_back({Kind::Input, ResText(promptId), {}, 0, owner, promptId, ok ? IDOK : IDCANCEL, initial});
    return ok;
}

void CScriptedModalDriver::Beep()
{
    m_shown.push_back({Kind::Beep, {}, {}, 0, nullptr, 0, 0});
}
