#pragma once
// A paint surface that draws nothing and notes every text a painter is asked to draw on it, in
// the font, colour, transform, composition mode and hints of the call: what the text painting
// tests and benchmarks replay with bare drawText calls. Its size and resolution are those of
// an RGB32 image of the given size.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QString>
#include <QTextItem>
#include <QTransform>

#include <vector>

// A text as a painter was asked to draw it.
struct PLACED_TEXT {
    QTransform transform;
    QPointF at;
    QFont font;
    QColor colour;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    QPainter::RenderHints hints;
    QString text;
};

class CTextRecordingSurface : public QPaintDevice {
public:
    CTextRecordingSurface(int width, int height)
        : m_reference(width, height, QImage::Format_RGB32)
    {
    }
    QPaintEngine* paintEngine() const override { return &m_engine; }
    const std::vector<PLACED_TEXT>& Texts() const { return m_engine.texts; }
    std::vector<PLACED_TEXT> TakeTexts() { return std::move(m_engine.texts); }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_reference.width();
        case PdmHeight: return m_reference.height();
        case PdmWidthMM: return m_reference.widthMM();
        case PdmHeightMM: return m_reference.heightMM();
        case PdmNumColors: return m_reference.colorCount();
        case PdmDepth: return m_reference.depth();
        case PdmDpiX: return m_reference.logicalDpiX();
        case PdmDpiY: return m_reference.logicalDpiY();
        case PdmPhysicalDpiX: return m_reference.physicalDpiX();
        case PdmPhysicalDpiY: return m_reference.physicalDpiY();
        case PdmDevicePixelRatio: return int(m_reference.devicePixelRatio());
        case PdmDevicePixelRatioScaled:
            return int(m_reference.devicePixelRatio() * devicePixelRatioFScale());
        }
        return 0;
    }

private:
    // Every feature claimed, so that the painter hands texts over as they are and draws
    // nothing else through emulation.
    class Engine : public QPaintEngine {
    public:
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override
        {
            if (state.state() & DirtyTransform)
                m_now.transform = state.transform();
            if (state.state() & DirtyPen)
                m_now.colour = state.pen().color();
            if (state.state() & DirtyCompositionMode)
                m_now.mode = state.compositionMode();
            if (state.state() & DirtyHints)
                m_now.hints = state.renderHints();
        }
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            PLACED_TEXT placed = m_now;
            placed.at = at;
            placed.font = item.font();
            placed.text = item.text();
            texts.push_back(std::move(placed));
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawLines(const QLineF*, int) override {}
        void drawLines(const QLine*, int) override {}
        void drawRects(const QRectF*, int) override {}
        void drawRects(const QRect*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawEllipse(const QRect&) override {}
        void drawPoints(const QPointF*, int) override {}
        void drawPoints(const QPoint*, int) override {}
        Type type() const override { return User; }

        std::vector<PLACED_TEXT> texts;

    private:
        PLACED_TEXT m_now;
    };

    QImage m_reference;
    mutable Engine m_engine;
};
