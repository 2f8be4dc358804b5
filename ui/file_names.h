#pragma once

#include <QFile>
#include <QString>

#include <string>

namespace verdalix {

// File names are UTF-8 bytes in the core on every system; on Linux Qt's own encoding
// of names is kept (the locale's, UTF-8 in practice), on Windows the bytes are UTF-8.
inline QString fileNameText(const std::string& name)
{
#if defined(_WIN32)
    return QString::fromStdString(name);
#else
    return QFile::decodeName(name.c_str());
#endif
}

inline std::string fileNameBytes(const QString& name)
{
#if defined(_WIN32)
    return name.toStdString();
#else
    return QFile::encodeName(name).toStdString();
#endif
}

}  // namespace verdalix
