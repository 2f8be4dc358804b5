#include "app/input_file.h"

#include "runtime/file_io.h"
#include "runtime/text_reader.h"

namespace verdalix {

SectionData parseInputData(std::string_view bytes)
{
    TextReader reader(bytes);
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
    reader.skipLine();
    return data;
}

std::optional<SectionData> readInputFile(const std::string& fileName)
{
    const FileContents contents = readWholeFile(fileName);
    if (!contents.bytes)
        return std::nullopt;
    return parseInputData(*contents.bytes);
}

}  // namespace verdalix
