#include "ui/plot_window.h"

#include <QPaintEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>

#include "output/domain_files.h"
#include "plot/drawing_plan.h"
#include "plot/exchange_reader.h"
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
        const ExchangeValues values = readExchangeFile(kExchangeFileName);
        const DrawingExtents extents = drawingExtents(*this);
        const DrawingPlan plan = planDrawing(values, extents);
        {
            QPainter painter(&m_canvas->growPicture(extents.maxX + 1, extents.maxY + 1));
            paintPrimitives(painter, plan.items);
        }
        m_canvas->update();
        if (plan.error)
            throw RunError(*plan.error);
    });
}

}  // namespace verdalix
