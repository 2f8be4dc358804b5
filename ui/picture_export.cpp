#include "ui/picture_export.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include "output/domain_files.h"
#include "plot/drawing_plan.h"
#include "plot/exchange_reader.h"
#include "plot/fitted_mapping.h"
#include "runtime/replacing_file.h"
#include "runtime/run_error.h"
#include "ui/canvas_painter.h"

namespace verdalix {

void exportPicture(const BatchOptions& options, std::span<const PointCheck> points,
                   std::span<const OutlinePoint> exactOutline)
{
    ExchangeValues values = readExchangeFile(kExchangeFileName);
    const DrawingExtents extents{static_cast<std::int16_t>(options.width - 1),
                                 static_cast<std::int16_t>(options.height - 1)};
    if (options.fit) {
        std::vector<OutlinePoint> further;
        for (std::size_t i = 1; i < points.size(); ++i)
            further.push_back(OutlinePoint{points[i].load.N, points[i].load.M});
        values = fittedExchangeValues(values, extents, further, exactOutline);
    }
    const DrawingPlan plan = planDrawing(values, extents, points, exactOutline);
    if (plan.error)
        throw RunError(*plan.error);
    QImage image = blackCanvas(options.width, options.height);
    {
        QPainter painter(&image);
        paintPrimitives(painter, plan.items);
    }
    savePictureFile(image, *options.pictureFile);
}

void savePictureFile(const QImage& image, const std::string& path)
{
    const std::string format = pictureFormat(path);
    if (!canWritePictureFormat(format))
        throw RunError("formato d'immagine sconosciuto: " + format, path);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format.c_str()))
        throw RunError(messages::kDiskWrite, path);
    // Written like the other files, so a failure gives the same messages and keeps the previous file.
    replaceWholeFile(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

bool canWritePictureFormat(const std::string& format)
{
    return QImageWriter::supportedImageFormats().contains(QByteArray::fromStdString(format));
}

}  // namespace verdalix
