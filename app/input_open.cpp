#include "app/input_open.h"

namespace verdalix {

void throwUnopenable(const FileReader& file, const std::string& fileName, const std::string& otherwise)
{
    switch (file.refusedKind()) {
    case FileKind::Folder:
        throw UnopenableInput(std::string(texts::kFileMissing) + " (è una cartella)", fileName);
    case FileKind::Device:
        throw UnopenableInput(std::string(texts::kFileMissing) + " (è un dispositivo)", fileName);
    case FileKind::Other:
        break;
    }
    throw UnopenableInput(otherwise, fileName);
}

}  // namespace verdalix
