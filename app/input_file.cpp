#include "app/input_file.h"

#include "app/input_open.h"
#include "runtime/file_io.h"
#include "runtime/run_error.h"
#include "runtime/text_reader.h"

namespace verdalix {

SectionData parseInputData(TextReader& reader)
{
    SectionData data;
    data.title = reader.readLinePrefix(kTitleBytes);
    reader.skipLine();
    for (const NamedValue<SectionData>& field : kInputFields) {
        data.*field.field = reader.readNumber();
        reader.skipLine();
    }
    data.csvFlag = reader.readLinePrefix(kCsvFlagBytes);
    return data;
}

SectionData parseInputData(std::string_view bytes)
{
    TextReader reader(bytes);
    return parseInputData(reader);
}

SectionData readInputFile(const std::string& fileName)
{
    FileReader file(fileName);
    if (!file.isOpen())
        throwUnopenable(file, fileName, texts::kFileMissing);
    try {
        TextReader reader([&file](char* dest, std::size_t capacity) { return file.read(dest, capacity); });
        SectionData data = parseInputData(reader);
        file.close();
        return data;
    } catch (const RunError& error) {
        throw error.inFile(fileName);
    }
}

}  // namespace verdalix
