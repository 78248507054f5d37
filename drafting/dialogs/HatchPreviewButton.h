#pragma once
// The preview of a hatch pattern file in the hatch settings dialog: a button that draws its
// pattern's cell four times across and four times down, the cell's y axis upwards, inside a
// margin of 5 pixels. The dialog sets the file name, reads the pattern and repaints it.

#include "drafting/HatchPattern.h"

#include <QAbstractButton>
#include <QLine>
#include <vector>

class CHatchPreviewButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CHatchPreviewButton(QWidget* parent = nullptr);

    HATCH_PATTERN m_pattern;

    // The pixel lines of the preview in a client area of that size (each coordinate cut to a
    // whole pixel); none for a pattern without segments.
    static std::vector<QLine> PreviewLines(const HATCH_PATTERN& pattern, int width, int height);

    QSize sizeHint() const override { return QSize(120, 120); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
