#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

// The texts a widget hands to the painter, each with where it starts on the widget: what a
// widget lays out, observed without reading pixels.
struct painted_text
{
    QString text;
    QPointF origin;
};

class text_recorder : public QPaintDevice
{
public:
    // Paints `widget` once onto the recorder and answers what it drew as text.
    static QList<painted_text> texts_of(QWidget& widget)
    {
        text_recorder recorder(widget);
        widget.render(&recorder);
        return recorder.engine_.texts;
    }

    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    // The widget's own size and resolution, so that it lays its texts out as on screen.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric)
        {
        case PdmWidth:
            return widget_.width();
        case PdmHeight:
            return widget_.height();
        case PdmWidthMM:
            return widget_.widthMM();
        case PdmHeightMM:
            return widget_.heightMM();
        case PdmDpiX:
        case PdmPhysicalDpiX:
            return widget_.logicalDpiX();
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return widget_.logicalDpiY();
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        case PdmDepth:
            return 32;
        default:
            return 1;
        }
    }

private:
    // Takes every kind of drawing as is, so that the painter hands texts over whole
    // instead of as paths, and keeps the texts alone.
    struct engine : QPaintEngine
    {
        engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawRects(const QRectF*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            texts.append({item.text(), painter()->worldTransform().map(p)});
        }
        Type type() const override { return User; }

        QList<painted_text> texts;
    };

    explicit text_recorder(const QWidget& widget) : widget_(widget) {}

    const QWidget& widget_;
    mutable engine engine_;
};
