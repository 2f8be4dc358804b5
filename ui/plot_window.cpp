#include "ui/plot_window.h"

#include <QPaintEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>

#include "output/domain_files.h"
#include "plot/drawing_plan.h"
#include "plot/exchange_reader.h"
#include "plot/fitted_mapping.h"
#include "runtime/handler_guard.h"
#include "runtime/run_error.h"
#include "ui/canvas_painter.h"
#include "ui/drawing_extents.h"
#include "ui/form_design.h"

namespace verdalix {
namespace {

constexpr int kClientWidth = 303;
constexpr int kClientHeight = 223;
constexpr int kScrollBarExtent = 17;  // 320 x 240 less the scroll bars leave 303 x 223

class ScrollBarStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_ScrollBarExtent)
            return kScrollBarExtent;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

}  // namespace

PlotCanvas::PlotCanvas(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PlotCanvas"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage& PlotCanvas::growPicture(int width, int height)
{
    const qreal ratio = devicePixelRatioF();
    width = std::max(width, qCeil(this->width() * ratio));
    height = std::max(height, qCeil(this->height() * ratio));
    if (m_picture.isNull() || m_picture.width() < width || m_picture.height() < height) {
        QImage larger = blackCanvas(std::max(width, m_picture.width()), std::max(height, m_picture.height()));
        if (!m_picture.isNull()) {
            QPainter painter(&larger);
            painter.drawImage(0, 0, m_picture);
        }
        m_picture = larger;
    }
    // Point sizes follow the density of the screen the window is on, as the window's own
    // texts do.
    const qreal dpi = (screen() != nullptr ? screen()->logicalDotsPerInch() : 96.0) * ratio;
    const int dotsPerMeter = qRound(dpi / 0.0254);
    m_picture.setDotsPerMeterX(dotsPerMeter);
    m_picture.setDotsPerMeterY(dotsPerMeter);
    const QSize reach(qCeil(m_picture.width() / ratio), qCeil(m_picture.height() / ratio));
    if (this->width() < reach.width() || this->height() < reach.height())
        resize(this->size().expandedTo(reach));
    return m_picture;
}

QImage& PlotCanvas::replacePicture(int width, int height)
{
    const qreal ratio = devicePixelRatioF();
    m_picture = blackCanvas(width, height);
    const qreal dpi = (screen() != nullptr ? screen()->logicalDotsPerInch() : 96.0) * ratio;
    const int dotsPerMeter = qRound(dpi / 0.0254);
    m_picture.setDotsPerMeterX(dotsPerMeter);
    m_picture.setDotsPerMeterY(dotsPerMeter);
    resize(qFloor(width / ratio), qFloor(height / ratio));
    update();
    return m_picture;
}

void PlotCanvas::clearPicture()
{
    m_picture = QImage();
    update();
}

void PlotCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
    if (m_picture.isNull())
        return;
    // One pixel of the picture on one pixel of the screen.
    const qreal ratio = devicePixelRatioF();
    painter.drawImage(QRectF(0, 0, m_picture.width() / ratio, m_picture.height() / ratio), m_picture);
}

TForm2::TForm2(Dialogs& dialogs, QWidget* parent) : QWidget(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QString::fromUtf8(kPlotCaption));
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("ScrollArea"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* style = new ScrollBarStyle;
    style->setParent(m_scrollArea);
    m_scrollArea->horizontalScrollBar()->setStyle(style);
    m_scrollArea->verticalScrollBar()->setStyle(style);
    m_scrollArea->setPalette(black);
    m_scrollArea->viewport()->setPalette(black);
    m_scrollArea->viewport()->setAutoFillBackground(true);

    m_canvas = new PlotCanvas;
    m_canvas->resize(1906, 1016);  // the reach of PaintBox1: 11 + 1895 by 56 + 960

    m_PaintBox1 = new QWidget(m_canvas);
    m_PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    m_PaintBox1->setGeometry(11, 56, 1895, 960);
    m_PaintBox1->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_DisegnaForm2 = new QPushButton(m_canvas);
    m_DisegnaForm2->setObjectName(QStringLiteral("DisegnaForm2"));
    m_DisegnaForm2->setGeometry(11, 8, 173, 32);
    m_DisegnaForm2->setText(QStringLiteral("RI-DISEGNA DOMINIO N-M"));
    m_DisegnaForm2->setFont(designFont("Times New Roman", 13, true));
    fitTextToWidth(m_DisegnaForm2, m_DisegnaForm2->text(), 12);
    QPalette yellow = m_DisegnaForm2->palette();
    yellow.setColor(QPalette::Button, Qt::yellow);
    yellow.setColor(QPalette::ButtonText, Qt::red);
    m_DisegnaForm2->setPalette(yellow);
    m_DisegnaForm2->setAutoFillBackground(true);
    storeHint(m_DisegnaForm2, "Premi per disegnare il Dominio N-M.");
    m_DisegnaForm2->setAutoDefault(true);  // Enter presses it when it has the focus
    connect(m_DisegnaForm2, &QPushButton::clicked, this, [this] { DisegnaForm2Click(); });

    // The picture's context menu; the button keeps its own.
    m_exportMenu = new ExportMenu(m_dialogs, {}, this);
    m_exportMenu->addPictureEntry([this] { return &m_canvas->picture(); });
    m_exportMenu->setPlannedPicture([this] { return &m_planned; });
    QAction* fit = m_exportMenu->addAction(QString::fromUtf8(kFitToWindowEntry), this, [this] { fitToWindowClick(); });
    fit->setObjectName(QStringLiteral("FitToWindow"));
    m_canvas->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_canvas, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        if (m_canvas->childAt(position) != m_DisegnaForm2)
            m_exportMenu->showAt(m_canvas->mapToGlobal(position));
    });

    m_scrollArea->setWidget(m_canvas);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scrollArea);
    move(25, 409);
    resize(kClientWidth + kScrollBarExtent, kClientHeight + kScrollBarExtent);
    // The window opens with the focus on its only control, so Enter or Space draws. Set
    // once the button has its final parents: reparenting forgets the focus.
    m_DisegnaForm2->setFocus();
}

void TForm2::setLoadedSectionSource(LoadedSectionSource source) { m_exportMenu->setSource(std::move(source)); }

void TForm2::DisegnaForm2Click()
{
    runGuarded(m_dialogs, [this] {
        if (m_fitted) {
            // The usual drawing comes back on the usual canvas.
            m_fitted.reset();
            m_canvas->clearPicture();
            m_canvas->resize(1906, 1016);
            m_planned = PlannedPicture{};
        }
        const ExchangeValues values = readExchangeFile(kExchangeFileName);
        const DrawingExtents extents = drawingExtents(*this);
        const DrawingPlan plan = planDrawing(values, extents, m_checked.points);
        {
            QImage& picture = m_canvas->growPicture(extents.maxX + 1, extents.maxY + 1);
            QPainter painter(&picture);
            paintPrimitives(painter, plan.items);
            m_planned.items.insert(m_planned.items.end(), plan.items.begin(), plan.items.end());
            m_planned.width = picture.width();
            m_planned.height = picture.height();
            m_planned.dotsPerInch = picture.dotsPerMeterX() * 0.0254;
        }
        m_canvas->update();
        if (plan.error)
            throw RunError(*plan.error);
    });
}

void TForm2::fitToWindowClick()
{
    runGuarded(m_dialogs, [this] {
        m_fitted = readExchangeFile(kExchangeFileName);
        drawFitted();
    });
}

void TForm2::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_fitted)
        runGuarded(m_dialogs, [this] { drawFitted(); });
}

void TForm2::drawFitted()
{
    // The viewport's size in device pixels: the picture fills what the window shows.
    const qreal ratio = devicePixelRatioF();
    // Without the scroll bars, which are always on.
    const QSize shown = m_scrollArea->maximumViewportSize();
    const int width = std::max(qFloor(shown.width() * ratio), 2);
    const int height = std::max(qFloor(shown.height() * ratio), 2);
    const DrawingExtents extents{static_cast<std::int16_t>(std::min(width, 32767) - 1),
                                 static_cast<std::int16_t>(std::min(height, 32767) - 1)};
    std::vector<OutlinePoint> further;
    for (std::size_t i = 1; i < m_checked.points.size(); ++i)
        further.push_back(OutlinePoint{m_checked.points[i].load.N, m_checked.points[i].load.M});
    const ExchangeValues values = fittedExchangeValues(*m_fitted, extents, further, m_checked.exactOutline);
    const DrawingPlan plan = planDrawing(values, extents, m_checked.points, m_checked.exactOutline);
    QImage& picture = m_canvas->replacePicture(extents.maxX + 1, extents.maxY + 1);
    {
        QPainter painter(&picture);
        paintPrimitives(painter, plan.items);
    }
    m_planned = PlannedPicture{plan.items, picture.width(), picture.height(), picture.dotsPerMeterX() * 0.0254};
    if (plan.error)
        throw RunError(*plan.error);
}

}  // namespace verdalix
