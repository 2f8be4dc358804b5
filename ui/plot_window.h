#pragma once

// The plot window TForm2 (unit Unit2) and the canvas that keeps its picture.

#include <QImage>
#include <QWidget>

#include <optional>

#include <vector>

#include "analysis/outline_check.h"
#include "analysis/point_check.h"
#include "plot/exchange_reader.h"
#include "runtime/dialogs.h"
#include "ui/export_menu.h"
#include "ui/picture_export.h"

class QPushButton;
class QScrollArea;

namespace verdalix {

// The scrolled surface of a plot window: it paints the kept picture, so a repaint
// shows it again instead of plain black. The picture is in device pixels, one on each
// pixel of the screen, however the window's design is scaled.
class PlotCanvas : public QWidget {
    Q_OBJECT

public:
    explicit PlotCanvas(QWidget* parent = nullptr);

    // Grows the picture to at least width x height device pixels and the canvas to show
    // it all, keeping what was drawn before, and returns it for painting in device pixels.
    QImage& growPicture(int width, int height);
    // A new picture of exactly width x height device pixels, the canvas just as large.
    QImage& replacePicture(int width, int height);
    void clearPicture();
    const QImage& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};

// The points of a pre-check (the design point first) and its exact outline, which a
// plot window draws after the picture of "outtemp.tmp".
struct CheckedLoads {
    std::vector<PointCheck> points;
    std::vector<OutlinePoint> exactOutline;
};

inline constexpr const char* kFitToWindowEntry = "Adatta alla finestra";

class TForm2 : public QWidget {
    Q_OBJECT

public:
    explicit TForm2(Dialogs& dialogs, QWidget* parent = nullptr);

    void DisegnaForm2Click();

    // Where the context menu's report and workbook take their data from; without one
    // those entries stay disabled.
    void setLoadedSectionSource(LoadedSectionSource source);
    // The combinations to draw as numbered crosses; none: the usual picture alone.
    void setCheckedLoads(CheckedLoads loads) { m_checked = std::move(loads); }

    // "Adatta alla finestra": the picture with the scales that fit it to the window,
    // drawn again at every resize until the next press of the button.
    void fitToWindowClick();
    bool isFitted() const { return m_fitted.has_value(); }
    const PlannedPicture& plannedPicture() const { return m_planned; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QScrollArea* m_scrollArea = nullptr;
    PlotCanvas* m_canvas = nullptr;
    QWidget* m_PaintBox1 = nullptr;
    QPushButton* m_DisegnaForm2 = nullptr;
    ExportMenu* m_exportMenu = nullptr;
    CheckedLoads m_checked;
    std::optional<ExchangeValues> m_fitted;  // the exchange values a fitted picture is drawn from
    PlannedPicture m_planned;

    void drawFitted();

    Dialogs& m_dialogs;
};

inline constexpr const char* kPlotCaption = "Dominio N-M [KN-KN*m]";

}  // namespace verdalix
