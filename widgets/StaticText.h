#pragma once
// The label of the program's dialogs. A text with tab characters is laid out as the system's
// static text control does: a stop every eight average character widths of its font, so that
// rows written with tabs (the object information sheet) line up.

#include <QLabel>

class CStaticText : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // Distance between two tab stops: eight of the font's average character widths.
    int TabStop() const { return 8 * fontMetrics().averageCharWidth(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool HasTabbedText() const;
    QSize TabbedTextSize() const;
};
