#pragma once

// The plot window TForm2 (unit Unit2) and the canvas that keeps its picture.

#include <QImage>
#include <QWidget>

#include "runtime/dialogs.h"
#include "ui/export_menu.h"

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
    const QImage& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};

class TForm2 : public QWidget {
    Q_OBJECT

public:
    explicit TForm2(Dialogs& dialogs, QWidget* parent = nullptr);

    void DisegnaForm2Click();

    // Where the context menu's report and workbook take their data from; without one
    // those entries stay disabled.
    void setLoadedSectionSource(LoadedSectionSource source);

private:
    QScrollArea* m_scrollArea = nullptr;
    PlotCanvas* m_canvas = nullptr;
    QWidget* m_PaintBox1 = nullptr;
    QPushButton* m_DisegnaForm2 = nullptr;
    ExportMenu* m_exportMenu = nullptr;

    Dialogs& m_dialogs;
};

inline constexpr const char* kPlotCaption = "Dominio N-M [KN-KN*m]";

}  // namespace verdalix
