#pragma once
// CEscapeWatch: while long work runs and lets the event loop turn (a picture being traced, an
// animation previewed), no window takes a click or key, so nothing can edit or close what the
// work uses; Esc is remembered for the work to ask about. Only a modal box opened after the
// watch began (the work's own question) keeps its input.

#include <QObject>
#include <QPointer>
#include <QWidget>

class CEscapeWatch : public QObject {
public:
    CEscapeWatch();
    ~CEscapeWatch() override;
    CEscapeWatch(const CEscapeWatch&) = delete;
    CEscapeWatch& operator=(const CEscapeWatch&) = delete;

    // True when Esc was pressed since the last call.
    bool TakeEscape();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_escape = false;
    // The modal dialog that started the work: its input is held back too.
    QPointer<QWidget> m_startingModal;
};
