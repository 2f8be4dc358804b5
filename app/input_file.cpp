#include "app/input_file.h"

#include "runtime/file_io.h"
#include "runtime/run_error.h"
#include "runtime/text_reader.h"

namespace verdalix {

SectionData parseInputData(TextReader& reader)
{
    SectionData data;
    data.title = reader.readLinePrefix(kTitleBytes);
    reader.skipLine();
    for (long double* field :
         {&data.b, &data.H, &data.c1, &data.c2, &data.As1, &data.As2, &data.fyk, &data.Rck, &data.Nsd, &data.Msd,
          &data.scaleN, &data.scaleM, &data.eps_cu, &data.eps_su, &data.alpha_c}) {
        *field = reader.readNumber();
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

std::optional<SectionData> readInputFile(const std::string& fileName)
{
    FileReader file(fileName);
    if (!file.isOpen())
        return std::nullopt;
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
