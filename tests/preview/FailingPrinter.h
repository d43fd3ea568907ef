#pragma once
// A printer that fails the way real ones do part-way through a job: it
// refuses a new page, ends the job in its error state, or cannot finish it.
// Everything it is asked to draw is dropped.

#include <QPaintEngine>
#include <QPrintEngine>
#include <QPrinter>

#include <memory>

namespace pell::report::test {

enum class PrinterFailure {
    RefusesSecondPage,  // newPage() answers false
    ErrorAtEnd,         // the job ends, but the printer is in its error state
    CannotFinish,       // the paint engine's end() fails
};

class FailingEngine : public QPaintEngine, public QPrintEngine {
public:
    explicit FailingEngine(PrinterFailure failure);

    // QPaintEngine
    bool begin(QPaintDevice*) override;
    bool end() override;
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawLines(const QLineF*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawTextItem(const QPointF&, const QTextItem&) override {}
    Type type() const override { return QPaintEngine::User; }

    // QPrintEngine
    void setProperty(PrintEnginePropertyKey key, const QVariant& value) override { m_properties[key] = value; }
    QVariant property(PrintEnginePropertyKey key) const override { return m_properties.value(key); }
    bool newPage() override;
    bool abort() override;
    int metric(QPaintDevice::PaintDeviceMetric metric) const override;
    QPrinter::PrinterState printerState() const override { return m_state; }

private:
    PrinterFailure m_failure;
    QPrinter::PrinterState m_state = QPrinter::Idle;
    QHash<PrintEnginePropertyKey, QVariant> m_properties;
};

namespace detail {
// Holds the engine so that it outlives the QPrinter built on it.
struct EngineHolder {
    std::unique_ptr<FailingEngine> engine;
};
}  // namespace detail

class FailingPrinter : private detail::EngineHolder, public QPrinter {
public:
    explicit FailingPrinter(PrinterFailure failure);
};

}  // namespace pell::report::test
